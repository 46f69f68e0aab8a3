// Times filling the index grid (init_data) against the least work a fill has to do: reading the
// same rows with bare SQLite into strings and wrapping the same texts; and the wrap against the
// bare sum of the cached advances of those texts.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/zemlo_index_01.h"
#include "archive/paths.h"
#include "bench_demo.h"
#include "bench_support.h"
#include "db/sql_lines.h"
#include "demo_data.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "grids/index_page.h"
#include "platform/error_report.h"

using namespace zemlo;
using bench::median;
using bench::peak_rss_mb;
using bench::seconds;

namespace {

constexpr int kRuns = 7;

char *app_name() {
    static char name[] = "bench_grid_fill";
    return name;
}

// Runs work in a child process with its own application, so neither the demo writer's memory
// nor another size's grid counts in the parent's or the sibling's peak. Returns the child's
// number, written to a pipe.
double in_child(const std::function<double()> &work) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int argc = 1;
        char *argv[] = {app_name(), nullptr};
        QApplication app(argc, argv);
        const double value = work();
        [[maybe_unused]] const ssize_t written = write(fds[1], &value, sizeof value);
        _exit(0);
    }
    close(fds[1]);
    double value = -1;
    if (read(fds[0], &value, sizeof value) != sizeof value) value = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return value;
}

struct Texts {
    std::vector<QString> cells; // nine strings per row
    int rows = 0;
};

// Bare floor: the rows of the grid's query through the C API, each used column into a string.
Texts bare_read(const QString &database) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = sql::zemlo_lines().join(u'\n').toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    std::vector<int> columns;
    for (const char *name : {"zemlo_id", "zemlo_naam", "zemlo_van", "zemlo_tot", "zemlo_sub",
                             "zemlo_titel", "zemlo_desc", "zemlo_tag", "zemlo_auteur"})
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            if (qstrcmp(sqlite3_column_name(stmt, i), name) == 0) columns.push_back(i);
    Texts texts;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int col : columns) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
            texts.cells.push_back(text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, col))
                                       : QString());
        }
        ++texts.rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return texts;
}

// Subject, title and description of each row, with the widths of their columns.
constexpr int kWrapped[3][2] = {{4, 3}, {5, 4}, {6, 5}}; // (index in a row, grid column)

// Wraps the texts as a fill does: each handed over, as it comes from the database.
// The results go to storage made beforehand, as the grid's is.
void wrap_all(Texts &texts, const int widths[8], const CharAdvances &advances,
              std::vector<QString> &out) {
    for (int r = 0; r < texts.rows; ++r)
        for (const auto &w : kWrapped)
            out.push_back(wrap_cell_text(std::move(texts.cells[size_t(r) * 9 + w[0]]), widths[w[1]],
                                         advances));
}

qreal advance_sum(const Texts &texts, const CharAdvances &advances) {
    qreal sum = 0;
    for (int r = 0; r < texts.rows; ++r)
        for (const auto &w : kWrapped)
            for (QChar c : texts.cells[size_t(r) * 9 + w[0]])
                sum += advances.advance(c.unicode());
    return sum;
}

struct Result {
    double fill = 0, read = 0, wrap = 0, advances = 0; // the best of the runs
    double fill_ratio = 0, wrap_ratio = 0;             // the median of the runs' own ratios
    int rows = 0;
    qint64 chars = 0; // in the wrapped texts
};

// Working folder and silent reports, set before the window starts up.
struct Setting {
    explicit Setting(const QString &folder) {
        QDir::setCurrent(folder);
        set_error_sink(
            [](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
        set_message_sink([](const QString &) {});
    }
};

// The main window on a demo folder, showing the filter page; the timed fill is the handler's.
struct Program {
    explicit Program(const QString &folder)
        : setting(folder),
          window(program_paths(folder + QStringLiteral("/bin/zemlo_index")), sql::kDatabaseName) {
        window.resize(1019, 689);
        window.show();
        {
            auto *pages = window.findChild<QTabWidget *>(QStringLiteral("pagina"));
            const QSignalBlocker quiet(pages);
            pages->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tab_filter")));
        }
        QCoreApplication::processEvents();
    }
    // A fill as the user sees it: the grid filled and laid out, its first page painted.
    void fill() {
        IndexGrid *grid = window.search_page()->grid();
        window.grids().init_data(grid, window.zemlo_Query);
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    }
    Setting setting;
    Tzemlo_index_input window;
};

// Each run times a fill and the floors one after the other, so that a busy moment of the
// machine weighs on all of them alike; the ratios are taken within each run.
Result measure(const QString &folder) {
    Program program(folder);
    IndexGrid *grid = program.window.search_page()->grid();
    program.fill(); // fonts measured, columns fitted
    const QString database = folder + QStringLiteral("/zemlo_db/zemlo_db.db");
    int widths[8];
    for (int c = 0; c < 8; ++c)
        widths[c] = grid->colWidth(c);
    const CharAdvances &advances = char_advances(grid->font());

    Result result;
    result.fill = result.read = result.wrap = result.advances = 1e9;
    std::vector<double> fill_ratios, wrap_ratios;
    volatile qreal sink = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A fill after a page change: the grid starts empty.
        program.window.search_page()->clear();
        const double fill = seconds([&] { program.fill(); });
        result.rows = grid->rowCount() - 2;
        program.window.search_page()->clear(); // only the floors' data in memory now

        Texts texts;
        const double read = seconds([&] { texts = bare_read(database); });
        const double sum = seconds([&] { sink = sink + advance_sum(texts, advances); });
        result.chars = 0;
        for (int r = 0; r < texts.rows; ++r)
            for (const auto &w : kWrapped)
                result.chars += texts.cells[size_t(r) * 9 + w[0]].size();
        if (texts.rows != result.rows)
            std::fprintf(stderr, "rows differ: grid %d, bare read %d\n", result.rows, texts.rows);
        std::vector<QString> wrapped;
        wrapped.reserve(size_t(texts.rows) * 3);
        const double wrap = seconds([&] { wrap_all(texts, widths, advances, wrapped); });

        result.fill = std::min(result.fill, fill);
        result.read = std::min(result.read, read);
        result.advances = std::min(result.advances, sum);
        result.wrap = std::min(result.wrap, wrap);
        fill_ratios.push_back(fill / (read + wrap));
        wrap_ratios.push_back(wrap / sum);
    }
    result.fill_ratio = median(fill_ratios);
    result.wrap_ratio = median(wrap_ratios);
    return result;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("10k"));
    const QString large = dir.filePath(QStringLiteral("100k"));
    for (const auto &[folder, entries] : {std::pair{small, 10'000}, std::pair{large, 100'000}}) {
        demo::DemoOptions options;
        options.entries = entries;
        options.pdfs = false;
        bench::write_demo_apart(folder, options);
    }

    // The peak memory of a program that filled the large grid and nothing else.
    const double rss_mb = in_child([&] {
        Program program(large);
        program.fill();
        return peak_rss_mb();
    });

    // For the timings, freed memory stays with the process, so that no run pays for fresh pages
    // that another run reuses.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    QApplication app(argc, argv);
    const Result r10 = measure(small);
    const Result r100 = measure(large);
    QDir::setCurrent(QDir::tempPath());

    for (const auto &[name, r] : {std::pair{"10k", r10}, std::pair{"100k", r100}})
        std::printf("%-5s rows %6d  fill %7.1f ms  bare read %7.1f ms  wrap %7.1f ms  "
                    "advance sum %6.1f ms  (%lld characters wrapped)\n",
                    name, r.rows, r.fill * 1e3, r.read * 1e3, r.wrap * 1e3, r.advances * 1e3,
                    static_cast<long long>(r.chars));
    std::printf("ratio fill_100k: %.2f\n", r100.fill_ratio);
    std::printf("ratio wrap_100k: %.2f\n", r100.wrap_ratio);
    std::printf("ratio fill_growth: %.2f\n", (r100.fill / r10.fill) / 10.0);
    std::printf("figure fill_100k_rss_mb: %.0f\n", rss_mb);
    return 0;
}
