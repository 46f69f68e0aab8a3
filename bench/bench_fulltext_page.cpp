// Times a search on the page "Zoek in PDF's" on a demo archive of 1,000 issues whose PDFs are in
// the text index, as the user waits for it: from Enter in the field to the end of the window's
// paint that shows the first screen of hits with their snippets and the articles they are in,
// as CPU time of this process. Against the least work the same screen needs: a bare FTS5 query of
// the same expression on the same index with bm25, every matching page stepped (the page counts
// them all and their files), the best 500 kept, their files' names read, the snippets of the
// rows of the first screen made with FTS5's snippet(), and the entries of the issues of those
// rows read from the archive's database by their rows (which rows an issue has is known to the
// floor beforehand). Each query's median over the rounds; the figure is the median over the
// queries, the worst query printed beside it. The first search after the page is filled, which may
// learn what it keeps for the later ones, is printed on its own.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sqlite3.h>

#include "archive/archive.h"
#include "archive/paths.h"
#include "bench_demo.h"
#include "bench_support.h"
#include "bench_text_index.h"
#include "db/word_forms.h"
#include "demo_data.h"
#include "fulltext/fulltext_page.h"
#include "fulltext/page_text.h"
#include "fulltext/text_index.h"
#include "fulltext/text_search.h"
#include "pdf/pdf_open.h"
#include "platform/error_report.h"

using namespace zemlo;
using bench::database_of;
using bench::median;
using bench::paths_of;

namespace {

constexpr int kIssues = 1000;
constexpr int kRuns = 9;
constexpr int kListed = 500; // as the page lists them

double cpu_now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <class Work> double cpu_of(Work &&work) {
    const double start = cpu_now();
    work();
    return cpu_now() - start;
}

// Ends when the window's paint that drew the hit list, its flush included, has ended.
class FrameEnd : public QObject {
  public:
    bool list_painted = false;
    bool ended = false;
    QObject *list_viewport = nullptr;

  protected:
    bool eventFilter(QObject *target, QEvent *event) override {
        if (target == list_viewport) {
            if (event->type() == QEvent::Paint) list_painted = true;
            return false;
        }
        if (event->type() != QEvent::UpdateRequest || inside_) return false;
        inside_ = true;
        QCoreApplication::sendEvent(target, event);
        inside_ = false;
        if (list_painted) ended = true;
        return true;
    }

  private:
    bool inside_ = false;
};

sqlite3_stmt *prepare(sqlite3 *db, const char *sql) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "bare: %s\n", sqlite3_errmsg(db));
    return stmt;
}

struct Ranked {
    qint64 rowid;
    double rank;
};

// What the floor knows of the archive beforehand: each file's issue, each issue's rows.
struct ArchiveMap {
    QHash<QString, QString> issue_of_file;
    QHash<QString, QVector<qint64>> rows_of_issue;
};

struct BareCounts {
    int pages = 0, files = 0, entries = 0;
    qint64 characters = 0;
};

BareCounts bare_page(sqlite3 *index, sqlite3 *archive, const ArchiveMap &map,
                     const QByteArray &expression, int screen_rows) {
    BareCounts counts;
    std::vector<Ranked> rows;
    sqlite3_stmt *match =
        prepare(index, "SELECT rowid, bm25(page_text) FROM page_text WHERE page_text MATCH ?");
    sqlite3_bind_text(match, 1, expression.constData(), int(expression.size()), SQLITE_STATIC);
    qint64 last_file = -1;
    while (sqlite3_step(match) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(match, 0);
        rows.push_back({rowid, sqlite3_column_double(match, 1)});
        if ((rowid >> fulltext::kPageBits) != last_file) ++counts.files;
        last_file = rowid >> fulltext::kPageBits;
    }
    sqlite3_finalize(match);
    counts.pages = int(rows.size());
    const size_t listed = std::min<size_t>(rows.size(), kListed);
    std::partial_sort(rows.begin(), rows.begin() + qsizetype(listed), rows.end(),
                      [](const Ranked &a, const Ranked &b) {
                          return a.rank != b.rank ? a.rank < b.rank : a.rowid < b.rowid;
                      });
    rows.resize(listed);

    // The names of their files, each once.
    QHash<qint64, QString> names;
    sqlite3_stmt *name = prepare(index, "SELECT name FROM files WHERE id = ?");
    for (const Ranked &r : rows) {
        const qint64 file = r.rowid >> fulltext::kPageBits;
        if (names.contains(file)) continue;
        sqlite3_bind_int64(name, 1, file);
        if (sqlite3_step(name) == SQLITE_ROW)
            names.insert(file, QString::fromUtf8(
                                   reinterpret_cast<const char *>(sqlite3_column_text(name, 0))));
        sqlite3_reset(name);
    }
    sqlite3_finalize(name);

    sqlite3_stmt *snippet =
        prepare(index, "SELECT snippet(page_text, 0, char(1), char(2), '\u2026', 24) FROM "
                       "page_text WHERE page_text MATCH ? AND rowid = ?");
    for (size_t i = 0; i < std::min<size_t>(rows.size(), size_t(screen_rows)); ++i) {
        sqlite3_bind_text(snippet, 1, expression.constData(), int(expression.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(snippet, 2, rows[i].rowid);
        if (sqlite3_step(snippet) == SQLITE_ROW)
            counts.characters += sqlite3_column_bytes(snippet, 0);
        sqlite3_reset(snippet);
    }
    sqlite3_finalize(snippet);

    // The entries of the issues of the first screen's hits, each issue once.
    QSet<QString> issues;
    for (size_t i = 0; i < std::min<size_t>(rows.size(), size_t(screen_rows)); ++i) {
        const QString issue =
            map.issue_of_file.value(names.value(rows[i].rowid >> fulltext::kPageBits));
        if (!issue.isEmpty()) issues.insert(issue);
    }
    sqlite3_stmt *entry = prepare(archive, "SELECT * FROM zemlo_inhoud WHERE rowid = ?");
    for (const QString &issue : std::as_const(issues))
        for (const qint64 row : map.rows_of_issue.value(issue)) {
            sqlite3_bind_int64(entry, 1, row);
            if (sqlite3_step(entry) == SQLITE_ROW) {
                ++counts.entries;
                for (int c = 0; c < sqlite3_column_count(entry); ++c)
                    counts.characters += sqlite3_column_bytes(entry, c);
            }
            sqlite3_reset(entry);
        }
    sqlite3_finalize(entry);
    return counts;
}

ArchiveMap archive_map(Archive &archive, TextSearch &text, sqlite3 *db) {
    ArchiveMap map;
    const QHash<QString, int> issues = text.issue_of_file();
    for (auto it = issues.cbegin(); it != issues.cend(); ++it)
        map.issue_of_file.insert(it.key(), archive.issue_name(it.value()));
    sqlite3_stmt *rows = prepare(db, "SELECT rowid, zemlo_naam FROM zemlo_inhoud");
    while (sqlite3_step(rows) == SQLITE_ROW)
        map.rows_of_issue[QString::fromUtf8(
                              reinterpret_cast<const char *>(sqlite3_column_text(rows, 1)))]
            .append(sqlite3_column_int64(rows, 0));
    sqlite3_finalize(rows);
    return map;
}

} // namespace

int main(int argc, char *argv[]) {
    // A headless screen as large as a desktop's, so the window has a desktop's size.
    QTemporaryFile screen;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screen.open()) {
        screen.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920,
            "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    }
    const QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("demo"));
    demo::DemoOptions options;
    options.issues = kIssues;
    if (!bench::write_demo_apart(root, options)) {
        std::fprintf(stderr, "the demo could not be written\n");
        return 1;
    }
    if (!bench::build_text_index_apart(root)) {
        std::fprintf(stderr, "the text index could not be built\n");
        return 1;
    }
    QApplication app(argc, argv);
    set_error_sink([](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    set_message_sink(
        [](const QString &m) { std::fprintf(stderr, "message: %s\n", qPrintable(m)); });

    Archive archive(paths_of(root), database_of(root));
    const QString pdfs = root + QStringLiteral("/pdf/");
    archive.settings().set_folder(pdfs, pdfs);
    archive.init_coverlist();
    TextSearch text(archive, TextSearch::helper_beside_program());
    PdfOpener opener(archive);
    FulltextPage page(archive, text, opener);
    page.resize(1400, 860);
    page.show();
    page.fill();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QTableWidget *list = page.hit_list();
    QLineEdit *field = page.search_field();
    FrameEnd frame;
    frame.list_viewport = list->viewport();
    list->viewport()->installEventFilter(&frame);
    page.installEventFilter(&frame);

    bool stuck = false;
    // Enter in the field, until the window's paint that shows the hits has ended.
    const auto search_on_page = [&](const QString &typed) {
        field->setText(typed);
        field->setFocus();
        QCoreApplication::processEvents();
        frame.list_painted = false;
        frame.ended = false;
        return cpu_of([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &press);
            QCoreApplication::sendEvent(field, &release);
            for (int i = 0; i < 1000 && !frame.ended; ++i)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            stuck = stuck || !frame.ended;
        });
    };

    sqlite3 *bare_index = nullptr, *bare_archive = nullptr;
    sqlite3_open_v2(QFile::encodeName(text.index_path()).constData(), &bare_index,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    register_word_forms(bare_index);
    sqlite3_open_v2(QFile::encodeName(database_of(root)).constData(), &bare_archive,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const ArchiveMap map = archive_map(archive, text, bare_archive);

    // The rarest of a few words that are on some page.
    QString rare;
    int rare_count = INT_MAX;
    for (const char *word : {"Manfrotto", "Lowepro", "Godox", "sterrensporen", "drone", "Tamron"}) {
        const BareCounts c =
            bare_page(bare_index, bare_archive, map,
                      fulltext::fts_query(QLatin1String(word)).expression.toUtf8(), 0);
        if (c.pages > 0 && c.pages < rare_count) rare = QLatin1String(word), rare_count = c.pages;
    }
    const QStringList typed = {rare, QStringLiteral("de"), QStringLiteral("portret daglicht"),
                               QStringLiteral("\"het gouden uur\""), QStringLiteral("foto*")};

    const double first = search_on_page(typed[0]);
    const int screen_rows = list->rowAt(list->viewport()->height() - 1) < 0
                                ? list->rowCount()
                                : list->rowAt(list->viewport()->height() - 1) + 1;

    std::vector<std::vector<double>> ours(typed.size()), floors(typed.size());
    std::vector<BareCounts> bare(typed.size());
    std::vector<int> rows(typed.size()), with_entry(typed.size());
    for (int run = -1; run < kRuns; ++run) { // run -1 warms up
        for (qsizetype q = 0; q < typed.size(); ++q) {
            const double a = search_on_page(typed[q]);
            rows[q] = list->rowCount();
            with_entry[q] = 0;
            for (int r = 0; r < std::min(rows[q], screen_rows); ++r)
                // Its article, or "buiten de index".
                with_entry[q] += list->item(r, 3) != nullptr;
            const QByteArray expression = fulltext::fts_query(typed[q]).expression.toUtf8();
            const double b = cpu_of([&] {
                bare[q] = bare_page(bare_index, bare_archive, map, expression, screen_rows);
            });
            if (run < 0) continue;
            ours[q].push_back(a);
            floors[q].push_back(b);
        }
    }
    sqlite3_close(bare_archive);
    sqlite3_close(bare_index);

    std::vector<double> ratios;
    double worst = 0;
    for (qsizetype q = 0; q < typed.size(); ++q) {
        const double ratio = median(ours[q]) / median(floors[q]);
        ratios.push_back(ratio);
        worst = std::max(worst, ratio);
        std::printf("%-18s %5d pages in %4d files, %3d rows, %2d of the first %d with their "
                    "article told  page %7.2f ms  bare %7.2f ms  ratio %.2f%s\n",
                    qPrintable(typed[q]), bare[q].pages, bare[q].files, rows[q], with_entry[q],
                    screen_rows, median(ours[q]) * 1e3, median(floors[q]) * 1e3, ratio,
                    rows[q] == std::min(bare[q].pages, kListed) ? "" : "  (rows differ!)");
    }
    std::printf("first search after the page was filled: %.2f ms of CPU (%s)\n", first * 1e3,
                qPrintable(typed[0]));
    std::printf("ratio fulltext_page_query: %.2f\n", median(ratios));
    std::printf("ratio fulltext_page_query_worst: %.2f\n", worst);
    if (stuck) std::fprintf(stderr, "a search never reached the screen\n");
    return stuck ? 1 : 0;
}
