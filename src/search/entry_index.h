#pragma once
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "db/index_entry.h"
#include "fulltext/text_index.h"

struct sqlite3;

namespace zemlo {

// The archive's database as an entry index knows it: it is made again when the file changes.
struct ArchiveStamp {
    QString path; // absolute
    qint64 size = 0;
    qint64 modified = 0; // ms since the epoch
    friend bool operator==(const ArchiveStamp &, const ArchiveStamp &) = default;
};
ArchiveStamp archive_stamp(const QString &database);

// An index entry as the entry index holds it: the entry, and its row in zemlo_inhoud.
struct StoredEntry {
    qint64 row = 0;
    IndexEntry entry;
};

// What a search of the entries found: an entry, how it matched, and its relevance.
struct EntryMatch {
    qint64 row = 0;
    // 1: its title, keywords or authors hold the words; 2: only its subject or description.
    int tier = 2;
    double rank = 0;  // FTS5's bm25; lower is more relevant
    QString issue_id; // zemlo_id, the issue's sort key: newest issue last
};

// The index entries of the archive in an FTS5 index of their own, in a file beside the text index
// (the archive's database is only ever read): their texts with their Dutch word forms, and of each
// entry its issue and pages. A file that is no entry index, or one of earlier words, is reported
// by a fulltext::IndexError; building replaces it.
class EntryIndex {
  public:
    explicit EntryIndex(const QString &path);
    ~EntryIndex();
    EntryIndex(const EntryIndex &) = delete;
    EntryIndex &operator=(const EntryIndex &) = delete;

    // The archive database it was made from; an empty path before it was ever made.
    ArchiveStamp stamp() const;
    int entry_count() const;

    // Makes the index anew from the archive's database, every entry of zemlo_inhoud, in one
    // transaction; `progress(done, total)` now and then. The archive is opened read-only. Throws
    // DbError for the archive, fulltext::IndexError for the index file.
    static void build(const QString &path, const QString &archive_database,
                      const std::function<void(int done, int total)> &progress = {});

    // The entries a query finds in their texts, most relevant first within each tier.
    QVector<EntryMatch> search(const fulltext::FtsQuery &query) const;
    QVector<StoredEntry> entries(const QVector<qint64> &rows) const;
    // An issue's entries, in the order of their first pages, as an issue's index shows them.
    QVector<StoredEntry> entries_of_issue(const QString &issue_name) const;

  private:
    QString path_;
    sqlite3 *db_ = nullptr;
};

} // namespace zemlo
