#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/archive_lookup.h"
#include "app/command_actions.h"
#include "app/command_line.h"
#include "app/translations.h"
#include "app/zemlo_windows.h"
#include "archive/paths.h"

int main(int argc, char *argv[]) {
    // The name also names the user's settings folder (~/.config/zemlo_index).
    QCoreApplication::setApplicationName(QStringLiteral("zemlo_index"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEMLO_VERSION));
    // A script's search or update needs no screen, and asks nothing.
    if (zemlo::asks_for_command_action(argc, argv)) {
        QCoreApplication terminal(argc, argv);
        zemlo::install_dutch_translations(terminal);
        return zemlo::run_command_action(terminal);
    }
    if (zemlo::answered_on_the_terminal(argc, argv)) {
        QCoreApplication terminal(argc, argv);
        zemlo::install_dutch_translations(terminal);
        zemlo::parse_command_line(terminal); // answers and ends the program
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("nl.zemlo.ZemloIndex"));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/nl.zemlo.ZemloIndex.png").arg(size));
    QApplication::setWindowIcon(icon);
    zemlo::install_dutch_translations(app);
    // Qt has taken its own options (-platform, -style ...) off the command line by now.
    const zemlo::StartOptions options = zemlo::parse_command_line(app);

    // The archive is known before the main window's start-up opens it.
    const zemlo::ProgramPaths paths = zemlo::program_paths(QCoreApplication::applicationFilePath());
    zemlo::ArchiveLookup lookup;
    lookup.working_folder = QDir::currentPath();
    lookup.argument = options.archive_folder;
    const QString database =
        zemlo::find_archive_database(lookup, zemlo::remembered_archive_file(paths));

    return zemlo::run_main_windows(paths, database);
}
