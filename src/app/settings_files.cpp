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
#include "ui/form_support.h"

using namespace zemlo;

static void apply_widths(const QStringList &lines, int first, int count,
                         const std::function<void(int col, int width)> &set) {
    for (int col = 0; col < count; ++col)
        set(col, settings_width(lines, first + col));
}

void Tzemlo_index_input::apply_main_layout_file() {
    const QString path = archive_.settings_file(kMainLayoutEnding);
    if (!QFileInfo::exists(path)) return;
    read_settings(path, [this](const QStringList &lines) { apply_main_layout_lines(lines); });
}

void Tzemlo_index_input::apply_main_layout_lines(const QStringList &lines) {
    // Line by line, so a damaged line leaves those before it applied.
    QRect wanted(pos(), size());
    wanted.moveTop(settings_int_line(lines, 0));
    restore_geometry(this, wanted);
    wanted.moveLeft(settings_int_line(lines, 1));
    restore_geometry(this, wanted);
    wanted.setWidth(settings_int_line(lines, 2));
    restore_geometry(this, wanted);
    wanted.setHeight(settings_int_line(lines, 3));
    restore_geometry(this, wanted);
    cover_page_->set_open_cover_type_index(settings_int_line(lines, 4));

    const QString font_text = settings_field(lines, 5, 10, 5);
    for (IndexPage *page : {search_page_, issue_page_})
        page->set_font_text(font_text);
    // The track bar limits the size to its range; a change runs fontgrootteChange.
    search_page_->font_slider()->setValue(settings_int(font_text.trimmed(), 5));
    const int size = search_page_->font_slider()->value();
    {
        const QSignalBlocker quiet(issue_page_->font_slider());
        issue_page_->font_slider()->setValue(size);
    }
    set_grid_font_size(size);

    int line = 6;
    for (IndexPage *page : {search_page_, issue_page_}) {
        IndexGrid *grid = page->grid();
        apply_widths(lines, line, grid->colCount(), [grid](int col, int width) {
            grid->setColWidth(col, index_grid_min_width(col, width));
        });
        line += grid->colCount();
    }
    for (QTableWidget *list : {static_cast<QTableWidget *>(forum_page_->forum_list()),
                               static_cast<QTableWidget *>(forum_page_->day_list())}) {
        apply_widths(lines, line, list->columnCount(),
                     [list](int col, int width) { list->setColumnWidth(col, width); });
        line += list->columnCount();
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
    forum_page_->set_wrap_font(search_page_->grid()->font());
}

void Tzemlo_index_input::fontgrootteChange(int size) {
    set_grid_font_size(size);
    for (IndexPage *page : {search_page_, issue_page_})
        page->set_font_size(size);
}

void Tzemlo_index_input::write_layout_files() {
    if (y() < 0) move(x(), 10);
    if (x() < 0) move(10, y());
    MainLayout layout;
    layout.top = y();
    layout.left = x();
    layout.width = width();
    layout.height = height();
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
    write_settings_file_or_skip(archive_.settings_file(kMainLayoutEnding),
                                main_layout_lines(layout));
    if (overview_) overview_->write_layout_file();
    if (filter_) filter_->write_layout_file();
}
