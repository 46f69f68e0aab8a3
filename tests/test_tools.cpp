/*
 * Checks the demo archive generator from the outside, by reading the database back with SQL and
 * the PDF files as raw bytes. One default demo is written for the whole suite and shared by the
 * tests, while tests that need other options write their own demos into neighbouring folders of
 * the same temporary directory. The query helpers build on one another: a callback per row, then a
 * single number, a column of texts, and a dump of the tables for comparing two databases. Many of
 * the exact numbers below hold for the default options and seed, so a change to either shows up
 * here.
 */
#include "archive/pdf_names.h"
#include "db/db.h"
#include "demo_data.h"
#include "qt_print.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zemlo;

namespace {

// Runs one SELECT through the program's own read-only connection and calls back per row.
void each_row(const QString &database, const QString &sql,
              const std::function<void(const DbQuery &)> &row) {
    // Each call opens the database afresh and closes it at the end, so no connection from here
    // stays open on a file that a later write_demo replaces.
    DbConnection connection;
    connection.DatabaseName = database;
    DbQuery query(connection);
    query.SQL = QStringList{sql};
    query.Open();
    // The callback gets the query standing on the current row and has to copy out what it needs. A
    // failed ASSERT in a callback leaves that callback alone; the loop still goes on to the next
    // row. An empty result never calls it.
    for (query.First(); !query.Eof(); query.Next())
        row(query);
    query.Close();
    connection.Close();
}

// Gives -1 when the query returns no row, which no count can be mistaken for. With several rows
// the last would win, so callers pass aggregates that yield one row.
qint64 scalar(const QString &database, const QString &sql) {
    qint64 value = -1;
    each_row(database, sql, [&](const DbQuery &q) { value = q.asInt(0); });
    return value;
}

// Takes the first column and keeps the query's order, so checks on order rest on the ORDER BY in
// the SQL.
QStringList texts(const QString &database, const QString &sql) {
    QStringList out;
    each_row(database, sql, [&](const DbQuery &q) { out.append(q.asText(0)); });
    return out;
}

// One table for dump() to read. The column list is cut at a comma followed by one space, so that
// separator must be kept exactly, also where a long list is split over two literals.
struct Table {
    const char *name;
    const char *columns;
};

// Two databases count as equal when these columns are equal. A new table or column has to be added
// here before the same-seed tests can notice it.
const Table kTables[] = {
    {"zemlo_cover", "id_nr, zemlo_id, zemlo_cover, zemlo_naam"},
    {"zemlo_inhoud", "id_nr, zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, zemlo_sub, "
                     "zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur"},
    {"zemlo_auteur", "id_nr, zemlo_auteur"},
    {"zemlo_tag", "id_nr, zemlo_tag"},
    {"zemlo_forum", "zemlo_nr, zemlo_persoon, zemlo_nick"},
    {"zemlo_day", "zemlo_nr, zemlo_sd, zemlo_day_titel, zemlo_day_persoon, zemlo_day_nick"},
};

// Every row of every table as SQL literals (quote() tells NULL from '' and shows blobs).
QStringList dump(const QString &database) {
    // For "id_nr, zemlo_tag" the SQL becomes SELECT quote(id_nr) || '|' || quote(zemlo_tag), so a
    // row 7 with the tag Film reads 7|'Film'. Joining a bare NULL with || would turn the whole row
    // into NULL; quote() gives the word NULL instead.
    QStringList out;
    for (const Table &t : kTables) {
        QString select = QString(t.columns).replace(", ", ") || '|' || quote(");
        // The order by rowid makes the row order part of the comparison and keeps it the same from
        // run to run.
        select = QString("SELECT quote(%1) FROM %2 ORDER BY rowid").arg(select, t.name);
        // A heading per table keeps equal rows of neighbouring tables apart, and adds six lines to
        // the dump.
        out.append(QString("-- %1").arg(t.name));
        out += texts(database, select);
    }
    return out;
}

// Drops the outer ampersands and splits at the inner ones: "&Film&Muziek&" gives Film and Muziek.
// The value must have both outer signs; "&&" would give one empty item, so the caller checks the
// form first.
QStringList list_items(const QString &value) {
    return value.mid(1, value.size() - 2).split(u'&');
}

// Counts page objects in the raw file, without a PDF library; this works as long as they stand
// uncompressed in it. An unreadable file gives -1, which matches no expected page count.
int pdf_page_count(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    // Page objects are "/Type /Page" not followed by "s" (that is the page tree).
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    // Latin-1 turns every byte into one character, so the binary streams between the objects
    // cannot upset the decoding.
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// Owns the temporary directory and the demo in it for the whole suite. The tests share both
// through static members, so a test must leave the "demo" folder as it found it or it disturbs the
// ones that run later.
class DemoTest : public testing::Test {
  protected:
    // Runs once, before the first test. A failed ASSERT returns early and leaves demo_ null, which
    // SetUp then reports for each test.
    static void SetUpTestSuite() {
        // A process may have one application object, so one that exists already is kept.
        if (!QGuiApplication::instance()) {
            // The platform is chosen while the application object is built, so the variable has to
            // be set before that. A platform set from outside wins; otherwise no display is
            // needed.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Qt keeps referring to argc and argv for as long as the application object lives, so
            // they must not be locals of this call.
            static int argc = 1;
            static char name[] = "test_tools";
            static char *argv[] = {name, nullptr};
            new QGuiApplication(argc, argv); // lives for the whole binary
        }
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        // The demo goes into a subfolder, which leaves the rest of the temporary directory free
        // for the demos of single tests.
        demo_ = new demo::DemoResult(demo::write_demo(dir_->filePath("demo")));
    }
    // Deleting the directory object also removes from disk everything the tests wrote below it.
    // The pointers go back to null so that SetUp can tell a missing demo from a present one.
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }
    // Every test reads the shared demo; a failed set-up fails them instead of crashing.
    void SetUp() override { ASSERT_NE(demo_, nullptr) << "the shared demo was not written"; }
    // Usable once SetUpTestSuite has succeeded, since the pointer is followed without a check;
    // SetUp guards that for the test bodies.
    static const demo::DemoResult &demo() { return *demo_; }
    static QString db() { return demo_->database_path; }
    // Gives a path inside the temporary directory and creates nothing, so a test can also check
    // that a folder was not made.
    static QString folder(const QString &name) { return dir_->filePath(name); }

  private:
    static inline QTemporaryDir *dir_ = nullptr;
    static inline demo::DemoResult *demo_ = nullptr;
};

TEST_F(DemoTest, WritesTheFoldersAndReportsAbsolutePaths) {
    const QString root = QFileInfo(folder("demo")).absoluteFilePath();
    EXPECT_EQ(demo().database_path, root + "/zemlo_db/zemlo_db.db");
    EXPECT_EQ(demo().pdf_folder, root + "/pdf/");
    EXPECT_TRUE(QFileInfo(demo().database_path).isFile());
    EXPECT_TRUE(QFileInfo(demo().pdf_folder).isDir());
    const QDir par(root + "/par");
    EXPECT_TRUE(par.exists());
    // The generator makes the settings folder but leaves it empty; the setup file comes from
    // write_setup_file, a separate call.
    EXPECT_TRUE(par.isEmpty());
    // Nothing of this name may be left beside the finished database.
    EXPECT_FALSE(QFileInfo::exists(demo().database_path + ".building"));
}

TEST_F(DemoTest, DefaultDemoHasTheExpectedCounts) {
    // 120 regular issues and 3 specials.
    EXPECT_EQ(demo().issue_count, 123);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_cover"), 123);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_inhoud"), demo().entry_count);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_tag"), 60);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_auteur"), 30);
    // Entry numbers are unique over all issues, not just within one; forum and day rows refer to
    // an entry by this number alone.
    EXPECT_EQ(scalar(db(), "SELECT count(DISTINCT zemlo_nr) FROM zemlo_inhoud"),
              demo().entry_count);
    // The thinnest and the fullest issue meet 15 and 35 exactly, so these two checks fail if the
    // spread becomes wider or narrower.
    EXPECT_EQ(scalar(db(), "SELECT min(c) FROM (SELECT count(*) c FROM zemlo_inhoud "
                           "GROUP BY zemlo_naam)"),
              15);
    EXPECT_EQ(scalar(db(), "SELECT max(c) FROM (SELECT count(*) c FROM zemlo_inhoud "
                           "GROUP BY zemlo_naam)"),
              35);
    const qint64 forum = scalar(db(), "SELECT count(*) FROM zemlo_forum");
    EXPECT_GE(forum, 75);
    EXPECT_LE(forum, 90);
    const qint64 days = scalar(db(), "SELECT count(*) FROM zemlo_day");
    EXPECT_GE(days, 50);
    EXPECT_LE(days, 80);
}

TEST_F(DemoTest, IssuesAreNamedAndSortInPublicationOrder) {
    // zemlo_id is stored as text and so sorts character by character. The ids must be formed so
    // that this order is also the order of publication, or issue 120 would not come first.
    const QStringList names =
        texts(db(), "SELECT zemlo_naam FROM zemlo_cover ORDER BY zemlo_id DESC");
    ASSERT_EQ(names.size(), 123);
    EXPECT_EQ(names.first(), "Zemlo 120");
    EXPECT_EQ(names.last(), "Zemlo 1");
    // Regular issues newest first, with the three specials somewhere between them.
    QStringList regular, special;
    for (const QString &n : names)
        (n.startsWith("Special ") ? special : regular).append(n);
    ASSERT_EQ(regular.size(), 120);
    // Position 0 holds issue 120 and position 119 holds issue 1, with no number missing or
    // doubled.
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(regular[i], QString("Zemlo %1").arg(120 - i));
    EXPECT_EQ(special, QStringList({"Special 3", "Special 2", "Special 1"}));
    // The list runs from new to old, so a higher position means an older issue: Special 1 is older
    // than issue 100, and Special 3 is newer than issue 60.
    EXPECT_GT(names.indexOf("Special 1"), names.indexOf("Zemlo 100"));
    EXPECT_LT(names.indexOf("Special 3"), names.indexOf("Zemlo 60"));

    EXPECT_EQ(scalar(db(), "SELECT count(DISTINCT zemlo_id) FROM zemlo_cover"), 123);
    // Entries carry exactly their issue's id and name.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_inhoud i LEFT JOIN zemlo_cover c "
                           "ON c.zemlo_id = i.zemlo_id AND c.zemlo_naam = i.zemlo_naam "
                           "WHERE c.id_nr IS NULL"),
              0);
    EXPECT_EQ(scalar(db(), "SELECT count(DISTINCT zemlo_naam) FROM zemlo_inhoud"), 123);
}

TEST_F(DemoTest, ColumnsHoldTheirDeclaredKinds) {
    // SQLite keeps a storage class per value, not per column, so the declared type proves little
    // and typeof() has to be asked of each row.
    struct Case {
        const char *table;
        const char *column;
        const char *type; // the only storage class besides NULL
        bool nulls_expected;
    };
    const Case cases[] = {
        {"zemlo_cover", "zemlo_id", "text", false},
        {"zemlo_cover", "zemlo_cover", "blob", false},
        {"zemlo_cover", "zemlo_naam", "text", false},
        {"zemlo_inhoud", "zemlo_nr", "integer", false},
        {"zemlo_inhoud", "zemlo_van", "integer", false},
        {"zemlo_inhoud", "zemlo_tot", "integer", true},
        {"zemlo_inhoud", "zemlo_sub", "text", false},
        {"zemlo_inhoud", "zemlo_titel", "text", false},
        {"zemlo_inhoud", "zemlo_desc", "text", true},
        {"zemlo_inhoud", "zemlo_tag", "text", true},
        {"zemlo_inhoud", "zemlo_auteur", "text", false},
        {"zemlo_forum", "zemlo_nr", "integer", false},
        {"zemlo_day", "zemlo_nr", "integer", false},
        {"zemlo_day", "zemlo_sd", "text", false},
        {"zemlo_day", "zemlo_day_titel", "text", false},
        {"zemlo_day", "zemlo_day_persoon", "text", false},
        {"zemlo_day", "zemlo_day_nick", "text", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // NULL is let through here for every column, because the check below counts NULLs
        // separately and gives a clearer message.
        EXPECT_EQ(scalar(db(), QString("SELECT count(*) FROM %1 WHERE typeof(%2) NOT IN ('%3', "
                                       "'null')")
                                   .arg(c.table, c.column, c.type)),
                  0);
        const qint64 nulls = scalar(
            db(), QString("SELECT count(*) FROM %1 WHERE %2 IS NULL").arg(c.table, c.column));
        if (c.nulls_expected) {
            EXPECT_GT(nulls, 0) << "a few NULLs belong in the demo";
            EXPECT_LT(nulls, 100) << "but only a few";
        } else {
            EXPECT_EQ(nulls, 0);
        }
    }
}

TEST_F(DemoTest, PagesIncreaseThroughEachIssue) {
    // These carry over from row to row. The check relies on id_nr keeping an issue's rows together
    // and in page order, since last_end starts again whenever the name changes.
    QString issue;
    int last_end = 0, rows = 0, single = 0, ranges = 0, zero = 0;
    each_row(db(), "SELECT zemlo_naam, zemlo_van, zemlo_tot FROM zemlo_inhoud ORDER BY id_nr",
             [&](const DbQuery &q) {
                 const QString name = q.asText(0);
                 const int van = int(q.asInt(1));
                 const int tot = int(q.asInt(2)); // NULL reads as 0
                 if (name != issue) {
                     issue = name;
                     last_end = 0;
                 }
                 // With last_end at 0 this also demands that an issue's first entry starts on page
                 // 1 or later.
                 ASSERT_GT(van, last_end) << name.toStdString() << " page " << van;
                 if (tot == 0) {
                     ++single;
                     // As a number, a stored 0 and a NULL look the same; the text tells them
                     // apart.
                     zero += q.asText(2) == "0";
                 } else {
                     ASSERT_GT(tot, van) << name.toStdString() << " page " << van;
                     ++ranges;
                 }
                 // An entry on pages 4 to 7 makes the next one start at 8 or later; a single page
                 // 8, with end 0, makes it start at 9 or later.
                 last_end = tot > 0 ? tot : van;
                 ++rows;
             });
    // A failed ASSERT in the callback leaves before the row is counted, so the total falls short
    // then as well.
    EXPECT_EQ(rows, demo().entry_count);
    EXPECT_GT(single, 0);
    EXPECT_GT(ranges, 0);
    EXPECT_GT(zero, 0) << "single pages are stored as 0";
}

TEST_F(DemoTest, ListsUseTheAmpersandFormWithVocabularyItems) {
    const QStringList keywords = texts(db(), "SELECT zemlo_tag FROM zemlo_tag");
    const QStringList authors = texts(db(), "SELECT zemlo_auteur FROM zemlo_auteur");
    // The lists are compared item by item, so the tables must hold the vocabulary in its own
    // order, not merely the same words.
    EXPECT_EQ(keywords, demo::keyword_vocabulary());
    EXPECT_EQ(authors, demo::author_vocabulary());
    EXPECT_TRUE(keywords.contains("Mens en dier"));
    // An item with an apostrophe, which has to come through the SQL unchanged.
    EXPECT_TRUE(keywords.contains("Foto's van de maand"));

    struct Case {
        const char *column;
        QStringList vocabulary;
    };
    const Case cases[] = {{"zemlo_tag", keywords}, {"zemlo_auteur", authors}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QSet<QString> known(c.vocabulary.begin(), c.vocabulary.end());
        // The set drops doubles, so the sizes agree when no item occurs twice.
        EXPECT_EQ(known.size(), c.vocabulary.size()) << "vocabulary items are unique";
        // An ampersand inside an item would split it in two when a list is read back.
        for (const QString &item : c.vocabulary)
            EXPECT_FALSE(item.contains('&') || item.trimmed() != item || item.isEmpty())
                << item.toStdString();
        QSet<QString> used;
        int multi = 0;
        each_row(db(), QString("SELECT %1 FROM zemlo_inhoud WHERE %1 IS NOT NULL").arg(c.column),
                 [&](const DbQuery &q) {
                     const QString value = q.asText(0);
                     // list_items depends on this form. Three characters are the least that leaves
                     // room for an item between the two signs.
                     ASSERT_TRUE(value.size() >= 3 && value.startsWith('&') && value.endsWith('&'))
                         << value.toStdString();
                     const QStringList items = list_items(value);
                     multi += items.size() > 1;
                     for (const QString &item : items) {
                         EXPECT_TRUE(known.contains(item)) << value.toStdString();
                         used.insert(item);
                     }
                     EXPECT_EQ(QSet<QString>(items.begin(), items.end()).size(), items.size())
                         << "no item twice in " << value.toStdString();
                 });
        EXPECT_GT(multi, 0) << "some entries have more than one item";
        // More than 30 of the 60 keywords and more than 15 of the 30 authors must turn up in some
        // entry.
        EXPECT_GT(used.size(), c.vocabulary.size() / 2) << "the lists draw on the whole vocabulary";
    }
}

TEST_F(DemoTest, TextsVaryInLengthAndLayout) {
    const QStringList descriptions =
        texts(db(), "SELECT zemlo_desc FROM zemlo_inhoud WHERE zemlo_desc IS NOT NULL");
    int with_break = 0, with_double_space = 0, long_ones = 0, short_ones = 0;
    for (const QString &d : descriptions) {
        // Line breaks and double spaces are wanted in the stored text. The PDF test evens them out
        // with simplified() before it looks for a description on a page.
        with_break += d.contains('\n');
        with_double_space += d.contains("  ");
        long_ones += d.size() >= 300;
        // Lengths from 40 to 299 count as neither long nor short; the test asks for both ends to
        // occur, not for a balance.
        short_ones += d.size() < 40;
        EXPECT_LE(d.size(), 600);
    }
    EXPECT_GT(with_break, 0);
    EXPECT_GT(with_double_space, 0);
    EXPECT_GT(long_ones, 0);
    EXPECT_GT(short_ones, 0);
    EXPECT_GT(scalar(db(), "SELECT count(DISTINCT zemlo_sub) FROM zemlo_inhoud"), 10);
    EXPECT_GT(scalar(db(), "SELECT count(DISTINCT zemlo_titel) FROM zemlo_inhoud"), 100);
}

TEST_F(DemoTest, ForumAndDayRowsReferToEntriesExceptOneOrphan) {
    // Exactly one forum row points at no entry. NOT IN would find nothing if the inner list held a
    // NULL; the test of the column kinds makes sure that zemlo_nr has none.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_forum WHERE zemlo_nr NOT IN "
                           "(SELECT zemlo_nr FROM zemlo_inhoud)"),
              1);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_day WHERE zemlo_nr NOT IN "
                           "(SELECT zemlo_nr FROM zemlo_inhoud)"),
              0);
    // The program's own joins work: no ambiguous column, every joined row listed.
    const qint64 forum = scalar(db(), "SELECT count(*) FROM zemlo_forum");
    // USING merges the two zemlo_nr columns into one, so the bare name is not ambiguous. The inner
    // join drops the orphan, hence one row less; a doubled entry number would add rows and break
    // the count too.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM (SELECT zemlo_id, zemlo_naam, zemlo_nr, "
                           "zemlo_van, zemlo_tot, zemlo_titel, zemlo_persoon, zemlo_nick FROM "
                           "zemlo_forum INNER JOIN zemlo_inhoud USING (zemlo_nr))"),
              forum - 1);
    const qint64 days = scalar(db(), "SELECT count(*) FROM zemlo_day");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM (SELECT zemlo_id, zemlo_naam, zemlo_nr, "
                           "zemlo_van, zemlo_tot, zemlo_titel, zemlo_day_persoon, "
                           "zemlo_day_nick, zemlo_sd, zemlo_day_titel FROM zemlo_day INNER JOIN "
                           "zemlo_inhoud USING (zemlo_nr))"),
              days);
    // Shooting days are reported by entries about them.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM zemlo_day JOIN zemlo_inhoud USING (zemlo_nr) "
                           "WHERE zemlo_sub <> 'Shooting Day'"),
              0);
    EXPECT_GT(scalar(db(), "SELECT count(DISTINCT zemlo_nr) FROM zemlo_day"), 4);
}

TEST_F(DemoTest, CoversDecodeInTheirStoredForms) {
    int bare_jpeg = 0, headed_jpeg = 0, png = 0;
    each_row(db(), "SELECT zemlo_naam, zemlo_cover FROM zemlo_cover", [&](const DbQuery &q) {
        const QString name = q.asText(0);
        // A copy that can be changed, because the header of one form has to be cut off before
        // decoding.
        QByteArray blob = q.asBlob(1);
        SCOPED_TRACE(name.toStdString());
        const char *format = nullptr;
        // The length is given because the prefix holds zero bytes: read as a plain C string it
        // would end after its first byte, and the comparison would look at that byte alone.
        if (blob.startsWith(QByteArray("\x03\0\0\0jpg", 7))) {
            blob.remove(0, 7);
            // What follows the header must be a complete JPEG, beginning with the usual two start
            // bytes.
            ASSERT_TRUE(blob.startsWith("\xFF\xD8"));
            format = "JPG";
            ++headed_jpeg;
        } else if (blob.startsWith("\x89PNG")) {
            format = "PNG";
            ++png;
        } else {
            ASSERT_TRUE(blob.startsWith("\xFF\xD8")) << "a bare JPEG";
            ++bare_jpeg;
        }
        QImage image;
        ASSERT_TRUE(image.loadFromData(blob, format));
        EXPECT_EQ(image.size(), QSize(110, 150));
        // Not a blank picture: the title band and the background differ.
        EXPECT_NE(image.pixel(55, 5), image.pixel(5, 80));
    });
    EXPECT_EQ(png, 1);
    EXPECT_EQ(headed_jpeg, 3);
    // All but the three with a header and the one PNG: 119.
    EXPECT_EQ(bare_jpeg, 123 - 4);
    // Backgrounds differ from issue to issue.
    EXPECT_GT(scalar(db(), "SELECT count(DISTINCT zemlo_cover) FROM zemlo_cover"), 120);
}

TEST_F(DemoTest, PdfFilesMatchTheIssuesWithPdf) {
    const QStringList with_pdf = demo().issues_with_pdf;
    // Ascending ids, so oldest first, the order that issues_with_pdf is compared with at the end.
    const QStringList all = texts(db(), "SELECT zemlo_naam FROM zemlo_cover ORDER BY zemlo_id");
    ASSERT_EQ(all.size(), 123);
    EXPECT_TRUE(with_pdf.contains("Zemlo 120")) << "the newest issue has its PDF";
    // 123 * 8 / 10 is 98 in whole numbers, so at least 99 issues must have a PDF.
    EXPECT_GT(with_pdf.size(), all.size() * 8 / 10);
    EXPECT_LT(with_pdf.size(), all.size()) << "some PDFs are missing, so the marks show";

    QSet<QString> expected;
    for (const QString &name : all) {
        const QString file = demo().pdf_folder + pdf_file_name(name);
        // Checks both ways: a listed issue has its file, and an issue that is not listed has none.
        EXPECT_EQ(QFileInfo::exists(file), with_pdf.contains(name)) << name.toStdString();
        if (with_pdf.contains(name)) expected.insert(pdf_file_name(name));
    }
    const QStringList present = QDir(demo().pdf_folder).entryList(QDir::Files);
    // Compared as sets because the directory lists its files by name, not by publication.
    EXPECT_EQ(QSet<QString>(present.begin(), present.end()), expected) << "no stray files";
    // In publication order, as the list says.
    QStringList ordered;
    for (const QString &name : all)
        if (with_pdf.contains(name)) ordered.append(name);
    EXPECT_EQ(with_pdf, ordered);
}

TEST_F(DemoTest, PdfHasOnePagePerIssuePage) {
    // The newest issue, and the thinnest issue with a PDF, which stays under the 60-page cap.
    QHash<QString, int> last_page;
    // SQLite's max() with two arguments is NULL as soon as one of them is. Without ifnull, an
    // entry with a NULL end page would drop out, and its start page with it.
    each_row(db(),
             "SELECT zemlo_naam, max(max(zemlo_van, ifnull(zemlo_tot, 0))) FROM zemlo_inhoud "
             "GROUP BY zemlo_naam",
             [&](const DbQuery &q) { last_page.insert(q.asText(0), int(q.asInt(1))); });
    QString thinnest = demo().issues_with_pdf.first();
    for (const QString &name : demo().issues_with_pdf)
        if (last_page.value(name) < last_page.value(thinnest)) thinnest = name;
    // Makes sure that one of the two issues below is shorter than the cap, so that the page count
    // is tested both with and without the cut.
    ASSERT_LT(last_page.value(thinnest), 60);
    // value() gives 0 for an unknown name, so this also shows that the issue was found.
    ASSERT_GT(last_page.value("Zemlo 120"), 0);

    for (const QString &name : {QString("Zemlo 120"), thinnest}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = demo().pdf_folder + pdf_file_name(name);
        // Runs at once; a file that cannot be opened gives an empty array, which fails the
        // comparison below.
        const QByteArray head = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
        }();
        EXPECT_EQ(head, "%PDF-");
        // An issue whose last page is 44 gets 44 pages; one that runs to page 84 stops at 60.
        EXPECT_EQ(pdf_page_count(path), std::min(last_page.value(name), 60));
    }
}

// Magazine pages: A4, every page with a photo, the photos JPEGs stored once however often they
// are shown (which keeps writing quick), some megabytes for 60 pages, and pages full of text.
TEST_F(DemoTest, PdfsAreA4MagazinesWithPhotosStoredOnce) {
    const QString file = pdf_file_name("Zemlo 120");
    const QString path = demo().pdf_folder + file;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString latin1 = QString::fromLatin1(bytes);
    const int pages = pdf_page_count(path);
    ASSERT_EQ(pages, 60);
    // A4 in whole points, with or without zeros after the point: "595 842" and "595.000 842.000"
    // both match.
    static const QRegularExpression a4(
        QStringLiteral("/MediaBox \\[0 0 595(\\.0+)? 842(\\.0+)?\\]"));
    EXPECT_EQ(latin1.count(a4), pages);

    const qsizetype images = bytes.count("/Subtype /Image");
    // Equal counts mean one JPEG stream for each picture object.
    EXPECT_EQ(bytes.count("/Filter /DCTDecode"), images) << "every picture a JPEG";
    EXPECT_GE(images, 2);
    EXPECT_LE(images, 6);
    // The pages' resources name the pictures they show.
    static const QRegularExpression shown(QStringLiteral("/Im\\d+ (\\d+) 0 R"));
    QSet<QString> distinct;
    int shows = 0;
    // The loop header counts each showing, while the set keeps the object numbers. One photo shown
    // on sixty pages adds sixty to shows and one to distinct.
    for (auto it = shown.globalMatch(latin1); it.hasNext(); ++shows)
        distinct.insert(it.next().captured(1));
    EXPECT_GE(shows, pages);
    // Every stored picture is shown somewhere, and no page names a picture that is not stored.
    EXPECT_EQ(distinct.size(), images);

    // Between 1 and 8 MiB.
    EXPECT_GT(bytes.size(), 1 << 20);
    EXPECT_LT(bytes.size(), 8 << 20);
    int full = 0;
    // Adds one for a page of more than 400 words. The words come from the texts the generator
    // reports, not from the PDF itself; with 60 pages, at least 31 must be that full.
    for (const QString &text : demo().page_texts.value(file))
        full +=
            text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size() > 400;
    EXPECT_GT(full, pages / 2) << "most pages hold hundreds of words";
}

// The pages carry text that search can find: each entry's title on its pages, its description
// on its first page, filler sentences, and "fotografie" broken over two lines on page 2.
TEST_F(DemoTest, PdfPagesCarryTheEntriesAndFillerText) {
    ASSERT_EQ(demo().page_texts.size(), QDir(demo().pdf_folder).entryList(QDir::Files).size());
    QHash<QString, QString> file_issue; // the issue whose pages a file holds: the newest
    // insert replaces an earlier value, and the list runs from old to new, so the newer issue
    // stays if two names lead to the same file.
    for (const QString &name : demo().issues_with_pdf)
        file_issue.insert(pdf_file_name(name), name);
    static const QRegularExpression broken_word(QStringLiteral("\\bfotografie\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    int accented = 0, checked = 0;
    for (auto it = demo().page_texts.begin(); it != demo().page_texts.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QStringList &pages = it.value();
        EXPECT_EQ(pages.size(), pdf_page_count(demo().pdf_folder + it.key()));
        for (int p = 0; p < pages.size(); ++p) {
            // The first line of a page is the issue's name and the last its page number, counted
            // from 1 while p counts from 0.
            const QStringList lines = pages[p].split('\n');
            EXPECT_EQ(lines.first(), file_issue.value(it.key()));
            EXPECT_EQ(lines.last(), QString::number(p + 1));
            EXPECT_EQ(pages[p].contains(broken_word), false) << "only written broken";
            accented += pages[p].contains(QString::fromUtf8("é")) || pages[p].contains("ë");
        }
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(pages[1].contains(QString("foto-\ngrafie:")));
        EXPECT_EQ(demo::kBrokenWordPage, 2);
        // Each entry within the PDF: title on its pages, description on its first.
        each_row(
            db(),
            QString("SELECT zemlo_van, zemlo_tot, zemlo_titel, ifnull(zemlo_desc, '') FROM "
                    "zemlo_inhoud WHERE zemlo_naam = '%1' AND zemlo_van <= %2")
                .arg(file_issue.value(it.key()))
                .arg(pages.size()),
            [&](const DbQuery &q) {
                const int first = int(q.asInt(0));
                // A single page has end 0 or NULL, which reads as 0, so the larger of the two
                // numbers is its start. An entry on pages 58 to 63 of a PDF cut at 60 is looked
                // for on 58 to 60.
                const int last = std::min(int(std::max(q.asInt(1), q.asInt(0))), int(pages.size()));
                const QString title = q.asText(2).simplified();
                for (int p = first; p <= last; ++p)
                    EXPECT_TRUE(QString(pages[p - 1]).replace('\n', ' ').contains(title))
                        << title.toStdString() << " on page " << p;
                // Lines on the page are broken to fit its width, so the breaks become spaces
                // before the search. A missing description is an empty text, which every page
                // contains.
                EXPECT_TRUE(
                    QString(pages[first - 1]).replace('\n', ' ').contains(q.asText(3).simplified()))
                    << "description on page " << first;
                ++checked;
            });
    }
    // Without this, a query that matched no entries would let the checks in the callback pass
    // unseen.
    EXPECT_GT(checked, demo().entry_count / 2);
    EXPECT_GT(accented, 100);
}

TEST_F(DemoTest, PageTextsDependOnlyOnTheSeed) {
    demo::DemoOptions small;
    small.issues = 3;
    small.specials = 0;
    // Two folders with the same options, so a text that depended on its path or on chance would
    // differ.
    const demo::DemoResult a = demo::write_demo(folder("text_a"), small);
    const demo::DemoResult b = demo::write_demo(folder("text_b"), small);
    EXPECT_FALSE(a.page_texts.isEmpty());
    EXPECT_TRUE(a.page_texts == b.page_texts);
    small.seed = 99;
    const demo::DemoResult c = demo::write_demo(folder("text_c"), small);
    EXPECT_FALSE(a.page_texts == c.page_texts);
    // Page texts are reported for PDFs that are written, so without PDFs there are none.
    small.pdfs = false;
    EXPECT_TRUE(demo::write_demo(folder("text_d"), small).page_texts.isEmpty());
}

// Fewer pages make shorter PDFs of the same issues and leave the database as it is.
TEST_F(DemoTest, FewerPdfPagesShortenThePdfsOnly) {
    demo::DemoOptions options;
    options.issues = 6;
    options.specials = 1;
    const demo::DemoResult full = demo::write_demo(folder("pages_60"), options);
    options.pdf_pages = 4;
    const demo::DemoResult short_ = demo::write_demo(folder("pages_4"), options);
    // The page limit must not change any choice made for the database, such as the entries' page
    // numbers, even where these lie beyond the shortened PDF.
    EXPECT_TRUE(dump(full.database_path) == dump(short_.database_path));
    EXPECT_EQ(short_.issues_with_pdf, full.issues_with_pdf);
    ASSERT_EQ(short_.page_texts.keys().size(), full.page_texts.keys().size());
    bool longer = false;
    for (auto it = full.page_texts.begin(); it != full.page_texts.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QStringList &pages = short_.page_texts.value(it.key());
        // A PDF of 60 pages comes out with 4, while one of 3 would keep its 3. The type is named
        // because size() and the literal 4 differ in type.
        EXPECT_EQ(pages.size(), std::min<qsizetype>(it.value().size(), 4));
        EXPECT_EQ(pdf_page_count(short_.pdf_folder + it.key()), pages.size());
        // Remembers whether any full PDF was longer than the limit; if none was, the comparisons
        // above would show nothing about shortening.
        longer |= it.value().size() > 4;
    }
    EXPECT_TRUE(longer) << "the full PDFs have more than four pages";
}

TEST_F(DemoTest, SameSeedGivesTheSameDatabaseAndAnotherSeedDoesNot) {
    const QStringList first = dump(db());
    // The entries and covers alone make this many lines, so two dumps cannot be equal merely by
    // being empty.
    ASSERT_GT(first.size(), demo().entry_count + 123);

    // PDFs off must not shift anything in the database.
    demo::DemoOptions same;
    same.pdfs = false;
    const demo::DemoResult again = demo::write_demo(folder("again"), same);
    EXPECT_TRUE(first == dump(again.database_path)) << "same seed, different database";
    // With PDFs off, not even an empty folder is made.
    EXPECT_FALSE(QFileInfo::exists(again.pdf_folder));
    EXPECT_TRUE(again.issues_with_pdf.isEmpty());

    // Copied from the options above, so the seed is the single difference between the two
    // databases.
    demo::DemoOptions other = same;
    other.seed = 26;
    const demo::DemoResult different = demo::write_demo(folder("other"), other);
    EXPECT_FALSE(first == dump(different.database_path));
}

TEST_F(DemoTest, WritingAgainReplacesTheDatabaseAndThePdfs) {
    demo::DemoOptions small;
    small.issues = 22;
    small.specials = 0;
    small.entries = 200; // thin issues keep the PDFs short
    small.seed = 3;
    const QString where = folder("replace");
    const demo::DemoResult first = demo::write_demo(where, small);
    small.issues = 21;
    small.seed = 2;
    const demo::DemoResult second = demo::write_demo(where, small);
    EXPECT_EQ(scalar(second.database_path, "SELECT count(*) FROM zemlo_cover"), 21);
    // The seeds are picked so that the second run leaves out issues the first one had.
    QStringList dropped;
    // Zemlo 22 is left out because the second archive has no such issue. What remains are issues
    // of both archives whose PDF belongs to the first run alone.
    for (const QString &name : first.issues_with_pdf)
        if (!second.issues_with_pdf.contains(name) && name != "Zemlo 22") dropped.append(name);
    // Without such an issue, the loop below could not tell a replaced folder from one that was
    // merely added to.
    ASSERT_FALSE(dropped.isEmpty());
    for (int i = 1; i <= 21; ++i) {
        const QString name = QString("Zemlo %1").arg(i);
        EXPECT_EQ(QFileInfo::exists(second.pdf_folder + pdf_file_name(name)),
                  second.issues_with_pdf.contains(name))
            << name.toStdString();
    }
}

TEST_F(DemoTest, EntriesOptionSpreadsTheTotalOverAllIssues) {
    struct Case {
        int issues, specials, entries;
    };
    // The second case has fewer entries than issues, the third is the smallest archive, and the
    // others do not divide evenly.
    const Case cases[] = {{10, 2, 1000}, {10, 0, 7}, {1, 0, 1}, {50, 3, 5003}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.issues << " issues, " << c.specials << " specials, "
                                        << c.entries << " entries");
        demo::DemoOptions options;
        options.issues = c.issues;
        options.specials = c.specials;
        options.entries = c.entries;
        options.pdfs = false;
        const demo::DemoResult r = demo::write_demo(
            folder(QString("scale_%1_%2_%3").arg(c.issues).arg(c.specials).arg(c.entries)),
            options);
        EXPECT_EQ(r.issue_count, c.issues + c.specials);
        EXPECT_EQ(r.entry_count, c.entries);
        EXPECT_EQ(scalar(r.database_path, "SELECT count(*) FROM zemlo_inhoud"), c.entries);
        EXPECT_EQ(scalar(r.database_path, "SELECT count(*) FROM zemlo_cover"),
                  c.issues + c.specials);
        EXPECT_EQ(scalar(r.database_path, "SELECT count(DISTINCT zemlo_nr) FROM zemlo_inhoud"),
                  c.entries);
        // Evenly spread, and the newest issue is never left empty.
        const qint64 most = scalar(r.database_path, "SELECT max(c) FROM (SELECT count(*) c FROM "
                                                    "zemlo_inhoud GROUP BY zemlo_naam)");
        // The division rounds up: 1000 entries over 12 issues give at most 84 each, and 5003 over
        // 53 give at most 95.
        EXPECT_EQ(most, (c.entries + c.issues + c.specials - 1) / (c.issues + c.specials));
        // Seven entries over ten issues leave three issues empty, but the highest id that has an
        // entry must still be the newest issue's.
        EXPECT_EQ(texts(r.database_path, "SELECT zemlo_naam FROM zemlo_inhoud ORDER BY "
                                         "zemlo_id DESC LIMIT 1"),
                  QStringList{QString("Zemlo %1").arg(c.issues)});
        EXPECT_EQ(scalar(r.database_path, "SELECT count(*) FROM zemlo_forum WHERE zemlo_nr "
                                          "NOT IN (SELECT zemlo_nr FROM zemlo_inhoud)"),
                  1);
    }
}

TEST_F(DemoTest, RefusesOptionsOutOfRange) {
    struct Case {
        // Rows that give three values keep the page limit at 60, so it is not what they are
        // refused for.
        int issues, specials, entries, pdf_pages = 60;
    };
    const Case cases[] = {
        {0, 3, 0},    {-1, 3, 0},    {demo::kMaxIssues + 1, 0, 0},     {5, -1, 0}, {5, 0, -1},
        {5, 0, 0, 0}, {5, 0, 0, -1}, {5, 0, 0, demo::kMaxPdfPages + 1}};
    for (const Case &c : cases) {
        demo::DemoOptions options;
        options.issues = c.issues;
        options.specials = c.specials;
        options.entries = c.entries;
        options.pdf_pages = c.pdf_pages;
        // The page limit is checked even when no PDFs are to be written.
        options.pdfs = false;
        const QString where = folder("refused");
        EXPECT_THROW(demo::write_demo(where, options), std::runtime_error)
            << c.issues << " " << c.specials << " " << c.entries << " " << c.pdf_pages;
        // The cases share one folder, which must still be missing after each of them: the options
        // have to be refused before anything is created.
        EXPECT_FALSE(QFileInfo::exists(where)) << "nothing written";
    }
}

TEST_F(DemoTest, SetupFilePointsAtThePdfFolder) {
    struct Case {
        QString given;
        QString expected_folder;
    };
    const QString pdf = folder("demo/pdf");
    // None, one or two slashes at the end all have to come out as exactly one.
    const Case cases[] = {
        {pdf + "/", pdf + "/"},
        {pdf, pdf + "/"},
        {pdf + "//", pdf + "/"},
    };
    const QString settings = folder("settings/par");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // From the second case on the file exists already, so replacing has to be asked for.
        demo::write_setup_file(settings, "zemlo_index", c.given, true);
        // The program's name runs straight into the fixed ending, with nothing between them.
        QFile file(settings + "/zemlo_indexzemlo_parameters.def");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The whole text is compared, so the order of the lines, the empty values and the final
        // line break are all fixed here.
        EXPECT_EQ(text, "Setup-data PDF-zemlo-bestanden\n"
                        "plaats 1:" +
                            c.expected_folder +
                            "\n"
                            "pdf-lezer:\n"
                            "parameter 1:\n"
                            "parameter 2:\n"
                            "pdf_ok:on\n"
                            "pdf_weergave:ingebouwd\n");
    }
    // A relative folder becomes absolute (the file is replaced only when asked).
    const QString old = QDir::currentPath();
    // The current directory belongs to the whole process. It is set back right after the call,
    // before any check that could leave the test early.
    ASSERT_TRUE(QDir::setCurrent(folder("demo")));
    demo::write_setup_file(settings, "x", "pdf");
    QDir::setCurrent(old);
    QFile file(settings + "/xzemlo_parameters.def");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(lines[1], "plaats 1:" + QFileInfo(folder("demo/pdf")).absoluteFilePath() + "/");
}

// A user's real setup file (reader, templates, folder) is never lost to the demo's.
TEST_F(DemoTest, AnExistingSetupFileIsKeptUnlessReplacingIsAsked) {
    const QString settings = folder("kept/par");
    const QString setup = settings + "/zemlo_indexzemlo_parameters.def";
    // Differs from the demo's own file in several lines, so a partial overwrite would show as well
    // as a full one.
    const QByteArray users = "Setup-data PDF-zemlo-bestanden\nplaats 1:/mijn/pdf/\n"
                             "pdf-lezer:/usr/bin/okular\nparameter 1:\nparameter 2:-p #\n"
                             "pdf_ok:on\n";
    // A failed ASSERT returns from this lambda, not from the test; the comparisons of the contents
    // then catch a file that was not written.
    const auto write_users = [&] {
        QDir().mkpath(settings);
        QFile file(setup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(users);
    };
    const auto contents = [&] {
        QFile file(setup);
        return QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    };
    write_users();
    EXPECT_THROW(demo::write_setup_file(settings, "zemlo_index", folder("demo/pdf")),
                 std::runtime_error);
    // Compared after the exception, since a refusal must also come before the file is opened for
    // writing.
    EXPECT_EQ(contents(), QString::fromUtf8(users));
    demo::write_setup_file(settings, "zemlo_index", folder("demo/pdf"), true);
    EXPECT_TRUE(contents().contains("plaats 1:" + folder("demo/pdf") + "/"));

    // The run command writes the demo archive but keeps the setup file it finds.
    write_users();
    // The folder above "par", so the script finds the user's setup file where the program would
    // keep it.
    const QString bin = folder("kept");
    // The script gets the generator under this name in the program's folder; a link does without a
    // copy.
    ASSERT_TRUE(QFile::link(QStringLiteral(ZEMLO_DEMO_EXE), bin + "/zemlo_demo"));
    QProcess script;
    script.start("bash", {QStringLiteral(ZEMLO_SOURCE_DIR "/scripts/demo.sh"), bin,
                          folder("kept/run"), "--issues", "3"});
    // Two minutes at most; a script that hangs fails the test here.
    ASSERT_TRUE(script.waitForFinished(120000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(folder("kept/run/zemlo_db/zemlo_db.db")));
    EXPECT_EQ(contents(), QString::fromUtf8(users));
    // The options after the folders reach the generator: three issues and the three specials.
    EXPECT_EQ(scalar(folder("kept/run/zemlo_db/zemlo_db.db"), "SELECT count(*) FROM zemlo_cover"),
              6);

    // Without a setup file it writes the demo's.
    QFile::remove(setup);
    // The same command once more, into the archive folder that the first run filled, so the
    // missing setup file is the difference that counts.
    script.start("bash", {QStringLiteral(ZEMLO_SOURCE_DIR "/scripts/demo.sh"), bin,
                          folder("kept/run"), "--issues", "3"});
    ASSERT_TRUE(script.waitForFinished(120000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    EXPECT_TRUE(contents().contains("plaats 1:" + folder("kept/run/pdf") + "/"))
        << contents().toStdString();
}

} // namespace
