/*
 * Sets up the archive's folders from the executable's path and answers look-ups on the Issue list,
 * whose parallel lists share one index. Cover pixmaps are made on demand from the loaded images.
 */
#include "archive/archive.h"

#include "archive/paths.h"

namespace zemlo {

Archive::Archive(const QString &executable_path) {
    const ProgramPaths paths = derive_paths(executable_path);
    program_folder = paths.program_folder;
    settings_folder = paths.settings_folder;
    program_name = paths.program_name;
}

void Archive::clear_issues() {
    issue_names.clear();
    cover_pictures.clear();
    pdf_available.clear();
    cover_count = 0;
    author_list.clear();
    tag_list.clear();
    // The cache goes by index, so leftovers would show old covers for a newly loaded list.
    pixmaps_.clear();
}

bool Archive::issue_pdf_available(const QString &name) const {
    const int index = int(issue_names.lastIndexOf(name));
    return index >= 0 && index < pdf_available.size() && pdf_available[index];
}

const QPixmap &Archive::cover_pixmap(int index) const {
    static const QPixmap none;
    if (index < 0 || index >= cover_pictures.size()) return none;
    // Sized at first use; the returned reference points into this cache, so it must not be kept
    // across clear_issues.
    if (pixmaps_.size() != cover_pictures.size()) pixmaps_.resize(cover_pictures.size());
    if (pixmaps_[index].isNull() && !cover_pictures[index].isNull())
        pixmaps_[index] = QPixmap::fromImage(cover_pictures[index]);
    return pixmaps_[index];
}

QString Archive::settings_file(const QString &ending) const {
    return settings_folder + program_name + ending;
}

} // namespace zemlo
