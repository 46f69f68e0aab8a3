/*
 * Settles where the program and its archive are, and what the command line and the translations
 * contribute at startup. Two process-wide overrides, one for the executable's path and one for the
 * database, replace the defaults as long as they hold a non-empty text, and the settings folder is
 * derived from the first. The command line is reduced to an optional archive folder, or ends the
 * process with help or version text. The archive search loops between looking, asking the user and
 * looking again, until a database is found or the user goes on without one.
 */
#include "app/executable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "archive/paths.h"
#include "db/sql_lines.h"
#include "ui/dialogs.h"
#include "ui/error_report.h"

namespace zemlo {

// Held in a function-local static, so it exists from the first call on, whatever the order of
// static initialisation. Callers get a reference and both read and write through it.
static QString &executable_override() {
    static QString path;
    return path;
}

// Without an override this asks Qt, which needs the application object to exist already.
QString executable_path() {
    return executable_override().isEmpty() ? QCoreApplication::applicationFilePath()
                                           : executable_override();
}

void set_executable_path(const QString &path) {
    executable_override() = path;
}

// Worked out anew on each call, so a later set_executable_path also moves the settings folder.
QString settings_folder() {
    return settings_folder_for(derive_paths(executable_path()), user_config_folder());
}

// The options a program with windows takes for Qt (-platform offscreen, -style fusion, ...), which
// the answer to --help or --version, given without windows, leaves on the command line.
static QStringList without_window_options(const QStringList &arguments) {
    // Names stand without dashes, because the loop strips one or two of them before comparing.
    static const QStringList with_value = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
        "style",       "stylesheet",         "title"};
    static const QStringList alone = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The program's name, plain words and a bare "--" pass through untouched.
        if (i == 0 || !argument.startsWith(u'-') || argument == QLatin1String("--")) {
            out << argument;
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool value_given = name.contains(u'=');
        name = name.section(u'=', 0, 0);
        if (with_value.contains(name)) {
            // "-platform offscreen" spends two arguments, "-platform=offscreen" one. So {"zemlo",
            // "-platform", "offscreen", "--help"} becomes {"zemlo", "--help"}; without the skip,
            // "offscreen" would be left as the archive folder.
            if (!value_given) ++i;
        } else if (!alone.contains(name)) {
            // Unknown options stay in, so that the parser can still refuse them.
            out << argument;
        }
    }
    return out;
}

StartOptions parse_command_line(const QCoreApplication &app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Bladert door de index van de PDF-nummers van het fototijdschrift Zemlo."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("CommandLine",
                                    "Toont deze hulp bij de opdrachtregel en stopt."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("CommandLine", "Toont de versie van het programma en stopt."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QCoreApplication::translate("CommandLine", "archiefmap"),
        QCoreApplication::translate("CommandLine",
                                    "De map met zemlo_db/zemlo_db.db, wanneer het programma niet "
                                    "in die map gestart wordt."),
        QCoreApplication::translate("CommandLine", "[archiefmap]"));
    // With windows, Qt has taken its own options off already.
    parser.process(qobject_cast<const QGuiApplication *>(&app)
                       ? app.arguments()
                       : without_window_options(app.arguments()));
    // Both calls end the process, so the return below is reached only for a normal start.
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();
    // value(0) gives an empty text when no folder was typed; further folders are ignored.
    return {parser.positionalArguments().value(0)};
}

// Works on the raw arguments, so it can be asked before an application object exists. Only whole
// arguments count, and the program's own name is skipped.
bool asks_for_help_or_version(int argc, char *argv[]) {
    static const QByteArrayList asks = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i)
        if (asks.contains(QByteArray(argv[i]))) return true;
    return false;
}

bool load_program_translations(QTranslator &translator) {
    return translator.load(QStringLiteral("zemlo_index_nl"), QStringLiteral(":/i18n"));
}

// The result tells only whether Qt's own Dutch texts were installed; a failure to load the
// program's texts doesn't show in it. Installed translators belong to the application, which
// deletes them.
bool install_dutch_translations(QCoreApplication &app) {
    // The program's own texts are built in, so a translator's corrections hold wherever it runs.
    auto *program = new QTranslator(&app);
    if (load_program_translations(*program))
        QCoreApplication::installTranslator(program);
    else
        delete program;
    // Qt searches the translator installed last first, so this one is asked before the program's
    // own.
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
    QString text =
        QCoreApplication::translate("ArchiveLookup", "Geen Zemlo-archief gevonden. Gezocht naar:") +
        u'\n';
    for (const QString &path : looked_for)
        text += QStringLiteral("  ") + path + u'\n';
    if (!sqlite_message.isEmpty()) text += QStringLiteral("\nSQLite: ") + sqlite_message + u'\n';
    text += u'\n' + QCoreApplication::translate("ArchiveLookup",
                                                "Kies de archiefmap (de map met zemlo_db), of ga "
                                                "door zonder archief.");
    return text;
}

// The order matters: find_archive_database takes index 0 as choosing a folder and anything else as
// going on without an archive.
QStringList no_archive_answers() {
    return {QCoreApplication::translate("ArchiveLookup", "Kies archiefmap…"),
            QCoreApplication::translate("ArchiveLookup", "Doorgaan")};
}

// The lookup is a copy, so the folders tried here don't reach the caller's.
QString find_archive_database(ArchiveLookup lookup, const QString &remembered_file) {
    try {
        lookup.remembered = read_remembered_archive(remembered_file);
    } catch (const std::exception &error) {
        report_error(error); // a damaged setting costs only the folder it remembered
    }
    // Kept across rounds, so the question lists each place once, including folders chosen earlier.
    QStringList tried;
    for (;;) {
        const ArchiveChoice choice = choose_archive(lookup);
        if (choice.source != ArchiveChoice::Source::None) return choice.database;
        for (const QString &path : choice.looked_for)
            if (!tried.contains(path)) tried << path;
        const QString message = no_archive_text(tried, database_open_message(tried.last()));
        if (ask_choice(message, no_archive_answers()) != 0) return choice.database;
        FileDialogRequest request;
        request.caption = QCoreApplication::translate("ArchiveLookup",
                                                      "Kies de archiefmap (de map met zemlo_db)");
        request.folder = lookup.working_folder;
        request.folders = true;
        const QString folder = open_file_dialog(nullptr, request);
        // A cancelled dialog leads back to the question, not out of the search.
        if (folder.isEmpty()) continue;
        // Asked again with this folder among the places looked at when it holds no archive.
        lookup.remembered = QFileInfo(folder).absoluteFilePath();
        // Tests the chosen folder with the other two places left empty, so an archive found
        // elsewhere can't cause a folder without one to be remembered.
        if (choose_archive({{}, {}, lookup.remembered}).source == ArchiveChoice::Source::None)
            continue;
        try {
            remember_archive(remembered_file, lookup.remembered);
        } catch (const std::exception &error) {
            // Failing to save costs only the memory for next time: the next round still looks in
            // the chosen folder.
            report_error(error);
        }
    }
}

} // namespace zemlo
