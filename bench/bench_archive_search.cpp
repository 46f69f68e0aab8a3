// Times the archive-wide search on a demo archive of 100,000 entries whose PDFs are in the text
// index:
// - a mix of searches (a rare word, a common word, two words, a phrase, a prefix) from the text
//   typed to the first screen of ranked rows ready to show: ArchiveSearch::search, the result in
//   ArchiveResultModel in place of the one before, the texts and snippets of the first screen's
//   rows, and their cells' texts with their marks, as the page asks for them. Against the least
//   work the same search needs: bare FTS5 queries of the same expressions with bm25 on the same two
//   index files, every row stepped, the texts of the first screen's articles read and snippet()
//   made for its pages;
// - EntryIndex::build against a bare FTS5 table with the same tokenizer filled with the same
//   texts from the archive's database, in one transaction, in a new file;
// - the peak memory of the process after the searches.
// Both indexes are first made in a child process, so that building them stays out of the figure.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

#include "archive/archive.h"
#include "archive/paths.h"
#include "bench_demo.h"
#include "bench_support.h"
#include "bench_text_index.h"
#include "db/word_forms.h"
#include "demo_data.h"
#include "fulltext/text_index.h"
#include "fulltext/text_search.h"
#include "grids/marked_text_delegate.h"
#include "search/archive_search.h"
#include "search/archive_search_page.h"
#include "search/entry_index.h"

using namespace zemlo;
using bench::database_of;
using bench::median;
using bench::paths_of;
using bench::peak_rss_mb;
using bench::seconds;

namespace {

constexpr int kEntries = 100'000;
// About 30 entries an issue, as in the magazine; issue numbers count modulo 1000 in PDF names, so
// some 900 PDFs of up to 60 pages, the newest issue of each name, are in the text index.
constexpr int kIssues = 3300;
constexpr int kQueryRuns = 7;
constexpr int kBuildRuns = 5;
// The rows a first screen of the list shows.
constexpr int kScreenRows = 20;

void remove_file(const QString &path) {
    for (const char *ending : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(ending));
}

// Builds the text index with the program's builder and the articles' index as the program does,
// in a child process whose memory stays out of this one's.
bool build_indexes_apart(const QString &root) {
    return bench::build_text_index_apart(
        root, [&](Archive &archive, TextSearch &text, double text_seconds) {
            QElapsedTimer timer;
            timer.start();
            ArchiveSearch search(archive, text);
            bool ok = true;
            try {
                search.prepare_now();
            } catch (const std::exception &error) {
                std::fprintf(stderr, "error: %s\n", error.what());
                ok = false;
            }
            std::printf("indexes: text of %d PDFs in %.1f s, %d entries in %.1f s\n",
                        int(fulltext::pdf_files_in(root + QStringLiteral("/pdf/")).size()),
                        text_seconds, ok ? EntryIndex(search.entry_index_path()).entry_count() : 0,
                        timer.elapsed() / 1e3);
            return ok;
        });
}

sqlite3 *open_bare(const QString &path, int flags) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    register_word_forms(db);
    return db;
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "bare: %s\n", sqlite3_errmsg(db));
    return stmt;
}

void bind(sqlite3_stmt *stmt, int at, const QByteArray &text) {
    sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_STATIC);
}

struct Ranked {
    qint64 rowid;
    double rank;
};

// The best `count` of them, best first.
void best_first(std::vector<Ranked> &rows, size_t count) {
    const auto before = [](const Ranked &a, const Ranked &b) {
        return a.rank != b.rank ? a.rank < b.rank : a.rowid < b.rowid;
    };
    count = std::min(count, rows.size());
    std::partial_sort(rows.begin(), rows.begin() + qsizetype(count), rows.end(), before);
    rows.resize(count);
}

struct BareCounts {
    int entries = 0;
    int pages = 0;
    qint64 characters = 0; // of what was read, so none of it is left out
};

// The least work of a search: the entries that match with their bm25, every one stepped, the
// texts of the best of them read; the pages that match, the best kTextPageLimit by bm25, and the
// snippets of the best of those.
BareCounts bare_search(sqlite3 *entries, sqlite3 *pages, const QByteArray &expression) {
    BareCounts counts;
    std::vector<Ranked> rows;
    sqlite3_stmt *match = prepare(entries, "SELECT rowid, bm25(entry_text) FROM entry_text WHERE "
                                           "entry_text MATCH ?");
    bind(match, 1, expression);
    while (sqlite3_step(match) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(match, 0), sqlite3_column_double(match, 1)});
    sqlite3_finalize(match);
    counts.entries = int(rows.size());
    best_first(rows, kScreenRows);
    sqlite3_stmt *read = prepare(
        entries, "SELECT e.issue, e.first_page, e.last_page, t.title, t.keywords, t.authors, "
                 "t.subject, t.description FROM entries e JOIN entry_text t ON t.rowid = e.row "
                 "WHERE e.row = ?");
    for (const Ranked &r : rows) {
        sqlite3_bind_int64(read, 1, r.rowid);
        if (sqlite3_step(read) == SQLITE_ROW)
            for (int c = 0; c < 8; ++c)
                counts.characters += sqlite3_column_bytes(read, c);
        sqlite3_reset(read);
    }
    sqlite3_finalize(read);

    const QByteArray ranked = QByteArray("SELECT rowid, bm25(page_text) FROM page_text WHERE "
                                         "page_text MATCH ? ORDER BY bm25(page_text) LIMIT ") +
                              QByteArray::number(ArchiveSearch::kTextPageLimit);
    std::vector<Ranked> hits;
    sqlite3_stmt *find = prepare(pages, ranked.constData());
    bind(find, 1, expression);
    while (sqlite3_step(find) == SQLITE_ROW)
        hits.push_back({sqlite3_column_int64(find, 0), sqlite3_column_double(find, 1)});
    sqlite3_finalize(find);
    counts.pages = int(hits.size());
    hits.resize(std::min<size_t>(hits.size(), kScreenRows));
    sqlite3_stmt *snippet = prepare(
        pages, "SELECT snippet(page_text, 0, char(1), char(2), '\u2026', 24) FROM page_text "
               "WHERE page_text MATCH ? AND rowid = ?");
    for (const Ranked &h : hits) {
        bind(snippet, 1, expression);
        sqlite3_bind_int64(snippet, 2, h.rowid);
        if (sqlite3_step(snippet) == SQLITE_ROW)
            counts.characters += sqlite3_column_bytes(snippet, 0);
        sqlite3_reset(snippet);
    }
    sqlite3_finalize(snippet);
    return counts;
}

struct Shown {
    int rows = 0, articles = 0, pages = 0;
    qint64 characters = 0;
};

// What the page does for a search: the result in the model in place of the one before, the
// texts and snippets of the rows in sight, and the texts and marks the list asks its cells for.
Shown search_to_screen(ArchiveSearch &search, ArchiveResultModel &model, const QString &typed) {
    model.set_result(search.search(typed));
    const int in_sight = std::min(kScreenRows, model.rowCount());
    search.add_texts(model.result(), 0, in_sight);
    search.add_snippets(model.result(), 0, in_sight);
    model.rows_changed(0, in_sight);
    Shown shown;
    for (int row = 0; row < in_sight; ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex at = model.index(row, column);
            shown.characters += model.data(at, Qt::DisplayRole).toString().size();
            shown.characters +=
                model.data(at, MarkedTextDelegate::kMarksRole).value<QList<int>>().size();
        }
    shown.rows = model.rowCount();
    shown.articles = model.result().articles;
    shown.pages = model.result().pages;
    return shown;
}

// The least work of the build: the same texts read with bare SQLite and put in a bare FTS5 table
// of the same tokenizer, in a new file with the same pragmas, in one transaction.
qint64 bare_build(const QString &path, const QString &database) {
    remove_file(path);
    sqlite3 *archive = open_bare(database, SQLITE_OPEN_READONLY);
    sqlite3 *db = open_bare(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN; CREATE VIRTUAL "
                 "TABLE entry_text USING fts5(title, keywords, authors, subject, "
                 "description, tokenize = 'zemlo_nl')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *read = prepare(archive, "SELECT rowid, zemlo_titel, zemlo_tag, zemlo_auteur, "
                                          "zemlo_sub, zemlo_desc FROM zemlo_inhoud");
    sqlite3_stmt *insert = prepare(db, "INSERT INTO entry_text (rowid, title, keywords, authors, "
                                       "subject, description) VALUES (?, ?, ?, ?, ?, ?)");
    qint64 rows = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        sqlite3_bind_int64(insert, 1, sqlite3_column_int64(read, 0));
        for (int c = 1; c <= 5; ++c)
            sqlite3_bind_text(insert, c + 1,
                              reinterpret_cast<const char *>(sqlite3_column_text(read, c)),
                              sqlite3_column_bytes(read, c), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "bare: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(insert);
        ++rows;
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(read);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    sqlite3_close(archive);
    return rows;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer total;
    total.start();
    const QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("100k"));
    demo::DemoOptions options;
    options.entries = kEntries;
    options.issues = kIssues;
    if (!bench::write_demo_apart(root, options)) {
        std::fprintf(stderr, "the demo could not be written\n");
        return 1;
    }
    if (!build_indexes_apart(root)) {
        std::fprintf(stderr, "the indexes could not be built\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    const QString database = database_of(root);
    Archive archive(paths_of(root), database);
    // The covers' memory is the Issue list's, within a budget of its own: the figure is about
    // searching, so the list holds the names alone.
    archive.CoverMemoryBudget = 0;
    const QString pdfs = root + QStringLiteral("/pdf/");
    archive.settings().set_folder(pdfs, pdfs);
    archive.init_coverlist();
    TextSearch text(archive, TextSearch::helper_beside_program());
    ArchiveSearch search(archive, text);
    ArchiveResultModel model;
    search.search(QStringLiteral("x")); // opens the articles' index
    if (!search.ready()) {
        std::fprintf(stderr, "the articles' index is not current\n");
        return 1;
    }
    const double setup_rss_mb = peak_rss_mb();
    sqlite3 *bare_entries = open_bare(search.entry_index_path(), SQLITE_OPEN_READONLY);
    sqlite3 *bare_pages = open_bare(text.index_path(), SQLITE_OPEN_READONLY);

    // The rarest of a few words that some entry holds.
    QString rare;
    int rare_count = kEntries + 1;
    for (const char *word : {"Kinderdijk", "Giethoorn", "Marken", "Godox", "Lowepro"}) {
        const int count = bare_search(bare_entries, bare_pages,
                                      fulltext::fts_query(QLatin1String(word)).expression.toUtf8())
                              .entries;
        if (count > 0 && count < rare_count) rare = QLatin1String(word), rare_count = count;
    }
    const QStringList typed = {rare, QStringLiteral("de"), QStringLiteral("portret daglicht"),
                               QStringLiteral("\"het gouden uur\""), QStringLiteral("foto*")};
    std::vector<std::vector<double>> ours(typed.size()), floors(typed.size());
    std::vector<Shown> shown(typed.size());
    std::vector<BareCounts> bare(typed.size());
    for (int run = -1; run < kQueryRuns; ++run) { // run -1 warms up
        for (qsizetype q = 0; q < typed.size(); ++q) {
            const double a = seconds([&] { shown[q] = search_to_screen(search, model, typed[q]); });
            // What the program does once the rows are on screen: the result before is let go.
            QCoreApplication::processEvents();
            const fulltext::FtsQuery query = fulltext::fts_query(typed[q]);
            // The entries are asked the expression EntryIndex asks; the pages the query's own.
            const QByteArray expression = query.expression.toUtf8();
            const double b =
                seconds([&] { bare[q] = bare_search(bare_entries, bare_pages, expression); });
            if (run < 0) continue;
            ours[q].push_back(a);
            floors[q].push_back(b);
        }
    }
    double worst = 0;
    for (qsizetype q = 0; q < typed.size(); ++q) {
        const double ratio = median(ours[q]) / median(floors[q]);
        worst = std::max(worst, ratio);
        const int pages_found = std::min(bare[q].pages, ArchiveSearch::kTextPageLimit);
        std::printf("%-20s %6d articles (bare %6d), %4d page rows of %4d pages  search %7.2f ms  "
                    "bare %7.2f ms  ratio %.2f\n",
                    qPrintable(typed[q]), shown[q].articles, bare[q].entries, shown[q].pages,
                    pages_found, median(ours[q]) * 1e3, median(floors[q]) * 1e3, ratio);
    }
    const double rss_mb = peak_rss_mb();
    sqlite3_close(bare_pages);
    sqlite3_close(bare_entries);

    // The articles' index made again, and the floor, alternately, beside the one in use.
    const QString built = dir.filePath(QStringLiteral("build/zemlo_index_artikels.db"));
    const QString floor_file = dir.filePath(QStringLiteral("build/bare.db"));
    QDir().mkpath(QFileInfo(floor_file).absolutePath());
    bare_build(floor_file, database); // warms the file cache for both
    std::vector<double> builds, build_floors;
    qint64 floor_rows = 0;
    for (int run = 0; run < kBuildRuns; ++run) {
        builds.push_back(seconds([&] { EntryIndex::build(built, database); }));
        build_floors.push_back(seconds([&] { floor_rows = bare_build(floor_file, database); }));
    }
    const int built_rows = EntryIndex(built).entry_count();
    std::printf("peak memory: %.0f MB before the searches, %.0f MB after them\n", setup_rss_mb,
                rss_mb);
    std::printf("entry index: %d entries, build %.2f s, bare FTS5 %.2f s (%lld rows)\n", built_rows,
                median(builds), median(build_floors), floor_rows);

    std::printf("ratio archive_search_100k: %.2f\n", worst);
    std::printf("ratio entry_index_100k: %.2f\n", median(builds) / median(build_floors));
    std::printf("figure archive_search_rss_mb: %.0f\n", rss_mb);
    std::printf("total %.0f s\n", total.elapsed() / 1e3);
    return 0;
}
