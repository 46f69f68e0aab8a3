#pragma once
#include <QString>

namespace zemlo {

// The executable's full path; tests point it at a temporary program folder.
QString executable_path();
void set_executable_path(const QString &path);

} // namespace zemlo
