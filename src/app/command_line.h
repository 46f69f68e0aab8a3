#pragma once
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace zemlo {

// What the command line asks for; --help and --version are answered and end the program.
struct StartOptions {
    QString archive_folder; // empty: none given
};
// What a command line asks the program to do: run, answer and end, or do one thing for a script
// without a window.
struct CommandLine {
    enum class Action { Run, Help, Version, Error, Search, UpdateTextIndex };
    Action action = Action::Run;
    StartOptions options;
    QString text;  // the help, the version, or what is wrong (in Dutch where Qt speaks it)
    QString query; // Search: the words as typed in "Zoek in het archief"
};
// `with_windows`: Qt took its own options (-platform, -style ...) off `arguments` already.
CommandLine read_command_line(const QStringList &arguments, bool with_windows);
// Reads the application's command line; the help, the version and an error are answered on the
// terminal, and the program ends.
StartOptions parse_command_line(const QCoreApplication &app);
// --help, --version or a wrong command line: answered before the program needs a screen, so in
// any terminal.
bool answered_on_the_terminal(int argc, char *argv[]);
// --zoek or --werk-tekstindex-bij: done without a screen as well.
bool asks_for_command_action(int argc, char *argv[]);

} // namespace zemlo
