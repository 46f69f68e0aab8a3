#pragma once
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

// Program-wide state, shared by the three windows for the whole run.
namespace zemlo {

// The Issue list: parallel lists, newest issue first, loaded once at start.
extern QStringList issue_names;
extern QVector<QImage> cover_pictures;
extern QVector<bool> pdf_available;
extern int cover_count;

extern QStringList author_list; // sorted, no duplicates (ignoring case)
extern QStringList tag_list;

extern int selected_cover; // index in the Issue list of the cover clicked last

// The pointer state of the index grids.
extern QString hover_issue_name;
extern Qt::CursorShape hover_cursor;

inline constexpr int kInfoLayoutSize = 21;
extern QVector<int> info_layout; // the index overview window's layout

extern QString pdf_folder;      // resolved; used as a plain prefix
extern QString pdf_reader_path; // resolved; empty: the system's default application

extern QString program_folder;  // ends with a separator
extern QString settings_folder; // program_folder + "par/"
extern QString program_name;    // prefix of every settings file name

// Per row of the index grid filled last: Issue list index for a block's first row, else -1.
extern QVector<int> row_issue;

// Exact, case-sensitive look-up; the last occurrence of a name decides.
bool issue_pdf_available(const QString &name);

} // namespace zemlo

class Tzemlo_index_input;
class TIndex_overzicht;
class Tfilterform;

namespace zemlo {

// The three windows, created at program start in this order.
extern Tzemlo_index_input *zemlo_index_input;
extern TIndex_overzicht *Index_overzicht;
extern Tfilterform *filterform;

// The executable's full path; tests point it at a temporary program folder.
QString executable_path();
void set_executable_path(const QString &path);

} // namespace zemlo
