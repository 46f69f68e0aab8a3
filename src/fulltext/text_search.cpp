/*
 * Searches the text of the PDF files, ties the pages found to the archive's issues and their
 * entries, and runs the builds that fill the index. Searches, snippets and the state reach the
 * index through open_index, which opens it on demand and keeps it in index_. Damage met on the way
 * stays in damage_ and blocks opening until make_index starts over, while index_problem_ is tried
 * anew. A build runs through builder_; when it ends or fails, index_ is dropped, so the next use
 * opens the file again. Entries and further snippets are fetched later, for a range of hits.
 */
#include "fulltext/text_search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>

#include "archive/archive.h"
#include "archive/pdf_names.h"

namespace zemlo {

using namespace fulltext;

// Takes the mark characters out and gives positions in the text that remains, as start and length:
// "de [foto] van", with the brackets standing for the marks, becomes "de foto van" with the mark
// {3, 4}.
MarkedText marked_text(const QString &snippet) {
    MarkedText result;
    result.text.reserve(snippet.size());
    int start = -1;
    for (const QChar c : snippet) {
        if (c == kMarkStart) {
            // A second start inside an open mark is ignored, so nested marks become one that
            // begins at the first start.
            if (start < 0) start = int(result.text.size());
        } else if (c == kMarkEnd) {
            // An end without a start adds nothing, and neither does a mark with no text in it.
            if (start >= 0 && result.text.size() > start)
                result.marks.append({start, int(result.text.size()) - start});
            start = -1;
        } else {
            result.text += c;
        }
    }
    // A mark still open when the snippet stops runs to the end of the text.
    if (start >= 0 && result.text.size() > start)
        result.marks.append({start, int(result.text.size()) - start});
    return result;
}

// With 25 shown of 1200 hits in 3 files this gives "25 van 1.200 treffers in 3 nummers"; with
// every hit shown, the "van" part falls away.
QString fulltext_count_text(int shown, int hits, int files) {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QString of_hits =
        hits == 1
            ? QCoreApplication::translate("FulltextPage", "1 treffer")
            : QCoreApplication::translate("FulltextPage", "%1 treffers").arg(dutch.toString(hits));
    const QString in_files =
        files == 1
            ? QCoreApplication::translate("FulltextPage", "1 nummer")
            : QCoreApplication::translate("FulltextPage", "%1 nummers").arg(dutch.toString(files));
    // The strings are put in by a single arg call, so the text of one is not searched for the
    // place markers of the next.
    if (shown < hits)
        return QCoreApplication::translate("FulltextPage", "%1 van %2 in %3")
            .arg(dutch.toString(shown), of_hits, in_files);
    return QCoreApplication::translate("FulltextPage", "%1 in %2").arg(of_hits, in_files);
}

// Turns the words of a query into plain text for the page view: "foto*" loses its quotes and its
// star, and a word that differs from an earlier one only in case is dropped, the first spelling
// staying.
QStringList view_search_words(const QStringList &words) {
    QStringList result;
    for (QString word : words) {
        word = word.simplified();
        while (word.startsWith(u'"'))
            word.remove(0, 1);
        // Quotes and stars are taken off in one loop because they can follow each other in either
        // order.
        while (word.endsWith(u'"') || word.endsWith(u'*'))
            word.chop(1);
        // Taking the quotes off can lay bare blanks that the first call could not reach; a word
        // that was nothing but quotes ends up empty and is skipped.
        word = word.simplified();
        if (!word.isEmpty() && !result.contains(word, Qt::CaseInsensitive)) result << word;
    }
    return result;
}

namespace {

// The settings folder and the cache use the same ending, which is how the constructor finds an
// index kept at the earlier place.
const QString kIndexEnding = QStringLiteral("_pdftekst.db");

// A cancelled build gets the same message whatever failed; the number of unread files is told only
// for a build that ran to its end.
QString build_note(bool cancelled, int failed) {
    if (cancelled)
        return QCoreApplication::translate(
            "FulltextPage", "Het lezen van de PDF-tekst is gestopt; wat al gelezen was, blijft "
                            "in de index.");
    if (failed == 0)
        return QCoreApplication::translate("FulltextPage",
                                           "De index van de PDF-tekst is bijgewerkt.");
    const QString unread =
        failed == 1 ? QCoreApplication::translate("FulltextPage", "één PDF kon")
                    : QCoreApplication::translate("FulltextPage", "%1 PDF's konden").arg(failed);
    return QCoreApplication::translate(
               "FulltextPage",
               "De index van de PDF-tekst is bijgewerkt; %1 niet gelezen worden (zie "
               "\"Zoek in PDF's\").")
        .arg(unread);
}

} // namespace

TextSearch::TextSearch(Archive &archive, const QString &helper_program, QObject *parent)
    : QObject(parent), archive_(archive), helper_program_(helper_program) {
    // A new Issue list may come from another database.
    connect(&archive_, &Archive::issuesChanged, this, [this] {
        // Both caches hang on the issue list: issue_of_file_ holds positions in it, which would
        // point at other issues once the list changes.
        issue_of_file_.reset();
        entry_rows_.forget();
    });
    // An index kept with the settings by an earlier version moves to the cache, rather than
    // being made again.
    const QString earlier = archive_.settings_file(kIndexEnding), now = index_path();
    // An index already in the cache wins, and the earlier file then stays where it is. The folder
    // is made first, since a rename does not create it, and only when there is something to move.
    if (earlier != now && QFileInfo::exists(earlier) && !QFileInfo::exists(now) &&
        QDir().mkpath(QFileInfo(now).absolutePath()))
        QFile::rename(earlier, now);
}

TextSearch::~TextSearch() {
    // Its signals must not reach a service that is going.
    if (builder_) {
        // The builder is a child of this object, so it would otherwise be deleted by the QObject
        // base, after the members its signals work on are gone.
        builder_->disconnect(this);
        delete builder_;
    }
}

QString TextSearch::index_path() const {
    return archive_.cache_file(kIndexEnding);
}

QString TextSearch::helper_beside_program() {
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zemlo_pdf_text.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zemlo_pdf_text");
#endif
}

// An empty result means that the PDF files can be used; callers test for that rather than for a
// flag.
QString TextSearch::pdf_problem() const {
    if (!archive_.pdf().pdf_ok)
        return QCoreApplication::translate("FulltextPage",
                                           "De PDF's zijn in de Setup als niet beschikbaar "
                                           "aangeduid; zoeken in hun tekst kan pas wanneer ze "
                                           "beschikbaar zijn.");
    const QString folder = archive_.pdf().pdf_folder;
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return QCoreApplication::translate("FulltextPage",
                                           "Er is geen PDF-map ingesteld, of ze bestaat niet: "
                                           "kies de map met de PDF's op de pagina Setup.");
    return {};
}

// Returns null when damage is known, when there is no index file yet, or when opening fails;
// damage_ and index_problem_ tell these apart. The pointer belongs to index_ and dies with its
// next reset. A call can also start a build, through remake, when the index is outdated.
TextIndex *TextSearch::open_index() {
    if (!damage_.isEmpty()) return nullptr;
    if (index_) return index_.get();
    // Unlike damage_, this problem is forgotten at each new attempt, so a passing one clears
    // itself.
    index_problem_.clear();
    // Looking does not make an index: the file comes with the first build.
    if (!QFileInfo::exists(index_path())) return nullptr;
    try {
        index_ = std::make_unique<TextIndex>(index_path());
        index_->is_built(); // a file that is no index tells so here at the latest
    } catch (const IndexError &error) {
        // If is_built threw, the index is still open here; it is closed before remake empties the
        // same file.
        index_.reset();
        if (error.outdated())
            remake(QString::fromUtf8(error.what()));
        else
            index_problem_ = QString::fromUtf8(error.what());
    }
    return index_.get();
}

// Replaces an outdated index without being asked. While a build runs or the PDF files cannot be
// used it leaves the old file alone, since nothing could fill a new one.
void TextSearch::remake(const QString &why) {
    if (building() || !pdf_problem().isEmpty()) return;
    try {
        TextIndex::start_over(index_path());
    } catch (const IndexError &error) {
        index_problem_ = QString::fromUtf8(error.what());
        return;
    }
    emit note(why);
    // The index is opened after this call, not before: a build that ends during it resets index_.
    start_build(false);
    // What is read so far can be searched, in the new index.
    try {
        index_ = std::make_unique<TextIndex>(index_path());
    } catch (const IndexError &error) {
        index_problem_ = QString::fromUtf8(error.what());
    }
}

// Once damage_ is set, open_index returns null without touching the file, until make_index clears
// it.
void TextSearch::note_damage(const QString &message) {
    index_.reset();
    damage_ = message;
}

// Closes the index file and forgets a failed opening, so the next open_index starts afresh; known
// damage stays.
void TextSearch::release() {
    index_.reset();
    index_problem_.clear();
}

// The checks go from outside in: without usable PDF files or during a build the index is not
// opened at all.
TextIndexState TextSearch::state() {
    TextIndexState state;
    state.problem = pdf_problem();
    if (!state.problem.isEmpty()) {
        state.kind = TextIndexState::Kind::NoPdfs;
        return state;
    }
    if (building()) {
        state.kind = TextIndexState::Kind::Building;
        return state;
    }
    try {
        TextIndex *index = open_index();
        // Tested before the null pointer, because a failed opening also gives null and would
        // otherwise pass for a missing index.
        if (!damage_.isEmpty() || !index_problem_.isEmpty()) {
            state.kind = TextIndexState::Kind::Damaged;
            state.problem = damage_.isEmpty() ? index_problem_ : damage_;
        } else if (!index) {
            state.kind = TextIndexState::Kind::Missing;
        } else {
            state.kind =
                index->is_built() ? TextIndexState::Kind::Built : TextIndexState::Kind::Unfinished;
            state.files = index->counts().searchable;
            state.failed = index->failed_files();
        }
    } catch (const IndexError &error) {
        // Both kinds of failure are shown as Damaged, but only real damage is remembered; after
        // another failure the next call opens the index again.
        if (error.damaged())
            note_damage(QString::fromUtf8(error.what()));
        else
            index_.reset();
        // The failure can come after the kind and the file count were filled in, so those are
        // thrown away first.
        state = {};
        state.kind = TextIndexState::Kind::Damaged;
        state.problem = QString::fromUtf8(error.what());
    }
    return state;
}

// Starts over only when a problem is known; an index that opens well is merely updated. An
// IndexError from start_over passes to the caller, with the problem still remembered because it is
// cleared afterwards.
void TextSearch::make_index() {
    if (building()) return;
    if (!index_problem_.isEmpty() || !damage_.isEmpty()) {
        // The user asked for it: a file that is no index, or a damaged one, is replaced.
        index_.reset();
        TextIndex::start_over(index_path());
        index_problem_.clear();
        damage_.clear();
    }
    start_build(true);
}

void TextSearch::reread_failed() {
    if (building() || !damage_.isEmpty()) return;
    start_build(true, true);
}

// Only an index that was once built to its end is updated here; a missing or unfinished one waits
// until the user asks.
void TextSearch::update_at_start() {
    if (building() || !pdf_problem().isEmpty()) return;
    try {
        const TextIndex *index = open_index();
        const bool built = index && index->is_built();
        index_.reset(); // opened again when it is needed
        // Opening an outdated index may already have started a build, hence the second look at
        // building().
        if (built && !building()) start_build(false);
    } catch (const IndexError &error) {
        index_.reset();
        index_problem_ = QString::fromUtf8(error.what());
    }
    // An index that cannot be opened is told, and the page says it again when chosen.
    if (!index_problem_.isEmpty()) emit note(index_problem_);
    // It has just been told; open_index finds it again if it is still there.
    index_problem_.clear();
}

// Callers check building() first, since builder_ is overwritten here. `asked` decides whether
// build_ended speaks even when nothing had to be read.
void TextSearch::start_build(bool asked, bool reread_failed) {
    build_asked_ = asked;
    files_to_read_ = 0;
    builder_ = new IndexBuilder(index_path(), archive_.pdf().pdf_folder, helper_program_, this);
    builder_->set_reread_failed(reread_failed);
    connect(builder_, &IndexBuilder::progress, this, [this](int done, int total) {
        files_to_read_ = total;
        emit progress(done, total);
    });
    connect(builder_, &IndexBuilder::finished, this,
            [this](bool cancelled, const QVector<FailedFile> &failed) {
                build_ended(cancelled, failed);
            });
    connect(builder_, &IndexBuilder::error, this, [this](const QString &message, bool damaged) {
        // Set before build_failed emits its signal, so a listener that asks for the state already
        // gets the damage.
        if (damaged) damage_ = message;
        build_failed(message);
    });
    // The connections and this signal come before start(), because an update with nothing to do
    // finishes at once and its end must not be missed or come before the beginning.
    emit buildStarted();
    builder_->start();
}

void TextSearch::cancel_build() {
    // builder_ stays set until finished() arrives, and build_ended clears it.
    if (builder_) builder_->cancel();
}

void TextSearch::build_ended(bool cancelled, const QVector<FailedFile> &failed) {
    if (!builder_) return;
    // This runs inside a signal of the builder, and `failed` came with that signal, so the builder
    // may go only after control is back in the event loop.
    builder_->deleteLater();
    builder_ = nullptr;
    index_.reset(); // opened again for what the build changed
    emit buildEnded(cancelled, failed);
    // A start-up update that found nothing to read is not worth a word.
    if (build_asked_ || files_to_read_ > 0) emit note(build_note(cancelled, int(failed.size())));
}

void TextSearch::build_failed(const QString &message) {
    if (!builder_) return;
    // After an error nothing more of this builder may arrive, as it could be taken for news of a
    // later build.
    builder_->disconnect(this);
    builder_->deleteLater();
    builder_ = nullptr;
    index_.reset();
    emit buildFailed(message);
}

QHash<QString, int> TextSearch::issue_of_file() const {
    if (issue_of_file_) return *issue_of_file_;
    QHash<QString, int> result;
    const QVector<Issue> &issues = archive_.issues();
    for (int i = 0; i < issues.size(); ++i) {
        const QString file = pdf_file_in_folder(issues[i].name);
        // The first issue that names a file keeps it: if the issues at 4 and 9 share one PDF, its
        // hits belong to 4.
        if (!file.isEmpty() && !result.contains(file)) result.insert(file, i);
    }
    issue_of_file_ = result;
    return result;
}

// Gives the hits with their issues but without entries, which add_entries fetches for the rows
// that need them. The outcome tells apart a query with nothing to find, an index that cannot be
// opened and a search that failed.
TextSearchResult TextSearch::search(const QString &typed, bool newest_issue_first) {
    TextSearchResult out;
    out.query = fts_query(typed);
    if (!out.query.problem.isEmpty()) {
        out.outcome = TextSearchResult::Outcome::NothingToFind;
        out.message = out.query.problem;
        return out;
    }
    TextIndex *index = pdf_problem().isEmpty() ? open_index() : nullptr;
    if (!index) {
        // A damage already told is not told again: the page says it.
        out.outcome = TextSearchResult::Outcome::NotSearchable;
        out.message = damage_.isEmpty() ? index_problem_ : QString();
        return out;
    }
    const QHash<QString, int> issues = issue_of_file();
    SearchOptions options;
    if (newest_issue_first) options.file_order = issues;
    std::optional<SearchResult> found = searched(*index, out.query, options, out.message);
    if (!found) {
        out.outcome = TextSearchResult::Outcome::IndexFailed;
        return out;
    }
    out.hits = std::move(found->hits);
    out.hit_count = found->hit_count;
    out.file_count = found->file_count;

    out.issues.reserve(out.hits.size());
    for (const Hit &hit : out.hits)
        out.issues << issues.value(hit.file, -1);
    out.entries.resize(out.hits.size());
    out.entry_known.resize(out.hits.size());
    // A file of no issue has no entries to read.
    for (int i = 0; i < out.hits.size(); ++i)
        out.entry_known[i] = out.issues[i] < 0;
    return out;
}

// Reads the entries of the issues in hits[from, to) in one go. If the hits there belong to issues
// 3, 3 and 7, two names are asked for.
bool TextSearch::add_entries(TextSearchResult &result, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, int(result.hits.size()));
    QStringList needed;
    QSet<int> seen;
    for (int i = from; i < to; ++i) {
        const int issue = result.issues[i];
        if (result.entry_known[i] || seen.contains(issue)) continue;
        seen.insert(issue);
        needed << archive_.issue_name(issue);
    }
    if (needed.isEmpty()) return true;
    QHash<QString, QVector<IndexEntry>> entries;
    try {
        entries = entry_rows_.entries_of_issues(archive_.DBconnect, needed);
    } catch (const std::exception &error) {
        result.entries_problem = QString::fromUtf8(error.what());
        // Marks the whole result as known, so that a failing database is not asked again for each
        // range shown; the entries stay empty.
        result.entry_known.fill(true);
        return false;
    }
    QHash<int, QVector<std::optional<PageRange>>> ranges;
    for (const int issue : std::as_const(seen)) {
        QVector<std::optional<PageRange>> &r = ranges[issue];
        // An entry without a range still takes its place, so a position in the ranges is the same
        // position in the entries.
        for (const IndexEntry &entry : entries.value(archive_.issue_name(issue)))
            r << entry_pages(entry);
    }
    // Goes over the whole result, not just the range: a later hit in an issue just read is filled
    // in now and needs no second query.
    for (int i = 0; i < result.hits.size(); ++i) {
        const int issue = result.issues[i];
        if (result.entry_known[i] || !seen.contains(issue)) continue;
        result.entry_known[i] = true;
        const int at = entry_for_page(ranges.value(issue), result.hits[i].page);
        // A page that no entry covers stays without one, yet counts as known.
        if (at >= 0) result.entries[i] = entries.value(archive_.issue_name(issue)).at(at);
    }
    return true;
}

bool TextSearch::add_snippets(TextSearchResult &result, int from, int to) {
    return add_snippets(result.query, result.hits, from, to);
}

// Searches for callers outside the search page, by relevance. `why_not` is empty on success and
// otherwise holds the reason.
std::optional<SearchResult> TextSearch::find_pages(const FtsQuery &query, int limit,
                                                   QString &why_not) {
    why_not = pdf_problem();
    if (!why_not.isEmpty()) return std::nullopt;
    TextIndex *index = open_index();
    if (!index) {
        why_not = !damage_.isEmpty() ? damage_
                  : !index_problem_.isEmpty()
                      ? index_problem_
                      : QCoreApplication::translate("FulltextPage",
                                                    "de tekst van de PDF's is nog niet "
                                                    "geïndexeerd (zie \"Zoek in PDF's\")");
        return std::nullopt;
    }
    SearchOptions options;
    options.limit = limit;
    // The hits come without snippets; add_snippets makes them when they are wanted.
    options.snippets = 0;
    return searched(*index, query, options, why_not);
}

// `index` is the object that index_ owns, and a failure destroys it, so callers must not use their
// pointer after an empty result.
std::optional<SearchResult> TextSearch::searched(TextIndex &index, const FtsQuery &query,
                                                 const SearchOptions &options, QString &failure) {
    try {
        return index.search(query, options);
    } catch (const IndexError &error) {
        // A damaged index is told once; any other failure lets go of it until it is needed.
        if (error.damaged())
            note_damage(QString::fromUtf8(error.what()));
        else
            index_.reset();
        failure = QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

// False means that snippets may be lacking; the hits themselves stay usable. A failure other than
// damage leaves the index open here, unlike in searched.
bool TextSearch::add_snippets(const FtsQuery &query, QVector<Hit> &hits, int from, int to) {
    TextIndex *index = open_index();
    if (!index) return false;
    try {
        index->add_snippets(query, hits, from, to);
    } catch (const IndexError &error) {
        // The rows keep their place; the page tells the damage with the state.
        if (error.damaged()) note_damage(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

} // namespace zemlo
