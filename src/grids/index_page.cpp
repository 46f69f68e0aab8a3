#include "grids/index_page.h"

#include "archive/archive.h"
#include "db/sql_lines.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "grids/index_grids.h"
#include "ui/error_report.h"
#include "ui/form_support.h"
#include "ui_filter_page.h"
#include "ui_index_page.h"

using namespace zemlo;

IndexPage::IndexPage(Kind kind, Archive &archive, IndexGrids &grids, DbQuery &query,
                     QWidget *parent)
    : QWidget(parent), kind_(kind), archive_(archive), grids_(grids), zemlo_Query(query) {
    if (kind == Kind::Search) {
        search_ui_ = std::make_unique<Ui::filter_page>();
        Ui::filter_page &ui = *search_ui_;
        ui.setupUi(this);
        data_ = ui.data;
        bt_refresh_ = ui.bt_refresh;
        fontgrootte_ = ui.fontgrootte;
        edit_font_ = ui.edit_font;
        Maak_filter = ui.Maak_filter;
        Wis_filter = ui.Wis_filter;
        rdknop_asc = ui.rdknop_asc;
        rdknop_desc = ui.rdknop_desc;
        connect(Wis_filter, &QPushButton::clicked, this, guarded([this] { Wis_filterClick(); }));
        connect(Maak_filter, &QPushButton::clicked, this, guarded([this] { Maak_filterClick(); }));
        for (QRadioButton *order : {rdknop_asc, rdknop_desc})
            connect(order, &QRadioButton::clicked, this, guarded([this] { rdknop_ascClick(); }));
    } else {
        issues_ui_ = std::make_unique<Ui::index_page>();
        Ui::index_page &ui = *issues_ui_;
        ui.setupUi(this);
        data_ = ui.data1;
        bt_refresh_ = ui.bt_refresh1;
        fontgrootte_ = ui.fontgrootte1;
        edit_font_ = ui.edit_font1;
        lijst_update = ui.lijst_update;
        connect(lijst_update, &QListWidget::itemDoubleClicked, this,
                guarded([this] { lijst_updateDblClick(); }));
    }
    IndexGrids::set_designed_widths(data_);
    grids_.attach(data_);
    connect(data_, &IndexGrid::colWidthsChanged, this, guarded([this] { dataColWidthsChanged(); }));
    connect(bt_refresh_, &QPushButton::clicked, this, guarded([this] { bt_refreshClick(); }));
    connect(fontgrootte_, &QSlider::valueChanged, this,
            [this](int size) { emit fontSizeChanged(size); });
}

IndexPage::~IndexPage() = default;

void IndexPage::write_grid_captions() {
    grids_.write_captions(data_);
}

void IndexPage::init_data() {
    grids_.init_data(data_, zemlo_Query);
}

void IndexPage::fill() {
    if (kind_ == Kind::Search) {
        init_data();
        bt_refresh_->hide();
        const QString first = data_->cell(1, 2);
        const QString last = data_->cell(1, data_->rowCount() - 1);
        rdknop_asc->setText(order_caption(last, first));
        rdknop_desc->setText(order_caption(first, last));
    } else {
        bt_refresh_->hide();
        lijst_update->addItem(QStringLiteral("      ALLES"));
        for (int i = 0; i < archive_.issue_names.size(); ++i)
            lijst_update->addItem(
                issue_list_item(archive_.issue_names[i], archive_.pdf_available.value(i)));
    }
}

void IndexPage::clear() {
    if (lijst_update) lijst_update->clear();
    data_->setRowCount(2);
    data_->Tag = 0;
}

void IndexPage::set_font_size(int size) {
    edit_font_->setText(QString::number(size));
    grids_.resize_data(data_);
    for (int col : {1, 6, 7}) {
        data_->autoSizeCol(col);
        data_->setColWidth(col, data_->colWidth(col) + 10);
    }
    const QSignalBlocker quiet(fontgrootte_);
    fontgrootte_->setValue(size);
}

void IndexPage::set_font_text(const QString &text) {
    edit_font_->setText(text);
}

void IndexPage::apply_filter(const QString &where_line) {
    set_sql_line(zemlo_Query, 1, where_line);
    data_->Tag = 10; // plain mode: a filter result shows no covers
    if (Wis_filter) Wis_filter->setVisible(true);
    init_data();
    grids_.resize_data(data_);
}

void IndexPage::dataColWidthsChanged() {
    if (data_->rowCount() > 2) bt_refresh_->show();
}

void IndexPage::bt_refreshClick() {
    grids_.resize_data(data_);
    grids_.fit_list_columns(data_);
    bt_refresh_->hide();
}

void IndexPage::Wis_filterClick() {
    const WaitCursor wait;
    archive_.DBconnect.Close();
    zemlo_Query.Close();
    set_sql_line(zemlo_Query, 1, sql::kWhereAll);
    data_->Tag = 0;
    init_data();
    bt_refresh_->hide();
}

void IndexPage::rdknop_ascClick() {
    archive_.DBconnect.Close();
    zemlo_Query.Close();
    set_sql_line(zemlo_Query, 2, rdknop_desc->isChecked() ? sql::kOrderDesc : sql::kOrderAsc);
    init_data();
    bt_refresh_->hide();
}

void IndexPage::Maak_filterClick() {
    // The filter window disables the main window itself while it is shown.
    emit filterRequested();
}

void IndexPage::lijst_updateDblClick() {
    const QList<QListWidgetItem *> selected = lijst_update->selectedItems();
    if (selected.isEmpty()) return;
    const WaitCursor wait;
    grids_.reset_hover();
    data_->Tag = 0;
    archive_.DBconnect.Close();
    zemlo_Query.Close();
    if (lijst_update->row(selected.first()) == 0) {
        set_sql_line(zemlo_Query, 1, sql::kWhereAll);
    } else {
        set_sql_line(zemlo_Query, 1, sql::kWhereNaam);
        zemlo_Query.setParam(sql::kParamNaam, issue_of_list_item(selected.first()->text()));
    }
    set_sql_line(zemlo_Query, 2, sql::kOrderDesc);
    init_data();
    bt_refresh_->hide();
    data_->setFocus();
}
