/*
 * Shows the index entries of one issue in a grid beside its cover, in a window that disables its
 * owner while it is open. Showing an issue only stores its number and activates the window; the
 * activation then queries the database and refills the grid. Place, size, column widths and font
 * size pass through one integer table, info_layout, which is read from a settings file at
 * construction, applied to the window, refreshed from it on closing and written back on request.
 * Hiding the window by whatever route enables the owner again.
 */
#include "overview/zemlo_index_02.h"

#include <QHideEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QShortcut>

#include <QFileInfo>

#include "archive/archive.h"
#include "archive/settings_format.h"
#include "db/sql_lines.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "grids/index_grids.h"
#include "ui/error_report.h"
#include "ui/form_support.h"

using namespace zemlo;

namespace {
// Indexed by grid column; the constructor reads one entry for each column the grid has, so a
// column added to the form needs an entry here too.
const int kDesignedWidths[] = {130, 60, 45, 120, 250, 450, 100, 100};
} // namespace

// Raises a width to the column's minimum: column 3 with width 30 gives 45, with 200 stays 200. A
// column outside 0 to 7 keeps its width unchanged.
int zemlo::overview_min_width(int column, int width) {
    static const int minimum[] = {80, 50, 45, 45, 250, 450, 50, 50};
    if (column < 0 || column > 7) return width;
    return qMax(width, minimum[column]);
}

// The owner is kept as a plain pointer, not as the Qt parent, so it does not delete this window.
// The signals are connected before FormCreate runs, which is why applying the table has to block
// the slider's.
TIndex_overzicht::TIndex_overzicht(Archive &archive, IndexGrids &grids, QWidget *owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      archive_(archive), grids_(grids), owner_(owner) {
    setupUi(this);
    move(458, 151); // the form only carries the size
    for (int col = 0; col < data->colCount(); ++col)
        data->setColWidth(col, kDesignedWidths[col]);
    grids_.attach(data);
    data->onDrawCell = [this](IndexGrid *grid, int col, int row, const QRect &rect, int state,
                              QPainter &painter) {
        dataDrawCell(grid, col, row, rect, state, painter);
    };
    connect(fontgrootte, &QSlider::valueChanged, this, guarded([this] { fontgrootteChange(); }));
    connect(sluit_index, &QPushButton::clicked, this, guarded([this] { sluit_indexClick(); }));
    // Escape closes the window as its button does.
    auto *leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, sluit_index, &QPushButton::click);
    guarded([this] { FormCreate(); })();
    name_controls(this);
}

// Reading has its own guard inside the constructor's, so that an error there still lets the choice
// below be made. An empty table gives 0 for its first entry and so takes the designed geometry.
void TIndex_overzicht::FormCreate() {
    // A damaged file is reported; the window then keeps what could be read, or its design.
    guarded([this] { read_layout_file(); })();
    if (info_layout.value(0) > 0)
        apply_layout_table();
    else {
        // The designed place and size, on a screen that may be smaller than the design.
        restore_geometry(this, QRect(pos(), size()));
        store_layout_table(); // never a window of zero size in the table
    }
}

void TIndex_overzicht::read_layout_file() {
    const QString path = archive_.settings_file(kInfoLayoutEnding);
    if (!QFileInfo::exists(path)) return;
    read_settings(path, [this](const QStringList &lines) { read_layout_lines(lines); });
}

void TIndex_overzicht::read_layout_lines(const QStringList &lines) {
    read_info_layout(lines, info_layout);
}

// A table of the wrong size is not written, so the existing file stays as it is. Entries 1 and 2
// are top and left.
void TIndex_overzicht::write_layout_file() {
    if (info_layout.size() != kInfoLayoutSize) return;
    if (!info_layout_fits_file(info_layout)) store_layout_table(); // what the window shows
    info_layout[1] = on_screen_position(info_layout[1]);
    info_layout[2] = on_screen_position(info_layout[2]);
    write_settings_file_or_skip(archive_.settings_file(kInfoLayoutEnding), int_lines(info_layout));
}

// The number is set before the window is shown, because the activation that follows reads it to
// fill the grid.
void TIndex_overzicht::show_issue(int issue) {
    issue_ = issue;
    show();
    raise();
    activateWindow();
}

// Table order: column count n, top, left, width, height, n column widths, font size. With 8
// columns the widths are entries 5 to 12 and the font size is entry 13.
void TIndex_overzicht::apply_layout_table() {
    const int n = info_layout[0];
    restore_geometry(this, QRect(info_layout[2], info_layout[1], info_layout[3], info_layout[4]));
    // The table keeps what was applied, and so does the file written from it.
    info_layout[1] = y();
    info_layout[2] = x();
    info_layout[3] = width();
    info_layout[4] = height();
    for (int j = 0; j < qMin(n, data->colCount()); ++j)
        data->setColWidth(j, overview_min_width(j, info_layout[5 + j]));
    // A column count that leaves no room for the font entry skips the font instead of reading past
    // the table.
    if (5 + n < kInfoLayoutSize) {
        const int size = info_layout[5 + n];
        edit_font->setText(QString::number(size));
        // Without the blocker, setValue would run fontgrootteChange and re-wrap the grid during
        // set-up. The font takes the slider's value, which is already limited to its range.
        const QSignalBlocker quiet(fontgrootte);
        fontgrootte->setValue(size);
        QFont font = data->font();
        font.setPointSize(fontgrootte->value());
        data->setFont(font);
    }
}

void TIndex_overzicht::store_layout_table() {
    info_layout = QVector<int>(kInfoLayoutSize, 0);
    const int n = data->colCount();
    info_layout[0] = n;
    info_layout[1] = y();
    info_layout[2] = x();
    info_layout[3] = width();
    info_layout[4] = height();
    for (int j = 0; j < n; ++j)
        info_layout[5 + j] = data->colWidth(j);
    info_layout[5 + n] = fontgrootte->value();
}

// ActivationChange also arrives when the window loses focus, hence the isActiveWindow test. Each
// return to the window fills the grid anew.
void TIndex_overzicht::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        guarded([this] { FormActivate(); })();
}

void TIndex_overzicht::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // However the window goes away, the main window must be usable again.
    enable_owner();
}

// Runs twice on a normal close, from the button and again from hideEvent; the repeat changes
// nothing.
void TIndex_overzicht::enable_owner() {
    if (owner_) {
        owner_->setEnabled(true);
        owner_->activateWindow();
    }
}

void TIndex_overzicht::FormActivate() {
    data->setFocus();
    if (owner_) owner_->setEnabled(false);
    // An error ends the filling; the main window must not stay disabled behind it.
    auto reenable = qScopeGuard([this] { enable_owner(); });

    const WaitCursor wait;
    {
        const IndexGrid::UpdateLock lock(data);
        // Rows 0 and 1 stay as heading rows and entries start at row 2. Old spans are cleared, as
        // they would otherwise merge cells of the new rows.
        data->setRowCount(2);
        data->clearCellSpans();
        IndexGrids::write_captions(data);
        if (!archive_.cover_pictures.isEmpty())
            data->setColWidth(0, archive_.cover_pictures.first().width() + kCoverColumnExtra);

        DbQuery query(archive_.DBconnect);
        query.SQL = sql::index_lines();
        query.SQL[1] = sql::kWhereNaam;
        query.setParam(sql::kParamNaam, archive_.issue_names.value(issue_));
        const ConnectionScope scope(archive_.DBconnect);
        archive_.DBconnect.Open();
        query.Open();
        if (!query.hasRows()) {
            query.Close();
            show_message(tr("GEEN details over index beschikbaar voor: ") +
                         archive_.issue_names.value(issue_));
            hide();
            return;
        }
        const auto field = [&](const char *name) {
            return query.requireField(QString::fromUtf8(name));
        };
        const int id = field("zemlo_id"), naam = field("zemlo_naam"), van = field("zemlo_van"),
                  tot = field("zemlo_tot"), sub = field("zemlo_sub"), titel = field("zemlo_titel"),
                  desc = field("zemlo_desc"), tag = field("zemlo_tag"),
                  auteur = field("zemlo_auteur");
        QString last_id = QStringLiteral("x");
        // Consecutive rows with the same id form a block whose first column is merged. Ids on rows
        // 2, 3 and 4 alike give block_start 2 and last_row 4, a span of 3 rows. A single row is
        // not merged, and last_row -1 makes the call before the first entry do nothing.
        int block_start = 2, last_row = -1;
        const auto close_block = [&] {
            if (last_row > 2 && last_row != block_start)
                data->setCellSpan(0, block_start, 1, last_row - block_start + 1);
        };
        for (query.First(); !query.Eof(); query.Next()) {
            const int r = data->rowCount();
            data->setRowCount(r + 1);
            data->setCell(6, r, list_cell_text(query.asText(tag)));
            data->setCell(7, r, list_cell_text(query.asText(auteur)));
            data->setCell(5, r, cut_cell_text(query.asText(desc)));
            const QString this_id = query.asText(id);
            if (this_id != last_id) {
                close_block();
                last_id = this_id;
                block_start = r;
            }
            data->setCell(1, r, cut_cell_text(query.asText(naam)));
            data->setCell(2, r,
                          cut_cell_text(page_range_text(query.asText(van), query.asInt(tot))));
            data->setCell(3, r, cut_cell_text(query.asText(sub)));
            data->setCell(4, r, cut_cell_text(query.asText(titel)));
            last_row = r;
        }
        // The loop closes a block only when the id changes, so the last one is closed here.
        close_block();
        query.Close();
    }
    grids_.fit_list_columns(data);
    grids_.resize_data(data);
    // Filled without error: the owner stays disabled until this window is hidden.
    reenable.dismiss();
}

// The cover is looked up by issue_ at each paint, so it follows the issue last shown without being
// stored in the grid.
void TIndex_overzicht::dataDrawCell(IndexGrid *grid, int col, int row, const QRect &rect, int state,
                                    QPainter &painter) {
    if (col == 0 && row >= 2) {
        // The merged cell shows the cover last clicked; the rows under it draw nothing.
        if (row == 2) {
            painter.fillRect(rect, palette().color(QPalette::Base));
            draw_cover_centred(painter, rect, archive_.cover_pixmap(issue_));
        }
        return;
    }
    IndexGrids::prepare_cell(grid, col, row);
    grid->cellPainter().DefaultDraw(painter, rect, state);
}

void TIndex_overzicht::fontgrootteChange() {
    edit_font->setText(QString::number(fontgrootte->value()));
    QFont font = data->font();
    font.setPointSize(fontgrootte->value());
    data->setFont(font);
    grids_.resize_data(data);
    grids_.fit_list_columns(data);
}

// Layout is stored in memory only, so a later write_layout_file saves what the window had when it
// closed.
void TIndex_overzicht::sluit_indexClick() {
    enable_owner();
    store_layout_table();
    hide();
}
