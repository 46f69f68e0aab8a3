/*
 * Fills an index grid from a query, wraps its texts to the column widths, and answers the grid's
 * drawing, measuring, pointer and menu events. attach() routes those events here. init_data()
 * writes entries from row 2 on and notes in rowIssue which cover belongs to a row; dataDrawCell()
 * reads that list later. Rows 0 and 1 hold the captions and the "-" row, so the mouse handlers
 * pass over them. The texts are stored already wrapped, so a new width or font shows properly only
 * after resize_data().
 */
#include "grids/index_grid_service.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <tuple>

#include "archive/archive.h"
#include "db/db.h"
#include "db/index_entry.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "pdf/pdf_open.h"
#include "platform/error_report.h"
#include "platform/form_support.h"

using namespace zemlo;

namespace {

// The position in this list is the column number in write_captions(). The texts are only marked
// for translation here and translated when they are written, so the order must follow the grid's
// columns.
const char *const kCaptions[] = {QT_TRANSLATE_NOOP("IndexGridService", "Cover"),
                                 QT_TRANSLATE_NOOP("IndexGridService", "deel"),
                                 QT_TRANSLATE_NOOP("IndexGridService", "Pag."),
                                 QT_TRANSLATE_NOOP("IndexGridService", "Onderwerp"),
                                 QT_TRANSLATE_NOOP("IndexGridService", "Titel"),
                                 QT_TRANSLATE_NOOP("IndexGridService", "Beschrijving"),
                                 QT_TRANSLATE_NOOP("IndexGridService", "Tag(s)"),
                                 QT_TRANSLATE_NOOP("IndexGridService", "Auteur(s)")};

// Column widths until the window-layout file gives its own.
const int kDesignedWidths[] = {80, 55, 45, 120, 160, 250, 80, 90};

// A block of two or more rows shares one cover cell, in cover mode only.
void close_block(IndexGrid *grid, int first, int last) {
    // Rows 2 to 4 give 4 - 2 + 1 = 3, a span of one column by three rows. A single row needs no
    // span.
    if (grid->Tag == 0 && last - first + 1 >= 2) grid->setCellSpan(0, first, 1, last - first + 1);
}

} // namespace

void zemlo::set_sql_line(DbQuery &query, int line, const QString &text) {
    while (query.SQL.size() <= line)
        query.SQL.append(QString());
    query.SQL[line] = text;
}

// The column number indexes the width table directly, so the grid may have no more columns than
// the table has widths.
void IndexGridService::set_designed_widths(IndexGrid *grid) {
    for (int col = 0; col < grid->colCount(); ++col)
        grid->setColWidth(col, kDesignedWidths[col]);
}

// Call it once per grid: a second call would connect the handlers again, and one double click
// would open an entry twice. The connections end with the grid, but the lambdas hold a plain
// pointer to the service, which must therefore outlive the grid's use of them.
void IndexGridService::attach(IndexGrid *grid) {
    grid->onDrawCell = [this](IndexGrid *g, int col, int row, const QRect &rect, int state,
                              QPainter &painter) {
        dataDrawCell(g, col, row, rect, state, painter);
    };
    grid->onMeasureCell = [this](IndexGrid *g, int col, int row, const QRect &rect, int state) {
        return dataMeasureCell(g, col, row, rect, state);
    };
    QObject::connect(
        grid, &IndexGrid::cellDoubleClicked, grid,
        guarded([this, grid](int col, int row) { dataMouseDblClickCell(grid, col, row); }));
    QObject::connect(grid, &IndexGrid::mouseMoved, grid,
                     guarded([this, grid](const QPoint &pos) { dataMouseMove(grid, pos); }));
    // Qt emits customContextMenuRequested only under this policy.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                     guarded([this, grid](const QPoint &pos) { entry_menu(grid, pos); }));
}

void IndexGridService::entry_menu(IndexGrid *grid, const QPoint &pos) {
    int col = 0, row = 0;
    // A scroll area reports the point in its viewport's coordinates.
    if (!grid->cellAt(pos, col, row) || row < 2) return;
    // The model has no row for the captions, so its rows run one behind the program's: program row
    // 2 is model row 1.
    grid->setCurrentIndex(grid->model()->index(row - 1, col));
    const QString issue_name = grid->cell(1, row);
    const QString pages = grid->cell(2, row);
    QMenu menu(grid);
    menu.setObjectName(QStringLiteral("entry_menu"));
    // Page "0" stands for no known page; the menu then offers to open without naming one.
    const QString page = page_of_range(pages);
    QAction *open = menu.addAction(
        page == QStringLiteral("0")
            ? QCoreApplication::translate("IndexGridService", "Open")
            : QCoreApplication::translate("IndexGridService", "Open op pagina %1").arg(page));
    QAction *index = menu.addAction(
        QCoreApplication::translate("IndexGridService", "Toon index van dit nummer"));
    // A name that is not in the list of issues gives a negative index. The item is then greyed
    // out, so issueIndexRequested never carries such an index from here.
    const int issue = archive_.issue_index(issue_name);
    index->setEnabled(issue >= 0);
    QAction *copy =
        menu.addAction(QCoreApplication::translate("IndexGridService", "Kopieer verwijzing"));
    // exec() waits for the choice and returns null when the menu is dismissed, which matches none
    // of the branches below.
    QAction *chosen = menu.exec(grid->viewport()->mapToGlobal(pos));
    if (chosen == open)
        dataMouseDblClickCell(grid, col, row);
    else if (chosen == index)
        emit issueIndexRequested(issue);
    else if (chosen == copy)
        QGuiApplication::clipboard()->setText(
            entry_reference(issue_name, pages, grid->wrapSource(4, row), grid->cell(7, row)));
}

void IndexGridService::write_captions(IndexGrid *grid) {
    const IndexGrid::UpdateLock lock(grid);
    for (int col = 0; col < int(std::size(kCaptions)); ++col) {
        grid->setCell(col, 0, QCoreApplication::translate("IndexGridService", kCaptions[col]));
        grid->setCell(col, 1, QStringLiteral("-"));
    }
}

// dataMouseMove() looks a cursor up only when the issue name differs from the remembered one.
// Emptying the name forces a new look at the next entry under the pointer.
void IndexGridService::reset_hover() {
    hover_issue_name.clear();
    hover_cursor = Qt::ArrowCursor;
}

int IndexGridService::cell_text_height(IndexGrid *grid, int col, int row) {
    // The grid keeps each text's line count; the fill hands over those it knows.
    return cell_height_for_lines(grid->lineCount(col, row), grid->advances().lineHeight(),
                                 grid->defaultRowHeight());
}

// Columns 0 and 1 do not count, so neither a cover nor an issue name makes a row taller. The cells
// must be written first, because the height comes from their stored line counts.
void IndexGridService::calc_row_height(IndexGrid *grid, int row) {
    int needed = 0;
    for (int col = 2; col < grid->colCount(); ++col)
        needed = qMax(needed, cell_text_height(grid, col, row));
    grid->setRowHeight(row, grown_row_height(grid->rowHeight(row), needed));
}

// Replaces all entries of the grid. The query must deliver the entries of one block one after
// another, as a new block starts wherever the id changes. An empty result leaves just the two top
// rows, and the widths of columns 6 and 7 as they were.
void IndexGridService::init_data(IndexGrid *grid, DbQuery &zemlo_Query) {
    const WaitCursor wait;
    const CharAdvances &box = grid->advances();
    // One model reset for the whole fill; an error leaves the rows filled so far in view.
    const IndexGrid::UpdateLock lock(grid);
    // Keeps the two top rows. Spans and cover numbers of the former entries go too, or they would
    // apply to the new rows that take their place.
    grid->setRowCount(2);
    grid->clearCellSpans();
    grid->rowIssue.clear();
    // The first cover sets the width for all of them; without covers the column keeps its width.
    if (archive_.cover_count() > 0)
        grid->setColWidth(0, archive_.cover_pixmap(0).width() + kCoverColumnExtra);

    DbConnection &DBconnect = archive_.DBconnect;
    // Made before the connection opens, so that the early return below and an error halfway
    // through the fill also close the query and then the connection.
    const auto close = qScopeGuard([&] {
        zemlo_Query.Close();
        DBconnect.Close();
    });
    DBconnect.Open();
    zemlo_Query.Open();
    if (!zemlo_Query.hasRows()) return;

    const EntryReader q(zemlo_Query);
    using F = EntryField;

    QHash<QString, int> issue_index; // the first entry of each name
    // Runs backwards because insert() replaces an earlier value: for a name at 3 and at 7, 7 goes
    // in first and 3 takes its place.
    for (int i = archive_.cover_count() - 1; i >= 0; --i)
        issue_index.insert(archive_.issues()[i].name, i);

    // A hidden column's texts stay on one line: wrapped to no width at all, every character would
    // take a line and make its row as tall.
    const auto wrap_width = [grid](int col) {
        const int width = grid->colWidth(col);
        return width < kMinimumColWidth ? kUnlimitedWidth : width;
    };
    const std::tuple<int, EntryField, int> wrapped[] = {{5, F::Description, wrap_width(5)},
                                                        {4, F::Title, wrap_width(4)},
                                                        {3, F::Subject, wrap_width(3)}};
    // Entries for the two top rows, so that a grid row number can index the list without an
    // offset.
    grid->rowIssue = {-1, -1};
    // Columns 6 and 7 are fitted to their widest cell, caption included. Each cell is measured
    // right after it is written, while its text is at hand.
    const int list_widths[2] = {grid->colWidth(6), grid->colWidth(7)};
    int widest[2] = {0, 0};
    for (int row : {0, 1})
        for (int k : {0, 1})
            widest[k] = qMax(widest[k], grid->measureCell(6 + k, row).width());
    QString previous_id, previous_naam;
    bool first = true;
    int block_start = 2;
    for (zemlo_Query.First(); !zemlo_Query.Eof(); zemlo_Query.Next()) {
        const int r = grid->rowCount();
        grid->setRowCount(r + 1);
        grid->rowIssue.resize(r + 1);
        // Stays -1 in every row but the first of a block, and there too when the issue has no
        // cover in the list.
        grid->rowIssue[r] = -1;
        int lines = 0;
        QString text = list_cell_text(q.text(F::Keywords), &lines);
        grid->setCell(6, r, std::move(text), lines);
        text = list_cell_text(q.text(F::Authors), &lines);
        grid->setCell(7, r, std::move(text), lines);
        for (int k : {0, 1})
            widest[k] = qMax(widest[k], grid->measureCell(6 + k, r, list_widths[k]).width());
        // Each text is handed over to be wrapped in its own buffer. The few whose wrap cannot
        // stand in for them are read once more and kept for the next wrap.
        for (const auto &[col, field, width] : wrapped) {
            bool needs_original = false;
            text = zemlo::wrap_cell_text(q.text(field), width, box, &lines, &needs_original);
            grid->setWrappedCell(col, r, std::move(text), lines,
                                 needs_original ? q.text(field) : QString());
        }

        const QString id = q.text(F::Id);
        QString naam = q.text(F::IssueName);
        if (naam == previous_naam)
            naam = previous_naam; // one copy per issue
        else
            previous_naam = naam;
        // Ids 7, 7, 9 in rows 2 to 4: row 2 opens a block, row 4 closes rows 2 to 3 with a span of
        // two and opens the next. The flag is needed besides the comparison, since an empty first
        // id would equal the still empty previous_id and open no block.
        if (first || id != previous_id) {
            if (!first) close_block(grid, block_start, r - 1);
            grid->rowIssue[r] = issue_index.value(naam, -1);
            block_start = r;
            previous_id = id;
            first = false;
        }
        grid->setCell(1, r, cut_cell_text(naam));
        grid->setCell(2, r,
                      cut_cell_text(page_range_text(q.text(F::FirstPage), q.number(F::LastPage))));
        // Comes after the row's last cell, as it reads the line counts stored with them.
        calc_row_height(grid, r);
    }
    // No later id closes the last block, so it is closed here.
    close_block(grid, block_start, grid->rowCount() - 1);
    for (int k : {0, 1}) {
        grid->setColWidth(6 + k, widest[k]);
        // The margin is added to the width as the grid now reports it, not to the measured one,
        // just as fit_list_columns() does.
        grid->setColWidth(6 + k, grid->colWidth(6 + k) + kListColumnExtra);
    }
}

// Handles columns 3 to 5 only; columns 6 and 7 are widened to their content instead of wrapped.
// The update lock holds for all rows together.
void IndexGridService::resize_data(IndexGrid *grid) {
    const WaitCursor wait;
    const CharAdvances &box = grid->advances();
    const IndexGrid::UpdateLock lock(grid);
    const int widths[3] = {grid->colWidth(3), grid->colWidth(4), grid->colWidth(5)};
    for (int row = 2; row < grid->rowCount(); ++row) {
        for (int col = 3; col <= 5; ++col) {
            // A hidden column keeps its lines until it is shown again.
            const int width = widths[col - 3];
            if (width < kMinimumColWidth) continue;
            // Always from the text as it came: an earlier wrap may have split a word or cut it.
            const QString source = grid->wrapSource(col, row);
            int lines = 0;
            bool needs_original = false;
            QString text = zemlo::wrap_cell_text(source, width, box, &lines, &needs_original);
            grid->setWrappedCell(col, row, std::move(text), lines,
                                 needs_original ? source : QString());
        }
        // Waits for the new line counts of all three columns. Columns 2, 6 and 7 take part with
        // the counts they already had.
        calc_row_height(grid, row);
    }
}

void IndexGridService::fit_list_columns(IndexGrid *grid) {
    for (int col : {6, 7}) {
        grid->autoSizeCol(col);
        grid->setColWidth(col, grid->colWidth(col) + kListColumnExtra);
    }
}

// Loads the grid's one cell painter, for drawing and measuring alike, so that a cell is measured
// under the rules it is drawn with. Each call overwrites the text and attributes of the one
// before, so use the painter before preparing another cell. Captions and column 0 stay on one line
// with an ellipsis.
void IndexGridService::prepare_cell(IndexGrid *grid, int col, int row) {
    GridCellPainter &painter = grid->cellPainter();
    painter.Text = grid->cell(col, row);
    painter.Attributes = GridCellPainter::EndEllipsis;
    if (row == 0 || col == 0) return;
    painter.Attributes |= GridCellPainter::WordBreak;
    if (col >= 5) painter.Attributes |= GridCellPainter::LineBreak;
}

void IndexGridService::dataDrawCell(IndexGrid *grid, int col, int row, const QRect &rect, int state,
                                    QPainter &painter) {
    // In cover mode column 0 shows a picture or nothing, never text. rowIssue holds positions in
    // the list of issues as it stood at the fill, so a changed list calls for a new fill.
    if (grid->Tag == 0 && col == 0 && row >= 2) {
        const int issue = grid->rowIssue.value(row, -1);
        if (issue < 0) return;
        painter.fillRect(rect, grid->palette().color(QPalette::Base));
        draw_cover_centred(painter, rect, archive_.cover_pixmap(issue));
        return;
    }
    prepare_cell(grid, col, row);
    GridCellPainter &cell = grid->cellPainter();
    // The ranges are sought in the text as shown, line breaks included, so they fit what is drawn.
    if (!grid->searchQuery.empty() && row >= 2 && col >= 3)
        cell.Marks = match_ranges(cell.Text, grid->searchQuery);
    cell.DefaultDraw(painter, rect, state);
    // prepare_cell() leaves the marks alone; without this they would carry over to the next cell
    // drawn with the same painter.
    cell.Marks.clear();
}

QSize IndexGridService::dataMeasureCell(IndexGrid *grid, int col, int row, const QRect &, int) {
    prepare_cell(grid, col, row);
    return grid->cellPainter().CellTextExtent();
}

// The column does not matter: a double click anywhere in the row opens its entry at the page taken
// from column 2.
void IndexGridService::dataMouseDblClickCell(IndexGrid *grid, int, int row) {
    // The caption row and the "-" row name no issue.
    if (row < 2) return;
    const QString page = page_of_range(grid->cell(2, row));
    const QString issue_name = grid->cell(1, row);
    opener_.open_entry(issue_name, page);
}

// Runs at every pointer movement, so the list of issues is searched only when the pointer reaches
// another issue's row. The answer depends on the name alone, which lets several grids share it.
void IndexGridService::dataMouseMove(IndexGrid *grid, const QPoint &pos) {
    int col = -1, row = -1;
    if (!grid->cellAt(pos, col, row) || row < 2) {
        // The remembered name and shape stay, so coming back to the same issue needs no new
        // search.
        grid->viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    const QString &name = grid->cell(1, row);
    if (name != hover_issue_name) {
        hover_issue_name = name;
        hover_cursor = Qt::ArrowCursor;
        // Names may occur more than once; one issue of that name with a PDF is enough for the
        // hand.
        for (const Issue &issue : archive_.issues())
            if (issue.name == name && issue.pdf_available) {
                hover_cursor = Qt::PointingHandCursor;
                break;
            }
    }
    grid->viewport()->setCursor(hover_cursor);
}
