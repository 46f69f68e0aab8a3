
#include <QFileInfo>

#include "app/zemlo_index_01.h"
#include "archive/settings_format.h"
#include "archive/setup_paths.h"
#include "filter/zemlo_index_03.h"
#include "grids/index_grid.h"
#include "overview/zemlo_index_02.h"
#include "ui/error_report.h"
#include "ui/form_support.h"

using namespace zemlo;

void Tzemlo_index_input::wire_settings() {
    connect(fontgrootte, &QSlider::valueChanged, this,
            guarded([this] { fontgrootteChange(fontgrootte); }));
    connect(fontgrootte1, &QSlider::valueChanged, this,
            guarded([this] { fontgrootteChange(fontgrootte1); }));
    connect(bewaarsetup, &QPushButton::clicked, this, guarded([this] { bewaarsetupClick(); }));
}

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
    set_open_cover_type_index(settings_int_line(lines, 4));

    const QString font_text = settings_field(lines, 5, 10, 5);
    edit_font->setText(font_text);
    edit_font1->setText(font_text);
    fontgrootte->setValue(settings_int(font_text.trimmed(), 5));
    fontgrootte1->setValue(fontgrootte->value());
    set_grid_font_size(fontgrootte->value());

    int line = 6;
    for (IndexGrid *grid : {data, data1}) {
        apply_widths(lines, line, grid->colCount(), [grid](int col, int width) {
            grid->setColWidth(col, index_grid_min_width(col, width));
        });
        line += grid->colCount();
    }
    for (QTableWidget *list :
         {static_cast<QTableWidget *>(data3), static_cast<QTableWidget *>(data4)}) {
        apply_widths(lines, line, list->columnCount(),
                     [list](int col, int width) { list->setColumnWidth(col, width); });
        line += list->columnCount();
    }
}

void Tzemlo_index_input::apply_setup_file() {
    const QString path = archive_.settings_file(kSetupFileEnding);
    if (!QFileInfo::exists(path)) return;
    read_settings(path, [this](const QStringList &lines) { apply_setup_lines(lines); });
}

void Tzemlo_index_input::apply_setup_lines(const QStringList &lines) {
    PdfSettings &pdf = archive_.pdf;
    pdfplaats->setText(setup_folder(lines));
    pdf.pdf_folder = resolve_pdf_folder(archive_.program_folder, pdfplaats->text());
    lezer->setText(setup_reader(lines));
    pdf.pdf_reader_path = resolve_reader(archive_.program_folder, lezer->text());
    pdf_zonder_pagina->setText(setup_without_page(lines));
    pdf_met_pagina->setText(setup_with_page(lines));
    if (setup_pdf_available(lines)) {
        pdf_ok->setChecked(true);
    } else {
        pdf_nok->setChecked(true);
        set_open_cover_type_index(1);
    }
}

void Tzemlo_index_input::bewaarsetupClick() {
    if (!pdfplaats->text().trimmed().isEmpty())
        pdfplaats->setText(normalise_folder_text(pdfplaats->text()));
    if (!lezer->text().trimmed().isEmpty())
        lezer->setText(normalise_reader_text(lezer->text(), archive_.program_folder));
    SetupValues values;
    values.folder = pdfplaats->text();
    values.reader = lezer->text();
    values.without_page = pdf_zonder_pagina->text();
    values.with_page = pdf_met_pagina->text();
    values.pdf_available = pdf_ok->isChecked();
    write_settings_file(archive_.settings_file(kSetupFileEnding), setup_file_lines(values));
    show_message(QStringLiteral("Setup is bewaard"));
}

void Tzemlo_index_input::set_grid_font_size(int size) {
    for (IndexGrid *grid : {data, data1}) {
        QFont font = grid->font();
        font.setPointSize(size);
        grid->setFont(font);
    }
    for (QTableWidget *list :
         {static_cast<QTableWidget *>(data3), static_cast<QTableWidget *>(data4)}) {
        QFont font = data1->font();
        font.setPointSize(size);
        list->setFont(font);
    }
}

void Tzemlo_index_input::fontgrootteChange(QSlider *sender) {
    const int size = sender->value();
    edit_font->setText(QString::number(size));
    edit_font1->setText(QString::number(size));
    set_grid_font_size(size);
    for (IndexGrid *grid : {data, data1}) {
        grids_.resize_data(grid);
        for (int col : {1, 6, 7}) {
            grid->autoSizeCol(col);
            grid->setColWidth(col, grid->colWidth(col) + 10);
        }
    }
    // The other track bar follows without running this handler a second time.
    const QSignalBlocker quiet(fontgrootte), quiet1(fontgrootte1);
    fontgrootte->setValue(size);
    fontgrootte1->setValue(size);
}

void Tzemlo_index_input::write_layout_files() {
    if (y() < 0) move(x(), 10);
    if (x() < 0) move(10, y());
    MainLayout layout;
    layout.top = y();
    layout.left = x();
    layout.width = width();
    layout.height = height();
    layout.cover_type = qMax(0, open_cover_type_index());
    layout.font_size = fontgrootte->value();
    const auto widths = [](auto *grid, int count, auto width_of) {
        QVector<int> result;
        for (int col = 0; col < count; ++col)
            result << width_of(grid, col);
        return result;
    };
    const auto grid_width = [](IndexGrid *g, int col) { return g->colWidth(col); };
    const auto list_width = [](QTableWidget *l, int col) { return l->columnWidth(col); };
    layout.data_widths = widths(data, data->colCount(), grid_width);
    layout.data1_widths = widths(data1, data1->colCount(), grid_width);
    layout.data3_widths =
        widths(static_cast<QTableWidget *>(data3), data3->columnCount(), list_width);
    layout.data4_widths =
        widths(static_cast<QTableWidget *>(data4), data4->columnCount(), list_width);
    write_settings_file_or_skip(archive_.settings_file(kMainLayoutEnding),
                                main_layout_lines(layout));

    if (overview_) overview_->write_layout_file();
    if (filter_) filter_->write_layout_file();
}
