/*
 * Checks archive search on two levels: the texts made from hand-filled result rows, and the whole
 * main window run over a small archive on disk. The fixture writes a database, PDFs and a setup
 * file. A test then starts the window, waits until the articles can be searched and, where hits in
 * PDF text matter, builds the text index. That order counts, because the window works from the
 * files it finds at its start. Queries go either straight to the search object or through the
 * field and result list, and both ways are compared by the same row references.
 */
#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <sqlite3.h>

#include "archive/settings_format.h"
#include "db/word_forms.h"
#include "demo_data.h"
#include "fake_reader.h"
#include "fixture_db.h"
#include "grids/index_grid.h"
#include "grids/marked_text_delegate.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"
#include "pdf_fixtures.h"
#include "search/archive_search.h"
#include "search/archive_search_page.h"

using namespace zemlo;

namespace {

// --- texts, without a window ------------------------------------------------------------------

ArchiveRow article(const QString &issue, const QString &first, int last, const QString &title,
                   const QString &authors, int tier = 1) {
    // A last page of 0 stands for an article of one page, and authors come in the stored form,
    // each name between ampersands: "&An&Bo de Wit&" is shown as "An, Bo de Wit".
    ArchiveRow row;
    row.tier = tier;
    row.issue_name = issue;
    row.article.entry.issue_name = issue;
    row.article.entry.first_page = first;
    row.article.entry.last_page = last;
    row.article.entry.title = title;
    row.article.entry.authors = authors;
    // Derived from the entry's first and last page, so those have to be filled in before this
    // call.
    row.pages = entry_pages(row.article.entry);
    // The texts were put in by hand above, so the row counts as complete without a pass through
    // add_texts().
    row.has_texts = true;
    return row;
}

// Appends one hit for each page. best is a position in text_hits, not a page number: pages {12,
// 14, 15} with best 1 mean page 14. On a row that already has hits the new ones come after the
// old, so best must count those too.
void add_hits(ArchiveRow &row, const QList<int> &pages, int best) {
    for (int page : pages) {
        fulltext::Hit hit;
        hit.page = page;
        row.text_hits << hit;
    }
    row.best = best;
}

TEST(ArchiveSearchTexts, CountsReferencesAndTextHitsAreDutch) {
    ArchiveResult result;
    // The blanks around the word must be gone from the quoted text in each of the counts below.
    result.typed = "  portret  ";
    // One result is reused with other counts. The cases cover singular and plural for both words,
    // the dot in 1.234, and the page part, which is left out when pages is 0 while "0 artikels" is
    // still said.
    for (const auto &[articles, pages, text] :
         {std::tuple{42, 7, "42 artikels en 7 pagina's voor \"portret\""},
          std::tuple{1, 1, "1 artikel en 1 pagina voor \"portret\""},
          std::tuple{1234, 0, "1.234 artikels voor \"portret\""},
          std::tuple{0, 0, "0 artikels voor \"portret\""}}) {
        result.articles = articles;
        result.pages = pages;
        EXPECT_EQ(archive_count_text(result), text);
    }

    ArchiveRow portret = article("Zemlo 94", "44", 46, "Fotowedstrijd: Portret", "&An&Bo de Wit&");
    EXPECT_EQ(row_reference(portret), "Zemlo 94, p. 44-46: Fotowedstrijd: Portret - An, Bo de Wit");
    EXPECT_EQ(portret.page_to_open(), 44);
    EXPECT_EQ(text_hits_text(portret), "");
    // A hit on page 45 is added to a row of tier 1. The hit is reported, but the row still opens
    // at 44, where the article begins.
    add_hits(portret, {45}, 0);
    EXPECT_EQ(text_hits_text(portret), "1 treffer in de tekst: p. 45");
    EXPECT_EQ(portret.page_to_open(), 44) << "its index texts matched: its first page";

    // Found only in its text: it opens at, and is referred to by, its best page.
    ArchiveRow text_only = article("Zemlo 12", "10", 15, "Een dag aan zee", "&Cor&", 3);
    // Tier 3 makes the difference here: best 1 picks page 14 from the hits, and the reference
    // names that page instead of the range 10-15.
    add_hits(text_only, {12, 14, 15}, 1);
    EXPECT_EQ(text_hits_text(text_only), "3 treffers in de tekst: p. 12, 14, 15");
    EXPECT_EQ(text_only.page_to_open(), 14);
    EXPECT_EQ(row_reference(text_only), "Zemlo 12, p. 14: Een dag aan zee - Cor");

    // A page row has no article behind it, so its reference ends after the page number, without
    // title or authors, and the page can only come from its hit.
    ArchiveRow page;
    page.kind = ArchiveRow::Kind::Page;
    page.tier = 4;
    page.issue_name = "Zemlo 118";
    add_hits(page, {60}, 0);
    EXPECT_EQ(row_reference(page), "Zemlo 118, p. 60");
    EXPECT_EQ(page.page_to_open(), 60);
}

// --- the search in the main window ------------------------------------------------------------

void write_pdf(const QString &path, const QStringList &pages) {
    ASSERT_TRUE(written_text_pdf(path, pages));
}

// Three issues, oldest first; Zemlo 2 has no PDF. The word forms of "portret" stand in titles
// (Zemlo 1 and 3), in a description (Zemlo 2), and only in the text of Zemlo 3: on pages 5 and 6,
// which an article holds, and on page 7, which none does. Two articles of equal texts in Zemlo 1
// and 2 tie on relevance.
class ArchiveSearchTest : public MainWindowTest {
  protected:
    // The base class goes first because dir is used right after it. The PDF folder must exist
    // before makeArchive() writes into it.
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir(dir.path()).mkpath("pdf");
    }
    // Ends in a slash because file names are pasted straight onto it.
    QString pdfs() const { return dir.filePath("pdf") + '/'; }

    // Call this before start(). The expected rows in the tests below follow from the words and
    // page numbers here, so a changed word can shift results in several tests at once.
    void makeArchive() {
        writeArchive(
            3, "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
               "zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES "
               "('001', 'Zemlo 1', 1, 2, 3, 'Wedstrijd', 'Fotowedstrijd: Portret', '', "
               "'&Wedstrijd&', '&An Smit&'),"
               "('001', 'Zemlo 1', 2, 8, 0, 'Reis', 'Noorwegen', 'Fjorden', '', '&Cor&'),"
               "('002', 'Zemlo 2', 1, 4, 0, 'Techniek', 'Licht en schaduw', "
               "'Tips van een bekende fotograaf over portretten.', '&Licht&', '&Bo de Wit&'),"
               "('002', 'Zemlo 2', 2, 8, 0, 'Reis', 'Noorwegen', 'Fjorden', '', '&Cor&'),"
               "('003', 'Zemlo 3', 1, 2, 0, 'Portret', 'Portretten van kinderen', '', "
               "'&Kinderen&', '&Dirk&'),"
               "('003', 'Zemlo 3', 2, 5, 6, 'Reportage', 'Een dag aan zee', 'Golven', '&Zee&', "
               "'&Els&')");
        // Eight equal pages with a word that none of the tests search for, so Zemlo 1 can be found
        // through its index entries only.
        write_pdf(pdfs() + "Zemlo001.pdf", QStringList(8, "pagina"));
        // The position in the list is the page number: the fifth string, "portretten op het
        // strand", is page 5, and the seventh, "een portret van de redactie", is page 7, past the
        // last article.
        write_pdf(pdfs() + "Zemlo003.pdf",
                  {"voorplat", "kinderen spelen", "fjorden", "colofon", "portretten op het strand",
                   "zee en een portret", "een portret van de redactie"});
        // Tells the window where the PDFs lie.
        demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", pdfs(), true);
    }

    // The reference belongs to the current window. After window.reset() and a new start() it has
    // to be asked for again.
    ArchiveSearch &search() { return window->archive_search(); }
    // Needed after each start() before a query is compared. The timeout fails the test but does
    // not stop it, since the ASSERT returns from this helper alone.
    void waitForArticles() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return search().ready(); }, 30000));
    }
    // Text hits exist only after this has run. The index file stays on disk when the window
    // closes, which the test with the damaged index relies on.
    void buildTextIndex() {
        window->text_search().make_index();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->text_search().building(); }, 120000));
    }

    // Each row as its reference, and where it matched.
    QStringList found(const QString &typed) {
        // search() gives the ranked rows; add_texts() then fills in their texts for the whole
        // range. Both steps are needed before a reference or the matched places can be written
        // out.
        ArchiveResult result = search().search(typed);
        search().add_texts(result, 0, int(result.rows.size()));
        EXPECT_EQ(result.entry_problem, "") << typed.toStdString();
        QStringList rows;
        for (const ArchiveRow &row : result.rows)
            rows << row_reference(row) + " | " + row_matched_text(row, result.query.expression);
        return rows;
    }

    QLineEdit *field() { return window->archive_field(); }
    QTableView *list() { return window->archive_page()->list(); }
    QString count() { return window->findChild<QLabel *>("archief_aantal")->text(); }
    // Gives an empty string when the label is hidden, so text left over from an earlier search
    // does not count. isVisibleTo() asks about the label within the window, whether or not the
    // window itself is on screen.
    QString note() {
        auto *label = window->findChild<QLabel *>("archief_melding");
        return label->isVisibleTo(window.get()) ? label->text() : QString();
    }
    // Reads the rows the list holds now instead of searching again, so it also shows whether the
    // window ran the search at the right moment.
    QStringList shownReferences() {
        QStringList rows;
        for (const ArchiveRow &row : window->archive_page()->model()->result().rows)
            rows << row_reference(row);
        return rows;
    }
};

// The order is part of the expectation: title with subject, title alone, description, an article
// found by its text, and last a page outside any article. The fourth row is named by its best
// page, p. 5, although the article runs over 5-6.
const char *const kPortretAll[] = {
    "Zemlo 3, p. 2: Portretten van kinderen - Dirk | titel, onderwerp",
    "Zemlo 1, p. 2-3: Fotowedstrijd: Portret - An Smit | titel",
    "Zemlo 2, p. 4: Licht en schaduw - Bo de Wit | beschrijving",
    "Zemlo 3, p. 5: Een dag aan zee - Els | 2 treffers in de tekst: p. 5, 6",
    "Zemlo 3, p. 7 | 1 treffer in de tekst: p. 7",
};

TEST_F(ArchiveSearchTest, WordFormsFindArticlesAndTextRankedByWhereTheyMatched) {
    makeArchive();
    start();
    waitForArticles();
    buildTextIndex();
    struct Case {
        const char *typed;
        QStringList rows;
    };
    // Rows are compared in order. Quoted "portretten" drops Zemlo 1, whose title has only
    // "Portret", and also pages 6 and 7; the first row loses "onderwerp" for the same reason. With
    // "-kinderen" the article with that word in its title goes. For "zee" the article itself
    // matches, so its full range 5-6 is shown instead of the page of the hit.
    const Case cases[] = {
        {"portretten", QStringList(std::begin(kPortretAll), std::end(kPortretAll))},
        {"Portret", QStringList(std::begin(kPortretAll), std::end(kPortretAll))},
        // A fotograaf is found by fotografen; nothing else holds either.
        {"fotografen", {"Zemlo 2, p. 4: Licht en schaduw - Bo de Wit | beschrijving"}},
        // As written: only the very word, in titles and text.
        {"\"portretten\"",
         {"Zemlo 3, p. 2: Portretten van kinderen - Dirk | titel",
          "Zemlo 2, p. 4: Licht en schaduw - Bo de Wit | beschrijving",
          "Zemlo 3, p. 5: Een dag aan zee - Els | 1 treffer in de tekst: p. 5"}},
        {"portretten -kinderen",
         {"Zemlo 1, p. 2-3: Fotowedstrijd: Portret - An Smit | titel",
          "Zemlo 2, p. 4: Licht en schaduw - Bo de Wit | beschrijving",
          "Zemlo 3, p. 5: Een dag aan zee - Els | 2 treffers in de tekst: p. 5, 6",
          "Zemlo 3, p. 7 | 1 treffer in de tekst: p. 7"}},
        // Keywords and authors count with the title.
        {"zee",
         {"Zemlo 3, p. 5-6: Een dag aan zee - Els | titel, trefwoorden; 1 treffer in de "
          "tekst: p. 6"}},
        {"wit", {"Zemlo 2, p. 4: Licht en schaduw - Bo de Wit | auteurs"}},
        // Equal texts: the newest issue first.
        {"noorwegen",
         {"Zemlo 2, p. 8: Noorwegen - Cor | titel", "Zemlo 1, p. 8: Noorwegen - Cor | titel"}},
        // Words of the text and the entries alike: every row holds both.
        {"fjorden noorwegen",
         {"Zemlo 2, p. 8: Noorwegen - Cor | titel, beschrijving",
          "Zemlo 1, p. 8: Noorwegen - Cor | titel, beschrijving"}},
        {"redact*", {"Zemlo 3, p. 7 | 1 treffer in de tekst: p. 7"}},
        {"nergens", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(found(c.typed), c.rows) << c.typed;

    // The counts are known without add_texts(). The five rows divide into four articles and one
    // page that no article holds.
    const ArchiveResult result = search().search("portretten");
    EXPECT_EQ(archive_count_text(result), "4 artikels en 1 pagina voor \"portretten\"");
    EXPECT_EQ(result.text_problem, "");
}

// Uses search() directly, since found() throws away the general problem text that is checked here.
TEST_F(ArchiveSearchTest, WhatIsNoQueryIsSaidAndFtsSyntaxIsOnlyWords) {
    makeArchive();
    start();
    waitForArticles();
    buildTextIndex();
    // None of these has a word to look for: they are empty, hold only exclusions, or consist of
    // marks alone. Each must give a message and no rows.
    for (const char *typed : {"", "   ", "-portret", "-a -b", "\"\"", "*"}) {
        const ArchiveResult result = search().search(typed);
        EXPECT_NE(result.problem, "") << typed;
        EXPECT_TRUE(result.rows.isEmpty()) << typed;
    }
    // These may find something or nothing, and may even be turned down with a message. What counts
    // is that neither index reports an error and that no message shows the user database terms.
    const QString hostile[] = {"NEAR(portret zee)",
                               "titel:portret",
                               "^portret",
                               "(portret",
                               "portret AND zee",
                               "portret OR",
                               "\"portret",
                               "portret)\"*",
                               "{titel}: zee",
                               "+zee",
                               QString(10000, u'x'),
                               QString(5000, u'"'),
                               QStringLiteral("portret ") + QChar(kExactMark) + "zee"};
    for (const QString &typed : hostile) {
        const ArchiveResult result = search().search(typed);
        // Keeps the failure message readable for the inputs of 5,000 and 10,000 characters.
        const std::string shown = typed.left(40).toStdString();
        EXPECT_EQ(result.entry_problem, "") << shown;
        EXPECT_EQ(result.text_problem, "") << shown;
        EXPECT_FALSE(result.problem.contains("SQL", Qt::CaseInsensitive)) << shown;
        EXPECT_FALSE(result.problem.contains("fts5", Qt::CaseInsensitive)) << shown;
    }
    // Operators are words here: "portret AND zee" wants the three of them.
    EXPECT_EQ(found("NEAR(portret zee)"), QStringList()) << "near is a word no text holds";
    // Compares two searches with each other, so it holds whatever rows the quoted word gives.
    EXPECT_EQ(found("\"portret"), found("\"portret\"")) << "an open quote closes at the end";
}

TEST_F(ArchiveSearchTest, WithoutTheTextIndexTheArticlesComeAndSayWhy) {
    makeArchive();
    start();
    waitForArticles();
    ArchiveResult result = search().search("portretten");
    // Three and not four: the article "Een dag aan zee" has the word only in its PDF text, so it
    // cannot be found without the text index.
    EXPECT_EQ(result.articles, 3);
    EXPECT_EQ(result.pages, 0);
    EXPECT_NE(result.text_problem, "") << "never made";

    buildTextIndex();
    // Closes the window before its index file is overwritten from outside.
    window.reset();
    // Noise over the text index: the damage is said, the articles still come.
    const QString index = dir.filePath("bin/par/zemlo_index_pdftekst.db");
    ASSERT_TRUE(QFile::exists(index)) << "where the text index lies";
    // Database pages count from 1 and are taken to be 4096 bytes: a file of 40,960 bytes has pages
    // 2 to 10 spoiled. Page 1 is left alone because it holds the file header, so the file still
    // looks like a database and the damage shows up further in.
    for (qint64 page = 2; page <= QFileInfo(index).size() / 4096; ++page)
        fixture::spoil_page(index, page);
    // The text index is deliberately not built again after this start, as that would replace the
    // damaged file.
    start();
    waitForArticles();
    result = search().search("portretten");
    EXPECT_EQ(result.articles, 3);
    EXPECT_NE(result.text_problem, "");
}

// Opens the same archive four times and changes one thing on disk between runs. The window is
// closed before each change, so the next start has to notice it by itself.
TEST_F(ArchiveSearchTest, TheArticlesIndexIsMadeAgainWhenTheArchiveOrItsWordFormsChange) {
    makeArchive();
    start();
    waitForArticles();
    // The one match is the description in Zemlo 2. The article added below has the word in its
    // title and brings the count to two.
    EXPECT_EQ(found("fotograaf").size(), 1);
    // Copied now, because the search object is gone once the window is reset.
    const QString path = search().entry_index_path();
    window.reset();

    // A new article in the archive is found after the next start.
    {
        // The inner block closes this connection before the window opens the archive again.
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
                "zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES ('003', "
                "'Zemlo 3', 3, 9, 0, 'Interview', 'De fotograaf van de maand', '', '', '')");
    }
    start();
    waitForArticles();
    EXPECT_EQ(found("fotografen").size(), 2);
    window.reset();

    // An index of other word forms is never read as it is: it is made again.
    {
        // Only the stored version number changes; the indexed words stay as they were. The number
        // of rows would therefore be 2 even if the old index were used, and the version read back
        // further down is what proves that it was rebuilt.
        fixture::Db db(path);
        db.exec(QStringLiteral("UPDATE state SET value = '%1' WHERE key = 'word_forms'")
                    .arg(kWordFormsVersion + 1));
    }
    start();
    waitForArticles();
    EXPECT_EQ(found("fotografen").size(), 2);
    EXPECT_EQ(fixture::Db(path).scalar("SELECT value FROM state WHERE key = 'word_forms'"),
              QString::number(kWordFormsVersion));
    window.reset();

    // Nor is a file that is no index at all.
    fake::write_file(path, QByteArray(8192, 'x'));
    start();
    waitForArticles();
    EXPECT_EQ(found("fotografen").size(), 2);
}

// --- the field and the list, as a user works them ---------------------------------------------

TEST_F(ArchiveSearchTest, TypingSearchesAfterAPauseDownEntersTheListAndEscapeGoesBack) {
    makeArchive();
    QList<QPair<QString, QString>> opened;
    // Catches what would be opened as a pair of issue and page, so the test can compare it. It is
    // set before start(), like the archive files.
    sinkEntries([&](const QString &issue, const QString &page) { opened.append({issue, page}); });
    Tzemlo_index_input &w = start();
    w.activateWindow();
    // Keyboard focus is only reported for an active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    waitForArticles();
    buildTextIndex();
    // The setup page is chosen so that there is a known page for Escape to return to.
    ui.pagina->setCurrentWidget(ui.tab_setup);
    ASSERT_EQ(ui.pagina->currentWidget(), ui.tab_setup);
    // The first page of this stack holds the normal tabs. As long as it is visible, the results
    // have not taken its place.
    QWidget *pages = window->findChild<QStackedWidget *>("pagina_of_resultaten")->widget(0);
    ASSERT_TRUE(pages->isVisible());

    // Ctrl+F from a page without a box of its own.
    QTest::keyClick(ui.pagina->currentWidget(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), "portretten");
    // Checked directly after the last key, before the pause has passed. The results must then
    // appear within a second without Enter.
    EXPECT_TRUE(pages->isVisible()) << "not at every key";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->showing_archive_results(); }, 1000));
    EXPECT_EQ(shownReferences().size(), 5);
    EXPECT_EQ(count(), "4 artikels en 1 pagina voor \"portretten\"");
    EXPECT_EQ(note(), "");

    // Down goes to the first row, Down again to the next; Enter opens it at its first page.
    QTest::keyClick(field(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), list());
    EXPECT_EQ(list()->currentIndex().row(), 0);
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
    // The second row is Zemlo 1, p. 2-3, so the issue is opened at page "2".
    EXPECT_EQ(opened, (QList<QPair<QString, QString>>{{"Zemlo 1", "2"}}));
    // The article found in its text only opens at its best page; a page row at itself.
    for (int row : {3, 4})
        window->archive_page()->open_row(row);
    // An ASSERT, because the lines below read opened[1] and opened[2].
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[1].first, "Zemlo 3");
    EXPECT_TRUE(opened[1].second == "5" || opened[1].second == "6")
        << opened[1].second.toStdString();
    EXPECT_EQ(opened[2], (QPair<QString, QString>{"Zemlo 3", "7"}));

    // Escape from the list: the field empties and the page shown before comes back.
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(window->showing_archive_results());
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(ui.pagina->currentWidget(), ui.tab_setup);
    EXPECT_TRUE(pages->isVisible());

    // A word typed fast and Down at once: the search runs first.
    field()->setFocus();
    QTest::keyClicks(field(), "fotografen");
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_TRUE(window->showing_archive_results());
    // Had Down not started the search first, the list would still hold the five rows of the
    // earlier query.
    EXPECT_EQ(shownReferences(), QStringList({"Zemlo 2, p. 4: Licht en schaduw - Bo de Wit"}));
    QTest::keyClick(list(), Qt::Key_Enter);
    // Zemlo 2 was found through its description but has no PDF, so the count stays at three and
    // the user gets one message instead.
    EXPECT_EQ(opened.size(), 3) << "its PDF is not there";
    EXPECT_EQ(messages, QStringList({"De PDF van Zemlo 2 staat niet in de PDF-map."}));
    // Escape in the field does the same as in the list.
    field()->setFocus();
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(window->showing_archive_results());
    EXPECT_EQ(field()->text(), "");
}

TEST_F(ArchiveSearchTest, TheListShowsEachRowsTextsWithTheWordsMarked) {
    makeArchive();
    start();
    waitForArticles();
    buildTextIndex();
    ArchiveResultModel *model = window->archive_page()->model();
    // Attached while the model is still empty, so it also watches the rows arrive. A broken model
    // rule ends the run at once.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    field()->setText("portretten");
    // Return searches without the typing pause, which is why the rows can be counted on the next
    // line without a wait.
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_EQ(model->rowCount(), 5);
    // The text of each cell, and the stretches marked in it.
    const auto cell = [&](int row, int column) {
        const QModelIndex at = model->index(row, column);
        QString shown = at.data(Qt::DisplayRole).toString();
        const QList<int> marks = at.data(MarkedTextDelegate::kMarksRole).value<QList<int>>();
        // Marks are a flat list of start and length. Working from the last pair back keeps the
        // earlier positions valid, and the closing bracket goes in before the opening one for the
        // same reason. For "Fotowedstrijd: Portret" with {15, 7}, "]" goes in at 22 and then "["
        // at 15. An empty list starts the loop at -2 and leaves the text unmarked.
        for (qsizetype i = marks.size() - 2; i >= 0; i -= 2)
            shown.insert(marks[i] + marks[i + 1], u']').insert(marks[i], u'[');
        return shown;
    };
    using C = ArchiveResultModel;
    EXPECT_EQ(cell(0, C::kIssue), "Zemlo 3");
    EXPECT_EQ(cell(0, C::kPages), "2");
    EXPECT_EQ(cell(0, C::kTitle), "[Portretten] van kinderen");
    // The mark follows the word form that was found, not the typed "portretten".
    EXPECT_EQ(cell(0, C::kFound), "Onderwerp: [Portret]");
    EXPECT_EQ(cell(1, C::kTitle), "Fotowedstrijd: [Portret]");
    EXPECT_EQ(cell(1, C::kAuthors), "An Smit");
    EXPECT_EQ(cell(2, C::kFound),
              "Beschrijving: Tips van een bekende fotograaf over [portretten].");
    // Text hits: the pages, and the best one's snippet with the words the index found.
    EXPECT_EQ(cell(3, C::kPages), "5-6");
    // Only the start is fixed, because the snippet depends on which page ranks best. "[portret"
    // fits both "[portretten]" on page 5 and "[portret]" on page 6.
    EXPECT_TRUE(cell(3, C::kFound).startsWith("2 treffers in de tekst: p. 5, 6: "))
        << cell(3, C::kFound).toStdString();
    EXPECT_TRUE(cell(3, C::kFound).contains("[portret")) << cell(3, C::kFound).toStdString();
    EXPECT_EQ(cell(4, C::kIssue), "Zemlo 3");
    EXPECT_EQ(cell(4, C::kPages), "7");
    // A page row has no article to take a title from, so the cell stays empty.
    EXPECT_EQ(cell(4, C::kTitle), "");
    EXPECT_EQ(cell(4, C::kFound), "1 treffer in de tekst: p. 7: een [portret] van de redactie");
}

// Only the focus is tested, so there is no need to wait for the articles or to build the text
// index.
TEST_F(ArchiveSearchTest, CtrlFInAnIndexGridFindsItsOwnBoxAndElsewhereTheArchivesField) {
    makeArchive();
    Tzemlo_index_input &w = start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    struct Case {
        QWidget *page;
        QWidget *focus;
        QWidget *expected;
    };
    // The two rows for tab_index show that the focused widget decides, not the page: the grid
    // data1 leads to the page's own box, while lijst_update on the same page leads to the
    // archive's field.
    const Case cases[] = {
        {ui.tab_cover, ui.zemlogrid, field()},
        {ui.tab_filter, ui.data, window->search_page()->search_field()},
        {ui.tab_index, ui.data1, window->issue_page()->search_field()},
        {ui.tab_index, ui.lijst_update, field()},
        {ui.tab_setup, ui.tab_setup, field()},
    };
    for (const Case &c : cases) {
        // The page has to be in front before its widget gets the focus, since a widget on a hidden
        // page cannot hold it.
        ui.pagina->setCurrentWidget(c.page);
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.expected) << c.focus->objectName().toStdString();
    }
}

TEST_F(ArchiveSearchTest, ARowsMenuOpensShowsTheIssuesIndexAndCopiesItsReference) {
    makeArchive();
    QList<QPair<QString, QString>> opened;
    sinkEntries([&](const QString &issue, const QString &page) { opened.append({issue, page}); });
    start();
    waitForArticles();
    buildTextIndex();
    field()->setText("portretten");
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(window->showing_archive_results());
    ASSERT_EQ(shownReferences().size(), 5);
    // Scrolls first, so that the returned point lies inside the visible part of the list and the
    // menu opens on the intended row.
    const auto at = [&](int row) {
        list()->scrollTo(list()->model()->index(row, 2));
        return list()->visualRect(list()->model()->index(row, 2)).center();
    };
    // The last number picks the menu item, counted from 0, and the call returns the texts of the
    // items. Row 1 begins on page 2, which the first item names.
    EXPECT_EQ(chooseFromContextMenu(list()->viewport(), at(1), 0),
              QStringList({"Open op pagina 2", "Toon index van dit nummer", "Kopieer verwijzing"}));
    EXPECT_EQ(opened, (QList<QPair<QString, QString>>{{"Zemlo 1", "2"}}));

    chooseFromContextMenu(list()->viewport(), at(2), 2);
    // The copied text is the bare reference, without the place where the words matched.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Zemlo 2, p. 4: Licht en schaduw - Bo de Wit");

    // A row without an article is used on purpose: its issue alone must be enough to show the
    // index.
    chooseFromContextMenu(list()->viewport(), at(4), 1);
    TIndex_overzicht *overview = window->overview();
    EXPECT_TRUE(QTest::qWaitFor([&] { return overview->isVisible(); }, 2000));
    auto *entries = overview->findChild<IndexGrid *>("data");
    ASSERT_NE(entries, nullptr);
    // The window can be visible before its grid is filled, so the rows get a wait of their own.
    // The ASSERT after it guards the cell that is read last.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries->rowCount() > 2; }, 2000));
    ASSERT_GT(entries->rowCount(), 2);
    EXPECT_EQ(entries->cell(1, 2), "Zemlo 3");
}

} // namespace
