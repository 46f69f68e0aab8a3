/*
 * Turns the command line into a CommandLine value and answers what needs no window.
 * read_command_line does the reading for parse_command_line and answered_on_the_terminal and
 * neither prints nor exits; parse_command_line acts on the result, printing and ending the program
 * for the help, the version or an error. main first calls asks_for_command_action, which scans the
 * raw arguments, then answered_on_the_terminal, both before an application object exists, and
 * parse_command_line once there is one. The application name must be set before, since the version
 * and error texts begin with it.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace zemlo {

// The options a program with windows takes for Qt (-platform offscreen, -style fusion, ...), which
// the answer to --help or --version, given without windows, leaves on the command line.
static QStringList without_window_options(const QStringList &arguments) {
    // Names stand without dashes, as the loop compares them; these take a value, either after = or
    // as the next argument.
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
        // Both -style and --style mean the same to Qt, so one or two dashes are cut off before the
        // comparison.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool value_given = name.contains(u'=');
        name = name.section(u'=', 0, 0);
        if (with_value.contains(name)) {
            // Skips the value too: in "-platform offscreen map", offscreen would otherwise be left
            // as the archive folder. With "-platform=offscreen" the value goes with its own
            // argument and i stays.
            if (!value_given) ++i;
        } else if (!alone.contains(name)) {
            // An unknown option stays, so that the parser can report it.
            out << argument;
        }
    }
    return out;
}

CommandLine read_command_line(const QStringList &arguments, bool with_windows) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate(
            "CommandLine",
            "Bladert door de index van de PDF-nummers van het fototijdschrift Zemlo.") +
        u'\n' +
        QCoreApplication::translate(
            "CommandLine",
            "Met --zoek of --werk-tekstindex-bij opent het geen venster en vraagt het niets: "
            "een fout staat in het Nederlands op de standaardfout, met afsluitcode 2."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("CommandLine",
                                    "Toont deze hulp bij de opdrachtregel en stopt."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("CommandLine", "Toont de versie van het programma en stopt."));
    const QCommandLineOption search(
        QStringLiteral("zoek"),
        QCoreApplication::translate(
            "CommandLine",
            "Zoekt in het archief zoals \"Zoek in het archief\": woorden en hun vormen, \"een "
            "zin\" zoals geschreven, foto* en -zonder. Schrijft elk resultaat op een regel: de "
            "verwijzing zoals \"Kopieer verwijzing\" ze geeft, een tab, en waar het gevonden "
            "is. Wat niet doorzocht kon worden, zoals de tekst van de PDF's zonder index, staat "
            "met de reden op de standaardfout. Afsluitcode 0: gevonden, 1: niets gevonden, 2: "
            "een fout (geen archief, niets om naar te zoeken, of niets kon doorzocht worden)."),
        QCoreApplication::translate("CommandLine", "woorden"));
    const QCommandLineOption update(
        QStringLiteral("werk-tekstindex-bij"),
        QCoreApplication::translate(
            "CommandLine",
            "Maakt de index van de PDF-tekst of werkt hem bij, zoals \"Werk de index bij\", "
            "met de voortgang en de PDF's die niet gelezen konden worden op de standaardfout. "
            "Afsluitcode 0: bijgewerkt, ook als niet elke PDF gelezen kon worden, 2: een fout."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(search);
    parser.addOption(update);
    parser.addPositionalArgument(
        QCoreApplication::translate("CommandLine", "archiefmap"),
        QCoreApplication::translate("CommandLine",
                                    "De map met zemlo_db/zemlo_db.db, wanneer het programma niet "
                                    "in die map gestart wordt."),
        QCoreApplication::translate("CommandLine", "[archiefmap]"));
    CommandLine out;
    // With windows, Qt has taken its own options off already.
    if (!parser.parse(with_windows ? arguments : without_window_options(arguments))) {
        // parse, unlike process, returns on an error instead of ending the program. A wrong option
        // gives Error even beside --help, and options stays empty.
        out.action = CommandLine::Action::Error;
        out.text =
            QCoreApplication::applicationName() + QStringLiteral(": ") + parser.errorText() + u'\n';
        return out;
    }
    // Help comes before version: "-hv" gives the help.
    if (parser.isSet(help)) {
        out.action = CommandLine::Action::Help;
        out.text = parser.helpText();
    } else if (parser.isSet(version)) {
        out.action = CommandLine::Action::Version;
        out.text = QCoreApplication::applicationName() + u' ' +
                   QCoreApplication::applicationVersion() + u'\n';
    }
    out.options.archive_folder = parser.positionalArguments().value(0);
    const bool searching = parser.isSet(search), updating = parser.isSet(update);
    // Help and version win over the actions: "--help --zoek foto" stays Help. A plain run returns
    // here too, without the argument checks below.
    if (out.action != CommandLine::Action::Run || (!searching && !updating)) return out;
    // Turns out itself into an Error and returns a copy of it, so each check below can end with
    // one return.
    const auto wrong = [&out](const QString &why) {
        out.action = CommandLine::Action::Error;
        out.text = QCoreApplication::applicationName() + QStringLiteral(": ") + why + u'\n';
        return out;
    };
    if (searching && updating)
        return wrong(QCoreApplication::translate(
            "CommandLine", "kies --zoek of --werk-tekstindex-bij, niet allebei."));
    // Words typed without quotes would otherwise be taken for the archive folder.
    if (parser.positionalArguments().size() > 1)
        return wrong(QCoreApplication::translate("CommandLine",
                                                 "te veel argumenten: %1. Zet de woorden "
                                                 "tussen aanhalingstekens.")
                         .arg(parser.positionalArguments().join(u' ')));
    // Exactly one of the two is set here, so not searching means updating.
    out.action = searching ? CommandLine::Action::Search : CommandLine::Action::UpdateTextIndex;
    if (searching) out.query = parser.value(search);
    return out;
}

StartOptions parse_command_line(const QCoreApplication &app) {
    // Only a QGuiApplication takes Qt's window options off the arguments; under a plain
    // QCoreApplication the reading must drop them itself.
    const CommandLine line =
        read_command_line(app.arguments(), qobject_cast<const QGuiApplication *>(&app) != nullptr);
    switch (line.action) {
    case CommandLine::Action::Run:
    // Done before, without windows (asks_for_command_action).
    case CommandLine::Action::Search:
    case CommandLine::Action::UpdateTextIndex:
        break;
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(qPrintable(line.text), stdout);
        std::fflush(stdout);
        std::exit(EXIT_SUCCESS);
    case CommandLine::Action::Error:
        std::fputs(qPrintable(line.text), stderr);
        // This status is EXIT_FAILURE, not kActionFailed, which belongs to the script actions.
        std::exit(EXIT_FAILURE);
    }
    return line.options;
}

bool answered_on_the_terminal(int argc, char *argv[]) {
    // Read as the program reads it, so that every spelling the reading takes ("--h", "-hv") and
    // every wrong option is answered here, before anything needs a screen.
    QStringList arguments;
    // Starts at 0, since the reading expects the program's name as the first argument.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // No application has taken Qt's options yet, hence false: "-platform offscreen" gives Run, not
    // Error. The texts are dropped; main has the line read again once the Dutch translations are
    // installed.
    const CommandLine::Action action = read_command_line(arguments, false).action;
    return action == CommandLine::Action::Help || action == CommandLine::Action::Version ||
           action == CommandLine::Action::Error;
}

// Compares the raw text, without a parser, so just these full spellings count.
// "--werk-tekstindex-bij=x" does not match, as the option takes no value; the reading in
// answered_on_the_terminal then makes it an Error.
bool asks_for_command_action(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") return false; // a folder of that name follows
        if (argument == "--zoek" || argument.startsWith("--zoek=") ||
            argument == "--werk-tekstindex-bij")
            return true;
    }
    return false;
}

} // namespace zemlo
