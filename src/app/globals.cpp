/*
 * Holds program-wide variables for the Issue list, the pointer state, folders and windows, with
 * two small services: the PDF look-up by issue name and the executable's path with its override.
 */
#include "app/globals.h"

namespace zemlo {

QStringList issue_names;
QVector<QImage> cover_pictures;
QVector<bool> pdf_available;
int cover_count = 0;
QStringList author_list;
QStringList tag_list;
int selected_cover = 0;
QString hover_issue_name;
Qt::CursorShape hover_cursor = Qt::ArrowCursor;
QVector<int> info_layout(kInfoLayoutSize, 0);
QString pdf_folder;
QString pdf_reader_path;
QString program_folder;
QString settings_folder;
QString program_name;
QVector<int> row_issue;

bool issue_pdf_available(const QString &name) {
    // lastIndexOf gives -1 for an unknown name; the size check covers a pdf_available list shorter
    // than issue_names.
    const int index = int(issue_names.lastIndexOf(name));
    return index >= 0 && index < pdf_available.size() && pdf_available[index];
}

} // namespace zemlo

#include <QCoreApplication>

namespace zemlo {

Tzemlo_index_input *zemlo_index_input = nullptr;
TIndex_overzicht *Index_overzicht = nullptr;
Tfilterform *filterform = nullptr;

static QString &executable_override() {
    // Built on the first call, so it is ready even for code that runs before main.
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
