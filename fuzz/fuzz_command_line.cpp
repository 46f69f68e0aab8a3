// Any arguments as the program's command line: it runs with no archive folder or one of the
// arguments, answers help or the version, or is refused with a message, and only a run goes
// without a text; Qt's own options in front of it change nothing of a terminal's answer; and
// what is answered without a screen is seen to be asked before a screen is needed.
#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "app/command_line.h"
#include "fuzz_input.h"

using namespace zemlo;
using Action = CommandLine::Action;

namespace {

const QString kProgram = QStringLiteral("zemlo_index");

void check_line(const CommandLine &line, const QStringList &arguments) {
    FUZZ_CHECK(line.text.isEmpty() == (line.action == Action::Run));
    const QString &folder = line.options.archive_folder;
    switch (line.action) {
    case Action::Run:
        FUZZ_CHECK(folder.isEmpty() || arguments.indexOf(folder, 1) >= 1);
        break;
    case Action::Help:
        FUZZ_CHECK(line.text.contains(QStringLiteral("[archiefmap]")));
        break;
    case Action::Version:
        FUZZ_CHECK(line.text == kProgram + u' ' + QCoreApplication::applicationVersion() + u'\n');
        break;
    case Action::Error:
        FUZZ_CHECK(line.text.startsWith(kProgram + QStringLiteral(": ")) &&
                   line.text.endsWith(u'\n') && folder.isEmpty());
        break;
    }
}

bool same(const CommandLine &a, const CommandLine &b) {
    return a.action == b.action && a.text == b.text &&
           a.options.archive_folder == b.options.archive_folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QCoreApplication::setApplicationName(kProgram);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    // The help names the program by the application's first argument.
    static int argc = 1;
    static char name[] = "zemlo_index";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const int count = 1 + int(std::count(data, data + size, uint8_t(0)));
    const QStringList arguments = QStringList{kProgram} + fuzz_parts(data, size, qMin(count, 12));

    const CommandLine with_windows = read_command_line(arguments, true);
    const CommandLine terminal = read_command_line(arguments, false);
    check_line(with_windows, arguments);
    check_line(terminal, arguments);

    // As a desktop file or a script starts it: Qt's options first, which a terminal leaves.
    const QStringList qt_first =
        QStringList{kProgram,   "-platform",      "offscreen", "--style=fusion",
                    "-reverse", "--qwindowtitle", "Zemlo"} +
        arguments.mid(1);
    FUZZ_CHECK(same(read_command_line(qt_first, false), terminal));

    // main() answers on the terminal, before it needs a screen, whatever it does not run.
    std::vector<QByteArray> bytes;
    std::vector<char *> argv;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (terminal.action != Action::Run)
        FUZZ_CHECK(answered_on_the_terminal(int(bytes.size()), argv.data()) ||
                   asks_for_command_action(int(bytes.size()), argv.data()));
    return 0;
}
