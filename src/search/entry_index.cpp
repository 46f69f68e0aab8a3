/*
 * Builds and reads an SQLite full-text index of the archive's entries. EntryIndex::build copies
 * the entries into a new file, stamps it with the archive's path, size and time, and puts it in
 * the place of the old one. The constructor opens such a file and accepts it only when its
 * versions match. A search gives row numbers with a tier and a score, and entries() fetches the
 * stored texts of the rows the caller wants. The places, which order entries and group them by
 * issue, are read in one pass at first use and kept in places_ for all later calls.
 */
#include "search/entry_index.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <sqlite3.h>

#include <algorithm>

#include "db/db.h"
#include "db/db_messages.h"
#include "db/statement.h"
#include "db/word_forms.h"

namespace zemlo {

using fulltext::IndexError;

namespace {

// Must go up whenever kSchema changes: the constructor compares it with the file's user_version,
// and a file with the old tables would otherwise be opened as good.
constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x5A4C4149; // "ZLAI"

// Turns the last SQLite error into an IndexError. Only SQLITE_CORRUPT and SQLITE_NOTADB count as
// Damaged. The handle may be null, when SQLite could not even allocate it, and then a general
// error is reported.
[[noreturn]] void fail_sql(const QString &path, sqlite3 *db) {
    const int code = db ? sqlite3_errcode(db) : SQLITE_ERROR;
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    throw IndexError(database_message(code, path, text, DbFile::TextIndex).toStdString(),
                     code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? IndexError::Kind::Damaged
                                                                     : IndexError::Kind::Other);
}

// Serves for a missing file as well as for one of another version: both give the kind Outdated, so
// a caller can tell them from a damaged file.
[[noreturn]] void fail_outdated(const QString &path) {
    throw IndexError(QCoreApplication::translate("EntryIndex",
                                                 "De index van de artikels \"%1\" is van een "
                                                 "andere versie van Zemlo Index.")
                         .arg(QDir::toNativeSeparators(path))
                         .toStdString(),
                     IndexError::Kind::Outdated);
}

// A Statement whose failures go through fail_sql, so that they reach callers as IndexError.
struct IndexStatement : Statement {
    IndexStatement(sqlite3 *db, const QString &path, const char *sql)
        : Statement(db, path, sql, &fail_sql) {}
};

// One entry is a row in two tables: entries.row equals the rowid in entry_text, and entries()
// joins on that. The order of the entry_text columns matters, since tier_function knows them by
// number: 0 title, 1 keywords, 2 authors, 3 subject, 4 description.
const char *const kSchema =
    "CREATE TABLE entries (row INTEGER PRIMARY KEY, zemlo_id TEXT, issue TEXT, first_page TEXT, "
    "  last_page INTEGER);"
    "CREATE INDEX entries_by_issue ON entries (issue);"
    "CREATE TABLE state (key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
    "CREATE VIRTUAL TABLE entry_text USING fts5(title, keywords, authors, subject, description, "
    "  tokenize = 'zemlo_nl');";

// zemlo_tier(entry_text): 1 when a word found stands in the title, the keywords or the authors
// (the first three columns), else 2. The excluded words of a query are never found in a row.
void tier_function(const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *result, int,
                   sqlite3_value **) {
    int count = 0;
    const int rc = api->xInstCount(fts, &count);
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(result, rc);
        return;
    }
    // One hit in the first three columns settles the tier. A row with hits in columns 4 and 1 gets
    // 1; a row with hits in 3 and 4 only runs through the loop and gets 2.
    for (int i = 0; i < count; ++i) {
        int phrase = 0, column = 0, offset = 0;
        if (api->xInst(fts, i, &phrase, &column, &offset) == SQLITE_OK && column < 3) {
            sqlite3_result_int(result, 1);
            return;
        }
    }
    sqlite3_result_int(result, 2);
}

// Opens a connection and sets it up for the index. Without `create`, a missing file is an error.
// SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking, so a connection must not be used by two
// threads at once.
sqlite3 *open_file(const QString &path, bool create) {
    sqlite3 *db = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it holds the error text.
        // So the message is made first, and the handle closed after that; closing a null handle
        // does nothing.
        try {
            fail_sql(path, db);
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
    }
    // Plain result codes are needed by fail_sql: an extended code such as SQLITE_CORRUPT_VTAB
    // would not equal SQLITE_CORRUPT and would be reported as Other.
    sqlite3_extended_result_codes(db, 0);
    // Waits up to ten seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Tokenizers and FTS5 functions belong to a connection and are not stored in the file, so they
    // are registered at each opening, before entry_text is created or queried.
    register_word_forms(db);
    if (fts5_api *api = fts5_of(db))
        api->xCreateFunction(api, "zemlo_tier", nullptr, tier_function, nullptr);
    return db;
}

// A missing key gives an empty text, which the callers' number conversions read as 0.
QString state_text(sqlite3 *db, const QString &path, const char *key) {
    IndexStatement s(db, path, "SELECT value FROM state WHERE key = ?");
    s.text(1, QString::fromLatin1(key));
    return s.step() ? s.text(0) : QString();
}

} // namespace

// The path is made absolute, so the stamp does not depend on the working directory. Size and time
// stand in for the contents, which are not read.
ArchiveStamp archive_stamp(const QString &database) {
    const QFileInfo info(database);
    return {info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch()};
}

EntryIndex::EntryIndex(const QString &path) : path_(path) {
    if (!QFileInfo(path).isFile()) fail_outdated(path); // never made: made when needed
    db_ = open_file(path, false);
    try {
        // All three must match. The word forms have a version of their own because the indexed
        // words were made with them: a change there makes the stored words unfit for new queries
        // even when the tables are the same.
        if (sql_value(db_, path_, "PRAGMA application_id", &fail_sql) != kApplicationId ||
            sql_value(db_, path_, "PRAGMA user_version", &fail_sql) != kSchemaVersion ||
            state_text(db_, path_, "word_forms").toInt() != kWordFormsVersion)
            fail_outdated(path_);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

EntryIndex::~EntryIndex() {
    sqlite3_close(db_);
}

// The stamp kept by build(), to be compared with a fresh archive_stamp() of the database.
ArchiveStamp EntryIndex::stamp() const {
    return {state_text(db_, path_, "archive"), state_text(db_, path_, "size").toLongLong(),
            state_text(db_, path_, "modified").toLongLong()};
}

int EntryIndex::entry_count() const {
    return int(sql_value(db_, path_, "SELECT count(*) FROM entries", &fail_sql));
}

void EntryIndex::build(const QString &path, const QString &archive_database,
                       const std::function<void(int, int)> &progress) {
    // Taken before the archive is read. If the archive changes during the build, the stored stamp
    // is then the older one and differs from a fresh one, instead of vouching for entries that
    // were not read.
    const ArchiveStamp stamp = archive_stamp(archive_database);
    // Made beside the old file and put in its place when whole, so a search never meets half.
    const QString making = path + QStringLiteral(".nieuw");
    // A file left by an interrupted build would make the CREATE statements fail on tables that
    // already exist.
    QFile::remove(making);
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        DbConnection archive;
        archive.DatabaseName = archive_database;
        // Counted once, for the progress; the work budget stays the query's own.
        DbQuery count(archive);
        count.SQL = {QStringLiteral("SELECT count(*) AS n FROM zemlo_inhoud")};
        count.Open();
        const int total = int(count.asInt(QStringLiteral("n")));
        count.Close();

        sqlite3 *db = open_file(making, true);
        // Declared before the transaction and the statements, so it runs after their destructors.
        // The block as a whole ends before the rename, when the new file must no longer be open.
        const auto close = qScopeGuard([db] { sqlite3_close(db); });
        exec_sql(db, making, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", &fail_sql);
        Transaction t(db, making, &fail_sql);
        exec_sql(db, making, kSchema, &fail_sql);
        IndexStatement entry(db, making,
                             "INSERT INTO entries (row, zemlo_id, issue, first_page, last_page) "
                             "VALUES (?, ?, ?, ?, ?)");
        IndexStatement text(db, making,
                            "INSERT INTO entry_text (rowid, title, keywords, authors, subject, "
                            "description) VALUES (?, ?, ?, ?, ?, ?)");
        DbQuery query(archive);
        // The archive's rowid gets a name of its own, and becomes the key in both tables of the
        // index. Row numbers found by a search are therefore the archive's own.
        query.SQL = {QStringLiteral("SELECT rowid AS zemlo_row, * FROM zemlo_inhoud")};
        query.Open();
        int done = 0;
        if (query.hasRows()) {
            const EntryReader reader(query);
            const int row = query.requireField(QStringLiteral("zemlo_row"));
            using F = EntryField;
            for (query.First(); !query.Eof(); query.Next()) {
                const qint64 id = query.asInt(row);
                entry.integer(1, id)
                    .text(2, reader.text(F::Id))
                    .text(3, reader.text(F::IssueName))
                    .text(4, reader.text(F::FirstPage))
                    .integer(5, reader.number(F::LastPage))
                    .run();
                text.integer(1, id)
                    .text(2, reader.text(F::Title))
                    .text(3, reader.text(F::Keywords))
                    .text(4, reader.text(F::Authors))
                    .text(5, reader.text(F::Subject))
                    .text(6, reader.text(F::Description))
                    .run();
                // Reports at 2048, 4096 and so on; `done` is counted only when there is a
                // callback.
                if (progress && ++done % 2048 == 0) progress(done, total);
            }
        }
        query.Close();
        IndexStatement state(db, making, "INSERT INTO state (key, value) VALUES (?, ?)");
        state.text(1, QStringLiteral("archive")).text(2, stamp.path).run();
        state.text(1, QStringLiteral("size")).text(2, QString::number(stamp.size)).run();
        state.text(1, QStringLiteral("modified")).text(2, QString::number(stamp.modified)).run();
        state.text(1, QStringLiteral("word_forms"))
            .text(2, QString::number(kWordFormsVersion))
            .run();
        // Written inside the transaction, so the marks that the constructor checks become valid
        // together with the rows.
        exec_sql(db, making,
                 QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                     .arg(kApplicationId)
                     .arg(kSchemaVersion)
                     .toUtf8()
                     .constData(),
                 &fail_sql);
        t.commit();
        // The closing report is made for every total, also for 0 or one that is no multiple of
        // 2048.
        if (progress) progress(total, total);
    }
    // QFile::rename does not overwrite an existing file, so the old index has to go first.
    QFile::remove(path);
    if (!QFile::rename(making, path))
        throw IndexError(QCoreApplication::translate(
                             "EntryIndex", "De index van de artikels \"%1\" kan niet geschreven "
                                           "worden.")
                             .arg(QDir::toNativeSeparators(path))
                             .toStdString());
}

// The matches come unsorted. Of the two values, the tier is better when it is 1, and the bm25
// score is better when it is lower, as FTS5 gives good matches more negative numbers. A query
// without positive words finds nothing.
QVector<EntryMatch> EntryIndex::search(const fulltext::FtsQuery &query) const {
    QVector<EntryMatch> out;
    if (query.positive.isEmpty()) return out;
    IndexStatement s(db_, path_,
                     "SELECT rowid, bm25(entry_text), zemlo_tier(entry_text) FROM entry_text "
                     "WHERE entry_text MATCH ?");
    s.text(1, query.expression);
    while (s.step())
        out.append({s.integer(0), int(s.integer(2)), s.real(1)});
    return out;
}

namespace {

// Reads by column number, so the SELECT must list its columns in exactly this order.
QVector<StoredEntry> read_entries(IndexStatement &s) {
    QVector<StoredEntry> out;
    while (s.step()) {
        StoredEntry e;
        e.row = s.integer(0);
        e.entry.id = s.text(1);
        e.entry.issue_name = s.text(2);
        e.entry.first_page = s.text(3);
        e.entry.last_page = s.integer(4);
        e.entry.title = s.text(5);
        e.entry.keywords = s.text(6);
        e.entry.authors = s.text(7);
        e.entry.subject = s.text(8);
        e.entry.description = s.text(9);
        out.append(std::move(e));
    }
    return out;
}

} // namespace

// Keeps the order of `rows`. A row that is not in the index is left out, so the result can be
// shorter and its positions need not match those asked for; StoredEntry::row tells which is which.
QVector<StoredEntry> EntryIndex::entries(const QVector<qint64> &rows) const {
    QVector<StoredEntry> out;
    IndexStatement s(db_, path_,
                     "SELECT e.row, e.zemlo_id, e.issue, e.first_page, e.last_page, t.title, "
                     "  t.keywords, t.authors, t.subject, t.description "
                     "FROM entries e JOIN entry_text t ON t.rowid = e.row WHERE e.row = ?");
    for (const qint64 row : rows) {
        s.integer(1, row);
        QVector<StoredEntry> one = read_entries(s);
        // The statement is used again for each row, and SQLite refuses a new binding until it has
        // been reset.
        s.reset();
        if (!one.isEmpty()) out.append(std::move(one.first()));
    }
    return out;
}

// `issues` holds each name once, in order of first appearance, and EntryPlace::issue is an index
// into it. The places within an IssueEntries are indexes into `places`. `none` is what an unknown
// issue gets.
struct EntryIndex::Places {
    QVector<EntryPlace> places; // by row
    QStringList issues;
    QHash<QString, IssueEntries> of_issue;
    IssueEntries none;
};

namespace {

// The number a page text starts with, as SQLite reads a text as a number: 0 when it has none.
qint64 leading_number(const QString &text) {
    qint64 n = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    // Stops at the first character that is no digit: "12-15" gives 12, " 7a" gives 7, "A3" gives
    // 0. The bound ends the loop before a long row of digits could overflow the number.
    for (; i < text.size() && text[i].isDigit() && n < (qint64(1) << 40); ++i)
        n = n * 10 + text[i].digitValue();
    return n;
}

} // namespace

// Fills a new Places and hands it to places_ only at the end, so an exception on the way leaves
// places_ empty and the next call tries again.
void EntryIndex::load_places() const {
    auto loaded = std::make_unique<Places>();
    IndexStatement s(
        db_, path_, "SELECT row, zemlo_id, issue, first_page, last_page FROM entries ORDER BY row");
    // id_of_place and first_number run parallel to loaded->places: the same index means the same
    // entry in all three.
    QHash<QString, int> issue_number;
    QStringList id_of_place;
    QVector<qint64> first_number;
    while (s.step()) {
        EntryPlace place;
        place.row = s.integer(0);
        const QString issue = s.text(2);
        auto known = issue_number.constFind(issue);
        if (known == issue_number.cend()) {
            known = issue_number.insert(issue, int(loaded->issues.size()));
            loaded->issues << issue;
        }
        place.issue = *known;
        IndexEntry pages;
        pages.first_page = s.text(3);
        pages.last_page = s.integer(4);
        place.pages = entry_pages(pages);
        first_number << leading_number(pages.first_page);
        id_of_place << s.text(1);
        loaded->places << place;
    }
    // The issues' order by their sort key.
    QStringList sorted = id_of_place;
    // Ranks count distinct ids, so equal ids share a rank: ids "b", "a", "b" sort to "a", "b" and
    // get the orders 1, 0, 1.
    sorted.sort();
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QVector<QVector<int>> by_issue(loaded->issues.size());
    for (int i = 0; i < loaded->places.size(); ++i) {
        EntryPlace &place = loaded->places[i];
        place.order =
            int(std::lower_bound(sorted.begin(), sorted.end(), id_of_place[i]) - sorted.begin());
        by_issue[place.issue] << i;
    }
    for (int issue = 0; issue < by_issue.size(); ++issue) {
        QVector<int> &at = by_issue[issue];
        // As an issue's index lists them: by first page, then as stored.
        std::stable_sort(at.begin(), at.end(),
                         [&](int a, int b) { return first_number[a] < first_number[b]; });
        IssueEntries entries;
        entries.places = at;
        // `pages` follows the sorted order of `at`, so position k in both lists is the same entry.
        for (int i : at)
            entries.pages << loaded->places[i].pages;
        loaded->of_issue.insert(loaded->issues[issue], std::move(entries));
    }
    places_ = std::move(loaded);
}

// The reference points into places_, and so lives no longer than this EntryIndex.
const QVector<EntryPlace> &EntryIndex::places() const {
    if (!places_) load_places();
    return places_->places;
}

// The index in places() of an archive row, or -1. The binary search relies on load_places reading
// in row order: with rows 3, 5 and 9, row 5 gives 1, while row 6 lands on 9 and gives -1.
int EntryIndex::place_of(qint64 row) const {
    const QVector<EntryPlace> &all = places();
    const auto at = std::lower_bound(all.begin(), all.end(), row,
                                     [](const EntryPlace &p, qint64 r) { return p.row < r; });
    return at != all.end() && at->row == row ? int(at - all.begin()) : -1;
}

const QStringList &EntryIndex::issues() const {
    if (!places_) load_places();
    return places_->issues;
}

// An unknown name gives the shared empty entry, so the returned reference is valid in both cases.
const EntryIndex::IssueEntries &EntryIndex::entries_of_issue(const QString &issue_name) const {
    if (!places_) load_places();
    const auto found = places_->of_issue.constFind(issue_name);
    return found == places_->of_issue.cend() ? places_->none : *found;
}

} // namespace zemlo
