#pragma once
#include <QString>

namespace zemlo {

struct ProgramPaths {
    QString program_folder;  // ends with a separator
    QString settings_folder; // program_folder + "par/"
    QString program_name;    // prefix of every settings file name
};

// Derived from the executable's full path. On Windows the prefix drops the last four characters
// (".exe"); elsewhere executables have no extension and the whole file name is the prefix.
ProgramPaths derive_paths(const QString &executable_path);

} // namespace zemlo
