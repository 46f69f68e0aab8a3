#pragma once
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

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
    double rank = 0; // FTS5's bm25; lower is more relevant
};

// Where an entry stands, without its texts: what a search needs of every entry it finds.
struct EntryPlace {
    qint64 row = 0;
    int issue = -1; // in EntryIndex::issues()
    int order = 0;  // its issue's place by zemlo_id: a newer issue has a higher one
    std::optional<PageRange> pages;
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
    // The entries of these rows with their texts, in the same order; a row not there is left out.
    QVector<StoredEntry> entries(const QVector<qint64> &rows) const;

    // Every entry's place, in the order of their rows, read once; `place_of` gives an entry's
    // index among them, or -1.
    const QVector<EntryPlace> &places() const;
    int place_of(qint64 row) const;
    // The issue names the places refer to.
    const QStringList &issues() const;
    // An issue's entries (indexes into places()) in the order of their first pages, as an issue's
    // index shows them, and their pages; nothing for a name of no issue.
    struct IssueEntries {
        QVector<int> places;
        QVector<std::optional<PageRange>> pages;
    };
    const IssueEntries &entries_of_issue(const QString &issue_name) const;

  private:
    void load_places() const;

    QString path_;
    sqlite3 *db_ = nullptr;
    struct Places;
    mutable std::unique_ptr<Places> places_;
};

} // namespace zemlo
