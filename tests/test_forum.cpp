/*
 * Checks the lists of forum mentions and shooting days, from the text helpers behind their cells
 * to clicks in the real window. ForumTest writes a small archive, and showForum() starts the
 * program and selects the page, which fills the list from the database. Leaving a page and
 * returning fills it again, and tests use this after changing the data through a connection of
 * their own.
 */
#include <QHeaderView>
#include <QLabel>

#include "fake_reader.h"
#include "forum/forum_list.h"
#include "forum/forum_logic.h"
#include "grids/cell_text.h"
#include "main_window_fixture.h"

namespace {

TEST(ForumLogic, PageRange) {
    struct Case {
        const char *van, *tot, *text;
    };
    // The end page is compared as text: exactly "0" means a single page, an empty one leaves the
    // dash open, and " 0" is not taken for "0".
    for (const Case &c : {Case{"12", "15", "12-15"}, Case{"12", "0", "12"}, Case{"12", "", "12-"},
                          Case{"12", " 0", "12- 0"}})
        EXPECT_EQ(forum_page_range(c.van, c.tot), c.text) << c.tot;
}

TEST(ForumLogic, ListTextKeepsItsOwnBreaksAndWrapsToTheColumn) {
    const CharAdvances advances(10, 14); // every character 10 pixels wide
    // 105 pixels leave 100 for text: ten characters a line
    EXPECT_EQ(wrap_list_text(u"Twee\nregels", 105, advances), "Twee\nregels");
    // "aaaa bbbb" is nine characters and fits in ten; with " cccc" it would be fourteen, so the
    // break replaces the space before "cccc".
    EXPECT_EQ(wrap_list_text(u"aaaa bbbb cccc", 105, advances), "aaaa bbbb\ncccc");
    EXPECT_EQ(wrap_list_text(u"a  b", 105, advances), "a  b") << "double spaces stay";
    EXPECT_EQ(wrap_list_text(u"", 105, advances), "");
    // The column has room for all 3000 characters on two lines, so the result of 1000 comes from
    // the length limit and not from wrapping.
    EXPECT_EQ(wrap_list_text(QString(3000, u'x'), 20000, advances).size(), 1000);
    // the cut never leaves half of a character written as two code units
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB7"); // camera, two code units
    // The camera takes code units 1000 and 1001, so a cut after 1000 would split it; the whole
    // character is dropped and 999 remain.
    const QString wrapped = wrap_list_text(QString(999, u'x') + emoji + "yy", 20000, advances);
    EXPECT_EQ(wrapped, QString(999, u'x'));
}

// Zemlo 1 has its PDF, Zemlo 2 not; forum rows point at entries of both and at no entry.
class ForumTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        writeArchive(
            2, "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
               "zemlo_titel) VALUES "
               "('002','Zemlo 2',1,12,15,'Twee' || char(10) || 'regels'),"
               "('001','Zemlo 1',2,5,0,'Vijf'),"
               "('001','Zemlo 1',3,23,25,'Drieentwintig'),"
               "('001','Zemlo 1',4,7,NULL,'Zeven');"
               "INSERT INTO zemlo_forum VALUES (1,'An','a'),(1,'Bo','b'),(2,'Cor','c'),"
               "(3,'Dirk','d'),(4,'Eva','e'),(99,'Xander','x');"
               "INSERT INTO zemlo_day VALUES (2,'Dag 1','Zon','Piet','p');");
        // Present before the window starts, because the marks are decided from the files found
        // when the list is filled.
        fake::write_file(dir.filePath("Zemlo001.pdf"), "%PDF");
    }

    // Returns the window for tests that also look at its archive; the others use only the controls
    // in ui.
    Tzemlo_index_input &showForum() {
        Tzemlo_index_input &w = start();
        ui.pagina->setCurrentWidget(ui.tab_digital);
        return w;
    }

    QStringList column(ForumList *list, int col) {
        QStringList texts;
        // Row 0 is the title row, so a list without data has a row count of 1. cellText() takes
        // the column first.
        for (int row = 1; row < list->listRowCount(); ++row)
            texts << list->cellText(col, row);
        return texts;
    }
};

TEST_F(ForumTest, MentionsListedNewestFirstWithMarksAndPages) {
    showForum();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(column(ui.data3, 0).mid(0, 2), QStringList({"*  Zemlo 2", "*  Zemlo 2"}))
        << "marked at the first mention and kept for the next";
    QStringList zemlo1 = column(ui.data3, 0).mid(2);
    EXPECT_EQ(zemlo1, QStringList({"   Zemlo 1", "   Zemlo 1", "   Zemlo 1"}));
    EXPECT_EQ(ui.data3->listRowCount(), 6) << "a mention without an entry is not listed";
    QStringList pages = column(ui.data3, 1);
    // Sorted as text, so the check does not depend on the order of mentions within an issue.
    pages.sort();
    // Entry 1 is mentioned twice, hence "12-15" twice. An end page of 0 gives "5", while NULL
    // arrives as empty text and gives "7-".
    EXPECT_EQ(pages, QStringList({"12-15", "12-15", "23-25", "5", "7-"}));
    EXPECT_EQ(ui.data3->cellText(2, 1), "Twee\nregels");
    EXPECT_FALSE(ui.lb_ok1->isHidden()) << "a mark was given";
    const int two_lines = ui.data3->listRowHeight(1);
    // The title of entry 1 contains a line break, so the row is two text lines high plus a fixed
    // 16 pixels.
    EXPECT_EQ(two_lines, 2 * char_advances(ui.data3->font()).lineHeight() + 6 + 10);
}

TEST_F(ForumTest, LegendOnlyWhenAMarkWasGiven) {
    // Now both issues have their PDF. It must exist before showForum(), which fills the list.
    fake::write_file(dir.filePath("Zemlo002.pdf"), "%PDF");
    showForum();
    EXPECT_EQ(ui.data3->cellText(0, 1), "   Zemlo 2");
    EXPECT_TRUE(ui.lb_ok1->isHidden());
}

TEST_F(ForumTest, ButtonOpensThePageUnlessMarked) {
    showForum();
    ui.pdf_extern->click();
    setReader(fake::make_reader(QDir(dir.path())));
    // The # is replaced by the first page of the entry, so 23-25 gives "23".
    ui.pdf_met_pagina->setText("-p #");
    setPdfFolder(dir.path() + "/");
    const auto click = [&](int row) {
        // Here the title row is not counted, so list row 1 is item row 0.
        const QRect rect = ui.data3->visualItemRect(ui.data3->item(row - 1, 0));
        QTest::mouseClick(ui.data3->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // Dirk is looked up by name because his place among the mentions of Zemlo 1 is not fixed; -1
    // remains if he is not listed.
    int dirk = -1;
    for (int row = 1; row < ui.data3->listRowCount(); ++row)
        if (ui.data3->cellText(3, row) == "Dirk") dirk = row;
    ASSERT_GT(dirk, 0);
    click(dirk);
    EXPECT_EQ(fake::reader_calls(QDir(dir.path()), 1),
              QList<QStringList>({{"-p", "23", dir.path() + "/Zemlo001.pdf"}}));
    click(1); // marked: Zemlo 2 has no PDF
    EXPECT_EQ(fake::reader_calls(QDir(dir.path()), 0), QList<QStringList>());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ForumTest, RowsShrinkOnARefillAndSortByTitle) {
    showForum();
    const int tall = ui.data3->listRowHeight(1);
    // Wide enough to keep the new title on one line, so the row can only be lower because the line
    // break is gone.
    ui.data3->setColumnWidth(2, 300);
    {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("UPDATE zemlo_inhoud SET zemlo_titel = 'Een regel' WHERE zemlo_nr = 1");
    }
    // Going to another page and back makes the list read the changed title.
    ui.pagina->setCurrentWidget(ui.tab_cover);
    ui.pagina->setCurrentWidget(ui.tab_digital);
    EXPECT_LT(ui.data3->listRowHeight(1), tall);
    ui.data3->sortItems(3);
    EXPECT_EQ(column(ui.data3, 3), QStringList({"An", "Bo", "Cor", "Dirk", "Eva"}));
}

// A click on a column title sorts the rows shown; the next fill shows the query's order again.
TEST_F(ForumTest, TitleClickSortsOnlyTheRowsAlreadyFilled) {
    showForum();
    QHeaderView *header = ui.data3->horizontalHeader();
    const auto click_title = [&](int col) {
        // The middle of the title, away from the edges where a press would start resizing the
        // column.
        const QPoint pos(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                         header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pos);
    };
    const QStringList newest_first = {"*  Zemlo 2", "*  Zemlo 2", "   Zemlo 1", "   Zemlo 1",
                                      "   Zemlo 1"};
    ASSERT_EQ(column(ui.data3, 0), newest_first);
    click_title(3);
    EXPECT_EQ(column(ui.data3, 3), QStringList({"An", "Bo", "Cor", "Dirk", "Eva"}));
    EXPECT_TRUE(ui.data3->selectedItems().isEmpty()) << "a title click sorts, it selects nothing";
    click_title(3);
    EXPECT_EQ(column(ui.data3, 3), QStringList({"Eva", "Dirk", "Cor", "Bo", "An"}))
        << "a second click reverses";
    // Whole rows move with the sorted column: Eva's mention belongs to Zemlo 1, so that issue is
    // now on top.
    EXPECT_EQ(column(ui.data3, 0).first(), "   Zemlo 1");

    ui.pagina->setCurrentWidget(ui.tab_cover);
    ui.pagina->setCurrentWidget(ui.tab_digital);
    EXPECT_EQ(column(ui.data3, 0), newest_first) << "a refill is not sorted again";
    click_title(0);
    // A space sorts before an asterisk, so the unmarked Zemlo 1 rows come before the marked Zemlo
    // 2 rows.
    EXPECT_EQ(column(ui.data3, 0).first(), "   Zemlo 1") << "sorting still works after a refill";
}

TEST_F(ForumTest, ShootingDaysAndEmptyResults) {
    Tzemlo_index_input &w = showForum();
    ui.pagina_digital->setCurrentWidget(ui.tab_day);
    // The title row and the one shooting day, which points at entry 2: Zemlo 1, page 5.
    ASSERT_EQ(ui.data4->listRowCount(), 2);
    EXPECT_EQ(ui.data4->cellText(0, 1), "   Zemlo 1");
    EXPECT_EQ(ui.data4->cellText(1, 1), "5");
    EXPECT_EQ(ui.data4->cellText(3, 1), "Dag 1");
    EXPECT_EQ(ui.data4->cellText(5, 1), "Piet");
    EXPECT_TRUE(ui.lb_ok->isHidden());
    {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("DELETE FROM zemlo_day; DELETE FROM zemlo_forum;");
    }
    // The day list is the current one, so switching away and back fills both lists, and each
    // reports its empty result once, in that order.
    ui.pagina_digital->setCurrentWidget(ui.tab_forum);
    ui.pagina_digital->setCurrentWidget(ui.tab_day);
    EXPECT_EQ(messages,
              QStringList({"GEEN forum-details gevonden", "GEEN 'shooting-day'-details gevonden"}));
    EXPECT_EQ(ui.data3->listRowCount(), 1);
    EXPECT_EQ(ui.data4->listRowCount(), 1);
    EXPECT_FALSE(w.archive().DBconnect.Connected());
}

TEST_F(ForumTest, HugeTextsAreShownCut) {
    {
        // A million characters in every text of a mention and of a shooting day.
        const QString million = "replace(hex(zeroblob(500000)), '0', '%1')";
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
                "zemlo_titel) VALUES ('003', " +
                million.arg('N') + ", 50, 9, 0, " + million.arg('T') + ");" +
                "INSERT INTO zemlo_forum VALUES (50, " + million.arg('P') + ", " +
                million.arg('K') + ");" + "INSERT INTO zemlo_day VALUES (50, " + million.arg('S') +
                ", " + million.arg('D') + ", " + million.arg('P') + ", " + million.arg('K') + ")");
    }
    showForum();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The mark counts towards the limit, so that many fewer letters of the name fit. Issue 003 has
    // no PDF and is therefore marked.
    const QString names = kPdfMark + QString(kCellTextLimit - kPdfMark.size(), u'N');
    const QString persons(kCellTextLimit, u'P'), nicks(kCellTextLimit, u'K');
    ASSERT_EQ(ui.data3->cellText(0, 1), names) << "the newest issue comes first";
    EXPECT_EQ(ui.data3->cellText(3, 1), persons);
    EXPECT_EQ(ui.data3->cellText(4, 1), nicks);
    // A title is also wrapped to its column, so only the upper limit and the first letter are
    // checked, not an exact text.
    EXPECT_LE(ui.data3->cellText(2, 1).size(), kCellTextLimit);
    EXPECT_TRUE(ui.data3->cellText(2, 1).startsWith(u'T'));

    ui.pagina_digital->setCurrentWidget(ui.tab_day);
    ASSERT_EQ(ui.data4->cellText(0, 1), names);
    EXPECT_EQ(ui.data4->cellText(5, 1), persons);
    EXPECT_EQ(ui.data4->cellText(6, 1), nicks);
    for (int col = 2; col <= 4; ++col)
        EXPECT_LE(ui.data4->cellText(col, 1).size(), kCellTextLimit) << col;
}

TEST_F(ForumTest, AMissingTableReachesTheErrorReport) {
    {
        // The table is dropped, and this connection closed, before the program starts, so the
        // first fill already fails.
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("DROP TABLE zemlo_forum");
    }
    Tzemlo_index_input &w = showForum();
    // The failure is reported once. After it the list keeps only its title row and the connection
    // is closed, as after a normal fill.
    EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"no such table: zemlo_forum"}));
    EXPECT_EQ(ui.data3->listRowCount(), 1);
    EXPECT_FALSE(w.archive().DBconnect.Connected());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
}

} // namespace
