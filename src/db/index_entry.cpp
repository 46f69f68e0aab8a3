/*
 * Reads index entries from zemlo_inhoud and works out which pages they cover. EntryReader finds
 * the columns by name once and then builds an IndexEntry per row; take_entries groups these by
 * issue. Issues are read either by name, with read_entries_of_issues, or by row number through
 * EntryRows, which remembers where each issue's rows lie and falls back on the names when the rows
 * don't match. The page functions make a text such as "12-15", parse it into a PageRange and
 * choose the entry for a page. One hook, shared by the whole process, hears of the rows read.
 */
#include "db/index_entry.h"

#include <QDateTime>
#include <QFileInfo>
#include <QtGlobal>

#include "db/db.h"
#include "db/sql_lines.h"

namespace zemlo {

namespace {

// In the order of EntryField, whose values index this array and columns_. A field added or moved
// in one has to be added or moved in the other, or fields are read from the wrong columns without
// an error.
const char *const kColumnNames[kEntryFieldCount] = {"zemlo_id",   "zemlo_naam", "zemlo_van",
                                                    "zemlo_tot",  "zemlo_sub",  "zemlo_titel",
                                                    "zemlo_desc", "zemlo_tag",  "zemlo_auteur"};

// Digits only, no sign, within int.
std::optional<int> whole_number(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // Checked by hand because toInt would accept a sign: "+5" gives nothing here. "007" is read as
    // 7.
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Digits alone can still overflow: "2147483648" is one more than an int holds and gives
    // nothing.
    if (!ok) return std::nullopt;
    return value;
}

} // namespace

// Keeps a reference to the query, which therefore has to outlive the reader, and looks the columns
// up straight away, so the query must be open by now.
EntryReader::EntryReader(const DbQuery &query) : query_(query) {
    for (int i = 0; i < kEntryFieldCount; ++i)
        columns_[i] = query.requireField(QString::fromLatin1(kColumnNames[i]));
}

QString EntryReader::text(EntryField field) const {
    return query_.asText(columns_[int(field)]);
}

qint64 EntryReader::number(EntryField field) const {
    return query_.asInt(columns_[int(field)]);
}

IndexEntry EntryReader::entry() const {
    IndexEntry e;
    e.id = text(EntryField::Id);
    e.issue_name = text(EntryField::IssueName);
    e.first_page = text(EntryField::FirstPage);
    e.last_page = number(EntryField::LastPage);
    e.subject = text(EntryField::Subject);
    e.title = text(EntryField::Title);
    e.description = text(EntryField::Description);
    e.keywords = text(EntryField::Keywords);
    e.authors = text(EntryField::Authors);
    return e;
}

namespace {

// The static within the function is made on first use, so the hook can be set or read during
// start-up whatever the order of initialisation. It is returned by reference so that
// set_entry_read_hook can assign to it. Nothing locks it.
std::function<void(const QString &)> &entry_read_hook() {
    static std::function<void(const QString &)> hook;
    return hook;
}

// The rows of an open query of zemlo_inhoud, appended to the lists of their issues.
void take_entries(DbQuery &query, QHash<QString, QVector<IndexEntry>> &result) {
    if (!query.hasRows()) return;
    const EntryReader reader(query);
    const auto &hook = entry_read_hook();
    for (query.First(); !query.Eof(); query.Next()) {
        IndexEntry entry = reader.entry();
        if (hook) hook(entry.issue_name);
        // operator[] makes a list for a name that has none yet. EntryRows relies on this: a row
        // whose name wasn't asked for shows up as an extra key. Within a list the query's order is
        // kept.
        result[entry.issue_name].append(std::move(entry));
    }
}

// Opened for this read alone, unless something else holds the connection open.
template <class Read> void with_connection(DbConnection &connection, Read &&read) {
    // A connection that is already open is used as it is and left open for whoever opened it.
    if (connection.Connected()) {
        read();
        return;
    }
    const ConnectionScope scope(connection);
    connection.Open();
    read();
}

} // namespace

QVector<IndexEntry> read_issue_entries(DbConnection &connection, const QString &issue_name) {
    return read_entries_of_issues(connection, {issue_name}).value(issue_name);
}

QHash<QString, QVector<IndexEntry>> read_entries_of_issues(DbConnection &connection,
                                                           const QStringList &issue_names) {
    QHash<QString, QVector<IndexEntry>> result;
    if (issue_names.isEmpty()) return result;
    // Filled beforehand, so that a name without rows still has its empty list in the result.
    for (const QString &name : issue_names)
        result.insert(name, {});
    with_connection(connection, [&] {
        DbQuery query(connection);
        QStringList params;
        for (int i = 0; i < issue_names.size(); ++i) {
            // The key is set without the colon and written into the SQL with it. Two names give
            // "WHERE zemlo_naam IN (:N0, :N1)", so the names themselves never become part of the
            // SQL. A name given twice doesn't double its rows, as IN only tests membership.
            const QString key = QStringLiteral("N%1").arg(i);
            params << u':' + key;
            query.setParam(key, issue_names[i]);
        }
        query.SQL = sql::index_lines();
        // Replaces the second line of the shared query, so sql::index_lines() must keep its
        // condition at index 1. EntryRows::entries_of_issues depends on the same place.
        query.SQL[1] =
            QStringLiteral("WHERE zemlo_naam IN (%1)").arg(params.join(QStringLiteral(", ")));
        query.Open();
        take_entries(query, result);
        query.Close();
    });
    return result;
}

void set_entry_read_hook(std::function<void(const QString &issue_name)> hook) {
    entry_read_hook() = std::move(hook);
}

// The -wal file counts too: in WAL mode a commit can go there while the database file itself stays
// the same. A file that doesn't exist gives -1 for size and time, which differs from an empty
// file's size of 0.
EntryRows::Stamp EntryRows::stamp_of(const QString &database) {
    const QFileInfo file(database), wal(database + QStringLiteral("-wal"));
    const auto modified = [](const QFileInfo &info) {
        return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    };
    return {file.absoluteFilePath(), file.exists() ? file.size() : -1, modified(file),
            wal.exists() ? wal.size() : -1, modified(wal)};
}

void EntryRows::forget() {
    known_ = false;
    rows_.clear();
}

void EntryRows::learn(DbConnection &connection) {
    // known_ stays false until the end, so if the read throws halfway, the next call learns again
    // instead of using half a list.
    forget();
    // Taken before the read: a change during it then makes the next stamp differ. Taken
    // afterwards, the stamp would hide that change.
    stamp_ = stamp_of(connection.DatabaseName);
    DbQuery query(connection);
    // The alias gives the column a fixed name to look up; SQLite promises no particular name for a
    // result column without AS.
    query.SQL = {QStringLiteral("SELECT rowid AS row_of_entry, zemlo_naam FROM zemlo_inhoud")};
    query.Open();
    if (query.hasRows()) {
        const int row = query.requireField(QStringLiteral("row_of_entry"));
        const int name = query.requireField(QStringLiteral("zemlo_naam"));
        for (query.First(); !query.Eof(); query.Next())
            rows_[query.asText(name)].append(query.asInt(row));
    }
    query.Close();
    known_ = true;
}

QHash<QString, QVector<IndexEntry>> EntryRows::entries_of_issues(DbConnection &connection,
                                                                 const QStringList &issue_names) {
    QHash<QString, QVector<IndexEntry>> result;
    if (issue_names.isEmpty()) return result;
    for (const QString &name : issue_names)
        result.insert(name, {});
    with_connection(connection, [&] {
        // Compared inside with_connection, so the stamp is taken with the connection already open,
        // both here and in learn.
        if (!known_ || !(stamp_ == stamp_of(connection.DatabaseName))) learn(connection);
        QStringList rows;
        // Goes over the keys of the result, not over issue_names, so a name given twice adds its
        // rows once. With 3 rows listed twice, the count below would compare 3 entries with 6
        // numbers and reread for nothing.
        for (auto it = result.cbegin(); it != result.cend(); ++it)
            for (const qint64 row : rows_.value(it.key()))
                rows << QString::number(row);
        // None of the issues has rows: the empty lists filled in above are the answer.
        if (rows.isEmpty()) return;
        DbQuery query(connection);
        query.SQL = sql::index_lines();
        // Numbers of our own, written into the line: no limit on the count of parameters.
        query.SQL[1] = QStringLiteral("WHERE rowid IN (%1)").arg(rows.join(u','));
        query.Open();
        // Read into a hash apart from the result, so that names nobody asked for can be seen
        // before anything is handed over.
        QHash<QString, QVector<IndexEntry>> read;
        take_entries(query, read);
        query.Close();
        qsizetype count = 0;
        bool moved = false;
        // Two signs that the remembered rows are out of date: a row now bears a name outside the
        // request, or fewer rows come back than were asked for, say 2 for the rows 4, 9 and 12.
        for (auto it = read.begin(); it != read.end() && !moved; ++it) {
            moved = !result.contains(it.key());
            count += it->size();
        }
        if (moved || count != rows.size()) {
            // Rows that changed within the same stamp: the names are read again, once.
            forget();
            // The connection is open at this point, so the nested read uses it as it is. The hook
            // hears of these rows on top of those already read.
            result = read_entries_of_issues(connection, issue_names);
            return;
        }
        for (auto it = read.begin(); it != read.end(); ++it)
            result[it.key()] = std::move(it.value());
    });
    return result;
}

QString page_range_text(QString first_page, qint64 last_page) {
    if (last_page <= 0) return first_page;
    // Appended to the first page's own text: one allocation at most.
    char16_t digits[20];
    int count = 0;
    // Digits come out last first and are written back in reverse. For "12" and 15 the buffer holds
    // '5', '1' and the result is "12-15". The largest qint64 has 19 digits, so 20 places are
    // enough.
    for (quint64 rest = quint64(last_page); rest > 0; rest /= 10)
        digits[count++] = char16_t(u'0' + rest % 10);
    first_page.reserve(first_page.size() + 1 + count);
    first_page.append(u'-');
    while (count > 0)
        first_page.append(QChar(digits[--count]));
    return first_page;
}

QString page_of_range(const QString &range) {
    // An en dash parts a range as "-" does (parse_page_range reads both).
    for (qsizetype i = 0; i < range.size(); ++i)
        if (range[i] == u'-' || range[i] == u'\u2013') return range.left(i);
    return range;
}

// "56-58" gives 56..58, and "56-", "56-0" and "56-12" all give 56..56. "-5" has no first page and
// "1-2-3" has two dashes, so both give nothing.
std::optional<PageRange> parse_page_range(QStringView text) {
    qsizetype dash = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'-' || text[i] == u'\u2013') {
            if (dash >= 0) return std::nullopt;
            dash = i;
        }
    }
    const std::optional<int> first = whole_number(dash < 0 ? text : text.left(dash));
    if (!first || *first < 1) return std::nullopt;
    if (dash < 0) return PageRange{*first, *first};
    const QStringView rest = text.mid(dash + 1).trimmed();
    if (rest.isEmpty()) return PageRange{*first, *first};
    const std::optional<int> last = whole_number(rest);
    if (!last) return std::nullopt;
    return PageRange{*first, qMax(*first, *last)};
}

std::optional<PageRange> entry_pages(const IndexEntry &entry) {
    // The first page is free text and may hold a range itself: "12-15" with last page 0 gives
    // 12..15, but with last page 20 it becomes "12-15-20", which gives nothing.
    return parse_page_range(page_range_text(entry.first_page, entry.last_page));
}

int entry_for_page(const QVector<std::optional<PageRange>> &ranges, int page) {
    int found = -1;
    for (int i = 0; i < ranges.size(); ++i) {
        const std::optional<PageRange> &r = ranges[i];
        if (!r || !r->holds(page)) continue;
        // With >= a later entry wins a tie. For page 13 and the ranges 10-20, 12-14 and 12-13,
        // `found` goes 0, 1, 2. The ranges needn't be sorted for this.
        if (found < 0 || r->first >= ranges[found]->first) found = i;
    }
    return found;
}

} // namespace zemlo
