/*
 * Checks, without a window, the functions that turn issue names, pages and paths into file names,
 * reader commands and copies. Most tests walk through a table of inputs with their expected
 * results. A reader command is made in steps: reader_words() chooses a template and fills in the
 * page, and its words then feed both reader_arguments() and windows_command_line(). The copy and
 * path tests work in a temporary folder and create their files first, since the results depend on
 * what exists on disk.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "archive/pdf_names.h"
#include "archive/setup_paths.h"
#include "file_size_limit.h"
#include "pdf/copy_names.h"
#include "pdf/reader_command.h"
#include "qt_print.h"

using zemlo::pdf_file_name;

// Both texts are read as UTF-8; an empty file means that the issue has no file name.
struct NameCase {
    const char *issue;
    const char *file;
};

class PdfFileName : public testing::TestWithParam<NameCase> {};

TEST_P(PdfFileName, MapsIssueToFile) {
    EXPECT_EQ(pdf_file_name(QString::fromUtf8(GetParam().issue)),
              QString::fromUtf8(GetParam().file));
}

// What is opened is a file in the PDF folder: a name that would make a path gives none.
TEST(PdfFileInFolder, NeverAPath) {
    // Issue names reach pdf_file_in_folder() as they stand, so both kinds of slash are tried.
    struct Case {
        const char *issue, *file;
    };
    // Two dots alone do not make a path: "Zemlo..7" keeps its name, while "../buiten 5" and
    // "..\buiten 5" are refused for their separator. "Zemlo" gives nothing because it has no
    // digit.
    for (const Case &c :
         {Case{"Zemlo 12", "Zemlo012.pdf"}, Case{"../buiten 5", ""}, Case{"..\\buiten 5", ""},
          Case{"a/b 7", ""}, Case{"Zemlo..7", "Zemlo..7.pdf"}, Case{"Zemlo", ""}})
        EXPECT_EQ(zemlo::pdf_file_in_folder(QString::fromUtf8(c.issue)), QString::fromUtf8(c.file))
            << c.issue;
}

// The usual result is the text before the number followed by the last three characters, with a
// blank filled up by zeros: "Zemlo 12" gives "Zemlo" and "012", "Zemlo 1234" gives "Zemlo" and
// "234". With "Special editie" the last three are "tie", which makes "Specialtie.pdf".
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PdfFileName,
    testing::Values(NameCase{"Zemlo 12", "Zemlo012.pdf"}, NameCase{"Special 2", "Special002.pdf"},
                    NameCase{"Zemlo 123", "Zemlo123.pdf"}, NameCase{"Zemlo 1234", "Zemlo234.pdf"},
                    NameCase{"Zemlo Special 2", "Zemlo002.pdf"}, NameCase{"12", "12.pdf"},
                    NameCase{"Zemlo 7", "Zemlo007.pdf"}, NameCase{"Zemlo 1", "Zemlo001.pdf"},
                    // a leading blank expands to digits, so there is no prefix at all
                    NameCase{" Zemlo 5", "005.pdf"},
                    // a digit directly after the word, no blank
                    NameCase{"Zemlo5", "Zemlo5.pdf"},
                    // no digit at all: no file name, and no endless loop
                    NameCase{"Zemlo", ""}, NameCase{"", ""},
                    // the number is the last three characters, digits or not
                    NameCase{"Special editie", "Specialtie.pdf"},
                    // the remainder is cut to 30 characters while the prefix grows, so a digit
                    // beyond the 31st character of the expanded name is never reached
                    NameCase{"Abcdefghijklmnopqrstuvwxyzabcdefghij 9", ""}));

// ---------------------------------------------------------------------------------------------
// The reader's command line

namespace {

// The extra spaces and the quotes belong to the template; the cases check that the spaces
// disappear and the quotes are handled per platform.
const QString kAcrobatWithout = QStringLiteral("  /A   \"view=fith\"");
// The run of # is where the page goes.
const QString kAcrobatWith = QStringLiteral("  /A   \"page=####&view=fith\"");
const QString kSumatraWith = QStringLiteral("  -page ####");
// The same PDF has a path for each platform, so both kinds of command can be checked on the system
// that runs the test.
const QString kWindowsPdf = QStringLiteral("D:\\bladen\\Zemlo012.pdf");
const QString kLinuxPdf = QStringLiteral("/home/lezer/bladen/Zemlo012.pdf");

// One template pair and page with the three forms that follow from it. The words keep their
// quotes, the arguments lose quotes that enclose a whole word, and the Windows command line keeps
// them because there the started program splits the line itself.
struct CommandCase {
    const char *what;
    // A page that has no digits, or is 0 apart from blanks, selects without_page; otherwise
    // with_page is used.
    QString without_page, with_page, page;
    QStringList words;     // the template words
    QStringList arguments; // what a reader receives here, before the path
    QString windows;       // the command line after "C:\Program Files\Lezer\lezer.exe"
};

} // namespace

TEST(ReaderCommand, WordsArgumentsAndWindowsCommandLine) {
    // Lengths chosen around the cut at 100 characters after a space. With a98 the text " bb"
    // follows: 98 letters, one space and one b make 100, so the second b is lost. Of y120 the
    // first 100 remain.
    const QString a98(98, u'a'), y120(120, u'y');
    // The cases also fix how a run of # is replaced: one, four or eight give the page once,
    // sixteen give it twice. An empty template still yields one empty word, which is no argument
    // at all but shows as a second space on the Windows line.
    const CommandCase cases[] = {
        {"Acrobat with page 12",
         kAcrobatWithout,
         kAcrobatWith,
         "12",
         {"/A", "\"page=12&view=fith\""},
         {"/A", "page=12&view=fith"},
         R"( /A "page=12&view=fith" "D:\bladen\Zemlo012.pdf")"},
        {"Acrobat without page",
         kAcrobatWithout,
         kAcrobatWith,
         "0",
         {"/A", "\"view=fith\""},
         {"/A", "view=fith"},
         R"( /A "view=fith" "D:\bladen\Zemlo012.pdf")"},
        {"Sumatra with page 12",
         "",
         kSumatraWith,
         "12",
         {"-page", "12"},
         {"-page", "12"},
         R"( -page 12 "D:\bladen\Zemlo012.pdf")"},
        {"empty template, page 0: an empty word shows as a second space",
         "",
         kSumatraWith,
         "0",
         {""},
         {},
         R"(  "D:\bladen\Zemlo012.pdf")"},
        {"#### alone", "", "####", "12", {"12"}, {"12"}, R"( 12 "D:\bladen\Zemlo012.pdf")"},
        {"sixteen # give the page twice",
         "",
         QString(16, u'#'),
         "12",
         {"1212"},
         {"1212"},
         R"( 1212 "D:\bladen\Zemlo012.pdf")"},
        {"eight # give it once",
         "",
         "-p " + QString(8, u'#'),
         "7",
         {"-p", "7"},
         {"-p", "7"},
         R"( -p 7 "D:\bladen\Zemlo012.pdf")"},
        {"several spaces between words",
         "",
         "-a   -b        -c  #",
         "3",
         {"-a", "-b", "-c", "3"},
         {"-a", "-b", "-c", "3"},
         R"( -a -b -c 3 "D:\bladen\Zemlo012.pdf")"},
        {"nine spaces leave no empty word",
         "",
         "-a         -b",
         "3",
         {"-a", "-b"},
         {"-a", "-b"},
         R"( -a -b "D:\bladen\Zemlo012.pdf")"},
        {"text after a space is cut to 100 characters",
         "",
         "-x " + y120,
         "3",
         {"-x", QString(100, u'y')},
         {"-x", QString(100, u'y')},
         " -x " + QString(100, u'y') + R"( "D:\bladen\Zemlo012.pdf")"},
        {"the cut falls inside a later word",
         "",
         "-x " + a98 + " bb",
         "3",
         {"-x", a98, "b"},
         {"-x", a98, "b"},
         " -x " + a98 + R"( b "D:\bladen\Zemlo012.pdf")"},
        {"page with a space between its digits",
         "",
         kSumatraWith,
         "1 2",
         {"-page", "12"},
         {"-page", "12"},
         R"( -page 12 "D:\bladen\Zemlo012.pdf")"},
        {"page 0 with spaces around selects the without-page template",
         kAcrobatWithout,
         kAcrobatWith,
         " 0 ",
         {"/A", "\"view=fith\""},
         {"/A", "view=fith"},
         R"( /A "view=fith" "D:\bladen\Zemlo012.pdf")"},
        {"a quote or tab in a page cannot split or quote an argument",
         kAcrobatWithout,
         kAcrobatWith,
         "12\" \"/x\t\\",
         {"/A", "\"page=12&view=fith\""},
         {"/A", "page=12&view=fith"},
         R"( /A "page=12&view=fith" "D:\bladen\Zemlo012.pdf")"},
        // A page comes from the database: only its digits reach the reader, and a page
        // without any opens the document without page, so it can never name a file or a switch.
        {"a path as page",
         "",
         kSumatraWith,
         "/etc/shadow",
         {""},
         {},
         R"(  "D:\bladen\Zemlo012.pdf")"},
        {"a URL as page",
         "",
         kSumatraWith,
         "file:///etc/passwd",
         {""},
         {},
         R"(  "D:\bladen\Zemlo012.pdf")"},
        {"a switch as page", "", "####", "--foo", {""}, {}, R"(  "D:\bladen\Zemlo012.pdf")"},
        {"an empty page",
         kAcrobatWithout,
         kAcrobatWith,
         "",
         {"/A", "\"view=fith\""},
         {"/A", "view=fith"},
         R"( /A "view=fith" "D:\bladen\Zemlo012.pdf")"},
        {"digits of another script are no page",
         "",
         kSumatraWith,
         QString::fromUtf8("\xd9\xa1\xd9\xa2"),
         {""},
         {},
         R"(  "D:\bladen\Zemlo012.pdf")"},
        {"a sign or a letter around the digits goes",
         "",
         kSumatraWith,
         "-7a",
         {"-page", "7"},
         {"-page", "7"},
         R"( -page 7 "D:\bladen\Zemlo012.pdf")"},
        {"quotes that do not enclose a word stay",
         "",
         "\"-a -b\" \"\" #",
         "5",
         {"\"-a", "-b\"", "\"\"", "5"},
         {"\"-a", "-b\"", "", "5"},
         R"( "-a -b" "" 5 "D:\bladen\Zemlo012.pdf")"},
        {"shell characters are plain text",
         "",
         "$(id);`x` | & > #",
         "4",
         {"$(id);`x`", "|", "&", ">", "4"},
         {"$(id);`x`", "|", "&", ">", "4"},
         R"( $(id);`x` | & > 4 "D:\bladen\Zemlo012.pdf")"},
    };
    // The blank in this path is what makes windows_command_line() put quotes around the program.
    const QString exe = QStringLiteral("C:\\Program Files\\Lezer\\lezer.exe");
    for (const CommandCase &c : cases) {
        // The words are made once and passed to both functions, so a difference between the two
        // results comes from the last step.
        const QStringList words = zemlo::reader_words(c.without_page, c.with_page, c.page);
        EXPECT_EQ(words, c.words) << c.what;
        // The path is appended as one argument after the template's words and needs no quotes,
        // whatever it contains.
        EXPECT_EQ(zemlo::reader_arguments(words, kLinuxPdf), QStringList(c.arguments) << kLinuxPdf)
            << c.what;
        EXPECT_EQ(zemlo::windows_command_line(exe, words, kWindowsPdf), '"' + exe + '"' + c.windows)
            << c.what;
    }
    // an executable without a space is not quoted
    EXPECT_EQ(
        zemlo::windows_command_line("C:\\Sumatra\\SumatraPDF.exe", {"-page", "12"}, kWindowsPdf),
        R"(C:\Sumatra\SumatraPDF.exe -page 12 "D:\bladen\Zemlo012.pdf")");
}

TEST(ReaderCommand, BatchFilesAreRecognisedAsWindowsWouldRunThem) {
    // Windows ignores letter case and drops dots and blanks at the end of a file name, so
    // "open.cmd . " still names a batch file. A folder called bat or a name that merely starts
    // with "batch" does not count.
    const std::pair<const char *, bool> cases[] = {
        {"C:\\Lezers\\open.bat", true},
        {"C:\\Lezers\\OPEN.CMD", true},
        {"C:\\Lezers\\open.Bat", true},
        {"C:\\Lezers\\open.bat.", true},
        {"C:\\Lezers\\open.cmd . ", true},
        {"C:\\Lezers\\SumatraPDF.exe", false},
        {"C:\\bat\\reader.exe", false},
        {"C:\\Lezers\\batch", false},
        {"", false},
    };
    for (const auto &[path, batch] : cases)
        EXPECT_EQ(zemlo::is_batch_reader(path), batch) << path;
}

// ---------------------------------------------------------------------------------------------
// Copy names

TEST(CopyNames, TargetNameOfACopiedPdf) {
    // The name is lowered, a keyword is looked for, and the digits after it are taken, at most
    // four, of which the last three are kept. "zemlo2019-05.pdf" gives 2019 and so "019"; "zemlo
    // 12345.pdf" gives 1234 and so "234". Fewer than three digits are filled up with zeros. An
    // empty target means that no name can be made.
    const std::pair<const char *, const char *> cases[] = {
        {"Zemlo 12.pdf", "Zemlo012.pdf"},
        {"ZEMLO_7_maart.pdf", "Zemlo007.pdf"},
        {"Zemlo_special_3.pdf", "Special003.pdf"},
        {"zemlo2019-05.pdf", "Zemlo019.pdf"},
        {"cover.pdf", ""},
        {"ZEMLO12.PDF", "Zemlo012.pdf"},
        {"speciale editie 1.pdf", "Special001.pdf"},
        {"Special 2.pdf", "Special002.pdf"},
        {"zemlo 123.pdf", "Zemlo123.pdf"},
        {"zemlo 1234.pdf", "Zemlo234.pdf"},
        {"zemlo 12345.pdf", "Zemlo234.pdf"}, // at most four digits are taken
        {"oude zemlo nr 0.pdf", "Zemlo000.pdf"},
        {"special zemlo 9.pdf", "Special009.pdf"}, // both words: special
        {"zemlo special.pdf", ""},                 // a keyword but no digit after it
        {"Zemlo.pdf", ""},
        {"12 zemlo.pdf", ""}, // digits before the keyword do not count
        {"zem12.pdf", ""},
        // the keyword's first three letters are dropped, the rest is searched
        {"zemlo-lo5.pdf", "Zemlo005.pdf"},
    };
    for (const auto &[file, target] : cases)
        EXPECT_EQ(zemlo::copy_target_name(file), QString(target)) << file;

    // only A to Z are lowered: a name that lowers differently is not a keyword
    EXPECT_EQ(zemlo::copy_target_name(QString::fromUtf8("ZEMLÖ 5.pdf")), QString());
    // the rest ("lo" onwards) is taken up to 255 characters
    EXPECT_EQ(zemlo::copy_target_name("zemlo" + QString(253, u'x') + "5.pdf"), QString());
    // Here "lo", 252 letters and the 5 make exactly 255 characters, so the digit is still seen.
    // With 253 letters, as above, it is the 256th and falls outside.
    EXPECT_EQ(zemlo::copy_target_name("zemlo" + QString(252, u'x') + "5.pdf"), "Zemlo005.pdf");
}

// Gives each test its own folder, with helpers that take names relative to it.
class CopyFile : public testing::Test {
  protected:
    // Returns the full path, so that the result can be passed on directly as the source of a copy.
    QString write(const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A missing file gives "<missing>" and not an empty array, so that it cannot be confused with
    // an empty file.
    QByteArray read(const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir dir;
};

TEST_F(CopyFile, CopiesInChunksAndNeverReplacesAFile) {
    // Three MiB and 17 bytes: with chunks of one MiB that makes three full ones and a last one of
    // 17 bytes, hence four callbacks below. The size is no multiple of the chunk, so a lost
    // remainder would show.
    QByteArray big(3 * 1024 * 1024 + 17, 'z');
    // One byte near the start differs from the rest, so chunks written in the wrong order would
    // not compare equal.
    big[5] = 'a';
    const QString source = write("bron.pdf", big);
    int chunks = 0;
    EXPECT_TRUE(
        zemlo::copy_file_no_overwrite(source, dir.filePath("Zemlo012.pdf"), [&] { ++chunks; }));
    EXPECT_EQ(read("Zemlo012.pdf"), big);
    EXPECT_EQ(chunks, 4) << "the window gets its events between the chunks";
    EXPECT_EQ(read("bron.pdf"), big) << "the source stays";

    // The target holds other bytes than the source, so both the refusal and the unchanged contents
    // can be checked.
    write("Zemlo007.pdf", "oud");
    EXPECT_FALSE(zemlo::copy_file_no_overwrite(source, dir.filePath("Zemlo007.pdf")));
    EXPECT_EQ(read("Zemlo007.pdf"), "oud");

    // a missing target folder is not created; a missing source leaves no target
    EXPECT_FALSE(zemlo::copy_file_no_overwrite(source, dir.filePath("nieuw/Zemlo001.pdf")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nieuw")));
    // The source is opened before anything is left behind: after the failure there must be no
    // empty Z.pdf.
    EXPECT_FALSE(zemlo::copy_file_no_overwrite(dir.filePath("weg.pdf"), dir.filePath("Z.pdf")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Z.pdf")));
    // an empty file copies as an empty file
    EXPECT_TRUE(zemlo::copy_file_no_overwrite(write("leeg.pdf", {}), dir.filePath("L.pdf")));
    EXPECT_EQ(read("L.pdf"), QByteArray());
}

// Keeps opening and closing the writing end of a FIFO, so that whoever waits to read it gets
// the end of the file instead of waiting for ever.
class FifoReleaser {
  public:
    // The thread starts while the members are being initialised and uses path_ and stop_ at once.
    // Members are initialised in the order of their declaration, so those two have to be declared
    // before thread_.
    explicit FifoReleaser(const QString &path)
        : path_(QFile::encodeName(path)), thread_([this] {
              while (!stop_) {
                  // O_NONBLOCK makes the open fail at once when nobody is reading, so the thread
                  // does not get stuck here and keeps noticing stop_.
                  const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                  // Closing the last writing end is what gives a waiting reader its end of file.
                  if (fd >= 0) ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    // The flag has to be set before join(), or the loop would not end. The wait is about one pause
    // of 20 milliseconds.
    ~FifoReleaser() {
        stop_ = true;
        thread_.join();
    }

  private:
    const QByteArray path_;
    // Atomic, because the destructor sets it while the thread reads it.
    std::atomic<bool> stop_{false};
    // Has to stay the last member, see the constructor.
    std::thread thread_;
};

TEST_F(CopyFile, OnlyARegularFileIsCopied) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.pdf")).constData(), 0600), 0);
    // Made after the FIFO exists. Should the copy open the FIFO and wait for data, this lets the
    // test fail instead of hang.
    const FifoReleaser releaser(dir.filePath("fifo.pdf"));
    // Reading /dev/zero never reaches an end, so a copy that followed this link would go on
    // without limit.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zemlo55.pdf")));
    QDir(dir.path()).mkdir("map.pdf");
    // Caps what can be written at 1 << 20 bytes, one MiB, for as long as the object lives, so that
    // a wrongly started copy cannot fill the disk.
    const FileSizeLimit endless_copy_stops(1 << 20);
    for (const char *source : {"zemlo55.pdf", "fifo.pdf", "map.pdf"}) {
        EXPECT_FALSE(zemlo::copy_file_no_overwrite(dir.filePath(source), dir.filePath("Z.pdf")))
            << source;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("Z.pdf"))) << source;
        // Clears a target that should not be there; otherwise the next source would be refused
        // because the target exists, and not because of its own kind.
        QFile::remove(dir.filePath("Z.pdf"));
    }
    // a link to a plain file is followed
    write("echt.pdf", "%PDF");
    // Shows that the link in the first case was refused for what it points to and not for being a
    // link.
    ASSERT_TRUE(QFile::link(dir.filePath("echt.pdf"), dir.filePath("link.pdf")));
    EXPECT_TRUE(zemlo::copy_file_no_overwrite(dir.filePath("link.pdf"), dir.filePath("Z.pdf")));
    EXPECT_EQ(read("Z.pdf"), "%PDF");
}

// ---------------------------------------------------------------------------------------------
// PDF folder and reader, relative to the program folder

class SetupPaths : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir root(dir.path());
        root.mkpath("bin/zemlo_pdf");
        root.mkpath("bin/lezers");
        root.mkpath("elders/pdf");
        // a folder outside whose path contains the program folder's path again
        root.mkpath("kopie" + dir.path() + "/bin/zemlo_pdf");
        // The files stay empty: the tests need them to exist, not to hold anything.
        for (const char *file : {"bin/lezers/lezer", "bin/Zemlo001.pdf", "bin/zemlo_pdf/Z.pdf",
                                 "elders/lezer", "elders/pdf/Zemlo002.pdf"}) {
            QFile f(root.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Ends in a separator, as the expected results are made by appending a relative path
        // directly.
        program_folder = native(dir.path() + "/bin/");
    }
    QString native(const QString &path) { return QDir::toNativeSeparators(path); }
    // Full native path of something in the temporary folder.
    QString at(const QString &relative) { return native(dir.path() + '/' + relative); }

    QTemporaryDir dir;
    QString program_folder;
};

// A relative text gets the program folder in front only if the result exists there as the right
// kind, a folder or a file. Otherwise the text comes back unchanged, also when it is wrong for its
// kind.
TEST_F(SetupPaths, ResolvedAgainstTheProgramFolderWhenTheyExistThere) {
    using zemlo::resolve_pdf_folder;
    using zemlo::resolve_reader;
    const QString pf = program_folder;
    EXPECT_EQ(resolve_pdf_folder(pf, native("zemlo_pdf/")), pf + native("zemlo_pdf/"));
    EXPECT_EQ(resolve_pdf_folder(pf, ""), pf) << "an empty folder text is the program folder";
    // Nothing of this name exists below the program folder, so it is not made absolute.
    EXPECT_EQ(resolve_pdf_folder(pf, native("ontbreekt/")), native("ontbreekt/"));
    EXPECT_EQ(resolve_pdf_folder(pf, at("elders/pdf/")), at("elders/pdf/"));
    EXPECT_EQ(resolve_pdf_folder(pf, native("lezers/lezer")), native("lezers/lezer"))
        << "a file is no folder";

    EXPECT_EQ(resolve_reader(pf, native("lezers/lezer")), pf + native("lezers/lezer"));
    EXPECT_EQ(resolve_reader(pf, at("elders/lezer")), at("elders/lezer"));
    // The file lies in bin/lezers and in elders, not directly in bin, so the bare name stays as
    // typed.
    EXPECT_EQ(resolve_reader(pf, "lezer"), "lezer");
    EXPECT_EQ(resolve_reader(pf, native("zemlo_pdf/")), native("zemlo_pdf/"))
        << "a folder is no reader";
    // An empty text would otherwise resolve to the program folder itself, which is no program.
    EXPECT_EQ(resolve_reader(pf, ""), "") << "no reader stays no reader";
}

TEST_F(SetupPaths, OnlyALeadingProgramFolderIsStripped) {
    using zemlo::strip_program_folder;
    const QString pf = QStringLiteral("/opt/zemlo/");
    // The blank at the end is dropped together with the program folder in front.
    EXPECT_EQ(strip_program_folder(pf, "/opt/zemlo/lezers/lezer "), "lezers/lezer");
    EXPECT_EQ(strip_program_folder(pf, "/opt/zemlo/"), "");
    EXPECT_EQ(strip_program_folder(pf, "/usr/bin/okular"), "/usr/bin/okular");
    // The program folder's text occurs in the middle here, and cutting it out would leave a path
    // to something else.
    EXPECT_EQ(strip_program_folder(pf, "/home/u/opt/zemlo/lezer"), "/home/u/opt/zemlo/lezer");
    // The last argument decides whether case counts. The same kind of difference that keeps this
    // path whole is ignored in the Windows example below.
    EXPECT_EQ(strip_program_folder(pf, "/OPT/Zemlo/lezer", Qt::CaseSensitive), "/OPT/Zemlo/lezer");
    EXPECT_EQ(strip_program_folder("C:\\Zemlo\\", "c:\\zemlo\\Sumatra\\SumatraPDF.exe",
                                   Qt::CaseInsensitive),
              "Sumatra\\SumatraPDF.exe");
}

TEST_F(SetupPaths, PickedFolderAndReader) {
    // The picked path is relative to the temporary folder; field is what the setup page shows and
    // resolved is what the program uses.
    struct Case {
        QString picked;
        QString field, resolved;
    };
    const QString pf = program_folder;
    // The temporary path starts with a slash, so this is a folder below "kopie" that repeats the
    // whole path of the program folder. Its field must stay the full path.
    const QString copy = "kopie" + dir.path() + "/bin/zemlo_pdf/";
    // A picked file stands for its folder, whether or not the file exists. One directly in bin
    // gives an empty field, which resolves to the program folder itself.
    const Case folders[] = {
        {"bin/zemlo_pdf/Z.pdf", native("zemlo_pdf/"), pf + native("zemlo_pdf/")},
        {"bin/Zemlo001.pdf", "", pf},
        {"elders/pdf/Zemlo002.pdf", at("elders/pdf/"), at("elders/pdf/")},
        {"elders/pdf/nog_niet.pdf", at("elders/pdf/"), at("elders/pdf/")},
        {copy + "Z.pdf", at(copy), at(copy)},
    };
    for (const Case &c : folders) {
        const zemlo::PathChoice choice = zemlo::choose_pdf_folder(pf, dir.filePath(c.picked));
        EXPECT_EQ(choice.field, c.field) << c.picked.toStdString();
        EXPECT_EQ(choice.resolved, c.resolved) << c.picked.toStdString();
    }
    // Inside the program folder the field becomes relative and resolves back to the full path.
    // "bin/weg" is also made relative, but since no such file exists it is not joined to the
    // program folder again, and both results are "weg".
    const Case readers[] = {
        {"bin/lezers/lezer", native("lezers/lezer"), pf + native("lezers/lezer")},
        {"elders/lezer", at("elders/lezer"), at("elders/lezer")},
        // a reader that does not exist is taken as given
        {"bin/weg", "weg", "weg"},
    };
    for (const Case &c : readers) {
        const zemlo::PathChoice choice = zemlo::choose_reader(pf, dir.filePath(c.picked));
        EXPECT_EQ(choice.field, c.field) << c.picked.toStdString();
        EXPECT_EQ(choice.resolved, c.resolved) << c.picked.toStdString();
    }
}
