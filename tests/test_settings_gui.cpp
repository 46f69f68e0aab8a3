/*
 * Runs the main window, its overview and its filter window against settings files in a temporary
 * program folder, and checks what is read at start and written at close. A typical test writes a
 * layout or setup file, starts the windows, inspects or changes them, closes them and reads the
 * files back; some then start again to prove that the written form can be read. The setup file is
 * written by the save button, the three layout files by closing. Layout files are plain lines
 * whose meaning comes from their position, with top before left, so indices into them must stay in
 * step with the code that reads and writes them. User reports arrive in two lists from the
 * fixture, errors and messages, which tests clear when a later check counts entries.
 */
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>

#include "archive/settings_format.h"
#include "file_size_limit.h"
#include "filter/zemlo_index_03.h"
#include "grids/index_grid.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"

namespace {

class SettingsTest : public MainWindowTest {
  protected:
    // The issues are made before any window starts, so the archive has something to load. The
    // damaged-files test relies on there being exactly two, since it expects a cover count of 2.
    void SetUp() override {
        MainWindowTest::SetUp();
        makeIssues({"Zemlo 1", "Zemlo 2"});
    }
    // Gives a file path, not a folder: the ending is glued straight onto the "zemlo_index" prefix,
    // so each settings file differs from the others by its ending alone.
    QString par(const QString &ending) { return dir.filePath("bin/par/zemlo_index" + ending); }
    // Ends in a slash because tests append relative paths to it directly and compare it with
    // stored folders, which also end in a slash.
    QString programFolder() { return dir.filePath("bin") + "/"; }

    // The program start: main window, then the overview and filter windows.
    void startAll() {
        // start() has to come first, because the two other windows are reached through the main
        // window. Tests that start twice get fresh pointers here.
        start();
        overview = window->overview();
        filter = window->filter_window();
    }
    // Closing comes before the reset because closing is what writes the layout files. The two
    // pointers were obtained from the window being destroyed, so they are cleared and must be
    // fetched again by startAll(); anything a test wants to compare afterwards has to be copied
    // out before this call.
    void closeAll() {
        window->close();
        window.reset();
        overview = nullptr;
        filter = nullptr;
    }

    // Builds a complete main layout file of 34 lines: top, left, width, height, cover choice and
    // font, then 8 + 8 + 5 + 7 column widths. The grids therefore begin at indices 6 (data), 14
    // (data1), 22 (data3) and 27 (data4). Column numbers restart at 0 for each grid, so a width
    // belongs to a grid through its place in the file.
    QStringList mainLayout(int font, int top = 50) {
        QStringList lines = {
            QString::number(top), "60", "1000", "650", "1", "fontsize:" + QString::number(font)};
        // Columns 4 and 6 get 30, below the minimum of 50 for this grid, so one file exercises
        // both corrections: column 4 comes back as 150 and column 6 as 50.
        for (int col = 0; col < 8; ++col)
            lines << column_width_line(col, col == 4 || col == 6 ? 30 : 100);
        for (int col = 0; col < 8; ++col)
            lines << column_width_line(col, 120);
        for (int col = 0; col < 5; ++col)
            lines << column_width_line(col, 66);
        // Column 2 gets 30 here as well, but in this grid the narrow width has to survive
        // unchanged.
        for (int col = 0; col < 7; ++col)
            lines << column_width_line(col, col == 2 ? 30 : 77);
        return lines;
    }

    // Valid between startAll() and closeAll(), null outside that span.
    TIndex_overzicht *overview = nullptr;
    Tfilterform *filter = nullptr;
};

TEST_F(SettingsTest, FirstRunUsesDesignedValuesAndClosingWritesTheThreeLayouts) {
    startAll();
    Tzemlo_index_input &w = *window;
    EXPECT_EQ(w.pos(), QPoint(382, 102));
    EXPECT_EQ(w.size(), QSize(1019, 689));
    EXPECT_EQ(ui.edit_font->text(), "8");
    EXPECT_EQ(ui.fontgrootte->value(), 8);
    // Without a setup file the folder stays empty. That differs from a saved setup with an empty
    // folder line, which resolves to the program folder.
    EXPECT_TRUE(archive().pdf().pdf_folder.isEmpty());
    closeAll();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QStringList main = read_settings_file(par(kMainLayoutEnding));
    ASSERT_EQ(main.size(), 34);
    // The file stores top before left, so the position QPoint(382, 102) appears as "102", "382".
    EXPECT_EQ(main.mid(0, 6), QStringList({"102", "382", "1019", "689", "0", "fontsize:8"}));
    EXPECT_EQ(read_settings_file(par(kInfoLayoutEnding)).size(), 21);
    EXPECT_EQ(read_settings_file(par(kFilterLayoutEnding)).size(), 4);
    EXPECT_FALSE(QFile::exists(par(kSetupFileEnding))) << "only Bewaar Setup writes it";
}

// Feeds values outside the accepted ranges and checks what the widgets make of them: font 20
// becomes 15 on both track bars, both edit fields and the four grids.
TEST_F(SettingsTest, LayoutIsReadBackWithLimitsAndMinimumWidths) {
    write_settings_file(par(kMainLayoutEnding), mainLayout(20));
    startAll();
    Tzemlo_index_input &w = *window;
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(w.pos(), QPoint(60, 50));
    EXPECT_EQ(w.size(), QSize(1000, 650));
    // Comes from the fifth line of the file, "1".
    EXPECT_EQ(w.cover_page()->open_cover_type_index(), 1);
    EXPECT_EQ(ui.fontgrootte->value(), 15) << "20 is limited by the track bar";
    EXPECT_EQ(ui.fontgrootte1->value(), 15);
    EXPECT_EQ(ui.edit_font->text(), "15");
    EXPECT_EQ(ui.edit_font1->text(), "15");
    // The casts give the braced list one element type; the grids are of different classes, and the
    // loop could not deduce a type from mixed pointers.
    for (QWidget *grid : {static_cast<QWidget *>(ui.data), static_cast<QWidget *>(ui.data1),
                          static_cast<QWidget *>(ui.data3), static_cast<QWidget *>(ui.data4)})
        EXPECT_EQ(grid->font().pointSize(), 15) << grid->objectName().toStdString();
    EXPECT_EQ(ui.data->colWidth(4), 150) << "below 50 becomes 150 for the text columns";
    EXPECT_EQ(ui.data->colWidth(6), 50);
    EXPECT_EQ(ui.data1->colWidth(3), 120);
    EXPECT_EQ(ui.data3->columnWidth(4), 66);
    EXPECT_EQ(ui.data4->columnWidth(2), 30) << "the forum lists take widths as read";
}

TEST_F(SettingsTest, EveryLayoutSurvivesARoundTrip) {
    write_settings_file(par(kMainLayoutEnding), mainLayout(11));
    startAll();
    ui.data->setColWidth(5, 321);
    ui.data4->setColumnWidth(6, 99);
    filter->apply_layout_values({40, 30, 950, 650});
    // The overview table is filled by hand as count, top, left, width, height, then as many widths
    // as the count says, then the font. With a count of 8 the widths take indices 5 to 12 and the
    // font lands at 13. Index 12 therefore holds 112 after the restart, and 14 is still 0.
    overview->info_layout = QVector<int>(TIndex_overzicht::kInfoLayoutSize, 0);
    overview->info_layout[0] = 8;
    for (int i = 1; i <= 12; ++i)
        overview->info_layout[i] = 100 + i;
    overview->info_layout[13] = 12;
    const QStringList before = read_settings_file(par(kMainLayoutEnding));
    closeAll();
    const QStringList main = read_settings_file(par(kMainLayoutEnding));
    EXPECT_EQ(main[5], "fontsize:11");
    // Index 6 is where the first grid's widths start, so 6 + 5 is its column 5; 27 + 6 below is
    // column 6 of the last grid.
    EXPECT_EQ(main[6 + 5], "col 5:321");
    EXPECT_EQ(main[27 + 6], "col 6:99");
    EXPECT_EQ(read_settings_file(par(kFilterLayoutEnding)),
              QStringList({"40", "30", "950", "650"}));

    startAll();
    EXPECT_EQ(ui.data->colWidth(5), 321);
    EXPECT_EQ(ui.data4->columnWidth(6), 99);
    EXPECT_EQ(ui.fontgrootte->value(), 11);
    EXPECT_EQ(filter->layout_values(), QList<int>({40, 30, 950, 650}));
    EXPECT_EQ(overview->info_layout[13], 12);
    EXPECT_EQ(overview->info_layout[12], 112);
    EXPECT_EQ(overview->info_layout[14], 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Closing writes 10 for a negative top or left, whatever the size of the offset: -40 and -5 both
// become 10. The overview's position is changed in its table, where top and left sit at indices 1
// and 2, after the count.
TEST_F(SettingsTest, NegativePositionsComeBackOnScreen) {
    startAll();
    window->move(-40, -30);
    overview->info_layout[1] = -7;
    overview->info_layout[2] = -8;
    filter->apply_layout_values({-5, -6, 950, 650});
    closeAll();
    EXPECT_EQ(read_settings_file(par(kMainLayoutEnding)).mid(0, 2), QStringList({"10", "10"}));
    EXPECT_EQ(read_settings_file(par(kInfoLayoutEnding)).mid(1, 2), QStringList({"10", "10"}));
    EXPECT_EQ(read_settings_file(par(kFilterLayoutEnding)).mid(0, 2), QStringList({"10", "10"}));
    startAll();
    EXPECT_EQ(window->pos(), QPoint(10, 10));
}

// Compares the parsed table entry by entry. The table has 21 places, five of them taken by the
// count and the window rectangle, which leaves 16 for widths and font. A count of 8 fits with
// zeros left over; a count of 17 fills the table with widths 50 to 65, while width 66 and font 11
// find no place.
TEST_F(SettingsTest, OverviewLayoutFile) {
    struct Case {
        QStringList lines;
        QVector<int> table;
    };
    QStringList eight = {"8", "1", "2", "3", "4"};
    QStringList seventeen = {"17", "1", "2", "3", "4"};
    for (int j = 0; j < 8; ++j)
        eight << QString::number(50 + j);
    eight << "9";
    for (int j = 0; j < 17; ++j)
        seventeen << QString::number(50 + j);
    seventeen << "11";
    QVector<int> table8 = {8, 1, 2, 3, 4, 50, 51, 52, 53, 54, 55, 56, 57, 9, 0, 0, 0, 0, 0, 0, 0};
    QVector<int> table17 = {17, 1, 2, 3, 4};
    for (int j = 0; j < 16; ++j)
        table17 << 50 + j; // widths past the table's room are read past, the font is not stored
    for (const Case &c : {Case{eight, table8}, Case{seventeen, table17}}) {
        write_settings_file(par(kInfoLayoutEnding), c.lines);
        startAll();
        // Startup has already read the same file into this table. Zeroing it first makes the
        // comparison show what this one call stores, with untouched places reading as 0.
        overview->info_layout = QVector<int>(TIndex_overzicht::kInfoLayoutSize, 0);
        overview->read_layout_lines(read_settings_file(par(kInfoLayoutEnding)));
        EXPECT_EQ(overview->info_layout, c.table);
    }
}

// A count of 17 needs 1 + 4 + 17 + 1 = 23 lines and a count of 16 needs 22, while the overview
// file is written with 21. Writing such a count back unchanged would promise more lines than the
// file holds, and the next start would report it as incomplete. The second start checks that this
// does not happen and that position and size are kept.
TEST_F(SettingsTest, WhatALayoutFileGivesIsWrittenSoTheNextStartReadsIt) {
    // Files the format can read but a plain write-back of the table cannot hold: more widths than
    // the file has room for, the font then beyond the table.
    QStringList overview_lines = {"17", "40", "30", "900", "600"};
    for (int j = 0; j < 17; ++j)
        overview_lines << QString::number(60 + j);
    overview_lines << "11";
    QStringList claims_all = {"16", "40", "30", "900", "600"};
    for (int j = 0; j < 16; ++j)
        claims_all << "70";
    claims_all << "12";
    for (const QStringList &lines : {overview_lines, claims_all}) {
        write_settings_file(par(kInfoLayoutEnding), lines);
        startAll();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(overview->pos(), QPoint(30, 40)) << lines[0].toStdString();
        // Copied before closing, since the overview pointer is null afterwards.
        const QSize size = overview->size();
        closeAll();
        startAll();
        EXPECT_TRUE(errors.isEmpty())
            << lines[0].toStdString() << ": " << errors.join('\n').toStdString();
        EXPECT_EQ(overview->pos(), QPoint(30, 40));
        EXPECT_EQ(overview->size(), size);
        closeAll();
        // The list is shared by both cases, and the next one asserts that it is empty after its
        // first start.
        errors.clear();
    }
}

// Damages the four files in different ways: a word where a number belongs, and three files that
// stop early. Reading stops at the bad line and keeps what came before it, so the main window
// takes its position from the file but its size from the design.
TEST_F(SettingsTest, DamagedFilesAreReportedAndTheProgramStaysUsable) {
    QStringList main = mainLayout(9);
    main[2] = "breed";
    write_settings_file(par(kMainLayoutEnding), main);
    write_settings_file(par(kSetupFileEnding), {"Setup-data PDF-zemlo-bestanden", "plaats 1:pdf/"});
    write_settings_file(par(kInfoLayoutEnding), {"8", "1", "2", "3"});
    write_settings_file(par(kFilterLayoutEnding), {"40", "30", "950"});
    startAll();
    Tzemlo_index_input &w = *window;
    // Each message names its own file: four damaged files, four different messages.
    EXPECT_EQ(errors, QStringList({"Instellingenbestand \"" + par(kMainLayoutEnding) +
                                       "\", regel 3: \"breed\" is geen geheel getal.",
                                   "Instellingenbestand \"" + par(kSetupFileEnding) +
                                       "\" is onvolledig: regel 3 ontbreekt.",
                                   "Instellingenbestand \"" + par(kInfoLayoutEnding) +
                                       "\" is onvolledig: regel 5 ontbreekt.",
                                   "Instellingenbestand \"" + par(kFilterLayoutEnding) +
                                       "\" is onvolledig: regel 4 ontbreekt."}));
    EXPECT_EQ(w.pos(), QPoint(60, 50)) << "lines before the bad one stay applied";
    EXPECT_EQ(w.size(), QSize(1019, 689));
    EXPECT_EQ(ui.pdfplaats->text(), "pdf/");
    EXPECT_EQ(filter->layout_values().mid(0, 3), QList<int>({40, 30, 950}));
    EXPECT_EQ(archive().cover_count(), 2) << "the covers still load";
    EXPECT_EQ(ui.data->cell(0, 0), "Cover");
}

// Saving trims the blanks around the folder and adds the closing slash, and shortens a reader
// inside the program folder to a relative path. The next start joins that relative path to the
// program folder again, so the field shows the short form while the archive holds the full one.
TEST_F(SettingsTest, BewaarSetupNormalisesAndTheNextStartUsesIt) {
    QDir(dir.path()).mkpath("bin/lezers");
    QFile reader(dir.filePath("bin/lezers/okular"));
    ASSERT_TRUE(reader.open(QIODevice::WriteOnly));
    reader.close();
    QDir(dir.path()).mkpath("archief/pdf");
    startAll();
    ui.pdfplaats->setText("  " + dir.filePath("archief/pdf") + "  ");
    QString typed = programFolder();
#ifdef Q_OS_WIN
    typed = typed.toUpper(); // the same folder there: file names ignore case
#endif
    ui.lezer->setText(typed + "lezers/okular");
    ui.pdf_zonder_pagina->setText("");
    // Three characters plus 57 make 60. The file receives all 60, but the next start keeps 50,
    // which leaves 47 of the '#' signs.
    ui.pdf_met_pagina->setText("-p " + QString(57, '#'));
    ui.pdf_nok->click();
    EXPECT_TRUE(ui.pdf_ingebouwd->isChecked()) << "a new installation has the built-in view";
    EXPECT_TRUE(archive().pdf().builtin_view);
    ui.pdf_extern->click();
    EXPECT_FALSE(archive().pdf().builtin_view) << "the choice holds from the click";
    ui.bewaarsetup->click();
    EXPECT_EQ(messages, QStringList({"Setup is bewaard"}));
    EXPECT_EQ(ui.pdfplaats->text(), dir.filePath("archief/pdf") + "/");
    EXPECT_EQ(ui.lezer->text(), "lezers/okular");
    const QStringList lines = read_settings_file(par(kSetupFileEnding));
    EXPECT_EQ(lines, QStringList({"Setup-data PDF-zemlo-bestanden",
                                  "plaats 1:" + dir.filePath("archief/pdf") + "/",
                                  "pdf-lezer:lezers/okular",
                                  "parameter 1:", "parameter 2:-p " + QString(57, '#'),
                                  "pdf_ok:off", "pdf_weergave:extern"}));
    closeAll();

    startAll();
    EXPECT_TRUE(ui.pdf_extern->isChecked());
    EXPECT_FALSE(archive().pdf().builtin_view);
    EXPECT_EQ(archive().pdf().pdf_folder, dir.filePath("archief/pdf") + "/");
    EXPECT_EQ(archive().pdf().pdf_reader_path, programFolder() + "lezers/okular");
    EXPECT_EQ(ui.pdf_met_pagina->text(), "-p " + QString(47, '#')) << "read back as 50";
    EXPECT_TRUE(ui.pdf_nok->isChecked());
    EXPECT_EQ(window->cover_page()->open_cover_type_index(), 1)
        << "no PDFs: a cover click shows the index";
    EXPECT_TRUE(ui.setup_panel->isHidden());
}

// The empty folder is stored as an empty value and is turned into the program folder when the
// setup is read, so the file itself contains no path.
TEST_F(SettingsTest, EmptyFolderMeansTheProgramFolder) {
    startAll();
    ui.pdfplaats->setText("");
    ui.bewaarsetup->click();
    EXPECT_EQ(read_settings_file(par(kSetupFileEnding))[1], "plaats 1:");
    closeAll();
    startAll();
    EXPECT_EQ(archive().pdf().pdf_folder, programFolder());
}

// The value must match "on" exactly; one blank after it makes the PDFs unavailable. That choice
// then overrides the cover setting from the layout file, turning 0 into 1, and hides the setup
// panel.
TEST_F(SettingsTest, PdfChoiceWithATrailingBlankReadsAsNotAvailable) {
    struct Case {
        const char *line;
        bool available;
    };
    for (const Case &c : {Case{"pdf_ok:on", true}, Case{"pdf_ok:on ", false}}) {
        // These files end at the pdf_ok line, without a pdf_weergave line. That selects the
        // external reader, whereas having no setup file at all selects the built-in view.
        write_settings_file(par(kSetupFileEnding),
                            {"Setup-data PDF-zemlo-bestanden",
                             "plaats 1:", "pdf-lezer:", "parameter 1:", "parameter 2:", c.line});
        QStringList main = mainLayout(8);
        main[4] = "0"; // a cover click opens the PDF, unless the PDFs are not available
        write_settings_file(par(kMainLayoutEnding), main);
        startAll();
        EXPECT_EQ(ui.pdf_ok->isChecked(), c.available) << c.line;
        EXPECT_TRUE(ui.pdf_extern->isChecked()) << "a file from before the view keeps its reader";
        EXPECT_FALSE(archive().pdf().builtin_view);
        EXPECT_EQ(ui.pdf_nok->isChecked(), !c.available) << c.line;
        EXPECT_EQ(window->cover_page()->open_cover_type_index(), c.available ? 0 : 1) << c.line;
        EXPECT_EQ(ui.setup_panel->isHidden(), !c.available) << c.line;
        closeAll();
    }
}

// Saves a good setup and good layouts first, then repeats both writes while no file may grow, and
// expects the earlier contents to be intact. A write that emptied the old file before failing
// would break the final comparisons.
TEST_F(SettingsTest, AFullDiskKeepsTheSavedSetupAndLayoutsWhole) {
    startAll();
    ui.pdfplaats->setText("/archief/pdf/");
    ui.lezer->setText("/usr/bin/okular");
    ui.bewaarsetup->click();
    closeAll();
    const QStringList setup = read_settings_file(par(kSetupFileEnding));
    const QStringList layouts[] = {read_settings_file(par(kMainLayoutEnding)),
                                   read_settings_file(par(kInfoLayoutEnding)),
                                   read_settings_file(par(kFilterLayoutEnding))};
    ASSERT_EQ(setup[1], "plaats 1:/archief/pdf/");
    // The first save left its success message here, which would spoil the check that the failing
    // save reports none.
    messages.clear();

    startAll();
    // Both values differ from what was saved, so an unchanged file afterwards means the write
    // failed without touching it, not that the same contents were written again.
    ui.pdfplaats->setText("/elders/");
    ui.data->setColWidth(5, 333);
    {
        // The block contains the save and the close, so the setup write and the layout writes both
        // happen while the limit object exists. The files are read back after it is gone.
        FileSizeLimit full(0);
        ui.bewaarsetup->click();
        EXPECT_TRUE(messages.isEmpty()) << "never claims success";
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(par(kSetupFileEnding))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("niet schrijven")) << errors[0].toStdString();
        closeAll();
    }
    EXPECT_EQ(read_settings_file(par(kSetupFileEnding)), setup);
    EXPECT_EQ(read_settings_file(par(kMainLayoutEnding)), layouts[0]);
    EXPECT_EQ(read_settings_file(par(kInfoLayoutEnding)), layouts[1]);
    EXPECT_EQ(read_settings_file(par(kFilterLayoutEnding)), layouts[2]);
}

// Asks for windows far outside the screen and much larger than it. They have to be shown within
// the available area yet no smaller than their minimum sizes, and closing must store the corrected
// rectangles instead of the requested ones.
TEST_F(SettingsTest, RestoredWindowsFitTheScreenAndAreStoredAsShown) {
    QStringList main = mainLayout(8);
    main.replace(0, "50");
    main.replace(1, "1500");
    main.replace(2, "100000");
    main.replace(3, "100000");
    write_settings_file(par(kMainLayoutEnding), main);
    QStringList info = {"8", "2000", "1500", "100000", "100000"};
    for (int j = 0; j < 8; ++j)
        info << "500";
    info << "9";
    // One count, four window values, eight widths and a font make 14 lines; seven zeros bring the
    // file to its full 21.
    while (info.size() < 21)
        info << "0";
    write_settings_file(par(kInfoLayoutEnding), info);
    write_settings_file(par(kFilterLayoutEnding), {"2000", "-30000", "100000", "100000"});
    startAll();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QRect screen = window->screen()->availableGeometry();
    // A precondition of the test: on a narrower screen, fitting inside it and keeping the designed
    // sizes could conflict.
    ASSERT_GE(screen.width(), 1019) << "tests run on a screen that holds the designed windows";
    for (QWidget *w : {static_cast<QWidget *>(window.get()), static_cast<QWidget *>(overview),
                       static_cast<QWidget *>(filter)}) {
        // Built from pos() and size(), the same values the layout files hold, so the check and the
        // stored numbers speak of the same rectangle.
        const QRect shown(w->pos(), w->size());
        EXPECT_TRUE(screen.contains(shown))
            << w->objectName().toStdString() << " at " << testing::PrintToString(shown);
        EXPECT_GE(shown.width(), w->minimumWidth()) << w->objectName().toStdString();
        EXPECT_GE(shown.height(), w->minimumHeight()) << w->objectName().toStdString();
    }
    // The table order is top, left, width, height, hence y before x.
    EXPECT_EQ(overview->info_layout.mid(1, 4),
              QVector<int>({overview->y(), overview->x(), overview->width(), overview->height()}))
        << "the table holds what was applied";
    // Taken before closeAll(), which destroys the window and clears the filter pointer.
    const QRect main_shown(window->pos(), window->size());
    const QList<int> filter_shown = filter->layout_values();
    closeAll();
    EXPECT_EQ(
        read_settings_file(par(kMainLayoutEnding)).mid(0, 4),
        QStringList({QString::number(main_shown.y()), QString::number(main_shown.x()),
                     QString::number(main_shown.width()), QString::number(main_shown.height())}));
    QStringList filter_lines;
    for (int v : filter_shown)
        filter_lines << QString::number(v);
    EXPECT_EQ(read_settings_file(par(kFilterLayoutEnding)), filter_lines);
}

TEST_F(SettingsTest, FailedWritesAreReportedWithTheirPathsInDutch) {
    startAll();
    // Removed after the start, when the settings location has already been settled: the errors
    // still name bin/par. Removing the folder before the start sends the settings to the user's
    // folder instead, as the next test shows.
    QDir(dir.filePath("bin/par")).removeRecursively();
    ui.bewaarsetup->click();
    EXPECT_TRUE(messages.isEmpty()) << "never claims success";
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Kan " + par(kSetupFileEnding) +
                             " niet schrijven: het bestand of de map bestaat niet.");
    // Drops the setup error so that the next count covers closing alone.
    errors.clear();
    closeAll(); // layouts cannot be written: the program still ends, and says so once
    ASSERT_EQ(errors.size(), 1);
    // The three failures are gathered into one message under a single heading. The join puts the
    // reason behind the first two paths without a full stop; the last line gets its own, with one.
    EXPECT_EQ(errors[0],
              "De vensterindeling is niet bewaard.\n" +
                  QStringList({"Kan " + par(kMainLayoutEnding), "Kan " + par(kInfoLayoutEnding),
                               "Kan " + par(kFilterLayoutEnding)})
                      .join(" niet schrijven: het bestand of de map bestaat niet\n") +
                  " niet schrijven: het bestand of de map bestaat niet.");
    EXPECT_FALSE(QFile::exists(par(kMainLayoutEnding)));
    EXPECT_FALSE(QDir(dir.filePath("bin/par")).exists()) << "par/ is never made";
}

// Installed where par/ cannot sit beside the executable: the user's configuration folder.
TEST_F(SettingsTest, WithoutParTheSettingsLiveInTheUsersFolder) {
    // Kept so that the environment change does not leak into tests that run later in the same
    // process.
    const QByteArray old_config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    // The guard also runs when a failing assertion or an exception leaves the test early, which a
    // plain call at the end would not.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", old_config); });
    // Has to happen before startAll(), as does setting the variable, because the start decides
    // where the settings live.
    QDir(dir.filePath("bin/par")).removeRecursively();
    // A path prefix like the one par() builds, not a folder; the same endings are appended to it.
    const QString user = dir.filePath("config/zemlo_test/zemlo_index");
    startAll();
    ui.pdfplaats->setText("/archief/pdf/");
    ui.bewaarsetup->click();
    EXPECT_EQ(messages, QStringList({"Setup is bewaard"}));
    window->move(70, 80);
    closeAll();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(read_settings_file(user + kSetupFileEnding)[1], "plaats 1:/archief/pdf/");
    EXPECT_EQ(read_settings_file(user + kMainLayoutEnding).size(), 34);
    EXPECT_EQ(read_settings_file(user + kInfoLayoutEnding).size(), 21);
    EXPECT_EQ(read_settings_file(user + kFilterLayoutEnding).size(), 4);
    EXPECT_FALSE(QDir(dir.filePath("bin/par")).exists());
    // and the next start reads them from there
    startAll();
    EXPECT_EQ(ui.pdfplaats->text(), "/archief/pdf/");
    EXPECT_EQ(window->pos(), QPoint(70, 80));
}

// Moves one track bar and expects the other bar, both edit fields and the grids to follow, then
// drives the change from the opposite bar.
TEST_F(SettingsTest, FontChangeFollowsOnBothTrackBars) {
    startAll();
    ui.fontgrootte1->setValue(12);
    EXPECT_EQ(ui.fontgrootte->value(), 12);
    EXPECT_EQ(ui.edit_font->text(), "12");
    EXPECT_EQ(ui.edit_font1->text(), "12");
    EXPECT_EQ(ui.data->font().pointSize(), 12);
    EXPECT_EQ(ui.data4->font().pointSize(), 12);
    // Measured at size 12 and compared after going to 15, the largest size the bar accepts.
    // Testing for growth instead of an exact width keeps the check independent of the installed
    // font.
    const int narrow = ui.data->colWidth(1);
    ui.fontgrootte->setValue(15);
    EXPECT_GT(ui.data->colWidth(1), narrow) << "column 1 is fitted to the larger caption";
}

} // namespace
