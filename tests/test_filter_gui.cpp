/*
 * Drives the real main window and its filter window with simulated clicks and keys against a small
 * archive with known entries, and compares what the user would see with the query behind it. Tests
 * call start() first and openFilter() before clicking in the filter window; the add helpers then
 * fill the word, keyword and author groups, from which the window builds its expression in
 * memo_sql. Testing or applying that expression ends in a message or in a new WHERE line in the
 * main window's query. Messages and errors are collected in lists of the base fixture, so a test
 * clears messages just before the click it judges.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/zemlo_index_01.h"
#include "db/sql_lines.h"
#include "filter/filter_logic.h"
#include "filter/zemlo_index_03.h"
#include "fixture_db.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "gui_main.h"
#include "main_window_fixture.h"
#include "platform/error_report.h"

using namespace zemlo;

namespace {

// Issues and entries whose matches are known; titles are unique so rows can be told apart.
// Newest issue first in the grid (ORDER BY zemlo_id DESC, zemlo_van ASC).
const char *kEntries =
    "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, zemlo_sub, "
    "zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES "
    "('003', 'Zemlo 3', 1, 4, 6, 'Canon test', 'Lenzen', 'review', '&Portret&Macro&', "
    "'&Jan Smit&'),"
    "('003', 'Zemlo 3', 2, 8, 0, 'Licht', 'Studio', 'flitsen', '&Portret&', '&Ans&'),"
    "('002', 'Zemlo 2', 3, 2, 3, 'Nik', 'on body', 'canon x', '&Portretten&', '&Ans&'),"
    "('002', 'Zemlo 2', 4, 5, 0, 'Kat', 'Dieren', 'de kat', '&Mens en dier&', "
    "'&Piet O''Hara&'),"
    "('001', 'Zemlo 1', 5, 1, 0, 'Canon', 'Oud', NULL, '&Macro&', '&Ans&'),"
    "('001', 'Zemlo 1', 6, 3, 0, 'Canon', 'Nieuw', 'oude canon', '&Landschap&', '&Ans&');"
    "INSERT INTO zemlo_tag (zemlo_tag) VALUES ('Portret'), ('Macro'), ('Portretten'), "
    "('Mens en dier'), ('Landschap');"
    "INSERT INTO zemlo_auteur (zemlo_auteur) VALUES ('Jan Smit'), ('Ans'), ('Piet O''Hara');";

// The zemlo_titel values in grid order: issue 003 first, and within an issue by zemlo_van.
// Changing kEntries means changing this list too, because start() compares the grid with it.
const QStringList kAllTitles = {"Lenzen", "Studio", "on body", "Dieren", "Oud", "Nieuw"};

// Holds one main window per test together with pointers to its filter window and controls. The
// window is not made in SetUp, so a test can still change the database or the layout file before
// start().
class FilterWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        // The base goes first because it prepares what writeArchive() and the tests rely on, such
        // as dir.
        MainWindowTest::SetUp();
        writeArchive(3, kEntries);
    }
    void TearDown() override {
        // The window goes before the base is torn down, and the plain pointer into it is cleared
        // before the window is destroyed.
        filter = nullptr;
        main.reset();
        MainWindowTest::TearDown();
    }

    // The program's start: the main window, then the filter window; the search page shown.
    void start() {
        // May be called again after main is reset: both find() calls then look up the controls of
        // the new window, replacing pointers into the old one.
        main = std::make_unique<Tzemlo_index_input>(programPaths(), sql::kDatabaseName);
        ui.find(main.get());
        filter = main->filter_window();
        fui.find(filter);
        main->show();
        // The search page must be the current one, or the grid and the button that opens the
        // filter window would not be visible to click.
        ui.pagina->setCurrentWidget(ui.tab_filter);
        QCoreApplication::processEvents();
        ASSERT_EQ(titles(), kAllTitles);
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }

    // Needs the filter window to be closed, since the main window is disabled while it is open and
    // its button then takes no click.
    void openFilter() {
        QTest::mouseClick(ui.Maak_filter, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(filter->isVisible());
    }

    // The titles shown in the search grid, top to bottom.
    QStringList titles() const {
        QStringList shown;
        // Entries start at row 2. cell() takes the column first and then the row, the reverse of
        // Qt's rowSpan(row, column) used further down.
        for (int row = 2; row < ui.data->rowCount(); ++row)
            shown << ui.data->cell(4, row);
        return shown;
    }

    // Expects exactly one item with this text, so names in the lists must be unique. The single
    // click before the double click copies what a real mouse does, which selects the item first.
    void dblClick(QListWidget *list, const QString &text) {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // visualItemRect() gives viewport coordinates, so an item scrolled out of view would put
        // the click outside the list.
        list->scrollToItem(found.first());
        const QPoint at = list->visualItemRect(found.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Sets OF as well as EN explicitly, so a choice made by an earlier call does not carry over.
    // The choice comes before the click because it decides how the new word is joined to those
    // already there.
    void addWord(const QString &text, bool en = false) {
        (en ? fui.r_woord_en : fui.r_woord_of)->setChecked(true);
        fui.woord->setText(text);
        QTest::mouseClick(fui.voegwoordtoe, Qt::LeftButton);
    }

    // Adds a keyword by double click; as with words, the connective is set before the item is
    // added.
    void addTag(const QString &text, bool en = false) {
        (en ? fui.r_tag_en : fui.r_tag_of)->setChecked(true);
        dblClick(fui.ListBox1, text);
    }

    // The same for authors. The text is the plain name, as in Piet O'Hara; doubling the quote for
    // SQL is left to the program.
    void addAuthor(const QString &text, bool en = false) {
        (en ? fui.r_auteur_en : fui.r_auteur_of)->setChecked(true);
        dblClick(fui.ListBox2, text);
    }

    // One string per line of the summary; a label and its value are separated by a tab within the
    // line.
    QStringList summary() const { return fui.Memo_filter->toPlainText().split('\n'); }

    Archive &archive() { return main->archive(); }

    // Owns the window; filter below is only borrowed from it and is valid no longer than main is.
    std::unique_ptr<Tzemlo_index_input> main;
    Tfilterform *filter = nullptr;
    FilterControls fui;
};

TEST_F(FilterWindowTest, OpensAsModalDialogAndEveryWayOutEnablesTheMainWindow) {
    start();
    EXPECT_EQ(filter->windowTitle(), "Zemlo-index Filter");
    // Both lists are filled when the window is made, one item for each keyword and author in the
    // archive.
    EXPECT_EQ(fui.ListBox1->count(), archive().tag_list().size());
    EXPECT_EQ(fui.ListBox2->count(), archive().author_list().size());
    EXPECT_EQ(summary(), filter::default_summary());

    // The name goes into the failure trace, and out performs one way of closing the window.
    struct Way {
        const char *name;
        std::function<void()> out;
    };
    const QVector<Way> ways = {
        {"Sluit  filter", [this] { QTest::mouseClick(fui.sluit_filter, Qt::LeftButton); }},
        {"closed by the window system", [this] { filter->close(); }},
        {"hidden", [this] { filter->hide(); }},
        {"Escape",
         [this] {
             // A key press needs the window to be active, and activation is asynchronous, hence
             // the wait. ASSERT_TRUE can be used here because the lambda returns void.
             filter->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(filter));
             QTest::keyClick(fui.woord, Qt::Key_Escape);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // Each round also proves the one before it: if the main window had stayed disabled, its
        // button could not open the filter window again.
        openFilter();
        EXPECT_FALSE(main->isEnabled());
        way.out();
        QCoreApplication::processEvents();
        EXPECT_FALSE(filter->isVisible());
        EXPECT_TRUE(main->isEnabled());
    }
    EXPECT_EQ(titles(), kAllTitles) << "closing applies nothing";
    // SQL[1] is the WHERE line of the query; without a filter it holds kWhereAll.
    EXPECT_EQ(main->zemlo_Query.SQL[1], sql::kWhereAll);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FilterWindowTest, EnterAddsTheWordPartTheKeywordAndTheAuthor) {
    start();
    openFilter();
    fui.woord->setFocus();
    QTest::keyClicks(fui.woord, "de kat");
    QTest::keyClick(fui.woord, Qt::Key_Return);
    // Spaces are taken out of a word, so "de kat" becomes the token [dekat].
    EXPECT_EQ(fui.memo_woord->toPlainText(), "[dekat]");
    EXPECT_EQ(fui.woord->text(), "");
    for (auto [list, memo] :
         {std::pair{fui.ListBox1, fui.memo_tag}, std::pair{fui.ListBox2, fui.memo_auteur}}) {
        // Down moves from row 0 to row 1, so a list with a single item would not show that Return
        // takes the current item.
        ASSERT_GT(list->count(), 1);
        list->setFocus();
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        const QString item = list->currentItem()->text();
        QTest::keyClick(list, Qt::Key_Return);
        // The memo holds just this one token, so Return added the item once and did not also press
        // some other button.
        EXPECT_EQ(memo->toPlainText(), "[" + item + "]");
    }
}

TEST_F(FilterWindowTest, HugeKeywordsAndAuthorsAreListedCut) {
    {
        // zeroblob(500000) is 500,000 zero bytes and hex() writes two digits for each, which gives
        // 1,000,000 zeros; replace() turns them into the wanted letter. The database makes the
        // text itself, so the statement stays short.
        const QString million = "replace(hex(zeroblob(500000)), '0', '%1')";
        // The braces around this block close the test's own connection before the program opens
        // the same file.
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("INSERT INTO zemlo_tag (zemlo_tag) VALUES (" + million.arg('K') + ");" +
                "INSERT INTO zemlo_auteur (zemlo_auteur) VALUES (" + million.arg('A') + ")");
    }
    start();
    for (auto [list, letter] : {std::pair{fui.ListBox1, u'K'}, std::pair{fui.ListBox2, u'A'}}) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        // kEntries has five keywords and three authors, and the huge one comes on top: 6 and 4
        // items.
        EXPECT_EQ(items.size(), 1 + (letter == u'K' ? 5 : 3));
        // The huge item must have exactly kCellTextLimit characters, so it is cut rather than left
        // out.
        EXPECT_TRUE(items.contains(QString(kCellTextLimit, letter))) << char(letter);
    }
}

TEST_F(FilterWindowTest, AssemblingAFilterShowsSummaryExpressionAndHint) {
    start();
    openFilter();
    addWord("  de kat ");
    EXPECT_EQ(fui.memo_woord->toPlainText(), "[dekat]");
    EXPECT_EQ(fui.woord->text(), "");
    EXPECT_TRUE(fui.wis_woord->isVisible());
    addWord("   "); // blank: ignored
    // The apostrophe is dropped from the token, and EN puts each side in parentheses of its own.
    addWord("l'oeil", true);
    EXPECT_EQ(fui.memo_woord->toPlainText(), "( [dekat] ) en ( [loeil] )");

    addTag("Portret", true); // the first item ignores EN
    addTag("Macro");
    EXPECT_EQ(fui.memo_tag->toPlainText(), "[Portret] of [Macro]");
    EXPECT_TRUE(fui.wis_tag->isVisible());
    // The choice between words and keywords appears once both groups are filled; the one between
    // keywords and authors waits for an author.
    EXPECT_TRUE(fui.grp_woord->isVisible());
    EXPECT_FALSE(fui.grp_tag->isVisible());

    // With EN between the groups, each group is put in parentheses as a whole, so the OF between
    // Portret and Macro cannot spread over the word group.
    QTest::mouseClick(fui.rb0_en, Qt::LeftButton);
    EXPECT_EQ(fui.memo_sql->toPlainText(),
              "( ( [dekat] ) en ( [loeil] ) )   en  ( [Portret] of [Macro] )");
    EXPECT_EQ(
        summary(),
        QStringList({"onderwerp/titel/kortbesch bevat:\t( [dekat] ) en ( [loeil] )", "en/of:\t en ",
                     "trefwoorden:\t[Portret] of [Macro]", "en/of:", "auteur(s):"}));
    // The expression contains parentheses, so the hint is shown and the text may be edited by
    // hand.
    EXPECT_TRUE(fui.sql_haakjes->isVisible());
    EXPECT_EQ(fui.sql_haakjes->text(), filter::kHint);
    EXPECT_FALSE(fui.memo_sql->isReadOnly());

    // A hand edit lasts until the next rebuild; a click into the keyword memo rebuilds.
    fui.memo_sql->setPlainText("edited");
    QTest::mouseClick(fui.memo_tag->viewport(), Qt::LeftButton);
    EXPECT_EQ(fui.memo_sql->toPlainText(),
              "( ( [dekat] ) en ( [loeil] ) )   en  ( [Portret] of [Macro] )");

    addAuthor("Ans");
    EXPECT_TRUE(fui.grp_tag->isVisible());
    EXPECT_EQ(summary().last(), "auteur(s):\t[Ans]");

    // Emptying one group leaves the others.
    QTest::mouseDClick(fui.memo_woord->viewport(), Qt::LeftButton);
    EXPECT_EQ(fui.memo_woord->toPlainText(), "");
    EXPECT_FALSE(fui.wis_woord->isVisible());
    // The EN chosen between words and keywords drops out with the words. Only OF is left, so the
    // expression needs no parentheses, the hint goes and the text is read-only again.
    EXPECT_EQ(fui.memo_sql->toPlainText(), "[Portret] of [Macro]   of  [Ans]");
    EXPECT_FALSE(fui.sql_haakjes->isVisible());
    EXPECT_TRUE(fui.memo_sql->isReadOnly());
    EXPECT_FALSE(fui.grp_woord->isVisible());
    QTest::mouseClick(fui.wis_tag, Qt::LeftButton);
    EXPECT_EQ(fui.memo_tag->toPlainText(), "");
    // One group is left, so neither a connective nor parentheses remain.
    EXPECT_EQ(fui.memo_sql->toPlainText(), "[Ans]");
    EXPECT_FALSE(fui.grp_tag->isVisible());

    // "Wis filter" empties everything and resets every choice to OF.
    addTag("Macro");
    QTest::mouseClick(fui.rb1_en, Qt::LeftButton);
    // Leaves a choice and a half-typed word that were never added, to show that the button clears
    // pending input as well as the memos.
    fui.r_woord_en->setChecked(true);
    fui.woord->setText("half");
    QTest::mouseClick(fui.wis_filter, Qt::LeftButton);
    for (QPlainTextEdit *memo : {fui.memo_woord, fui.memo_tag, fui.memo_auteur, fui.memo_sql})
        EXPECT_EQ(memo->toPlainText(), "") << memo->objectName().toStdString();
    EXPECT_EQ(fui.woord->text(), "");
    EXPECT_EQ(summary(), filter::default_summary());
    for (QRadioButton *r : {fui.r_tag_of, fui.r_auteur_of, fui.r_woord_of, fui.rb0_of, fui.rb1_of})
        EXPECT_TRUE(r->isChecked()) << r->objectName().toStdString();
    EXPECT_TRUE(fui.memo_sql->isReadOnly());
    EXPECT_FALSE(fui.sql_haakjes->isVisible());
    EXPECT_FALSE(fui.grp_woord->isVisible());
    EXPECT_FALSE(fui.grp_tag->isVisible());
    EXPECT_FALSE(main->isEnabled()) << "the filter window is still open";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FilterWindowTest, TestButtonReportsAndChangesNothingInTheMainWindow) {
    start();
    openFilter();
    // A copy taken before any filter is tested; each case below compares the query with it.
    const QStringList main_sql = main->zemlo_Query.SQL;

    struct Case {
        const char *name;
        std::function<void()> build;
        QString message;
    };
    const QVector<Case> cases = {
        {"rows found", [this] { addTag("Portret"); }, filter::kMsgFound},
        {"no rows", [this] { addWord("zebra"); }, filter::kMsgNotFound},
        {"empty filter", [] {}, filter::kMsgNoFilter},
        {"hand edit with foreign text",
         [this] {
             // EN makes the expression one with parentheses, the state in which the window allows
             // hand editing.
             addTag("Portret");
             addTag("Macro", true);
             fui.memo_sql->setPlainText("( [Portret] ) en ( [Macro] ) or 1=1");
         },
         filter::kMsgFilterError},
        {"hand edit with a token in no group",
         [this] {
             // Landschap is an existing keyword, but it was not added to the keyword group, and
             // only tokens from the groups are accepted.
             addTag("Portret");
             addTag("Macro", true);
             fui.memo_sql->setPlainText("( [Portret] ) en ( [Landschap] )");
         },
         filter::kMsgFilterError},
        {"unbalanced parentheses: the database's message in Dutch and the line",
         [this] {
             // Both tokens are known, so the text passes the token check and fails only in SQLite,
             // on the parenthesis that is never closed. The message ends with the translated WHERE
             // line.
             addTag("Portret");
             addTag("Macro", true);
             fui.memo_sql->setPlainText("( ( [Portret] ) en ( [Macro] )");
         },
         "Het filter kan niet uitgevoerd worden: de database begrijpt de opdracht niet. "
         "Verbeter het filter (kijk vooral naar de haakjes). (SQLite: incomplete input)\n WHERE "
         "( ( zemlo_tag like '%&Portret&%' ) AND ( zemlo_tag like '%&Macro&%' )"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty filter. The messages are cleared only after build(), so
        // the list compared holds just what the test button reported.
        QTest::mouseClick(fui.wis_filter, Qt::LeftButton);
        c.build();
        messages.clear();
        QTest::mouseClick(fui.test_sql, Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_TRUE(filter->isVisible());
        EXPECT_FALSE(main->isEnabled());
        // The connection must be closed again after each outcome, including the one where SQLite
        // refuses the statement.
        EXPECT_FALSE(main->archive().DBconnect.Connected());
        EXPECT_EQ(main->zemlo_Query.SQL, main_sql);
        EXPECT_EQ(titles(), kAllTitles);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FilterWindowTest, ApplyingShowsExactlyTheMatchesWithoutCoversAndKeepsThemWhenReordered) {
    start();
    const QStringList main_sql = main->zemlo_Query.SQL;

    // A filter without rows is not applied and the window stays open.
    openFilter();
    addTag("Landschap");
    addAuthor("Piet O'Hara");
    // Landschap occurs only in entry 6, by Ans, and Piet O'Hara wrote only entry 4, so EN between
    // the two groups leaves no rows.
    QTest::mouseClick(fui.rb1_en, Qt::LeftButton);
    messages.clear();
    QTest::mouseClick(fui.uitvoer_filter, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList({filter::kMsgNotFound, filter::kMsgNotApplied}));
    EXPECT_TRUE(filter->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(main->zemlo_Query.SQL, main_sql);
    EXPECT_EQ(titles(), kAllTitles);
    // Tag is 0 while covers are shown and 10 in plain mode.
    EXPECT_EQ(ui.data->Tag, 0);

    // Canon in the texts (a NULL description misses) or the keyword Mens en dier; and Ans or
    // Piet O'Hara as author.
    QTest::mouseClick(fui.wis_filter, Qt::LeftButton);
    addWord("canon");
    addTag("Mens en dier");
    addAuthor("Ans");
    addAuthor("Piet O'Hara");
    QTest::mouseClick(fui.rb1_en, Qt::LeftButton);
    // The parentheses around the first part matter: AND binds tighter than OR in SQL, so without
    // them every "canon" match would skip the author test and "Lenzen" by Jan Smit would appear
    // too.
    EXPECT_EQ(fui.memo_sql->toPlainText(),
              "( [canon]   of  [Mens en dier] )   en  ( [Ans] of [Piet O'Hara] )");
    messages.clear();
    QTest::mouseClick(fui.uitvoer_filter, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(filter->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(ui.Wis_filter->isVisible());
    EXPECT_EQ(ui.data->Tag, 10);
    EXPECT_EQ(main->zemlo_Query.SQL[0], main_sql[0]);
    EXPECT_EQ(main->zemlo_Query.SQL[2], main_sql[2]);
    // Keywords and authors are stored between & signs, so a search including them matches whole
    // names: &Portret& does not match &Portretten&. The quote in O'Hara is doubled for SQL.
    EXPECT_EQ(main->zemlo_Query.SQL[1],
              " WHERE ( ((zemlo_sub || zemlo_titel || zemlo_desc) like '%canon%')   OR  "
              "zemlo_tag like '%&Mens en dier&%' )   AND  ( zemlo_auteur like '%&Ans&%' OR "
              "zemlo_auteur like '%&Piet O''Hara&%' )");
    // LIKE ignores the case of ASCII letters, so "canon" finds entries 1, 3 and 6; entry 5 drops
    // out because joining a NULL gives NULL. Mens en dier adds entry 4, and the author test
    // removes entry 1, by Jan Smit.
    EXPECT_EQ(titles(), QStringList({"on body", "Dieren", "Nieuw"}));
    for (int row = 2; row < ui.data->rowCount(); ++row)
        EXPECT_EQ(ui.data->rowSpan(row, 0), 1) << "plain mode merges no cover cells";

    // The order buttons keep the filter and plain mode.
    ui.rdknop_asc->click();
    QCoreApplication::processEvents();
    // Only the issues change order; within issue 002 page 2 still comes before page 5.
    EXPECT_EQ(titles(), QStringList({"Nieuw", "on body", "Dieren"}));
    EXPECT_EQ(ui.data->Tag, 10);
    ui.rdknop_desc->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), QStringList({"on body", "Dieren", "Nieuw"}));

    // Reopening shows the last filter.
    openFilter();
    EXPECT_EQ(fui.memo_auteur->toPlainText(), "[Ans] of [Piet O'Hara]");
    QTest::mouseClick(fui.sluit_filter, Qt::LeftButton);

    // The main window's "Wis filter" brings every entry back, covers merged per issue.
    ui.Wis_filter->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), kAllTitles);
    EXPECT_EQ(ui.data->Tag, 0);
    EXPECT_EQ(main->zemlo_Query.SQL[1], sql::kWhereAll);
    // Issue 003 has two entries, in rows 2 and 3, so its cover cell spans both.
    EXPECT_EQ(ui.data->rowSpan(2, 0), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FilterWindowTest, ComesBackAtItsStoredPlace) {
    // Designed place without a layout file.
    start();
    EXPECT_EQ(filter->layout_values(), QList<int>({119, 423, 901, 604}));
    // The first window is gone before the file is written; the values are picked up by the window
    // that the next start() makes.
    filter = nullptr;
    main.reset();

    QFile file(dir.filePath("bin/par/zemlo_index_win_filter.def"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Spaces around the numbers and CRLF line ends must not disturb the reading.
    file.write(" 40\r\n50 \r\n950\r\n640\r\n");
    file.close();
    start();
    EXPECT_EQ(filter->layout_values(), QList<int>({40, 50, 950, 640}));
    openFilter();
    QTest::mouseClick(fui.sluit_filter, Qt::LeftButton);
    // Closing and reopening within one run must not move or resize the window.
    openFilter();
    EXPECT_EQ(filter->layout_values(), QList<int>({40, 50, 950, 640}));

    filter->apply_layout_values({10, 20, 1000, 700});
    EXPECT_EQ(filter->layout_values(), QList<int>({10, 20, 1000, 700}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
