// Times a keystroke in the search box on the 100,000-entry demo archive, from the text typed to
// the grid holding its result and painted, against the least work the same search needs: a bare
// scan of the same texts, already folded for case and accents, in memory. The worst query is the
// figure.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/zemlo_index_01.h"
#include "archive/paths.h"
#include "bench_demo.h"
#include "bench_folded.h"
#include "bench_support.h"
#include "db/sql_lines.h"
#include "demo_data.h"
#include "grids/index_grid.h"
#include "grids/index_page.h"
#include "grids/search_logic.h"
#include "platform/error_report.h"

using namespace zemlo;
using bench::bare_scan;
using bench::fold_fields;
using bench::Folded;
using bench::median;
using bench::seconds;

namespace {

constexpr int kRuns = 7;

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("100k"));
    demo::DemoOptions options;
    options.entries = 100'000;
    options.pdfs = false;
    bench::write_demo_apart(folder, options);

    QApplication app(argc, argv);
    QDir::setCurrent(folder);
    set_error_sink([](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    set_message_sink([](const QString &) {});
    Tzemlo_index_input window(program_paths(folder + QStringLiteral("/bin/zemlo_index")),
                              sql::kDatabaseName);
    window.resize(1019, 689);
    window.show();
    window.findChild<QTabWidget *>(QStringLiteral("pagina"))
        ->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tab_filter")));
    QCoreApplication::processEvents();
    IndexPage *page = window.search_page();
    IndexGrid *grid = page->grid();
    QLineEdit *field = page->search_field();
    const IndexGridContents all = grid->contents();
    const int entries = all.rows - 2;

    // The first keystroke after a fill also folds the texts once.
    const double first = seconds([&] {
        field->setText(QStringLiteral("x"));
        page->search_now();
    });
    const Folded folded = fold_fields(all);
    QSet<const QChar *> wrapped_at_fill;
    for (int row = 2; row < all.rows; ++row)
        wrapped_at_fill.insert(all.cells[qsizetype(row) * all.cols + 5].constData());

    // A rare word, a word in about half the entries, two words and a phrase.
    const QStringList candidates = {QStringLiteral("de"),       QStringLiteral("het"),
                                    QStringLiteral("een"),      QStringLiteral("van"),
                                    QStringLiteral("licht"),    QStringLiteral("portret"),
                                    QStringLiteral("vogels"),   QStringLiteral("kleurbeheer"),
                                    QStringLiteral("bruiloft"), QStringLiteral("architectuur")};
    QString rare, half;
    int rare_count = entries + 1, half_distance = entries + 1;
    for (const QString &word : candidates) {
        const int count = bare_scan(folded, parse_search(word));
        if (count > 0 && count < rare_count) rare = word, rare_count = count;
        if (std::abs(count - entries / 2) < half_distance)
            half = word, half_distance = std::abs(count - entries / 2);
    }
    const QStringList queries = {rare, half, QStringLiteral("portret daglicht"),
                                 QStringLiteral("\"bij daglicht\"")};

    std::vector<double> ratios;
    for (const QString &text : queries) {
        const SearchQuery query = parse_search(text);
        std::vector<double> runs, keys, floors;
        int shown = 0, scanned = 0;
        for (int run = 0; run < kRuns; ++run) {
            field->setText(QString()); // all entries again, untimed
            page->search_now();
            const double key = seconds([&] {
                field->setText(text);
                page->search_now();
                QCoreApplication::processEvents();
                grid->viewport()->repaint();
            });
            shown = grid->rowCount() - 2;
            const double floor = seconds([&] { scanned = bare_scan(folded, query); });
            keys.push_back(key);
            floors.push_back(floor);
            runs.push_back(key / floor);
        }
        if (shown != scanned)
            std::fprintf(stderr, "\"%s\": grid %d rows, bare scan %d\n", qPrintable(text), shown,
                         scanned);
        // The rows shown hold the very texts wrapped at the fill, not texts wrapped again.
        bool shared = true;
        for (int row = 2; row < grid->rowCount(); ++row)
            shared = shared && (grid->cell(5, row).isEmpty() ||
                                wrapped_at_fill.contains(grid->cell(5, row).constData()));
        std::printf(
            "%-20s %6d of %d entries  keystroke %6.1f ms  bare scan %6.1f ms  ratio %.2f%s\n",
            qPrintable(text), shown, entries, median(keys) * 1e3, median(floors) * 1e3,
            median(runs), shared ? "" : "  (texts wrapped again!)");
        ratios.push_back(median(runs));
    }
    std::printf("figure search_first_keystroke_ms: %.0f\n", first * 1e3);
    // The broadest query is the slowest for its floor: the worst, not the median, is the figure.
    std::printf("ratio search_100k: %.2f\n", *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
