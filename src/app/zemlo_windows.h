#pragma once
#include <QString>

namespace zemlo {

struct ProgramPaths;

// Runs the main window on `database` (empty: none) until the program ends. An archive chosen in
// the running program opens in a new main window, so everything is read anew as at a start.
int run_main_windows(const ProgramPaths &paths, QString database);

} // namespace zemlo
