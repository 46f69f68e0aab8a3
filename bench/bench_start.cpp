// Times the start-up on a 5,000-issue archive, from making the main window to its covers painted,
// against the least work that picture needs: opening the archive, reading its list of issues
// (names and cover blobs) with bare SQLite, and decoding the covers that are in sight. Also the
// peak memory of a process that started, showed its covers and decoded the screen after them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/zemlo_index_01.h"
#include "archive/paths.h"
#include "bench_demo.h"
#include "bench_support.h"
#include "db/sql_lines.h"
#include "platform/error_report.h"

using namespace zemlo;
using bench::median;
using bench::peak_rss_mb;
using bench::seconds;

namespace {

constexpr int kRuns = 7;

// The start as the user waits for it: the window made, shown and its covers painted.
std::unique_ptr<Tzemlo_index_input> start(const QString &folder, int *in_sight = nullptr) {
    auto window = std::make_unique<Tzemlo_index_input>(
        program_paths(folder + QStringLiteral("/bin/zemlo_index")), sql::kDatabaseName);
    window->resize(1019, 689);
    window->show();
    QCoreApplication::processEvents();
    auto *gallery = window->findChild<QTableView *>(QStringLiteral("zemlogrid"));
    gallery->viewport()->repaint();
    if (in_sight) {
        *in_sight = 0;
        const QRect sight = gallery->viewport()->rect();
        const int cols = gallery->model()->columnCount(), rows = gallery->model()->rowCount();
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if (row * cols + col < window->archive().cover_count() &&
                    gallery->visualRect(gallery->model()->index(row, col)).intersects(sight))
                    ++*in_sight;
    }
    return window;
}

// What the window does once its covers are shown (the screen ahead decoded), untimed.
void settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Bare floor: the list of issues through the C API, the covers in sight decoded by QImage.
int bare_start(const QString &database, int in_sight) {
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
    sqlite3_close(db);
    int decoded = 0;
    for (int i = 0; i < in_sight && i < int(blobs.size()); ++i) {
        QImage image = QImage::fromData(blobs[size_t(i)]);
        if (image.isNull() && blobs[size_t(i)].size() > 7) // stored with a 3-letter type header
            image = QImage::fromData(blobs[size_t(i)].mid(7));
        decoded += image.isNull() ? 0 : 1;
    }
    return decoded;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("5000"));
    demo::DemoOptions options;
    options.issues = 5000;
    options.entries = 10'000; // entries do not matter here; keep the file small
    options.pdfs = false;
    if (!bench::write_demo_apart(folder, options)) return 1;
    QDir::setCurrent(folder);
    set_error_sink([](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    set_message_sink([](const QString &) {});

    // The peak memory of a process that started and showed its covers, and nothing else.
    double rss_mb = -1;
    {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            QApplication app(argc, argv);
            const auto window = start(folder);
            settle();
            const double value = peak_rss_mb();
            [[maybe_unused]] const ssize_t written = write(fds[1], &value, sizeof value);
            _exit(0);
        }
        close(fds[1]);
        if (read(fds[0], &rss_mb, sizeof rss_mb) != sizeof rss_mb) rss_mb = -1;
        close(fds[0]);
        waitpid(pid, nullptr, 0);
    }

    QApplication app(argc, argv);
    int in_sight = 0;
    int kept = 0;
    {
        // Fonts, plug-ins and the file's pages warmed up for both.
        const auto window = start(folder, &in_sight);
        settle();
        kept = window->archive().decoded_cover_count();
    }
    const QString database = folder + QStringLiteral("/zemlo_db/zemlo_db.db");
    std::vector<double> starts, floors, ratios;
    int decoded = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<Tzemlo_index_input> window;
        const double program = seconds([&] { window = start(folder); });
        settle();
        window.reset();
        QCoreApplication::processEvents();
        const double floor = seconds([&] { decoded = bare_start(database, in_sight); });
        starts.push_back(program);
        floors.push_back(floor);
        ratios.push_back(program / floor);
    }
    std::printf("5000 issues: start %.1f ms, floor %.1f ms (%d covers in sight, %d decoded; "
                "%d kept once the screen ahead is decoded)\n",
                median(starts) * 1e3, median(floors) * 1e3, in_sight, decoded, kept);
    std::printf("ratio start_5000: %.2f\n", median(ratios));
    std::printf("figure start_rss_5000_mb: %.0f\n", rss_mb);
    return 0;
}
