/*
 * Searches the archive as one list: matches in the articles' own index become article rows, then
 * hits in the PDFs' text are attached to the article that holds the page, or become rows of their
 * own. search() fills in places, ranks and hits; add_texts() and add_snippets() later read the
 * texts for a range of rows, so a long result stays cheap until it is shown. The index of the
 * articles is opened when its stamp matches the database, and otherwise built on a worker thread
 * that reports back through queued calls. While no index is open, a search still returns the PDF
 * pages and says in entry_problem why the articles are missing.
 */
#include "search/archive_search.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <numeric>
#include <thread>

#include "archive/archive.h"
#include "db/word_forms.h"
#include "db/word_marks.h"
#include "fulltext/text_search.h"
#include "grids/cell_text.h"

namespace zemlo {

using fulltext::FtsQuery;
using fulltext::Hit;
using fulltext::IndexError;

namespace {

// Looks a literal up at run time in the context under which QT_TRANSLATE_NOOP marked it; with
// another context the translation would not be found.
QString tr_field(const char *text) {
    return QCoreApplication::translate("ArchiveSearch", text);
}

QString pages_of(const IndexEntry &entry) {
    return page_range_text(entry.first_page, entry.last_page);
}

// Rows by where they matched, then relevance, then the newest issue first; pages by their place.
bool shown_before(const ArchiveRow &a, const ArchiveRow &b) {
    // The tier goes first because ranks compare well only within one: a title match of rank -0.5
    // stands before a description match of rank -9.0.
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.order != b.order) return a.order > b.order;
    // An issue of -1 counts as INT_MAX here, which puts files of no issue after those in the Issue
    // list.
    if (a.issue != b.issue)
        return (a.issue < 0 ? INT_MAX : a.issue) < (b.issue < 0 ? INT_MAX : b.issue);
    return a.page_to_open() < b.page_to_open();
}

// Stops a build that is no longer wanted, from its progress.
struct Stopped {};

} // namespace

// `best` is an index into text_hits as sorted by page, so this holds only once search() has
// finished with the row. 0 stands for a page that is not known.
int ArchiveRow::page_to_open() const {
    if (kind == Kind::Page || tier == 3) return best >= 0 ? text_hits[best].page : 0;
    return pages ? pages->first : 0;
}

// Writes the numbers the Dutch way (1234 as "1.234") and leaves the pages out when there are none:
// one article and no page gives "1 artikel voor "portret"". The texts go into arg() together, not
// one after another, so that a "%1" the user typed is shown and not filled in.
QString archive_count_text(const ArchiveResult &result) {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QString articles = result.articles == 1
                                 ? QCoreApplication::translate("ArchiveSearch", "1 artikel")
                                 : QCoreApplication::translate("ArchiveSearch", "%1 artikels")
                                       .arg(dutch.toString(result.articles));
    const QString pages = result.pages == 1
                              ? QCoreApplication::translate("ArchiveSearch", "1 pagina")
                              : QCoreApplication::translate("ArchiveSearch", "%1 pagina's")
                                    .arg(dutch.toString(result.pages));
    const QString typed = result.typed.simplified();
    if (result.pages == 0)
        return QCoreApplication::translate("ArchiveSearch", "%1 voor \"%2\"").arg(articles, typed);
    return QCoreApplication::translate("ArchiveSearch", "%1 en %2 voor \"%3\"")
        .arg(articles, pages, typed);
}

// In the plural the inner arg(count) fills %1 and leaves %2 as the lowest place marker, which the
// last arg() then fills; the singular has its number written out, so there the pages are %1
// themselves. Hits on pages 12, 14 and 20 give "3 treffers in de tekst: p. 12, 14, 20".
QString text_hits_text(const ArchiveRow &row) {
    if (row.text_hits.isEmpty()) return {};
    QStringList pages;
    for (const Hit &hit : row.text_hits)
        pages << QString::number(hit.page);
    const int count = int(row.text_hits.size());
    return (count == 1
                ? QCoreApplication::translate("ArchiveSearch", "1 treffer in de tekst: p. %1")
                : QCoreApplication::translate("ArchiveSearch", "%1 treffers in de tekst: p. %2")
                      .arg(count))
        .arg(pages.join(QStringLiteral(", ")));
}

// An article's reference is built from its stored entry, which search() leaves without texts, so
// add_texts() must have filled the row first. A page row carries all it needs from the search.
QString row_reference(const ArchiveRow &row) {
    if (row.kind == ArchiveRow::Kind::Page)
        return QStringLiteral("%1, p. %2").arg(row.issue_name).arg(row.page_to_open());
    const IndexEntry &e = row.article.entry;
    const QString pages = row.tier == 3 ? QString::number(row.page_to_open()) : pages_of(e);
    return entry_reference(e.issue_name, pages, e.title, list_cell_text(e.authors));
}

// Marks each field again with the query's expression and names those with at least one mark. As in
// row_reference, an article's fields are empty until add_texts() has read them. The word forms are
// kept per thread, so that a run over many rows does not set them up each time.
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
            if (!marks.marks(*text).isEmpty()) fields_found << tr_field(name);
        if (!fields_found.isEmpty()) parts << fields_found.join(QStringLiteral(", "));
    }
    if (!row.text_hits.isEmpty()) parts << text_hits_text(row);
    return parts.join(QStringLiteral("; "));
}

// --- the articles' index, current with the archive ------------------------------------------

struct ArchiveSearch::Build {
    // The worker holds a plain pointer to `stop`, so this object has to outlive the thread; the
    // destructor sees to that by joining before the members go.
    std::thread thread;
    std::atomic<bool> stop{false};
    ~Build() {
        // Set before the join: the worker looks at it at each progress report and leaves there, so
        // the wait is for the step at hand and not for the whole build. A std::thread destroyed
        // while still joinable would end the program.
        stop = true;
        if (thread.joinable()) thread.join();
    }
};

ArchiveSearch::ArchiveSearch(Archive &archive, TextSearch &text, QObject *parent)
    : QObject(parent), archive_(archive), text_(text) {
    // Clears just the flag; the tables are filled again by the next search, so several changes in
    // a row cost one refill.
    connect(&archive_, &Archive::issuesChanged, this, [this] { issues_known_ = false; });
}

// Defined here, where Build is a complete type, as its unique_ptr needs. build_ is joined while
// the QObject base still stands, so the worker has a live receiver for its queued calls until it
// ends.
ArchiveSearch::~ArchiveSearch() = default;

QString ArchiveSearch::entry_index_path() const {
    const QFileInfo text_index(text_.index_path());
    return text_index.absolutePath() + u'/' + archive_.program_name() +
           QStringLiteral("_artikels.db");
}

// Leaves index_ set only when the file opens and its stamp equals that of the database as it is
// now. The old index is let go of first, so each failure ends with index_ null and ready() false.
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
    // build_ is tested first: a running build is neither started twice nor has its file opened by
    // open_current().
    if (build_ || open_current()) return;
    build_ = std::make_unique<Build>();
    // The worker gets copies of both paths and does not touch the archive, which belongs to this
    // object's thread.
    const QString path = entry_index_path();
    const QString database = archive_.DBconnect.DatabaseName;
    std::atomic<bool> *stop = &build_->stop;
    QPointer<ArchiveSearch> self(this);
    build_->thread = std::thread([self, path, database, stop] {
        QString problem;
        try {
            EntryIndex::build(path, database, [&](int done, int total) {
                // Throwing is the way out of EntryIndex::build from inside its progress call.
                // Stopped does not derive from std::exception, so the handler for real failures
                // cannot take it for one; it needs its own, as an exception leaving a thread's
                // function ends the program.
                if (*stop) throw Stopped{};
                // Queued, so that the signal is emitted in the thread of this object and not in
                // the worker.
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
        // A stop asked for after the last progress report is noticed here, and nothing is
        // announced.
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
    // Posting this call was the worker's last step, so the join hardly waits. build_ may be null
    // by now, as prepare_now() resets it too.
    if (build_ && build_->thread.joinable()) build_->thread.join();
    build_.reset();
    QString why = problem;
    // A build without a problem still counts as failed when its file cannot be opened or its stamp
    // no longer matches the database. After a success `why` is empty, which also clears the
    // problem of an earlier build.
    if (why.isEmpty() && !open_current())
        why = QCoreApplication::translate("ArchiveSearch",
                                          "De index van de artikels kon niet gemaakt worden.");
    build_problem_ = why;
    emit prepared(why);
}

void ArchiveSearch::prepare_now() {
    if (open_current()) return;
    // Stops a background build and waits for it, so that two builds do not write the same file.
    build_.reset();
    try {
        EntryIndex::build(entry_index_path(), archive_.DBconnect.DatabaseName);
    } catch (const std::exception &error) {
        build_problem_ = QString::fromUtf8(error.what());
        throw;
    }
    if (!open_current())
        throw IndexError(QCoreApplication::translate(
                             "ArchiveSearch", "De index van de artikels kon niet gemaakt worden.")
                             .toStdString());
}

// --- searching ------------------------------------------------------------------------------

void ArchiveSearch::know_issues() {
    if (issues_known_) return;
    issue_of_file_ = text_.issue_of_file();
    issue_of_name_.clear();
    // Runs backwards because insert() replaces: when issues 3 and 8 share a name, 3 is put in last
    // and stays, so the first in the list wins.
    for (int i = archive_.cover_count() - 1; i >= 0; --i)
        issue_of_name_.insert(archive_.issue_name(i), i);
    issues_known_ = true;
}

ArchiveResult ArchiveSearch::search(const QString &typed) {
    ArchiveResult result;
    result.typed = typed;
    // A query with nothing to search for ends here, with the reason and no rows.
    result.query = fulltext::fts_query(typed);
    if (!result.query.problem.isEmpty()) {
        result.problem = result.query.problem;
        return result;
    }
    const FtsQuery &query = result.query;
    know_issues();

    // The articles whose texts hold the words, and where each stands among the rows.
    QVector<int> row_of_place;
    // Not tried during a build; built() opens the file when that is done.
    if (!index_ && !build_) open_current();
    if (index_) {
        try {
            const QVector<EntryMatch> matches = index_->search(query);
            const QVector<EntryPlace> &places = index_->places();
            const QStringList &issues = index_->issues();
            result.rows.reserve(matches.size());
            // Maps a place in the index to its row in the result, -1 for none yet. The PDF half
            // uses it to find the article rows made here.
            row_of_place.fill(-1, places.size());
            for (const EntryMatch &m : matches) {
                const int at = index_->place_of(m.row);
                if (at < 0) continue;
                row_of_place[at] = int(result.rows.size());
                const EntryPlace &place = places[at];
                ArchiveRow row;
                row.tier = m.tier;
                row.rank = m.rank;
                row.order = place.order;
                row.article.row = m.row;
                row.pages = place.pages;
                row.issue_name = issues[place.issue];
                row.issue = issue_of_name_.value(row.issue_name, -1);
                result.rows.append(std::move(row));
            }
        } catch (const std::exception &error) {
            // A failed reading drops the half-made rows and the index together. With index_ null
            // the PDF half does not look into the emptied row_of_place and lists its hits as
            // pages, and the next search tries to open the index again.
            result.entry_problem = QString::fromUtf8(error.what());
            result.rows.clear();
            row_of_place.clear();
            index_.reset();
        }
    } else {
        result.entry_problem =
            build_
                ? QCoreApplication::translate("ArchiveSearch", "de artikels worden nog geïndexeerd")
                : build_problem_;
    }

    // The pages whose text holds them, each with the article that holds the page.
    QString why_not;
    const std::optional<fulltext::SearchResult> pages =
        text_.find_pages(query, kTextPageLimit, why_not);
    if (!pages) {
        result.text_problem = why_not;
    } else {
        QHash<QString, int> page_rows; // file|page
        for (const Hit &hit : pages->hits) {
            const int issue = issue_of_file_.value(hit.file, -1);
            const QString name = issue >= 0 ? archive_.issue_name(issue) : QString();
            int article_row = -1;
            if (issue >= 0 && index_) {
                const EntryIndex::IssueEntries &entries = index_->entries_of_issue(name);
                const int at = entry_for_page(entries.pages, hit.page);
                if (at >= 0) {
                    const int place_at = entries.places[at];
                    // Hits share one row per article. With an article on pages 12 to 15, a hit on
                    // 12 makes the tier 3 row and one on 14 finds it; had the title matched, both
                    // would join the existing tier 1 row, which keeps its tier.
                    if (row_of_place[place_at] < 0) {
                        const EntryPlace &place = index_->places()[place_at];
                        ArchiveRow row;
                        row.tier = 3;
                        row.rank = hit.rank;
                        row.order = place.order;
                        row.article.row = place.row;
                        row.pages = place.pages;
                        row.issue = issue;
                        row.issue_name = name;
                        row_of_place[place_at] = int(result.rows.size());
                        result.rows.append(std::move(row));
                    }
                    article_row = row_of_place[place_at];
                }
            }
            if (article_row < 0) {
                const QString key = hit.file + u'|' + QString::number(hit.page);
                // A second hit for the same page of the same file is dropped; a page row holds one
                // hit.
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
            result.rows[article_row].text_hits.append(hit);
        }
        // Each row's pages in order; the best is the most relevant.
        for (ArchiveRow &row : result.rows) {
            if (row.text_hits.isEmpty()) continue;
            std::sort(row.text_hits.begin(), row.text_hits.end(),
                      [](const Hit &a, const Hit &b) { return a.page < b.page; });
            // The index is taken after the sort, since sorting moves the hits. Lower is better and
            // a tie keeps the earlier page: ranks -3, -5, -5 on pages 12, 14, 20 give best = 1,
            // page 14.
            row.best = 0;
            for (int i = 1; i < row.text_hits.size(); ++i)
                if (row.text_hits[i].rank < row.text_hits[row.best].rank) row.best = i;
            // Rows found by their text alone rank by their best page; tiers 1 and 2 keep the rank
            // of their index texts.
            if (row.tier >= 3) row.rank = row.text_hits[row.best].rank;
        }
    }

    // Sorted as places, so that the rows themselves move once.
    QVector<int> order(result.rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows equal in all respects stay in the order in which they were made.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return shown_before(result.rows[a], result.rows[b]); });
    QVector<ArchiveRow> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted.append(std::move(result.rows[i]));
    result.rows = std::move(sorted);
    for (const ArchiveRow &row : result.rows)
        (row.kind == ArchiveRow::Kind::Page ? result.pages : result.articles) += 1;
    return result;
}

// Collects the articles in the range that still lack texts and reads them in one go. Without an
// index, or when the reading fails, the rows stay as they are and has_texts stays false, so a
// later call tries again.
void ArchiveSearch::add_texts(ArchiveResult &result, int from, int to) {
    from = std::max(0, from);
    to = std::min(to, int(result.rows.size()));
    if (!index_) return;
    QVector<qint64> wanted;
    QVector<int> rows;
    for (int r = from; r < to; ++r) {
        const ArchiveRow &row = result.rows[r];
        if (row.kind != ArchiveRow::Kind::Article || row.has_texts) continue;
        wanted << row.article.row;
        rows << r;
    }
    if (wanted.isEmpty()) return;
    QVector<StoredEntry> stored;
    try {
        stored = index_->entries(wanted);
    } catch (const std::exception &) {
        return; // the rows keep their places; a search after tells what failed
    }
    // In the order asked for, leaving out rows no longer there.
    int next = 0;
    for (int i = 0; i < rows.size() && next < stored.size(); ++i) {
        ArchiveRow &row = result.rows[rows[i]];
        // `next` moves on only at a match, which keeps the two lists in step when a row is gone:
        // asked for 7, 9, 12 and given 7, 12, the 9 is passed over and 12 goes to the third.
        if (stored[next].row != row.article.row) continue;
        row.article = std::move(stored[next++]);
        row.has_texts = true;
    }
}

void ArchiveSearch::add_snippets(ArchiveResult &result, int from, int to) {
    from = std::max(0, from);
    to = std::min(to, int(result.rows.size()));
    // The best pages of all of them in one reading of the index.
    QVector<Hit> best;
    QVector<int> rows;
    for (int r = from; r < to; ++r) {
        const ArchiveRow &row = result.rows[r];
        // Null means not made yet, while an empty snippet counts as made and is not asked for
        // again.
        if (row.best < 0 || !row.text_hits[row.best].snippet.isNull()) continue;
        best << row.text_hits[row.best];
        rows << r;
    }
    // `best` holds copies, in step with `rows`; the snippets are written back only when the
    // reading succeeded.
    if (best.isEmpty() || !text_.add_snippets(result.query, best, 0, best.size())) return;
    for (int i = 0; i < rows.size(); ++i) {
        ArchiveRow &row = result.rows[rows[i]];
        row.text_hits[row.best].snippet = best[i].snippet;
    }
}

} // namespace zemlo
