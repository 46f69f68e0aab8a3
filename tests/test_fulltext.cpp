/*
 * Tests the full-text search over a folder of PDFs, from the typed text to the marked hits.
 * fts_query turns what is typed into an FTS5 expression, and TextIndex::search runs it on an
 * SQLite file. Some tests fill that file directly with store_pages; others let IndexBuilder fill
 * it, which has the PDFs read by a separate reader program and reports through signals, so build()
 * must keep the Qt event loop turning until it ends. What a search should find is worked out from
 * the demo's page_texts, the text drawn on each page, and not from the index itself. The demo and
 * the application are made once and shared; index files live in the temporary folder of one test.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "archive/pdf_names.h"
#include "db/word_forms.h"
#include "demo_data.h"
#include "fixture_db.h"
#include "full_disk_vfs.h"
#include "fulltext/form_fields.h"
#include "fulltext/page_text.h"
#include "fulltext/pdf_reader.h"
#include "fulltext/text_index.h"
#include "pdf_fixtures.h"
#include "qt_print.h"

// Qt strings in failure messages.
inline std::ostream &operator<<(std::ostream &os, const QString &s) {
    // The text goes out as UTF-8, so accents survive. The operator stands in the global namespace,
    // where QString lives: gtest's templates find it by argument-dependent lookup, which would not
    // look in the unnamed namespace below.
    return os << s.toStdString();
}

using namespace zemlo;
using namespace zemlo::fulltext;

namespace {

// --- set-up ----------------------------------------------------------------------------------

// One application for the binary: the demo paints its PDFs with fonts, the builder runs its
// readers through the event loop.
class AppEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // A platform chosen from outside wins; otherwise "offscreen" lets fonts and painting work
        // without a display. It has to be set before the application is made, which reads it while
        // it is constructed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
        // static and not locals that end with SetUp.
        static int argc = 1;
        static char name[] = "test_fulltext";
        static char *argv[] = {name, nullptr};
        app_ = new QGuiApplication(argc, argv);
    }
    // gtest calls this after the last test but still inside main. Left to a static destructor, the
    // application would go at a moment when other statics it needs may already be gone.
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

  private:
    QGuiApplication *app_ = nullptr;
};
// The constant is there so that the registration runs during static initialisation, before main
// starts the tests. gtest owns the environment and deletes it, so nothing here may.
testing::Environment *const app_environment = testing::AddGlobalTestEnvironment(new AppEnvironment);

// The reader is looked for beside the test binary, so the working directory does not matter.
// applicationDirPath() needs the application object; as a default argument of build() this runs at
// the call, when the environment has been set up, and not at start-up.
QString helper_program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zemlo_pdf_text");
}

// A failed ASSERT_TRUE leaves only this function, which is why it returns void: the test is marked
// as failed, but the caller runs on. The file is flushed and closed when `file` goes out of scope,
// so it can be read or run as soon as the call returns.
void write_bytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    file.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray read_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stand-in for the reader: a shell script.
QString write_script(const QString &path, const QByteArray &body) {
    // The "#!" line must be the very first bytes, as the kernel picks the interpreter from them.
    // The file is made without the right to execute it, so that is added once it has been written
    // and closed.
    write_bytes(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What the signals of one build said. The tests take either `finished` or a text in `error` as its
// end; with neither, build() ran out of time. `progress` keeps the pairs of done and total in the
// order they came, so first() tells how many files the plan had to read and last() how far the
// build got.
struct BuildOutcome {
    bool finished = false;
    bool cancelled = false;
    QVector<FailedFile> failed;
    QString error;
    QList<QPair<int, int>> progress;
};

// Runs a build to its end.
BuildOutcome build(const QString &index, const QString &folder,
                   const QString &helper = helper_program(), int time_limit_ms = 60'000,
                   int helpers = 0) {
    IndexBuilder builder(index, folder, helper);
    // Zero leaves the builder's own number of readers. Tests that need the files to go one after
    // the other through the same reader pass 1.
    if (helpers > 0) builder.set_helpers(helpers);
    builder.set_time_limit(time_limit_ms);
    BuildOutcome out;
    // The signals are connected before start(), so that one sent from within start() is not
    // missed. The lambdas write to `out` by reference while the loop below processes events.
    QObject::connect(&builder, &IndexBuilder::progress, [&](int done, int total) {
        out.progress.append({done, total});
    });
    QObject::connect(&builder, &IndexBuilder::finished,
                     [&](bool cancelled, const QVector<FailedFile> &failed) {
                         out.finished = true;
                         out.cancelled = cancelled;
                         out.failed = failed;
                     });
    QObject::connect(&builder, &IndexBuilder::error,
                     [&](const QString &message) { out.error = message; });
    builder.start();
    QElapsedTimer timer;
    timer.start();
    // The two minutes are this loop's own limit, for a build that never reports its end;
    // time_limit_ms is what the builder itself is given. A build that is still busy when the loop
    // gives up is caught by the check on running() below.
    while (out.error.isEmpty() && !out.finished && timer.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(builder.running());
    return out;
}

// The words of a text as the index sees them: cleaned, split at everything but letters and
// figures, without case and accents.
QSet<QString> words_of(const QString &text) {
    QSet<QString> out;
    const QString cleaned = clean_page_text(text);
    QString word;
    const auto flush = [&] {
        // Two separators in a row, or one at the start, would otherwise put an empty word in the
        // set.
        if (word.isEmpty()) return;
        QString folded;
        // Form D splits an accented letter into the letter and a combining mark, and the mark is
        // dropped: "ideeën" is entered as "ideeen". This must agree with what the index does with
        // accents, as the expected pages are compared with its hits.
        for (QChar c : word.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing) folded += c.toLower();
        out.insert(folded);
        word.clear();
    };
    // The loop goes by UTF-16 unit. A letter outside the first plane is two surrogates, and
    // neither counts as a letter, so it acts as a separator here.
    for (QChar c : cleaned) {
        if (c.isLetterOrNumber())
            word += c;
        else
            flush();
    }
    // A word that ends the text has no separator after it and would be lost without this last
    // flush.
    flush();
    return out;
}

using PageKey = std::pair<QString, int>; // file, page

// As a set, the pages compare without regard to the order of the hits. A page listed twice would
// vanish here, which is why tests also compare hit_count with the size of the expected set.
std::set<PageKey> pages_of(const SearchResult &result) {
    std::set<PageKey> out;
    for (const Hit &hit : result.hits)
        out.insert({hit.file, hit.page});
    return out;
}

// The demo, written once for the whole binary; each test copies what it needs.
class Demo {
  public:
    // The demo is made at the first call and not at start-up, because painting its PDFs needs the
    // application. The static also holds the temporary folder, so the PDFs stay on disk until the
    // program ends. Tests must leave these files as they are, since later ones read them too.
    static const demo::DemoResult &get() {
        static Demo demo;
        return demo.result_;
    }

  private:
    Demo() {
        demo::DemoOptions options;
        // Some tests copy 12 PDFs, and others take the last name as one that was not copied.
        // copy_pdfs quietly gives fewer files when the demo has fewer, so lowering these numbers
        // can empty a test of its meaning.
        options.issues = 12;
        options.specials = 1;
        options.pdf_pages = 10; // magazine pages, fewer of them: quicker to write and to read
        result_ = demo::write_demo(dir_.filePath("demo"), options);
    }
    QTemporaryDir dir_;
    demo::DemoResult result_;
};

// A folder holding copies of some of the demo's PDFs.
QStringList copy_pdfs(const QString &folder, int count) {
    QDir().mkpath(folder);
    QStringList names = Demo::get().page_texts.keys();
    // Sorted before the cut, so a given count takes the same files in every run, and a larger
    // count only adds to them.
    names.sort();
    names = names.mid(0, count);
    // pdf_folder is joined to the name without a slash, so it has to end in one, while `folder`
    // must not need to. QFile::copy does not overwrite: a name that is already there makes the
    // check fail.
    for (const QString &name : names)
        EXPECT_TRUE(QFile::copy(Demo::get().pdf_folder + name, folder + u'/' + name)) << name;
    return names;
}

// gtest makes a new fixture for each test, so each starts with an empty folder that is removed
// afterwards. The folder "par" in index_path() is made by no test: opening an index has to create
// it.
class Fulltext : public testing::Test {
  protected:
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString index_path() const { return dir_.filePath("par/zemlo_index_tekst.db"); }
};

// --- typed queries ---------------------------------------------------------------------------

TEST(FtsQuery, WordsPhrasesPrefixesAndExclusionsAreQuoted) {
    struct Case {
        const char *typed;
        const char *expression;
        QStringList words;
        bool problem;
    };
    // The table gives the typed text, the expression and the words searched for, which leave out
    // the excluded ones. In the case with two exclusions both are gathered in one NOT ( ... OR
    // ...), and only "licht" remains as a word. FTS5 reads whatever stands in double quotes as
    // plain text, so OR, NEAR(a and text:licht come out quoted and are looked for as words; a
    // quote inside a word is doubled.
    const Case cases[] = {
        {"licht", R"x("licht")x", {"licht"}, false},
        {"  licht   lens ", R"x(("licht" AND "lens"))x", {"licht", "lens"}, false},
        // In double quotes, the words as written ("=" stands for kExactMark).
        {"\"gouden uur\"", R"x("=gouden uur")x", {"gouden uur"}, false},
        {"\"gouden   uur", R"x("=gouden uur")x", {"gouden uur"}, false}, // runs to the end
        {"foto*", R"x("foto" *)x", {"foto"}, false},
        {"foto***", R"x("foto" *)x", {"foto"}, false},
        {"\"gouden u\"*", R"x("=gouden u" *)x", {"gouden u"}, false},
        {"licht -nacht", R"x("licht" NOT "nacht")x", {"licht"}, false},
        {"licht -nacht -\"de zee\"", R"x("licht" NOT ("nacht" OR "=de zee"))x", {"licht"}, false},
        {"café", R"x("café")x", {"café"}, false},
        {"O\"Hara", R"x("O""Hara")x", {"O\"Hara"}, false},
        {"zwart-wit", R"x("zwart-wit")x", {"zwart-wit"}, false},
        {"licht - lens", R"x(("licht" AND "lens"))x", {"licht", "lens"}, false},
        {"NEAR(a b)", R"x(("NEAR(a" AND "b)"))x", {"NEAR(a", "b)"}, false},
        {"a OR b", R"x(("a" AND "OR" AND "b"))x", {"a", "OR", "b"}, false},
        {"text:licht", R"x("text:licht")x", {"text:licht"}, false},
        {"^licht", R"x("^licht")x", {"^licht"}, false},
        {"\uFB01lm", R"x("film")x", {"film"}, false},
        {"licht * & ...", R"x("licht")x", {"licht"}, false}, // nothing to find in the others
        {"", "", {}, true},
        {"   ", "", {}, true},
        {"* - \"\" -", "", {}, true},
        {"-licht", "", {}, true},
        {"-licht -\"de zee\"", "", {}, true},
    };
    for (const Case &c : cases) {
        const FtsQuery q = fts_query(QString::fromUtf8(c.typed));
        // Only an = straight after a double quote is turned into the mark. Elsewhere in an
        // expected expression it would be compared as it stands.
        EXPECT_EQ(q.expression,
                  QString::fromUtf8(c.expression).replace("\"=", QString("\"") + kExactMark))
            << c.typed;
        EXPECT_EQ(q.words, c.words) << c.typed;
        EXPECT_EQ(q.problem.isEmpty(), !c.problem) << c.typed;
    }
    EXPECT_EQ(fts_query("").problem, "Typ een woord om naar te zoeken.");
    // FTS5's NOT stands between two operands, so exclusions alone cannot be run as a query. This
    // gets a message of its own, about the minus sign, apart from the one for having typed nothing
    // to search for.
    EXPECT_TRUE(fts_query("-licht").problem.contains("minteken"));
}

// Whatever is typed, FTS5 gets a query it accepts: no text is read as its syntax.
TEST(FtsQuery, HostileInputNeverGivesAnSqlError) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The two rows hold the names of FTS5's operators as ordinary words, so a query for them that
    // is properly quoted has something to match. The table uses a tokenizer that SQLite brings
    // itself, as only the syntax of the query matters here.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE VIRTUAL TABLE t USING fts5(text, tokenize = 'unicode61 "
                           "remove_diacritics 2'); INSERT INTO t VALUES ('near or and not a b "
                           "text licht'), ('Café NEAR lens');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const char *const typed[] = {"NEAR(a b, 2)",
                                 "a NEAR b",
                                 "text:licht",
                                 "{text}:licht",
                                 "-text:licht x",
                                 "^a",
                                 "a^",
                                 "(a OR b)",
                                 "a AND",
                                 "AND",
                                 "OR OR",
                                 "NOT a",
                                 "a NOT",
                                 "\"",
                                 "\"\"",
                                 "\"\"\"",
                                 "a\"b\"c",
                                 "\"a\"b",
                                 "*",
                                 "a**b",
                                 "*a",
                                 "+a",
                                 "a + b",
                                 "a:b:c",
                                 "-",
                                 "--a",
                                 "-\"",
                                 "- -",
                                 "x\0y",
                                 "\x01\x02",
                                 "\xF0\x9F\x93\xB7",
                                 "licht\"*",
                                 "'a'",
                                 "a'; DROP TABLE t; --",
                                 "(",
                                 ")",
                                 "[a]",
                                 "a\\b",
                                 "\"NEAR(\"",
                                 "caf\xC3\xA9 -\"near\" or*",
                                 "\xE2\x80\x8B",
                                 "a\tb\nc"};
    for (const char *t : typed) {
        const FtsQuery q = fts_query(QString::fromUtf8(t));
        // There are two outcomes: a problem with an empty expression, which is never sent to
        // SQLite, or an expression that FTS5 must accept.
        if (!q.problem.isEmpty()) {
            EXPECT_TRUE(q.expression.isEmpty()) << t;
            continue;
        }
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE t MATCH ?", -1, &stmt, nullptr),
                  SQLITE_OK);
        const QByteArray e = q.expression.toUtf8();
        sqlite3_bind_text(stmt, 1, e.constData(), int(e.size()), SQLITE_TRANSIENT);
        int rc;
        // FTS5 parses the bound expression when the statement is first stepped, not when it is
        // prepared, so a syntax error shows up in rc here. Which rows come back does not matter.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        EXPECT_EQ(rc, SQLITE_DONE) << t << " -> " << e.constData() << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

// --- page text ------------------------------------------------------------------------------

TEST(PageText, CleaningJoinsBrokenWordsAndKeepsOneBlank) {
    struct Case {
        const char16_t *raw;
        const char16_t *clean;
    };
    // A hyphen at a line end goes when small letters stand on both sides: "foto-" and "grafie"
    // become "fotografie". Before a capital the hyphen stays and only the line break goes, as in
    // "Noord-Holland". Between figures, or after a blank, the break becomes a blank: "2- 3",
    // "einde - begin". Hyphens within a line are left alone. A soft hyphen disappears, a control
    // character counts as a blank, and half a surrogate pair becomes U+FFFD.
    const Case cases[] = {
        {u"foto-\ngrafie", u"fotografie"},
        {u"foto-\r\ngrafie", u"fotografie"},
        {u"foto- \n  grafie is", u"fotografie is"},
        {u"foto\uFFFEgrafie", u"fotografie"}, // PDFium's own mark for a hyphen at a line end
        {u"Noord-\nHolland", u"Noord-Holland"},
        {u"Noord\uFFFEHolland", u"Noord-Holland"},
        {u"zwart-wit", u"zwart-wit"},
        {u"natuur- en cultuur", u"natuur- en cultuur"},
        {u"foto\u00ADgrafie", u"fotografie"},
        {u"foto\u00AD\ngrafie", u"fotografie"},
        {u"2-\n3", u"2- 3"},
        {u"einde -\nbegin", u"einde - begin"},
        {u"  a \t\n\n b  ", u"a b"},
        {u"a\u0001b\u0002c", u"a b c"},
        {u"a\u00A0\u2028b", u"a b"},
        {u"\uFB01lm", u"film"},
        // A sign whose compatibility form is a blank and a mark stays as written.
        {u"\u00A8\uFB01", u"\u00A8fi"},
        {u"\uFB01 \u00A8", u"fi \u00A8"},
        {u"\uFB01\u00A8", u"fi\u00A8"},
        {u"Cafe\u0301", u"Caf\u00E9"},
        // Ligatures and full-width letters become plain ones; other signs stay as written,
        // whatever else the text holds.
        {u"m\u00B2 \u00BD \u00B5m \uFB01lm", u"m\u00B2 \u00BD \u00B5m film"},
        {u"m\u00B2 \u00BD \u00B5m", u"m\u00B2 \u00BD \u00B5m"},
        {u"\uFF21\uFF42c", u"Abc"},
        {u"\u0301\u00BD", u"\u0301\u00BD"},
        {u"x\xD800y", u"x\uFFFDy"},
        {u"-", u"-"},
        {u"", u""},
    };
    for (const Case &c : cases) {
        const QString raw = QString::fromUtf16(c.raw);
        EXPECT_EQ(clean_page_text(raw), QString::fromUtf16(c.clean)) << raw;
        // Cleaning a second time must change nothing: words_of() cleans whatever it is given,
        // including page texts in which the broken words have already been joined.
        EXPECT_EQ(clean_page_text(clean_page_text(raw)), clean_page_text(raw)) << raw;
    }
    // The two marks enclose a found word in a snippet. Were one to stay in a page's text, a
    // snippet would show a find where there is none.
    EXPECT_FALSE(clean_page_text(QStringLiteral("a") + QChar(kMarkStart) + QChar(kMarkEnd))
                     .contains(QChar(kMarkStart)));
}

TEST(PageText, AnswersSurviveTheirBytesAndBrokenOnesAreRejected) {
    // The pages include an empty one and a sign of four UTF-8 bytes, which the feeding below cuts
    // into pieces. Two answers follow each other in the stream, so the decoder has to find where
    // the first one ends.
    const PdfText pages{TextProblem::None, {{1, "een"}, {2, ""}, {3, "Café \U0001F4F7"}}};
    const PdfText problem{TextProblem::Encrypted, {}};
    AnswerDecoder decoder;
    const QByteArray bytes = encode_answer(pages) + encode_answer(problem);
    for (char b : bytes) // byte by byte, as a pipe may hand them over
        decoder.feed(QByteArray(1, b));
    // next() gives whole answers in the order they were fed. It gives nullopt when more bytes are
    // needed as well as when the stream is bad, and broken() tells the two apart.
    EXPECT_EQ(decoder.next(), pages);
    EXPECT_EQ(decoder.next(), problem);
    EXPECT_EQ(decoder.next(), std::nullopt);
    EXPECT_FALSE(decoder.broken());
    EXPECT_EQ(decoder.pending(), 0);

    // The lowest byte goes first: u32(1000) is E8 03 00 00. The chain starts with a QByteArray
    // because char + char would add two numbers instead of joining bytes.
    const auto u32 = [](quint32 v) {
        return QByteArray(1, char(v & 255)) + char((v >> 8) & 255) + char((v >> 16) & 255) +
               char(v >> 24);
    };
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // An answer is the length of its body in four bytes, then a kind: 1 for pages, 2 for a
    // problem. Pages follow as a count and, for each, a length and its text; page numbers are not
    // sent but follow from the order. "Page past the end" has a body of 1 + 4 + 4 = 9 bytes whose
    // one page claims 5 more. "Too long" is refused on its length alone, before any body arrives.
    // Where a body holds a zero byte its size is given, as a plain literal would stop there.
    const Case broken[] = {
        {"too long", u32(AnswerDecoder::kMaxAnswer + 1)},
        {"empty body", u32(0)},
        {"unknown kind", u32(2) + "\x07\x01"},
        {"unknown problem", u32(2) + '\x02' + char(kLastTextProblem + 1)},
        {"problem none", u32(2) + QByteArray("\x02\x00", 2)},
        {"problem with more", u32(3) + "\x02\x01\x01"},
        {"no pages", u32(5) + "\x01" + u32(0)},
        {"more pages than bytes", u32(9) + "\x01" + u32(1000) + u32(0)},
        {"page past the end", u32(9) + "\x01" + u32(1) + u32(5)},
        {"bytes left over", u32(10) + "\x01" + u32(1) + u32(0) + "x"},
    };
    for (const Case &c : broken) {
        AnswerDecoder d;
        d.feed(c.bytes);
        EXPECT_EQ(d.next(), std::nullopt) << c.what;
        EXPECT_TRUE(d.broken()) << c.what;
        // After a wrong length or kind nothing tells where the next answer starts, so even a good
        // one fed later is refused. Reading on takes a new decoder.
        d.feed(encode_answer(problem));
        EXPECT_EQ(d.next(), std::nullopt) << c.what << ": broken for good";
    }
    // One byte short is not broken: the rest may still be on its way through the pipe.
    AnswerDecoder incomplete;
    incomplete.feed(encode_answer(pages).chopped(1));
    EXPECT_EQ(incomplete.next(), std::nullopt);
    EXPECT_FALSE(incomplete.broken());
}

TEST(PageText, ReasonsAreDutch) {
    // The limit is passed in milliseconds and shown in seconds with a Dutch decimal comma: 60000
    // gives "60 s", 1500 gives "1,5 s". The build tests below compare the reasons they get with
    // these same texts, so a change of wording touches them too.
    EXPECT_EQ(text_problem_reason(TextProblem::TimedOut, 60'000), "te lang bezig (meer dan 60 s)");
    EXPECT_EQ(text_problem_reason(TextProblem::TimedOut, 1'500), "te lang bezig (meer dan 1,5 s)");
    EXPECT_EQ(text_problem_reason(TextProblem::Crashed), "het leesprogramma stopte onverwacht");
    EXPECT_EQ(text_problem_reason(TextProblem::Damaged), "beschadigd of geen PDF-bestand");
    EXPECT_EQ(text_problem_reason(TextProblem::Encrypted), "beveiligd met een wachtwoord");
    EXPECT_EQ(text_problem_reason(TextProblem::NoPages), "heeft geen pagina's");
    EXPECT_EQ(text_problem_reason(TextProblem::Unreadable), "kan niet gelezen worden");
    EXPECT_EQ(text_problem_reason(TextProblem::TooLarge), "te groot om te lezen");
}

TEST(PageText, RightToLeftRunsAsDrawnAreReadInTheirOrder) {
    struct Case {
        const char16_t *drawn; // left to right, as the glyphs stand on the page
        const char16_t *read;
    };
    // The first column holds a right-to-left run as its glyphs stand from left to right, so its
    // letters are the reverse of how they are read. A run is turned as a whole, words included,
    // but a figure such as 2.500 inside it keeps its digits in order. Where a run touches a Latin
    // word a blank is put between them, so that they are two words. Editors lay out such mixed
    // lines by rules of their own: go by the code points and not by the screen when changing a
    // case.
    const Case cases[] = {
        {u"Zemlo 2024 foto", u"Zemlo 2024 foto"},
        {u"Shalom םולש", u"Shalom שלום"}, // shalom
        // Two words: the run is turned as a whole.
        {u"foto םלוע םולש en", u"foto שלום עולם en"},
        // Touching a Latin word on either side.
        {u"Zemloםולש", u"Zemlo שלום"},
        {u"םולשZemlo", u"שלום Zemlo"},
        // Figures inside a run stay as they are drawn.
        {u"foto בוט 2.500 תנש", u"foto שנת 2.500 טוב"},
        // A point drawn after its letter stays after it.
        {u"תיבּ", u"בּית"},
        // Arabic in the shapes a PDF names: plain letters, a ligature of two in their order.
        {u"ﻢﻜﻴﻠﻋ", u"عليكم"},
        {u"مﻼﺳ World", u"سلام World"},
        // Letters outside the first plane are turned whole.
        {u"𞤁𞤀", u"𞤀𞤁"},
        {u"", u""},
    };
    for (const Case &c : cases) {
        const QString drawn = QString::fromUtf16(c.drawn);
        EXPECT_EQ(reading_order(drawn), QString::fromUtf16(c.read)) << drawn;
    }
}

// --- the folder and the plan ----------------------------------------------------------------

TEST_F(Fulltext, OnlyRegularPdfFilesOfTheFolderCount) {
    const QString folder = path("pdf");
    QDir().mkpath(folder + "/map.pdf");
    write_bytes(folder + "/b.pdf", "12345");
    write_bytes(folder + "/A.PDF", "1");
    write_bytes(folder + "/c.pdf.txt", "1");
    write_bytes(folder + "/.verborgen.pdf", "1");
    ASSERT_TRUE(QFile::link(folder + "/b.pdf", folder + "/link.pdf"));
    // Opening a named pipe for reading can wait for a writer that never comes, so it has to be
    // turned away by its kind, without being opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/fifo.pdf").constData(), 0600), 0);
    const FolderListing listing = list_pdf_folder(folder);
    const QVector<FileStamp> &files = listing.files;
    QStringList names;
    for (const FileStamp &f : files)
        names << f.name;
    // The ending counts in capitals too and hidden files are taken, but "c.pdf.txt" is not a PDF
    // by its name. The checks below go by position, so they rely on this order.
    EXPECT_EQ(names, QStringList({".verborgen.pdf", "A.PDF", "b.pdf", "link.pdf"}));
    EXPECT_EQ(files[2].size, 5);
    EXPECT_EQ(files[2].modified, QFileInfo(folder + "/b.pdf").lastModified().toMSecsSinceEpoch());
    EXPECT_EQ(files[3].size, 5) << "a link is the file it leads to";
    // Only a link has an entry in `targets`. The reader refuses a link as such, as a later test
    // shows, so the file can be read only by the path the link leads to.
    EXPECT_EQ(listing.targets, (QHash<QString, QString>{{"link.pdf", folder + "/b.pdf"}}));
    QStringList left_out;
    for (const FailedFile &f : listing.left_out)
        left_out << f.name + ": " + f.reason;
    EXPECT_EQ(left_out,
              QStringList({"fifo.pdf: geen gewoon bestand", "map.pdf: een map, geen PDF-bestand"}));
    EXPECT_EQ(pdf_files_in(folder), files);
    EXPECT_TRUE(pdf_files_in(path("geen map")).isEmpty());
}

TEST(Plan, OnlyNewChangedAndPassingFailuresAreReadAndGoneOnesLeave) {
    // The three flags after the stamp stand for a failed file, a failure for a passing reason and
    // a file that was left out, as the cases below use them. With all three false the file was
    // read well.
    const auto read = [](const FileStamp &f) { return KnownFile{f, false, false, false}; };
    const QVector<KnownFile> known = {
        read({"a.pdf", 10, 100}),
        read({"b.pdf", 20, 200}),
        read({"c.pdf", 30, 300}),
        read({"d.pdf", 40, 400}),
        {{"f.pdf", 50, 500}, true, true, false},  // the reader crashed on it
        {{"g.pdf", 60, 600}, true, false, false}, // damaged
        {{"h.pdf", 0, 0}, true, false, true},     // left out: a bad link then
        {{"i.pdf", 0, 0}, true, false, true},     // left out, and gone now
    };
    // The size of "b.pdf" went from 20 to 21 and the time of "c.pdf" from 300 to 301; either is
    // enough to read a file again. "a.pdf" is unchanged. "g.pdf" failed for a reason that lies in
    // the file itself, so it is skipped until it changes, unless all failures are asked for: then
    // it joins the other five and makes six. "h.pdf" was left out before and can be read now.
    FolderListing folder;
    folder.files = {{"e.pdf", 1, 1},    {"a.pdf", 10, 100}, {"b.pdf", 21, 200}, {"c.pdf", 30, 301},
                    {"f.pdf", 50, 500}, {"g.pdf", 60, 600}, {"h.pdf", 70, 700}};
    folder.left_out = {{"map.pdf", "een map, geen PDF-bestand"}};
    const UpdatePlan plan = plan_update(known, folder);
    EXPECT_EQ(plan.to_read, QVector<FileStamp>({{"b.pdf", 21, 200},
                                                {"c.pdf", 30, 301},
                                                {"e.pdf", 1, 1},
                                                {"f.pdf", 50, 500},
                                                {"h.pdf", 70, 700}}));
    EXPECT_EQ(plan.to_remove, QStringList({"d.pdf", "i.pdf"}));
    EXPECT_EQ(plan.left_out, folder.left_out);
    // Asked to, every failure is read again.
    EXPECT_EQ(plan_update(known, folder, true).to_read.size(), 6);

    QVector<KnownFile> all_read;
    for (const FileStamp &f : folder.files)
        all_read << read(f);
    EXPECT_TRUE(plan_update(all_read, folder).to_read.isEmpty());
    // With an empty index all seven files are read. With an empty folder all eight known files go,
    // the failed and the left-out ones included.
    EXPECT_EQ(plan_update({}, folder).to_read.size(), 7);
    EXPECT_EQ(plan_update(known, {}).to_remove.size(), 8);
}

// --- the index file -------------------------------------------------------------------------

TEST_F(Fulltext, CaseAndAccentsAreIgnoredAndTheWordsAreMarked) {
    TextIndex index(index_path());
    index.store_pages(
        {"a.pdf", 1, 1},
        {{1, "Een CAFÉ aan de haven"}, {2, "ideeën voor foto-\ngrafie"}, {3, "niets"}});
    index.store_pages({"b.pdf", 1, 1}, {{1, "een cafe in België, geen haven"}});
    struct Case {
        const char *typed;
        std::set<PageKey> pages;
    };
    // The phrase "foto grafie" finds nothing because the word broken over two lines is joined when
    // the page is stored, leaving the one word "fotografie". NEAR is no operator here: NEAR(cafe
    // is looked for as the words "near cafe" next to each other, which stand on neither page.
    const Case cases[] = {
        {"cafe", {{"a.pdf", 1}, {"b.pdf", 1}}},
        {"Café", {{"a.pdf", 1}, {"b.pdf", 1}}},
        {"CAFE", {{"a.pdf", 1}, {"b.pdf", 1}}},
        {"ideeen", {{"a.pdf", 2}}},
        {"fotografie", {{"a.pdf", 2}}},
        {"\"foto grafie\"", {}},
        {"belgie", {{"b.pdf", 1}}},
        {"\"cafe aan de\"", {{"a.pdf", 1}}},
        {"haven -geen", {{"a.pdf", 1}}},
        {"ha*", {{"a.pdf", 1}, {"b.pdf", 1}}},
        {"cafe haven -\"aan de\"", {{"b.pdf", 1}}},
        {"NEAR(cafe haven)", {}},
    };
    for (const Case &c : cases) {
        const SearchResult r = index.search(fts_query(QString::fromUtf8(c.typed)));
        EXPECT_EQ(pages_of(r), c.pages) << c.typed;
        EXPECT_EQ(r.hit_count, int(c.pages.size())) << c.typed;
    }
    const SearchResult r = index.search(fts_query("cafe"));
    ASSERT_EQ(r.hits.size(), 2);
    EXPECT_EQ(r.file_count, 2);
    // The snippet shows the word as it is written on the page and not as it was typed: "cafe"
    // marks "CAFÉ" in the one file and "cafe" in the other.
    for (const Hit &hit : r.hits)
        EXPECT_TRUE(hit.snippet.contains(QString(QChar(kMarkStart)) +
                                         (hit.file == "a.pdf" ? "CAFÉ" : "cafe") + QChar(kMarkEnd)))
            << hit.snippet;
}

TEST_F(Fulltext, CountsCoverEveryHitAndTheOrderIsTheOneAskedFor) {
    TextIndex index(index_path());
    // "licht" on every page; more often on some, so relevance differs.
    for (const char *name : {"z1.pdf", "z2.pdf", "z3.pdf", "z4.pdf"}) {
        QVector<PageText> pages;
        // Page 3 of each file says "licht" four times and the other pages once. Four files of five
        // pages make 20 hits, three or four of which belong at the top by relevance.
        for (int p = 1; p <= 5; ++p)
            pages.append({p, QString("licht ") + (p == 3 ? "licht licht licht" : "donker") +
                                 " pagina " + QString::number(p)});
        index.store_pages({name, 1, 1}, pages);
    }
    SearchOptions options;
    // The limit cuts the list of hits but not the counts, which still tell of 20 pages in 4 files.
    options.limit = 3;
    SearchResult r = index.search(fts_query("licht"), options);
    EXPECT_EQ(r.hit_count, 20);
    EXPECT_EQ(r.file_count, 4);
    ASSERT_EQ(r.hits.size(), 3);
    for (const Hit &hit : r.hits)
        EXPECT_EQ(hit.page, 3) << "the pages saying it most come first";
    // As with FTS5's bm25(), a lower rank is a better hit, so the list goes up in rank.
    EXPECT_LE(r.hits[0].rank, r.hits[1].rank);

    options.limit = 500;
    // With an order of files given, hits go by file and then by page, and relevance no longer
    // counts. Files that are not in the order, here z2 and z4, come after the others by name. So
    // places 0 to 4 are z3, 5 to 9 z1, 10 to 14 z2 and 15 to 19 z4.
    options.file_order = {{"z3.pdf", 0}, {"z1.pdf", 1}};
    r = index.search(fts_query("licht"), options);
    ASSERT_EQ(r.hits.size(), 20);
    QStringList order;
    for (const Hit &hit : r.hits)
        order << QString("%1:%2").arg(hit.file).arg(hit.page);
    EXPECT_EQ(order.mid(0, 6), QStringList({"z3.pdf:1", "z3.pdf:2", "z3.pdf:3", "z3.pdf:4",
                                            "z3.pdf:5", "z1.pdf:1"}));
    EXPECT_EQ(order.mid(10, 2), QStringList({"z2.pdf:1", "z2.pdf:2"})) << "then by name";
    EXPECT_EQ(order.last(), "z4.pdf:5");

    // A limit of zero is a way to get the counts alone.
    options.limit = 0;
    r = index.search(fts_query("licht"), options);
    EXPECT_TRUE(r.hits.isEmpty());
    EXPECT_EQ(r.hit_count, 20);
    // A query with a problem has no expression; searching with it gives no hits instead of an
    // error.
    EXPECT_EQ(index.search(fts_query("-licht")).hit_count, 0);
}

// The relevance is FTS5's bm25, figure for figure.
TEST_F(Fulltext, RelevanceIsBm25) {
    {
        // The index is closed at the end of this block and opened anew below, so the ranks are
        // worked out from what is in the file and not from anything kept while storing.
        TextIndex index(index_path());
        const char *const texts[] = {"licht en schaduw", "licht licht licht in de stad",
                                     "veel woorden maar ook licht en nog veel meer woorden hier",
                                     "de stad bij nacht", "schaduw"};
        // The files are stored in the order f1 to f5 into an empty index. The decoding of row ids
        // below counts on that: the number of a file is then also the number in its name.
        int file = 0;
        for (const char *t : texts)
            index.store_pages({QString("f%1.pdf").arg(++file), 1, 1}, {{1, t}, {2, "licht"}});
    }
    TextIndex index(index_path());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(index_path()).constData(), &db), SQLITE_OK);
    // Tokenizers belong to a connection and not to the database file. This second connection needs
    // the index's own tokenizer registered before it can query page_text.
    ASSERT_TRUE(register_word_forms(db));
    for (const char *typed : {"licht", "licht stad", "licht -nacht", "\"de stad\"", "sch*"}) {
        const FtsQuery q = fts_query(typed);
        std::map<PageKey, double> expected;
        sqlite3_stmt *stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT rowid, bm25(page_text) FROM page_text WHERE "
                                     "page_text MATCH ?",
                                     -1, &stmt, nullptr),
                  SQLITE_OK);
        const QByteArray e = q.expression.toUtf8();
        sqlite3_bind_text(stmt, 1, e.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // A row id holds the number of the file above kPageBits and the page in the bits
            // below: (3 << kPageBits) + 2 is page 2 of "f3.pdf". The mask 0xFFFFF takes the lowest
            // 20 bits, so it has to change together with kPageBits.
            const qint64 rowid = sqlite3_column_int64(stmt, 0);
            expected[{QString("f%1.pdf").arg(rowid >> kPageBits), int(rowid & 0xFFFFF)}] =
                sqlite3_column_double(stmt, 1);
        }
        sqlite3_finalize(stmt);
        const SearchResult r = index.search(q);
        ASSERT_EQ(r.hits.size(), qsizetype(expected.size())) << typed;
        for (qsizetype i = 0; i < r.hits.size(); ++i) {
            const Hit &hit = r.hits[i];
            const PageKey key{hit.file, hit.page};
            // The ranks are compared page by page with those of FTS5 itself. operator[] would give
            // 0 for a page FTS5 did not find, so an extra page shows up here even though only the
            // sizes were compared above.
            EXPECT_NEAR(hit.rank, expected[key], 1e-9) << typed;
            if (i > 0) {
                EXPECT_LE(r.hits[i - 1].rank, hit.rank) << typed;
            }
        }
    }
    sqlite3_close(db);
}

// A search makes the snippets of its first hits only; the others are made when asked for, from
// the index as it is then.
TEST_F(Fulltext, SnippetsOfLaterHitsAreMadeWhenAskedFor) {
    TextIndex index(index_path());
    // Each page 1 carries the number of its file, so a snippet made later can be checked to come
    // from the right page.
    for (int f = 1; f <= 4; ++f)
        index.store_pages({QString("f%1.pdf").arg(f), f, f},
                          {{1, QString("begin %1 midden licht eind").arg(f)}, {2, "donker"}});
    const FtsQuery query = fts_query("licht");
    SearchOptions options;
    options.snippets = 2;
    SearchResult r = index.search(query, options);
    ASSERT_EQ(r.hits.size(), 4);
    const auto marked = [](const Hit &h) {
        return h.snippet.contains(QString(QChar(kMarkStart)) + "licht" + QChar(kMarkEnd));
    };
    EXPECT_TRUE(marked(r.hits[0]) && marked(r.hits[1]));
    // A null snippet means that it has not been made yet. An empty one that is not null, as for
    // the removed file below, means that it was asked for and there is nothing to show.
    EXPECT_TRUE(r.hits[2].snippet.isNull() && r.hits[3].snippet.isNull());

    const QString first = r.hits[0].snippet;
    // The range runs from 1 up to but not including 3. Hit 1 has its snippet already, hit 2 gets
    // one now and hit 3 stays null.
    index.add_snippets(query, r.hits, 1, 3);
    EXPECT_EQ(r.hits[0].snippet, first);
    EXPECT_TRUE(marked(r.hits[2])) << r.hits[2].snippet;
    EXPECT_TRUE(r.hits[3].snippet.isNull());
    EXPECT_TRUE(r.hits[2].snippet.contains(r.hits[2].file.mid(1, 1))) << "its own page's text";

    // The index changed since the search: a removed file gets an empty snippet, a changed one
    // its new text, and a range beyond the hits is ignored.
    index.remove_file(r.hits[3].file);
    const QString changed = r.hits[1].file;
    index.store_pages({changed, 9, 9}, {{1, "nu licht anders"}});
    // Back to null, as if it had not been made yet, so that the next call has to make it from the
    // new text. That call's range of -5 to 50 comes down to the four hits there are.
    r.hits[1].snippet = QString();
    index.add_snippets(query, r.hits, -5, 50);
    EXPECT_TRUE(r.hits[3].snippet.isEmpty() && !r.hits[3].snippet.isNull());
    EXPECT_TRUE(r.hits[1].snippet.contains("anders")) << r.hits[1].snippet;
}

TEST_F(Fulltext, StoringAgainReplacesAndRemovingForgets) {
    TextIndex index(index_path());
    // Storing files does not make an index count as built; only mark_built() does, further down.
    // That is how an interrupted first build can be told from a finished one.
    EXPECT_FALSE(index.is_built());
    index.store_pages({"a.pdf", 1, 1}, {{1, "oud"}});
    index.store_failure({"b.pdf", 2, 2}, "beschadigd of geen PDF-bestand");
    EXPECT_EQ(index.files(), QVector<FileStamp>({{"a.pdf", 1, 1}, {"b.pdf", 2, 2}}));
    ASSERT_EQ(index.failed_files().size(), 1);
    EXPECT_EQ(index.failed_files()[0].reason, "beschadigd of geen PDF-bestand");

    // Storing a file under a name that is known replaces its stamp and all its pages. For "b.pdf"
    // it also clears the failure, so failed_files() is empty again.
    index.store_pages({"a.pdf", 3, 3}, {{1, "nieuw"}});
    index.store_pages({"b.pdf", 4, 4}, {{2, "hersteld"}});
    EXPECT_EQ(index.search(fts_query("oud")).hit_count, 0);
    EXPECT_EQ(pages_of(index.search(fts_query("nieuw"))), std::set<PageKey>({{"a.pdf", 1}}));
    EXPECT_EQ(pages_of(index.search(fts_query("hersteld"))), std::set<PageKey>({{"b.pdf", 2}}));
    EXPECT_TRUE(index.failed_files().isEmpty());
    index.store_failure({"a.pdf", 5, 5}, "kan niet gelezen worden");
    EXPECT_EQ(index.search(fts_query("nieuw")).hit_count, 1) << "its text stays until read";
    // "a.pdf" counts on both sides: searchable by the text it still has, and failed by its latest
    // reading. "b.pdf" is only searchable, which makes 2 and 1.
    EXPECT_EQ(index.counts().searchable, 2);
    EXPECT_EQ(index.counts().failed, 1);
    index.remove_file("b.pdf");
    // Removing a name the index does not know changes nothing and is no error.
    index.remove_file("bestaat niet.pdf");
    EXPECT_EQ(index.files(), QVector<FileStamp>({{"a.pdf", 5, 5}}));
    EXPECT_EQ(index.search(fts_query("hersteld")).hit_count, 0);
    index.mark_built();
    EXPECT_TRUE(index.is_built());

    // A second connection (the page's, while the builder writes) sees the writes.
    TextIndex other(index.path());
    EXPECT_TRUE(other.is_built());
    EXPECT_EQ(other.search(fts_query("nieuw")).hit_count, 1);
    // `other` has already searched, so whatever it kept in memory from that search must be renewed
    // once this connection adds a file.
    index.store_pages({"c.pdf", 1, 1}, {{4, "later"}});
    EXPECT_EQ(pages_of(other.search(fts_query("later"))), std::set<PageKey>({{"c.pdf", 4}}));
}

// A search that fails on the way leaves the index as usable as it was: the next one, once the
// cause is gone, finds what is there.
TEST_F(Fulltext, AFailedSearchLeavesTheIndexUsable) {
    TextIndex index(index_path());
    index.store_pages({"a.pdf", 1, 1}, {{1, "licht"}});
    // A search that works comes first, so that the failure below hits an index that is already in
    // use and not one just opened.
    ASSERT_EQ(index.search(fts_query("licht")).hit_count, 1);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(index_path()).constData(), &other), SQLITE_OK);
    const auto exec = [other](const char *sql) {
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    // The list of files gone: it is read again, as another connection wrote the index.
    exec("ALTER TABLE files RENAME TO files_away");
    EXPECT_THROW(index.search(fts_query("licht")), IndexError);
    exec("ALTER TABLE files_away RENAME TO files");
    sqlite3_close(other);
    // Caught here so that a search that still fails is reported with its own message and not as an
    // unknown exception.
    try {
        const SearchResult r = index.search(fts_query("licht"));
        EXPECT_EQ(r.hit_count, 1);
        ASSERT_EQ(r.hits.size(), 1);
        EXPECT_EQ(r.hits[0].file, "a.pdf");
    } catch (const IndexError &error) {
        ADD_FAILURE() << error.what();
    }
}

TEST_F(Fulltext, AFileThatIsNotAnIndexIsReportedAndKept) {
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"text", [](const QString &p) { write_bytes(p, "Dit is een brief.\n"); }},
        {"a PDF", [](const QString &p) { write_bytes(p, encrypted_pdf("x")); }},
        {"another database",
         [](const QString &p) {
             sqlite3 *db = nullptr;
             sqlite3_open(QFile::encodeName(p).constData(), &db);
             sqlite3_exec(db, "CREATE TABLE files (x); INSERT INTO files VALUES (1);", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a damaged index",
         [](const QString &p) {
             {
                 // The index is closed at the end of this block, so that what was stored is in the
                 // file itself and not in the log beside it when the bytes are read back.
                 TextIndex made(p);
                 made.store_pages({"a.pdf", 1, 1}, {{1, "woord"}});
             }
             QByteArray bytes = read_bytes(p);
             // The first 100 bytes are SQLite's file header. With them kept, the file still passes
             // for a database and only what comes after is spoiled.
             for (qsizetype i = 100; i < bytes.size(); ++i)
                 bytes[i] = char(i * 7);
             write_bytes(p, bytes);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QString("%1.db").arg(c.what));
        c.make(file);
        // A log left beside the file could be read together with it. Without these two the case
        // consists of the one file whose bytes are compared below.
        QFile::remove(file + "-wal");
        QFile::remove(file + "-shm");
        const QByteArray before = read_bytes(file);
        // Some of these files are refused by the constructor, others perhaps only by the first
        // statement that reads them, so opening, listing and searching all stand inside the try.
        try {
            TextIndex index(file);
            index.files();
            index.search(fts_query("woord"));
            ADD_FAILURE() << "opened";
        } catch (const IndexError &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file))) << message;
            EXPECT_TRUE(message.contains("tekstindex")) << message;
        }
        EXPECT_EQ(read_bytes(file), before) << "never overwritten";
        // A build has to stop at the unusable index with an error that names the file. It must not
        // take the path for free and write a new index over what may be somebody's letter or
        // database.
        const BuildOutcome outcome = build(file, path("geen"));
        EXPECT_TRUE(outcome.error.contains(QDir::toNativeSeparators(file))) << outcome.error;
        EXPECT_FALSE(outcome.finished);
        EXPECT_EQ(read_bytes(file), before) << "never overwritten by a build";

        // Replacing such a file takes this explicit call. After it the same path opens as an empty
        // index that has not been built.
        TextIndex::start_over(file);
        TextIndex index(file);
        EXPECT_TRUE(index.files().isEmpty());
        EXPECT_FALSE(index.is_built());
    }
    EXPECT_THROW(TextIndex{dir_.path()}, IndexError) << "a folder";
}

// --- building from the demo's PDFs with the real reader -------------------------------------

TEST_F(Fulltext, TheDemoIsFoundWordForWordOnItsPages) {
    const demo::DemoResult &demo = Demo::get();
    const BuildOutcome outcome = build(index_path(), demo.pdf_folder);
    ASSERT_TRUE(outcome.finished) << outcome.error;
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_TRUE(outcome.failed.isEmpty());
    const int files = int(demo.page_texts.size());
    ASSERT_GT(files, 5);
    // The first report comes before any file is read and gives the total; the last one has all of
    // them done.
    EXPECT_EQ(outcome.progress.first(), qMakePair(0, files));
    EXPECT_EQ(outcome.progress.last(), qMakePair(files, files));

    TextIndex text(index_path());
    EXPECT_TRUE(text.is_built());
    EXPECT_EQ(text.files().size(), files);

    // The pages each word is on, as the demo drew them.
    std::map<QString, std::set<PageKey>> where;
    // The drawn texts go through words_of(), so `where` comes about without the index or the
    // reader. Texts count from 0 and pages from 1: the text at 2 belongs to page 3.
    for (auto it = demo.page_texts.begin(); it != demo.page_texts.end(); ++it)
        for (int p = 0; p < it.value().size(); ++p)
            for (const QString &w : words_of(it.value()[p]))
                where[w].insert({it.key(), p + 1});

    // The word broken over two lines is whole on page 2 of every PDF, and only there.
    std::set<PageKey> second_pages;
    // A PDF too short to have that page does not show the broken word, so it must not be expected
    // there.
    for (auto it = demo.page_texts.begin(); it != demo.page_texts.end(); ++it)
        if (it.value().size() >= demo::kBrokenWordPage)
            second_pages.insert({it.key(), demo::kBrokenWordPage});
    EXPECT_EQ(where[demo::kBrokenWord], second_pages);
    // Shows that the demo really draws the word in two halves. If it were drawn whole, the search
    // for it would succeed without anything having been joined.
    EXPECT_TRUE(demo.page_texts.begin().value()[1].contains("foto-\ngrafie"));

    SearchOptions all;
    // Far more than the demo has pages, so the list of hits is complete and can be compared as a
    // whole. Every hit gets its snippet at once, because each one is looked at below.
    all.limit = 100000;
    all.snippets = all.limit;
    struct Case {
        const char *typed;
        std::set<PageKey> expected;
    };
    const Case cases[] = {
        {"fotografie", where["fotografie"]}, {"reunie", where["reunie"]}, // written "reünie"
        {"IDEEEN", where["ideeen"]},                                      // written "ideeën"
        {"Voorwoord", where["voorwoord"]}, // every issue's first entry
        {"belgie", where["belgie"]},         {"\"foto grafie\"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // A word that the demo lacks would be expected nowhere and found nowhere, and the case
        // would pass while testing nothing. Only the phrase is meant to have no pages.
        EXPECT_FALSE(c.expected.empty() && std::string(c.typed) != "\"foto grafie\"");
        const SearchResult r = text.search(fts_query(c.typed), all);
        EXPECT_EQ(pages_of(r), c.expected);
        EXPECT_EQ(r.hit_count, int(c.expected.size()));
        std::set<QString> files_hit;
        for (const PageKey &k : c.expected)
            files_hit.insert(k.first);
        EXPECT_EQ(r.file_count, int(files_hit.size()));
        for (const Hit &hit : r.hits)
            EXPECT_TRUE(hit.snippet.contains(QChar(kMarkStart))) << hit.snippet;
    }
    // Every word of one page finds it.
    QStringList demo_files = demo.page_texts.keys();
    demo_files.sort(); // the same page in every run
    const QString file = demo_files.first();
    const QString page_text = demo.page_texts[file][2];
    for (const QString &w : words_of(page_text)) {
        const SearchResult r = text.search(fts_query(w), all);
        EXPECT_TRUE(pages_of(r).count({file, 3})) << w;
        EXPECT_EQ(r.hit_count, int(where[w].size())) << w;
    }
    // A title as a phrase finds its first page.
    const QString title = page_text.split('\n')[1];
    const SearchResult r = text.search(fts_query(u'"' + title + u'"'), all);
    EXPECT_TRUE(pages_of(r).count({file, 3})) << title;

    // Nothing changed: nothing to read.
    const BuildOutcome again = build(index_path(), demo.pdf_folder);
    EXPECT_TRUE(again.finished);
    // A build with nothing to read still reports once, as 0 of 0, so the list holds one pair and
    // is not empty.
    EXPECT_EQ(again.progress, (QList<QPair<int, int>>{{0, 0}}));
}

// A search finds every form of a word ("beelden" finds "beeld"), so the pages a word is on, which
// the demo promises, hold only when its pages keep each word in one form. Only the archive's own
// entries bring two forms of a word (a title's "Beter" beside a description's "betere").
TEST_F(Fulltext, TheDemosPagesKeepEachWordInOneForm) {
    const demo::DemoResult &demo = Demo::get();
    QSet<QString> entry_words;
    sqlite3 *db = nullptr;
    // Read-only, as the demo's database is shared by all the tests.
    ASSERT_EQ(sqlite3_open_v2(demo.database_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    // In SQL, joining text to NULL gives NULL. Without ifnull an entry that has no description
    // would lose the words of its title as well.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT zemlo_titel || ' ' || ifnull(zemlo_desc, '') FROM "
                                 "zemlo_inhoud",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        entry_words.unite(words_of(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))));
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    WordForms forms;
    ASSERT_TRUE(forms.valid());
    // Each stem with the different words on the pages that give it. Two words under one stem mean
    // that a search for either finds the pages of both.
    std::map<QByteArray, std::set<QString>> by_stem;
    for (const QStringList &pages : demo.page_texts)
        for (const QString &page : pages)
            for (const QString &word : words_of(page))
                forms.tokenize(word.toUtf8(), WordForms::Mode::Query,
                               [&](const QByteArray &stem, int, int, bool) {
                                   // The token's bytes are the tokenizer's, only lent.
                                   by_stem[QByteArray(stem.constData(), stem.size())].insert(word);
                                   return true;
                               });
    // A tokenizer that gave nothing would leave the loop below with nothing to check, and the test
    // would pass.
    ASSERT_GT(by_stem.size(), 300u);
    for (const auto &[stem, words] : by_stem) {
        if (words.size() < 2) continue;
        QStringList all(words.begin(), words.end());
        // Words that share a stem are accepted only if each of them stands in a title or
        // description of the archive. Filler text that uses "beeld" on one page and "beelden" on
        // another fails here.
        for (const QString &word : words)
            EXPECT_TRUE(entry_words.contains(word))
                << word << " shares its stem with another of " << all.join(", ");
    }
}

TEST_F(Fulltext, AnUpdateReadsNewAndChangedFilesAndForgetsRemovedOnes) {
    const QString folder = path("pdf");
    const QStringList names = copy_pdfs(folder, 4);
    const QString kept = names[0], changed = names[1], removed = names[2], added = names[3];
    // Four files are copied to learn four names, and the fourth is taken away again. The first
    // build sees three files, and the fourth can be added later as a new one.
    QFile::remove(folder + u'/' + added);
    ASSERT_TRUE(build(index_path(), folder).finished);

    // This gives the names of files, not page numbers. The index is opened anew at each call, so
    // it shows what the latest build left.
    const auto pages_with = [&](const QString &word) {
        SearchOptions all;
        all.limit = 100000;
        TextIndex text(index_path());
        std::set<QString> out;
        for (const Hit &h : text.search(fts_query(word), all).hits)
            out.insert(h.file);
        return out;
    };
    EXPECT_EQ(pages_with("fotografie"), std::set<QString>({kept, changed, removed}));

    // Changed: another issue's pages under its name.
    QFile::remove(folder + u'/' + changed);
    // The demo's texts are in a hash: its order differs from run to run.
    QStringList pdfs = Demo::get().page_texts.keys();
    pdfs.sort();
    // copy_pdfs took the first four names, so the last one is another file as long as the demo has
    // more than four PDFs; the next line makes sure.
    const QString other = pdfs.last();
    ASSERT_FALSE(names.contains(other));
    ASSERT_TRUE(QFile::copy(Demo::get().pdf_folder + other, folder + u'/' + changed));
    QFile::remove(folder + u'/' + removed);
    ASSERT_TRUE(QFile::copy(Demo::get().pdf_folder + added, folder + u'/' + added));

    const BuildOutcome update = build(index_path(), folder);
    ASSERT_TRUE(update.finished);
    // The total counts only what has to be read: the changed and the added file make 2. The
    // removed file is forgotten without a reading, and the kept one is not touched.
    EXPECT_EQ(update.progress.first(), qMakePair(0, 2)) << "the changed and the added file";
    EXPECT_EQ(pages_with("fotografie"), std::set<QString>({kept, changed, added}));
    // The issue name on the changed file's pages is the other issue's now.
    const QString old_name = Demo::get().page_texts[changed][0].split('\n')[0];
    // The first line of a page's text is the name of the issue. Searched for in quotes as a
    // phrase, it tells whose pages are stored under the file name now.
    const QString new_name = Demo::get().page_texts[other][0].split('\n')[0];
    EXPECT_TRUE(pages_with('"' + new_name + '"').count(changed));
    EXPECT_FALSE(pages_with('"' + old_name + '"').count(changed));
    TextIndex text(index_path());
    QStringList known;
    for (const FileStamp &f : text.files())
        known << f.name;
    QStringList expected{kept, changed, added};
    expected.sort();
    EXPECT_EQ(known, expected);
}

TEST_F(Fulltext, ACancelledBuildKeepsWhatItStoredAndTheNextResumes) {
    const QString folder = path("pdf");
    const QStringList names = copy_pdfs(folder, 6);
    {
        IndexBuilder builder(index_path(), folder, helper_program());
        // With one reader, files are finished one by one, so the cancel comes at a known point:
        // two files stored and the third at most under way. With more readers the number stored
        // could differ from run to run.
        builder.set_helpers(1);
        bool finished = false, cancelled = false;
        // cancel() is called from within the builder's own signal, so the builder has to cope with
        // being stopped while it is reporting.
        QObject::connect(&builder, &IndexBuilder::progress, [&](int done, int) {
            if (done == 2) builder.cancel();
        });
        QObject::connect(&builder, &IndexBuilder::finished,
                         [&](bool c, const QVector<FailedFile> &) {
                             finished = true;
                             cancelled = c;
                         });
        builder.start();
        QElapsedTimer timer;
        timer.start();
        while (!finished && timer.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(finished);
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(builder.running());
    }
    {
        TextIndex text(index_path());
        // The two stored files stay usable, but the index does not count as built until a build
        // has run to its end.
        EXPECT_FALSE(text.is_built());
        EXPECT_EQ(text.files().size(), 2);
    }
    const BuildOutcome rest = build(index_path(), folder);
    ASSERT_TRUE(rest.finished);
    // Of the six files two were stored before the cancel, which leaves four. A build that began
    // again from the start would report six.
    EXPECT_EQ(rest.progress.first(), qMakePair(0, 4));
    TextIndex text(index_path());
    EXPECT_TRUE(text.is_built());
    EXPECT_EQ(text.files().size(), 6);
    EXPECT_EQ(text.search(fts_query("fotografie")).file_count, 6);
}

TEST_F(Fulltext, DamagedAndEncryptedPdfsAreListedAndTheBuildGoesOn) {
    const QString folder = path("pdf");
    const QStringList good = copy_pdfs(folder, 2);
    write_bytes(folder + "/kapot.pdf", "%PDF-1.4\nDit is geen PDF.\n");
    write_bytes(folder + "/geheim.pdf", encrypted_pdf("geheim"));
    write_bytes(folder + "/leeg.pdf", "");
    // The objects are well formed, but the list of pages is empty. That has to give a reason of
    // its own and not pass for damage.
    write_bytes(folder + "/zonder pagina's.pdf",
                assembled_pdf(
                    {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}));
    const BuildOutcome outcome = build(index_path(), folder);
    ASSERT_TRUE(outcome.finished) << outcome.error;
    QStringList listed;
    for (const FailedFile &f : outcome.failed)
        listed << f.name + ": " + f.reason;
    EXPECT_EQ(listed, QStringList({"geheim.pdf: beveiligd met een wachtwoord",
                                   "kapot.pdf: beschadigd of geen PDF-bestand",
                                   "leeg.pdf: beschadigd of geen PDF-bestand",
                                   "zonder pagina's.pdf: heeft geen pagina's"}));
    EXPECT_EQ(TextIndex(index_path()).search(fts_query("fotografie")).file_count, 2);

    // Failed files are not read again until they change.
    BuildOutcome again = build(index_path(), folder);
    EXPECT_EQ(again.progress, (QList<QPair<int, int>>{{0, 0}}));
    EXPECT_EQ(again.failed.size(), 4) << "still listed";
    QFile::remove(folder + "/kapot.pdf");
    ASSERT_TRUE(QFile::copy(folder + u'/' + good[0], folder + "/kapot.pdf"));
    again = build(index_path(), folder);
    // The good copy under the old name has another size and time, so it alone is read again. It
    // leaves the list of failures, 4 - 1 = 3, and becomes the third file in which the word is
    // found.
    EXPECT_EQ(again.progress.first(), qMakePair(0, 1));
    EXPECT_EQ(again.failed.size(), 3);
    EXPECT_EQ(TextIndex(index_path()).search(fts_query("fotografie")).file_count, 3);
}

TEST_F(Fulltext, AReaderThatHangsIsStoppedAndOneThatDiesIsReplaced) {
    const QString folder = path("pdf");
    copy_pdfs(folder, 3);
    struct Case {
        const char *what;
        QByteArray script;
        QString reason;
    };
    // A reader gets one path on each line of its input and answers on its output. The first script
    // never answers; the next two end after one line, so a new reader is needed for the next file.
    // The last one sends bytes that form no answer: the first four, "onzi", read as a length give
    // 1769631343.
    const Case cases[] = {
        {"hangs", "while read line; do sleep 30; done\n", "te lang bezig (meer dan 0,4 s)"},
        {"dies", "read line\nexit 3\n", "het leesprogramma stopte onverwacht"},
        {"killed", "read line\nkill -SEGV $$\n", "het leesprogramma stopte onverwacht"},
        {"talks nonsense", "while read line; do printf 'onzin!!!'; done\n",
         "het leesprogramma gaf een onleesbaar antwoord"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString index_file = path(QString("%1.db").arg(c.what));
        const QString helper = write_script(path(c.what), c.script);
        QElapsedTimer timer;
        timer.start();
        // Three files for two readers with 0.4 seconds each: at least one reader has to be
        // replaced before all files have had their turn.
        const BuildOutcome outcome = build(index_file, folder, helper, 400, 2);
        ASSERT_TRUE(outcome.finished) << outcome.error;
        // Less than one of the script's sleeps of 30 seconds, so the test passes only if a hanging
        // reader is stopped and not waited for.
        EXPECT_LT(timer.elapsed(), 20'000);
        ASSERT_EQ(outcome.failed.size(), 3);
        for (const FailedFile &f : outcome.failed)
            EXPECT_EQ(f.reason, c.reason);
        EXPECT_EQ(outcome.progress.last(), qMakePair(3, 3));
    }
    // A reader that cannot be started stops the build without marking any file.
    const BuildOutcome missing = build(path("geen.db"), folder, path("bestaat-niet"));
    EXPECT_FALSE(missing.finished);
    EXPECT_TRUE(missing.error.contains("bestaat-niet")) << missing.error;
    EXPECT_TRUE(TextIndex(path("geen.db")).failed_files().isEmpty());
}

TEST_F(Fulltext, TheReaderReadsOnlyRegularFiles) {
    const QString folder = path("pdf");
    const QStringList names = copy_pdfs(folder, 1);
    ASSERT_TRUE(QFile::link(folder + u'/' + names[0], path("link.pdf")));
    // The link leads to a good PDF and is refused all the same: finding out where a link goes is
    // the task of the folder's listing. A path where nothing stands gives another problem,
    // Unreadable.
    EXPECT_EQ(read_pdf_text(path("link.pdf")).problem, TextProblem::NotAFile);
    EXPECT_EQ(read_pdf_text(folder).problem, TextProblem::NotAFile);
    EXPECT_EQ(read_pdf_text(path("weg.pdf")).problem, TextProblem::Unreadable);
    const PdfText text = read_pdf_text(folder + u'/' + names[0]);
    ASSERT_EQ(text.problem, TextProblem::None);
    EXPECT_EQ(text.pages.size(), Demo::get().page_texts[names[0]].size());
    EXPECT_TRUE(text.pages[1].text.contains(demo::kBrokenWord)) << text.pages[1].text;
}

// --- what the reader makes of a page --------------------------------------------------------

TEST_F(Fulltext, WordsApartOnThePageAreApartInTheTextAndInTheOrderTheyAreRead) {
    QFont font(QStringLiteral("DejaVu Sans")); // it has Arabic letters
    font.setPixelSize(12);
    // QFontInfo tells which font is really used, while QFont only repeats what was asked for. With
    // a replacement font the Arabic letters might be missing, and the test would fail for a reason
    // that has nothing to do with the reader.
    ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans") << "the fixture needs fonts-dejavu-core";
    QFont small = font;
    small.setPixelSize(7);
    struct Case {
        const char *what;
        std::function<void(QPainter &)> draw;
        QStringList phrases; // in the page's text as they are
        QStringList words;   // as the index sees them
        QStringList not_words;
    };
    const Case cases[] = {
        {"footnote numbers, raised before and after a word",
         [&](QPainter &p) {
             p.setFont(font);
             p.drawText(QPointF(40, 100), "Zie de noot.");
             p.setFont(small);
             // The small "1" stands 4 units higher than the word, and the word starts exactly
             // where the figure's width ends. No gap parts them on the page, only their size and
             // height, and still they must become two words. Further down the same is done with a
             // "2" behind "Metrik".
             p.drawText(QPointF(40, 130), "1");
             p.setFont(font);
             p.drawText(QPointF(40 + QFontMetricsF(small).horizontalAdvance("1"), 134),
                        "Diese Metrik zeigt");
             p.drawText(QPointF(40, 160), "Metrik");
             p.setFont(small);
             p.drawText(QPointF(40 + QFontMetricsF(font).horizontalAdvance("Metrik"), 156), "2");
         },
         {"Diese Metrik zeigt"},
         {"1", "diese", "metrik", "2"},
         {"1diese", "metrik2"}},
        {"Arabic among Dutch words",
         [&](QPainter &p) {
             // The strings are in reading order. Qt turns and shapes the Arabic itself when it
             // draws, so the PDF holds glyphs in the order they stand on the page, and the reader
             // has to bring them back to what is written here.
             p.setFont(font);
             p.drawText(QPointF(40, 100), QString::fromUtf8("Salaam سلام عليكم World"));
             p.drawText(QPointF(40, 140), QString::fromUtf8("foto مرحبا 2024 بالعالم en meer"));
             p.drawText(QPointF(40, 180), QString::fromUtf8("شكرا Zemlo"));
         },
         {QString::fromUtf8("Salaam سلام عليكم World"),
          QString::fromUtf8("foto مرحبا 2024 بالعالم en meer")},
         {QString::fromUtf8("شكرا"), "zemlo"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The description of the case is also the file's name, so it must not hold a slash.
        const QString pdf = path(QString::fromUtf8(c.what) + ".pdf");
        ASSERT_TRUE(written_pdf(pdf, 1, [&](QPainter &p, int) { c.draw(p); }));
        const PdfText text = read_pdf_text(pdf);
        ASSERT_EQ(text.problem, TextProblem::None);
        ASSERT_EQ(text.pages.size(), 1);
        const QString &page = text.pages[0].text;
        for (const QString &phrase : c.phrases)
            EXPECT_TRUE(page.contains(phrase)) << page << "\nlacks: " << phrase;
        const QSet<QString> words = words_of(page);
        for (const QString &word : c.words)
            EXPECT_TRUE(words.contains(word)) << page << "\nlacks: " << word;
        for (const QString &word : c.not_words)
            EXPECT_FALSE(words.contains(word)) << page << "\nholds: " << word;
    }
}

TEST_F(Fulltext, FormFieldsAndAnnotationsAreReadWithTheirPage) {
    const QString folder = path("pdf");
    QDir().mkpath(folder);
    write_bytes(folder + "/formulier.pdf", form_pdf());
    const PdfText text = read_pdf_text(folder + "/formulier.pdf");
    ASSERT_EQ(text.problem, TextProblem::None);
    ASSERT_EQ(text.pages.size(), 2);
    EXPECT_TRUE(text.pages[0].text.contains("Voorblad")) << text.pages[0].text;
    EXPECT_TRUE(text.pages[1].text.contains("Formulier")) << text.pages[1].text;
    for (const char *shown : {"Alice", "Nederland", "Vrije tekst Bob", "Notitie Carol"}) {
        // Exactly once: a field can hold its value and also a drawn appearance of it, and reading
        // both would put the word in the text twice.
        EXPECT_EQ(text.pages[1].text.count(shown), 1) << text.pages[1].text << "\n" << shown;
        EXPECT_FALSE(text.pages[0].text.contains(shown)) << shown;
    }

    // The same through the reader process, into the index.
    ASSERT_TRUE(build(index_path(), folder).finished);
    const TextIndex index(index_path());
    for (const char *typed : {"Alice", "Nederland", "Bob", "Carol"})
        EXPECT_EQ(pages_of(index.search(fts_query(typed))),
                  std::set<PageKey>({{"formulier.pdf", 2}}))
            << typed;
}

// Each visible field drawn as Poppler draws it, with what it holds; a field without an
// appearance of its own is drawn by Poppler from its value.
TEST_F(Fulltext, FormFieldsAreDrawnWithWhatTheyHold) {
    const QString form = path("formulier.pdf");
    write_bytes(form, form_pdf());
    const QVector<FieldPicture> fields = read_form_pictures(form, {});
    ASSERT_EQ(fields.size(), 2);
    // Fields "naam" at [40 200 200 220] and "land" at [40 160 200 180] on the second page of
    // 300 by 300 points.
    const QRectF places[] = {{40 / 300.0, 80 / 300.0, 160 / 300.0, 20 / 300.0},
                             {40 / 300.0, 120 / 300.0, 160 / 300.0, 20 / 300.0}};
    // The places above are fractions of the page measured from its top, while a PDF measures from
    // the foot. The field from 200 to 220 has its top at 300 - 220 = 80 and is 20 high, each
    // divided by 300.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Pages count from 0 here, so the second page is 1, unlike the hits of a search, which
        // count from 1.
        EXPECT_EQ(fields[i].page, 1);
        const QRectF &place = fields[i].place;
        for (const auto &[got, wanted] : {std::pair{place.left(), places[i].left()},
                                          {place.top(), places[i].top()},
                                          {place.width(), places[i].width()},
                                          {place.height(), places[i].height()}})
            EXPECT_NEAR(got, wanted, 1.0 / 300);
        // The page's 300 points in dots, at 72 points to the inch. At 144 dots per inch, for
        // example, it would be 600 dots, and a field 160 points wide a picture of 320.
        const double dots = kFieldDotsPerInch / 72.0 * 300;
        EXPECT_NEAR(fields[i].picture.width(), place.width() * dots, 1);
        EXPECT_NEAR(fields[i].picture.height(), place.height() * dots, 1);
        int dark = 0;
        // In this format a pixel is one byte, so a scan line can be read as plain numbers from 0
        // for black to 255 for white. An empty field would have hardly any pixels below 100.
        const QImage grey = fields[i].picture.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                dark += grey.constScanLine(y)[x] < 100;
        EXPECT_GT(dark, 100) << "its value is drawn";
    }

    // Nothing for a file without a form, one that is not a PDF, a folder or one that is gone.
    ASSERT_TRUE(written_pdf(path("gewoon.pdf"), 1,
                            [](QPainter &p, int) { p.drawText(QPointF(40, 100), "Tekst"); }));
    write_bytes(path("kapot.pdf"), "%PDF-1.4\nniets\n");
    for (const char *name : {"gewoon.pdf", "kapot.pdf", ".", "weg.pdf"})
        EXPECT_TRUE(read_form_pictures(path(name), {}).isEmpty()) << name;

    // A file that needs its password is drawn with it only.
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    // GTEST_SKIP leaves the test at once. The part that needs qpdf therefore comes last, and all
    // the checks above have run on a machine without it.
    if (qpdf.isEmpty()) GTEST_SKIP() << "qpdf is not installed";
    const QString locked = path("beveiligd.pdf");
    ASSERT_EQ(
        QProcess::execute(qpdf, {"--encrypt", "geheim", "eigenaar", "256", "--", form, locked}), 0);
    EXPECT_TRUE(read_form_pictures(locked, {}).isEmpty());
    // A wrong password gives the same empty answer as none at all, so a caller cannot tell from
    // the result which of the two it was.
    EXPECT_TRUE(read_form_pictures(locked, "fout").isEmpty());
    EXPECT_EQ(read_form_pictures(locked, "geheim").size(), 2);
}

TEST(FormFields, AnswersSurviveTheirBytesAndBrokenOnesAreRejected) {
    QImage picture(30, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.setPixelColor(3, 4, Qt::blue);
    const QVector<FieldPicture> fields = {{0, QRectF(0.1, 0.2, 0.5, 0.05), picture},
                                          {7, QRectF(0, 0, 1, 1), picture.scaled(5, 5)}};
    const QByteArray bytes = encode_fields(fields);
    // The answer starts with the length of the rest in four bytes. decode_fields_body wants the
    // body without it, hence the 4 in the calls below.
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData()), quint32(bytes.size() - 4));
    const auto decoded = decode_fields_body(bytes.constData() + 4, bytes.size() - 4);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ((*decoded)[i].page, fields[i].page);
        // The numbers of a place travel as whole millionths of the page, so what comes back may
        // differ from the original by a rounding.
        EXPECT_NEAR((*decoded)[i].place.left(), fields[i].place.left(), 1e-6);
        EXPECT_NEAR((*decoded)[i].place.bottom(), fields[i].place.bottom(), 1e-6);
        EXPECT_EQ((*decoded)[i].picture.convertToFormat(QImage::Format_ARGB32),
                  fields[i].picture.convertToFormat(QImage::Format_ARGB32));
    }
    const QByteArray none = encode_fields({});
    EXPECT_EQ(decode_fields_body(none.constData() + 4, none.size() - 4), QVector<FieldPicture>{});

    const auto u32 = [](quint32 v) {
        return QByteArray(1, char(v & 255)) + char((v >> 8) & 255) + char((v >> 16) & 255) +
               char(v >> 24);
    };
    // A field is six numbers of four bytes, 24 in all: page, left, top, width, height and the size
    // of its picture, followed by the picture itself as PNG.
    const auto field = [&](quint32 page, quint32 left, quint32 top, quint32 width, quint32 height,
                           const QByteArray &png) {
        return u32(page) + u32(left) + u32(top) + u32(width) + u32(height) + u32(png.size()) + png;
    };
    struct Case {
        const char *what;
        QByteArray body;
    };
    // A body starts with the number of fields. A place must stay within the million that makes a
    // whole page: 600000 + 500000 reaches past the right edge and 999999 + 2 past the foot by one.
    // For "a picture past the end" the size 0 is cut off and replaced by 99, with no bytes behind
    // it. A fault of this kind rejects the whole answer, since the bytes after it can no longer be
    // relied on.
    const Case broken[] = {
        {"no count", "\x01"},
        {"more fields than bytes", u32(1000) + field(0, 0, 0, 1, 1, "")},
        {"a field cut short", u32(1) + u32(0) + u32(0)},
        {"a page past any file", u32(1) + field(1u << 30, 0, 0, 1, 1, "")},
        {"past the page's right", u32(1) + field(0, 600000, 0, 500000, 1, "")},
        {"past the page's foot", u32(1) + field(0, 0, 999999, 1, 2, "")},
        {"a picture past the end", u32(1) + field(0, 0, 0, 1, 1, "").chopped(4) + u32(99)},
        {"bytes left over", u32(0) + "x"},
    };
    for (const Case &c : broken)
        EXPECT_EQ(decode_fields_body(c.body.constData(), c.body.size()), std::nullopt) << c.what;
    // A picture that cannot be read, or of no area, leaves its field out and the answer stands.
    const QByteArray png =
        bytes.mid(4 + 4 + 24, qFromLittleEndian<quint32>(bytes.constData() + 28));
    // The good picture is taken from the first answer above: its size stands at 4 + 4 + 20 = 28
    // and its bytes start at 32. The three fields here are one whose picture is no PNG, one of no
    // width and a good one on page 2, and only the last is kept.
    const QByteArray odd = u32(3) + field(0, 0, 0, 1000, 1000, "kapot") +
                           field(0, 0, 0, 0, 1000, png) + field(2, 0, 0, 1000, 1000, png);
    const auto kept = decode_fields_body(odd.constData(), odd.size());
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 1);
    EXPECT_EQ(kept->front().page, 2);
}

// The view's fields come from the reader process: one answer a file, and nothing from a reader
// that fails.
TEST_F(Fulltext, TheReaderDrawsTheFieldsApartFromTheProgram) {
    const QString form = path("formulier.pdf");
    write_bytes(form, form_pdf());
    write_bytes(path("kapot.pdf"), "%PDF-1.4\nniets\n");
    struct Case {
        const char *what;
        QString program, file;
        int answers, fields;
    };
    // A damaged file still gets an answer, one without fields, because the reader itself worked.
    // No answer comes when the program is not there, dies or sends something unreadable. The last
    // script takes in all its input, announces a body of 8 bytes, sends 3 and ends.
    const Case cases[] = {
        {"a form", helper_program(), form, 1, 2},
        {"a damaged file", helper_program(), path("kapot.pdf"), 1, 0},
        {"no reader", path("geen_lezer"), form, 0, 0},
        {"no program named", QString(), form, 0, 0},
        {"a reader that crashes", write_script(path("crash.sh"), "kill -SEGV $$\n"), form, 0, 0},
        {"a reader that talks nonsense",
         write_script(path("onzin.sh"), "cat >/dev/null; printf '\\010\\000\\000\\000abc'\n"), form,
         0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FieldReader reader(c.program);
        QSignalSpy read(&reader, &FieldReader::fields_read);
        reader.read(c.file, {});
        // The wait is for the end of the reading and not for the signal, which stays away in the
        // cases with 0 answers.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.reading(); }, 20000));
        ASSERT_EQ(read.size(), c.answers);
        if (c.answers) {
            EXPECT_EQ(read[0][0].toString(), c.file);
            EXPECT_EQ(read[0][1].value<QVector<FieldPicture>>().size(), c.fields);
        }
    }
    // A read given up for another answers for the other only.
    FieldReader reader(helper_program());
    QSignalSpy read(&reader, &FieldReader::fields_read);
    // No events are processed between the two calls, so the first answer cannot have been
    // delivered when the second call takes its place. Exactly one signal must follow, with the
    // second file's path.
    reader.read(path("kapot.pdf"), {});
    reader.read(form, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.reading(); }, 20000));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0][0].toString(), form);
}

TEST_F(Fulltext, AnEncryptedPdfWithAnEmptyPasswordIsRead) {
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty()) GTEST_SKIP() << "qpdf is not installed";
    const QString plain = path("open.pdf");
    // The page number comes in counted from 1, so the text at pages[1] below reads "Pagina 2".
    ASSERT_TRUE(written_pdf(plain, 2, [](QPainter &p, int page) {
        p.drawText(QPointF(40, 100), QString("Pagina %1 in geheimschrift").arg(page));
    }));
    struct Case {
        const char *user_password;
        TextProblem problem;
    };
    const Case cases[] = {{"", TextProblem::None}, {"geheim", TextProblem::Encrypted}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user_password);
        const QString encrypted = path(QString("aes256-%1.pdf").arg(c.user_password));
        // Both files are encrypted with the same owner password. What the reader makes of them
        // depends on the user password alone.
        ASSERT_EQ(QProcess::execute(qpdf, {"--encrypt", c.user_password, "eigenaar", "256", "--",
                                           plain, encrypted}),
                  0);
        const PdfText text = read_pdf_text(encrypted);
        EXPECT_EQ(text.problem, c.problem);
        if (c.problem == TextProblem::None) {
            ASSERT_EQ(text.pages.size(), 2);
            EXPECT_TRUE(text.pages[1].text.contains("Pagina 2 in geheimschrift"))
                << text.pages[1].text;
        }
    }
}

// The processes that hold a file open.
QList<int> processes_reading(const QString &file) {
    QList<int> out;
    // The entries in /proc name a file by its resolved path, and the comparison below is of plain
    // text, so links in the path of the temporary folder have to be resolved first.
    const QString target = QFileInfo(file).canonicalFilePath();
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int id = pid.toInt(&number);
        // /proc also holds folders that are no processes; a process has a number for a name.
        if (!number) continue;
        const QDir fds("/proc/" + pid + "/fd");
        // Each entry in this folder is a link from an open descriptor to its file. The descriptors
        // of another user's processes cannot be listed and so are passed over.
        for (const QString &fd :
             fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(fds.filePath(fd)) == target) out << id;
    }
    return out;
}

TEST_F(Fulltext, APdfThatTakesTooMuchMemoryOrTimeIsListedAndTheBuildGoesOn) {
    struct Case {
        const char *name;
        QByteArray bytes;
        int time_limit_ms;
        const char *reason;
    };
    const Case cases[] = {
        // Six million characters on one page: about 2 GB to read in full.
        {"0 geheugen.pdf", crammed_pdf(2000, 3000, 6, 7), 60'000, "te groot om te lezen"},
        // Lines as close as their letters are high: little memory, but minutes of layout; the
        // good file takes a fraction of the time limit.
        {"0 tijd.pdf", crammed_pdf(1000, 1000, 4, 4), 3'000, "te lang bezig (meer dan 3 s)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
#ifdef ZEMLO_SANITIZED
        // The reader's memory has no limit under the sanitizers (see the build's options).
        if (std::string_view(c.reason) == "te groot om te lezen") continue;
#endif
        // Cutting off ".pdf" gives each case a folder of its own, so the first file ends up as "0
        // geheugen/0 geheugen.pdf". The last part of the test uses that path again.
        const QString folder = path(c.name).chopped(4);
        const QStringList good = copy_pdfs(folder, 1);
        const QString pdf = folder + u'/' + c.name;
        write_bytes(pdf, c.bytes);
        // One reader: the good file comes after the bad one, to the same reader.
        const QString index_file = folder + ".db";
        const BuildOutcome outcome =
            build(index_file, folder, helper_program(), c.time_limit_ms, 1);
        ASSERT_TRUE(outcome.finished) << outcome.error;
        ASSERT_EQ(outcome.failed.size(), 1);
        EXPECT_EQ(outcome.failed[0].name + ": " + outcome.failed[0].reason,
                  QString(c.name) + ": " + c.reason);
        // The good file is still read: stopping or refusing the bad one does not take the rest of
        // the list with it.
        EXPECT_EQ(TextIndex(index_file).search(fts_query("fotografie")).file_count, 1);
        // Nothing is left reading it.
        QElapsedTimer timer;
        timer.start();
        // A process that is stopped gives up its open files only when the kernel has ended it, so
        // it gets up to five seconds for that.
        while (!processes_reading(pdf).isEmpty() && timer.elapsed() < 5'000)
            QThread::msleep(50);
        EXPECT_EQ(processes_reading(pdf), QList<int>());
    }

#ifdef ZEMLO_SANITIZED
    // The loop above has tested the time limit by now, also under the sanitizers. Only the
    // measuring of memory is passed over.
    GTEST_SKIP() << "the reader's memory has no limit under the sanitizers";
#endif
    // The reader's own answer, and the most memory it took for it: the limit holds whatever
    // the file would need.
    QProcess reader;
    reader.start(helper_program(), {});
    ASSERT_TRUE(reader.waitForStarted());
    // The file is still there from the loop above. A path is one line, and closing the input next
    // tells the reader that no more will come, so it answers and ends by itself.
    reader.write(QFile::encodeName(path("0 geheugen/0 geheugen.pdf")) + '\n');
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished(60'000));
    AnswerDecoder decoder;
    decoder.feed(reader.readAllStandardOutput());
    EXPECT_EQ(decoder.next(), (PdfText{TextProblem::TooLarge, {}}));
    rusage usage{};
    // RUSAGE_CHILDREN counts children that have ended and been waited for, so this has to come
    // after waitForFinished.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    // Kilobytes: the largest of this binary's children and their own, every reader so far.
    EXPECT_LT(usage.ru_maxrss, 1'000'000'000 / 1024);
}

// --- an index that heals itself ---------------------------------------------------------------

// The files whose text a search finds: every page holding `word`.
std::set<QString> files_with(const QString &index, const QString &word) {
    // `word` can be anything that may be typed: the tests below also pass a name in double quotes,
    // to have it searched for as a phrase.
    SearchOptions all;
    all.limit = 100000;
    TextIndex text(index);
    std::set<QString> out;
    for (const Hit &h : text.search(fts_query(word), all).hits)
        out.insert(h.file);
    return out;
}

// A reader that crashed, hung or answered badly said nothing about the file: the next update reads
// it again, changed or not, and until a reading succeeds the file keeps the text it had.
TEST_F(Fulltext, AFailureForAPassingReasonIsReadAgainAndTheEarlierTextStays) {
    struct Case {
        const char *what;
        QByteArray script;
    };
    const Case cases[] = {
        {"hangs", "while read line; do sleep 30; done\n"},
        {"dies", "read line\nexit 3\n"},
        {"killed", "read line\nkill -SEGV $$\n"},
        {"talks nonsense", "while read line; do printf 'onzin!!!'; done\n"},
    };
    QStringList pdfs = Demo::get().page_texts.keys();
    pdfs.sort();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = path(c.what);
        const QStringList names = copy_pdfs(folder, 2);
        const QString index = folder + ".db";
        // The real reader goes first, so the file has a text that the failing reader could make it
        // lose.
        ASSERT_TRUE(build(index, folder).finished);
        // The file changes: another issue's pages under its name, read by a reader that fails.
        const QString changed = names[0];
        const QString old_name = Demo::get().page_texts[changed][0].split('\n')[0];
        const QString other = pdfs.last();
        const QString new_name = Demo::get().page_texts[other][0].split('\n')[0];
        // The two names are what tells the old text from the new; if they were equal, the checks
        // below would prove nothing.
        ASSERT_NE(old_name, new_name);
        QFile::remove(folder + u'/' + changed);
        ASSERT_TRUE(QFile::copy(Demo::get().pdf_folder + other, folder + u'/' + changed));
        const QString failing = write_script(path(QString(c.what) + ".sh"), c.script);
        const BuildOutcome failed = build(index, folder, failing, 400, 1);
        ASSERT_TRUE(failed.finished) << failed.error;
        // Only the changed file is read, so only it can fail, although the failing reader would
        // have spoiled the others as well.
        ASSERT_EQ(failed.failed.size(), 1);
        EXPECT_EQ(failed.failed[0].name, changed);
        EXPECT_TRUE(files_with(index, '"' + old_name + '"').count(changed))
            << "the text it had stays";

        // The next update reads it again, though nothing changed since.
        const BuildOutcome again = build(index, folder);
        ASSERT_TRUE(again.finished) << again.error;
        // One file to read, though its size and time are those of the failed reading. After a
        // failure that lies in the file itself, such as damage, the total would be 0.
        EXPECT_EQ(again.progress.first(), qMakePair(0, 1));
        EXPECT_TRUE(again.failed.isEmpty());
        EXPECT_TRUE(files_with(index, '"' + new_name + '"').count(changed));
        EXPECT_FALSE(files_with(index, '"' + old_name + '"').count(changed));
    }
}

// Links to PDFs are followed, as the covers follow them; whatever else the folder holds under a PDF
// name is listed with why it was left out.
TEST_F(Fulltext, LinksAreFollowedAndWhatIsLeftOutIsListed) {
    const QString folder = path("pdf");
    const QString elsewhere = path("elders");
    const QStringList names = copy_pdfs(elsewhere, 1);
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(elsewhere + u'/' + names[0], folder + "/link.pdf"));
    // A link that leads to itself, then one to a file that does not exist and one to a folder:
    // three links that lead to no PDF, each to be listed with a reason.
    ASSERT_TRUE(QFile::link(folder + "/kring.pdf", folder + "/kring.pdf"));
    ASSERT_TRUE(QFile::link(path("weg.pdf"), folder + "/los.pdf"));
    ASSERT_TRUE(QFile::link(elsewhere, folder + "/naar map.pdf"));
    QDir().mkpath(folder + "/map.pdf");
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/fifo.pdf").constData(), 0600), 0);
    // A name that is no UTF-8: the bytes of Latin-1 "café".
    const QByteArray bad_name = QFile::encodeName(folder) + "/caf\xe9.pdf";
    {
        // Made with the system's own call, as a name passed through QString would be written as
        // proper UTF-8 and the odd byte would be lost.
        const int fd = ::open(bad_name.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const BuildOutcome outcome = build(index_path(), folder);
    ASSERT_TRUE(outcome.finished) << outcome.error;
    EXPECT_EQ(files_with(index_path(), "fotografie"), std::set<QString>({"link.pdf"}));
    QMap<QString, QString> listed;
    for (const FailedFile &f : outcome.failed)
        listed.insert(f.name, f.reason);
    // The five names below and the one that is no UTF-8. The good link is not among them.
    EXPECT_EQ(listed.size(), 6) << QStringList(listed.keys()).join(", ").toStdString();
    for (const char *name : {"kring.pdf", "los.pdf", "naar map.pdf", "map.pdf", "fifo.pdf"})
        EXPECT_FALSE(listed.value(name).isEmpty()) << name;
    // The name is recognised by its start and end only, because the byte in the middle has no
    // fixed form once the name is a QString.
    bool bad_listed = false;
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        if (it.key().startsWith("caf") && it.key().endsWith(".pdf")) bad_listed = true;
    EXPECT_TRUE(bad_listed) << "the file whose name is no UTF-8";
    // The listing is the index's: the page shows it again after a restart.
    EXPECT_EQ(TextIndex(index_path()).failed_files().size(), 6);
}

// A build that fails on a full disk leaves no log behind to keep the disk full, and the index as
// it was before the file it could not store.
TEST_F(Fulltext, ABuildThatFailsOnAFullDiskLeavesNoLogBehind) {
    const QString folder = path("pdf");
    copy_pdfs(folder, 12);
    // A first build on a disk with room measures how large the whole index gets. The size of the
    // disk that fills up is taken from it, so the test keeps its meaning when the demo grows or
    // shrinks.
    ASSERT_TRUE(build(path("ganse.db"), folder).finished);
    const qint64 whole = QFileInfo(path("ganse.db")).size();
    { TextIndex made(index_path()); }
    BuildOutcome outcome;
    {
        // Room for half of what the files' text takes.
        FullDiskVfs full(whole / 2);
        // The index was made before the disk got small, so it is the storing of files that fails
        // and not the creation. The small disk lasts for this block only; the checks after it open
        // the index under normal conditions.
        outcome = build(index_path(), folder, helper_program(), 60'000, 1);
    }
    EXPECT_FALSE(outcome.finished);
    EXPECT_FALSE(outcome.error.isEmpty());
    // A write-ahead log and a rollback journal are the two files SQLite may keep beside a database
    // while it writes.
    for (const char *ending : {"-wal", "-journal"})
        EXPECT_FALSE(QFile::exists(index_path() + ending))
            << ending << " would keep the disk full: " << QFileInfo(index_path() + ending).size();
    TextIndex text(index_path());
    // With room for about half, some files were stored and others were not. None at all would mean
    // that the failure had undone earlier work, and all twelve that the disk never filled up.
    EXPECT_GT(text.files().size(), 0) << "what was stored before stays";
    EXPECT_LT(text.files().size(), 12);
}

// Damage is noticed cheaply when the index opens, at the latest by the statement that meets it;
// either way it is an error that says the index is damaged and only making it again helps.
TEST_F(Fulltext, DamageIsNoticedAtOpeningOrByTheStatementThatMeetsIt) {
    const QString folder = path("pdf");
    const QStringList names = copy_pdfs(folder, 12);
    ASSERT_TRUE(build(index_path(), folder).finished);
    // Every word of every page: searched with their snippets, they read every page's text.
    QSet<QString> words;
    for (const QString &name : names)
        for (const QString &text : Demo::get().page_texts[name])
            words.unite(words_of(text));
    // page_text_content is the table in which FTS5 keeps the text itself, apart from the index of
    // words. Spoiling one of its pages leaves searching possible until the text of that page is
    // needed.
    const QList<qint64> leaves = fixture::leaf_pages(index_path(), "page_text_content");
    ASSERT_GE(leaves.size(), 3) << "the pages' texts take several pages";
    struct Case {
        const char *what;
        qint64 page;
        bool at_opening;
    };
    // Opening looks at the end of the texts but not at all of them. Damage in the middle is
    // therefore met later, by the search that needs that page.
    const Case cases[] = {{"the last page of the texts", leaves.last(), true},
                          {"a page of texts in the middle", leaves[leaves.size() / 2], false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QString(c.what) + ".db");
        // The build has closed the index, so the single file holds all of it and can be copied
        // without a log.
        ASSERT_TRUE(QFile::copy(index_path(), file));
        fixture::spoil_page(file, c.page);
        bool opened = false;
        try {
            TextIndex index(file);
            // Reached only if the constructor did not throw, so `opened` tells whether the damage
            // was found at opening or by a search.
            opened = true;
            SearchOptions all;
            all.limit = 100000;
            all.snippets = 100000;
            for (const QString &word : words)
                index.search(fts_query(word), all);
            ADD_FAILURE() << "no damage noticed";
        } catch (const IndexError &e) {
            // damaged() sets this apart from the other errors an index can give, so that a caller
            // knows that making it again is the way out.
            EXPECT_TRUE(e.damaged());
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains("beschadigd")) << message;
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(file))) << message;
        }
        EXPECT_EQ(opened, !c.at_opening);
    }
}

} // namespace
