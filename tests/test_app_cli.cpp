/*
 * Runs the built program as a separate process against a small scratch archive and compares its
 * exit code, standard output and standard error with literal expectations. One folder tree is made
 * for the whole process suite and holds a copy or link of the program, a database and two PDF
 * files. Before a test the settings folder is emptied and a new setup file written, so a test that
 * needs searchable PDF text has to run the update first or store pages itself. The last tests
 * start no process: they hand argument lists to the command line functions directly and check that
 * the quick look at the raw arguments agrees with the full reading.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <vector>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include "app/command_line.h"
#include "archive/paths.h"
#include "archive/settings_format.h"
#include "demo_data.h"
#include "fixture_db.h"
#include "fulltext/text_index.h"
#include "gui_main.h"
#include "pdf_fixtures.h"

using namespace zemlo;

namespace {

// A program folder of its own (bin/ with par/), so the settings and the indexes a run writes stay
// in it, and a small archive with its PDFs: Zemlo 94 holds "Fotowedstrijd: Portret" (p. 44-45)
// and a PDF that is no PDF; Zemlo 118 holds "Een fotograaf aan het werk" (p. 3-4) in a PDF of six
// pages, whose page 4 says "zeefdruk" and page 6, of no article, "daguerreotypie".
class Place {
  public:
    // A constructor cannot return an error, so the outcome of make() is kept in `why`, and SetUp()
    // stops a test when it is not empty.
    Place() : why(make()) {}

    QString bin() const { return dir.path() + "/bin/"; }
    QString par() const { return bin() + "par/"; }
    QString program() const { return bin() + QFileInfo(ZEMLO_INDEX_EXE).fileName(); }
    QString archive() const { return dir.path() + "/archief"; }
    QString pdfs() const { return archive() + "/pdf/"; }
    QString empty() const { return dir.path() + "/leeg"; } // a folder without an archive

    // Must stay declared before `why`: members are initialised in order of declaration, and
    // make(), which fills `why`, already uses this folder. Its destructor removes the whole tree.
    QTemporaryDir dir;
    const QString why; // empty: made

  private:
    // What could not be made; empty when all was.
    QString make() {
        if (!dir.isValid()) return "no temporary folder";
        for (const QString &folder : {bin(), par(), pdfs(), empty()})
            if (!QDir().mkpath(folder)) return "cannot make " + folder;
        // The program's folders follow its own path: a hard link is a program of this folder.
        const auto placed = [this](const QString &from) {
            const QString to = bin() + QFileInfo(from).fileName();
#ifndef Q_OS_WIN
            // A hard link fails when the build folder and the temporary folder are on different
            // file systems; the copy below then takes over. The encoded names are kept in
            // variables because link() gets pointers into them.
            const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
            if (::link(source.constData(), target.constData()) == 0) return true;
#endif
            return QFile::copy(from, to);
        };
        for (const QString &from :
             {QStringLiteral(ZEMLO_INDEX_EXE), QStringLiteral(ZEMLO_PDF_TEXT_EXE)})
            if (!placed(from)) return "cannot place " + from;
        // The tests quote these rows literally: kPortret and kFotograaf repeat title, pages and
        // author, and the search cases depend on which field holds a word. "winnaar", for one, has
        // to match the description of 94 and nothing in its title.
        fixture::Db db(archive() + "/zemlo_db/zemlo_db.db");
        db.exec(fixture::kSchema);
        db.addCover("094", "Zemlo 94", fixture::jpeg());
        db.addCover("118", "Zemlo 118", fixture::jpeg());
        db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
                "zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES "
                "('094', 'Zemlo 94', 1, 44, 45, 'Wedstrijd', 'Fotowedstrijd: Portret', "
                "'De winnaars van dit jaar en hun werk', '&wedstrijd&', '&Anna de Wit&'),"
                "('118', 'Zemlo 118', 1, 3, 4, 'Reportage', 'Een fotograaf aan het werk', "
                "'Een dag op pad', '&reportage&', '&Renée Brückner&')");
        // Entry 0 is page 1, hence pages[page - 1] below. Entries 2 and 3 are pages 3 and 4, the
        // article's own; entry 5 is page 6, outside the article, so a hit there has no title to
        // show.
        const QStringList pages = {"Zemlo 118",           "Inhoud",
                                   "de fotograaf op pad", "een zeefdruk op linnen",
                                   "lezersbrieven",       "een daguerreotypie uit de oude doos"};
        const bool written =
            written_pdf(pdfs() + "Zemlo118.pdf", int(pages.size()), [&](QPainter &p, int page) {
                QFont font(QStringLiteral("Liberation Sans"));
                font.setPixelSize(14);
                p.setFont(font);
                p.drawText(QRect(30, 30, 360, 500), Qt::TextWordWrap, pages[page - 1]);
            });
        // Eight bytes of plain text under a name that looks like a PDF of the archive. The file is
        // not opened when writing the good PDF already failed, and it is closed when `broken` goes
        // out of scope on return.
        QFile broken(pdfs() + "Zemlo094.pdf");
        if (!written || !broken.open(QIODevice::WriteOnly) || broken.write("geen pdf") < 0)
            return "cannot write the PDFs";
        return {};
    }
};

// What a finished run leaves behind: its exit code and its two output streams, decoded as UTF-8.
struct Ended {
    int code = -1;
    QString out, err;
};

// Starts the program in a controlled environment. The Place is shared by the tests of this suite
// and SetUp() renews no more than its par() folder: what a test changes elsewhere, such as a
// renamed PDF folder, it must put back itself.
class CommandActions : public testing::Test {
  protected:
    static void SetUpTestSuite() { place = new Place; }
    static void TearDownTestSuite() {
        delete place;
        place = nullptr;
    }
    // Each test starts as a new installation whose setup points at the PDFs.
    void SetUp() override {
        // A fatal failure in SetUp() makes the test framework skip the test body, so no test runs
        // on a half-made Place.
        ASSERT_EQ(place->why, "");
        // Removes the settings and both indexes an earlier test left. Without it a text index from
        // another test would take away the "not indexed" note that some tests expect.
        ASSERT_TRUE(QDir(place->par()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(place->par()));
        demo::write_setup_file(place->par(), "zemlo_index", place->pdfs(), true);
    }

    // As a script runs it: no screen, in `folder`.
    static Ended run(const QStringList &arguments, const QString &folder) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these gone, a run that tried to open a window on a system without a display would
        // fail instead of passing. QT_QPA_PLATFORM goes too, since a test environment often sets
        // it to "offscreen", which would hide that.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder);
        program.start(place->program(), arguments);
        // Waits at most 120000 ms, two minutes. EXPECT and not ASSERT, because ASSERT returns
        // without a value and this function has to return one.
        EXPECT_TRUE(program.waitForFinished(120000)) << arguments.join(' ').toStdString();
        // Tells a crash from a normal end; the exit code means nothing after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << arguments.join(' ').toStdString();
        return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
                QString::fromUtf8(program.readAllStandardError())};
    }
    // Started in the folder without an archive, so the archive can come from the argument and not
    // from the working directory.
    static Ended search(const QString &words) {
        return run({"--zoek", words, place->archive()}, place->empty());
    }
    // Brings the text index up to date the same way, also from the empty folder. It reads the PDF
    // folder named in the setup file, so a test that wants other PDFs rewrites that file first.
    static Ended update() {
        return run({"--werk-tekstindex-bij", place->archive()}, place->empty());
    }
    static QString settings_file(const QString &ending) {
        return place->par() + "zemlo_index" + ending;
    }

    static Place *place;
};

Place *CommandActions::place = nullptr;

// The references as they are printed when the match is in the article's own fields: the full page
// range, then title and author. A hit in the PDF text alone gives a single page instead.
const QString kPortret = "Zemlo 94, p. 44-45: Fotowedstrijd: Portret - Anna de Wit";
const QString kFotograaf = "Zemlo 118, p. 3-4: Een fotograaf aan het werk - Renée Brückner";
const QString kNotSearched = "De tekst van de PDF's is niet doorzocht: ";

// A search and how it ends: its lines are each a reference, a tab and where it matched.
struct Searched {
    // Passed as one argument, spaces included, with no shell in between, so quotes and brackets
    // reach the program as written.
    QString words;
    int code;
    // Compared whole, so the order of the rows and the final newline count too.
    QString output;
    QString err_holds; // standard error holds it; empty: standard error is empty
};

// Standard output has to match exactly, standard error just has to hold the given part. An empty
// `err_holds` is the strict case: then not a single note may appear.
void expect_searches(const Searched &c, const Ended &got) {
    SCOPED_TRACE(c.words.toStdString());
    EXPECT_EQ(got.code, c.code) << got.err.toStdString();
    EXPECT_EQ(got.out, c.output);
    if (c.err_holds.isEmpty())
        EXPECT_EQ(got.err, "");
    else
        EXPECT_TRUE(got.err.contains(c.err_holds)) << got.err.toStdString();
}

// SetUp() leaves no text index, so the searches carry the note on standard error while the exit
// code follows from the article rows alone: 0 with a row, 1 without.
TEST_F(CommandActions, SearchGivesTheArchiveFieldsRowsWhileThePdfTextIsNotIndexed) {
    const QString not_indexed = kNotSearched + "de tekst van de PDF's is nog niet geïndexeerd: "
                                               "maak de index met --werk-tekstindex-bij\n";
    // "portretten" has to find "Portret" and "fotografen" "fotograaf", so other forms of a word
    // count. "fotograaf -pad" ends with 1 because the one title with "fotograaf" has "pad" in its
    // description. "daguerreotypie" stands on a PDF page alone, so it is not found yet.
    const Searched cases[] = {
        {"portretten", 0, kPortret + "\ttitel\n", not_indexed},
        {"fotografen", 0, kFotograaf + "\ttitel\n", not_indexed},
        {"brückner", 0, kFotograaf + "\tauteurs\n", not_indexed},
        {"winnaar", 0, kPortret + "\tbeschrijving\n", not_indexed},
        {"op", 0, kFotograaf + "\tbeschrijving\n", not_indexed},
        // Where the title holds the words before where only the description does.
        {"werk", 0, kFotograaf + "\ttitel\n" + kPortret + "\tbeschrijving\n", not_indexed},
        {"fotograaf -pad", 1, "", not_indexed},
        {"daguerreotypie", 1, "", not_indexed},
        {"onvindbaar", 1, "", not_indexed},
    };
    for (const Searched &c : cases)
        expect_searches(c, search(c.words));
}

// The inputs hold no word to look for: nothing at all, exclusions alone, or bare syntax
// characters. These give 2, apart from the 1 of a valid search without results.
TEST_F(CommandActions, NothingToSearchForIsAnErrorInTheQuerysOwnWords) {
    for (const QString &words :
         QStringList{"", "   ", "-alleen", "-twee -woorden", "*", "(", "\""}) {
        SCOPED_TRACE(words.toStdString());
        // The expected message is taken from the query parser itself, so the test fixes that the
        // program passes it on unchanged, not how it is worded.
        const QString problem = fulltext::fts_query(words).problem;
        ASSERT_FALSE(problem.isEmpty());
        // Told before the archive is looked for, so a missing one does not hide it.
        for (const QString &folder : {place->archive(), place->empty()}) {
            const Ended got = run({"--zoek", words, folder}, place->empty());
            EXPECT_EQ(got.code, 2);
            EXPECT_EQ(got.out, "");
            EXPECT_EQ(got.err, problem + '\n');
        }
    }
}

// An archive can come from the argument, the folder the program is started in, or the folder
// remembered from last time. Search and update are tried with the same sources and have to end
// alike.
TEST_F(CommandActions, TheArchiveIsFoundAsTheProgramFindsItAndWithoutOneBothFail) {
    struct Case {
        QStringList arguments;
        QString folder;     // started in
        QString remembered; // the archive folder chosen last; empty: none
        int code;
    };
    const QString archive = place->archive(), empty = place->empty();
    // The first path in the list of places looked at. Both the argument and the starting folder of
    // the failing cases are this folder.
    const QString looked = "  " + empty + "/zemlo_db/zemlo_db.db\n";
    const Case cases[] = {
        {{"--zoek", "portret"}, archive, "", 0},
        {{"--zoek", "portret", archive}, empty, "", 0},
        {{"--zoek", "portret"}, empty, archive, 0},
        {{"--zoek", "portret"}, empty, "", 2},
        {{"--zoek", "portret", empty}, empty, "", 2},
        {{"--werk-tekstindex-bij"}, archive, "", 0},
        {{"--werk-tekstindex-bij"}, empty, archive, 0},
        {{"--werk-tekstindex-bij"}, empty, "", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.arguments.join(' ') + " in " + c.folder + ", kept " + c.remembered).toStdString());
        // The cases share one SetUp(), so the remembered folder of an earlier case must go. The
        // third case stores the real archive; if that stayed, the fourth, which expects 2, would
        // find it and end with 0.
        QFile::remove(settings_file(kArchiveFolderEnding));
        if (!c.remembered.isEmpty())
            write_settings_file(settings_file(kArchiveFolderEnding), {c.remembered});
        const Ended got = run(c.arguments, c.folder);
        EXPECT_EQ(got.code, c.code) << got.err.toStdString();
        // The successful cases are judged by their exit code alone; the message below belongs to a
        // failed lookup.
        if (c.code != 2) continue;
        EXPECT_EQ(got.out, "");
        EXPECT_TRUE(got.err.startsWith("Geen Zemlo-archief gevonden. Gezocht naar:\n" + looked))
            << got.err.toStdString();
        EXPECT_TRUE(got.err.contains("Geef de archiefmap")) << got.err.toStdString();
        EXPECT_FALSE(got.err.contains("Kies")) << "nothing to choose in a script";
    }
    // SQLite by default creates a database file that does not exist when it opens it, so a
    // careless lookup would leave an empty archive behind and later runs would find it.
    EXPECT_FALSE(QFile::exists(empty + "/zemlo_db/zemlo_db.db")) << "looking makes nothing";
}

// Follows one installation through a first update, searches in the new text and a second update,
// in that order: the searches need the first, and the second has to find nothing changed.
TEST_F(CommandActions, TheUpdateReadsWhatChangedTellsWhatFailedAndTheTextIsSearchedThen) {
    const Ended first = update();
    EXPECT_EQ(first.code, 0) << "a PDF that cannot be read is no error";
    EXPECT_EQ(first.out, "");
    // A slow first file may have its line too.
    EXPECT_EQ(QString(first.err).remove("1 van 2 PDF's gelezen\n"),
              "2 PDF's te lezen.\n"
              "2 van 2 PDF's gelezen\n"
              "De index van de PDF-tekst is bijgewerkt: 1 PDF in de index.\n"
              "Eén PDF kon niet gelezen worden:\n"
              "  Zemlo094.pdf: beschadigd of geen PDF-bestand\n");

    // With the text indexed, notes are gone and text hits join the rows. "zeefdruk" is on page 4
    // alone, so the range 3-4 shrinks to p. 4. "fotograaf" is in the title as well as on page 3,
    // so its row keeps the full range and names both matches.
    const Searched cases[] = {
        {"daguerreotypie", 0, "Zemlo 118, p. 6\t1 treffer in de tekst: p. 6\n", ""},
        // A hit in an article's pages names the page of the hit.
        {"zeefdruk", 0,
         "Zemlo 118, p. 4: Een fotograaf aan het werk - Renée Brückner\t1 treffer in de tekst: "
         "p. 4\n",
         ""},
        {"fotograaf", 0, kFotograaf + "\ttitel; 1 treffer in de tekst: p. 3\n", ""},
        {"portretten", 0, kPortret + "\ttitel\n", ""},
        {"onvindbaar", 1, "", ""},
    };
    for (const Searched &c : cases)
        expect_searches(c, search(c.words));

    // Nothing changed on disk, so there is no "te lezen" line. The broken PDF is still reported
    // although it is not read again, so its failure has to be remembered between runs.
    const Ended again = update();
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.err, "De index van de PDF-tekst was al bij: 1 PDF in de index.\n"
                         "Eén PDF kon niet gelezen worden:\n"
                         "  Zemlo094.pdf: beschadigd of geen PDF-bestand\n");
}

// Operators of the full-text query language have to count as plain words. The codes show it:
// "zeefdruk OR x" gives 1, as nothing holds all three words, while "een:zeefdruk" gives 0, as page
// 4 has both "een" and "zeefdruk". "zeefdruk -(linnen" gives 1 because that page also holds
// "linnen".
TEST_F(CommandActions, TypedSyntaxIsTakenAsWordsAndNeverAnSqlError) {
    // Without a text index each search would carry the note about it, and the check for an empty
    // standard error below would fail.
    ASSERT_EQ(update().code, 0);
    const struct {
        QString words;
        int code;
    } cases[] = {
        {"NEAR(", 1},         {"NEAR(zeefdruk", 1}, {"NEAR(zeefdruk, linnen)", 1},
        {"a:b", 1},           {"een:zeefdruk", 0},  {"^x", 1},
        {"^zeefdruk", 0},     {"AND", 1},           {"zeefdruk AND", 1},
        {"zeefdruk OR x", 1}, {"NOT zeefdruk", 1},  {"zeefdruk)", 0},
        {"\"zeefdruk", 0},    {"{zeefdruk}", 0},    {"zeefdruk -(linnen", 1},
        {"zeef*", 0},         {"'zeefdruk'", 0},    {"zeefdruk; DROP TABLE x", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        const Ended got = search(c.words);
        EXPECT_EQ(got.code, c.code) << got.out.toStdString();
        // Both indexes searched, so any note would be an error of one of them.
        EXPECT_EQ(got.err, "");
    }
}

// The same reason is a note to a search, which still ends with 0 and gives its article row, but an
// error to the update, which cannot do anything without PDFs and ends with 2.
TEST_F(CommandActions, WithoutUsablePdfTextTheArticlesStillComeAndTheUpdateSaysWhy) {
    struct Case {
        QString folder; // the setup file's PDF folder; "-": there is no setup file
        bool available; // the PDFs are marked available
        QString why;    // in the search's note and the update's error
    };
    const QString no_folder = "Er is geen PDF-map ingesteld, of ze bestaat niet";
    const Case cases[] = {
        {"-", true, no_folder},
        {place->empty() + "/geen_map/", true, no_folder},
        {place->pdfs(), false, "De PDF's zijn in de Setup als niet beschikbaar aangeduid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        QFile::remove(settings_file(kSetupFileEnding));
        // Without a setup the PDFs beside the archive would be found: here there are none.
        const QString beside = QDir::cleanPath(place->pdfs()), away = beside + "_elders";
        if (c.folder == "-") {
            ASSERT_TRUE(QDir().rename(beside, away));
        }
        // Puts the folder back at the end of this round, also when a later ASSERT leaves the test
        // early. The Place is shared, so the next case and later tests need the PDFs where they
        // were.
        const auto back = qScopeGuard([&] {
            if (c.folder == "-") QDir().rename(away, beside);
        });
        // For "-" the setup file removed above stays away; the other cases write it again with
        // their own folder and availability.
        if (c.folder != "-") {
            SetupValues values;
            values.folder = c.folder;
            values.pdf_available = c.available;
            write_settings_file(settings_file(kSetupFileEnding), setup_file_lines(values));
        }
        const Ended found = search("portretten");
        EXPECT_EQ(found.code, 0);
        EXPECT_EQ(found.out, kPortret + "\ttitel\n");
        EXPECT_TRUE(found.err.startsWith(kNotSearched + c.why)) << found.err.toStdString();
        const Ended updated = update();
        EXPECT_EQ(updated.code, 2);
        EXPECT_TRUE(updated.err.startsWith(c.why)) << updated.err.toStdString();
    }
}

// Notes and exit codes when one of the two indexes is out of use: one usable index is enough for 0
// with a note, none gives 2.
TEST_F(CommandActions, WhatWasNotSearchedIsToldAndNothingSearchedIsAnError) {
    const QString page_row = "Zemlo 118, p. 6\t1 treffer in de tekst: p. 6\n";
    // SQLite cannot open a folder as a database file, so this blocks the articles' index whatever
    // rights the user running the tests has.
    const auto no_article_index = [] {
        // A folder where the articles' index would be written.
        ASSERT_TRUE(QDir().mkpath(settings_file("_artikels.db")));
    };
    const auto text_index = [] { ASSERT_EQ(update().code, 0); };
    // Stores a single page from inside the test, without a completed update. The page is number 6
    // with the same word as in the real PDF, so the row found equals `page_row`. `index` goes out
    // of scope before the program is started.
    const auto unfinished_text_index = [] {
        fulltext::TextIndex index(settings_file("_pdftekst.db"));
        index.store_pages({"Zemlo118.pdf", 1, 0}, {{6, "een daguerreotypie"}});
    };
    struct Case {
        const char *name;
        std::vector<std::function<void()>> before;
        Searched search;
    };
    // The steps run in the order given. In the first case the update comes after the articles'
    // index is blocked and still has to end with 0, so it must not depend on that index.
    const Case cases[] = {
        {"articles unsearchable",
         {no_article_index, text_index},
         {"daguerreotypie", 0, page_row, "De artikels zijn niet doorzocht: "}},
        {"nothing searchable",
         {no_article_index},
         {"portretten", 2, "", "De artikels zijn niet doorzocht: "}},
        {"text unfinished",
         {unfinished_text_index},
         {"daguerreotypie", 0, page_row, "De index van de PDF-tekst is nog niet af"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand, since the framework does it once for the whole test. Otherwise the
        // second case would still have the text index made by the first and would not be "nothing
        // searchable".
        SetUp();
        for (const auto &step : c.before)
            step();
        expect_searches(c.search, search(c.search.words));
    }
}

// Every file read is not a line: a line at most every second, and the last.
TEST_F(CommandActions, TheUpdatesProgressIsNotOneLineForEveryFile) {
    const QString folder = place->empty() + "/veel/";
    ASSERT_TRUE(QDir().mkpath(folder));
    constexpr int kFiles = 24;
    // The copies are named Zemlo201.pdf to Zemlo224.pdf. QFile::copy() does not overwrite, so the
    // names have to be new in this folder.
    for (int i = 1; i <= kFiles; ++i)
        ASSERT_TRUE(QFile::copy(place->pdfs() + "Zemlo118.pdf",
                                folder + QStringLiteral("Zemlo%1.pdf").arg(200 + i)));
    // Replaces the setup file from SetUp(), so the update reads these 24 copies and not the two
    // PDFs of the archive.
    demo::write_setup_file(place->par(), "zemlo_index", folder, true);
    QElapsedTimer took;
    took.start();
    const Ended got = update();
    // Includes starting and ending the process, so it is no less than the time spent reading. The
    // division rounds down.
    const qint64 seconds = took.elapsed() / 1000;
    EXPECT_EQ(got.code, 0);
    const QStringList lines = got.err.split('\n', Qt::SkipEmptyParts);
    // The pattern is tied to kFiles by its literal 24: change one and the other has to follow, as
    // do the messages below.
    const QStringList read = lines.filter(QRegularExpression("^\\d+ van 24 PDF's gelezen$"));
    ASSERT_FALSE(read.isEmpty()) << got.err.toStdString();
    // The limit grows with the time taken, so a slow machine does not fail the test. A run of 2.7
    // s gives seconds = 2 and allows 4 lines: one a second, one for the rounding and the last one.
    EXPECT_LE(read.size(), seconds + 2) << got.err.toStdString();
    EXPECT_EQ(read.last(), "24 van 24 PDF's gelezen");
    EXPECT_EQ(lines.first(), "24 PDF's te lezen.");
    EXPECT_EQ(lines.last(), "De index van de PDF-tekst is bijgewerkt: 24 PDF's in de index.");
}

// A damaged text index costs a search its PDF part and nothing more. The search does not repair
// the file; the update does, by reading the PDFs afresh.
TEST_F(CommandActions, AnIndexFileThatIsNoIndexCostsTheTextOnlyUntilTheUpdateMakesItAgain) {
    QFile index(place->par() + "zemlo_index_pdftekst.db");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // An SQLite file starts with a fixed header text, so 8192 times 'x' is refused as a database,
    // unlike an empty file, which SQLite takes as a new one.
    index.write(QByteArray(8192, 'x'));
    index.close();
    const Ended found = search("portretten");
    EXPECT_EQ(found.code, 0);
    EXPECT_EQ(found.out, kPortret + "\ttitel\n");
    EXPECT_TRUE(found.err.startsWith(kNotSearched)) << found.err.toStdString();

    const Ended updated = update();
    EXPECT_EQ(updated.code, 0) << updated.err.toStdString();
    // The two lines are checked as one piece, which also fixes their order. The count is 2 because
    // a new index knows none of the PDFs, the broken one included.
    EXPECT_TRUE(updated.err.contains("De index wordt opnieuw gemaakt.\n2 PDF's te lezen.\n"))
        << updated.err.toStdString();
    // The word stands in the PDF text alone, so this row proves that the new index is filled, and
    // the empty last field that the earlier note is gone.
    expect_searches({"daguerreotypie", 0, "Zemlo 118, p. 6\t1 treffer in de tekst: p. 6\n", ""},
                    search("daguerreotypie"));
}

TEST_F(CommandActions, HelpTellsTheActionsAndTheirExitStatuses) {
    // Run where there is no archive: help has to be given on standard output without looking for
    // one.
    const Ended help = run({"--help"}, place->empty());
    EXPECT_EQ(help.code, 0);
    for (const char *text : {"--zoek <woorden>", "--werk-tekstindex-bij", "1: niets gevonden",
                             "Afsluitcode 0: bijgewerkt", "afsluitcode 2"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(text))) << text;
}

// What the command line asks for, read as the actions' start reads it.
// A command line as main() is handed it.
class Argv {
  public:
    // Builds the array in two passes: the pointers are taken after bytes_ has got its last
    // element, and they stay valid as long as this object lives and its strings are left alone.
    explicit Argv(const QStringList &arguments) {
        for (const QString &a : arguments)
            bytes_.push_back(a.toUtf8());
        for (QByteArray &b : bytes_)
            pointers_.push_back(b.data());
        // As for main(), a null pointer ends the array. count() leaves it out because it counts
        // the strings.
        pointers_.push_back(nullptr);
    }
    int count() const { return int(bytes_.size()); }
    char **data() { return pointers_.data(); }

  private:
    std::vector<QByteArray> bytes_;
    std::vector<char *> pointers_;
};

// Reads the same arguments twice, as raw argv and as a list, since the quick check that decides
// whether a screen is needed must agree with the full reading.
TEST(CommandLineActions, AreReadWithTheirWordsAndArchiveFolder) {
    using A = CommandLine::Action;
    struct Case {
        QStringList arguments;
        bool early; // asks_for_command_action: done before anything needs a screen
        A action;
        QString query, folder;
    };
    // What follows --zoek is its value even with a leading dash, so "-alleen" is a query and no
    // unknown option. After "--" the same text "--zoek" is a folder. With "twee", "woorden",
    // "/archief" the first is the value and two folders remain, one too many: an error that keeps
    // "woorden" as folder.
    const Case cases[] = {
        {{"--zoek", "foto* -zw", "/archief"}, true, A::Search, "foto* -zw", "/archief"},
        {{"--zoek=portret"}, true, A::Search, "portret", ""},
        {{"--zoek", "-alleen"}, true, A::Search, "-alleen", ""},
        {{"--zoek", ""}, true, A::Search, "", ""},
        {{"-platform", "offscreen", "--zoek", "x"}, true, A::Search, "x", ""},
        {{"--werk-tekstindex-bij", "/archief"}, true, A::UpdateTextIndex, "", "/archief"},
        {{"--zoek"}, true, A::Error, "", ""},
        {{"--zoek", "a", "--werk-tekstindex-bij"}, true, A::Error, "", ""},
        {{"--zoek", "twee", "woorden", "/archief"}, true, A::Error, "", "woorden"},
        {{"--werk-tekstindex-bij", "a", "b"}, true, A::Error, "", "a"},
        {{"/archief"}, false, A::Run, "", "/archief"},
        {{"--", "--zoek"}, false, A::Run, "", "--zoek"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The first entry is the program's own name, as in main(); without it the first real
        // argument would be taken for that name.
        const QStringList arguments = QStringList{"zemlo_index"} + c.arguments;
        Argv argv(arguments);
        EXPECT_EQ(asks_for_command_action(argv.count(), argv.data()), c.early);
        const CommandLine line = read_command_line(arguments, false);
        EXPECT_EQ(int(line.action), int(c.action)) << line.text.toStdString();
        EXPECT_EQ(line.query, c.query);
        EXPECT_EQ(line.options.archive_folder, c.folder);
        // `text` holds a message in the error cases here and has to be empty in the others.
        EXPECT_EQ(line.text.isEmpty(), c.action != A::Error) << line.text.toStdString();
    }
}

TEST(CommandLineActions, HelpVersionAndErrorsInAnySpellingAreAnsweredBeforeAScreenIsNeeded) {
    using A = CommandLine::Action;
    // The table states no outcomes: the action found by the full reading is the expectation. It
    // mixes short, joined and shortened spellings with places where "-h" is a value or follows
    // "--", where a plain search for "-h" in argv would go wrong.
    const QStringList cases[] = {
        {"--help"},       {"-h"},        {"--h"},        {"-hv"},       {"-vh"},
        {"--v"},          {"-?"},        {"--help-all"}, {"--version"}, {"-platform", "x", "--v"},
        {"--zoek", "-h"}, {"--zoek=-h"}, {"--", "-h"},   {"/archief"},  {"--werk-tekstindex-bij"},
        {"--onbekend"},   {"--zoek"},
    };
    for (const QStringList &c : cases) {
        SCOPED_TRACE(c.join(' ').toStdString());
        const QStringList arguments = QStringList{"zemlo_index"} + c;
        Argv argv(arguments);
        const A action = read_command_line(arguments, false).action;
        // Help, version and errors are the three actions that end with a text. An option that
        // changes how the full reading sees a spelling must change this check with it, or the two
        // sides differ here.
        EXPECT_EQ(answered_on_the_terminal(argv.count(), argv.data()),
                  action == A::Help || action == A::Version || action == A::Error)
            << int(action);
    }
}

} // namespace
