// Times the full-text index on a demo archive of 240 issues with text on their pages:
// - building the index from nothing through IndexBuilder (the reader processes and the writing
//   included) against the least work the same job needs: reading the text of the same pages in
//   this process with Qt PDF, one thread, no index;
// - a mix of searches (a rare word, a common word, a phrase, a prefix) through TextIndex::search
//   with its default options, as the page "Zoek in PDF's" searches (every page found counted and
//   ranked, the first 500 listed, the snippets of the first 25 made; the page makes the others as
//   their rows come into sight), against bare FTS5 queries of the same expressions on the same
//   index, every row stepped.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>
#include <QThread>
#include <climits>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

#include "bench_demo.h"
#include "bench_support.h"
#include "db/word_forms.h"
#include "demo_data.h"
#include "fulltext/page_text.h"
#include "fulltext/text_index.h"

using namespace zemlo;
using namespace zemlo::fulltext;
using bench::median;
using bench::seconds;

namespace {

constexpr int kIssues = 240;
constexpr int kBuildRuns = 3;
constexpr int kQueryRuns = 9;

void remove_index(const QString &path) {
    for (const char *ending : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(ending));
}

// The build through the builder, until it says it has finished.
double timed_build(const QString &index, const QString &folder, const QString &helper, bool &ok) {
    remove_index(index);
    IndexBuilder builder(index, folder, helper);
    bool done = false;
    ok = true;
    QObject::connect(&builder, &IndexBuilder::finished,
                     [&](bool cancelled, const QVector<FailedFile> &failed) {
                         done = true;
                         ok = ok && !cancelled && failed.isEmpty();
                     });
    QObject::connect(&builder, &IndexBuilder::error, [&](const QString &message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
        done = true;
        ok = false;
    });
    return seconds([&] {
        builder.start();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}

// The floor: every page's text, in this process, one file after another.
qint64 bare_extraction(const QVector<FileStamp> &files, const QString &folder) {
    qint64 characters = 0;
    for (const FileStamp &f : files) {
        QPdfDocument document;
        document.load(QDir(folder).filePath(f.name));
        for (int page = 0; page < document.pageCount(); ++page)
            characters += document.getAllText(page).text().size();
    }
    return characters;
}

// The bare query: every matching row stepped, its rowid read.
int bare_query(sqlite3 *db, const QByteArray &expression) {
    const QByteArray sql =
        QByteArray("SELECT rowid FROM ") + kPageTable + " WHERE " + kPageTable + " MATCH ?";
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, expression.constData(), int(expression.size()), SQLITE_STATIC);
    int rows = 0;
    qint64 sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        sum += sqlite3_column_int64(stmt, 0);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return sum == -1 ? -1 : rows;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("demo"));
    demo::DemoOptions options;
    options.issues = kIssues;
    if (!bench::write_demo_apart(root, options)) {
        std::fprintf(stderr, "the demo could not be written\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    const QString folder = root + QStringLiteral("/pdf/");
    const QString index = dir.filePath(QStringLiteral("par/tekst.db"));
    const QString helper =
        QCoreApplication::applicationDirPath() + QStringLiteral("/zemlo_pdf_text");
    const QVector<FileStamp> files = pdf_files_in(folder);
    if (files.isEmpty()) {
        std::fprintf(stderr, "the demo wrote no PDFs\n");
        return 1;
    }

    // Build and floor alternately; the first floor also warms the file cache for both.
    qint64 characters = bare_extraction(files, folder);
    std::vector<double> builds, floors, ratios;
    for (int run = 0; run < kBuildRuns; ++run) {
        bool ok = false;
        const double build = timed_build(index, folder, helper, ok);
        if (!ok) {
            std::fprintf(stderr, "the build failed\n");
            return 1;
        }
        const double floor = seconds([&] { characters = bare_extraction(files, folder); });
        builds.push_back(build);
        floors.push_back(floor);
        ratios.push_back(build / floor);
    }
    int pages = 0;
    for (const FileStamp &f : files) {
        QPdfDocument document;
        document.load(QDir(folder).filePath(f.name));
        pages += document.pageCount();
    }
    std::printf("index build: %lld files, %d pages, %lld characters; builder %.2f s, bare "
                "extraction %.2f s (%d readers)\n",
                qint64(files.size()), pages, characters, median(builds), median(floors),
                QThread::idealThreadCount() < 4 ? QThread::idealThreadCount() : 4);
    const double index_mb = double(QFileInfo(index).size()) / (1024.0 * 1024.0);

    // The query mix.
    TextIndex text(index);
    sqlite3 *bare = nullptr;
    sqlite3_open_v2(QFile::encodeName(index).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    // The index's own tokenizer, without which no query of it can run.
    register_word_forms(bare);
    // The rarest of a few words that are on some page.
    QString rare;
    int rare_count = INT_MAX;
    for (const char *word : {"Manfrotto", "Lowepro", "Godox", "sterrensporen", "drone", "Tamron"}) {
        const int count =
            text.search(fts_query(word), SearchOptions{.limit = 0, .snippets = 0, .file_order = {}})
                .hit_count;
        if (count > 0 && count < rare_count) rare = word, rare_count = count;
    }
    const QStringList typed = {rare, QStringLiteral("de"), QStringLiteral("\"het gouden uur\""),
                               QStringLiteral("foto*")};
    std::vector<FtsQuery> queries;
    for (const QString &t : typed)
        queries.push_back(fts_query(t));
    std::vector<std::vector<double>> ours(queries.size()), floor_times(queries.size());
    std::vector<double> mix_ratios;
    std::vector<int> counts(queries.size()), bare_counts(queries.size());
    for (int run = -1; run < kQueryRuns; ++run) { // run -1 warms up
        double mine = 0, floor = 0;
        for (size_t q = 0; q < queries.size(); ++q) {
            const double a = seconds([&] { counts[q] = text.search(queries[q]).hit_count; });
            const QByteArray e = queries[q].expression.toUtf8();
            const double b = seconds([&] { bare_counts[q] = bare_query(bare, e); });
            if (run < 0) continue;
            ours[q].push_back(a);
            floor_times[q].push_back(b);
            mine += a;
            floor += b;
        }
        if (run >= 0) mix_ratios.push_back(mine / floor);
    }
    for (size_t q = 0; q < queries.size(); ++q) {
        std::printf("%-20s %6d pages  search %7.3f ms  bare %7.3f ms  ratio %.2f%s\n",
                    qPrintable(typed[q]), counts[q], median(ours[q]) * 1e3,
                    median(floor_times[q]) * 1e3, median(ours[q]) / median(floor_times[q]),
                    counts[q] == bare_counts[q] ? "" : "  (counts differ!)");
    }
    sqlite3_close(bare);
    std::printf("ratio fulltext_index: %.2f\n", median(ratios));
    std::printf("ratio fulltext_query: %.2f\n", median(mix_ratios));
    std::printf("figure fulltext_index_mb: %.1f\n", index_mb);
    return 0;
}
