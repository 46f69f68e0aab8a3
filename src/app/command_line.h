#pragma once
#include <QString>

class QCoreApplication;

namespace zemlo {

// What the command line asks for; --help and --version are answered and end the program.
struct StartOptions {
    QString archive_folder; // empty: none given
};
StartOptions parse_command_line(const QCoreApplication &app);
// --help or --version: answered before the program needs a screen, so in any terminal.
bool asks_for_help_or_version(int argc, char *argv[]);

} // namespace zemlo
