/*
 * Runs the main window on a small archive and checks the overview that a cover click opens, from
 * its filled grid to its stored layout. The fixture writes the archive first, and a test may still
 * change the database or add a settings file; only then does startAll() build the window and fetch
 * the overview with its controls. A click on a gallery cell then shows the overview and disables
 * the main window, FormActivate() fills the grid from the database, and the close button hides the
 * overview and enables the main window again. The tests read cells, grabbed pixels, the layout
 * table and recorded messages.
 */
#include <QTest>

#include "archive/settings_format.h"
#include "covers/cover_gallery.h"
#include "grids/index_grid.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"

namespace {

// Zemlo 3 has three entries, Zemlo 2 one, Zemlo 1 none.
class OverviewTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The rows go in out of page order and with both 0 and NULL as last page, so that sorting
        // and page texts have something to show. The long description repeats one phrase twelve
        // times to force line breaks.
        writeArchive(
            3, "INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
               "zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES "
               "('003','Zemlo 3',1,12,15,'Onderwerp','Titel','" +
                   QString("Een beschrijving met woorden genoeg om te breken ").repeated(12) +
                   "','&Portret&Licht&','&An&'),"
                   "('003','Zemlo 3',2,3,0,'b','t','d','&Zon&','&Bo&'),"
                   "('003','Zemlo 3',3,20,NULL,'c','t','d','',''),"
                   "('002','Zemlo 2',4,7,0,'x','y','z','','');");
    }

    // The order matters: the overview comes from the window that start() makes, and oui looks up
    // its controls inside that overview. Changes to the archive or the settings file belong before
    // this call. Type index 1 makes a cover click show the index.
    void startAll() {
        start();
        overview = window->overview();
        oui.find(overview);
        window->cover_page()->set_open_cover_type_index(1);
    }

    // A click on the cover of Issue list entry `index` (newest first) in "Toon index " mode.
    void clickCover(int index) {
        CoverGrid *g = ui.zemlogrid;
        // visualRect() answers in viewport coordinates, so the click has to go to the viewport and
        // not to the grid itself.
        const QRect rect = g->visualRect(g->model()->index(0, index));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QCoreApplication::processEvents();
    }

    // Null until startAll() has run.
    TIndex_overzicht *overview = nullptr;
    OverviewControls oui;
};

TEST_F(OverviewTest, SeveralEntriesShareOneMergedCoverCell) {
    {
        // a cover smaller than the merged cell both ways, so that placements differ
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        // The stock cover is replaced by one of known size and plain colour, so that its edges can
        // be found in the grabbed picture.
        db.exec("DELETE FROM zemlo_cover WHERE zemlo_id = '003'");
        db.addCover("003", "Zemlo 3", fixture::jpeg(70, 50, Qt::red));
    }
    startAll();
    clickCover(0);
    ASSERT_TRUE(overview->isVisible());
    overview->FormActivate(); // as when it becomes the active window
    IndexGrid *grid = oui.data;
    // Two heading rows come before the entries, so three entries make five rows and the first
    // entry is in row 2.
    ASSERT_EQ(grid->rowCount(), 5);
    // Column 2 holds the pages. The entry with first page 3 and last page 0 shows "3", 12 with 15
    // shows "12-15", and 20 with NULL shows "20".
    EXPECT_EQ(grid->cell(2, 2), "3") << "ordered by first page";
    EXPECT_EQ(grid->cell(2, 3), "12-15");
    EXPECT_EQ(grid->cell(2, 4), "20");
    // The stored text '&Portret&Licht&' has its separators turned into line breaks, with no empty
    // line at either end.
    EXPECT_EQ(grid->cell(6, 3), "Portret\nLicht");
    EXPECT_EQ(grid->cellSpan(0, 2), QSize(1, 3));
    EXPECT_FALSE(window->isEnabled()) << "the main window waits while the overview is shown";
    EXPECT_TRUE(grid->cell(5, 3).contains('\n')) << "the description is wrapped to its column";

    // the cover is drawn centred in the merged cell
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect merged = grid->cellRect(0, 2).united(grid->cellRect(0, 4));
    // With at least 10 pixels free on each side, the points tested just outside the cover still
    // fall within the merged cell.
    ASSERT_GE(merged.width(), 70 + 2 * 10);
    ASSERT_GE(merged.height(), 50 + 2 * 10);
    const QRect cover((2 * merged.left() + merged.width() - 70) / 2,
                      (2 * merged.top() + merged.height() - 50) / 2, 70, 50);
    const auto red = [&](QPoint p) {
        // JPEG is lossy, so the colour is tested by range and not for an exact red.
        const QColor c = shot.pixelColor(p);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // a pixel of slack for where the grid puts its lines
    const QPoint corners[] = {cover.topLeft(), cover.topRight(), cover.bottomLeft(),
                              cover.bottomRight()};
    // One step away from the cover for each corner, in the same order as the corners. For the top
    // left corner (x, y) the test looks at (x+1, y+1), which must be red, and at (x-2, y-2), which
    // must not.
    const QPoint outward[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(red(corners[i] - outward[i])) << "corner " << i;
        EXPECT_FALSE(red(corners[i] + 2 * outward[i])) << "beyond corner " << i;
    }

    oui.sluit_index->click();
    EXPECT_FALSE(overview->isVisible());
    EXPECT_TRUE(window->isEnabled());
}

// The gallery's cells are the program's drawing alone: no selection or focus panel shows behind
// the clicked cover, neither while the overview disables the main window nor after it closes.
TEST_F(OverviewTest, ClickedCoverKeepsNoSelectionPanel) {
    startAll();
    CoverGrid *g = ui.zemlogrid;
    // The comparison needs a second cell in the first row that was not clicked.
    ASSERT_GE(g->colCount(), 2);
    // Compares the clicked cell with its neighbour at equal offsets, 4 pixels in from three of the
    // corners. A panel behind the clicked cover would colour just one of the two.
    const auto same_background = [&](const char *when) {
        const QImage shot = g->viewport()->grab().toImage();
        const QRect clicked = g->visualRect(g->model()->index(0, 0));
        const QRect other = g->visualRect(g->model()->index(0, 1));
        for (const QPoint &at : {QPoint(4, 4), QPoint(clicked.width() - 5, clicked.height() - 5),
                                 QPoint(4, clicked.height() - 5)})
            EXPECT_EQ(shot.pixelColor(clicked.topLeft() + at).name(),
                      shot.pixelColor(other.topLeft() + at).name())
                << when << " at " << at.x() << "," << at.y();
    };
    clickCover(0);
    ASSERT_TRUE(overview->isVisible());
    ASSERT_FALSE(window->isEnabled());
    same_background("while the overview is shown");
    oui.sluit_index->click();
    ASSERT_TRUE(window->isEnabled());
    same_background("after the overview closed");
}

TEST_F(OverviewTest, OneEntryIsNotMergedAndNoEntriesSaySo) {
    startAll();
    clickCover(1); // Zemlo 2
    // Here FormActivate() is not called by hand: the window system's activation has to fill the
    // grid, which may take a moment. Two heading rows and one entry make three.
    EXPECT_TRUE(QTest::qWaitFor([&] { return oui.data->rowCount() == 3; }, 2000));
    EXPECT_EQ(oui.data->rowCount(), 3) << "filled when it becomes the active window";
    EXPECT_EQ(oui.data->cellSpan(0, 2), QSize(1, 1));
    oui.sluit_index->click();

    // Taken after a normal close, to compare with the table after the empty results below.
    const QVector<int> stored = overview->info_layout;
    clickCover(2); // Zemlo 1: the cover click itself says there is nothing
    EXPECT_EQ(messages, QStringList({"GEEN details over index beschikbaar voor: Zemlo 1"}));
    EXPECT_FALSE(overview->isVisible());

    // the same message when the window is activated on an issue without entries
    messages.clear();
    // Moving the window makes its position differ from the stored one, so that a layout saved by
    // mistake would show in the comparison.
    overview->move(5, 5);
    overview->show_issue(2); // Zemlo 1
    overview->FormActivate();
    EXPECT_EQ(messages, QStringList({"GEEN details over index beschikbaar voor: Zemlo 1"}));
    EXPECT_FALSE(overview->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(overview->info_layout, stored) << "a hide after an empty result stores no layout";
}

// A crafted archive's megabyte texts reach the overview's cells cut, as in the index grids.
TEST_F(OverviewTest, HugeTextsAreShownCut) {
    const QString huge(1000000, u'w');
    {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        // Cover and entry get the same long name, so the two tables still agree about the issue.
        db.exec("UPDATE zemlo_cover SET zemlo_naam = '" + huge + "' WHERE zemlo_id = '002';" +
                "UPDATE zemlo_inhoud SET zemlo_naam = '" + huge + "', zemlo_titel = '" + huge +
                "' WHERE zemlo_naam = 'Zemlo 2'");
    }
    startAll();
    clickCover(1); // the issue with the huge name
    overview->FormActivate();
    ASSERT_EQ(oui.data->rowCount(), 3);
    EXPECT_EQ(oui.data->cell(1, 2), huge.left(1000));
    EXPECT_TRUE(oui.data->cell(4, 2).startsWith("www"));
    // Wrapping adds line breaks to the 1000 characters that are left; the bound allows one break
    // for every two characters.
    EXPECT_LE(oui.data->cell(4, 2).size(), 1000 + 1000 / 2) << "cut, then wrapped";
}

TEST_F(OverviewTest, LayoutWithMinimumsAndItsOwnFontSize) {
    // The lines are read by position: 1 is the top, 2 the left, 3 and 4 the width and height, 5 to
    // 12 the column widths and 13 the font size. Column 5 is thus at position 5 + 5 = 10, which
    // holds 100 here.
    QStringList lines = {"8", "40", "30", "900", "600"};
    for (int width : {90, 60, 45, 45, 300, 100, 70, 70})
        lines << QString::number(width);
    lines << "12";
    lines << QStringList(7, "0");
    QDir(dir.path()).mkpath("bin/par");
    // Written before startAll(), because the layout is already in force when the window has
    // started.
    write_settings_file(dir.filePath("bin/par/zemlo_index_win_info.def"), lines);
    startAll();
    EXPECT_EQ(overview->pos(), QPoint(30, 40));
    EXPECT_EQ(overview->size(), QSize(900, 600));
    EXPECT_EQ(oui.data->colWidth(5), 450) << "100 is below this window's 450";
    EXPECT_EQ(oui.data->colWidth(4), 300);
    EXPECT_EQ(oui.fontgrootte->value(), 12);
    EXPECT_EQ(oui.edit_font->text(), "12");

    const QFont main_font = ui.data->font();
    const int main_width = ui.data->colWidth(6);
    clickCover(0);
    overview->FormActivate();
    // Measured once the grid is filled, so that the row has its text and a larger font must make
    // it higher.
    const int row_before = oui.data->rowHeight(3);
    oui.fontgrootte->setValue(15);
    EXPECT_EQ(oui.data->font().pointSize(), 15);
    EXPECT_GT(oui.data->rowHeight(3), row_before);
    EXPECT_EQ(ui.data->font(), main_font) << "the main grids keep their font";
    EXPECT_EQ(ui.data->colWidth(6), main_width);

    overview->resize(800, 500);
    oui.data->setColWidth(5, 500);
    oui.sluit_index->click();
    EXPECT_EQ(overview->info_layout[0], 8);
    EXPECT_EQ(overview->info_layout[3], 800);
    EXPECT_EQ(overview->info_layout[10], 500);
    EXPECT_EQ(overview->info_layout[13], 15);
    // Closing the overview changed the table in memory; the file follows when the main window
    // closes.
    window->close(); // writes the table back
    EXPECT_EQ(read_settings_file(dir.filePath("bin/par/zemlo_index_win_info.def"))[10], "500");
}

TEST_F(OverviewTest, DesignedLayoutFillsTheTableWhenThereIsNoFile) {
    startAll();
    EXPECT_EQ(overview->info_layout[0], 8);
    EXPECT_EQ(overview->info_layout[3], 819);
    EXPECT_EQ(overview->info_layout[4], 521);
    EXPECT_EQ(overview->info_layout[13], 10);
}

TEST_F(OverviewTest, DoubleClickOpensTheEntrysFirstPage) {
    startAll();
    QStringList opened;
    // The callback writes to a local list, so it is taken away again below, before that list goes
    // out of scope.
    sinkEntries([&](const QString &name, const QString &page) { opened << name + "@" + page; });
    clickCover(0);
    overview->FormActivate();
    IndexGrid *grid = oui.data;
    // Rows 0 and 1 are headings and must open nothing. Row 3 is the second entry by page, 12-15,
    // so the single result is page 12. Row 0 is drawn by the header widget and needs the click
    // there.
    for (int row : {0, 1, 3}) {
        const QRect rect = grid->cellRect(2, row);
        QWidget *target =
            row == 0 ? static_cast<QWidget *>(grid->horizontalHeader()) : grid->viewport();
        double_click(target, rect.center());
    }
    sinkEntries({});
    EXPECT_EQ(opened, QStringList({"Zemlo 3@12"}));
}

TEST_F(OverviewTest, AnErrorWhileFillingLeavesTheMainWindowUsable) {
    startAll();
    clickCover(0);
    {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        // The overview is already shown and the main window disabled when the table disappears, so
        // the query fails halfway through showing an issue.
        db.exec("ALTER TABLE zemlo_inhoud RENAME TO weg");
    }
    // guarded() returns a callable that is run at once; the error ends up in the recorded errors
    // instead of leaving the test.
    guarded([&] { overview->FormActivate(); })();
    EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"no such table: zemlo_inhoud"}));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(window->archive().DBconnect.Connected());
}

} // namespace
