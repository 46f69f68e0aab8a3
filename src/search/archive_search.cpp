#include "search/archive_search.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "archive/archive.h"
#include "archive/pdf_names.h"
#include "db/db.h"
#include "db/word_forms.h"
#include "db/word_marks.h"
#include "fulltext/text_search.h"
#include "grids/cell_text.h"

namespace zemlo {

using fulltext::FtsQuery;
using fulltext::Hit;
using fulltext::IndexError;

namespace {

QString tr_search(const char *text) {
    return QCoreApplication::translate("ArchiveSearch", text);
}

QString pages_of(const IndexEntry &entry) {
    return page_range_text(entry.first_page, entry.last_page);
}

// Stops a build that is no longer wanted, from its progress.
struct Stopped {};

} // namespace

int ArchiveRow::page_to_open() const {
    if (kind == Kind::Page || tier == 3) return best >= 0 ? text_hits[best].page : 0;
    const std::optional<PageRange> range = entry_pages(article.entry);
    return range ? range->first : 0;
}

QString archive_count_text(const ArchiveResult &result) {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QString articles = result.articles == 1
                                 ? tr_search("1 artikel")
                                 : tr_search("%1 artikels").arg(dutch.toString(result.articles));
    const QString pages = result.pages == 1
                              ? tr_search("1 pagina")
                              : tr_search("%1 pagina's").arg(dutch.toString(result.pages));
    const QString typed = result.typed.simplified();
    if (result.pages == 0) return tr_search("%1 voor \"%2\"").arg(articles, typed);
    return tr_search("%1 en %2 voor \"%3\"").arg(articles, pages, typed);
}

QString text_hits_text(const ArchiveRow &row) {
    if (row.text_hits.isEmpty()) return {};
    QStringList pages;
    for (const Hit &hit : row.text_hits)
        pages << QString::number(hit.page);
    const int count = int(row.text_hits.size());
    return (count == 1 ? tr_search("1 treffer in de tekst: p. %1")
                       : tr_search("%1 treffers in de tekst: p. %2").arg(count))
        .arg(pages.join(QStringLiteral(", ")));
}

QString row_reference(const ArchiveRow &row) {
    if (row.kind == ArchiveRow::Kind::Page)
        return QStringLiteral("%1, p. %2").arg(row.issue_name).arg(row.page_to_open());
    const IndexEntry &e = row.article.entry;
    const QString pages = row.tier == 3 ? QString::number(row.page_to_open()) : pages_of(e);
    return entry_reference(e.issue_name, pages, e.title, list_cell_text(e.authors));
}

QString row_matched_text(const ArchiveRow &row, const QString &expression) {
    QStringList parts;
    if (row.kind == ArchiveRow::Kind::Article) {
        static thread_local WordForms forms;
        const WordMarks marks(forms, expression);
        const IndexEntry &e = row.article.entry;
        const std::pair<const char *, const QString *> fields[] = {
            {QT_TRANSLATE_NOOP("ArchiveSearch", "titel"), &e.title},
            {QT_TRANSLATE_NOOP("ArchiveSearch", "trefwoorden"), &e.keywords},
            {QT_TRANSLATE_NOOP("ArchiveSearch", "auteurs"), &e.authors},
            {QT_TRANSLATE_NOOP("ArchiveSearch", "onderwerp"), &e.subject},
            {QT_TRANSLATE_NOOP("ArchiveSearch", "beschrijving"), &e.description}};
        QStringList fields_found;
        for (const auto &[name, text] : fields)
            if (!marks.marks(*text).isEmpty()) fields_found << tr_search(name);
        if (!fields_found.isEmpty()) parts << fields_found.join(QStringLiteral(", "));
    }
    if (!row.text_hits.isEmpty()) parts << text_hits_text(row);
    return parts.join(QStringLiteral("; "));
}

// --- the articles' index, current with the archive ------------------------------------------

struct ArchiveSearch::Build {
    std::thread thread;
    std::atomic<bool> stop{false};
    ~Build() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
};

ArchiveSearch::ArchiveSearch(Archive &archive, TextSearch &text, QObject *parent)
    : QObject(parent), archive_(archive), text_(text) {}

ArchiveSearch::~ArchiveSearch() = default;

QString ArchiveSearch::entry_index_path() const {
    const QFileInfo text_index(text_.index_path());
    return text_index.absolutePath() + u'/' + archive_.program_name() +
           QStringLiteral("_artikels.db");
}

bool ArchiveSearch::open_current() {
    index_.reset();
    try {
        auto index = std::make_unique<EntryIndex>(entry_index_path());
        if (!(index->stamp() == archive_stamp(archive_.DBconnect.DatabaseName))) return false;
        index_ = std::move(index);
        return true;
    } catch (const IndexError &) {
        return false; // made again
    }
}

void ArchiveSearch::prepare() {
    if (build_ || open_current()) return;
    build_ = std::make_unique<Build>();
    const QString path = entry_index_path();
    const QString database = archive_.DBconnect.DatabaseName;
    std::atomic<bool> *stop = &build_->stop;
    QPointer<ArchiveSearch> self(this);
    build_->thread = std::thread([self, path, database, stop] {
        QString problem;
        try {
            EntryIndex::build(path, database, [&](int done, int total) {
                if (*stop) throw Stopped{};
                QMetaObject::invokeMethod(
                    self,
                    [self, done, total] {
                        if (self) emit self->progress(done, total);
                    },
                    Qt::QueuedConnection);
            });
        } catch (const Stopped &) {
            return;
        } catch (const std::exception &error) {
            problem = QString::fromUtf8(error.what());
        }
        if (*stop) return;
        QMetaObject::invokeMethod(
            self,
            [self, problem] {
                if (self) self->built(problem);
            },
            Qt::QueuedConnection);
    });
}

void ArchiveSearch::built(const QString &problem) {
    if (build_ && build_->thread.joinable()) build_->thread.join();
    build_.reset();
    QString why = problem;
    if (why.isEmpty() && !open_current())
        why = tr_search("De index van de artikels kon niet gemaakt worden.");
    emit prepared(why);
}

void ArchiveSearch::prepare_now() {
    if (open_current()) return;
    build_.reset();
    EntryIndex::build(entry_index_path(), archive_.DBconnect.DatabaseName);
    if (!open_current())
        throw IndexError(
            tr_search("De index van de artikels kon niet gemaakt worden.").toStdString());
}

// --- searching ------------------------------------------------------------------------------

ArchiveResult ArchiveSearch::search(const QString &typed) {
    ArchiveResult result;
    result.typed = typed;
    result.query = fulltext::fts_query(typed);
    if (!result.query.problem.isEmpty()) {
        result.problem = result.query.problem;
        return result;
    }
    const FtsQuery &query = result.query;

    // The articles whose texts hold the words.
    QVector<EntryMatch> matches;
    if (!index_ && !build_) open_current();
    if (index_) {
        try {
            matches = index_->search(query);
        } catch (const std::exception &error) {
            result.entry_problem = QString::fromUtf8(error.what());
            index_.reset();
        }
    } else {
        result.entry_problem = tr_search("de artikels worden nog geïndexeerd");
    }
    QHash<qint64, int> row_of_entry;
    QVector<qint64> wanted;
    wanted.reserve(matches.size());
    for (const EntryMatch &m : matches)
        wanted << m.row;
    QVector<StoredEntry> stored;
    if (index_) {
        try {
            stored = index_->entries(wanted);
        } catch (const std::exception &error) {
            result.entry_problem = QString::fromUtf8(error.what());
        }
    }
    QHash<qint64, const EntryMatch *> match_of;
    for (const EntryMatch &m : matches)
        match_of.insert(m.row, &m);
    QHash<QString, int> issue_index;
    for (int i = archive_.cover_count() - 1; i >= 0; --i)
        issue_index.insert(archive_.issue_name(i), i);
    for (StoredEntry &e : stored) {
        const EntryMatch *m = match_of.value(e.row);
        if (!m) continue;
        ArchiveRow row;
        row.tier = m->tier;
        row.rank = m->rank;
        row.issue = issue_index.value(e.entry.issue_name, -1);
        row.issue_name = e.entry.issue_name;
        row.article = std::move(e);
        row_of_entry.insert(row.article.row, int(result.rows.size()));
        result.rows.append(std::move(row));
    }

    // The pages whose text holds them, each with the article that holds the page.
    QString why_not;
    const std::optional<fulltext::SearchResult> pages =
        text_.find_pages(query, kTextPageLimit, why_not);
    if (!pages) {
        result.text_problem = why_not;
    } else {
        const QHash<QString, int> issue_of_file = text_.issue_of_file();
        QHash<QString, QVector<StoredEntry>> issue_entries;
        QHash<QString, QVector<std::optional<PageRange>>> issue_ranges;
        QHash<QString, int> page_rows; // file|page
        for (const Hit &hit : pages->hits) {
            const int issue = issue_of_file.value(hit.file, -1);
            const QString name = issue >= 0 ? archive_.issue_name(issue) : QString();
            int article_row = -1;
            if (issue >= 0 && index_) {
                if (!issue_entries.contains(name)) {
                    QVector<StoredEntry> entries;
                    try {
                        entries = index_->entries_of_issue(name);
                    } catch (const std::exception &) {
                    }
                    QVector<std::optional<PageRange>> ranges;
                    for (const StoredEntry &e : entries)
                        ranges << entry_pages(e.entry);
                    issue_entries.insert(name, entries);
                    issue_ranges.insert(name, ranges);
                }
                const int at = entry_for_page(issue_ranges.value(name), hit.page);
                if (at >= 0) {
                    const StoredEntry &entry = issue_entries[name][at];
                    auto existing = row_of_entry.constFind(entry.row);
                    if (existing == row_of_entry.cend()) {
                        ArchiveRow row;
                        row.tier = 3;
                        row.rank = hit.rank;
                        row.issue = issue;
                        row.issue_name = name;
                        row.article = entry;
                        existing = row_of_entry.insert(entry.row, int(result.rows.size()));
                        result.rows.append(std::move(row));
                    }
                    article_row = *existing;
                }
            }
            if (article_row < 0) {
                const QString key = hit.file + u'|' + QString::number(hit.page);
                if (page_rows.contains(key)) continue;
                ArchiveRow row;
                row.kind = ArchiveRow::Kind::Page;
                row.tier = 4;
                row.rank = hit.rank;
                row.issue = issue;
                row.issue_name = issue >= 0 ? name : hit.file;
                page_rows.insert(key, int(result.rows.size()));
                article_row = int(result.rows.size());
                result.rows.append(std::move(row));
            }
            ArchiveRow &row = result.rows[article_row];
            row.text_hits.append(hit);
        }
        // Each row's pages in order; the best is the most relevant.
        for (ArchiveRow &row : result.rows) {
            if (row.text_hits.isEmpty()) continue;
            std::sort(row.text_hits.begin(), row.text_hits.end(),
                      [](const Hit &a, const Hit &b) { return a.page < b.page; });
            row.best = 0;
            for (int i = 1; i < row.text_hits.size(); ++i)
                if (row.text_hits[i].rank < row.text_hits[row.best].rank) row.best = i;
            if (row.tier >= 3) row.rank = row.text_hits[row.best].rank;
        }
    }

    // By where they matched, then relevance, then the newest issue first.
    std::stable_sort(
        result.rows.begin(), result.rows.end(), [](const ArchiveRow &a, const ArchiveRow &b) {
            if (a.tier != b.tier) return a.tier < b.tier;
            if (a.rank != b.rank) return a.rank < b.rank;
            const QString &ia = a.article.entry.id, &ib = b.article.entry.id;
            if (ia != ib) return ia > ib;
            if (a.issue != b.issue)
                return (a.issue < 0 ? INT_MAX : a.issue) < (b.issue < 0 ? INT_MAX : b.issue);
            return a.page_to_open() < b.page_to_open();
        });
    for (const ArchiveRow &row : result.rows)
        (row.kind == ArchiveRow::Kind::Page ? result.pages : result.articles) += 1;
    return result;
}

void ArchiveSearch::add_snippets(ArchiveResult &result, int from, int to) {
    from = std::max(0, from);
    to = std::min(to, int(result.rows.size()));
    for (int r = from; r < to; ++r) {
        ArchiveRow &row = result.rows[r];
        if (row.best < 0 || !row.text_hits[row.best].snippet.isNull()) continue;
        if (!text_.add_snippets(result.query, row.text_hits, row.best, row.best + 1)) return;
    }
}

} // namespace zemlo
