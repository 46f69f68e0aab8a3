#include "app/executable.h"

#include <QCoreApplication>

namespace zemlo {

static QString &executable_override() {
    static QString path;
    return path;
}

QString executable_path() {
    return executable_override().isEmpty() ? QCoreApplication::applicationFilePath()
                                           : executable_override();
}

void set_executable_path(const QString &path) {
    executable_override() = path;
}

} // namespace zemlo
