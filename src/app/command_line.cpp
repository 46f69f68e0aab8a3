#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

namespace zemlo {

// The options a program with windows takes for Qt (-platform offscreen, -style fusion, ...), which
// the answer to --help or --version, given without windows, leaves on the command line.
static QStringList without_window_options(const QStringList &arguments) {
    static const QStringList with_value = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
        "style",       "stylesheet",         "title"};
    static const QStringList alone = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (i == 0 || !argument.startsWith(u'-') || argument == QLatin1String("--")) {
            out << argument;
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool value_given = name.contains(u'=');
        name = name.section(u'=', 0, 0);
        if (with_value.contains(name)) {
            if (!value_given) ++i;
        } else if (!alone.contains(name)) {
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

} // namespace zemlo
