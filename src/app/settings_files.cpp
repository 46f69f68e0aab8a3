/*
 * Carries the main window's layout between runs: at start a file is read into a MainLayout and
 * applied, and at closing a MainLayout is filled from the widgets and written. The reading counts
 * the values it got, and apply_main_layout touches only what that count covers, in a fixed order:
 * top, left, width, height, cover type, font text, font size, then the column widths. FormCreate
 * starts the reading once the pages exist, and FormClose the writing.
 */
#include <QFileInfo>

#include "app/zemlo_index_01.h"
#include "archive/settings_format.h"
#include "covers/cover_page.h"
#include "filter/zemlo_index_03.h"
#include "forum/forum_list.h"
#include "forum/forum_page.h"
#include "grids/index_grid.h"
#include "grids/index_page.h"
#include "overview/zemlo_index_02.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "viewer/pdf_viewer.h"

using namespace zemlo;

void Tzemlo_index_input::apply_main_layout_file() {
    const QString path = archive_.settings_file(kMainLayoutEnding);
    if (!QFileInfo::exists(path)) {
        // The designed place and size, on a screen that may be smaller than the design.
        restore_geometry(this, QRect(pos(), size()));
        return;
    }
    read_settings(path, [this](const QStringList &lines) { apply_main_layout_lines(lines); });
}

void Tzemlo_index_input::apply_main_layout_lines(const QStringList &lines) {
    MainLayout layout;
    // Sized before the reading to the columns that exist now; apply_main_layout counts the widths
    // by these sizes.
    layout.data_widths.resize(search_page_->grid()->colCount());
    layout.data1_widths.resize(issue_page_->grid()->colCount());
    layout.data3_widths.resize(forum_page_->forum_list()->columnCount());
    layout.data4_widths.resize(forum_page_->day_list()->columnCount());
    int read = 0;
    // A damaged line leaves the values before it applied.
    try {
        read_main_layout(lines, layout, read);
    } catch (const SettingsError &) {
        apply_main_layout(layout, read);
        // Rethrown after applying, so the guarded call in FormCreate still learns of the damage.
        throw;
    }
    apply_main_layout(layout, read);
}

// read is the number of values that came in. With read 2, top and left come from the layout, while
// the width and height stay the window's own.
void Tzemlo_index_input::apply_main_layout(const MainLayout &layout, int read) {
    if (read > 0)
        restore_geometry(this, layout_rect(read > 1 ? layout.left : x(), layout.top,
                                           read > 2 ? layout.width : width(),
                                           read > 3 ? layout.height : height()));
    if (read > 4) cover_page_->set_open_cover_type_index(layout.cover_type);
    if (read > 5)
        for (IndexPage *page : {search_page_, issue_page_})
            page->set_font_text(layout.font_text);
    if (read > 6) {
        // The track bar limits the size to its range; a change runs fontgrootteChange.
        search_page_->font_slider()->setValue(layout.font_size);
        const int size = search_page_->font_slider()->value();
        {
            // Blocked, so that the second slider's change does not run the size change again.
            const QSignalBlocker quiet(issue_page_->font_slider());
            issue_page_->font_slider()->setValue(size);
        }
        // Called directly as well, since a slider already at this value sends no signal.
        set_grid_font_size(size);
    }
    // Seven values, 0 to 6, come before the widths. value runs on through all four tables: with 5
    // search columns and read 14, the issue grid's first width is value 12 and only its first two
    // columns are set.
    int value = 7;
    for (IndexGrid *grid : {search_page_->grid(), issue_page_->grid()}) {
        const QVector<int> &widths =
            grid == search_page_->grid() ? layout.data_widths : layout.data1_widths;
        for (int col = 0; col < widths.size() && value < read; ++col, ++value)
            grid->setColWidth(col, index_grid_min_width(col, widths[col]));
    }
    for (QTableWidget *list : {static_cast<QTableWidget *>(forum_page_->forum_list()),
                               static_cast<QTableWidget *>(forum_page_->day_list())}) {
        const QVector<int> &widths =
            list == forum_page_->forum_list() ? layout.data3_widths : layout.data4_widths;
        for (int col = 0; col < widths.size() && value < read; ++col, ++value)
            list->setColumnWidth(col, widths[col]);
    }
}

void Tzemlo_index_input::set_grid_font_size(int size) {
    for (IndexPage *page : {search_page_, issue_page_}) {
        QFont font = page->grid()->font();
        font.setPointSize(size);
        page->grid()->setFont(font);
    }
    // The lists take the issue page's whole font; their texts wrap in the search page's.
    QFont font = issue_page_->grid()->font();
    font.setPointSize(size);
    forum_page_->set_list_font(font);
    // Taken after the loop above, so that it already has the new size.
    forum_page_->set_wrap_font(search_page_->grid()->font());
}

// Runs for a size change on either page and brings both to one size, so write_layout_files needs
// only the search page's slider.
void Tzemlo_index_input::fontgrootteChange(int size) {
    set_grid_font_size(size);
    for (IndexPage *page : {search_page_, issue_page_})
        page->set_font_size(size);
}

void Tzemlo_index_input::write_layout_files() {
    // As it was while shown, so that a window not moved is written as it was read.
    const QRect place = kept_place(this);
    MainLayout layout;
    layout.top = on_screen_position(place.top());
    layout.left = on_screen_position(place.left());
    layout.width = place.width();
    layout.height = place.height();
    // A negative index is written as 0.
    layout.cover_type = qMax(0, cover_page_->open_cover_type_index());
    layout.font_size = search_page_->font_slider()->value();
    const auto grid_widths = [](IndexGrid *grid) {
        QVector<int> result;
        for (int col = 0; col < grid->colCount(); ++col)
            result << grid->colWidth(col);
        return result;
    };
    const auto list_widths = [](QTableWidget *list) {
        QVector<int> result;
        for (int col = 0; col < list->columnCount(); ++col)
            result << list->columnWidth(col);
        return result;
    };
    layout.data_widths = grid_widths(search_page_->grid());
    layout.data1_widths = grid_widths(issue_page_->grid());
    layout.data3_widths = list_widths(forum_page_->forum_list());
    layout.data4_widths = list_widths(forum_page_->day_list());
    // Drops the errors kept from earlier writes, so it must come before the first write here.
    take_settings_write_errors(); // only this closing's
    write_settings_file_or_skip(archive_.settings_file(kMainLayoutEnding),
                                main_layout_lines(layout));
    // Each window may be missing: the viewer, for one, is made when a PDF is first shown.
    if (overview_) overview_->write_layout_file();
    if (filter_) filter_->write_layout_file();
    if (viewer_) viewer_->write_layout_file();
    // Told once for all of them; the program ends all the same.
    const QStringList failed = take_settings_write_errors();
    if (!failed.isEmpty())
        report_error(tr("De vensterindeling is niet bewaard.\n") + failed.join(u'\n'));
}
