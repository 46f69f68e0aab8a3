#include "app/zemlo_index_01.h"

#include <QApplication>
#include <QCloseEvent>

#include "app/executable.h"
#include "db/sql_lines.h"
#include "filter/zemlo_index_03.h"
#include "forum/forum_list.h"
#include "grids/index_grid.h"
#include "overview/zemlo_index_02.h"
#include "ui/error_report.h"
#include "ui/form_support.h"

using namespace zemlo;

Tzemlo_index_input::Tzemlo_index_input(QWidget *parent)
    : QMainWindow(parent), archive_(executable_path()) {
    setupUi(this);
    move(382, 102); // the form only carries the size
    index_info->setFont(narrow_font(13, true));
    zemlo_Query.SQL = sql::zemlo_lines();
    index_Query.SQL = sql::index_lines();
    forum_query.SQL = sql::forum_lines();
    day_query.SQL = sql::day_lines();
    wire_pages();
    wire_settings();
    wire_forum();
    wire_gallery();
    wire_grids();
    wire_pdf();
    // An error stops the start-up where it happened; the window opens as far as it was set up.
    guarded([this] { FormCreate(); })();
    // The other two windows read what the start-up set, so they come after it.
    overview_ = std::make_unique<TIndex_overzicht>(archive_, grids_, this);
    filter_ = std::make_unique<Tfilterform>(archive_, this);
    connect(filter_.get(), &Tfilterform::filterApplied, this,
            guarded([this](const QString &where_line) { apply_filter(where_line); }));
    connect(filter_.get(), &Tfilterform::filterCleared, this, [this] { data->Tag = 0; });
}

Tzemlo_index_input::~Tzemlo_index_input() = default;

void Tzemlo_index_input::wire_pages() {
    connect(pagina, &QTabWidget::currentChanged, this, guarded([this](int) { paginaChange(); }));
    connect(pagina_digital, &QTabWidget::currentChanged, this,
            guarded([this](int) { pagina_digitalChange(); }));
    connect(pdf_ok, &QRadioButton::clicked, this, guarded([this] { pdf_okClick(); }));
    connect(pdf_nok, &QRadioButton::clicked, this, guarded([this] { pdf_okClick(); }));
}

void Tzemlo_index_input::FormCreate() {
    DBconnect.DatabaseName = sql::kDatabaseName;
    {
        const QSignalBlocker quiet(pagina);
        pagina->setCurrentIndex(pagina->indexOf(tab_cover));
    }
    selected_cover = 0;
    grids_.reset_hover();
    archive_.pdf = PdfSettings{};

    // A damaged settings file costs only its own step, not the covers.
    guarded([this] { apply_main_layout_file(); })();
    guarded([this] { apply_setup_file(); })();
    init_coverlist();
    pdf_okClick();
    write_grid_captions();
}

bool Tzemlo_index_input::pdf_choice_available() const {
    return pdf_ok->isChecked();
}

int Tzemlo_index_input::open_cover_type_index() const {
    if (open_cover_type_0->isChecked()) return 0;
    return open_cover_type_1->isChecked() ? 1 : -1;
}

void Tzemlo_index_input::set_open_cover_type_index(int index) {
    (index == 0 ? open_cover_type_0 : open_cover_type_1)->setChecked(true);
}

void Tzemlo_index_input::pdf_okClick() {
    const bool available = pdf_choice_available();
    archive_.pdf.pdf_ok = available;
    for (QWidget *w :
         {static_cast<QWidget *>(setup_panel), static_cast<QWidget *>(aanpas),
          static_cast<QWidget *>(test_pdf_reader), static_cast<QWidget *>(test_pdf_reader_pagina),
          static_cast<QWidget *>(open_cover_type)})
        w->setVisible(available);
}

void Tzemlo_index_input::paginaChange() {
    grids_.reset_hover();
    lijst_update->clear();
    clear_index_grids();
    data3->setListRowCount(1);
    data4->setListRowCount(1);
    DBconnect.Close();
    data->Tag = 0;
    data1->Tag = 0;

    QWidget *page = pagina->currentWidget();
    if (page == tab_filter) {
        fill_filter_page();
    } else if (page == tab_index) {
        fill_index_page();
    } else if (page == tab_digital) {
        pagina_digitalChange();
    }
}

void Tzemlo_index_input::pagina_digitalChange() {
    data3->setListRowCount(1);
    if (pagina_digital->currentWidget() == tab_forum)
        init_forum();
    else if (pagina_digital->currentWidget() == tab_day)
        init_day();
}

void Tzemlo_index_input::show_index_overview() {
    if (overview_) overview_->show_issue(selected_cover);
}

void Tzemlo_index_input::apply_filter(const QString &where_line) {
    zemlo_Query.SQL[1] = where_line;
    data->Tag = 10; // plain mode: a filter result shows no covers
    setEnabled(true);
    Wis_filter->setVisible(true);
    activateWindow();
    init_data(data);
    resize_data(data);
}

void Tzemlo_index_input::FormResize() {
    calc_fotogrid();
}

void Tzemlo_index_input::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    guarded([this] { FormResize(); })();
}

void Tzemlo_index_input::FormClose() {
    if (DBconnect.Connected()) {
        archive_.cover_Transaction.Commit();
        cover_Query.Close();
        DBconnect.Close();
    }
    // Closing always ends the program, even when a layout file cannot be written.
    try {
        write_layout_files();
    } catch (const std::exception &) {
    }
}

void Tzemlo_index_input::closeEvent(QCloseEvent *event) {
    if (!closed_) {
        closed_ = true;
        guarded([this] { FormClose(); })();
    }
    event->accept();
    QApplication::quit();
}
