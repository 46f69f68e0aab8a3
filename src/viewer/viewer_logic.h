#pragma once
#include <QList>
#include <QPdfDocument>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <optional>
#include <utility>

#include "db/index_entry.h"

// What the built-in PDF view decides without a window: page ranges of index entries, which entry
// a page belongs to, the texts it shows, where a search goes next and its layout file's lines.
namespace zemlo {

inline const QString kViewerLayoutEnding = QStringLiteral("_win_viewer.def");

// A line of the side index: range and title, the title cut so that no crafted archive's
// megabyte text reaches the list.
QString entry_item_text(const QString &range, const QString &title);

// 0 or less opens the first page, beyond the last opens the last; 1-based.
int clamp_page(int page, int page_count);

// The first page of the next article after the page shown (forward), or of the article starting
// last before it (backward): the start of the one being read when it began earlier. 0: none.
int article_page(const QVector<std::optional<PageRange>> &ranges, int page, bool forward);

// Two pages side by side as a magazine lies open: the cover alone, then 2|3, 4|5, ... The first
// and last page (0-based) of the spread holding a page (0-based) of a document of `count` pages.
std::pair<int, int> spread_of(int page, int count);
// The first page (1-based) of the spread after (before) the one holding a page; kept within the
// document.
int spread_step(int page, int count, bool forward);

// "Zemlo 118, p. 47": a page for other documents, as the program's other references write it.
QString page_reference(const QString &name, int page);

// "Zemlo 120 - pagina 56 van 60".
QString viewer_title(const QString &name, int page, int page_count);

// "Niet gevonden", "1 treffer", "3 treffers (2 van 3)": current is 0-based, -1 for none.
QString search_status_text(int hit_count, int current);

// The hit a search step goes to, given the page of every hit (0-based, in document order), the
// hit shown now (-1: none yet) and the page shown (0-based). From a hit on the page shown it
// steps to the next (previous) hit; otherwise it goes to the first hit at or after the page shown
// (backwards: the last at or before it). Steps wrap around the ends; -1 when there are no hits.
int next_hit(const QVector<int> &hit_pages, int current, int shown_page, bool forward);

// A search hit: its page (0-based) and where its text lies, in points from the page's top left.
struct PageHit {
    int page = 0;
    QList<QRectF> rects;
};
// By page, then top to bottom, then left to right; hits on one line keep their order.
void sort_in_reading_order(QVector<PageHit> &hits);

// A zoom step from the factor shown, kept within what the view can render.
inline constexpr double kZoomStep = 1.25;
inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = 8.0;
double zoom_step(double factor, bool zoom_in);

// Why a PDF cannot be shown.
enum class PdfProblem { None, Missing, Unreadable, Damaged, Encrypted, NoPages };
PdfProblem pdf_problem(QPdfDocument::Error error, QPdfDocument::Status status, int page_count);
// The message naming the file; empty for None.
QString pdf_problem_message(PdfProblem problem, const QString &path);

// The layout file: top, left, width, height, zoom mode (0 custom, 1 page width, 2 whole page),
// the custom zoom in percent, width of the side index; one number a line.
struct ViewerLayout {
    int top = 0, left = 0, width = 0, height = 0;
    int zoom_mode = 2;
    int zoom_percent = 100;
    int index_width = 0;
    bool operator==(const ViewerLayout &) const = default;
};
QStringList viewer_layout_lines(const ViewerLayout &layout);
// SettingsError for a missing line, a line that is no number, or a size, zoom mode or zoom out of
// range; nothing of a damaged file is used.
ViewerLayout read_viewer_layout(const QStringList &lines);

// Reading on: where each issue was left (most recent first, which is also the list of what was
// read lately) and how the pages are laid out. A file of its own beside the layout file: the page
// layout on line 1, then a line a place: page, a tab, the name, a tab, the file's path, a tab,
// the title of the article at that page.
inline const QString kReadingEnding = QStringLiteral("_win_viewer_pages.def");
enum class PageLayout { Single = 0, Continuous = 1, Spreads = 2 };
struct ReadingPlace {
    QString name, path, title;
    int page = 1;
    bool operator==(const ReadingPlace &) const = default;
};
struct Reading {
    PageLayout layout = PageLayout::Continuous;
    QVector<ReadingPlace> places;
    bool operator==(const Reading &) const = default;
};
inline constexpr int kPlacesKept = 50;
// The place goes first, replacing the one of that name; the oldest beyond kPlacesKept go.
void remember_place(Reading &reading, const ReadingPlace &place);
// The place of an issue by name; nullptr when it was never read.
const ReadingPlace *place_of(const Reading &reading, const QString &name);
QStringList reading_lines(const Reading &reading);
// SettingsError for a layout out of range or a place whose page is no number above 0.
Reading read_reading(const QStringList &lines);
// "Zemlo 120, p. 47 – Portfolio", the title cut as the index's lines are.
QString place_text(const ReadingPlace &place);

} // namespace zemlo
