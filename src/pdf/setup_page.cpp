/*
 * Lets the user edit the PDF settings, try the reader on a random issue, and copy PDF files into
 * the PDF folder under the names the program looks for. Paths chosen in a dialog, reader templates
 * and radio buttons go to the shared Settings object at once, while a typed folder or reader path
 * waits in its field until bewaarsetupClick takes it up and writes the file. In the other
 * direction, the updated signal of Settings runs applySettings, which brings the widgets in line
 * without wiping unsaved typing.
 */
#include "pdf/setup_page.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/settings_format.h"
#include "archive/setup_paths.h"
#include "pdf/copy_names.h"
#include "pdf/pdf_open.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "platform/plain_text.h"
#include "ui_setup_page.h"

using namespace zemlo;

SetupPage::SetupPage(Archive &archive, PdfOpener &opener, QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::setup_page>()), archive_(archive), opener_(opener) {
    ui_->setupUi(this);
    Ui::setup_page &ui = *ui_;
    // These members are plain pointers to widgets that setupUi created; they must be set before
    // the connections and applySettings use them.
    pdfplaats = ui.pdfplaats;
    lezer = ui.lezer;
    pdf_zonder_pagina = ui.pdf_zonder_pagina;
    pdf_met_pagina = ui.pdf_met_pagina;
    pdf_ok = ui.pdf_ok;
    pdf_nok = ui.pdf_nok;
    pdf_ingebouwd = ui.pdf_ingebouwd;
    pdf_extern = ui.pdf_extern;
    verloop = ui.verloop;
    DblClickLineEdit *Edit1 = ui.Edit1, *Edit2 = ui.Edit2, *Edit3 = ui.Edit3, *Edit4 = ui.Edit4,
                     *Edit5 = ui.Edit5, *Edit6 = ui.Edit6, *Edit7 = ui.Edit7, *Edit8 = ui.Edit8;
    connect(pdfplaats, &DblClickLineEdit::doubleClicked, this, guarded([this] { waarplaats(); }));
    connect(lezer, &DblClickLineEdit::doubleClicked, this, guarded([this] { lezerDblClick(); }));
    // Pairs each example field with its handler, so that one loop connects them all; a new example
    // needs a row here.
    const std::pair<DblClickLineEdit *, void (SetupPage::*)()> presets[] = {
        {Edit1, &SetupPage::Edit1DblClick}, {Edit2, &SetupPage::Edit2DblClick},
        {Edit3, &SetupPage::Edit3DblClick}, {Edit4, &SetupPage::Edit4DblClick},
        {Edit5, &SetupPage::Edit5DblClick}, {Edit6, &SetupPage::Edit6DblClick},
        {Edit7, &SetupPage::Edit7DblClick}, {Edit8, &SetupPage::Edit8DblClick},
    };
    for (const auto &[field, handler] : presets)
        connect(field, &DblClickLineEdit::doubleClicked, this,
                guarded([this, handler] { (this->*handler)(); }));
    connect(ui.test_pdf_reader, &QPushButton::clicked, this,
            guarded([this] { test_pdf_readerClick(); }));
    connect(ui.test_pdf_reader_pagina, &QPushButton::clicked, this,
            guarded([this] { test_pdf_reader_paginaClick(); }));
    connect(ui.aanpas, &QPushButton::clicked, this, guarded([this] { aanpasClick(); }));
    connect(ui.bewaarsetup, &QPushButton::clicked, this, guarded([this] { bewaarsetupClick(); }));
    // clicked comes only from the user, unlike toggled, so the setChecked calls in applySettings
    // do not come back through pdf_okClick.
    for (QRadioButton *choice : {pdf_ok, pdf_nok})
        connect(choice, &QRadioButton::clicked, this, guarded([this] { pdf_okClick(); }));
    // Like the templates, the choice holds from the click; "Bewaar Setup" keeps it.
    connect(pdf_ingebouwd, &QRadioButton::toggled, this,
            [this](bool on) { archive_.settings().set_builtin_view(on); });
    // textChanged also fires on setText, so a template copied from an example field is stored
    // without a call of its own.
    for (QLineEdit *field : {pdf_zonder_pagina, pdf_met_pagina})
        connect(field, &QLineEdit::textChanged, this, [this] { pdf_templatesChange(); });
    connect(&archive_.settings(), &Settings::updated, this, [this] { applySettings(); });
    connect(ui.archief_kiezen, &QPushButton::clicked, this, &SetupPage::archiveFolderWanted);
    const QString folder = archive_folder_of(archive_.DBconnect.DatabaseName);
    const QString shown = folder.isEmpty() ? tr("Geen archief geopend") : folder;
    // A long path is shortened in its middle; the tip shows it whole.
    ui.archief_map->setProperty("zemlo_elided", true);
    ui.archief_map->setText(
        ui.archief_map->fontMetrics().elidedText(shown, Qt::ElideMiddle, ui.archief_map->width()));
    ui.archief_map->setToolTip(plain_tooltip(shown));
    // The first fill of the widgets; later ones come through the updated signal connected above.
    applySettings();
}

void SetupPage::applySettings() {
    const SetupValues &setup = archive_.settings().setup();
    // Only a value that changed is shown anew: what is typed and not yet saved in the other
    // fields stays.
    const auto show = [](QLineEdit *field, const QString &was, const QString &now) {
        // If only the reader changes, was equals now for the folder, and a half-typed folder
        // stays. The second test spares a field that already shows the new text, because setText
        // would move the cursor to the end while the user types.
        if (was != now && field->text() != now) field->setText(now);
    };
    show(pdfplaats, shown_.folder, setup.folder);
    show(lezer, shown_.reader, setup.reader);
    show(pdf_zonder_pagina, shown_.without_page, setup.without_page);
    show(pdf_met_pagina, shown_.with_page, setup.with_page);
    // Must follow the four comparisons: set earlier, the old and new values would be equal and no
    // field would be refreshed.
    shown_ = setup;
    (setup.pdf_available ? pdf_ok : pdf_nok)->setChecked(true);
    (setup.builtin_view ? pdf_ingebouwd : pdf_extern)->setChecked(true);
    // Without PDFs there is nothing to set up, test or copy, so those controls disappear together.
    // The casts give the list one element type.
    for (QWidget *w :
         {static_cast<QWidget *>(ui_->setup_panel), static_cast<QWidget *>(ui_->aanpas),
          static_cast<QWidget *>(ui_->test_pdf_reader),
          static_cast<QWidget *>(ui_->test_pdf_reader_pagina)})
        w->setVisible(setup.pdf_available);
}

// The user picks a file, but what is stored is a folder, in two forms: the text for the field and
// the resolved path. A cancelled dialog gives an empty name and changes nothing.
void SetupPage::waarplaats() {
    FileDialogRequest ZoekDialoog;
    ZoekDialoog.caption = tr("Kies een bestand in de map van de Zemlo-pdf's");
    ZoekDialoog.filters = {tr("Zemlo-pdf (%1)").arg(QStringLiteral("Zemlo*.pdf")),
                           tr("Alle bestanden (%1)").arg(all_files_pattern())};
    ZoekDialoog.selected_filter = 0;
    ZoekDialoog.default_suffix = QStringLiteral("pdf");
    const QString picked = open_file_dialog(this, ZoekDialoog);
    if (picked.isEmpty()) return;
    const PathChoice choice = choose_pdf_folder(archive_.program_folder(), picked);
    archive_.settings().set_folder(choice.field, choice.resolved);
}

void SetupPage::lezerDblClick() {
    FileDialogRequest zoeklezer;
    zoeklezer.caption = tr("Zoek jouw PDF-lezer");
#ifdef Q_OS_WIN
    zoeklezer.filters = {tr("Windows-executable (%1)").arg(QStringLiteral("*.exe")),
                         tr("Mac-executable (%1)").arg(QStringLiteral("*.app")),
                         tr("Alle bestanden (%1)").arg(all_files_pattern())};
    // Counts from 0, so 2 preselects the all-files entry; keep it in step with the order of the
    // list.
    zoeklezer.selected_filter = 2;
#else
    // Programs here carry no extension that a filter could pick them by.
    zoeklezer.filters = {tr("Alle bestanden (%1)").arg(all_files_pattern())};
    zoeklezer.selected_filter = 0;
#endif
    const QString picked = open_file_dialog(this, zoeklezer);
    if (picked.isEmpty()) return;
    const PathChoice choice = choose_reader(archive_.program_folder(), picked);
    archive_.settings().set_reader(choice.field, choice.resolved);
}

// The example fields: a double click copies the text, leading blanks included.
void SetupPage::Edit1DblClick() {
    // Setting the text triggers pdf_templatesChange, so the example is in force at once, though
    // not yet on disk.
    pdf_zonder_pagina->setText(ui_->Edit1->text());
}
void SetupPage::Edit2DblClick() {
    pdf_met_pagina->setText(ui_->Edit2->text());
}
void SetupPage::Edit3DblClick() {
    pdf_zonder_pagina->setText(ui_->Edit3->text());
}
void SetupPage::Edit4DblClick() {
    pdf_met_pagina->setText(ui_->Edit4->text());
}
void SetupPage::Edit5DblClick() {
    pdf_zonder_pagina->setText(ui_->Edit5->text());
}
void SetupPage::Edit6DblClick() {
    pdf_met_pagina->setText(ui_->Edit6->text());
}
// The first six examples alternate between the two templates; this one and the next both fill the
// with-page template.
void SetupPage::Edit7DblClick() {
    pdf_met_pagina->setText(ui_->Edit7->text());
}
void SetupPage::Edit8DblClick() {
    pdf_met_pagina->setText(ui_->Edit8->text());
}

// Reader templates are part of the PDF settings as soon as they are typed.
void SetupPage::pdf_templatesChange() {
    // Both templates are handed over whichever field changed, with their blanks untouched.
    archive_.settings().set_templates(pdf_zonder_pagina->text(), pdf_met_pagina->text());
}

// A random issue, as a user would pick one to try the reader with.
void SetupPage::test_pdf_readerClick() {
    // bounded(n) yields 0 to n - 1, so with 5 covers the index is 0 to 4; an empty archive has no
    // issue to pick. Page "0" opens the PDF without a page, and get_pdf itself tells the user when
    // the picked issue has no PDF.
    if (archive_.cover_count() > 0)
        opener_.get_pdf(
            archive_.issue_name(QRandomGenerator::global()->bounded(archive_.cover_count())),
            QStringLiteral("0"));
}

void SetupPage::test_pdf_reader_paginaClick() {
    // The same trial with a real page number, so that an external reader is started with the
    // with-page template, its "#" replaced by 10.
    if (archive_.cover_count() > 0)
        opener_.get_pdf(
            archive_.issue_name(QRandomGenerator::global()->bounded(archive_.cover_count())),
            QStringLiteral("10"));
}

void SetupPage::bewaarsetupClick() {
    // Collected from the widgets rather than from Settings, because a typed folder or reader
    // exists only in its field until now.
    SetupValues values;
    values.folder = pdfplaats->text();
    // The trimmed text serves only for the test: a blank field is stored as it stands instead of
    // being normalised into a path.
    if (!values.folder.trimmed().isEmpty()) values.folder = normalise_folder_text(values.folder);
    values.reader = lezer->text();
    if (!values.reader.trimmed().isEmpty())
        values.reader = normalise_reader_text(values.reader, archive_.program_folder());
    values.without_page = pdf_zonder_pagina->text();
    values.with_page = pdf_met_pagina->text();
    values.pdf_available = pdf_ok->isChecked();
    values.builtin_view = pdf_ingebouwd->isChecked();
    // The file is written before the settings change, so if the write throws, the running settings
    // stay as they were and no success is announced.
    write_settings_file(archive_.settings_file(kSetupFileEnding), setup_file_lines(values));
    // What is stored holds from now on, also what was typed rather than chosen.
    archive_.settings().set_setup(values);
    show_message(tr("Setup is bewaard"));
}

void SetupPage::aanpasClick() {
    // The window stays responsive while copying; a second click then must not start a second run.
    static bool copying = false;
    if (copying) return;

    // An empty field gets a default: the field shows the relative folder, while the resolved path
    // puts the program folder before it. The two are joined without a separator, so
    // program_folder() must end with one.
    if (pdfplaats->text().isEmpty()) {
        const QString folder = QStringLiteral("zemlo_pdf") + QDir::separator();
        archive_.settings().set_folder(folder, archive_.program_folder() + folder);
    }

    FileDialogRequest dir_dialog;
    dir_dialog.caption = tr("Kies de Zemlo-pdf's om te kopiëren en te hernoemen");
#ifdef Q_OS_WIN
    dir_dialog.folder = QStringLiteral("f:/zemlotmp");
#endif
    dir_dialog.filters = {tr("Zemlo-pdf (%1)").arg(QStringLiteral("Zemlo*.pdf")),
                          tr("Alle bestanden (%1)").arg(all_files_pattern())};
    dir_dialog.default_suffix = QStringLiteral("pdf");
    dir_dialog.multiple = true;
    const QStringList files = open_files_dialog(this, dir_dialog);
    if (files.isEmpty()) return;

    copying = true;
    // Resets the flag however the function ends, also by an exception; otherwise the button would
    // stay dead until the program restarts.
    const auto finished = qScopeGuard([] { copying = false; });

    // Runs after each chunk and after each file. Any handler of the window can run inside it, so
    // the loop must not depend on state that a click could change.
    const auto keep_responsive = [] { QCoreApplication::processEvents(); };
    verloop->setRange(0, int(files.size()));
    verloop->setValue(0);
    verloop->show();
    // A copy of the text, not a reference: a folder chosen while events are processed must not
    // split one run over two folders.
    const QString target_folder = archive_.pdf().pdf_folder;
    QStringList failed;
    for (const QString &file : files) {
        // For example, "Special zemlo 12 2003.pdf" becomes "Special012.pdf", since the first run
        // of digits counts. A name without a keyword or number gives an empty result; that file is
        // passed over and not listed as failed.
        const QString name = copy_target_name(QFileInfo(file).fileName());
        if (!name.isEmpty()) {
            // A target that already exists is passed over silently: of "Zemlo 7.pdf" and "Zemlo
            // 007.pdf", both mapping to "Zemlo007.pdf", only the first is copied. A target that
            // appears between the test and the create makes the copy return false, and that file
            // is listed as failed.
            const QString target = target_folder + name;
            // The exclusive create keeps any existing file, also one that appears meanwhile.
            if (!QFileInfo::exists(target) &&
                !copy_file_no_overwrite(file, target, keep_responsive))
                failed << QFileInfo(file).fileName();
        }
        // Counts skipped files too, so that the bar reaches its maximum, the number of selected
        // files.
        verloop->setValue(verloop->value() + 1);
        keep_responsive();
    }
    show_message(QString::number(files.size()) +
                 tr(" Zemlo-pdf's werden gekopieerd en hernoemd\n\nnaar\n\n") + target_folder);
    // The count above is of the selected files; a copy that failed must not pass for done.
    if (!failed.isEmpty())
        show_message(tr("Niet gekopieerd (fout bij het kopiëren naar %1):\n\n%2")
                         .arg(target_folder, failed.join(u'\n')));
    verloop->hide();
}

void SetupPage::pdf_okClick() {
    // Serves both radio buttons, so it reads the state of pdf_ok instead of assuming which one was
    // clicked.
    archive_.settings().set_pdf_ok(pdf_ok->isChecked());
}

// Defined here, where ui_setup_page.h is included, because deleting the Ui object needs its
// complete type.
SetupPage::~SetupPage() = default;
