/*
 * Checks the text formats that hold the program's settings, the files they are kept in, the paths
 * derived from the executable and the issue look-ups of Archive. Values become a list of lines
 * through setup_file_lines or main_layout_lines and are read back by line index and character
 * position, so several tests build a valid list and then spoil one line of it. The file tests put
 * such lists in a temporary folder of their own and read them with read_settings_file or
 * read_settings. Input that cannot be read surfaces as SettingsError, whose Dutch text is part of
 * what is compared.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/settings_format.h"
#include "file_size_limit.h"
#include "qt_print.h"

using namespace zemlo;

namespace {

TEST(SettingsFormat, SetupFileRoundTripAndReadLengths) {
    SetupValues values;
    values.folder = "/archief/zemlo/";
    values.reader = "bin/lezer";
    values.without_page = "  /A   \"view=fith\"";
    // The writer does not shorten this: all 60 characters reach the file, and the cut to 50
    // happens on reading. A template over 50 characters therefore does not survive a round trip.
    values.with_page = QString(60, 'x');
    values.pdf_available = false;
    const QStringList lines = setup_file_lines(values);
    EXPECT_EQ(lines, QStringList({"Setup-data PDF-zemlo-bestanden", "plaats 1:/archief/zemlo/",
                                  "pdf-lezer:bin/lezer", "parameter 1:  /A   \"view=fith\"",
                                  "parameter 2:" + QString(60, 'x'), "pdf_ok:off",
                                  "pdf_weergave:ingebouwd"}));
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
    // The value must equal "on" exactly: another letter case or one trailing space already counts
    // as off. The value is not trimmed here, unlike the folder's.
    for (const Case &c :
         {Case{"pdf_ok:on", true}, Case{"pdf_ok:on ", false}, Case{"pdf_ok:off", false},
          Case{"pdf_ok:ON", false}, Case{"pdf_ok:", false}}) {
        QStringList lines = setup_file_lines({});
        // Index 5 is the pdf_ok line; the readers go by position in the list, so the lines before
        // it must stay in place.
        lines[5] = c.line;
        EXPECT_EQ(setup_pdf_available(lines), c.available) << c.line;
    }
}

TEST(SettingsFormat, ViewChoiceFollowsTheSixLinesOlderProgramsRead) {
    SetupValues external;
    external.builtin_view = false;
    // QStringList::value gives an empty string for an index past the end, so a missing seventh
    // line would fail the comparison instead of stopping the test run.
    EXPECT_EQ(setup_file_lines(external).value(6), "pdf_weergave:extern");
    struct Case {
        QStringList lines;
        bool builtin;
    };
    // The first six lines, without the view choice. Reading them must not throw but give the
    // external reader, as an empty or unknown value does. Trailing spaces after "ingebouwd" are
    // accepted, and the last case shows that the line counts only at index 6, not wherever its
    // label turns up.
    const QStringList six = setup_file_lines({}).mid(0, 6);
    for (const Case &c :
         {Case{six, false}, // written before the choice existed
          Case{six + QStringList{"pdf_weergave:ingebouwd"}, true},
          Case{six + QStringList{"pdf_weergave:ingebouwd  "}, true},
          Case{six + QStringList{"pdf_weergave:extern"}, false},
          Case{six + QStringList{"pdf_weergave:"}, false}, Case{six + QStringList{""}, false},
          Case{QStringList{"pdf_weergave:ingebouwd"}, false}}) {
        EXPECT_EQ(setup_builtin_view(c.lines), c.builtin) << c.lines.join('|').toStdString();
    }
}

TEST(SettingsFormat, LongPathsAreCutAndSeparatorsMadeNative) {
    QStringList lines = setup_file_lines({});
    // The label "plaats 1:" takes nine characters; what follows is trimmed at both ends and its
    // separators are converted. On Windows the backslashes stay, elsewhere they become slashes.
    lines[1] = "plaats 1:  C:\\zemlo\\pdf\\  ";
    lines[2] = "pdf-lezer:" + QString(300, 'r');
#ifdef Q_OS_WIN
    EXPECT_EQ(setup_folder(lines), "C:\\zemlo\\pdf\\");
#else
    EXPECT_EQ(setup_folder(lines), "C:/zemlo/pdf/");
#endif
    // Of the 300 characters written only the first 250 are read, without an error.
    EXPECT_EQ(setup_reader(lines), QString(250, 'r'));
}

// A field is cut at character positions: a character of two code units is never cut in half, so
// what is read can be written and read again as it was.
TEST(SettingsFormat, FieldsNeverHoldHalfACharacter) {
    // One character in two UTF-16 code units. In the line below, a and b stand at positions 1 and
    // 2, the character at 3 and 4, c and d at 5 and 6. settings_field counts lines from 0 but
    // positions from 1, and its last argument is a length: position 4 starts on the second half,
    // and length 3 from position 1 ends on the first.
    const QString smile = QString::fromUtf16(u"\U0001F600");
    const QStringList lines = {"ab" + smile + "cd"};
    EXPECT_EQ(settings_field(lines, 0, 4, 10), "cd") << "starting on its second half";
    EXPECT_EQ(settings_field(lines, 0, 1, 3), "ab") << "ending on its first half";
    EXPECT_EQ(settings_field(lines, 0, 3, 2), smile);
    QStringList setup = setup_file_lines({});
    // The character takes the place of the colon and of the first character of the value, so the
    // field begins in its middle. The folder read from this must be stable: written and read once
    // more, it gives the same text.
    setup[1] = "plaats 1" + smile + "/pdf/";
    SetupValues values;
    values.folder = setup_folder(setup);
    EXPECT_EQ(setup_folder(setup_file_lines(values)), values.folder);
}

TEST(SettingsFormat, FolderAndReaderNormalisation) {
    struct Case {
        const char *typed, *program_folder, *folder, *reader;
    };
#ifdef Q_OS_WIN
    const Case cases[] = {
        {"  C:/data/zemlo  ", "C:\\zi\\", "C:\\data\\zemlo\\", "C:\\data\\zemlo"},
        {"", "C:\\zi\\", "", ""},
        {"   ", "C:\\zi\\", "", ""},
        // a reader inside the program folder, typed in another letter case, becomes relative
        {"c:/ZI/lezers/sumatra.exe", "C:\\zi\\", "c:\\ZI\\lezers\\sumatra.exe\\",
         "lezers\\sumatra.exe"},
        // the program folder's name further on in a path is another place
        {"D:\\u\\zi\\lezer.exe", "\\zi\\", "D:\\u\\zi\\lezer.exe\\", "D:\\u\\zi\\lezer.exe"},
    };
#else
    const Case cases[] = {
        {"  /data/zemlo  ", "/opt/zi/", "/data/zemlo/", "/data/zemlo"},
        {"", "/opt/zi/", "", ""},
        {"   ", "/opt/zi/", "", ""},
        {"\\data\\zemlo\\", "/opt/zi/", "/data/zemlo/", "/data/zemlo/"},
        {"/opt/zi/lezers/okular", "/opt/zi/", "/opt/zi/lezers/okular/", "lezers/okular"},
        // the program folder's path further on in a path is another place
        {"/home/u/opt/zi/lezer", "/opt/zi/", "/home/u/opt/zi/lezer/", "/home/u/opt/zi/lezer"},
        {"/mnt/backup/opt/zi/okular", "/opt/zi/", "/mnt/backup/opt/zi/okular/",
         "/mnt/backup/opt/zi/okular"},
        // file names differ by letter case here: /opt/ZI is another folder
        {"/opt/ZI/okular", "/opt/zi/", "/opt/ZI/okular/", "/opt/ZI/okular"},
    };
#endif
    // Both functions get the same typed text. The folder form ends in a separator unless it is
    // empty; the reader form gets none added and loses the program folder when it starts with it.
    // So "/opt/zi/lezers/okular" gives "/opt/zi/lezers/okular/" as a folder and "lezers/okular" as
    // a reader.
    for (const Case &c : cases) {
        EXPECT_EQ(normalise_folder_text(c.typed), QString(c.folder)) << c.typed;
        EXPECT_EQ(normalise_reader_text(c.typed, c.program_folder), QString(c.reader)) << c.typed;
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
    // The four grids follow one another after six lines of other values, each numbering its
    // columns from 0: 6 + 8 + 8 + 5 + 7 = 34 lines. The first grid takes indexes 6 to 13, the
    // second 14 to 21, the third 22 to 26 and the last 27 to 33. Another column count moves the
    // lines of the grids after it.
    layout.data_widths = QVector<int>(8, 100);
    layout.data1_widths = QVector<int>(8, 90);
    layout.data3_widths = QVector<int>(5, 70);
    layout.data4_widths = QVector<int>(7, 60);
    const QStringList lines = main_layout_lines(layout);
    // An ASSERT, because the checks below index the list directly, up to its last line.
    ASSERT_EQ(lines.size(), 34);
    EXPECT_EQ(lines[0], "-5");
    EXPECT_EQ(lines[5], "fontsize:12");
    EXPECT_EQ(lines[6], "col 0:100");
    EXPECT_EQ(lines[21], "col 7:90");
    EXPECT_EQ(lines[22], "col 0:70");
    EXPECT_EQ(lines[33], "col 6:60");
    EXPECT_EQ(settings_width(lines, 33), 60);
    EXPECT_EQ(settings_int_line(lines, 0), -5);
    // "fontsize:" is nine characters, so the number starts at position 10. The second argument of
    // settings_int does not affect the value; it is the line index that an error message would
    // name.
    EXPECT_EQ(settings_int(settings_field(lines, 5, 10, 5), 5), 12);
}

TEST(SettingsFormat, MinimumWidthsOfTheIndexGrids) {
    struct Case {
        int column, width, result;
    };
    // A width below a column's limit is replaced, and the replacement need not be the limit
    // itself: column 3 accepts 50, but 49 becomes 150. Columns 0 and 2 go up to their limits of 80
    // and 45. Column 8 has no minimum in this table, so 1 stays 1.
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
        // Indexes count from 0 and the message counts from 1, so index 1 is reported as "regel 2".
        settings_int_line(lines, 1);
        ADD_FAILURE();
    } catch (const SettingsError &e) {
        EXPECT_STREQ(e.what(), "Instellingenbestand, regel 2: \"abc\" is geen geheel getal");
    }
    // The label is skipped and the spaces are allowed, but "7x" is refused as a whole; its leading
    // digit is not taken as a width. The next check asks for a line past the end, which throws the
    // same type.
    EXPECT_THROW(settings_width(lines, 2), SettingsError);
    EXPECT_THROW(settings_line(lines, 3), SettingsError);
    // A negative position is replaced by 10, while 0 is kept as a valid one.
    EXPECT_EQ(on_screen_position(-1), 10);
    EXPECT_EQ(on_screen_position(0), 0);
}

// A damaged line is quoted by its start only: the message must stay readable, and a huge line
// must not take the error report minutes to lay out.
TEST(SettingsFormat, ADamagedLineIsQuotedByItsStart) {
    const QString forty(40, u'x');
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        QString line, quoted;
    };
    // The limit is 40 code units, and the ellipsis appears only when something was left out: 40
    // characters are quoted unchanged, 41 give 40 and the ellipsis. In the last case the emoji
    // takes units 40 and 41, so keeping 40 would split it and only the 39 before it are quoted.
    const Case cases[] = {
        {"abc", "abc"},
        {forty, forty},
        {forty + "y", forty + u'\u2026'},
        {QString(1000000, u'x'), forty + u'\u2026'},
        // an emoji across the cut goes whole
        {QString(39, u'x') + emoji + "z", QString(39, u'x') + u'\u2026'},
    };
    for (const Case &c : cases) {
        try {
            settings_int(c.line, 1);
            ADD_FAILURE() << c.line.size();
        } catch (const SettingsError &e) {
            EXPECT_EQ(QString(e.what()),
                      "Instellingenbestand, regel 2: \"" + c.quoted + "\" is geen geheel getal")
                << c.line.size();
        }
    }
}

TEST(SettingsFiles, WrittenWholeAndReadWithEitherLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x_win.def");
    write_settings_file(path, {"1", "twee", "drie"});
    EXPECT_EQ(read_settings_file(path), QStringList({"1", "twee", "drie"}));

    // Written as raw bytes, since write_settings_file would choose the line end itself. The
    // carriage return must not end up in the values: the second line has to read as "pdf-lezer:"
    // exactly.
    QFile crlf(dir.filePath("crlf.def"));
    ASSERT_TRUE(crlf.open(QIODevice::WriteOnly));
    crlf.write("plaats 1:/a/\r\npdf-lezer:\r\n");
    crlf.close();
    EXPECT_EQ(read_settings_file(crlf.fileName()), QStringList({"plaats 1:/a/", "pdf-lezer:"}));

    // no folder: an error, and nothing half-written anywhere
    EXPECT_THROW(write_settings_file(dir.filePath("nope/x.def"), {"1"}), SettingsError);
    // Writing does not create the missing folder either.
    EXPECT_FALSE(QDir(dir.filePath("nope")).exists());
}

TEST(SettingsFiles, AFileThatCannotBeReplacedKeepsItsContents) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("keep.def");
    const QStringList old_lines = {"Setup-data PDF-zemlo-bestanden", "plaats 1:/archief/pdf/"};
    // A disk that fills up before the new text is written, or halfway through it.
    for (rlim_t room : {rlim_t(0), rlim_t(20)}) {
        // Each round starts from the old contents again, written while there is still room.
        write_settings_file(kept, old_lines);
        {
            // The inner block ends the limit's life before the file is read back and before the
            // next round writes old_lines. The new text holds over 5000 characters, so neither 0
            // nor 20 is enough for it.
            FileSizeLimit full(room);
            try {
                write_settings_file(kept, {"nieuw", QString(5000, 'x')});
                ADD_FAILURE() << "a failed write passed for done, room " << room;
            } catch (const SettingsError &e) {
                // The message names the settings file itself, so the user knows which one was not
                // saved.
                EXPECT_TRUE(QString(e.what()).contains(kept)) << e.what();
            }
        }
        EXPECT_EQ(read_settings_file(kept), old_lines) << "room " << room;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"keep.def"}))
            << "no temporary file left behind";
    }
}

TEST(SettingsFiles, OlderFilesInAWindowsCodePageReadAsSuch) {
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // The bytes decide the encoding. In the first case \xe9 would open a longer UTF-8 sequence but
    // a space follows, so the text is not valid UTF-8 and is read as Windows-1252, where \x80 is
    // the euro sign. In the second, \xc3\xa9 is a valid pair for one letter. The byte-order mark
    // must not remain in front of the label.
    const Case cases[] = {
        {"plaats 1:D:\\Caf\xe9 \x80\\\n", "plaats 1:D:\\Caf\u00e9 \u20ac\\"}, // Windows-1252
        {"plaats 1:D:\\Caf\xc3\xa9\\\n", "plaats 1:D:\\Caf\u00e9\\"},         // UTF-8
        {"\xef\xbb\xbfpdf-lezer:x\n", "pdf-lezer:x"}, // UTF-8 with a byte-order mark
    };
    for (const Case &c : cases) {
        QFile file(dir.filePath("cp.def"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(read_settings_file(file.fileName()), QStringList({c.text}))
            << c.bytes.toStdString();
        // written back as UTF-8
        write_settings_file(file.fileName(), {c.text});
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), c.text);
        file.close();
    }
}

TEST(SettingsFiles, ADamagedLineIsReportedWithItsFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zemlo_index_win.def");
    write_settings_file(path, {"12", "abc"});
    struct Case {
        int line;
        QString message;
    };
    for (const Case &c :
         {Case{1, "Instellingenbestand \"" + path + "\", regel 2: \"abc\" is geen geheel getal"},
          Case{5, "Instellingenbestand \"" + path + "\" is onvolledig: regel 6 ontbreekt"}}) {
        try {
            read_settings(path,
                          [&](const QStringList &lines) { settings_int_line(lines, c.line); });
            ADD_FAILURE();
        } catch (const SettingsError &e) {
            EXPECT_EQ(QString(e.what()), c.message);
        }
    }
}

// Only a plain file is read: a FIFO would keep start-up waiting for a writer that never comes,
// a device may never end. Either is reported like a damaged file.
TEST(SettingsFiles, AnythingButAPlainFileIsReportedAsDamaged) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("zemlo_index_win.def");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath("zemlo_index_win_info.def");
    // The path is a link, so the check has to look at what the link leads to. /dev/null reads as
    // empty, and the function passed below accepts any list: without the check this read would
    // simply succeed.
    ASSERT_TRUE(QFile::link("/dev/null", device));
    for (const QString &path : {fifo, device}) {
        // Read aside, so a read that waits cannot stop the test.
        auto reading = std::async(std::launch::async, [path]() -> QString {
            try {
                read_settings(path, [](const QStringList &) {});
                return "read without error";
            } catch (const SettingsError &e) {
                return e.what();
            }
        });
        if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << "the read of " << path.toStdString() << " waits";
            // a writer that comes and goes ends the wait on the FIFO
            while (reading.wait_for(std::chrono::milliseconds(20)) == std::future_status::timeout) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            continue;
        }
        EXPECT_EQ(reading.get(), "Instellingenbestand \"" + path + "\" is geen gewoon bestand");
    }
}

TEST(ProgramPaths, DerivedFromTheExecutable) {
    // The folders come out with a trailing slash, so a file name can be appended directly. The
    // program name follows the executable's file name: a renamed program gets another name here.
    const ProgramPaths paths = derive_paths("/opt/zemlo/zemlo_index");
    EXPECT_EQ(paths.program_folder, "/opt/zemlo/");
    EXPECT_EQ(paths.settings_folder, "/opt/zemlo/par/");
    EXPECT_EQ(paths.program_name, "zemlo_index");
    EXPECT_EQ(derive_paths("/opt/zemlo/andere_naam").program_name, "andere_naam");
}

TEST(Archive, IssueListLookUpsAndSettingsFiles) {
    Archive archive(derive_paths("/opt/zi/zemlo_index"), "zemlo_db/zemlo_db.db");
    // The name is plain concatenation: settings folder, program name, ending, with no separator
    // between the last two. Programs of different names in one folder thus keep separate settings.
    EXPECT_EQ(archive.settings_file(kSetupFileEnding),
              "/opt/zi/par/zemlo_indexzemlo_parameters.def");
    // "Zemlo 2" is listed twice with opposite marks to tell the two look-ups apart: issue_index
    // gives the first entry, index 0, while issue_pdf_available answers from the last, which is
    // false. An unknown name, or one in another letter case, has no PDF.
    archive.set_issues({{"Zemlo 2", {}, true}, {"Zemlo 1", {}, true}, {"Zemlo 2", {}, false}});
    // exact names; the last entry of a name decides
    EXPECT_FALSE(archive.issue_pdf_available("Zemlo 2"));
    EXPECT_TRUE(archive.issue_pdf_available("Zemlo 1"));
    EXPECT_FALSE(archive.issue_pdf_available("zemlo 1"));
    EXPECT_FALSE(archive.issue_pdf_available("Zemlo 9"));
    EXPECT_EQ(archive.issue_index("Zemlo 2"), 0) << "the first of a name";
    archive.clear_issues();
    EXPECT_EQ(archive.cover_count(), 0);
    EXPECT_FALSE(archive.issue_pdf_available("Zemlo 1"));
}

} // namespace
