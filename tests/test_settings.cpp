/*
 * Pins down the text format of the settings files without opening a window. One group of tests
 * hands lists of lines straight to the building and reading functions, so a damaged or overlong
 * line can be put in by hand. The other goes through real files in a temporary folder and checks
 * line ends, failing writes and what is left on disk.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/settings_format.h"
#include "qt_print.h"

using namespace zemlo;

namespace {

TEST(SettingsFormat, SetupFileRoundTripAndReadLengths) {
    SetupValues values;
    values.folder = "/archief/zemlo/";
    values.reader = "bin/lezer";
    values.without_page = "  /A   \"view=fith\"";
    // Ten characters more than reading keeps: the writer stores all 60, and the cut to 50 comes
    // only on reading.
    values.with_page = QString(60, 'x');
    values.pdf_available = false;
    const QStringList lines = setup_file_lines(values);
    EXPECT_EQ(lines, QStringList({"Setup-data PDF-zemlo-bestanden", "plaats 1:/archief/zemlo/",
                                  "pdf-lezer:bin/lezer", "parameter 1:  /A   \"view=fith\"",
                                  "parameter 2:" + QString(60, 'x'), "pdf_ok:off"}));
    EXPECT_EQ(setup_folder(lines), "/archief/zemlo/");
    EXPECT_EQ(setup_reader(lines), "bin/lezer");
    EXPECT_EQ(setup_without_page(lines), "  /A   \"view=fith\"") << "templates are not trimmed";
    EXPECT_EQ(setup_with_page(lines), QString(50, 'x')) << "a 60-character template reads as 50";
    EXPECT_FALSE(setup_pdf_available(lines));
}

TEST(SettingsFormat, PdfChoiceIsOnExactly) {
    struct Case {
        const char *line;
        bool available;
    };
    for (const Case &c :
         {Case{"pdf_ok:on", true}, Case{"pdf_ok:on ", false}, Case{"pdf_ok:off", false},
          Case{"pdf_ok:ON", false}, Case{"pdf_ok:", false}}) {
        // Default values still give a complete list, so index 5, the PDF choice, exists and can be
        // overwritten.
        QStringList lines = setup_file_lines({});
        lines[5] = c.line;
        EXPECT_EQ(setup_pdf_available(lines), c.available) << c.line;
    }
}

TEST(SettingsFormat, LongPathsAreCutAndSeparatorsMadeNative) {
    QStringList lines = setup_file_lines({});
    lines[1] = "plaats 1:  C:\\zemlo\\pdf\\  ";
    // The limit counts the value after the "pdf-lezer:" prefix: of 300 characters 250 remain.
    lines[2] = "pdf-lezer:" + QString(300, 'r');
#ifdef Q_OS_WIN
    EXPECT_EQ(setup_folder(lines), "C:\\zemlo\\pdf\\");
#else
    EXPECT_EQ(setup_folder(lines), "C:/zemlo/pdf/");
#endif
    EXPECT_EQ(setup_reader(lines), QString(250, 'r'));
}

TEST(SettingsFormat, FolderAndReaderNormalisation) {
    struct Case {
        const char *typed, *program_folder, *folder, *reader;
    };
    // A folder without a closing slash gets one, but blank input stays empty rather than becoming
    // "/", the root. A reader is a file, so no slash is added to it.
    const Case cases[] = {
        {"  /data/zemlo  ", "/opt/zi/", "/data/zemlo/", "/data/zemlo"},
        {"", "/opt/zi/", "", ""},
        {"   ", "/opt/zi/", "", ""},
        {"\\data\\zemlo\\", "/opt/zi/", "/data/zemlo/", "/data/zemlo/"},
        // a reader inside the program folder, typed in another letter case, becomes relative
        {"/OPT/ZI/lezers/okular", "/opt/zi/", "/OPT/ZI/lezers/okular/", "lezers/okular"},
    };
    for (const Case &c : cases) {
#ifndef Q_OS_WIN
        EXPECT_EQ(normalise_folder_text(c.typed), c.folder) << c.typed;
        EXPECT_EQ(normalise_reader_text(c.typed, c.program_folder), c.reader) << c.typed;
#endif
    }
}

TEST(SettingsFormat, MainLayoutLines) {
    MainLayout layout;
    layout.top = -5;
    layout.left = 20;
    layout.width = 1019;
    layout.height = 689;
    layout.cover_type = 1;
    layout.font_size = 12;
    layout.data_widths = QVector<int>(8, 100);
    layout.data1_widths = QVector<int>(8, 90);
    layout.data3_widths = QVector<int>(5, 70);
    layout.data4_widths = QVector<int>(7, 60);
    const QStringList lines = main_layout_lines(layout);
    ASSERT_EQ(lines.size(), 34);
    EXPECT_EQ(lines[0], "-5");
    EXPECT_EQ(lines[5], "fontsize:12");
    EXPECT_EQ(lines[6], "col 0:100");
    EXPECT_EQ(lines[21], "col 7:90");
    EXPECT_EQ(lines[22], "col 0:70");
    EXPECT_EQ(lines[33], "col 6:60");
    EXPECT_EQ(settings_width(lines, 33), 60);
    EXPECT_EQ(settings_int_line(lines, 0), -5);
    // "fontsize:" takes 9 characters, so the value starts at position 10, counted from 1.
    EXPECT_EQ(settings_int(settings_field(lines, 5, 10, 5), 5), 12);
}

TEST(SettingsFormat, MinimumWidthsOfTheIndexGrids) {
    struct Case {
        int column, width, result;
    };
    // Below 50, columns 3 to 5 jump to 150, while 1, 6 and 7 rise just to 50. Column 8 lies past
    // the grid's eight columns and keeps its width.
    const Case cases[] = {{0, 79, 80},  {0, 80, 80},   {1, 30, 50},  {2, 44, 45}, {2, 45, 45},
                          {3, 49, 150}, {3, 50, 50},   {4, 30, 150}, {5, 0, 150}, {6, 30, 50},
                          {7, 49, 50},  {7, 400, 400}, {8, 1, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(index_grid_min_width(c.column, c.width), c.result) << c.column << " " << c.width;
}

TEST(SettingsFormat, DamagedLinesNameTheLine) {
    const QStringList lines = {"12", "abc", "col 0:  7x"};
    EXPECT_EQ(settings_int_line(lines, 0), 12);
    try {
        settings_int_line(lines, 1);
        ADD_FAILURE();
    } catch (const SettingsError &e) {
        EXPECT_STREQ(e.what(), "Instellingenbestand, regel 2: \"abc\" is geen geheel getal");
    }
    EXPECT_THROW(settings_width(lines, 2), SettingsError);
    EXPECT_THROW(settings_line(lines, 3), SettingsError);
    EXPECT_EQ(on_screen_position(-1), 10);
    EXPECT_EQ(on_screen_position(0), 0);
}

TEST(SettingsFiles, WrittenWholeAndReadWithEitherLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x_win.def");
    write_settings_file(path, {"1", "twee", "drie"});
    EXPECT_EQ(read_settings_file(path), QStringList({"1", "twee", "drie"}));

    QFile crlf(dir.filePath("crlf.def"));
    ASSERT_TRUE(crlf.open(QIODevice::WriteOnly));
    // Without the Text flag these bytes reach the disk unchanged. The last line end must not yield
    // a third, empty line.
    crlf.write("plaats 1:/a/\r\npdf-lezer:\r\n");
    crlf.close();
    EXPECT_EQ(read_settings_file(crlf.fileName()), QStringList({"plaats 1:/a/", "pdf-lezer:"}));

    // no folder: an error, and nothing half-written anywhere
    EXPECT_THROW(write_settings_file(dir.filePath("nope/x.def"), {"1"}), SettingsError);
    EXPECT_FALSE(QDir(dir.filePath("nope")).exists());
}

TEST(SettingsFiles, AFileThatCannotBeReplacedKeepsItsContents) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("ro");
    const QString kept = dir.filePath("ro/keep.def");
    write_settings_file(kept, {"oud"});
    // Only the folder is locked; the file keeps its own rights. Writing straight into it could
    // still succeed on Unix, so the expected error shows that saving needs to change the folder.
    QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir.filePath("ro")).isWritable()) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_THROW(write_settings_file(kept, {"nieuw"}), SettingsError);
    EXPECT_EQ(read_settings_file(kept), QStringList({"oud"}));
    // The temporary folder can only be emptied at the end if this one is writable again.
    QFile::setPermissions(dir.filePath("ro"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
