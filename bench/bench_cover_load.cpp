// Times loading the Issue list (init_coverlist) against the least work it has to do: reading the
// same rows with bare SQLite, each cover kept as its bytes (covers are decoded when they come in
// sight, not at the load), and the lists of authors and keywords.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

#include "app/zemlo_index_01.h"
#include "archive/paths.h"
#include "bench_support.h"
#include "covers/cover_page.h"
#include "db/sql_lines.h"
#include "demo_data.h"
#include "platform/error_report.h"

using bench::median;
using bench::seconds;

namespace {

// One column of every row of a query, as text.
QStringList bare_texts(sqlite3 *db, const char *sql, int col) {
    QStringList texts;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        texts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)));
    sqlite3_finalize(stmt);
    return texts;
}

// Bare floor: the same rows through the C API, every blob copied out as it is.
int bare_load(const QString &database) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM zemlo_cover ORDER BY zemlo_id DESC", -1, &stmt, nullptr);
    const int blob_col = 2, name_col = 3;
    std::vector<QByteArray> blobs;
    QStringList names;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        blobs.emplace_back(static_cast<const char *>(sqlite3_column_blob(stmt, blob_col)),
                           sqlite3_column_bytes(stmt, blob_col));
        names << QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, name_col)));
    }
    sqlite3_finalize(stmt);
    [[maybe_unused]] const QStringList authors =
        bare_texts(db, "SELECT * FROM zemlo_auteur ORDER BY zemlo_auteur ASC", 1);
    [[maybe_unused]] const QStringList tags =
        bare_texts(db, "SELECT * FROM zemlo_tag ORDER BY zemlo_tag ASC", 1);
    sqlite3_close(db);
    return int(blobs.size());
}

double measure(const QString &folder, int issues, const char *name) {
    zemlo::demo::DemoOptions options;
    options.issues = issues;
    options.pdfs = false;
    options.entries = issues * 2; // entries do not matter here; keep the file small
    zemlo::demo::write_demo(folder, options);
    const QString old = QDir::currentPath();
    QDir::setCurrent(folder);
    double ratio = 0;
    {
        // Runs the start-up once, loading the list.
        Tzemlo_index_input window(zemlo::program_paths(folder + QStringLiteral("/bin/zemlo_index")),
                                  zemlo::sql::kDatabaseName);
        int bare_count = 0;
        // Alternate the two so that load from elsewhere on the machine hits both alike.
        std::vector<double> bare_times, program_times;
        for (int run = 0; run < 25; ++run) {
            bare_times.push_back(seconds(
                [&] { bare_count = bare_load(folder + QStringLiteral("/zemlo_db/zemlo_db.db")); }));
            program_times.push_back(seconds([&] { window.archive().init_coverlist(); }));
        }
        const double bare = median(bare_times);
        const double program = median(program_times);
        ratio = program / bare;
        std::printf("%s: %d covers, init_coverlist %.2f ms, floor %.2f ms (%d read)\n", name,
                    window.archive().cover_count(), program * 1e3, bare * 1e3, bare_count);
    }
    QDir::setCurrent(old);
    return ratio;
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Freed memory stays with the process, so that no run pays for fresh pages that another run
    // reuses.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    QApplication app(argc, argv);
    zemlo::set_error_sink(
        [](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    QTemporaryDir dir;
    const double demo = measure(dir.filePath(QStringLiteral("demo")), 120, "demo");
    const double large = measure(dir.filePath(QStringLiteral("large")), 1000, "1000 issues");
    std::printf("ratio cover_load_demo: %.3f\n", demo);
    std::printf("ratio cover_load_1000: %.3f\n", large);
    return 0;
}
