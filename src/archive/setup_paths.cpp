/*
 * Converts between full paths and paths relative to the program folder. Picked paths are shortened
 * by plain text comparison and lengthened again by putting the folder in front, which needs a
 * program folder that ends with a separator.
 */
#include "archive/setup_paths.h"

#include <QDir>
#include <QFileInfo>

namespace zemlo {

QString resolve_pdf_folder(const QString &program_folder, const QString &text) {
    return QFileInfo(program_folder + text).isDir() ? program_folder + text : text;
}

QString resolve_reader(const QString &program_folder, const QString &text) {
    return QFileInfo(program_folder + text).isFile() ? program_folder + text : text;
}

QString strip_program_folder(const QString &program_folder, const QString &path,
                             Qt::CaseSensitivity cs) {
    if (!program_folder.isEmpty() && path.startsWith(program_folder, cs))
        return path.mid(program_folder.size()).trimmed();
    return path.trimmed();
}

PathChoice choose_pdf_folder(const QString &program_folder, const QString &picked_file) {
    QString folder = QDir::toNativeSeparators(QFileInfo(picked_file).absolutePath());
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    const QString relative = strip_program_folder(program_folder, folder);
    // A file picked in the program folder itself leaves `relative` empty, which still passes this
    // test. A folder elsewhere keeps its full path, as program folder plus full path normally
    // names nothing.
    if (QFileInfo(program_folder + relative).isDir()) return {relative, program_folder + relative};
    return {folder, folder};
}

PathChoice choose_reader(const QString &program_folder, const QString &picked_file) {
    const QString field =
        strip_program_folder(program_folder, QDir::toNativeSeparators(picked_file));
    return {field, resolve_reader(program_folder, field)};
}

} // namespace zemlo
