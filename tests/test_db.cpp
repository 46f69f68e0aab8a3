/*
 * Checks reading an archive through the SQLite wrapper, the Dutch messages for failures, the
 * readers of entries, page ranges, and the words behind full-text search. The database tests make
 * throwaway files, mostly with the plain C API, and then follow one path: set DatabaseName and the
 * SQL lines, open the query, walk the rows with First, Eof and Next, and read columns by name.
 * Failures come back as DbError, whose code, SQLite text and full message are compared with what
 * is expected. The page and word tests mostly call their functions directly on tables of cases,
 * with an in-memory index where FTS5 itself must take part.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <sqlite3.h>

#include "db/db.h"
#include "db/db_messages.h"
#include "db/index_entry.h"
#include "db/sql_lines.h"
#include "db/word_forms.h"
#include "db/word_marks.h"
#include "qt_print.h"

using namespace zemlo;

namespace {

// Another program's write transaction on a database, held while it lives.
class WriteLock {
  public:
    // EXPECT is used here because gtest's ASSERT macros return from the function, which a
    // constructor does not allow. BEGIN EXCLUSIVE takes the lock at once, without waiting for a
    // first write.
    explicit WriteLock(const QString &path) {
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Closing the connection rolls back its open transaction, which frees the lock; nothing has to
    // be committed.
    ~WriteLock() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

  private:
    sqlite3 *db_ = nullptr;
};

// A small database written with the plain C API, so the wrapper under test is not used to make it.
class DbFixture : public testing::Test {
  protected:
    // Writes the tables before each test and only names the file to the connection; the file is
    // opened later, by the first query or by the test itself.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.db"));
        // The rows are chosen for their differences: entries 2 and 3 share an issue whose name has
        // an apostrophe, entry 2 has NULL in zemlo_tot and zemlo_desc, and forum mention 99 points
        // at no entry. Many expected values below depend on these rows, so a change here reaches
        // most of the fixture's tests.
        exec("CREATE TABLE zemlo_inhoud (id_nr INTEGER PRIMARY KEY, zemlo_id TEXT, zemlo_naam "
             "TEXT, zemlo_nr INTEGER, zemlo_van INTEGER, zemlo_tot INTEGER, zemlo_sub TEXT, "
             "zemlo_titel TEXT, zemlo_desc TEXT, zemlo_tag TEXT, zemlo_auteur TEXT);"
             "INSERT INTO zemlo_inhoud VALUES (1,'001','Zemlo 1',1,3,5,'a','t1','d','&x&','&y&');"
             "INSERT INTO zemlo_inhoud VALUES (2,'002','Zemlo''s 2',2,7,NULL,'b','t2',NULL,'','');"
             "INSERT INTO zemlo_inhoud VALUES (3,'002','Zemlo''s 2',3,9,0,'c','t3','e','','');"
             "CREATE TABLE zemlo_forum (zemlo_nr INTEGER, zemlo_persoon TEXT, zemlo_nick TEXT);"
             "INSERT INTO zemlo_forum VALUES (1,'Piet','pp'),(99,'Niemand','nn');");
        connection.DatabaseName = path;
    }

    // Runs statements on a connection of its own, so a test can change the file behind the
    // wrapper's back. A failing ASSERT leaves this helper only; the calling test goes on.
    void exec(const char *sql) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        // The text is copied before sqlite3_free releases it, and the handle is closed before the
        // result is asserted, so a failure leaks neither.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    // Opens and closes the query itself, so a test can change a line or a parameter and call it
    // again on the same query.
    QStringList column(DbQuery &query, const QString &name) {
        QStringList values;
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            values << query.asText(name);
        query.Close();
        return values;
    }

    // Declared before the connection, and so destroyed after it: the database is closed by the
    // time its folder is removed.
    QTemporaryDir dir;
    QString path;
    DbConnection connection;
};

TEST_F(DbFixture, LinesAreJoinedAndReplaceableByPosition) {
    DbQuery query(connection);
    query.SQL = sql::zemlo_lines();
    EXPECT_EQ(column(query, "zemlo_nr"), QStringList({"2", "3", "1"}));
    query.SQL[2] = sql::kOrderAsc;
    EXPECT_EQ(column(query, "zemlo_nr"), QStringList({"1", "2", "3"}));
    // a replaced line keeps its text: the next open uses it again
    EXPECT_EQ(column(query, "zemlo_nr"), QStringList({"1", "2", "3"}));
}

TEST_F(DbFixture, NaamIsBoundAsTextSoAnApostropheIsHarmless) {
    DbQuery query(connection);
    query.SQL = sql::index_lines();
    query.SQL[1] = sql::kWhereNaam;
    query.setParam(sql::kParamNaam, QStringLiteral("Zemlo's 2"));
    EXPECT_EQ(column(query, "zemlo_nr"), QStringList({"2", "3"}));
    // Bound as a value, the whole string is compared with the names and equals none of them.
    // Spliced into the statement, its OR '1'='1' would match all three entries.
    query.setParam(sql::kParamNaam, QStringLiteral("Zemlo 1' OR '1'='1"));
    query.Open();
    EXPECT_FALSE(query.hasRows());
}

TEST_F(DbFixture, NullReadsAsEmptyTextAndZero) {
    DbQuery query(connection);
    query.SQL = {QStringLiteral("SELECT * FROM zemlo_inhoud WHERE zemlo_nr = 2")};
    query.Open();
    ASSERT_TRUE(query.hasRows());
    // Qt compares a null string equal to an empty one, so this holds for either.
    EXPECT_EQ(query.asText("zemlo_tot"), QString());
    EXPECT_EQ(query.asInt("zemlo_tot"), 0);
    EXPECT_EQ(query.asText("zemlo_desc"), QString());
    EXPECT_TRUE(query.asBlob("zemlo_desc").isEmpty());
    EXPECT_EQ(query.asInt("zemlo_van"), 7);
    EXPECT_EQ(query.asText("ZEMLO_VAN"), QStringLiteral("7")) << "names are case-insensitive";
}

TEST_F(DbFixture, ErrorsCarrySqlitesOwnTextLast) {
    struct Case {
        QStringList lines;
        const char *message;
    };
    // The lines carry no space at their ends, so joining them must separate them: run together,
    // zemlo_inhoud and WHERE would become one name and the second case would fail with another
    // message.
    const Case cases[] = {
        {sql::cover_lines(), "no such table: zemlo_cover"},
        {{"SELECT * FROM zemlo_inhoud", "WHERE nope = 1"}, "no such column: nope"},
        {{"SELECT * FROM zemlo_inhoud", " WHERE (("}, "incomplete input"},
    };
    for (const Case &c : cases) {
        DbQuery query(connection);
        query.SQL = c.lines;
        try {
            query.Open();
            // Reached only when Open does not throw. Without it a query that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const DbError &e) {
            EXPECT_EQ(e.sqlite_text(), c.message);
            EXPECT_EQ(e.code(), SQLITE_ERROR);
            // The full message may say more in front, but SQLite's words must close it;
            // sqlite_text() gives those words alone.
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(sqlite_tail(c.message))) << e.what();
        }
    }
}

// The two lookups differ on an unknown name: asText throws, while fieldIndex answers -1, which
// lets a caller ask whether a column is there.
TEST_F(DbFixture, MissingResultColumnIsAnError) {
    DbQuery query(connection);
    query.SQL = sql::forum_lines();
    query.Open();
    ASSERT_TRUE(query.hasRows());
    EXPECT_THROW(query.asText("zemlo_day_nick"), DbError);
    EXPECT_EQ(query.fieldIndex("zemlo_day_nick"), -1);
}

// Of the two mentions, Piet's has entry 1 behind it. The one numbered 99 has no entry to join with
// and falls out.
TEST_F(DbFixture, InnerJoinDropsMentionsWithoutEntry) {
    DbQuery query(connection);
    query.SQL = sql::forum_lines();
    EXPECT_EQ(column(query, "zemlo_persoon"), QStringList({"Piet"}));
}

TEST_F(DbFixture, WritesAreRefusedAndLeaveTheFileUnchanged) {
    // Besides plain changes to rows and tables, the list holds statements that touch other things:
    // another file, a setting of the connection, and a transaction. Each must already fail in
    // Open, before any row is asked for.
    const char *writes[] = {
        "DELETE FROM zemlo_inhoud",   "UPDATE zemlo_inhoud SET zemlo_sub = 'x'",
        "DROP TABLE zemlo_inhoud",    "INSERT INTO zemlo_forum VALUES (5,'a','b')",
        "CREATE TABLE evil (x)",      "ATTACH DATABASE 'other.db' AS other",
        "PRAGMA writable_schema = 1", "BEGIN",
    };
    for (const char *statement : writes) {
        DbQuery query(connection);
        query.SQL = {QString::fromUtf8(statement)};
        EXPECT_THROW(query.Open(), DbError) << statement;
    }
    // a write smuggled behind a WHERE line never runs: only the first statement is compiled
    DbQuery query(connection);
    query.SQL = {"SELECT * FROM zemlo_inhoud", "WHERE 1; DELETE FROM zemlo_inhoud"};
    EXPECT_NO_THROW(query.Open());
    query.Close();
    // Closed so that the count below comes from a newly opened connection, which sees what the
    // file holds and no state left by the queries above.
    connection.Close();
    DbQuery count(connection);
    count.SQL = {"SELECT count(*) AS n FROM zemlo_inhoud"};
    count.Open();
    // All three entries of the fixture are still there, so neither DELETE had any effect.
    EXPECT_EQ(count.asInt("n"), 3);
    EXPECT_FALSE(QDir(dir.path()).exists("other.db"));
}

TEST_F(DbFixture, FirstRewindsAndCloseOfConnectionClosesQueries) {
    DbQuery query(connection);
    // The rows come as 2, 3, 1. Two steps forward reach 1, and First must go back to 2 rather than
    // stay or continue.
    query.SQL = sql::zemlo_lines();
    query.Open();
    query.Next();
    query.Next();
    EXPECT_EQ(query.asText("zemlo_nr"), "1");
    query.First();
    EXPECT_EQ(query.asText("zemlo_nr"), "2");
    // The connection ends its open queries with it, so a later read on one of them gives an error
    // instead of using a statement that is gone.
    connection.Close();
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(connection.Connected());
    EXPECT_THROW(query.asText("zemlo_nr"), DbError);
}

TEST(DbFiles, MissingFileIsCreatedEmptyAndMissingFolderFails) {
    QTemporaryDir dir;
    DbConnection connection;
    connection.DatabaseName = dir.filePath("zemlo_db/zemlo_db.db");
    // SQLite can create a missing file but not the folder it belongs in. The failed Open must
    // leave the connection usable, as the same one is opened again below once the folder exists.
    EXPECT_THROW(connection.Open(), DbError) << "no folder: cannot open";

    ASSERT_TRUE(QDir(dir.path()).mkdir("zemlo_db"));
    DbQuery query(connection);
    query.SQL = sql::cover_lines();
    try {
        query.Open();
        ADD_FAILURE();
    } catch (const DbError &e) {
        // The new file has no tables, so opening succeeds and the first error comes from the
        // query.
        EXPECT_EQ(e.sqlite_text(), "no such table: zemlo_cover");
    }
    EXPECT_TRUE(QFile::exists(connection.DatabaseName));
}

TEST(DbFiles, NotADatabase) {
    QTemporaryDir dir;
    QFile file(dir.filePath("x.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of one letter are a full page in size but lack the header a SQLite file starts
    // with. SQLite looks at the header on first reading, so the error belongs to the query as much
    // as to the opening.
    file.write(QByteArray(4096, 'x'));
    file.close();
    DbConnection connection;
    connection.DatabaseName = file.fileName();
    DbQuery query(connection);
    query.SQL = sql::cover_lines();
    try {
        query.Open();
        ADD_FAILURE();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlite_text(), "file is not a database");
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
    }
}

// A file that fails reaches the user in Dutch: what happened, to which file and what to do, with
// SQLite's own text last.
TEST(DbMessages, FailingFilesAreToldInDutchWithTheFileAndSqlitesText) {
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // An archive of covers large enough to span many pages.
    const auto archive = [](const QString &path) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // 200 covers of 3000 bytes make some 600,000 bytes, well over a hundred pages of 4096. The
        // cases below that cut the file or overwrite a page need that size to hit stored data and
        // not just the end of the file.
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE zemlo_cover (id_nr INTEGER PRIMARY KEY, zemlo_id TEXT, "
                         "zemlo_cover BLOB, zemlo_naam TEXT);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 200) INSERT INTO zemlo_cover (zemlo_id, zemlo_cover, "
                         "zemlo_naam) SELECT printf('%03d', i), randomblob(3000), "
                         "'Zemlo ' || i FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    };
    // Kept outside the cases because the lock must outlive the function that takes it: it has to
    // be held while the query runs.
    std::unique_ptr<WriteLock> lock;
    struct Case {
        const char *what;
        // Puts the file at the given path into the state under test. It runs after the folder is
        // made and before the connection opens.
        std::function<void(const QString &)> make;
        QStringList lines; // empty: the covers' query
        const char *dutch, *sqlite;
        long long budget = 0;
    };
    const Case cases[] = {
        {"no folder",
         [](const QString &) {},
         {},
         "kan niet geopend worden",
         "unable to open database file"},
        {"a folder",
         [](const QString &path) { ASSERT_TRUE(QDir().mkpath(path)); },
         {},
         "kan niet geopend worden",
         "unable to open database file"},
        {"random bytes",
         [&](const QString &path) {
             QByteArray bytes(8192, '\0');
             // The fixed seed gives the same bytes on every run, so the outcome cannot change from
             // one run to the next.
             QRandomGenerator random(8);
             for (char &byte : bytes)
                 byte = char(random.bounded(256));
             write(path, bytes);
         },
         {},
         "is geen database",
         "file is not a database"},
        {"cut short",
         [&](const QString &path) {
             archive(path);
             QFile file(path);
             // The header still records the full number of pages, so the file is shorter than it
             // says, which SQLite reports as damage.
             ASSERT_TRUE(file.resize(file.size() / 3));
         },
         {},
         "is beschadigd",
         "database disk image is malformed"},
        {"a page overwritten",
         [&](const QString &path) {
             archive(path);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // With pages of 4096 bytes, offset 20480 is the start of the sixth page. The header
             // and the schema on the first page stay whole, so the file still passes for a
             // database and the damage shows only when that page is read.
             ASSERT_TRUE(file.seek(4096 * 5));
             file.write(QByteArray(4096, '\x5a'));
         },
         {},
         "is beschadigd",
         "database disk image is malformed"},
        {"an empty file",
         [&](const QString &path) { write(path, {}); },
         {},
         "is leeg",
         "no such table: zemlo_cover"},
        {"no file", [](const QString &) {}, {}, "is leeg", "no such table: zemlo_cover"},
        {"a table missing",
         archive,
         {"SELECT zemlo_tag FROM zemlo_tag"},
         "geen Zemlo-archief",
         "no such table: zemlo_tag"},
        {"a column missing",
         archive,
         {"SELECT zemlo_datum FROM zemlo_cover"},
         "geen Zemlo-archief",
         "no such column: zemlo_datum"},
        {"locked by another program",
         [&](const QString &path) {
             archive(path);
             // The archive is written and closed first; then a second connection takes the lock,
             // as another program would.
             lock = std::make_unique<WriteLock>(path);
         },
         {},
         "bezet",
         "database is locked"},
        {"a write", archive, {"DELETE FROM zemlo_cover"}, "geweigerd", "not authorized"},
        {"endless",
         [&](const QString &path) {
             archive(path);
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
             // The view pairs four copies of 200 covers, 200 x 200 x 200 x 200 = 1,600,000,000
             // rows, and the count has to pass through them. The small budget stops it early,
             // where the default would take far longer to reach.
             sqlite3_exec(db,
                          "CREATE VIEW zemlo_lus AS SELECT a.id_nr FROM zemlo_cover a, "
                          "zemlo_cover b, zemlo_cover c, zemlo_cover d",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         {"SELECT count(*) FROM zemlo_lus"},
         "te veel werk",
         "interrupted",
         1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("zemlo_db/zemlo_db.db");
        // Without its folder the file cannot be created. The other cases need the folder in place
        // before they write into it.
        if (QString(c.what) != "no folder") {
            ASSERT_TRUE(QDir(dir.path()).mkdir("zemlo_db"));
        }
        c.make(path);
        DbConnection connection;
        connection.DatabaseName = path;
        if (c.budget) connection.WorkBudget = c.budget;
        DbQuery query(connection);
        query.SQL = c.lines.isEmpty() ? sql::cover_lines() : c.lines;
        try {
            query.Open();
            // The empty walk matters: a damaged page may come to light only when a later row is
            // read, after Open has succeeded.
            for (query.First(); !query.Eof(); query.Next()) {
            }
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            const QString message = QString::fromUtf8(e.what());
            // The message names the file in double quotes and with the platform's own separators,
            // so the expected text is built the same way.
            const QString file = '"' + QDir::toNativeSeparators(path) + '"';
            EXPECT_TRUE(message.contains(file)) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.dutch))) << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral(" (SQLite: %1)").arg(c.sqlite)))
                << message.toStdString();
        }
        // Frees the database before the temporary folder is removed at the end of this round, and
        // keeps the lock out of the next case.
        lock.reset();
    }
}

// Failures no file made here can bring about (a full disk, a read error, too little memory) are
// told as well; an extended code as its primary code, and the text index with its own advice.
TEST(DbMessages, EachCodeThatMattersHasItsOwnDutchMessage) {
    struct Case {
        int code;
        const char *sqlite;
        // Which of the two files failed. One code can need different advice: a read-only archive
        // is to be copied to a writable folder, while for the index the settings folder must be
        // writable.
        DbFile file;
        const char *dutch;
    };
    const DbFile archive = DbFile::Archive, index = DbFile::TextIndex;
    // SQLITE_ERROR covers many failures, so there the text decides: a malformed schema counts as
    // damage, a missing column as a file that is no archive, and a syntax error gets the general
    // message. Extended codes such as SQLITE_BUSY_SNAPSHOT must lead to the same words as their
    // primary code.
    const Case cases[] = {
        {SQLITE_FULL, "database or disk is full", archive, "de schijf is vol"},
        {SQLITE_IOERR_READ, "disk I/O error", archive, "gaf een fout"},
        {SQLITE_IOERR_SHORT_READ, "disk I/O error", index, "gaf een fout"},
        {SQLITE_NOMEM, "out of memory", archive, "niet genoeg geheugen"},
        {SQLITE_READONLY_RECOVERY, "attempt to write a readonly database", archive,
         "Kopieer het archief naar een map waarin u mag schrijven"},
        {SQLITE_READONLY, "attempt to write a readonly database", index,
         "Zorg dat u in de map met de instellingen mag schrijven"},
        {SQLITE_BUSY_SNAPSHOT, "database is locked", archive, "bezet"},
        {SQLITE_LOCKED, "database table is locked", archive, "bezet"},
        {SQLITE_CANTOPEN_ISDIR, "unable to open database file", archive, "kan niet geopend"},
        {SQLITE_PERM, "access permission denied", archive, "kan niet geopend"},
        {SQLITE_CANTOPEN, "unable to open database file", index,
         "Controleer of de map met de instellingen bestaat"},
        {SQLITE_CORRUPT_INDEX, "database disk image is malformed", archive,
         "is beschadigd. Vraag een nieuwe kopie van het archief."},
        {SQLITE_ERROR, "malformed database schema (zemlo_cover)", archive, "is beschadigd"},
        {SQLITE_CORRUPT, "database disk image is malformed", index,
         "is beschadigd. Maak de index opnieuw"},
        {SQLITE_NOTADB, "file is not a database", archive, "is geen database"},
        {SQLITE_NOTADB, "file is not a database", index, "is geen tekstindex van Zemlo Index"},
        {SQLITE_AUTH, "not authorized", archive, "geweigerd"},
        {SQLITE_INTERRUPT, "interrupted", archive, "te veel werk"},
        {SQLITE_ERROR, "no such column: zemlo_naam", archive, "geen Zemlo-archief"},
        {SQLITE_ERROR, "no such table: pagina", index, "andere versie van het programma"},
        {SQLITE_ERROR, "near \"(\": syntax error", archive, "kon deze opdracht niet uitvoeren"},
    };
    const QString path = QStringLiteral("archief/zemlo_db/zemlo_db.db");
    // The path passed in is relative, but the message must show it in full, so that the user can
    // find the file wherever the program was started.
    const QString file = '"' + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + '"';
    for (const Case &c : cases) {
        const QString message = database_message(c.code, path, c.sqlite, c.file);
        SCOPED_TRACE(message.toStdString());
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.dutch)));
        EXPECT_TRUE(message.contains(file));
        EXPECT_TRUE(message.endsWith(QStringLiteral(" (SQLite: %1)").arg(c.sqlite)));
    }
}

// A column the program reads that the file lacks: the file is no archive of this program.
TEST_F(DbFixture, AColumnTheProgramReadsThatIsMissingIsToldInDutch) {
    DbQuery query(connection);
    // The statement is valid and Open succeeds. The error comes from asText, because the result
    // has no zemlo_nick, so the wrapper has to word it without an error from SQLite.
    query.SQL = {"SELECT zemlo_nr FROM zemlo_forum"};
    query.Open();
    try {
        query.asText("zemlo_nick");
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains("geen Zemlo-archief")) << message.toStdString();
        EXPECT_TRUE(message.contains("kolom \"zemlo_nick\" ontbreekt")) << message.toStdString();
        EXPECT_TRUE(message.contains('"' + QDir::toNativeSeparators(path) + '"'))
            << message.toStdString();
    }
}

// A crafted file can make the program's own query endless; each must end with an error.
TEST_F(DbFixture, EndlessOrHugeQueriesEndWithAnError) {
    struct Case {
        const char *what, *view;
        long long budget; // the connection's work budget; 0 keeps the default
    };
    // The recursion has no end condition, and ORDER BY must collect all rows before giving the
    // first, so it would run for good. The cross join does end, after 3 to the power 8 = 6561
    // rows, which is why it needs a budget as low as 20 to be stopped.
    const Case cases[] = {
        {"recursion",
         "CREATE VIEW zemlo_forum_v AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
         "SELECT x + 1 FROM c) SELECT x AS zemlo_nr, 'p' AS zemlo_persoon, 'n' AS "
         "zemlo_nick FROM c",
         0},
        {"cross join",
         "CREATE VIEW zemlo_forum_v AS SELECT a.id_nr AS zemlo_nr, "
         "b.zemlo_titel AS zemlo_persoon, c.zemlo_desc AS zemlo_nick FROM "
         "zemlo_inhoud a, zemlo_inhoud b, zemlo_inhoud c, zemlo_inhoud d, "
         "zemlo_inhoud e, zemlo_inhoud f, zemlo_inhoud g, zemlo_inhoud h",
         20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same view name, so the previous one has to go first.
        exec("DROP VIEW IF EXISTS zemlo_forum_v;");
        exec(c.view);
        // The budget stays on the connection, so the ordinary query at the end of the round must
        // also manage within it.
        if (c.budget) connection.WorkBudget = c.budget;
        DbQuery query(connection);
        query.SQL = {"SELECT * FROM zemlo_forum_v ORDER BY zemlo_persoon"};
        // The error may come from Open or from a later step, so both are inside the checked block.
        EXPECT_THROW(
            {
                query.Open();
                for (query.First(); !query.Eof(); query.Next()) {
                }
            },
            DbError);
        query.Close();
        connection.Close();
        // the same connection still serves ordinary queries
        DbQuery entries(connection);
        entries.SQL = sql::zemlo_lines();
        EXPECT_EQ(column(entries, "zemlo_nr"), QStringList({"2", "3", "1"}));
        connection.Close();
    }
}

// The archive's WAL file holds its last commits; reading it must leave every file as it was.
TEST(DbFiles, AWalDatabaseIsReadWithoutBeingWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("wal.db");
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // When its last connection closes, SQLite normally copies the WAL into the database and
        // deletes it. This setting, with automatic checkpoints turned off below, leaves the
        // commits in the WAL file for the test to find.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                               "CREATE TABLE zemlo_tag (id_nr INTEGER PRIMARY KEY, zemlo_tag TEXT);"
                               "INSERT INTO zemlo_tag (zemlo_tag) VALUES ('Licht'), ('Portret');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The marker keeps a file that cannot be opened apart from one that is empty.
    const auto contents = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    const QByteArray main_before = contents(path), wal_before = contents(path + "-wal");
    ASSERT_NE(wal_before, QByteArray("(missing)")) << "the commits are still in the WAL file";

    DbConnection connection;
    connection.DatabaseName = path;
    DbQuery query(connection);
    query.SQL = sql::tag_lines();
    QStringList tags;
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        tags << query.asText("zemlo_tag");
    query.Close();
    // Must come before the files are compared, since closing the last connection is the moment at
    // which a checkpoint would change them.
    connection.Close();
    EXPECT_EQ(tags, QStringList({"Licht", "Portret"}));
    EXPECT_EQ(contents(path), main_before) << "no checkpoint into the database file";
    EXPECT_EQ(contents(path + "-wal"), wal_before) << "the WAL file is kept as it was";
}

// Every page reads an entry through one reader, its columns by name.
TEST_F(DbFixture, EntriesAreReadByTheirColumnsNames) {
    DbQuery query(connection);
    query.SQL = sql::index_lines();
    query.Open();
    // One reader serves the whole result: entry() reads the row the query stands on, so after Next
    // the same reader gives the next entry.
    const EntryReader reader(query);
    ASSERT_FALSE(query.Eof());
    // The first page stays text ("3") while the last page is a number (5). The fields are
    // aggregate values, so their order here must follow that of IndexEntry.
    EXPECT_EQ(reader.entry(), (IndexEntry{"001", "Zemlo 1", "3", 5, "a", "t1", "d", "&x&", "&y&"}));
    query.Next();
    EXPECT_EQ(reader.entry(), (IndexEntry{"002", "Zemlo's 2", "7", 0, "b", "t2", "", "", ""}))
        << "a null reads as empty text and 0";
    EXPECT_EQ(reader.text(EntryField::Title), "t2");
    query.Close();

    // a result without one of the columns names it
    query.SQL[0] = "SELECT zemlo_id, zemlo_naam FROM zemlo_inhoud";
    query.Open();
    try {
        const EntryReader lacking(query);
        ADD_FAILURE() << "no error";
    } catch (const DbError &error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf("zemlo_van"), -1) << error.what();
    }
}

TEST_F(DbFixture, AnIssuesEntriesComeByFirstPageAndSeveralIssuesInOneRead) {
    // Added last and with the highest zemlo_nr, but on page 1. It must come before the entries on
    // pages 7 and 9, which shows that the page decides and not the order of adding.
    exec("INSERT INTO zemlo_inhoud VALUES (4,'002','Zemlo''s 2',4,1,2,'v','voor',NULL,'','');");
    QStringList titles;
    for (const IndexEntry &entry : read_issue_entries(connection, "Zemlo's 2"))
        titles << entry.title;
    EXPECT_EQ(titles, QStringList({"voor", "t2", "t3"}));
    EXPECT_FALSE(connection.Connected()) << "opened for the read alone";

    const auto by_issue = read_entries_of_issues(connection, {"Zemlo 1", "Zemlo 9", "Zemlo's 2"});
    // Each name asked for gets a key, so the size is 3 although only two of the issues have
    // entries.
    EXPECT_EQ(by_issue.size(), 3);
    EXPECT_EQ(by_issue.value("Zemlo 1").size(), 1);
    EXPECT_TRUE(by_issue.contains("Zemlo 9")) << "asked for, with no entries";
    EXPECT_TRUE(by_issue.value("Zemlo 9").isEmpty());
    EXPECT_EQ(by_issue.value("Zemlo's 2").size(), 3);
    EXPECT_TRUE(read_entries_of_issues(connection, {}).isEmpty());
}

TEST_F(DbFixture, EntriesReadByTheirRowsAreThoseOfTheIssuesAskedAsTheDatabaseHoldsThem) {
    // Entry 6 starts on page 9 of the same issue as entry 3. Such a tie is where two ways of
    // reading could differ in order.
    exec("INSERT INTO zemlo_inhoud VALUES (4,'002','Zemlo''s 2',4,1,2,'v','voor',NULL,'','');"
         "INSERT INTO zemlo_inhoud VALUES (5,'003','Zemlo 3',5,9,0,'z','t5','','','');"
         "INSERT INTO zemlo_inhoud VALUES (6,'002','Zemlo''s 2',6,9,0,'c2','t3b','','','');");
    QStringList read;
    // Notes which issues are read, so the test can see the work done and not just the result.
    set_entry_read_hook([&](const QString &issue) { read << issue; });
    // One object serves the whole test. What it keeps from earlier reads is what the changes to
    // the file further down put to the test.
    EntryRows rows;
    const QList<QStringList> cases = {
        {"Zemlo's 2"},                       // two entries on one first page keep their order
        {"Zemlo 3", "Zemlo 1"},              // several at once
        {"Zemlo 9"},                         // no entries: an empty list
        {"Zemlo 1", "Zemlo 1", "Zemlo's 2"}, // a name twice reads it once
        {},
    };
    for (const QStringList &names : cases) {
        read.clear();
        const auto by_rows = rows.entries_of_issues(connection, names);
        // The hook may report an issue more than once and in any order, so both lists are made
        // unique and sorted. "Zemlo 9" is taken out of the expected names because it has no
        // entries to read.
        QStringList asked = names;
        asked.removeDuplicates();
        QStringList read_once = read;
        read_once.removeDuplicates();
        std::sort(asked.begin(), asked.end());
        std::sort(read_once.begin(), read_once.end());
        asked.removeAll("Zemlo 9");
        EXPECT_EQ(read_once, asked) << "only the issues asked for are read";
        read.clear();
        EXPECT_EQ(by_rows, read_entries_of_issues(connection, names))
            << names.join(',').toStdString();
        EXPECT_FALSE(connection.Connected()) << "opened for the read alone";
    }

    // The file changes: an entry added, one moved to another issue, one gone.
    exec("INSERT INTO zemlo_inhoud VALUES (7,'001','Zemlo 1',7,8,0,'n','nieuw','','','');"
         "UPDATE zemlo_inhoud SET zemlo_naam = 'Zemlo 3' WHERE id_nr = 4;"
         "DELETE FROM zemlo_inhoud WHERE id_nr = 3;");
    // Five seconds ahead, so the new time differs from the old one even where file times are
    // coarse or the test runs within one tick of the clock.
    const QDateTime later = QDateTime::currentDateTime().addSecs(5);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
    file.close();
    const QStringList all = {"Zemlo 1", "Zemlo's 2", "Zemlo 3"};
    const auto now = rows.entries_of_issues(connection, all);
    EXPECT_EQ(now, read_entries_of_issues(connection, all));
    // Entries 1 and 7 now belong to "Zemlo 1". Entry 4 has joined entry 5 in "Zemlo 3", which
    // makes two there as well.
    EXPECT_EQ(now.value("Zemlo 1").size(), 2);
    EXPECT_EQ(now.value("Zemlo 3").size(), 2);

    // Rows changed while the file looks the same are found out by what the rows hold.
    exec("UPDATE zemlo_inhoud SET zemlo_naam = 'Zemlo 1' WHERE id_nr = 5;");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The same time as before is set again, so the file's time cannot give the change away. Entry
    // 5 has left "Zemlo 3", and a result from remembered rows alone would still list it.
    ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(rows.entries_of_issues(connection, {"Zemlo 3"}),
              read_entries_of_issues(connection, {"Zemlo 3"}));
    // The hook refers to a local list, so it must be taken away before the test ends.
    set_entry_read_hook({});
}

TEST(PageRanges, PageTextsAndThePageAnEntryOpensAt) {
    // A last page of 0 or less means there is none, and the first page stands alone. The last page
    // is 64 bits wide, as the long number shows.
    EXPECT_EQ(page_range_text("12", 0), "12");
    EXPECT_EQ(page_range_text("12", -3), "12");
    EXPECT_EQ(page_range_text("12", 15), "12-15");
    EXPECT_EQ(page_range_text("7", 1234567890123), "7-1234567890123");
    EXPECT_EQ(page_of_range("12-15"), "12");
    EXPECT_EQ(page_of_range("7"), "7");
    EXPECT_EQ(page_of_range("-"), "");
    // A range written with an en dash, as the page ranges read it, opens at its first page.
    EXPECT_EQ(page_of_range(QStringLiteral("56\u201358")), "56");
    // The text before the dash is returned as it stands, with its space; it is not trimmed.
    EXPECT_EQ(page_of_range(QStringLiteral("56 \u2013 58")), "56 ");
    EXPECT_EQ(entry_pages(IndexEntry{"1", "Zemlo 1", "12", 15, {}, {}, {}, {}, {}}),
              (PageRange{12, 15}));
    // A first page that is no number gives no range, rather than a page 0.
    EXPECT_EQ(entry_pages(IndexEntry{"1", "Zemlo 1", "x", 0, {}, {}, {}, {}, {}}), std::nullopt);
}

TEST(PageRanges, AreReadFromTheirText) {
    struct Case {
        const char *text;
        std::optional<PageRange> range;
    };
    // Spaces around the numbers are ignored, and one hyphen or en dash may divide them. A last
    // page that is absent, 0 or before the first falls back to the first: "58-56" gives 58 to 58.
    // Anything else gives no range: a first page of 0, a sign, a stray letter, a second dash, or a
    // number on either side too large for an int, such as 99999999999.
    const Case cases[] = {
        {"56", PageRange{56, 56}},
        {"56-58", PageRange{56, 58}},
        {"56 - 58", PageRange{56, 58}},
        {" 7 ", PageRange{7, 7}},
        {"56\u201358", PageRange{56, 58}}, // an en dash
        {"56-", PageRange{56, 56}},
        {"58-56", PageRange{58, 58}}, // the entry starts on its first page whatever follows
        {"12-0", PageRange{12, 12}},
        {"1-1", PageRange{1, 1}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-5", std::nullopt},
        {"0", std::nullopt},
        {"0-3", std::nullopt},
        {"+5", std::nullopt},
        {"5a", std::nullopt},
        {"5 6", std::nullopt},
        {"56-58-60", std::nullopt},
        {"56-x", std::nullopt},
        {"56--58", std::nullopt},
        {"99999999999", std::nullopt},
        {"3-99999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<PageRange> got = parse_page_range(QString::fromUtf8(c.text));
        EXPECT_EQ(got.has_value(), c.range.has_value()) << c.text;
        // An empty optional must not be dereferenced; a mismatch has already been reported above.
        if (got && c.range) {
            EXPECT_EQ(got->first, c.range->first) << c.text;
            EXPECT_EQ(got->last, c.range->last) << c.text;
        }
    }
}

TEST(PageRanges, AnEntrysRangeTextReadsBackAsItsPages) {
    struct Case {
        const char *first;
        qint64 last;
        const char *text;
        PageRange range;
    };
    // The text may differ in form from what went in, but the pages must survive. A last page of -4
    // is dropped and reads back as 12 to 12, while a last page equal to the first is still written
    // out, as "7-7".
    for (const Case &c : {Case{"12", 0, "12", {12, 12}}, Case{"12", -4, "12", {12, 12}},
                          Case{"12", 15, "12-15", {12, 15}}, Case{"7", 7, "7-7", {7, 7}}}) {
        const QString text = page_range_text(c.first, c.last);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(parse_page_range(text), c.range) << c.text;
    }
}

TEST(PageRanges, APageBelongsToTheEntryStartingLastThatHoldsIt) {
    const QVector<std::optional<PageRange>> ranges = {
        PageRange{1, 1},   // 0 cover
        PageRange{3, 10},  // 1 long story
        PageRange{5, 6},   // 2 inside the story
        PageRange{5, 5},   // 3 starts with 2: listed later wins
        std::nullopt,      // 4 no pages
        PageRange{20, 30}, // 5
        PageRange{14, 40}, // 6 listed later but starting earlier than 5
    };
    struct Case {
        int page, entry;
    };
    // Page 5 lies in entries 1, 2 and 3. Entries 2 and 3 both start latest, on page 5, so the
    // later in the list, 3, wins. On page 6 entry 3 has ended and 2 takes over; on page 7 the
    // story, 1, is back. Page 20 goes to entry 5, which starts at 20, over 6, which starts at 14.
    // A page no entry holds gives -1.
    for (const Case &c : {Case{1, 0}, Case{2, -1}, Case{3, 1}, Case{4, 1}, Case{5, 3}, Case{6, 2},
                          Case{7, 1}, Case{10, 1}, Case{11, -1}, Case{15, 6}, Case{20, 5},
                          Case{31, 6}, Case{41, -1}, Case{0, -1}})
        EXPECT_EQ(entry_for_page(ranges, c.page), c.entry) << "page " << c.page;
    EXPECT_EQ(entry_for_page({}, 1), -1);
}

// --- the words of the full-text indexes --------------------------------------------------------

// The tokens a text gives, as "stem|written" per word (Document), or as they are (Query, Prefix).
QStringList tokens_of(const WordForms &forms, const QString &text, WordForms::Mode mode) {
    QStringList out;
    forms.tokenize(text.toUtf8(), mode, [&](const QByteArray &token, int, int, bool colocated) {
        // The exact mark is swapped for "=" to make the expected lists readable. A colocated token
        // stands at the same position as the one before it, so it is joined to that: "Fotograaf"
        // becomes "fotograf|=fotograaf".
        QString shown = QString::fromUtf8(token).replace(QChar(kExactMark), "=");
        if (colocated && !out.isEmpty())
            out.last() += '|' + shown;
        else
            out << shown;
        // Asks the tokenizer to go on to the next word.
        return true;
    });
    return out;
}

TEST(WordForms, DutchFormsFoldedAndStemmedWithTheWordAsWritten) {
    const WordForms forms;
    ASSERT_TRUE(forms.valid());
    using M = WordForms::Mode;
    struct Case {
        QString text;
        M mode;
        QStringList tokens;
    };
    // A document gives the stem and the marked word as written for each word, so an index can
    // answer both kinds of search. A query gives the stem alone, or the marked word if the text
    // starts with the mark, which then holds for all its words. A prefix is not stemmed, as it may
    // be only part of a word. "zwart-wit" splits at the hyphen, and bare punctuation gives
    // nothing.
    const Case cases[] = {
        {"Portretten van Fotografen",
         M::Document,
         {"portret|=portretten", "van|=van", "fotograf|=fotografen"}},
        {"Fotograaf CAFÉ", M::Document, {"fotograf|=fotograaf", "caf|=cafe"}},
        {"portretten", M::Query, {"portret"}},
        {QChar(kExactMark) + QString("portretten zwart-wit"),
         M::Query,
         {"=portretten", "=zwart", "=wit"}},
        {"foto", M::Prefix, {"=foto"}},
        {"... ,", M::Document, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokens_of(forms, c.text, c.mode), c.tokens) << c.text.toStdString();
}

// Through an FTS5 table made with the tokenizer: a word finds its other forms, in double quotes
// only itself, as a prefix the words as written that start with it.
TEST(WordForms, AnIndexFindsTheFormsOfAWordAndInQuotesOnlyTheWord) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The tokenizer belongs to this connection and must be known before a table names it;
    // otherwise creating the table fails.
    ASSERT_TRUE(register_word_forms(db));
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE VIRTUAL TABLE t USING fts5(x, tokenize = 'zemlo_nl');"
                           "INSERT INTO t (rowid, x) VALUES (1, 'Fotowedstrijd: Portret'),"
                           "(2, 'Twee portretten van een fotograaf'), (3, 'fotografen in Parijs'),"
                           "(4, 'Het café om de hoek');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto rows = [&](const QString &match) {
        QList<int> out;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE t MATCH ? ORDER BY rowid", -1, &stmt,
                           nullptr);
        const QByteArray bytes = match.toUtf8();
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the bytes.
        sqlite3_bind_text(stmt, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return out;
    };
    const QString mark{QChar(kExactMark)};
    // The stem "portret" is shared by row 1, which has the word itself, and row 2, which has the
    // plural. With the mark in front, each spelling finds its own row alone.
    EXPECT_EQ(rows("\"portretten\""), QList<int>({1, 2}));
    EXPECT_EQ(rows("\"fotografen\""), QList<int>({2, 3}));
    EXPECT_EQ(rows("\"" + mark + "portretten\""), QList<int>({2}));
    EXPECT_EQ(rows("\"" + mark + "portret\""), QList<int>({1}));
    EXPECT_EQ(rows("\"foto\" *"), QList<int>({1, 2, 3}));
    // One mark at the start covers the whole phrase: both words must be there as written and next
    // to each other.
    EXPECT_EQ(rows("\"" + mark + "twee portretten\""), QList<int>({2}));
    EXPECT_EQ(rows("\"cafe\""), QList<int>({4})) << "accents folded first";
    sqlite3_close(db);
}

TEST(WordMarks, MarksWholeWordsInTheirFormsAndSnippetsAroundThem) {
    const WordForms forms;
    const QString mark{QChar(kExactMark)};
    struct Case {
        QString expression, text;
        QList<QPair<int, int>> marks;
    };
    // Each mark is a start and a length in characters, not UTF-8 bytes: "café" counts 4.
    // "Fotowedstrijd: " takes 15 places, so "Portret" is marked at 15 for 7. A phrase becomes one
    // mark, 0 to 9 for "zwart-wit", and its words apart from each other are left alone. A word
    // after NOT is not marked, and for "foto's" the mark ends before the apostrophe.
    const Case cases[] = {
        {"\"portretten\"", "Fotowedstrijd: Portret", {{15, 7}}},
        {"\"fotograaf\" AND \"licht\"", "Een fotograaf zoekt lichten", {{4, 9}, {20, 7}}},
        {"\"" + mark + "portretten\"", "Portret en portretten", {{11, 10}}},
        {"\"foto\" *", "De fotografie van foto's", {{3, 10}, {18, 4}}},
        {"\"zwart wit\"", "zwart-wit en zwart of wit", {{0, 9}}},
        {"\"café\" NOT \"hoek\"", "Een café op de hoek", {{4, 4}}},
        {"\"𝔸\"", "", {}},
    };
    for (const Case &c : cases) {
        const WordMarks marks(forms, c.expression);
        ASSERT_TRUE(marks.valid()) << c.expression.toStdString();
        const auto got = marks.marks(c.text);
        EXPECT_EQ(std::vector(got.begin(), got.end()), std::vector(c.marks.begin(), c.marks.end()))
            << c.expression.toStdString();
    }
    // Words must be in double quotes, as in the searches above. Bare words are valid FTS5 but are
    // refused here.
    EXPECT_FALSE(WordMarks(forms, "portret OR foto").valid()) << "not a search of ours";
    const WordMarks marks(forms, "\"portretten\"");
    const QString s{QChar(kMarkStart)}, e{QChar(kMarkEnd)};
    EXPECT_EQ(marks.snippet(QByteArray("Twee mooie portretten."), 24, 5),
              "Twee mooie " + s + "portretten" + e + ".");
    // Four words are kept, two of them before the hit: vijf, zes, portret, zeven. The ellipsis
    // shows that text was left out in front; nothing follows "zeven", so there is none at the end.
    EXPECT_EQ(marks.snippet(QByteArray("een twee drie vier vijf zes portret zeven"), 4, 2),
              QString("\u2026vijf zes ") + s + "portret" + e + " zeven");
}

} // namespace
