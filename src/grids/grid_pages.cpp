#include "app/zemlo_index_01.h"
#include "db/sql_lines.h"
#include "filter/zemlo_index_03.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "grids/index_grids.h"
#include "ui/error_report.h"
#include "ui/form_support.h"

using namespace zemlo;

void Tzemlo_index_input::wire_grids() {
    for (IndexGrid *grid : {data, data1}) {
        IndexGrids::set_designed_widths(grid);
        grids_.attach(grid);
    }
    connect(data, &IndexGrid::colWidthsChanged, this, guarded([this] { dataColWidthsChanged(); }));
    connect(data1, &IndexGrid::colWidthsChanged, this,
            guarded([this] { data1ColWidthsChanged(); }));
    connect(bt_refresh, &QPushButton::clicked, this, guarded([this] { bt_refreshClick(); }));
    connect(bt_refresh1, &QPushButton::clicked, this, guarded([this] { bt_refresh1Click(); }));
    connect(Wis_filter, &QPushButton::clicked, this, guarded([this] { Wis_filterClick(); }));
    connect(Maak_filter, &QPushButton::clicked, this, guarded([this] { Maak_filterClick(); }));
    connect(rdknop_asc, &QRadioButton::clicked, this, guarded([this] { rdknop_ascClick(); }));
    // Both radio buttons share one handler, because it reads the order from rdknop_desc rather
    // than from the button that was clicked.
    connect(rdknop_desc, &QRadioButton::clicked, this, guarded([this] { rdknop_ascClick(); }));
    connect(lijst_update, &QListWidget::itemDoubleClicked, this,
            guarded([this] { lijst_updateDblClick(); }));
}

// --- pages -----------------------------------------------------------------------------------

void Tzemlo_index_input::write_grid_captions() {
    for (IndexGrid *grid : {data, data1})
        grids_.write_captions(grid);
}

void Tzemlo_index_input::clear_index_grids() {
    data->setRowCount(2);
    data1->setRowCount(2);
}

// init_data has to run first: the two order captions are built from column 1 of the first entry
// (row 2) and of the last row. With no entries, cell(1, 2) is out of range and gives an empty
// text.
void Tzemlo_index_input::fill_filter_page() {
    init_data(data);
    bt_refresh->hide();
    const QString first = data->cell(1, 2);
    const QString last = data->cell(1, data->rowCount() - 1);
    rdknop_asc->setText(order_caption(last, first));
    rdknop_desc->setText(order_caption(first, last));
}

void Tzemlo_index_input::fill_index_page() {
    bt_refresh1->hide();
    // This entry must stay at row 0, since lijst_updateDblClick recognises it by its position and
    // not by its text.
    lijst_update->addItem(QStringLiteral("      ALLES"));
    for (int i = 0; i < archive_.issue_names.size(); ++i)
        lijst_update->addItem(
            issue_list_item(archive_.issue_names[i], archive_.pdf_available.value(i)));
}

// --- buttons ---------------------------------------------------------------------------------

void Tzemlo_index_input::dataColWidthsChanged() {
    // Rows 0 and 1 are the captions and the "-" row, so more than 2 rows means there is at least
    // one entry to lay out again.
    if (data->rowCount() > 2) bt_refresh->show();
}

void Tzemlo_index_input::data1ColWidthsChanged() {
    if (data1->rowCount() > 2) bt_refresh1->show();
}

void Tzemlo_index_input::bt_refreshClick() {
    grids_.resize_data(data);
    grids_.fit_list_columns(data);
    bt_refresh->hide();
}

void Tzemlo_index_input::bt_refresh1Click() {
    grids_.resize_data(data1);
    grids_.fit_list_columns(data1);
    bt_refresh1->hide();
}

void Tzemlo_index_input::Wis_filterClick() {
    const WaitCursor wait;
    DBconnect.Close();
    zemlo_Query.Close();
    set_sql_line(zemlo_Query, 1, sql::kWhereAll);
    data->Tag = 0;
    init_data(data);
    bt_refresh->hide();
}

void Tzemlo_index_input::rdknop_ascClick() {
    DBconnect.Close();
    zemlo_Query.Close();
    set_sql_line(zemlo_Query, 2, rdknop_desc->isChecked() ? sql::kOrderDesc : sql::kOrderAsc);
    init_data(data);
    bt_refresh->hide();
}

void Tzemlo_index_input::Maak_filterClick() {
    // The filter window disables this window itself while it is shown.
    if (!filter_) return;
    filter_->show();
    filter_->raise();
    filter_->activateWindow();
}

void Tzemlo_index_input::lijst_updateDblClick() {
    const QList<QListWidgetItem *> selected = lijst_update->selectedItems();
    if (selected.isEmpty()) return;
    const WaitCursor wait;
    grids_.reset_hover();
    data1->Tag = 0;
    DBconnect.Close();
    zemlo_Query.Close();
    if (lijst_update->row(selected.first()) == 0) {
        set_sql_line(zemlo_Query, 1, sql::kWhereAll);
    } else {
        set_sql_line(zemlo_Query, 1, sql::kWhereNaam);
        // kWhereNaam needs this parameter; the branch for row 0 uses kWhereAll and sets none.
        zemlo_Query.setParam(sql::kParamNaam, issue_of_list_item(selected.first()->text()));
    }
    set_sql_line(zemlo_Query, 2, sql::kOrderDesc);
    init_data(data1);
    bt_refresh1->hide();
    data1->setFocus();
}
