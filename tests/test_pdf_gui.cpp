/*
 * Drives the main window's PDF handling the way a user does: templates, reader, folder, copying
 * and the built-in view. PdfWindowTest puts recorders in place of the outside world, so file
 * dialogs take their answers from a list, the default application only notes paths, and a fake
 * reader leaves records of its calls. A test makes issues and PDFs, starts the window, sets the
 * fields on the setup page and then opens something by a click or through get_pdf().
 * BuiltInViewTest builds on the same fixture but leaves the built-in view selected and gives it
 * documents with real pages.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/zemlo_index_01.h"
#include "demo_data.h"
#include "fake_reader.h"
#include "file_size_limit.h"
#include "fixture_db.h"
#include "grids/index_grid.h"
#include "gui_main.h"
#include "main_window_fixture.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "viewer/pdf_viewer.h"

using namespace zemlo;

namespace {

// The PDF folder's name holds a blank and shell characters.
class PdfWindowTest : public MainWindowTest {
  protected:
    // The base fixture goes first, because the folders are made inside its temporary directory.
    // The callbacks are in place before a test creates the window.
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir root(dir.path());
        // Here the fake reader leaves a record of each start.
        root.mkpath("calls");
        root.mkpath(kPdfFolderName);
        set_default_application_sink([this](const QString &path) { opened << path; });
        answerDialogsFromList();
    }
    // The window goes while the callbacks still work. They hold a pointer to this fixture, so they
    // are removed before it is torn down.
    void TearDown() override {
        window.reset();
        set_default_application_sink({});
        set_file_dialog_answer({});
        MainWindowTest::TearDown();
    }

    // Each dialog is recorded and gets the next answer (an empty list: cancelled).
    void answerDialogsFromList() {
        // When the list has run out, a dialog counts as cancelled, so an unexpected one is
        // recorded in requests but cannot block the test.
        set_file_dialog_answer([this](const FileDialogRequest &request) {
            requests << request;
            return answers.isEmpty() ? QStringList() : answers.takeFirst();
        });
    }

    // If a shell ever read the path, it would run the command in this name and create a file
    // "gevaar"; the reader test checks that no such file appears.
    static constexpr const char *kPdfFolderName = "pdf map $(touch gevaar)";
    // Ends in a slash, as file names are appended to it directly.
    QString pdfs() const { return dir.filePath(kPdfFolderName) + '/'; }
    QString programFolder() const { return dir.filePath("bin") + '/'; }

    // Issues oldest first; a PDF is written for those named in with_pdf.
    void makeIssues(const QStringList &names, const QStringList &with_pdf) {
        // Has to run before the window starts, since the Issue list is read from this database.
        // Ids count from 001 in the order of the names, so the last name is the newest issue and
        // comes first in the gallery.
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec(fixture::kSchema);
        for (int i = 0; i < names.size(); ++i)
            db.addCover(QString::asprintf("%03d", i + 1), names[i], fixture::jpeg());
        for (const QString &file : with_pdf)
            write(pdfs() + file, "%PDF-1.4");
    }

    static void write(const QString &path, const QByteArray &bytes) {
        fake::write_file(path, bytes);
    }
    static QByteArray read(const QString &path) { return fake::read_file(path); }

    // Hides the start() of the base fixture. Tests about the setup file or the built-in choice
    // call MainWindowTest::start() instead, because this one sets the folder and selects the
    // external reader.
    Tzemlo_index_input &start() {
        MainWindowTest::start();
        // There is no setup file: the test says where the PDFs are, and the Issue list follows.
        setPdfFolder(pdfs());
        ui.pdf_extern->click(); // these tests are about the external reader
        return *window;
    }

    // The default name has a blank in it, so that starting the reader also proves that its path is
    // not split.
    QString fakeReader(const QString &name = "fake reader") {
        return fake::make_reader(QDir(dir.path()), name);
    }
    // The tests compare with the calls made since the previous look, not with all calls of the
    // test.
    QList<QStringList> readerCalls(int count) {
        return fake::reader_calls(QDir(dir.path()), count);
    }

    // Paths handed to the default application; empty as long as a reader or the built-in view does
    // the opening.
    QStringList opened;
    // One list of paths for each dialog still to come, used from the front.
    QList<QStringList> answers;
    QList<FileDialogRequest> requests;
};

TEST_F(PdfWindowTest, ReaderGetsTheTemplateWordsThenThePath) {
    makeIssues({"Zemlo 7", "Zemlo 12", "Zemlo 1234"},
               {"Zemlo007.pdf", "Zemlo012.pdf", "Zemlo234.pdf"});
    start();
    setReader(fakeReader());
    // The presets are on this page, and it has to be shown before they can be double clicked.
    ui.pagina->setCurrentWidget(ui.tab_setup);

    struct Case {
        const char *what;
        // Both templates are set in each case, so that nothing of an earlier case remains and the
        // page alone decides which one is used.
        DblClickLineEdit *without_preset, *with_preset;
        QString issue, page;
        QStringList arguments; // before the path
        QString file;
    };
    // The issue names cover the three lengths of number: 7 gives 007, 12 gives 012 and 1234 gives
    // 234. Page " 0 " counts as no page and "1 2" becomes 12.
    const Case cases[] = {
        {"Acrobat at page 12",
         ui.Edit1,
         ui.Edit2,
         "Zemlo 12",
         "12",
         {"/A", "page=12&view=fith"},
         "Zemlo012.pdf"},
        {"Acrobat without page",
         ui.Edit1,
         ui.Edit2,
         "Zemlo 7",
         "0",
         {"/A", "view=fith"},
         "Zemlo007.pdf"},
        {"Sumatra at page 3",
         ui.Edit3,
         ui.Edit4,
         "Zemlo 1234",
         "3",
         {"-page", "3"},
         "Zemlo234.pdf"},
        {"Sumatra without page: only the file",
         ui.Edit3,
         ui.Edit4,
         "Zemlo 7",
         " 0 ",
         {},
         "Zemlo007.pdf"},
        {"Okular at page 1 2", ui.Edit5, ui.Edit6, "Zemlo 7", "1 2", {"-p", "12"}, "Zemlo007.pdf"},
        {"Evince at page 9", ui.Edit5, ui.Edit7, "Zemlo 7", "9", {"-i", "9"}, "Zemlo007.pdf"},
        {"zathura at page 9", ui.Edit5, ui.Edit8, "Zemlo 7", "9", {"-P", "9"}, "Zemlo007.pdf"},
    };
    for (const Case &c : cases) {
        QTest::mouseDClick(c.without_preset, Qt::LeftButton);
        QTest::mouseDClick(c.with_preset, Qt::LeftButton);
        window->opener().get_pdf(c.issue, c.page);
        // One call is expected per case. The arguments are compared as a list, so a path split at
        // its blanks would show as extra entries.
        EXPECT_EQ(readerCalls(1), QList<QStringList>({QStringList(c.arguments) << pdfs() + c.file}))
            << c.what;
    }

    // an edit of the template counts at the very next launch, saved or not; no shell reads it
    ui.pdf_met_pagina->setText("  $(touch gevaar2);`id` --pagina=#  ");
    // The spaces split the template into "$(touch", "gevaar2);`id`" and "--pagina=4", which arrive
    // as plain text.
    window->opener().get_pdf("Zemlo 12", "4");
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"$(touch", "gevaar2);`id`", "--pagina=4",
                                                   pdfs() + "Zemlo012.pdf"}}));
    // The first name would come from the PDF folder's own name, the second from the template.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gevaar")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gevaar2")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PdfWindowTest, DoubleClickOnAnEntryOpensItsIssueAtTheFirstPage) {
    // Zemlo 13 gets an entry but no PDF, for the double click that must start nothing.
    makeIssues({"Zemlo 7", "Zemlo 12", "Zemlo 13"}, {"Zemlo007.pdf", "Zemlo012.pdf"});
    {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
                "zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES "
                "('001', 'Zemlo 7', 1, 3, 0, 'Techniek', 'Sluitertijd', 'kort', '&licht&', '&An&'),"
                "('002', 'Zemlo 12', 1, 12, 15, 'Reis', 'Noorwegen', 'lang', '&land&', '&Bo&'),"
                "('003', 'Zemlo 13', 1, 20, 21, 'Reis', 'Zweden', 'lang', '&land&', '&Bo&')");
    }
    start();
    setReader(fakeReader());
    ui.pdf_zonder_pagina->setText("--zonder");
    ui.pdf_met_pagina->setText("-page ####");
    ui.pagina->setCurrentWidget(ui.tab_filter);
    // Finds the row of an issue's entry. It starts at 2, below the heading rows, and passes over
    // rows without a page text. The result is -1 when there is none, which the double click below
    // turns into a failure.
    const auto entryRow = [&](const QString &issue) {
        for (int row = 2; row < ui.data->rowCount(); ++row)
            if (ui.data->cell(1, row) == issue && !ui.data->cell(2, row).isEmpty()) return row;
        return -1;
    };
    // Press, release, double click, release: what a user's double click gives an item view.
    const auto doubleClick = [&](int row) {
        ASSERT_GE(row, 2);
        QWidget *viewport = ui.data->viewport();
        const QPoint at = ui.data->cellRect(4, row).center();
        // The first press and release are sent separately, as a view may already act on them; the
        // double click must still open the document only once.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dbl);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    };
    // Nothing is checked right here. The next line's single expected call shows that this one
    // started no reader.
    doubleClick(entryRow("Zemlo 13")); // no PDF: nothing starts
    doubleClick(entryRow("Zemlo 12"));
    // The page comes from the entry's first page: 12 for pages 12 to 15. The next entry has first
    // page 3 and last page 0 and opens at 3.
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"-page", "12", pdfs() + "Zemlo012.pdf"}}));
    doubleClick(entryRow("Zemlo 7"));
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"-page", "3", pdfs() + "Zemlo007.pdf"}}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PdfWindowTest, UnknownIssueOrMissingPdfStartsNothingAndSaysSo) {
    // Zemlo 2 has no PDF when the window starts; its file is added halfway through the test.
    makeIssues({"Zemlo 1", "Zemlo 2", "Zemlo 3"}, {"Zemlo001.pdf", "Zemlo003.pdf"});
    start();
    setReader(fakeReader());
    ui.pdf_met_pagina->setText("-p #");
    window->opener().get_pdf("Zemlo 2", "5");  // its PDF was not found at start
    window->opener().get_pdf("Zemlo 99", "5"); // not in the Issue list
    // The PDF of "Zemlo 1" exists, so only the small z can make this fail.
    window->opener().get_pdf("zemlo 1", "5");  // names compare exactly
    write(pdfs() + "Zemlo002.pdf", "%PDF");    // put in the folder since: it opens
    window->opener().get_pdf("Zemlo 2", "5");
    window->opener().get_pdf("Zemlo 3", "6");
    // Five requests led to these two calls; the other three each gave a message, in the order of
    // the requests.
    EXPECT_EQ(readerCalls(2), QList<QStringList>({{"-p", "5", pdfs() + "Zemlo002.pdf"},
                                                  {"-p", "6", pdfs() + "Zemlo003.pdf"}}));
    const QString folder = QDir::toNativeSeparators(pdfs());
    EXPECT_EQ(messages,
              QStringList({"De PDF van Zemlo 2 staat niet in de PDF-map (" + folder + ").",
                           "De PDF van Zemlo 99 staat niet in de PDF-map (" + folder + ").",
                           "De PDF van zemlo 1 staat niet in de PDF-map (" + folder + ")."}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PdfWindowTest, WithoutReaderTheDefaultApplicationOpensThePdf) {
    // an issue name from the database that would lead out of the PDF folder
    makeIssues({"Zemlo 1", "Zemlo 2", "../buiten 5"}, {"Zemlo002.pdf"});
    // This file lies beside the PDF folder, just where "../buiten005.pdf" would lead from inside
    // it.
    write(dir.filePath("buiten005.pdf"), "%PDF");
    start();
    // Position 0 is the newest issue, the last name given to makeIssues().
    ASSERT_EQ(archive().issue_name(0), "../buiten 5");
    ASSERT_TRUE(archive().issues().first().pdf_available)
        << "the gallery finds it; opening it must still refuse";
    ui.pdf_met_pagina->setText("-p #");
    // A reader text of blanks alone counts as no reader, so the default application is used.
    setReader("   ");
    window->opener().get_pdf("Zemlo 1", "3");
    window->opener().get_pdf("Zemlo 2", "3");
    window->opener().get_pdf("../buiten 5", "3");
    // Zemlo 1 has no PDF and the third name would leave the folder, so a single path arrives.
    EXPECT_EQ(opened, QStringList({pdfs() + "Zemlo002.pdf"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PdfWindowTest, TestButtonsOpenARandomIssueWithoutPageAndAtPage10) {
    // With one issue in the list, the random choice is certain.
    makeIssues({"Zemlo 5"}, {"Zemlo005.pdf"});
    start();
    setReader(fakeReader());
    ui.pagina->setCurrentWidget(ui.tab_setup);
    ui.pdf_zonder_pagina->setText("--begin");
    ui.pdf_met_pagina->setText("--pagina #");
    // This button opens at page 10, so it uses the template with a page; the other one uses the
    // template without.
    QTest::mouseClick(ui.test_pdf_reader_pagina, Qt::LeftButton);
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"--pagina", "10", pdfs() + "Zemlo005.pdf"}}));
    QTest::mouseClick(ui.test_pdf_reader, Qt::LeftButton);
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"--begin", pdfs() + "Zemlo005.pdf"}}));

    // with an empty Issue list the buttons do nothing
    archive().clear_issues();
    QTest::mouseClick(ui.test_pdf_reader, Qt::LeftButton);
    QTest::mouseClick(ui.test_pdf_reader_pagina, Qt::LeftButton);
    EXPECT_EQ(readerCalls(0), QList<QStringList>());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PdfWindowTest, CoverClickInOpenDocumentModeOpensWithoutPage) {
    makeIssues({"Zemlo 1", "Zemlo 2"}, {"Zemlo002.pdf"});
    Tzemlo_index_input &w = start();
    setReader(fakeReader());
    ui.pdf_zonder_pagina->setText("--zonder");
    ui.pdf_met_pagina->setText("--met #");
    // Index 0 is the mode in which a cover click opens the document instead of its index.
    w.cover_page()->set_open_cover_type_index(0);
    // The first cell shows the newest issue, Zemlo 2, the one that has a PDF.
    const QPoint first = ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(0, 0)).center();
    QTest::mouseClick(ui.zemlogrid->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"--zonder", pdfs() + "Zemlo002.pdf"}}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PdfWindowTest, AReaderThatCannotStartReachesTheErrorReport) {
    makeIssues({"Zemlo 1"}, {"Zemlo001.pdf"});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    // An ordinary file without permission to be executed: it exists, but the system refuses to
    // start it.
    const QString not_executable = dir.filePath("gewoon bestand");
    write(not_executable, "geen programma");
    // The system's reason, in Dutch as the rest of the sentence.
    struct Case {
        QString reader, reason;
    };
    // A missing file and a refused one fail for different reasons, and each must be named in the
    // sentence.
    for (const Case &c : {Case{dir.filePath("bestaat niet"), "het bestand of de map bestaat niet"},
                          Case{not_executable, "toegang geweigerd"}}) {
        // Cleared for each case, so that exactly one error per failed start can be required.
        errors.clear();
        setReader(c.reader);
        QTest::mouseClick(ui.test_pdf_reader, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1) << c.reader.toStdString();
        EXPECT_EQ(errors[0],
                  "De PDF-lezer \"" + c.reader + "\" kon niet gestart worden: " + c.reason + ".");
    }
    EXPECT_TRUE(opened.isEmpty());
}

// What "Bewaar Setup" stores is in force at once: the reader typed there opens the PDFs at their
// page, and the marks of the issues follow the folder saved.
TEST_F(PdfWindowTest, WhatBewaarSetupStoresHoldsAtOnce) {
    makeIssues({"Zemlo 7"}, {"Zemlo007.pdf"});
    // The start() of this fixture would set the folder and choose the reader, which is just what
    // saving has to do here.
    MainWindowTest::start(); // no setup file: no folder, no reader
    ui.pagina->setCurrentWidget(ui.tab_index);
    // One row comes before the issue, so a single issue makes two rows and is found at row 1.
    ASSERT_EQ(ui.lijst_update->count(), 2);
    // The star marks an issue whose PDF is not found; it makes way for blanks once the saved
    // folder holds the file.
    EXPECT_EQ(ui.lijst_update->item(1)->text(), "  *  Zemlo 7");
    ui.pagina->setCurrentWidget(ui.tab_setup);
    ui.pdfplaats->setText(pdfs());
    ui.lezer->setText(fakeReader());
    ui.pdf_met_pagina->setText("-p #");
    ui.pdf_extern->click();
    // Until this click the fields are only typed text. The steps after it check that folder and
    // reader are in use without a restart.
    ui.bewaarsetup->click();
    EXPECT_EQ(messages, QStringList({"Setup is bewaard"}));

    ui.pagina->setCurrentWidget(ui.tab_index);
    ASSERT_EQ(ui.lijst_update->count(), 2);
    EXPECT_EQ(ui.lijst_update->item(1)->text(), "      Zemlo 7") << "the folder saved holds";
    ui.pagina->setCurrentWidget(ui.tab_setup);
    QTest::mouseClick(ui.test_pdf_reader_pagina, Qt::LeftButton);
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"-p", "10", pdfs() + "Zemlo007.pdf"}}));
    EXPECT_TRUE(opened.isEmpty()) << "the reader saved opens it, not the desktop's viewer";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The folder is looked at again when a PDF is opened, and watched: a PDF added while the program
// runs opens at once, and the covers' marks follow.
TEST_F(PdfWindowTest, APdfAddedWhileTheProgramRunsOpensAndItsMarkGoes) {
    makeIssues({"Zemlo 7", "Zemlo 8"}, {});
    start();
    setReader(fakeReader());
    // The order is newest first: position 0 is Zemlo 8 and position 1 is Zemlo 7.
    ASSERT_EQ(pdfAvailability(), QVector<bool>({false, false}));
    // Opened at once, before any watching could tell.
    write(pdfs() + "Zemlo008.pdf", "%PDF-1.4");
    window->opener().get_pdf("Zemlo 8", "3");
    EXPECT_EQ(readerCalls(1).size(), 1) << "opened";
    // Opening the document already updated its mark; Zemlo 7 still has no file.
    EXPECT_EQ(pdfAvailability(), QVector<bool>({true, false}));
    // Added and not opened: the mark follows the folder.
    write(pdfs() + "Zemlo007.pdf", "%PDF-1.4");
    // Word of a changed folder arrives through the event loop, so the test keeps handling events
    // for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pdfAvailability()[1]; }, 5000));
    QFile::remove(pdfs() + "Zemlo008.pdf");
    // The same has to work in the other direction, when a file disappears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pdfAvailability()[0]; }, 5000));
    // One that is not there says so.
    messages.clear();
    window->opener().get_pdf("Zemlo 8", "3");
    // A reader started by mistake would need a moment to leave its record, so the test waits
    // before it looks for one.
    QTest::qWait(300);
    EXPECT_TRUE(QDir(dir.filePath("calls")).entryList({"call.*"}, QDir::Files).isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Zemlo 8")) << messages[0].toStdString();
}

// A new archive, whose setup names no PDF folder, finds the PDFs in pdf/ beside its zemlo_db/.
TEST_F(PdfWindowTest, WithoutAFolderInTheSetupThePdfFolderBesideTheArchiveIsUsed) {
    makeIssues({"Zemlo 7", "Zemlo 8"}, {});
    // Made before the start, because the window looks for this folder when it opens the archive.
    QDir(dir.path()).mkpath("pdf");
    touch("pdf/Zemlo007.pdf");
    const QString beside = QDir(dir.path()).absoluteFilePath("pdf") + '/';
    MainWindowTest::start();
    EXPECT_EQ(archive().pdf().pdf_folder, beside);
    // Zemlo 8 comes first and has no file; Zemlo 7 is found in pdf/.
    EXPECT_EQ(pdfAvailability(), QVector<bool>({false, true})) << "newest first";
    ui.pagina->setCurrentWidget(ui.tab_setup);
    // The field shows native separators, so they are turned back before the comparison.
    EXPECT_EQ(QDir::fromNativeSeparators(ui.pdfplaats->text()), beside) << "the folder in use";
    // The first window has to be gone before the setup file is written, so that the second start
    // is the one that reads it.
    window.reset();

    // A folder the setup names holds, even with pdf/ beside the archive.
    demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", pdfs(), true);
    MainWindowTest::start();
    EXPECT_EQ(archive().pdf().pdf_folder, pdfs());
    // The folder named by the setup is empty, so the file in pdf/ no longer counts for Zemlo 7.
    EXPECT_EQ(pdfAvailability(), QVector<bool>({false, false}));
}

TEST_F(PdfWindowTest, PdfFolderChosenThroughTheDialog) {
    makeIssues({"Zemlo 1"}, {});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    // The folders exist but the picked files do not: a file only points out its folder.
    QDir(dir.path()).mkpath("bin/zemlo_pdf");
    QDir(dir.path()).mkpath("elders");
    const QString pf = programFolder();
    struct Case {
        QString picked; // empty: cancelled
        QString field, folder;
    };
    // The order matters: the last case cancels the dialog, so it must still find the field and
    // folder of the case before it.
    const Case cases[] = {
        {pf + "zemlo_pdf/Zemlo001.pdf", "zemlo_pdf/", pf + "zemlo_pdf/"},
        {pf + "Zemlo001.pdf", "", pf},
        {dir.filePath("elders/Zemlo001.pdf"), dir.filePath("elders") + '/',
         dir.filePath("elders") + '/'},
        {"", dir.filePath("elders") + '/', dir.filePath("elders") + '/'},
    };
    for (const Case &c : cases) {
        requests.clear();
        // One answer is queued for the one dialog expected; an empty list inside it means
        // cancelled.
        answers = {c.picked.isEmpty() ? QStringList() : QStringList{c.picked}};
        QTest::mouseDClick(ui.pdfplaats, Qt::LeftButton);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].filters,
                  QStringList({"Zemlo-pdf (Zemlo*.pdf)", "Alle bestanden (*)"}));
        EXPECT_EQ(requests[0].selected_filter, 0);
        EXPECT_EQ(requests[0].default_suffix, "pdf");
        EXPECT_FALSE(requests[0].multiple);
        EXPECT_EQ(ui.pdfplaats->text(), c.field) << c.picked.toStdString();
        // The field may be relative or empty, while the folder in use is the full path.
        EXPECT_EQ(archive().pdf().pdf_folder, c.folder) << c.picked.toStdString();
    }
    EXPECT_EQ(pdfAvailability(), QVector<bool>({false})) << "none of these folders holds it";
}

TEST_F(PdfWindowTest, ReaderChosenThroughTheDialogAndStartedFromThere) {
    makeIssues({"Zemlo 1"}, {"Zemlo001.pdf"});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    QDir(dir.path()).mkpath("bin/lezers");
    // The reader inside the program folder must be shown by its relative path, the one outside by
    // its full path.
    const QString inside = fakeReader("bin/lezers/lezer");
    const QString outside = fakeReader("lezer buiten");
    struct Case {
        QString picked; // empty: cancelled
        QString field, reader;
    };
    // The cancelled dialog comes last and has to leave the relative reader of the second case in
    // place.
    const Case cases[] = {
        {outside, outside, outside},
        {inside, "lezers/lezer", programFolder() + "lezers/lezer"},
        {"", "lezers/lezer", programFolder() + "lezers/lezer"},
    };
    for (const Case &c : cases) {
        requests.clear();
        answers = {c.picked.isEmpty() ? QStringList() : QStringList{c.picked}};
        QTest::mouseDClick(ui.lezer, Qt::LeftButton);
        ASSERT_EQ(requests.size(), 1);
        // Programs here have no extension of their own to filter on.
        EXPECT_EQ(requests[0].filters, QStringList({"Alle bestanden (*)"}));
        EXPECT_EQ(requests[0].selected_filter, 0);
        EXPECT_EQ(ui.lezer->text(), c.field) << c.picked.toStdString();
        EXPECT_EQ(archive().pdf().pdf_reader_path, c.reader) << c.picked.toStdString();
    }
    // the chosen reader is the one that starts
    ui.pdf_zonder_pagina->clear();
    QTest::mouseClick(ui.test_pdf_reader, Qt::LeftButton);
    // The field holds the relative "lezers/lezer", so this start also shows that the full path is
    // used for launching.
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{pdfs() + "Zemlo001.pdf"}}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PdfWindowTest, PresetsCopyTheirTextIntoTheTemplates) {
    makeIssues({"Zemlo 1"}, {});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    struct Case {
        DblClickLineEdit *preset;
        QLineEdit *target;
        QString text;
    };
    // Odd spacing is copied as it is; it is the launch that splits the template into words.
    const Case cases[] = {
        {ui.Edit1, ui.pdf_zonder_pagina, "  /A   \"view=fith\""},
        {ui.Edit2, ui.pdf_met_pagina, "  /A   \"page=####&view=fith\""},
        {ui.Edit3, ui.pdf_zonder_pagina, ""},
        {ui.Edit4, ui.pdf_met_pagina, "  -page ####"},
        {ui.Edit5, ui.pdf_zonder_pagina, ""},
        {ui.Edit6, ui.pdf_met_pagina, "  -p ####"},
        {ui.Edit7, ui.pdf_met_pagina, "  -i ####"},
        {ui.Edit8, ui.pdf_met_pagina, "  -P ####"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.preset->isReadOnly());
        EXPECT_TRUE(c.preset->isVisible());
        // Both templates start with the same known text. That way an empty preset visibly clears
        // its target, and a preset that wrote to the wrong template would be noticed.
        ui.pdf_zonder_pagina->setText("oud");
        ui.pdf_met_pagina->setText("oud");
        QTest::mouseDClick(c.preset, Qt::LeftButton);
        EXPECT_EQ(c.target->text(), c.text) << c.preset->objectName().toStdString();
        // The template that is not the target of this preset.
        QLineEdit *other = c.target == ui.pdf_met_pagina ? ui.pdf_zonder_pagina : ui.pdf_met_pagina;
        EXPECT_EQ(other->text(), "oud");
    }
    // the templates themselves do not react to a double click
    requests.clear();
    // Folder and reader fields open a dialog on a double click, so the test makes sure that none
    // was asked for here.
    QTest::mouseDClick(ui.pdf_met_pagina, Qt::LeftButton);
    QTest::mouseDClick(ui.pdf_zonder_pagina, Qt::LeftButton);
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(PdfWindowTest, CopyAndRenameSkipsWhatItCannotNameAndNeverOverwrites) {
    makeIssues({"Zemlo 1"}, {});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    QDir(dir.path()).mkpath("bron");
    // One plain name, one without a keyword, one with capitals and extra words, and one whose
    // target already exists. The last is kept for the second round.
    const QStringList sources = {dir.filePath("bron/Zemlo 12.pdf"), dir.filePath("bron/cover.pdf"),
                                 dir.filePath("bron/ZEMLO_7_maart.pdf"),
                                 dir.filePath("bron/Zemlo_special_3.pdf")};
    // Each file holds its own name, so that a copy under the wrong name can be recognised.
    for (const QString &source : sources)
        write(source, "inhoud van " + QFileInfo(source).fileName().toUtf8());
    write(pdfs() + "Special003.pdf", "oud");

    // The field is not empty, so the copy leaves the folder in use alone and goes to pdfs().
    ui.pdfplaats->setText(kPdfFolderName);
    // State of the progress bar at the moment of the message, as the bar is hidden again by the
    // time the click returns.
    struct Seen {
        bool bar_visible = false;
        int maximum = -1, value = -1;
        bool events = false;
    } seen;
    bool events = false;
    // Replaces the recorder of the base fixture; it still notes the message and also takes the
    // snapshot.
    set_message_sink([&](const QString &m) {
        messages << m;
        seen = {ui.verloop->isVisible(), ui.verloop->maximum(), ui.verloop->value(), events};
    });
    // an event posted while the dialog answers is only handled if the copy loop lets it through
    set_file_dialog_answer([&](const FileDialogRequest &request) {
        requests << request;
        QTimer::singleShot(0, [&] { events = true; });
        return QStringList{sources[0], sources[1], sources[2]};
    });
    QTest::mouseClick(ui.aanpas, Qt::LeftButton);
    // The answer above refers to local variables and serves this one dialog, so the list takes
    // over again.
    answerDialogsFromList();

    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].multiple);
    EXPECT_EQ(requests[0].filters, QStringList({"Zemlo-pdf (Zemlo*.pdf)", "Alle bestanden (*)"}));
    EXPECT_EQ(requests[0].selected_filter, 0);
    // The message counts the files selected: cover.pdf has no target name and is not copied, but
    // the number is still 3.
    EXPECT_EQ(messages,
              QStringList({"3 Zemlo-pdf's werden gekopieerd en hernoemd\n\nnaar\n\n" + pdfs()}));
    EXPECT_TRUE(seen.bar_visible);
    EXPECT_EQ(seen.maximum, 3);
    // The bar counts skipped files too, so it ends at its maximum.
    EXPECT_EQ(seen.value, 3);
    EXPECT_TRUE(seen.events) << "the window processes its events while copying";
    EXPECT_FALSE(ui.verloop->isVisible());
    // cover.pdf left nothing behind, and Special003.pdf was there before.
    EXPECT_EQ(QDir(pdfs()).entryList(QDir::Files),
              QStringList({"Special003.pdf", "Zemlo007.pdf", "Zemlo012.pdf"}));
    EXPECT_EQ(read(pdfs() + "Zemlo012.pdf"), "inhoud van Zemlo 12.pdf");
    EXPECT_EQ(read(pdfs() + "Zemlo007.pdf"), "inhoud van ZEMLO_7_maart.pdf");
    for (const QString &source : sources)
        EXPECT_TRUE(QFileInfo::exists(source)) << "the sources stay";

    // an existing target is kept, and the count still covers every selected file
    messages.clear();
    // One answer with two files. The targets of both, Special003.pdf and Zemlo012.pdf, exist by
    // now, so nothing is copied although the message says 2.
    answers = {{sources[3], sources[0]}};
    QTest::mouseClick(ui.aanpas, Qt::LeftButton);
    EXPECT_EQ(read(pdfs() + "Special003.pdf"), "oud");
    EXPECT_EQ(read(pdfs() + "Zemlo012.pdf"), "inhoud van Zemlo 12.pdf");
    EXPECT_EQ(messages,
              QStringList({"2 Zemlo-pdf's werden gekopieerd en hernoemd\n\nnaar\n\n" + pdfs()}));

    // cancelled: nothing copied, nothing said
    messages.clear();
    // One queued answer that is empty, which is how a cancelled dialog is given.
    answers = {QStringList()};
    QTest::mouseClick(ui.aanpas, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(ui.verloop->isVisible());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PdfWindowTest, CopyWithEmptyFolderFieldGoesToZemloPdfBesideTheProgram) {
    makeIssues({"Zemlo 1"}, {});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    const QString source = dir.filePath("ZEMLO12.PDF");
    write(source, "twaalf");
    // The folder is made by the test beforehand; a copy does not create its target folder.
    QDir(dir.path()).mkpath("bin/zemlo_pdf");
    ui.pdfplaats->clear();
    answers = {{source}};
    QTest::mouseClick(ui.aanpas, Qt::LeftButton);
    // An empty field is filled in by the copy itself, and the folder in use follows as a full
    // path.
    EXPECT_EQ(ui.pdfplaats->text(), "zemlo_pdf/");
    EXPECT_EQ(archive().pdf().pdf_folder, programFolder() + "zemlo_pdf/");
    EXPECT_EQ(read(programFolder() + "zemlo_pdf/Zemlo012.pdf"), "twaalf");
    EXPECT_EQ(messages, QStringList({"1 Zemlo-pdf's werden gekopieerd en hernoemd\n\nnaar\n\n" +
                                     programFolder() + "zemlo_pdf/"}));

    // a blank is not empty: the folder stays as it was
    setPdfFolder(pdfs());
    // The blank must neither be replaced by zemlo_pdf/ nor change the folder set just before.
    ui.pdfplaats->setText(" ");
    answers = {{source}};
    QTest::mouseClick(ui.aanpas, Qt::LeftButton);
    EXPECT_EQ(ui.pdfplaats->text(), " ");
    // The file was not in this folder before, so it shows where the second copy went.
    EXPECT_EQ(read(pdfs() + "Zemlo012.pdf"), "twaalf");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PdfWindowTest, ACopyThatFailsIsNamedAfterTheCount) {
    makeIssues({"Zemlo 1"}, {});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    const QString source = dir.filePath("Zemlo 5.pdf");
    write(source, "vijf");
    ui.pdfplaats->setText("bestaat-niet/");
    // Field and folder in use both name a place that does not exist, so opening the target fails
    // for a file whose name is fine.
    setPdfFolder(dir.filePath("bestaat-niet") + "/");
    answers = {{source}};
    QTest::mouseClick(ui.aanpas, Qt::LeftButton);
    // The count comes first and includes the failed file; the second message names what was not
    // copied.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "1 Zemlo-pdf's werden gekopieerd en hernoemd\n\nnaar\n\n" +
                               archive().pdf().pdf_folder);
    EXPECT_EQ(messages[1], "Niet gekopieerd (fout bij het kopiëren naar " +
                               archive().pdf().pdf_folder + "):\n\nZemlo 5.pdf");
    EXPECT_FALSE(QFileInfo::exists(archive().pdf().pdf_folder)) << "the folder is not created";
}

TEST_F(PdfWindowTest, ADeviceIsNotCopiedAsAnEmptyPdf) {
    makeIssues({"Zemlo 1"}, {});
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    ui.pdfplaats->setText(kPdfFolderName);
    const QString device = dir.filePath("zemlo55.pdf");
    // The link's name gives a valid target, Zemlo055.pdf, so the refusal has to come from what it
    // points to.
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString source = dir.filePath("Zemlo 5.pdf");
    write(source, "vijf");
    // The device goes first, so that the ordinary file behind it shows that the loop carries on.
    answers = {{device, source}};
    {
        // The limit of 1 << 20 bytes, one MiB, holds for this block only, so the rest of the test
        // can write freely again.
        const FileSizeLimit endless_copy_stops(1 << 20);
        QTest::mouseClick(ui.aanpas, Qt::LeftButton);
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1],
              "Niet gekopieerd (fout bij het kopiëren naar " + pdfs() + "):\n\nzemlo55.pdf");
    // A refused source must not leave an empty or partly written target.
    EXPECT_FALSE(QFileInfo::exists(pdfs() + "Zemlo055.pdf"));
    EXPECT_EQ(read(pdfs() + "Zemlo005.pdf"), "vijf") << "the files beside it are copied";
}

// No setup file: a new installation, whose PDFs open in the program's own view.
class BuiltInViewTest : public PdfWindowTest {
  protected:
    // Extends the base SetUp with documents that can really be shown. The page counts matter: 30
    // pages leave room for entries at 12 and 20, and 10 pages are just enough for the test button.
    void SetUp() override {
        PdfWindowTest::SetUp();
        makeIssues({"Zemlo 7", "Zemlo 12", "Zemlo 13"}, {});
        writePdf(pdfs() + "Zemlo007.pdf", 10);
        writePdf(pdfs() + "Zemlo012.pdf", 30);
        // Starts like a PDF but has no document in it: the file is found, and showing it fails.
        write(pdfs() + "Zemlo013.pdf", "%PDF-1.4\nniets dan dit\n");
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        // The forum row refers to number 3, the entry that starts at page 20; the forum test
        // relies on that page. Zemlo 12 has three entries and Zemlo 7 one, which the side list
        // must reflect.
        db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
                "zemlo_sub, zemlo_titel) VALUES "
                "('002', 'Zemlo 12', 1, 3, 0, 'Woord', 'Inleiding'),"
                "('002', 'Zemlo 12', 2, 12, 15, 'Reis', 'Noorwegen'),"
                "('002', 'Zemlo 12', 3, 20, 21, 'Reis', 'Zweden'),"
                "('001', 'Zemlo 7', 4, 5, 0, 'Techniek', 'Licht');"
                "INSERT INTO zemlo_forum VALUES (3, 'Dirk', 'd');");
    }

    // Unlike start(), this does not click the external choice, so the setting of a new
    // installation stays in force.
    Tzemlo_index_input &startWithView() {
        MainWindowTest::start();
        setPdfFolder(pdfs());
        return *window;
    }

    // Each page carries its number in large type.
    static void writePdf(const QString &path, int pages) {
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            // A new writer already has its first page, so newPage() is needed from the second one
            // on; otherwise the document would have one page too many.
            if (page > 1) writer.newPage();
            painter.drawText(painter.viewport(), Qt::AlignCenter, QString::number(page));
        }
    }

    // The view reads the issue's index once the page is shown.
    void waitForIndex() {
        PdfViewer *viewer = window->pdf_viewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([viewer] { return !viewer->index_pending(); }, 5000));
    }

    // Gives an empty text when no entry is marked, so a comparison fails with a readable result
    // instead of asking for row -1.
    QString markedTitle() {
        PdfViewer *viewer = window->pdf_viewer();
        const int row = viewer->marked_entry();
        return row < 0 ? QString() : viewer->index_list()->item(row)->text();
    }

    void clickSideEntry(const QString &title) {
        QListWidget *list = window->pdf_viewer()->index_list();
        // The title is only part of the item's text. Exactly one match is required, so that the
        // click cannot land on another entry.
        const QList<QListWidgetItem *> items = list->findItems(title, Qt::MatchContains);
        ASSERT_EQ(items.size(), 1) << title.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items[0]).center());
    }
};

TEST_F(BuiltInViewTest, EveryPlaceThatOpensAPdfShowsItInOneViewAtItsPage) {
    startWithView();
    EXPECT_TRUE(ui.pdf_ingebouwd->isChecked());
    // Still null here, so the pointer taken after the double click belongs to the one view that
    // the later steps must reuse.
    EXPECT_EQ(window->pdf_viewer(), nullptr) << "made at its first use";

    // A double click on an entry: its issue at its first page, the entry marked beside it.
    ui.pagina->setCurrentWidget(ui.tab_filter);
    int row = 2;
    // Looks for the entry by its page text; the check after the loop catches the case that no row
    // has it.
    while (row < ui.data->rowCount() && ui.data->cell(2, row) != "12-15")
        ++row;
    ASSERT_LT(row, ui.data->rowCount());
    double_click(ui.data->viewport(), ui.data->cellRect(4, row).center());
    waitForIndex();
    PdfViewer *viewer = window->pdf_viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->document_path(), pdfs() + "Zemlo012.pdf");
    EXPECT_EQ(viewer->current_page(), 12);
    EXPECT_EQ(viewer->page_count(), 30);
    EXPECT_TRUE(markedTitle().contains("Noorwegen")) << markedTitle().toStdString();
    EXPECT_EQ(viewer->index_list()->count(), 3) << "the index of Zemlo 12 only";

    // A click beside the page jumps to the entry.
    clickSideEntry("Zweden");
    // The jump stays within the same document, from page 12 to the first page of the clicked
    // entry.
    EXPECT_EQ(viewer->current_page(), 20);
    EXPECT_TRUE(markedTitle().contains("Zweden"));

    // A cover click in "Open document" mode: the same window, the issue's first page.
    window->cover_page()->set_open_cover_type_index(0);
    // Newest first the covers are Zemlo 13, 12 and 7, so position 2 is Zemlo 7.
    const QPoint zemlo7 = ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(0, 2)).center();
    QTest::mouseClick(ui.zemlogrid->viewport(), Qt::LeftButton, {}, zemlo7);
    waitForIndex();
    // The same pointer: another document replaces the one shown and no second window appears.
    EXPECT_EQ(window->pdf_viewer(), viewer);
    EXPECT_EQ(viewer->document_path(), pdfs() + "Zemlo007.pdf");
    // The entry of Zemlo 7 is at page 5, but a cover click opens the issue at its beginning.
    EXPECT_EQ(viewer->current_page(), 1);
    EXPECT_EQ(viewer->index_list()->count(), 1);

    // The forum list's button: the page of the entry the member is mentioned in.
    ui.pagina->setCurrentWidget(ui.tab_digital);
    ASSERT_EQ(ui.data3->cellText(3, 1), "Dirk");
    QTest::mouseClick(ui.data3->viewport(), Qt::LeftButton, {},
                      ui.data3->visualItemRect(ui.data3->item(0, 0)).center());
    // The member's row refers to entry 3 of Zemlo 12, whose first page is 20.
    EXPECT_EQ(viewer->document_path(), pdfs() + "Zemlo012.pdf");
    EXPECT_EQ(viewer->current_page(), 20);

    // The setup page's test button, at page 10 of whichever issue it picks.
    ui.pagina->setCurrentWidget(ui.tab_setup);
    // With a single issue left, the random choice must be Zemlo 7; page 10 is its last page.
    archive().set_issues({Issue{"Zemlo 7", {}, true}});
    QTest::mouseClick(ui.test_pdf_reader_pagina, Qt::LeftButton);
    EXPECT_EQ(viewer->document_path(), pdfs() + "Zemlo007.pdf");
    EXPECT_EQ(viewer->current_page(), 10);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(opened.isEmpty()) << "no other program was asked";
}

TEST_F(BuiltInViewTest, AFileThatCannotBeShownIsNamedAndTheViewGoesOn) {
    startWithView();
    // Zemlo 12 has 30 pages, so 99 is brought back to 30.
    window->opener().get_pdf("Zemlo 12", "99");
    PdfViewer *viewer = window->pdf_viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->current_page(), 30) << "a page beyond the last opens the last";

    window->opener().get_pdf("Zemlo 13", "2"); // not a PDF inside
    // Removed after the window has started, so the program may still believe the file is there.
    ASSERT_TRUE(QFile::remove(pdfs() + "Zemlo007.pdf"));
    window->opener().get_pdf("Zemlo 7", "2"); // gone since the start
    // The two lists are joined with the errors in front, since this test asks what was said and
    // not through which of the two it came.
    const QStringList said = errors + messages;
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains(pdfs() + "Zemlo013.pdf")) << said[0].toStdString();
    EXPECT_TRUE(said[1].contains(pdfs() + "Zemlo007.pdf")) << said[1].toStdString();
    EXPECT_TRUE(said[1].contains("bestaat niet")) << said[1].toStdString();

    // After two failures the view must still open a document, with its page and its marked entry.
    window->opener().get_pdf("Zemlo 12", "3");
    waitForIndex();
    EXPECT_EQ(viewer->document_path(), pdfs() + "Zemlo012.pdf");
    EXPECT_EQ(viewer->current_page(), 3);
    EXPECT_TRUE(markedTitle().contains("Inleiding")) << markedTitle().toStdString();
}

TEST_F(BuiltInViewTest, TheExternalChoiceStartsTheReaderInstead) {
    startWithView();
    setReader(fakeReader());
    ui.pdf_met_pagina->setText("-p #");
    ui.pdf_extern->click();
    window->opener().get_pdf("Zemlo 12", "12");
    EXPECT_EQ(readerCalls(1), QList<QStringList>({{"-p", "12", pdfs() + "Zemlo012.pdf"}}));
    // The choice is made before the first opening, so the built-in view must not even be created.
    EXPECT_EQ(window->pdf_viewer(), nullptr);
    // Switching back works without a restart, while the reader and its template are still filled
    // in.
    ui.pdf_ingebouwd->click();
    window->opener().get_pdf("Zemlo 12", "12");
    ASSERT_NE(window->pdf_viewer(), nullptr);
    EXPECT_EQ(window->pdf_viewer()->current_page(), 12);
    // The second opening went to the view alone, so no new call of the reader may have been
    // recorded.
    EXPECT_EQ(readerCalls(0), QList<QStringList>());
}

} // namespace
