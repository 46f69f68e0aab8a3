#pragma once

class QCoreApplication;

namespace zemlo {

// The exit statuses of the command line's actions, as --help tells them.
inline constexpr int kActionDone = 0;   // --zoek: something found
inline constexpr int kNothingFound = 1; // --zoek only
inline constexpr int kActionFailed = 2; // the message is on standard error

// Runs what the command line of `app` asks for, --zoek or --werk-tekstindex-bij, for a script:
// without a window and without a question. The results go to standard output in UTF-8, the rest
// to standard error in Dutch. Returns the exit status.
int run_command_action(QCoreApplication &app);

} // namespace zemlo
