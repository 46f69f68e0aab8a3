/*
 * Shows the index lines of one issue in a grid window and keeps the window's place, column widths
 * and font size in one flat integer table. show_issue only stores the issue and brings the window
 * up; the query runs in FormActivate, so each time the visible window becomes active the grid is
 * filled again. While the window holds lines the owner is disabled, and hiding the window by
 * whatever route enables it again. The layout table is read during construction, refreshed on
 * closing, and reaches the disk only through write_layout_file.
 */
#include "overview/zemlo_index_02.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QShortcut>

#include "archive/archive.h"
#include "archive/settings_format.h"
#include "db/sql_lines.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "grids/index_grid_service.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "ui_zemlo_index_02.h"

using namespace zemlo;

namespace {
// Indexed by column number without a bounds check, so the grid may have at most eight columns.
const int kDesignedWidths[] = {130, 60, 45, 120, 250, 450, 100, 100};
} // namespace

// Raises a width to the column's minimum: for column 0, 30 becomes 80 and 200 stays 200. A column
// outside 0 to 7 has no minimum and keeps its width.
int zemlo::overview_min_width(int column, int width) {
    static const int minimum[] = {80, 50, 45, 45, 250, 450, 50, 50};
    if (column < 0 || column > 7) return width;
    return qMax(width, minimum[column]);
}

TIndex_overzicht::TIndex_overzicht(Archive &archive, IndexGridService &grids, QWidget *owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::zemlo_index_02>()), archive_(archive), grids_(grids),
      index_Query(archive.DBconnect), owner_(owner) {
    ui->setupUi(this);
    fit_placed_texts(this); // a larger system font than the design's
    data = ui->data;
    index_Query.SQL = sql::index_lines();
    index_Query.SQL[1] = sql::kWhereNaam;
    move(458, 151); // the form only carries the size
    // Must precede FormCreate: without a usable layout file, store_layout_table records these
    // widths as the layout.
    for (int col = 0; col < data->colCount(); ++col)
        data->setColWidth(col, kDesignedWidths[col]);
    grids_.attach(data);
    data->onDrawCell = [this](IndexGrid *grid, int col, int row, const QRect &rect, int state,
                              QPainter &painter) {
        dataDrawCell(grid, col, row, rect, state, painter);
    };
    // Already connected when FormCreate runs, which is why apply_layout_table silences the slider
    // while it sets a stored size.
    connect(ui->fontgrootte, &QSlider::valueChanged, this,
            guarded([this] { fontgrootteChange(); }));
    connect(ui->sluit_index, &QPushButton::clicked, this, guarded([this] { sluit_indexClick(); }));
    // Escape closes the window as its button does.
    auto *leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, ui->sluit_index, &QPushButton::click);
    guarded([this] { FormCreate(); })();
    name_controls(this);
}

// Defined here because the header only declares Ui::zemlo_index_02, and unique_ptr needs the
// complete type to delete it.
TIndex_overzicht::~TIndex_overzicht() = default;

void TIndex_overzicht::FormCreate() {
    // A damaged file is reported; the window then keeps what could be read, or its design.
    guarded([this] { read_layout_file(); })();
    // The table starts as zeros, so a missing layout file gives a column count of 0 and leads to
    // the designed layout.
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

void TIndex_overzicht::write_layout_file() {
    // info_layout is public and may have been resized; the fixed indexes below need the full
    // table.
    if (info_layout.size() != kInfoLayoutSize) return;
    if (!info_layout_fits_file(info_layout)) store_layout_table(); // what the window shows
    info_layout[1] = on_screen_position(info_layout[1]);
    info_layout[2] = on_screen_position(info_layout[2]);
    write_settings_file_or_skip(archive_.settings_file(kInfoLayoutEnding), int_lines(info_layout));
}

// The issue is stored before show(), because the activation that follows makes FormActivate read
// issue_.
void TIndex_overzicht::show_issue(int issue) {
    issue_ = issue;
    show();
    raise();
    activateWindow();
}

void TIndex_overzicht::apply_layout_table() {
    const int n = info_layout[0];
    restore_geometry(this,
                     layout_rect(info_layout[2], info_layout[1], info_layout[3], info_layout[4]));
    // The table keeps what was applied, and so does the file written from it.
    const QRect place = kept_place(this);
    info_layout[1] = place.top();
    info_layout[2] = place.left();
    info_layout[3] = place.width();
    info_layout[4] = place.height();
    for (int j = 0; j < qMin(n, data->colCount()); ++j)
        data->setColWidth(j, overview_min_width(j, info_layout[5 + j]));
    // The font size sits right after the widths, so its index depends on n: with 8 columns the
    // widths take 5 to 12 and the size 13. When n leaves no room for it, the font stays as it is.
    if (5 + n < kInfoLayoutSize) {
        const int size = info_layout[5 + n];
        ui->edit_font->setText(QString::number(size));
        // Without the blocker, setValue would run fontgrootteChange and refit the columns just
        // restored. The font takes the value read back, since the slider limits it to its own
        // range.
        const QSignalBlocker quiet(ui->fontgrootte);
        ui->fontgrootte->setValue(size);
        QFont font = data->font();
        font.setPointSize(ui->fontgrootte->value());
        data->setFont(font);
    }
}

void TIndex_overzicht::store_layout_table() {
    info_layout = QVector<int>(kInfoLayoutSize, 0);
    const int n = data->colCount();
    info_layout[0] = n;
    const QRect place = kept_place(this);
    info_layout[1] = place.top();
    info_layout[2] = place.left();
    info_layout[3] = place.width();
    info_layout[4] = place.height();
    for (int j = 0; j < n; ++j)
        info_layout[5 + j] = data->colWidth(j);
    info_layout[5 + n] = ui->fontgrootte->value();
}

void TIndex_overzicht::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The event comes both on gaining and on losing activation; only gaining it may fill the grid
    // and disable the owner.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        guarded([this] { FormActivate(); })();
}

void TIndex_overzicht::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // However the window goes away, the main window must be usable again.
    enable_owner();
}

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
    IndexGridService::write_captions(data);
    index_Query.setParam(sql::kParamNaam, archive_.issue_name(issue_));
    grids_.init_data(data, index_Query);
    // Rows 0 and 1 are not index lines, so a count of 2 means that nothing was found. This return
    // leaves the guard armed, and the owner is enabled; only a filled grid reaches dismiss().
    if (data->rowCount() <= 2) {
        show_message(tr("GEEN details over index beschikbaar voor: ") +
                     archive_.issue_name(issue_));
        hide();
        return;
    }
    reenable.dismiss();
}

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
    IndexGridService::prepare_cell(grid, col, row);
    grid->cellPainter().DefaultDraw(painter, rect, state);
}

void TIndex_overzicht::fontgrootteChange() {
    ui->edit_font->setText(QString::number(ui->fontgrootte->value()));
    QFont font = data->font();
    font.setPointSize(ui->fontgrootte->value());
    data->setFont(font);
    grids_.resize_data(data);
    grids_.fit_list_columns(data);
}

void TIndex_overzicht::sluit_indexClick() {
    enable_owner();
    // Taken while the window is still shown. Only the table changes here; hide() then calls
    // enable_owner once more through hideEvent.
    store_layout_table();
    hide();
}
