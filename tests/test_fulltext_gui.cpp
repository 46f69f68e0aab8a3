/*
 * Drives the page that searches the text of PDFs, from marking a snippet's words to opening a hit,
 * through the widgets of the real main window. The first tests call the text helpers without a
 * window. Those after them write an archive, its PDFs and a setup file to disk, start the window,
 * build the index with the button, then type searches and read the table. That order matters: the
 * files must be there before the window starts. Errors and messages are collected in two lists,
 * and the tests check these lists too, so an unexpected one fails a test.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "archive/pdf_names.h"
#include "archive/settings_format.h"
#include "db/index_entry.h"
#include "demo_data.h"
#include "fake_reader.h"
#include "fixture_db.h"
#include "fulltext/fulltext_page.h"
#include "grids/index_grid.h"
#include "hostile_texts.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"
#include "pdf_fixtures.h"
#include "viewer/pdf_viewer.h"

using namespace zemlo;

namespace {

// --- what the page shows of a hit, without a window -----------------------------------------

TEST(FulltextTexts, MarkedSnippetsGiveTextAndMarks) {
    // The marks come out as pairs of start and length, counted in the text after the mark
    // characters are taken out. In "een [foto] met [licht]" the text before "licht" is "een foto
    // met ", 13 characters, so its pair is {13, 5}.
    const QChar s(fulltext::kMarkStart), e(fulltext::kMarkEnd);
    struct Case {
        const char *what;
        QString snippet, text;
        QList<QPair<int, int>> marks;
    };
    // Unbalanced marks must still give a usable result. A start without an end runs to the end of
    // the text, an end without a start is dropped, an empty pair leaves no mark, and a second
    // start inside an open mark does not split it: "a" and "b" become one mark {0, 2}.
    const Case cases[] = {
        {"none", "open diafragma", "open diafragma", {}},
        {"two words",
         QString("een ") + s + "foto" + e + " met " + s + "licht" + e,
         "een foto met licht",
         {{4, 4}, {13, 5}}},
        {"at the start and end", s + QString("foto") + e, "foto", {{0, 4}}},
        {"left open: to the end", QString("ab ") + s + "cd", "ab cd", {{3, 2}}},
        {"stray end and empty mark", QString("ab") + e + s + e + "cd", "abcd", {}},
        {"start twice", s + QString("a") + s + "b" + e, "ab", {{0, 2}}},
    };
    for (const Case &c : cases) {
        // The label of the case is streamed into both checks, because the loop gives every failure
        // the same place in the source.
        const MarkedText marked = marked_text(c.snippet);
        EXPECT_EQ(marked.text, c.text) << c.what;
        EXPECT_EQ(std::vector(marked.marks.begin(), marked.marks.end()),
                  std::vector(c.marks.begin(), c.marks.end()))
            << c.what;
    }
}

// Singular and plural are chosen apart for hits and issues, and zero takes the plural. The "van"
// form appears when fewer rows are shown than were found: 500 of 1234 gives "500 van 1.234", with
// the Dutch point between the thousands.
TEST(FulltextTexts, CountsAreDutchAndSayWhenNotAllAreShown) {
    struct Case {
        int shown, hits, files;
        const char *text;
    };
    for (const Case &c :
         {Case{1, 1, 1, "1 treffer in 1 nummer"}, Case{37, 37, 12, "37 treffers in 12 nummers"},
          Case{0, 0, 0, "0 treffers in 0 nummers"},
          Case{500, 1234, 87, "500 van 1.234 treffers in 87 nummers"}})
        EXPECT_EQ(fulltext_count_text(c.shown, c.hits, c.files), c.text) << c.text;
}

// The built-in view gets words without search syntax: the star and the double quotes go, while a
// phrase stays one entry. Blank entries and a lone star leave nothing, and of words that differ in
// case only the first spelling stays, so "Licht" is kept and "licht" dropped.
TEST(FulltextTexts, TheViewSearchesThePlainWords) {
    EXPECT_EQ(view_search_words({"foto*", "\"zwart wit\"", "Licht", "licht", " ", "\"*\""}),
              QStringList({"foto", "zwart wit", "Licht"}));
}

// --- the page in the main window --------------------------------------------------------------

void write_pdf(const QString &path, const QStringList &pages) {
    // An ASSERT returns from this function only. The test is marked as failed, but the caller goes
    // on with the next file.
    ASSERT_TRUE(written_text_pdf(path, pages));
}

// Three issues with PDFs, a PDF of no issue and one that cannot be read. "sluitertijd" is on
// pages of every readable file; the index of Zemlo 2 holds its pages 1-2 and 3, not 4.
class FulltextPageTest : public MainWindowTest {
  protected:
    // The base class prepares its part first, then the folders are added. Tests that write their
    // own PDFs rather than call makeArchive() rely on "pdf" being there.
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir(dir.path()).mkpath("pdf");
        QDir(dir.path()).mkpath("calls");
    }
    // Ends in a slash, so a file name can be appended as it is, and the result compares equal to
    // the paths the viewer and the reader are given.
    QString pdfs() const { return dir.filePath("pdf") + '/'; }

    // Can be called more than once in a test: the old database folder is removed first, and the
    // PDF folder is made again in case the test deleted it. Call it before start(). In the entries
    // a last page of 0 means the first page only, so "Noorwegen" covers page 3 alone, and page 4
    // of Zemlo 2 belongs to no entry.
    void makeArchive() {
        QDir(dir.filePath("zemlo_db")).removeRecursively();
        QDir(dir.path()).mkpath("pdf");
        writeArchive(
            3, "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
               "zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES "
               "('001', 'Zemlo 1', 1, 2, 3, 'Portret', 'Licht bij het venster', '', '', '&An&'),"
               "('002', 'Zemlo 2', 1, 1, 2, 'Techniek', 'Korte sluitertijden', '', '', "
               "'&An Smit&Bo de Wit&'),"
               "('002', 'Zemlo 2', 2, 3, 0, 'Reis', 'Noorwegen', '', '', '&Cees&'),"
               "('003', 'Zemlo 3', 1, 1, 0, 'Nieuws', 'Kort', '', '', '')");
        // "portret" is on pages 2 and 3, both within the entry for pages 2-3. Only page 3 has
        // "studio", which lets a search exclude one of the two.
        write_pdf(pdfs() + "Zemlo001.pdf", {"voorplat", "portret bij licht van het venster",
                                            "portret in de studio", "achterplat"});
        // "sluitertijd" is on all four pages, in three situations: pages 1 and 2 share one entry,
        // page 3 has its own, page 4 has none. With one page each in Zemlo003.pdf and Extra.pdf
        // this makes the six hits that many tests count on.
        write_pdf(pdfs() + "Zemlo002.pdf",
                  {"over de sluitertijd en het diafragma", "sluitertijd en statief",
                   "fjorden van Noorwegen, lange sluitertijd",
                   "colofon: sluitertijd van de redactie"});
        // The entry covers page 1 only, so a hit for "zwart wit" on page 2 is outside the index
        // though its issue is known.
        write_pdf(pdfs() + "Zemlo003.pdf", {"nieuws: sluitertijd kort", "zwart wit"});
        // The word four times and nothing else makes this the most relevant page. It is still one
        // row, since a hit is a page and not an occurrence.
        write_pdf(pdfs() + "Extra.pdf", {"sluitertijd sluitertijd sluitertijd sluitertijd"});
        // Has the header of a PDF and no content, so reading it fails. It counts among the files a
        // build has to read, but not among those that can be searched.
        fake::write_file(pdfs() + "kapot.pdf", "%PDF-1.4 niets meer");
        // The setup tells the window where the PDFs are. A test that wants another folder writes
        // this file again before start().
        demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", pdfs(), true);
    }

    FulltextPage *page() { return window->fulltext_page(); }
    // Finds a widget of the window by its object name and type. An ASSERT cannot be used in a
    // function that returns a value, so a wrong name is reported here and null is returned.
    template <class T> T *control(const char *name) {
        T *found = window->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QWidget *tab() { return control<QWidget>("tab_fulltext"); }
    QLineEdit *field() { return control<QLineEdit>("zoek_pdf"); }
    QTableWidget *hitList() { return control<QTableWidget>("treffers"); }
    QString notice() { return control<QLabel>("melding")->text(); }
    QPushButton *buildButton() { return control<QPushButton>("maak_index"); }

    // Widgets on a tab that is not the current one are not visible, so this must come before any
    // check of isVisible() on the page or a click on its button.
    void showPage() {
        ui.pagina->setCurrentWidget(tab());
        ASSERT_EQ(ui.pagina->tabText(ui.pagina->currentIndex()), "Zoek in PDF's");
    }

    // Waits for the build to end; answers the most files it had to read, as its bar showed.
    int waitForBuild() {
        // The maximum is sampled at each poll before the check whether the build has ended, so it
        // is read at least once even when the build is already over. The highest value is kept,
        // whatever the bar shows afterwards. An update with nothing to read answers 0. Waiting
        // also runs the event loop.
        auto *bar = control<QProgressBar>("tekstindex_balk");
        int most = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                most = qMax(most, bar->maximum());
                return !window->text_search().building();
            },
            120000));
        return most;
    }

    // Needs a started window and a state in which the page offers a build. It returns when the
    // build has ended, so a search may follow directly.
    void buildWithButton() {
        showPage();
        ASSERT_TRUE(buildButton()->isVisible());
        QTest::mouseClick(buildButton(), Qt::LeftButton);
        waitForBuild();
    }

    // Typed as a user types, Enter searches.
    void search(const QString &text) {
        // Keys are typed into what the field already holds, so a search left from before has to be
        // cleared first.
        field()->clear();
        QTest::keyClicks(field(), text);
        QTest::keyClick(field(), Qt::Key_Return);
    }

    // The archive's index built and searched for "sluitertijd", newest issue first: six hits.
    void searchBuiltIndexNewestFirst() {
        // The rows are then fixed, and tests address them by number: 0 is Zemlo 3 page 1, rows 1
        // to 4 are Zemlo 2 pages 1 to 4, and 5 is Extra.pdf. Call it within
        // ASSERT_NO_FATAL_FAILURE, because a failed ASSERT in here does not end the test itself.
        makeArchive();
        start();
        buildWithButton();
        control<QRadioButton>("volgorde_nieuw")->click();
        search("sluitertijd");
        ASSERT_EQ(hitList()->rowCount(), 6);
    }

    // Each row as "issue|page|subject|title|authors".
    QStringList hits() {
        QStringList result;
        QTableWidget *list = hitList();
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            // Column 2, the snippet, is left out; tests look at it apart. A cell without an item
            // reads as empty, so a missing entry does not stop the listing.
            for (int c : {0, 1, 3, 4, 5})
                cells << (list->item(r, c) ? list->item(r, c)->text() : QString());
            // Empty cells are dropped from the end only, and the first three always stay. A page
            // without an entry thus gives "Zemlo 2|4|buiten de index", while an empty cell in the
            // middle would still show as two bars in a row.
            while (cells.size() > 3 && cells.last().isEmpty())
                cells.removeLast();
            result << cells.join('|');
        }
        return result;
    }

    // The point is in the coordinates of the viewport, so clicks must be sent to viewport() and
    // not to the table. Asking for it may scroll the list, which makes a point asked for earlier
    // out of date. The cell must have an item.
    QPoint cellCenter(int row, int col) {
        QTableWidget *list = hitList();
        list->scrollToItem(list->item(row, col));
        return list->visualItemRect(list->item(row, col)).center();
    }
};

// Follows the page through its states: no index yet, building, built with one failed file, then
// searches. The later parts use the index of the first, so their order matters.
TEST_F(FulltextPageTest, BuildsThroughTheButtonAndFindsPagesWithTheirEntries) {
    makeArchive();
    start();
    EXPECT_FALSE(window->text_search().building()) << "no index yet: nothing to update at start-up";
    showPage();
    EXPECT_TRUE(notice().contains("nog niet geïndexeerd")) << notice().toStdString();
    EXPECT_EQ(buildButton()->text(), "Maak de index");
    EXPECT_FALSE(QFile::exists(window->text_search().index_path())) << "looking makes no index";

    QWidget *progress = control<QWidget>("tekstindex_voortgang");
    EXPECT_TRUE(window->statusBar()->isAncestorOf(progress));
    EXPECT_FALSE(progress->isVisible());
    // The two checks after the click come before any wait, so the build must count as running, and
    // its progress be shown, as soon as the button is clicked.
    QTest::mouseClick(buildButton(), Qt::LeftButton);
    EXPECT_TRUE(window->text_search().building());
    EXPECT_TRUE(progress->isVisible()) << "the status bar shows the build";
    // Three issues, Extra.pdf and kapot.pdf: the file that turns out to be unreadable is counted
    // as well.
    EXPECT_EQ(waitForBuild(), 5) << "files to read";
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(buildButton()->text(), "Werk de index bij");
    EXPECT_EQ(window->statusBar()->currentMessage(),
              "De index van de PDF-tekst is bijgewerkt; één PDF kon niet gelezen worden (zie "
              "\"Zoek in PDF's\").");
    // The file that cannot be read is listed with why.
    auto *failed = control<QListWidget>("mislukt");
    EXPECT_TRUE(failed->isVisible());
    ASSERT_EQ(failed->count(), 1);
    EXPECT_TRUE(failed->item(0)->text().startsWith("kapot.pdf: "))
        << failed->item(0)->text().toStdString();
    // Longer than the name and colon alone, so a reason must follow; its wording is left open.
    EXPECT_GT(failed->item(0)->text().size(), QString("kapot.pdf: ").size());
    // One unreadable PDF is told in the status bar and in the list on the page. It must not raise
    // an error or a message.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Newest issue first, pages in order; the file of no issue last, by its name.
    control<QRadioButton>("volgorde_nieuw")->click();
    search("sluitertijd");
    EXPECT_EQ(hits(), QStringList({"Zemlo 3|1|Nieuws|Kort",
                                   "Zemlo 2|1|Techniek|Korte sluitertijden|An Smit, Bo de Wit",
                                   "Zemlo 2|2|Techniek|Korte sluitertijden|An Smit, Bo de Wit",
                                   "Zemlo 2|3|Reis|Noorwegen|Cees", "Zemlo 2|4|buiten de index",
                                   "Extra.pdf|1|buiten de index"}));
    // The number of issues counts files with a hit: Zemlo 3, Zemlo 2 and Extra.pdf, though the
    // last is no issue. Zemlo 1 does not hold the word.
    EXPECT_EQ(control<QLabel>("aantal")->text(), "6 treffers in 3 nummers");
    // Every snippet marks the word found, and only it.
    for (int r = 0; r < hitList()->rowCount(); ++r) {
        QTableWidgetItem *item = hitList()->item(r, 2);
        // The marks are stored beside the text under this role as one flat list: start, length,
        // start, length. That is why the loop takes steps of two. Without the check that the list
        // has content, an unmarked snippet would pass, since the loop would not run at all.
        const QList<int> marks = item->data(Qt::UserRole + 1).value<QList<int>>();
        ASSERT_FALSE(marks.isEmpty()) << "row " << r;
        for (int i = 0; i + 1 < marks.size(); i += 2)
            EXPECT_EQ(item->text().mid(marks[i], marks[i + 1]).toLower(), "sluitertijd");
    }

    // Most relevant first: the page that holds nothing but the word.
    control<QRadioButton>("volgorde_relevant")->click();
    const QStringList relevant = hits();
    ASSERT_EQ(relevant.size(), 6) << "the order changed, the search stays";
    EXPECT_EQ(relevant.first(), "Extra.pdf|1|buiten de index");

    // Phrases, prefixes and exclusions, as typed.
    struct Case {
        const char *typed;
        QStringList hits;
        const char *count;
    };
    // "portret" is on pages 2 and 3 of Zemlo 1, and "-studio" takes page 3 away. The star lets
    // "fjord" find "fjorden". A phrase needs its words in the order typed, so "wit zwart" finds
    // nothing although "zwart wit" is there.
    const Case cases[] = {
        {"portret -studio",
         {"Zemlo 1|2|Portret|Licht bij het venster|An"},
         "1 treffer in 1 nummer"},
        {"\"zwart wit\"", {"Zemlo 3|2|buiten de index"}, "1 treffer in 1 nummer"},
        {"fjord*", {"Zemlo 2|3|Reis|Noorwegen|Cees"}, "1 treffer in 1 nummer"},
        {"\"wit zwart\"", {}, "0 treffers in 0 nummers"},
    };
    for (const Case &c : cases) {
        search(c.typed);
        EXPECT_EQ(hits(), c.hits) << c.typed;
        EXPECT_EQ(control<QLabel>("aantal")->text(), c.count) << c.typed;
    }
    // With nothing but an excluded word there is nothing to look for. The list becomes empty and
    // the label that normally holds the count gives the reason; this is not an error.
    search("-studio");
    EXPECT_TRUE(hits().isEmpty());
    EXPECT_FALSE(control<QLabel>("aantal")->text().isEmpty()) << "says why nothing is searched";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Reading the entries beside the hits must not leave the archive's shared connection open.
    EXPECT_FALSE(archive().DBconnect.Connected());
}

// Enter, a double click and the menu open a hit at its page: in the built-in view with its
// search showing the words, or in the reader with the page.
TEST_F(FulltextPageTest, OpensAHitAtItsPageInTheViewOrTheReader) {
    ASSERT_NO_FATAL_FAILURE(searchBuiltIndexNewestFirst());

    // Row 3 is page 3 of Zemlo 2. A page in the middle shows that the viewer goes to the hit and
    // does not simply open at the start.
    double_click(hitList()->viewport(), cellCenter(3, 2));
    PdfViewer *viewer = window->pdf_viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->document_path(), pdfs() + "Zemlo002.pdf");
    EXPECT_EQ(viewer->issue_name(), "Zemlo 2");
    EXPECT_EQ(viewer->current_page(), 3);
    auto *view_field = viewer->findChild<QLineEdit *>("zoek_tekst");
    ASSERT_NE(view_field, nullptr);
    EXPECT_EQ(view_field->text(), "sluitertijd");
    auto *view_status = viewer->findChild<QLabel *>("zoek_status");
    ASSERT_NE(view_status, nullptr);
    // The view searches its file beside the window.
    EXPECT_TRUE(QTest::qWaitFor([view_status] { return !view_status->text().startsWith("Zoeken"); },
                                10000));
    // The viewer counts the pages of its hits from 0, while current_page() and the table count
    // from 1.
    const auto hit_pages = [viewer] {
        std::vector<int> pages;
        for (const PdfPageView::Hit &hit : viewer->page_view()->hits())
            pages.push_back(hit.page + 1);
        return pages;
    };
    EXPECT_EQ(hit_pages(), std::vector<int>({1, 2, 3, 4})) << "every hit of the file is marked";
    // An index into the list of hits, not a page number. It is checked against 0 before it is used
    // as a subscript. Here the hits are on pages 1, 2, 3 and 4, so the hit on page 3 has index 2.
    const int current = viewer->page_view()->current_hit();
    ASSERT_GE(current, 0);
    EXPECT_EQ(hit_pages()[current], 3) << "the current hit is on the page opened";
    viewer->findChild<QPushButton *>("zoek_volgende")->click();
    EXPECT_EQ(viewer->current_page(), 4) << "Volgende goes on through the hits";

    // Enter on a row opens it too; a file of no issue is named by its file name.
    hitList()->setFocus();
    // Row 5 is Extra.pdf. The same viewer is expected to change to the new document, which is why
    // the pointer from before is still used.
    hitList()->setCurrentCell(5, 2);
    QTest::keyClick(hitList(), Qt::Key_Return);
    EXPECT_EQ(viewer->document_path(), pdfs() + "Extra.pdf");
    EXPECT_EQ(viewer->issue_name(), "Extra.pdf");
    EXPECT_EQ(viewer->current_page(), 1);

    // Several words: each is marked in the view.
    search("sluitertijd diafragma");
    // Both words must be on the same page, and only page 1 of Zemlo 2 has the two.
    ASSERT_EQ(hits(), QStringList({"Zemlo 2|1|Techniek|Korte sluitertijden|An Smit, Bo de Wit"}));
    double_click(hitList()->viewport(), cellCenter(0, 0));
    EXPECT_EQ(viewer->document_path(), pdfs() + "Zemlo002.pdf");
    EXPECT_EQ(viewer->current_page(), 1);
    EXPECT_EQ(view_field->text(), "sluitertijd diafragma");
    EXPECT_TRUE(QTest::qWaitFor([view_status] { return !view_status->text().startsWith("Zoeken"); },
                                10000));
    // The view marks the words separately, also on pages that hold only one of them. Page 1
    // appears twice, for "sluitertijd" and "diafragma", and pages 2 to 4 once for "sluitertijd".
    // The current hit is the first one on the page opened, index 0.
    EXPECT_EQ(hit_pages(), std::vector<int>({1, 1, 2, 3, 4}));
    EXPECT_EQ(viewer->page_view()->current_hit(), 0);

    // The reader, as the setup says, at the page.
    ui.pdf_extern->click();
    setReader(fake::make_reader(QDir(dir.path())));
    // The "#" stands for the page number, and the text is split into separate arguments: a hit on
    // page 3 gives "-page" and "3", followed by the path of the file.
    ui.pdf_met_pagina->setText("-page #");
    search("fjord*");
    ASSERT_EQ(hitList()->rowCount(), 1);
    double_click(hitList()->viewport(), cellCenter(0, 1));
    EXPECT_EQ(fake::reader_calls(QDir(dir.path()), 1),
              QList<QStringList>({{"-page", "3", pdfs() + "Zemlo002.pdf"}}));
    // The viewer still stands at page 1 from the search before, while this hit is on page 3. Had
    // it been opened in the view as well, the page would have changed.
    EXPECT_EQ(viewer->current_page(), 1) << "not in the view";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A hit's file must still be in the PDF folder, and a name in the index file never reaches out
// of it.
TEST_F(FulltextPageTest, AHitOutsideThePdfFolderIsNeverOpened) {
    makeArchive();
    start();
    buildWithButton();
    {
        // The row is stored directly in the index file, in a block of its own so that this second
        // connection is closed before the page searches. The path leads to a PDF that does exist,
        // so what is refused here is the name and not a missing file.
        fulltext::TextIndex index(window->text_search().index_path());
        index.store_pages({"../pdf/Zemlo002.pdf", 10, 1}, {{1, "ontsnapping naar buiten"}});
    }
    search("ontsnapping");
    // The name is shown as stored and is not matched to an issue. Page 1 of Zemlo 2 has an entry,
    // yet this row says "buiten de index".
    ASSERT_EQ(hits(), QStringList({"../pdf/Zemlo002.pdf|1|buiten de index"}));
    double_click(hitList()->viewport(), cellCenter(0, 2));
    // The viewer is null until a first PDF is opened in it, so this shows that nothing was opened.
    EXPECT_EQ(window->pdf_viewer(), nullptr);

    search("sluitertijd");
    ASSERT_EQ(hitList()->rowCount(), 6);
    // Removed after the build and without an update, so the index still finds its page.
    ASSERT_TRUE(QFile::remove(pdfs() + "Extra.pdf"));
    // No order was chosen in this test, so the row is looked up by its name instead of a fixed
    // number.
    const int row = hitList()->findItems("Extra.pdf", Qt::MatchExactly).value(0)->row();
    double_click(hitList()->viewport(), cellCenter(row, 2));
    EXPECT_EQ(window->pdf_viewer(), nullptr);
    // One message for both double clicks together, and it is about Extra.pdf: the name that led
    // out of the folder was passed over without a message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Extra.pdf staat niet meer in de PDF-map"))
        << messages[0].toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The archive's index is read for the entries beside the hits; when it cannot be, the hits still
// show, without entries, and the error is told once.
TEST_F(FulltextPageTest, AnArchiveIndexThatCannotBeReadCostsOnlyTheEntries) {
    makeArchive();
    start();
    buildWithButton();
    {
        // The block closes this connection before the search. The database still opens afterwards,
        // but the query for the entries fails on the missing table.
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("ALTER TABLE zemlo_inhoud RENAME TO weg");
    }
    search("sluitertijd");
    ASSERT_EQ(hitList()->rowCount(), 6);
    EXPECT_EQ(hitList()->item(0, 0)->text().isEmpty(), false);
    // A null item differs from the text "buiten de index": that text says that the page has no
    // entry, which is not known when the entries could not be read.
    for (int row = 0; row < hitList()->rowCount(); ++row)
        EXPECT_EQ(hitList()->item(row, 3), nullptr) << "row " << row << ": no entry, not outside";
    // Six rows need entries, but the failure is reported once and not for each row or issue.
    EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"no such table: zemlo_inhoud"}));
    EXPECT_FALSE(archive().DBconnect.Connected());
}

TEST_F(FulltextPageTest, RightClickOpensOrShowsTheIssuesIndex) {
    ASSERT_NO_FATAL_FAILURE(searchBuiltIndexNewestFirst());

    // The last argument is the menu entry to choose, counted from 0; -1 chooses none and only
    // gives the labels. "(uit)" marks an entry that cannot be chosen.
    EXPECT_EQ(chooseFromContextMenu(hitList()->viewport(), cellCenter(5, 2), -1),
              QStringList({"Open op pagina 1", "Toon index van dit nummer (uit)"}))
        << "a file of no issue has no index";

    chooseFromContextMenu(hitList()->viewport(), cellCenter(4, 2), 0);
    ASSERT_NE(window->pdf_viewer(), nullptr);
    EXPECT_EQ(window->pdf_viewer()->document_path(), pdfs() + "Zemlo002.pdf");
    EXPECT_EQ(window->pdf_viewer()->current_page(), 4);

    // Row 1 is a hit in Zemlo 2. Entry 1 opens the overview, which must then be limited to that
    // issue.
    EXPECT_EQ(chooseFromContextMenu(hitList()->viewport(), cellCenter(1, 2), 1),
              QStringList({"Open op pagina 1", "Toon index van dit nummer"}));
    TIndex_overzicht *overview = window->overview();
    EXPECT_TRUE(overview->isVisible());
    auto *grid = overview->findChild<IndexGrid *>("data");
    ASSERT_NE(grid, nullptr);
    // The overview fills when it becomes the active window.
    EXPECT_TRUE(QTest::qWaitFor([grid] { return grid->rowCount() > 2; }, 5000));
    QStringList issues;
    // The rows of data start at 2, and cell() takes the column first. Blank cells are skipped and
    // each name is collected once, so a single "Zemlo 2" proves that no other issue is listed.
    for (int row = 2; row < grid->rowCount(); ++row)
        if (!grid->cell(1, row).isEmpty() && !issues.contains(grid->cell(1, row)))
            issues << grid->cell(1, row);
    EXPECT_EQ(issues, QStringList({"Zemlo 2"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Ctrl+F reaches the field on this page, Enter searches, Down goes to the hits, Enter opens one.
TEST_F(FulltextPageTest, KeysReachTheFieldTheHitsAndOpenOne) {
    makeArchive();
    Tzemlo_index_input &w = start();
    buildWithButton();
    // Qt gives keyboard focus only within the active window; without this the checks of
    // focusWidget() would find nothing.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    hitList()->setFocus();
    QTest::keyClick(hitList(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), "portret");
    QTest::keyClick(field(), Qt::Key_Return);
    // Pages 2 and 3 of Zemlo 1. Which comes first depends on the order in force, so the page
    // number of row 0 is read from the table before Enter and compared with the page opened.
    ASSERT_EQ(hitList()->rowCount(), 2);
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), hitList());
    EXPECT_EQ(hitList()->currentRow(), 0);
    const QString first = hitList()->item(0, 1)->text();
    QTest::keyClick(hitList(), Qt::Key_Return);
    ASSERT_NE(window->pdf_viewer(), nullptr);
    EXPECT_EQ(window->pdf_viewer()->document_path(), pdfs() + "Zemlo001.pdf");
    EXPECT_EQ(QString::number(window->pdf_viewer()->current_page()), first);
}

// The words found are drawn on the search mark's colour in the snippet, nowhere else.
TEST_F(FulltextPageTest, TheWordsFoundAreMarkedInTheSnippets) {
    makeArchive();
    start();
    buildWithButton();
    search("fjord*");
    ASSERT_EQ(hitList()->rowCount(), 1);
    QTableWidget *list = hitList();
    const QImage shot = list->viewport()->grab().toImage();
    const auto marked_pixels = [&](int col) {
        // The cell may reach beyond the part of the list in sight, so it is cut to the image
        // before pixels are read. The result is the smallest rectangle around all pixels in the
        // mark's colour, and stays empty when there are none.
        const QRect cell = list->visualItemRect(list->item(0, col)).intersected(shot.rect());
        QRect marked;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (shot.pixelColor(x, y) == GridCellPainter::kMarkColor)
                    marked |= QRect(x, y, 1, 1);
        return marked;
    };
    const QRect mark = marked_pixels(2);
    ASSERT_FALSE(mark.isEmpty()) << "no mark drawn";
    // "fjorden" of "fjorden van Noorwegen, lange sluitertijd": one word's width, at the start.
    const QFontMetrics metrics(list->font());
    // The whole word is marked and not just the "fjord" that was typed. A few pixels of difference
    // are allowed between the measured text and the drawn mark.
    EXPECT_NEAR(mark.width(), metrics.horizontalAdvance("fjorden"), 4);
    EXPECT_TRUE(marked_pixels(4).isEmpty());
    EXPECT_TRUE(marked_pixels(1).isEmpty());
}

// Of a long list the snippets in sight are made at once, the others as they come into sight,
// each of its own page.
TEST_F(FulltextPageTest, SnippetsAreMadeAsTheirRowsComeIntoSight) {
    makeArchive();
    QStringList pages;
    // Each page carries its own number, so a snippet taken from the page of another row can be
    // recognised.
    for (int p = 1; p <= 150; ++p)
        pages << QString("herhaling op blad %1 van het boek").arg(p);
    write_pdf(pdfs() + "Lang.pdf", pages);
    start();
    buildWithButton();
    control<QRadioButton>("volgorde_nieuw")->click();
    search("herhaling");
    QTableWidget *list = hitList();
    ASSERT_EQ(list->rowCount(), 150);
    const auto snippet = [list](int row) {
        QTableWidgetItem *item = list->item(row, 2);
        return item ? item->text() : QString();
    };
    // True when the snippet has exactly one mark, the mark covers the word, and the text is of the
    // row's own page. The spaces around the number matter: without them page 7 would also be found
    // in "blad 70".
    const auto marked_here = [&](int row) {
        const QTableWidgetItem *item = list->item(row, 2);
        const QList<int> marks =
            item ? item->data(Qt::UserRole + 1).value<QList<int>>() : QList<int>();
        const QString page = list->item(row, 1)->text();
        return marks.size() == 2 && snippet(row).mid(marks[0], marks[1]) == "herhaling" &&
               snippet(row).contains(" blad " + page + " ");
    };
    // The row at the lowest pixel of the viewport, even if it is only partly in sight. rowAt()
    // gives -1 where there is no row, which the next check rules out.
    const int in_sight = list->rowAt(list->viewport()->height() - 1);
    ASSERT_GT(in_sight, 0);
    for (int r = 0; r <= in_sight; ++r)
        EXPECT_TRUE(marked_here(r)) << "row " << r << ": " << snippet(r).toStdString();
    EXPECT_TRUE(snippet(149).isEmpty()) << "not made before it is seen";

    list->scrollToBottom();
    // After the jump the first row in sight is the one at pixel 0. From there to row 149 the
    // snippets must be there without any further wait.
    for (int r = list->rowAt(0); r < 150; ++r)
        EXPECT_TRUE(marked_here(r)) << "row " << r << ": " << snippet(r).toStdString();
    // Then back to the middle: scrolling by code in either direction must fill a row just as
    // scrolling to the end does.
    list->scrollToItem(list->item(75, 0));
    EXPECT_TRUE(marked_here(75)) << snippet(75).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The articles of the hits are read from the index of the issues of the rows in sight (and a
// screen below), not of every issue with a hit; the others come as their rows come into sight.
TEST_F(FulltextPageTest, ArticlesAreReadForTheRowsInSightOnly) {
    constexpr int kIssues = 80;
    QStringList names, rows_sql;
    for (int i = 1; i <= kIssues; ++i) {
        // Two entries per issue, the second for pages 2 to 3. The first arg() fills every %1 with
        // the three-digit number and the second every %2 with the plain one: issue 7 becomes '007'
        // and 'Zemlo 7'. The PDF has its rare word on page 2, so "Artikel 7" is the entry expected
        // beside it.
        names << QString("Zemlo %1").arg(i);
        rows_sql << QString("('%1', 'Zemlo %2', 1, 1, 0, 'Voorwoord', 'Welkom %2', '', '', ''), "
                            "('%1', 'Zemlo %2', 2, 2, 3, 'Reis', 'Artikel %2', '', '', '&An&')")
                        .arg(QString::asprintf("%03d", i))
                        .arg(i);
        write_pdf(pdfs() + QString::asprintf("Zemlo%03d.pdf", i),
                  {"voorplat", QString("zeldzaam woord in nummer %1").arg(i), "achterplat"});
    }
    writeArchive(kIssues, "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, "
                          "zemlo_tot, zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, "
                          "zemlo_auteur) VALUES " +
                              rows_sql.join(", "));
    demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", pdfs(), true);
    start();
    buildWithButton();
    QSet<QString> read;
    // Collects the name of every issue whose entries are read. It is set after the build, so only
    // the reads for the list are counted.
    set_entry_read_hook([&](const QString &issue) { read.insert(issue); });
    control<QRadioButton>("volgorde_nieuw")->click();
    search("zeldzaam");
    QTableWidget *list = hitList();
    ASSERT_EQ(list->rowCount(), kIssues);
    const int last_in_sight = list->rowAt(list->viewport()->height() - 1);
    ASSERT_GT(last_in_sight, 0);
    // Otherwise a screen ahead would reach the end of the list and the test could not tell reading
    // ahead from reading everything. With 20 rows in sight, 40 may be read and the other 40 must
    // not be.
    ASSERT_LT(2 * (last_in_sight + 1), kIssues) << "the list must hold more than two screens";
    const auto shown = [list](int row) {
        QStringList cells;
        for (int c : {0, 1, 3, 4, 5})
            cells << (list->item(row, c) ? list->item(row, c)->text() : QString());
        return cells.join('|');
    };
    // Newest first: row r is issue kIssues - r, its hit on page 2.
    const auto expected = [](int row) {
        return QString("Zemlo %1|2|Reis|Artikel %1|An").arg(kIssues - row);
    };
    for (int r = 0; r <= last_in_sight; ++r)
        EXPECT_EQ(shown(r), expected(r));
    QSet<QString> ahead;
    for (int r = 0; r < 2 * (last_in_sight + 1); ++r)
        ahead.insert(list->item(r, 0)->text());
    // subtract() changes the set itself: the issues that were allowed are taken out and what is
    // left was read too far ahead, which is also what the failure text lists. The set is cleared
    // before its next use.
    EXPECT_TRUE(read.subtract(ahead).isEmpty())
        << "read beyond a screen ahead: " << QStringList(read.values()).join(", ").toStdString();
    EXPECT_EQ(list->item(kIssues - 1, 4), nullptr) << "not read before it is seen";

    read.clear();
    list->scrollToBottom();
    for (int r = list->rowAt(0); r < kIssues; ++r)
        EXPECT_EQ(shown(r), expected(r));
    EXPECT_TRUE(read.contains("Zemlo 1"));
    // Row 40 is issue 80 - 40, so "Zemlo 40" with "Artikel 40".
    list->scrollToItem(list->item(kIssues / 2, 0));
    EXPECT_EQ(shown(kIssues / 2), expected(kIssues / 2));
    // The hook refers to the local set, so it is taken away before the set ceases to exist.
    set_entry_read_hook({});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Without PDFs there is nothing to index: the page says why and offers no build.
TEST_F(FulltextPageTest, SaysWhenThereAreNoPdfs) {
    const QString par = dir.filePath("bin/par");
    struct Case {
        const char *what;
        std::function<void()> before_start, after_start;
        const char *says;
    };
    // before_start changes the files after the archive is written and before the window reads
    // them; after_start works on the open window. The page must give its reason in each case,
    // whether the cause lies in the files or in a setting changed while it runs.
    const Case cases[] = {
        // Nor pdf/ beside the archive, which a setup without a folder would use.
        {"no setup file",
         [&] {
             QFile::remove(par + "/zemlo_index" + kSetupFileEnding);
             QDir(pdfs()).removeRecursively();
         },
         [] {}, "geen PDF-map"},
        {"a folder that is gone",
         [&] { demo::write_setup_file(par, "zemlo_index", dir.filePath("weg"), true); }, [] {},
         "geen PDF-map"},
        {"marked not available", [] {}, [this] { ui.pdf_nok->click(); }, "niet beschikbaar"},
    };
    for (const Case &c : cases) {
        // The window goes first, so that it does not use the files while they are replaced.
        // makeArchive() then restores the folder and setup file that the case before may have
        // removed, so each case starts from the same state.
        window.reset();
        QFile::remove(par + "/zemlo_index" + kSetupFileEnding);
        makeArchive();
        c.before_start();
        start();
        c.after_start();
        showPage();
        EXPECT_TRUE(notice().contains(c.says)) << c.what << ": " << notice().toStdString();
        EXPECT_FALSE(buildButton()->isVisible()) << c.what;
        // The field can still be used without PDFs. A search gives no rows and no error, and does
        // not create an index file either.
        search("sluitertijd");
        EXPECT_EQ(hitList()->rowCount(), 0) << c.what;
        EXPECT_TRUE(errors.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(window->text_search().index_path())) << c.what;
    }
}

// The stop button ends a build; what was read stays, and the next build goes on from there.
TEST_F(FulltextPageTest, StopEndsTheBuildAndKeepsWhatWasRead) {
    makeArchive();
    QStringList pages;
    for (int page = 1; page <= 40; ++page)
        pages << QStringLiteral("blad %1 van een dik nummer vol lange woorden").arg(page);
    // Thirty thick files, Dik10.pdf to Dik39.pdf, keep the build busy long enough to stop it. With
    // the five of the archive that makes 35 files to read.
    for (int issue = 10; issue < 40; ++issue)
        write_pdf(pdfs() + QStringLiteral("Dik%1.pdf").arg(issue), pages);
    start();
    showPage();
    QTest::mouseClick(buildButton(), Qt::LeftButton);
    auto *bar = control<QProgressBar>("tekstindex_balk");
    auto *stop = control<QToolButton>("tekstindex_stop");
    // At least one file must be done before the stop, or there would be nothing to keep. The check
    // below makes sure the build had not already finished by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 1; }, 60000));
    EXPECT_EQ(bar->maximum(), 35);
    ASSERT_LT(bar->value(), bar->maximum()) << "the build ended before it could be stopped";
    EXPECT_TRUE(window->statusBar()->isVisible());
    EXPECT_TRUE(bar->isVisible());
    QTest::mouseClick(stop, Qt::LeftButton);
    // The click only asks for the stop; the state of the page is checked after the build has
    // really ended.
    waitForBuild();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("gestopt"))
        << window->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(notice().contains("nog niet af")) << notice().toStdString();
    // A stopped build is not a finished index, so the button keeps its first text and does not yet
    // offer an update.
    EXPECT_EQ(buildButton()->text(), "Maak de index");
    // What was read can be searched already.
    search("blad");
    EXPECT_GT(hitList()->rowCount(), 0);

    QTest::mouseClick(buildButton(), Qt::LeftButton);
    EXPECT_LT(waitForBuild(), 35) << "the files read before are not read again";
    EXPECT_EQ(buildButton()->text(), "Werk de index bij");
    search("sluitertijd");
    // The thick files do not have this word, so the stopped and resumed build must give the same
    // six hits as one made in a single go.
    EXPECT_EQ(hitList()->rowCount(), 6);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A file that is no index is told in Dutch, naming it; the program goes on, and the page makes
// the index again when asked.
TEST_F(FulltextPageTest, AnIndexThatCannotBeOpenedIsToldAndMadeAgain) {
    makeArchive();
    const QString index = dir.filePath("bin/par/zemlo_index_pdftekst.db");
    // The file needs content for this: SQLite takes an empty file for a new, empty database and
    // would open it without complaint.
    fake::write_file(index,
                     QByteArray("dit is geen index, maar een ander bestand\n").repeated(200));
    start();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(window->text_search().building());
    // At the start the problem is told in the status bar only. The single message counted further
    // down comes from the search, when the user asks for something the index cannot give.
    const QString told = window->statusBar()->currentMessage();
    EXPECT_TRUE(told.contains("zemlo_index_pdftekst.db")) << told.toStdString();
    showPage();
    EXPECT_TRUE(notice().contains("zemlo_index_pdftekst.db")) << notice().toStdString();
    EXPECT_EQ(buildButton()->text(), "Maak de index opnieuw");
    search("sluitertijd");
    EXPECT_EQ(hitList()->rowCount(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("zemlo_index_pdftekst.db")) << messages[0].toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Every other page still works.
    for (int i = 0; i < ui.pagina->count(); ++i)
        ui.pagina->setCurrentIndex(i);
    showPage();

    QTest::mouseClick(buildButton(), Qt::LeftButton);
    waitForBuild();
    search("sluitertijd");
    EXPECT_EQ(hitList()->rowCount(), 6);
    EXPECT_EQ(buildButton()->text(), "Werk de index bij");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// An index damaged within opens, and the first search that meets the damage tells it, once; the
// page then offers to make it again rather than to update it, and no search adds a word.
TEST_F(FulltextPageTest, ADamagedIndexIsToldOnceAndMadeAgain) {
    makeArchive();
    // Pages whose texts fill many of the index's pages, each with a word of its own.
    QStringList long_pages;
    // Each page repeats its two words 120 times, more than 2000 characters, so the ten texts are
    // spread over several pages of the database file. A damaged one then lies among others that
    // are still good.
    for (int i = 1; i <= 10; ++i)
        long_pages
            << (QStringLiteral("woord%1 ").arg(i) + QString("diafragma%1 ").arg(i)).repeated(120);
    write_pdf(pdfs() + "Lang.pdf", long_pages);
    start();
    buildWithButton();
    // The index file must be closed before it is changed on disk.
    window.reset();
    const QString index = dir.filePath("bin/par/zemlo_index_pdftekst.db");
    // The table in which FTS5 keeps the texts themselves. A page from the middle is spoiled, so
    // the start of the file stays intact and the index still opens; the damage shows when a text
    // on that page is read.
    const QList<qint64> leaves = fixture::leaf_pages(index, "page_text_content");
    ASSERT_GE(leaves.size(), 3);
    fixture::spoil_page(index, leaves[leaves.size() / 2]);
    // What the first window told does not count; from here the two lists together must hold one
    // entry.
    messages.clear();
    errors.clear();

    start(); // its update finds nothing to read
    showPage();
    // Which word's text lies on the spoiled page is not known beforehand, so all ten are searched.
    // More than one search may run into the damage, yet it may be told only once.
    for (int i = 1; i <= 10; ++i)
        search(QStringLiteral("woord%1").arg(i));
    // Either list will do, so the two are added up.
    ASSERT_EQ(messages.size() + errors.size(), 1) << (messages + errors).join('\n').toStdString();
    const QString told = messages.isEmpty() ? errors[0] : messages[0];
    EXPECT_TRUE(told.contains("beschadigd")) << told.toStdString();
    EXPECT_TRUE(notice().contains("beschadigd")) << notice().toStdString();
    EXPECT_EQ(buildButton()->text(), "Maak de index opnieuw");
    // kapot.pdf did fail, but reading it again would go into the damaged index, so only making the
    // index anew is offered.
    EXPECT_FALSE(control<QPushButton>("lees_opnieuw")->isVisible());
    search("sluitertijd");
    EXPECT_EQ(messages.size() + errors.size(), 1) << "told once";

    QTest::mouseClick(buildButton(), Qt::LeftButton);
    waitForBuild();
    // Matches whole words, so it finds the one page with "woord5". The total of one is checked
    // again afterwards: making the index anew and searching it must tell nothing more.
    search("woord5");
    EXPECT_EQ(hitList()->rowCount(), 1);
    EXPECT_EQ(buildButton()->text(), "Werk de index bij");
    EXPECT_EQ(messages.size() + errors.size(), 1);
}

// The count is of the PDFs whose text can be searched; those that could not be read are listed
// apart, and are read again on asking, changed or not.
TEST_F(FulltextPageTest, CountsTheSearchableAndReadsFailedOnesAgainOnAsking) {
    makeArchive();
    start();
    buildWithButton();
    EXPECT_EQ(notice(), "4 PDF's in de index.") << "kapot.pdf could not be read";
    EXPECT_EQ(control<QListWidget>("mislukt")->count(), 1);
    auto *again = control<QPushButton>("lees_opnieuw");
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->text(), "Lees mislukte PDF's opnieuw");
    QTest::mouseClick(buildButton(), Qt::LeftButton);
    // The failed file is also skipped: it has not changed since it failed, so a plain update does
    // not try it again.
    EXPECT_EQ(waitForBuild(), 0) << "an update reads no unchanged file";
    QTest::mouseClick(again, Qt::LeftButton);
    // Only kapot.pdf is read, not the four that succeeded.
    EXPECT_EQ(waitForBuild(), 1) << "asked, the failed one is read again";
    EXPECT_EQ(notice(), "4 PDF's in de index.");
    EXPECT_EQ(control<QListWidget>("mislukt")->count(), 1) << "and still fails";
    EXPECT_TRUE(again->isVisible());
}

// An index made with the earlier words is made again at the start, with the build's progress,
// and is never asked for words it does not know; then a word finds its other forms.
TEST_F(FulltextPageTest, AnIndexOfEarlierWordsIsMadeAgainAndFindsWordForms) {
    makeArchive();
    const QString index = dir.filePath("bin/par/zemlo_index_pdftekst.db");
    {
        // An index as made with a tokenizer that does not reduce words to their stem, so
        // "portretten" would not find "portret" in it. Its one row has the text "oud portret" for
        // Zemlo001.pdf; if that survived, it would add a hit below. The block closes the file
        // before the window starts.
        fixture::Db old(index);
        old.exec("CREATE TABLE files (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, size "
                 "INTEGER NOT NULL, modified INTEGER NOT NULL, pages INTEGER NOT NULL DEFAULT 0, "
                 "failure TEXT, passing INTEGER NOT NULL DEFAULT 0, left_out INTEGER NOT NULL "
                 "DEFAULT 0);"
                 "CREATE TABLE state (key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                 "CREATE VIRTUAL TABLE page_text USING fts5(text, tokenize = 'unicode61 "
                 "remove_diacritics 2');"
                 "INSERT INTO files (id, name, size, modified, pages) VALUES (1, 'Zemlo001.pdf', "
                 "1, 1, 1); INSERT INTO page_text (rowid, text) VALUES (1048577, 'oud portret');"
                 "INSERT INTO state VALUES ('built', 1);"
                 "PRAGMA application_id = 1514951768; PRAGMA user_version = 2;");
    }
    start();
    EXPECT_TRUE(window->text_search().building()) << "made again at the start";
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("vorige versie"))
        << window->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(control<QWidget>("tekstindex_voortgang")->isVisible());
    EXPECT_EQ(waitForBuild(), 5) << "every file read again";
    showPage();
    EXPECT_EQ(notice(), "4 PDF's in de index.");
    search("portretten");
    // Page 3 has four words and page 2 has six; with the word once on both, the shorter page ranks
    // higher. No order was clicked, so this is the order the page starts with.
    EXPECT_EQ(hits(), QStringList({"Zemlo 1|3|Portret|Licht bij het venster|An",
                                   "Zemlo 1|2|Portret|Licht bij het venster|An"}))
        << "the forms of the word, the shorter page first; the old index's own text is gone";
    search("\"portretten\"");
    EXPECT_EQ(hitList()->rowCount(), 0) << "in double quotes the word as written";
    search("sluitertijden -noorwegen");
    // The six pages with "sluitertijd", found through its plural, less page 3 of Zemlo 2, which
    // also has "Noorwegen".
    EXPECT_EQ(hitList()->rowCount(), 5);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A page's text and a file's name come from outside: the hits' tool tips and the message about a
// file gone from the folder show them as written, and so does the state line with its paths.
TEST_F(FulltextPageTest, OutsideTextIsShownAsWritten) {
    makeArchive();
    const QString index = dir.filePath("bin/par/zemlo_index_pdftekst.db");
    // A file that is no index makes the state line show the path of that file, which is the
    // outside text checked here.
    fake::write_file(index, QByteArray("geen index\n").repeated(400));
    start();
    showPage();
    auto *state = control<QLabel>("melding");
    EXPECT_EQ(state->textFormat(), Qt::PlainText);
    EXPECT_TRUE(
        hostile::shows_within(state->text(), state->textFormat(), QDir::toNativeSeparators(index)));
    QTest::mouseClick(buildButton(), Qt::LeftButton);
    waitForBuild();
    // Every text gets a word of its own: "kwastjea", "kwastjeb" and so on. The pages stored in
    // earlier rounds stay in the index, but each search still finds exactly one row.
    QChar letter = u'a';
    for (const hostile::Text &t : hostile::texts()) {
        SCOPED_TRACE(t.what);
        const QString word = QStringLiteral("kwastje") + letter;
        letter = QChar(letter.unicode() + 1);
        // Makes a single file name of the text: a slash would point into another folder, so "a/b"
        // becomes "a_b.pdf", and a line break becomes a space. Other characters, markup among
        // them, stay as they are.
        const QString file = t.text.left(60).replace(u'/', u'_').replace(u'\n', u' ') + ".pdf";
        {
            // Only a row in the index; no such file is written to the folder. That is what makes
            // the double click below end in the message. The block closes the connection before
            // the search.
            fulltext::TextIndex text_index(window->text_search().index_path());
            text_index.store_pages({file, 10, 1}, {{1, word + ' ' + t.text}});
        }
        search(word);
        ASSERT_EQ(hitList()->rowCount(), 1);
        // Columns 0 and 2 show the file's name and the page's text, the two that come from
        // outside.
        for (int col : {0, 2}) {
            const QTableWidgetItem *item = hitList()->item(0, col);
            ASSERT_NE(item, nullptr) << col;
            EXPECT_TRUE(hostile::literal(hostile::shown(item->toolTip()), item->text())) << col;
        }
        EXPECT_TRUE(hitList()->item(0, 2)->text().contains(t.text.left(12)));
        // Worked out beforehand, so that the scrolling it may cause is not part of the action
        // during which the box is awaited.
        const QPoint hit = cellCenter(0, 2);
        const hostile::Box box =
            hostile::next_box([&] { double_click(hitList()->viewport(), hit); });
        // Set anew after each box, so that errors and messages from here on go to the lists again
        // and the check at the end sees them.
        set_error_sink([this](const QString &m) { errors << m; });
        set_message_sink([this](const QString &m) { messages << m; });
        ASSERT_TRUE(box.shown) << "the file is not in the folder";
        EXPECT_TRUE(hostile::shows_within(box.text, box.format, file));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Once built, the index follows the PDF folder at every start, without being asked.
TEST_F(FulltextPageTest, AtStartABuiltIndexCatchesUpWithTheFolder) {
    makeArchive();
    start();
    buildWithButton();
    window.reset();
    // Replaces the PDF while no window is open. Page 1 loses "sluitertijd", and the new word is on
    // page 2, outside the entry for page 1.
    write_pdf(pdfs() + "Zemlo003.pdf", {"nieuws", "een zeldzaamwoord op blad twee"});
    QFile::remove(pdfs() + "Extra.pdf");
    start();
    EXPECT_TRUE(window->text_search().building()) << "an update starts with the program";
    EXPECT_TRUE(control<QWidget>("tekstindex_voortgang")->isVisible());
    waitForBuild();
    showPage();
    search("zeldzaamwoord");
    EXPECT_EQ(hits(), QStringList({"Zemlo 3|2|buiten de index"}));
    search("sluitertijd");
    // Six hits, less the one of the old Zemlo 3 and the one of Extra.pdf: the four pages of Zemlo
    // 2 are left.
    EXPECT_EQ(hitList()->rowCount(), 4) << "the old text of Zemlo 3 and the removed file are gone";
    EXPECT_TRUE(
        window->statusBar()->currentMessage().startsWith("De index van de PDF-tekst is bijgewerkt"))
        << window->statusBar()->currentMessage().toStdString();

    // Nothing changed: the update ends without a word.
    window.reset();
    // kapot.pdf is still unreadable but unchanged, so it is not read again and not told again.
    start();
    waitForBuild();
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The demo archive's PDFs, indexed through the button: the words of an entry's title are found
// on its first page with the entry beside them, and the word broken over two lines on page 2 of
// every PDF is found whole, newest issue first.
class FulltextDemoTest : public MainWindowTest {};

TEST_F(FulltextDemoTest, FindsTheDemoPdfsWordsWithTheirEntries) {
    demo::DemoOptions options;
    options.issues = 12;
    options.specials = 1;
    options.pdf_pages = 10; // quicker to write and to read
    const demo::DemoResult demo = demo::write_demo(dir.path(), options);
    demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", demo.pdf_folder, true);
    start();
    // This test uses the base fixture, without the helpers of the tests above, and reaches the
    // list and field through the page's own methods.
    FulltextPage *page = window->fulltext_page();
    ui.pagina->setCurrentWidget(window->findChild<QWidget *>("tab_fulltext"));
    auto *build = window->findChild<QPushButton *>("maak_index");
    ASSERT_NE(build, nullptr);
    QTest::mouseClick(build, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->text_search().building(); }, 300000));
    EXPECT_FALSE(window->findChild<QListWidget *>("mislukt")->isVisible()) << "every PDF read";
    QTableWidget *list = page->hit_list();
    const auto cell = [list](int row, int col) {
        return list->item(row, col) ? list->item(row, col)->text() : QString();
    };
    // Replaces the text of the field at once instead of typing it; Enter starts the search.
    const auto search = [page](const QString &text) {
        page->search_field()->setText(text);
        QTest::keyClick(page->search_field(), Qt::Key_Return);
    };

    // An entry of a PDF that no other entry shares its first page with.
    struct Entry {
        QString issue, title;
        int first = 0;
    };
    QList<Entry> entries;
    // The last page of each entry, at the same index as in entries. It is kept apart because only
    // the search for a suitable entry needs it.
    QList<int> lasts;
    {
        // The entries are read from the database file itself and not through the page, so the
        // expected title does not depend on the code being tested.
        DbConnection db;
        db.DatabaseName = demo.database_path;
        db.Open();
        DbQuery query(db);
        query.SQL = {"SELECT zemlo_naam, zemlo_van, zemlo_tot, zemlo_titel FROM zemlo_inhoud"};
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            entries.append({query.asText("zemlo_naam"), query.asText("zemlo_titel"),
                            int(query.asInt("zemlo_van"))});
            lasts << int(query.asInt("zemlo_tot"));
        }
        db.Close();
    }
    std::optional<Entry> chosen;
    for (int i = 0; i < entries.size() && !chosen; ++i) {
        const Entry &e = entries[i];
        const QStringList pages = demo.page_texts.value(pdf_file_name(e.issue));
        // Pages 1 and 2 are left out. An issue without a PDF gives an empty list here, so any
        // first page lies beyond its size and the entry is skipped, as is one without a title to
        // search for.
        if (e.first < 3 || e.first > pages.size() || e.title.trimmed().isEmpty()) continue;
        bool shared = false;
        // Another entry of the same issue shares the page when its range covers it. A last page of
        // 0 or below the first counts as one page: an entry 4-6 covers page 5, an entry with first
        // page 5 and last page 0 covers only page 5.
        for (int j = 0; j < entries.size(); ++j)
            shared |= j != i && entries[j].issue == e.issue && entries[j].first <= e.first &&
                      e.first <= qMax(entries[j].first, lasts[j]);
        if (!shared) chosen = e;
    }
    ASSERT_TRUE(chosen.has_value());
    // In double quotes the title is searched as a phrase, so its words must stand together in that
    // order.
    search('"' + chosen->title + '"');
    int found = -1;
    // The words may be found on other pages too, so the row is picked by issue and page, and only
    // then is the title beside it compared.
    for (int row = 0; row < list->rowCount(); ++row)
        if (cell(row, 0) == chosen->issue && cell(row, 1) == QString::number(chosen->first))
            found = row;
    ASSERT_GE(found, 0) << chosen->issue.toStdString() << " p. " << chosen->first;
    EXPECT_EQ(cell(found, 4), chosen->title);

    // Page 2 of every PDF of two pages or more, and nowhere else.
    QStringList expected;
    // PDFs too short for the page with the broken word are left out. The order of issueNames() is
    // kept and compared as it is with the list, newest first.
    for (const QString &issue : issueNames())
        if (demo.page_texts.value(pdf_file_name(issue)).size() >= demo::kBrokenWordPage)
            expected << issue + "|" + QString::number(demo::kBrokenWordPage);
    ASSERT_GE(expected.size(), 2);
    window->findChild<QRadioButton *>("volgorde_nieuw")->click();
    search(demo::kBrokenWord);
    QStringList places;
    for (int row = 0; row < list->rowCount(); ++row) {
        places << cell(row, 0) + "|" + cell(row, 1);
        // One pair of start and length: the word is joined again in the snippet and marked as a
        // whole, not as two halves.
        const QList<int> marks = list->item(row, 2)->data(Qt::UserRole + 1).value<QList<int>>();
        ASSERT_EQ(marks.size(), 2) << "row " << row;
        EXPECT_EQ(cell(row, 2).mid(marks[0], marks[1]), demo::kBrokenWord) << "row " << row;
    }
    EXPECT_EQ(places, expected);
    // One hit in each file, so the numbers of rows, hits and issues are all the same.
    EXPECT_EQ(
        window->findChild<QLabel *>("aantal")->text(),
        fulltext_count_text(int(expected.size()), int(expected.size()), int(expected.size())));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
