#include "app/executable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "archive/paths.h"
#include "db/sql_lines.h"
#include "ui/dialogs.h"
#include "ui/error_report.h"

namespace zemlo {

static QString &executable_override() {
    static QString path;
    return path;
}

QString executable_path() {
    return executable_override().isEmpty() ? QCoreApplication::applicationFilePath()
                                           : executable_override();
}

void set_executable_path(const QString &path) {
    executable_override() = path;
}

QString settings_folder() {
    return settings_folder_for(derive_paths(executable_path()), user_config_folder());
}

StartOptions parse_command_line(const QCoreApplication &app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Bladert door de index van de PDF-nummers van het fototijdschrift Zemlo."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Toont deze hulp bij de opdrachtregel en stopt."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Toont de versie van het programma en stopt."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("archiefmap"),
        QStringLiteral("De map met zemlo_db/zemlo_db.db, wanneer het programma niet in die map "
                       "gestart wordt."),
        QStringLiteral("[archiefmap]"));
    parser.process(app.arguments());
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();
    return {parser.positionalArguments().value(0)};
}

bool asks_for_help_or_version(int argc, char *argv[]) {
    static const QByteArrayList asks = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i)
        if (asks.contains(QByteArray(argv[i]))) return true;
    return false;
}

bool install_dutch_translations(QCoreApplication &app) {
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_nl"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

static QString &database_override() {
    static QString database;
    return database;
}

QString archive_database() {
    return database_override().isEmpty() ? sql::kDatabaseName : database_override();
}

void set_archive_database(const QString &database) {
    database_override() = database;
}

QString no_archive_text(const QStringList &looked_for, const QString &sqlite_message) {
    QString text = QStringLiteral("Geen Zemlo-archief gevonden. Gezocht naar:\n");
    for (const QString &path : looked_for)
        text += QStringLiteral("  ") + path + u'\n';
    if (!sqlite_message.isEmpty()) text += QStringLiteral("\nSQLite: ") + sqlite_message + u'\n';
    text += QStringLiteral("\nKies de archiefmap (de map met zemlo_db), of ga door zonder "
                           "archief.");
    return text;
}

QString find_archive_database(ArchiveLookup lookup, const QString &remembered_file) {
    try {
        lookup.remembered = read_remembered_archive(remembered_file);
    } catch (const std::exception &error) {
        report_error(error); // a damaged setting costs only the folder it remembered
    }
    QStringList tried;
    for (;;) {
        const ArchiveChoice choice = choose_archive(lookup);
        if (choice.source != ArchiveChoice::Source::None) return choice.database;
        for (const QString &path : choice.looked_for)
            if (!tried.contains(path)) tried << path;
        const QString message = no_archive_text(tried, database_open_message(tried.last()));
        if (ask_choice(message, kNoArchiveAnswers) != 0) return choice.database;
        FileDialogRequest request;
        request.caption = QStringLiteral("Kies de archiefmap (de map met zemlo_db)");
        request.folder = lookup.working_folder;
        request.folders = true;
        const QString folder = open_file_dialog(nullptr, request);
        if (folder.isEmpty()) continue;
        // Asked again with this folder among the places looked at when it holds no archive.
        lookup.remembered = QFileInfo(folder).absoluteFilePath();
        if (choose_archive({{}, {}, lookup.remembered}).source == ArchiveChoice::Source::None)
            continue;
        try {
            remember_archive(remembered_file, lookup.remembered);
        } catch (const std::exception &error) {
            report_error(error);
        }
    }
}

} // namespace zemlo
