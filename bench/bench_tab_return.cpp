// On the 500,000-entry demo archive, two waits of the search page "Zemlo-index (filter)":
// - the first keystroke after a fill, from the letter typed to the narrowed grid painted, against
//   one bare scan of the same texts, already folded for case and accents, in memory;
// - leaving the page for the covers, coming back and typing one letter, until the narrowed grid
//   is painted, against repainting the rows in sight plus one bare scan of the folded texts.
// Where letters differ, the worst is the figure. Also the memory a first keystroke adds at its
// peak. After a fill the page folds its entries for searching while idle; the benchmark lets it,
// as a user reads the grid before typing, and prints how long that took.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/zemlo_index_01.h"
#include "archive/paths.h"
#include "bench_demo.h"
#include "bench_folded.h"
#include "bench_support.h"
#include "db/sql_lines.h"
#include "grids/index_grid.h"
#include "grids/index_page.h"
#include "grids/search_logic.h"
#include "platform/error_report.h"

using namespace zemlo;
using bench::bare_scan;
using bench::fold_fields;
using bench::Folded;
using bench::median;
using bench::reset_peak;
using bench::seconds;
using bench::status_mb;

namespace {

constexpr int kRuns = 5;

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("500k"));
    demo::DemoOptions options;
    options.entries = 500'000;
    options.pdfs = false;
    if (!bench::write_demo_apart(folder, options)) return 1;

    QApplication app(argc, argv);
    QDir::setCurrent(folder);
    set_error_sink([](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    set_message_sink([](const QString &) {});
    Tzemlo_index_input window(program_paths(folder + QStringLiteral("/bin/zemlo_index")),
                              sql::kDatabaseName);
    window.resize(1019, 689);
    window.show();
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("pagina"));
    QWidget *filter_tab = window.findChild<QWidget *>(QStringLiteral("tab_filter"));
    QWidget *cover_tab = window.findChild<QWidget *>(QStringLiteral("tab_cover"));
    pages->setCurrentWidget(filter_tab);
    QCoreApplication::processEvents();
    IndexPage *page = window.search_page();
    IndexGrid *grid = page->grid();
    QLineEdit *field = page->search_field();
    const int entries = grid->rowCount() - 2;
    const Folded folded = fold_fields(grid->contents());

    // A letter in nearly every entry and one in few.
    const QStringList letters = {QStringLiteral("e"), QStringLiteral("x")};
    const auto type = [&](const QString &letter) {
        field->setText(letter);
        page->search_now();
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    };
    const auto all_again = [&] { // untimed
        field->setText(QString());
        page->search_now();
        QCoreApplication::processEvents();
    };

    double first_worst = 0, return_worst = 0, growth_mb = 0;
    for (const QString &letter : letters) {
        const SearchQuery query = parse_search(letter);
        std::vector<double> first_ratios, return_ratios, firsts, returns, scans, paints, idles;
        int shown = 0, scanned = 0;
        for (int run = 0; run < kRuns; ++run) {
            // A fresh fill, as after a changed query; then its first keystroke.
            all_again();
            page->clear();
            page->fill();
            QCoreApplication::processEvents();
            grid->viewport()->repaint();
            // The user reads the grid before typing: the page folds its entries meanwhile.
            const double idle = seconds([&] {
                while (!page->search_ready())
                    QCoreApplication::processEvents();
            });
            idles.push_back(idle);
            const double before_mb = status_mb("VmRSS:");
            reset_peak();
            const double first = seconds([&] { type(letter); });
            growth_mb = std::max(growth_mb, status_mb("VmHWM:") - before_mb);
            shown = grid->rowCount() - 2;
            const double scan = seconds([&] { scanned = bare_scan(folded, query); });
            firsts.push_back(first);
            scans.push_back(scan);
            first_ratios.push_back(first / scan);

            // All entries shown; away to the covers and back, then the letter.
            all_again();
            grid->viewport()->repaint();
            const double paint = seconds([&] { grid->viewport()->repaint(); });
            const double back = seconds([&] {
                pages->setCurrentWidget(cover_tab);
                pages->setCurrentWidget(filter_tab);
                type(letter);
            });
            if (grid->rowCount() - 2 != scanned)
                std::fprintf(stderr, "\"%s\" after the return: grid %d rows, bare scan %d\n",
                             qPrintable(letter), grid->rowCount() - 2, scanned);
            const double scan_again = seconds([&] { scanned = bare_scan(folded, query); });
            returns.push_back(back);
            paints.push_back(paint);
            return_ratios.push_back(back / (paint + scan_again));
        }
        if (shown != scanned)
            std::fprintf(stderr, "\"%s\": grid %d rows, bare scan %d\n", qPrintable(letter), shown,
                         scanned);
        std::printf("\"%s\" %6d of %d entries  first key %7.1f ms  return+key %7.1f ms  "
                    "bare scan %6.1f ms  repaint %5.1f ms  ratios %.2f / %.2f\n",
                    qPrintable(letter), shown, entries, median(firsts) * 1e3, median(returns) * 1e3,
                    median(scans) * 1e3, median(paints) * 1e3, median(first_ratios),
                    median(return_ratios));
        std::printf("    folded while idle after the fill in %.1f ms\n", median(idles) * 1e3);
        first_worst = std::max(first_worst, median(first_ratios));
        return_worst = std::max(return_worst, median(return_ratios));
    }
    // A letter typed the moment the fill shows: the folding that was left happens at the key.
    double hasty_ms = 0;
    {
        all_again();
        page->clear();
        page->fill();
        hasty_ms = seconds([&] { type(letters.first()); }) * 1e3;
    }
    std::printf("figure search_first_key_at_once_500k_ms: %.0f\n", hasty_ms);
    std::printf("figure search_first_key_peak_growth_mb: %.0f\n", growth_mb);
    std::printf("ratio search_first_key_500k: %.2f\n", first_worst);
    std::printf("ratio tab_return_key_500k: %.2f\n", return_worst);
    return 0;
}
