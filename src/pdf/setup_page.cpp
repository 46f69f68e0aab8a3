#include <QRandomGenerator>

#include "app/zemlo_index_01.h"
#include "archive/setup_paths.h"
#include "ui/dialogs.h"
#include "ui/error_report.h"

using namespace zemlo;

void Tzemlo_index_input::wire_pdf() {
    connect(pdfplaats, &DblClickLineEdit::doubleClicked, this, guarded([this] { waarplaats(); }));
    connect(lezer, &DblClickLineEdit::doubleClicked, this, guarded([this] { lezerDblClick(); }));
    const std::pair<DblClickLineEdit *, void (Tzemlo_index_input::*)()> presets[] = {
        {Edit1, &Tzemlo_index_input::Edit1DblClick}, {Edit2, &Tzemlo_index_input::Edit2DblClick},
        {Edit3, &Tzemlo_index_input::Edit3DblClick}, {Edit4, &Tzemlo_index_input::Edit4DblClick},
        {Edit5, &Tzemlo_index_input::Edit5DblClick}, {Edit6, &Tzemlo_index_input::Edit6DblClick},
        {Edit7, &Tzemlo_index_input::Edit7DblClick}, {Edit8, &Tzemlo_index_input::Edit8DblClick},
    };
    for (const auto &[field, handler] : presets)
        connect(field, &DblClickLineEdit::doubleClicked, this,
                guarded([this, handler] { (this->*handler)(); }));
    connect(test_pdf_reader, &QPushButton::clicked, this,
            guarded([this] { test_pdf_readerClick(); }));
    connect(test_pdf_reader_pagina, &QPushButton::clicked, this,
            guarded([this] { test_pdf_reader_paginaClick(); }));
    connect(aanpas, &QPushButton::clicked, this, guarded([this] { aanpasClick(); }));
    for (QLineEdit *field : {pdf_zonder_pagina, pdf_met_pagina})
        connect(field, &QLineEdit::textChanged, this, [this] { pdf_templatesChange(); });
}

void Tzemlo_index_input::waarplaats() {
    FileDialogRequest ZoekDialoog;
    ZoekDialoog.caption = QStringLiteral("Kies een bestand in de map van de Zemlo-pdf's");
    ZoekDialoog.filters = {QStringLiteral("Zemlo-pdf (Zemlo*.pdf)"),
                           QStringLiteral("Alle bestanden (%1)").arg(all_files_pattern())};
    ZoekDialoog.selected_filter = 0;
    ZoekDialoog.default_suffix = QStringLiteral("pdf");
    const QString picked = open_file_dialog(this, ZoekDialoog);
    if (picked.isEmpty()) return;
    const PathChoice choice = choose_pdf_folder(archive_.program_folder, picked);
    pdfplaats->setText(choice.field);
    archive_.pdf.pdf_folder = choice.resolved;
}

void Tzemlo_index_input::lezerDblClick() {
    FileDialogRequest zoeklezer;
    zoeklezer.caption = QStringLiteral("Zoek jouw PDF-lezer");
    zoeklezer.filters = {QStringLiteral("Windows-executable (*.exe)"),
                         QStringLiteral("Mac-executable (*.app)"),
                         QStringLiteral("Alle bestanden (%1)").arg(all_files_pattern())};
    zoeklezer.selected_filter = 2;
    const QString picked = open_file_dialog(this, zoeklezer);
    if (picked.isEmpty()) return;
    const PathChoice choice = choose_reader(archive_.program_folder, picked);
    lezer->setText(choice.field);
    archive_.pdf.pdf_reader_path = choice.resolved;
}

// The example fields: a double click copies the text, leading blanks included.
void Tzemlo_index_input::Edit1DblClick() {
    pdf_zonder_pagina->setText(Edit1->text());
}
void Tzemlo_index_input::Edit2DblClick() {
    pdf_met_pagina->setText(Edit2->text());
}
void Tzemlo_index_input::Edit3DblClick() {
    pdf_zonder_pagina->setText(Edit3->text());
}
void Tzemlo_index_input::Edit4DblClick() {
    pdf_met_pagina->setText(Edit4->text());
}
void Tzemlo_index_input::Edit5DblClick() {
    pdf_zonder_pagina->setText(Edit5->text());
}
void Tzemlo_index_input::Edit6DblClick() {
    pdf_met_pagina->setText(Edit6->text());
}
void Tzemlo_index_input::Edit7DblClick() {
    pdf_met_pagina->setText(Edit7->text());
}
void Tzemlo_index_input::Edit8DblClick() {
    pdf_met_pagina->setText(Edit8->text());
}

// Reader templates are part of the PDF settings as soon as they are typed.
void Tzemlo_index_input::pdf_templatesChange() {
    archive_.pdf.without_page = pdf_zonder_pagina->text();
    archive_.pdf.with_page = pdf_met_pagina->text();
}

void Tzemlo_index_input::test_pdf_readerClick() {
    if (!archive_.issue_names.isEmpty())
        zemlo::get_pdf(
            archive_,
            archive_
                .issue_names[QRandomGenerator::global()->bounded(int(archive_.issue_names.size()))],
            QStringLiteral("0"));
}

void Tzemlo_index_input::test_pdf_reader_paginaClick() {
    if (!archive_.issue_names.isEmpty())
        zemlo::get_pdf(
            archive_,
            archive_
                .issue_names[QRandomGenerator::global()->bounded(int(archive_.issue_names.size()))],
            QStringLiteral("10"));
}
