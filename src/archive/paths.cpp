#include "archive/paths.h"

#include <QDir>
#include <QFileInfo>

namespace zemlo {

ProgramPaths derive_paths(const QString &executable_path) {
    const QFileInfo info(executable_path);
    ProgramPaths paths;
    paths.program_folder = QDir::toNativeSeparators(info.absolutePath());
    if (!paths.program_folder.endsWith(QDir::separator()))
        paths.program_folder += QDir::separator();
    paths.settings_folder = paths.program_folder + QStringLiteral("par") + QDir::separator();
#ifdef Q_OS_WIN
    paths.program_name = info.fileName().chopped(qMin(4, int(info.fileName().size())));
#else
    paths.program_name = info.fileName();
#endif
    return paths;
}

} // namespace zemlo
