/*
 * Drives the main window with keys and clicks and checks what the search fields of the filter page
 * and the issue page do to their grids. SearchBoxTest writes six entries before a test opens the
 * window with start(); its helpers type a query, wait for the grid to follow and read back titles,
 * marks and the status line. PageReturnTest adds sixty entries and compares the filter page before
 * and after another page was shown. Entries begin at program row 2, which is row 1 of the Qt
 * model, so six entries make a row count of 8.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

#include "grids/index_grid.h"
#include "grids/index_page.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"

namespace {

// One row of zemlo_inhoud. The texts are pasted into SQL between single quotes and just the title
// has its quotes doubled, so the other fields must hold no apostrophe.
struct Entry {
    const char *id, *issue;
    int first_page;
    // Keywords and authors are lists with an ampersand before, between and after the items:
    // "&Portret&Kinderen&" is two keywords.
    const char *sub, *title, *desc, *tags, *authors;
};

// Two issues; texts chosen so that each kind of query finds a known set of titles.
const Entry kEntries[] = {
    {"001", "Zemlo 1", 3, "Techniek", "Licht in het Café", "Avondlicht op het terras.", "&Licht&",
     "&An Jansen&"},
    {"001", "Zemlo 1", 5, "Reis", "L'œil du photographe", "Een blik op Parijs.", "&Reizen&",
     "&Bo Smit&"},
    {"001", "Zemlo 1", 9, "Portret", "Mensen thuis", "Portretten bij daglicht.", "&Portret&",
     "&An Jansen&"},
    {"002", "Zemlo 2", 2, "Techniek", "Scherp gesteld", "Over de zachte focus bij daglicht.",
     "&Lenzen&", "&Cor Bos&"},
    {"002", "Zemlo 2", 6, "Portret", "Kinderportretten",
     "Een lange beschrijving van portretten van kinderen, buiten en binnen, met veel woorden om "
     "de regel te laten breken over meerdere regels in de kolom.",
     "&Portret&Kinderen&", "&Dirk de Vries&"},
    {"002", "Zemlo 2", 8, "Natuur", "Vogels in vlucht", "Snelle sluitertijden buiten.", "&Natuur&",
     "&Bo Smit&"},
};

class SearchBoxTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetUpEntries();
    }
    // Also called by PageReturnTest::rewriteArchive, which puts the same six entries into a new
    // file in the middle of a test.
    void SetUpEntries() {
        QString entries;
        // Numbers the entries 1 to 6 across both issues. Each arg call below fills the lowest
        // markers still open, so the calls must keep the order of the columns.
        int nr = 1;
        for (const Entry &e : kEntries)
            entries +=
                QStringLiteral("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, "
                               "zemlo_van, zemlo_tot, zemlo_sub, zemlo_titel, zemlo_desc, "
                               "zemlo_tag, zemlo_auteur) VALUES ('%1', '%2', %3, %4, 0, '%5', "
                               "'%6', '%7', '%8', '%9');")
                    .arg(e.id, e.issue)
                    .arg(nr++)
                    .arg(e.first_page)
                    .arg(e.sub, QString(e.title).replace("'", "''"), e.desc, e.tags, e.authors);
        writeArchive(2, entries);
    }

    IndexPage *page() { return window->search_page(); }
    QLineEdit *field() { return page()->search_field(); }
    // The label is found by its object name, so renaming it in the window breaks each check of the
    // status line.
    QString status() { return window->findChild<QLabel *>("status_count")->text(); }

    // Types as a user does, then waits for the grid to follow the last key.
    void type(const QString &text) {
        field()->setFocus();
        QTest::keyClicks(field(), text);
        QTest::qWait(0);
        // Taken after the keys but before the search, which starts only after a pause in typing.
        // The wait below ends when the cells differ from this, so a query that leaves the grid as
        // it is would run into the 1500 ms limit and fail.
        const QString before = grid()->contents().cells.join(u'|');
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return grid()->contents().cells.join(u'|') != before; }, 1500));
    }
    void clearField() {
        // Selecting all first makes the emptying one edit instead of one per character. The wait
        // looks at the grid's query and not at its cells, so it also ends when the cells stay the
        // same.
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Backspace);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid()->searchQuery.empty(); }, 1500));
    }
    virtual IndexGrid *grid() { return ui.data; }

    // The titles of the rows shown, top to bottom.
    QStringList titles() {
        QStringList result;
        // Rows 0 and 1 hold no entries, so an empty grid gives an empty list. Column 4 is the
        // title; line breaks in a cell become blanks, so that a wrapped title still equals the
        // stored one.
        for (int row = 2; row < grid()->rowCount(); ++row)
            result << QString(grid()->cell(4, row)).replace(u'\n', u' ');
        return result;
    }

    // Whether the mark colour shows inside a cell.
    bool marked(int col, int row) {
        // The picture holds just the visible part of the grid, so the row is scrolled into view
        // first. The model counts one row less than the program: program row 2 is model row 1.
        grid()->scrollTo(grid()->model()->index(row - 1, col));
        const QImage shot = grid()->viewport()->grab().toImage();
        // Cut to the picture, so that no pixel outside it is read. If nothing of the cell is
        // visible the loops do not run and the answer is false.
        const QRect cell = grid()->cellRect(col, row) & shot.rect();
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (shot.pixelColor(x, y) == GridCellPainter::kMarkColor) return true;
        return false;
    }
    // A title that is not shown gives -1 + 2 = 1, a row above the entries; a result below 2
    // therefore means "not found".
    int rowOf(const QString &title) { return int(titles().indexOf(title)) + 2; }
};

TEST_F(SearchBoxTest, EachKindOfQueryNarrowsToItsEntriesAndCountsThem) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    const QStringList all = titles();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(status(), "6 artikels");
    struct Case {
        const char *query;
        QStringList titles; // in the order shown before
    };
    const Case cases[] = {
        {"cafe", {"Licht in het Café"}},                   // accents ignored
        {"OEIL", {"L'œil du photographe"}},                // œ, case
        {"portret", {"Mensen thuis", "Kinderportretten"}}, // any column, word part
        {"daglicht portret", {"Mensen thuis"}},            // all words
        {"\"zachte focus\"", {"Scherp gesteld"}},          // a phrase whole
        {"\"focus zachte\"", {}},                          // not its words apart
        {"smit -vlucht", {"L'œil du photographe"}},        // an exclusion
        {"jansen", {"Licht in het Café", "Mensen thuis"}}, // authors
        {"kinderen", {"Kinderportretten"}},                // keywords
        {"\"meerdere regels\"", {"Kinderportretten"}},     // across a wrapped line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        type(c.query);
        QStringList expected;
        // Walks the full list and keeps what the case names, so the expected titles come in grid
        // order whatever order the case has. For "portret" the case names "Mensen thuis" first,
        // but the grid shows the newer issue's "Kinderportretten" above it.
        for (const QString &title : all)
            if (c.titles.contains(title)) expected << title;
        // The status line repeats the query as typed, its own quotes included, so a phrase appears
        // there within two pairs of quotes. Without a match it reads "0 van 6".
        EXPECT_EQ(titles(), expected);
        EXPECT_EQ(
            status(),
            QStringLiteral("%1 van 6 artikels voor \"%2\"").arg(expected.size()).arg(c.query));
        EXPECT_EQ(grid()->Tag, 10) << "plain mode";
        // While a search narrows the grid no cover may span rows: each cell of column 0 covers
        // just its own row.
        for (int row = 2; row < grid()->rowCount(); ++row)
            EXPECT_EQ(grid()->cellSpan(0, row), QSize(1, 1));
        // The next case starts from the full grid again; type() needs that to see a change.
        clearField();
        EXPECT_EQ(titles(), all);
    }
}

TEST_F(SearchBoxTest, MatchesAreMarkedAndRowsKeepTheirHeights) {
    Tzemlo_index_input &w = start();
    w.resize(1400, 900);
    ui.pagina->setCurrentWidget(ui.tab_filter);
    QHash<QString, int> heights;
    // Holds the address of each description's characters, not a copy. Strings that share their
    // data have the same address, while a text wrapped anew would get its own. Titles serve as
    // keys because the row numbers shift once the search narrows the grid.
    QHash<QString, const QChar *> descriptions;
    for (int row = 2; row < grid()->rowCount(); ++row) {
        heights.insert(titles()[row - 2], grid()->rowHeight(row));
        descriptions.insert(titles()[row - 2], grid()->cell(5, row).constData());
    }
    type("portret");
    // The comparison is between addresses, so an equal text in another buffer fails as well.
    for (int row = 2; row < grid()->rowCount(); ++row)
        EXPECT_EQ(grid()->cell(5, row).constData(), descriptions.value(titles()[row - 2]))
            << "shown as wrapped at the fill, not wrapped again";
    const int kinder = rowOf("Kinderportretten");
    // Guards the checks below: with the row missing, the calls that expect no mark could pass
    // without having looked at the entry.
    ASSERT_GE(kinder, 2);
    EXPECT_TRUE(marked(4, kinder)) << "the title";
    EXPECT_TRUE(marked(5, kinder)) << "the description";
    EXPECT_TRUE(marked(6, kinder)) << "the keyword";
    EXPECT_FALSE(marked(7, kinder)) << "the author does not match";
    EXPECT_FALSE(marked(1, kinder)) << "the issue name is not searched";
    // Marking must not change the layout: a row that stays is as high as it was in the full grid.
    for (int row = 2; row < grid()->rowCount(); ++row)
        EXPECT_EQ(grid()->rowHeight(row), heights.value(titles()[row - 2]))
            << titles()[row - 2].toStdString();
    clearField();
    EXPECT_FALSE(marked(4, rowOf("Kinderportretten")));
}

TEST_F(SearchBoxTest, EmptyingTheFieldBringsBackTheSameRowsAndScrollPlace) {
    Tzemlo_index_input &w = start();
    w.resize(1019, 300);
    ui.pagina->setCurrentWidget(ui.tab_filter);
    // Six rows of 120 pixels make 720, more than the 300 of the window, so there is something to
    // scroll.
    for (int row = 2; row < grid()->rowCount(); ++row)
        grid()->setRowHeight(row, 120);
    // Lets the grid work out its scroll range from the new heights before the maximum is read.
    QCoreApplication::processEvents();
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum() / 2);
    const int scrolled = grid()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const IndexGridContents before = grid()->contents();
    type("licht");
    EXPECT_LT(grid()->rowCount(), before.rows);
    // No wait follows, so Escape has to empty the field and restore the rows at once, without the
    // pause that typing has.
    QTest::keyClick(field(), Qt::Key_Escape);
    const IndexGridContents after = grid()->contents();
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.heights, before.heights);
    EXPECT_EQ(after.spans, before.spans);
    EXPECT_EQ(after.tag, 0) << "cover mode again";
    EXPECT_EQ(grid()->verticalScrollBar()->value(), scrolled);
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_EQ(status(), "6 artikels");
}

TEST_F(SearchBoxTest, SearchesWhatTheGridShowsAFilterResultOrOneIssue) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    // The filter is a piece of SQL. It keeps one entry from each issue, and of these two just
    // "Scherp gesteld" has "daglicht" in its description; "Mensen thuis" has it too but falls
    // outside the filter.
    page()->apply_filter("WHERE zemlo_sub = 'Techniek'");
    ASSERT_EQ(titles().size(), 2);
    EXPECT_EQ(status(), "2 artikels, filter actief");
    type("daglicht");
    EXPECT_EQ(titles(), QStringList({"Scherp gesteld"}));
    EXPECT_EQ(status(), "1 van 2 artikels voor \"daglicht\", filter actief");
    // A refill with the text still there narrows the new entries.
    QTest::mouseClick(ui.Wis_filter, Qt::LeftButton);
    // Checked straight after the click: a refill applies the text in the field itself and does not
    // wait for a pause in typing.
    EXPECT_EQ(titles(), QStringList({"Scherp gesteld", "Mensen thuis"}));
    EXPECT_EQ(status(), "2 van 6 artikels voor \"daglicht\"");

    // The issue page searches the issue chosen in its list.
    ui.pagina->setCurrentWidget(ui.tab_index);
    IndexPage *issues = window->issue_page();
    QListWidget *list = ui.lijst_update;
    // Matches on a part of the item's text; the check of the size makes sure that the name picks
    // exactly one issue.
    const QList<QListWidgetItem *> zemlo1 = list->findItems("Zemlo 1", Qt::MatchContains);
    ASSERT_EQ(zemlo1.size(), 1);
    list->setCurrentItem(zemlo1[0]);
    issues->lijst_updateDblClick();
    // Two rows above the entries plus the three of Zemlo 1. The search for "bo" then leaves 2 + 1
    // = 3 rows; "Cor Bos" would match as well but belongs to Zemlo 2.
    ASSERT_EQ(ui.data1->rowCount(), 5);
    issues->search_field()->setFocus();
    QTest::keyClicks(issues->search_field(), "bo");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.data1->rowCount() != 5; }, 1500));
    ASSERT_EQ(ui.data1->rowCount(), 3);
    EXPECT_EQ(ui.data1->cell(4, 2), "L'œil du photographe");
    EXPECT_EQ(status(), "1 van 3 artikels voor \"bo\"");
}

TEST_F(SearchBoxTest, OnTheIssuePageWithNoIssueChosenItSearchesThemAll) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_index);
    ASSERT_EQ(ui.data1->rowCount(), 2) << "nothing chosen yet";
    IndexPage *issues = window->issue_page();
    issues->search_field()->setFocus();
    QTest::keyClicks(issues->search_field(), "portret");
    // The search has to fill the grid before it can narrow it, so the wait is for the first entry
    // to appear rather than for rows to go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.data1->rowCount() > 2; }, 1500));
    QStringList found;
    for (int row = 2; row < ui.data1->rowCount(); ++row)
        found << ui.data1->cell(4, row);
    EXPECT_EQ(found, QStringList({"Kinderportretten", "Mensen thuis"})) << "newest issue first";
    EXPECT_EQ(status(), "2 van 6 artikels voor \"portret\"");
    EXPECT_EQ(ui.lijst_update->currentRow(), 0) << "ALLES";
    EXPECT_EQ(QApplication::focusWidget(), issues->search_field()) << "typing goes on";
    // Emptied, the field brings back every entry.
    issues->search_field()->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.data1->rowCount() == 8; }, 1500));
}

TEST_F(SearchBoxTest, ChoosingAnotherIssueStartsAtItsTop) {
    Tzemlo_index_input &w = start();
    w.resize(1019, 300);
    ui.pagina->setCurrentWidget(ui.tab_index);
    // Chooses an issue and makes its rows 150 pixels high; three entries take 450, more than the
    // window's 300. A failed ASSERT leaves just this lambda and the test goes on after the call.
    const auto choose = [&](const QString &name) {
        const QList<QListWidgetItem *> items = ui.lijst_update->findItems(name, Qt::MatchContains);
        ASSERT_EQ(items.size(), 1);
        ui.lijst_update->setCurrentItem(items[0]);
        window->issue_page()->lijst_updateDblClick();
        for (int row = 2; row < ui.data1->rowCount(); ++row)
            ui.data1->setRowHeight(row, 150);
        QCoreApplication::processEvents();
    };
    choose("Zemlo 1");
    QScrollBar *bar = ui.data1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Leaves the first issue at its very end, so that a scroll place kept by mistake would show as
    // a value above 0.
    bar->setValue(bar->maximum());
    choose("Zemlo 2");
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(SearchBoxTest, TheOrderCaptionsNameWhatTheFilterPageShows) {
    start();
    // An issue chosen on the issue page is what the filter page shows next.
    ui.pagina->setCurrentWidget(ui.tab_index);
    const QList<QListWidgetItem *> zemlo2 =
        ui.lijst_update->findItems("Zemlo 2", Qt::MatchContains);
    ASSERT_EQ(zemlo2.size(), 1);
    ui.lijst_update->setCurrentItem(zemlo2[0]);
    window->issue_page()->lijst_updateDblClick();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    // The caption runs from the first issue shown to the last; with a single issue chosen both
    // ends carry the same name. simplified() makes the comparison independent of the blanks used
    // for spacing.
    EXPECT_EQ(ui.rdknop_desc->text().simplified(), "Zemlo 2 ... Zemlo 2");
    // A filter of both issues' entries.
    page()->apply_filter("WHERE zemlo_sub = 'Portret'");
    ASSERT_EQ(titles(), QStringList({"Kinderportretten", "Mensen thuis"}));
    EXPECT_EQ(ui.rdknop_desc->text().simplified(), "Zemlo 2 ... Zemlo 1");
    EXPECT_EQ(ui.rdknop_asc->text().simplified(), "Zemlo 1 ... Zemlo 2");
    // In the other order the captions stay with their buttons.
    ui.rdknop_asc->click();
    ASSERT_EQ(titles(), QStringList({"Mensen thuis", "Kinderportretten"}));
    // This filter runs while the oldest issue is on top. Captions taken simply from the first and
    // last row would now be swapped, so the newest-first button must still begin with Zemlo 2.
    page()->apply_filter("WHERE zemlo_sub = 'Portret' OR zemlo_sub = 'Reis'");
    EXPECT_EQ(ui.rdknop_desc->text().simplified(), "Zemlo 2 ... Zemlo 1");
    EXPECT_EQ(ui.rdknop_asc->text().simplified(), "Zemlo 1 ... Zemlo 2");
}

TEST_F(SearchBoxTest, TabWalksTheGridsCellsAndEnterChoosesTheIssueInFocus) {
    Tzemlo_index_input &w = start();
    w.activateWindow();
    // Key presses move the focus, and focusWidget() reports a widget only while the application
    // has an active window; hence the wait before any check of the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ui.pagina->setCurrentWidget(ui.tab_filter);
    ui.data->setFocus(Qt::OtherFocusReason);
    ui.data->setCurrentIndex(ui.data->model()->index(1, 3)); // program row 2, "Onderwerp"
    QTest::keyClick(ui.data, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui.data) << "the focus stays in the grid";
    EXPECT_EQ(ui.data->currentIndex().column(), 4);
    QTest::keyClick(ui.data, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(ui.data->currentIndex().column(), 3);

    // The list of issues takes the focus: Enter chooses the issue its focus shows.
    ui.pagina->setCurrentWidget(ui.tab_index);
    ui.lijst_update->setFocus(Qt::TabFocusReason);
    // No row has been set as current by the test, so this also covers Enter in a list that was
    // merely reached with Tab. All six entries give 8 rows.
    QTest::keyClick(ui.lijst_update, Qt::Key_Return);
    EXPECT_EQ(ui.data1->rowCount(), 8) << "ALLES, the first of the list";
}

TEST_F(SearchBoxTest, CtrlFFindsTheBoxOfThePageShownAndDownGoesToTheFirstResult) {
    Tzemlo_index_input &w = start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ui.pagina->setCurrentWidget(ui.tab_filter);
    QWidget *corner = ui.pagina->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->isVisible());
    ui.data->setFocus();
    // Sent to the grid, not to the window: the shortcut has to work while a grid holds the focus.
    QTest::keyClick(ui.data, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), "vogels");
    QTest::keyClick(field(), Qt::Key_Down); // before the pause: the search runs first
    EXPECT_EQ(titles(), QStringList({"Vogels in vlucht"}));
    EXPECT_EQ(QApplication::focusWidget(), ui.data);
    // The view's row plus one is the program's row, and 2 is the first result.
    EXPECT_EQ(ui.data->currentIndex().row() + 1, 2);

    ui.pagina->setCurrentWidget(ui.tab_index);
    ui.data1->setFocus();
    QTest::keyClick(ui.data1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->issue_page()->search_field());
    ui.pagina->setCurrentWidget(ui.tab_cover);
    EXPECT_FALSE(corner->isVisible()) << "no search box beside the covers";
}

// Opens the context menu at the middle of the entry's title cell, picks the item numbered choice,
// counted from 0, and returns the texts of the items offered.
QStringList chooseFromEntryMenu(IndexGrid *grid, int row, int choice) {
    return chooseFromContextMenu(grid->viewport(), grid->cellRect(4, row).center(), choice);
}

TEST_F(SearchBoxTest, RightClickOpensShowsTheIssuesIndexOrCopiesAReference) {
    QStringList opened;
    sinkEntries([&](const QString &issue, const QString &page) { opened << issue + "|" + page; });
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    const int row = rowOf("Kinderportretten");
    const QStringList offered = chooseFromEntryMenu(grid(), row, 2);
    EXPECT_EQ(offered,
              QStringList({"Open op pagina 6", "Toon index van dit nummer", "Kopieer verwijzing"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Zemlo 2, p. 6: Kinderportretten - Dirk de Vries");
    // Copying the reference must not open the entry as well.
    EXPECT_TRUE(opened.isEmpty());

    chooseFromEntryMenu(grid(), row, 0);
    EXPECT_EQ(opened, QStringList({"Zemlo 2|6"}));

    chooseFromEntryMenu(grid(), rowOf("Licht in het Café"), 1);
    TIndex_overzicht *overview = window->overview();
    EXPECT_TRUE(overview->isVisible());
    EXPECT_EQ(overview->windowTitle().isEmpty(), false);
    // The sink refers to the local list opened, so it is taken away before that list goes out of
    // scope.
    sinkEntries({});
}

TEST_F(SearchBoxTest, TheKeyboardOpensEntriesChoosesIssuesAndMovesThroughCovers) {
    QStringList opened;
    sinkEntries([&](const QString &issue, const QString &page) { opened << issue + "|" + page; });
    Tzemlo_index_input &w = start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Enter moves on, Ctrl+Enter opens the entry.
    ui.pagina->setCurrentWidget(ui.tab_filter);
    ui.data->setFocus();
    ui.data->setCurrentIndex(ui.data->model()->index(1, 4)); // program row 2
    QTest::keyClick(ui.data, Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(ui.data->currentIndex().column(), 5);
    QTest::keyClick(ui.data, Qt::Key_Return, Qt::ControlModifier);
    // The entry opened is that of the current row, whatever column is current: cell 1 holds the
    // issue's name and cell 2 the page.
    EXPECT_EQ(opened, QStringList({ui.data->cell(1, 2) + "|" + ui.data->cell(2, 2)}));

    // Enter in the list of issues chooses the issue.
    ui.pagina->setCurrentWidget(ui.tab_index);
    ui.lijst_update->setFocus();
    ui.lijst_update->setCurrentRow(0);
    QTest::keyClick(ui.lijst_update, Qt::Key_Down);
    QTest::keyClick(ui.lijst_update, Qt::Key_Down); // ALLES, Zemlo 2, Zemlo 1
    QTest::keyClick(ui.lijst_update, Qt::Key_Return);
    ASSERT_EQ(ui.data1->rowCount(), 5);
    EXPECT_EQ(ui.data1->cell(1, 2), "Zemlo 1");

    // The gallery takes the keyboard: an arrow to the next cover, Enter as a click.
    ui.pagina->setCurrentWidget(ui.tab_cover);
    window->cover_page()->set_open_cover_type_index(1); // a click shows the index
    ui.zemlogrid->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), ui.zemlogrid);
    // Starts from the first cover, so one step to the right makes cover 1 the expected choice.
    ui.zemlogrid->setCurrentIndex(ui.zemlogrid->model()->index(0, 0));
    QTest::keyClick(ui.zemlogrid, Qt::Key_Right);
    QTest::keyClick(ui.zemlogrid, Qt::Key_Return);
    EXPECT_EQ(window->cover_page()->selected_cover, 1);
    TIndex_overzicht *overview = window->overview();
    ASSERT_TRUE(overview->isVisible());

    // Escape closes the overview and the filter window as their buttons do.
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    QTest::keyClick(overview, Qt::Key_Escape);
    EXPECT_FALSE(overview->isVisible());
    // Closing the overview has to leave the main window usable, which a hidden overview alone
    // would not prove.
    EXPECT_TRUE(w.isEnabled());
    sinkEntries({});
}

// The entries are folded for searching once a fill is shown, without a search asking; a search
// that comes first folds them itself and finds the same.
TEST_F(SearchBoxTest, EntriesAreFoldedAfterAFillOrAtTheFirstSearch) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    // No query has been typed yet, so the entries can only have become ready after the fill by
    // themselves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page()->search_ready(); }, 1500));
    field()->setText("portret");
    // Searches at once instead of waiting for the pause that follows a change of the text.
    page()->search_now();
    const QStringList after_idle = titles();
    EXPECT_EQ(after_idle, QStringList({"Kinderportretten", "Mensen thuis"}));

    page()->clear();
    page()->fill(); // a refill with the text in the field searches at once
    EXPECT_TRUE(page()->search_ready());
    EXPECT_EQ(titles(), after_idle);
}

// What the filter page shows of its grid, as far as a user can tell one showing from another.
struct Shown {
    QVector<QString> cells;
    QVector<int> heights, view_heights, rowIssue;
    // Pairs in one flat list: a cover that starts at row 2 and spans three rows adds 2, 3.
    QList<int> spans; // (first row, rows) of each cover cell spanning rows
    int tag = 0, scroll = 0;
    bool chosen = false; // a cell is current or selected
    QString asc, desc, status;
    // Compares all members, so a field added to the struct takes part in the check without further
    // work, provided shown() fills it.
    friend bool operator==(const Shown &, const Shown &) = default;
};

// The test library finds this by the type's namespace, so it must stay beside Shown. It prints the
// number of rows rather than the cells, which would flood the message.
void PrintTo(const Shown &s, std::ostream *os) {
    *os << "rows " << s.heights.size() << ", heights " << testing::PrintToString(s.heights)
        << ", spans " << testing::PrintToString(s.spans) << ", tag " << s.tag << ", scroll "
        << s.scroll << (s.chosen ? ", a cell chosen" : "") << ", \"" << s.asc.toStdString()
        << "\" / \"" << s.desc.toStdString() << "\", \"" << s.status.toStdString() << "\"";
}

class PageReturnTest : public SearchBoxTest {
  protected:
    // The order matters: the extra entries are inserted into the archive that the base class has
    // just written.
    void SetUp() override {
        SearchBoxTest::SetUp();
        addExtras();
    }
    // More entries of the newest issue, so that the grid scrolls.
    void addExtras() {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        // The single marker occurs three times and one arg call fills them all, so number, page
        // and title agree: "Extra 11" to "Extra 70". With the six entries of the base that makes
        // 66.
        for (int i = 1; i <= 60; ++i)
            db.exec(QStringLiteral("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, "
                                   "zemlo_van, zemlo_tot, zemlo_sub, zemlo_titel) VALUES ('002', "
                                   "'Zemlo 2', %1, %1, 0, 'Extra', 'Extra %1');")
                        .arg(10 + i));
    }
    // The fixture's archive again, as a new file.
    void rewriteArchive(const QString &sql = {}) {
        // Without sql the archive gets its 66 entries back; with it, just the entries that sql
        // inserts.
        ASSERT_TRUE(QFile::remove(dir.filePath("zemlo_db/zemlo_db.db")));
        if (sql.isEmpty()) {
            SetUpEntries();
            addExtras();
        } else {
            writeArchive(2, sql);
        }
    }
    Shown shown() {
        // Pending layout and scroll changes are carried out first, so that the snapshot does not
        // depend on when it is taken.
        QCoreApplication::processEvents();
        IndexGrid *g = ui.data;
        Shown s;
        s.cells = g->contents().cells;
        for (int row = 0; row < g->rowCount(); ++row) {
            s.heights << g->rowHeight(row);
            // Heights are read from the grid and from the view's header, so that a difference
            // between the two shows. Program row 0 has no section in the header and is left out.
            if (row >= 1) s.view_heights << g->verticalHeader()->sectionSize(row - 1);
            const int span = row >= 1 ? g->rowSpan(row - 1, 0) : 1;
            if (span > 1) s.spans << row << span;
        }
        s.rowIssue = g->rowIssue;
        s.tag = g->Tag;
        s.scroll = g->verticalScrollBar()->value();
        s.chosen = g->currentIndex().isValid() || g->selectionModel()->hasSelection();
        s.asc = ui.rdknop_asc->text();
        s.desc = ui.rdknop_desc->text();
        s.status = status();
        return s;
    }
    // The text of a title cell of the fill, as stored; a refill reads it anew.
    const QChar *firstTitle() { return ui.data->cell(4, 2).constData(); }
    // Scrolls down and chooses a cell, as a user does before leaving the page.
    void scrollAndChoose() {
        QScrollBar *bar = ui.data->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        // Leaves the last row in view for the click. The place and the chosen cell both differ
        // from a fresh fill, so a return that forgets to reset either is noticed.
        bar->setValue(bar->maximum());
        const QRect cell = ui.data->cellRect(4, ui.data->rowCount() - 1);
        QTest::mouseClick(ui.data->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(ui.data->currentIndex().isValid());
    }
    void awayAndBack(QWidget *other) {
        ui.pagina->setCurrentWidget(other);
        // Lets the other page really be shown before the return, so that both changes of page take
        // effect separately.
        QCoreApplication::processEvents();
        ui.pagina->setCurrentWidget(ui.tab_filter);
    }
};

TEST_F(PageReturnTest, ComingBackUnchangedShowsWhatARefillShowsWithoutReading) {
    struct Case {
        const char *name;
        const char *search;  // in the search field
        bool pending;        // the search field's text typed last, not yet applied when leaving
        const char *through; // the page shown in between
    };
    const Case cases[] = {
        {"all entries", "", false, "tab_cover"},
        {"a search", "extra", false, "tab_setup"},
        {"a search typed just before leaving", "extra", true, "tab_index"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tzemlo_index_input &w = start();
        w.resize(1019, 260);
        // The first showing is a refill from an empty grid, with the search field's text as it
        // stands: what every return must equal.
        field()->setText(c.search);
        ui.pagina->setCurrentWidget(ui.tab_filter);
        const Shown refill = shown();
        const QChar *title = firstTitle();
        if (c.pending) {
            // The field still holds the text the page was first shown with. It is emptied and the
            // grid brought back to all entries, so that typing the text again leaves a search
            // pending.
            clearField();
            field()->setFocus();
            QTest::keyClicks(field(), c.search); // the page is left before the grid follows
        }
        scrollAndChoose();
        awayAndBack(window->findChild<QWidget *>(c.through));
        // The scroll place and the chosen cell must be gone and a pending search applied, since
        // the snapshot was taken from the first showing.
        EXPECT_EQ(shown(), refill);
        EXPECT_EQ(firstTitle(), title) << "the entries were read again";
        // The search still works on what is shown, and brings all back.
        clearField();
        EXPECT_EQ(titles().size(), 66);
        type("vogels");
        EXPECT_EQ(titles(), QStringList({"Vogels in vlucht"}));
        EXPECT_TRUE(errors.isEmpty());
        window.reset();
    }
}

TEST_F(PageReturnTest, AChangeSinceTheFillRefills) {
    struct Case {
        const char *name;
        std::function<void()> before_leaving, while_away;
        // An empty list stands for the titles shown just before leaving: the change then calls for
        // a refill but not for other entries.
        QStringList titles; // shown after the return
        int tag;
    };
    const auto nothing = [] {};
    // Some of these changes alter the entries, others just their look, such as a column's width or
    // the font size; each must lead to a new reading.
    const Case cases[] = {
        {"a filter applied: the return is in cover mode",
         [this] { page()->apply_filter("WHERE zemlo_sub = 'Techniek'"); },
         nothing,
         {"Scherp gesteld", "Licht in het Café"},
         0},
        {"an issue chosen on the issue page",
         nothing,
         [this] {
             ui.pagina->setCurrentWidget(ui.tab_index);
             const QList<QListWidgetItem *> items =
                 ui.lijst_update->findItems("Zemlo 1", Qt::MatchContains);
             ASSERT_EQ(items.size(), 1);
             ui.lijst_update->setCurrentItem(items[0]);
             window->issue_page()->lijst_updateDblClick();
         },
         {"Licht in het Café", "L'œil du photographe", "Mensen thuis"},
         0},
        {"the archive file written anew",
         nothing,
         [this] {
             rewriteArchive("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, "
                            "zemlo_van, zemlo_tot, zemlo_sub, zemlo_titel) VALUES ('002', "
                            "'Zemlo 2', 1, 4, 0, 'Nieuw', 'Een nieuw artikel');");
         },
         {"Een nieuw artikel"},
         0},
        {"a wrapped column made wider", [this] { ui.data->setColWidth(5, 400); }, nothing, {}, 0},
        {"the font size changed on the issue page",
         nothing,
         [this] {
             ui.pagina->setCurrentWidget(ui.tab_index);
             ui.fontgrootte1->setValue(ui.fontgrootte1->value() + 2);
         },
         {},
         0},
        {"the list of issues read again", nothing, [this] { archive().init_coverlist(); }, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start();
        ui.pagina->setCurrentWidget(ui.tab_filter);
        c.before_leaving();
        const QStringList before = titles();
        // Taken after before_leaving, so a refill that the change itself caused does not count;
        // the reading has to happen on the return.
        const QChar *title = firstTitle();
        ui.pagina->setCurrentWidget(ui.tab_cover);
        c.while_away();
        ui.pagina->setCurrentWidget(ui.tab_filter);
        EXPECT_EQ(titles(), c.titles.isEmpty() ? before : c.titles);
        EXPECT_EQ(ui.data->Tag, c.tag);
        EXPECT_NE(firstTitle(), title) << "not read again";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // The window goes before the archive is replaced, and the next start() opens a new one on
        // the restored entries.
        window.reset();
        rewriteArchive(); // for the next case
    }
}

} // namespace
