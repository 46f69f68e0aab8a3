#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <functional>
#include <optional>

// The index entries of zemlo_inhoud as every page and window reads them: one value type, one
// reader with the columns by name, and what an entry's page text means.
namespace zemlo {

class DbConnection;
class DbQuery;

// The columns of an index entry.
enum class EntryField {
    Id,          // zemlo_id: the issue's sort key
    IssueName,   // zemlo_naam
    FirstPage,   // zemlo_van, read as text
    LastPage,    // zemlo_tot, read as a number; 0 (or a null): none
    Subject,     // zemlo_sub
    Title,       // zemlo_titel
    Description, // zemlo_desc
    Keywords,    // zemlo_tag: "&a&b&"
    Authors,     // zemlo_auteur: "&a&b&"
};
inline constexpr int kEntryFieldCount = 9;

// One row of zemlo_inhoud.
struct IndexEntry {
    QString id;
    QString issue_name;
    QString first_page;
    qint64 last_page = 0;
    QString subject, title, description, keywords, authors;
    friend bool operator==(const IndexEntry &, const IndexEntry &) = default;
};

// Reads index entries from an open query of zemlo_inhoud's columns. Every column is looked up by
// name once; a result that lacks one of them throws DbError, naming it.
class EntryReader {
  public:
    explicit EntryReader(const DbQuery &query);
    // The current row's field, as text or as a number.
    QString text(EntryField field) const;
    qint64 number(EntryField field) const;
    IndexEntry entry() const;

  private:
    const DbQuery &query_;
    int columns_[kEntryFieldCount];
};

// The entries of one issue, in the order an issue's index shows them (by first page).
QVector<IndexEntry> read_issue_entries(DbConnection &connection, const QString &issue_name);
// The same for several issues in one read (the table has no index on the name, so each read is
// a full scan); every name asked for has a list, empty when it has no entries.
QHash<QString, QVector<IndexEntry>> read_entries_of_issues(DbConnection &connection,
                                                           const QStringList &issue_names);

// Where each issue's entries lie in zemlo_inhoud, learnt from one read of the names alone and
// learnt again when the database file changes: the table has no index on the name, so without it
// every read of some issues' entries steps through the entries of all.
class EntryRows {
  public:
    // As read_entries_of_issues, read by their rows.
    QHash<QString, QVector<IndexEntry>> entries_of_issues(DbConnection &connection,
                                                          const QStringList &issue_names);
    void forget();

  private:
    struct Stamp {
        QString database;
        qint64 size = -1, modified = -1, wal_size = -1, wal_modified = -1;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stamp_of(const QString &database);
    void learn(DbConnection &connection);

    Stamp stamp_;
    bool known_ = false;
    QHash<QString, QVector<qint64>> rows_;
};

// Seam for tests: hears of every entry row read from zemlo_inhoud, by its issue's name.
void set_entry_read_hook(std::function<void(const QString &issue_name)> hook);

// Pages first..last, 1-based, first <= last.
struct PageRange {
    int first = 0;
    int last = 0;
    bool holds(int page) const { return first <= page && page <= last; }
    bool operator==(const PageRange &) const = default;
};

// "12" when the last page is 0 or less (a null reads as 0), otherwise "12-15".
QString page_range_text(QString first_page, qint64 last_page);
// The page a PDF opens at: the text before the first "-" (or en dash).
QString page_of_range(const QString &range);

// "56", "56-58", "56 - 58" (also with an en dash); a last page before the first (0 among them)
// counts as the first alone, as a range can only start where the entry starts. Anything else,
// and a first page below 1, give nothing.
std::optional<PageRange> parse_page_range(QStringView text);
// An entry's pages as a range, when its page text is one.
std::optional<PageRange> entry_pages(const IndexEntry &entry);

// The entry a page belongs to, or -1: of the entries holding the page, the one starting last;
// of those starting on the same page, the one listed last (the more specific one follows in an
// index ordered by first page).
int entry_for_page(const QVector<std::optional<PageRange>> &ranges, int page);

} // namespace zemlo
