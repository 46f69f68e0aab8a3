/*
 * Works out what the viewer should do or say without touching a window: page and spread
 * arithmetic, steps between articles and search hits, Dutch status and error texts, and the lines
 * that layout and reading places are stored as. The functions share no state; each works from its
 * arguments, and only the hit sorting and the remembering of a place change what they are given.
 * Writers and readers of stored lines come in pairs that must agree on the order of lines and
 * fields. Stored values that do not fit are refused with a SettingsError.
 */
#include "viewer/viewer_logic.h"

#include <QCoreApplication>
#include <QtMath>
#include <algorithm>
#include <tuple>

#include "archive/settings_format.h"

namespace zemlo {

// The title is folded to one line by simplified() and cut after 300 UTF-16 units, so a long one
// ends up at most 301 units with its ellipsis.
QString entry_item_text(const QString &range, const QString &title) {
    constexpr qsizetype kTitleLimit = 300;
    QString shown = title.simplified();
    if (shown.size() > kTitleLimit) {
        shown.truncate(kTitleLimit);
        // The cut can fall between the two halves of a surrogate pair; the half left over would
        // not be a valid character.
        if (shown.back().isHighSurrogate()) shown.chop(1);
        shown += u'\u2026';
    }
    return range + QStringLiteral("   ") + shown;
}

// 0 means "no page". It is returned before qBound, which needs its lower limit not to exceed its
// upper one.
int clamp_page(int page, int page_count) {
    if (page_count < 1) return 0;
    return qBound(1, page, page_count);
}

// The ranges may come in any order: the scan keeps the nearest start strictly after or before the
// page, and 0 if there is none. With starts 5, 12 and 20, page 14 gives 20 forward and 12 back,
// while page 12 gives 5 back, because its own start does not count.
int article_page(const QVector<std::optional<PageRange>> &ranges, int page, bool forward) {
    int found = 0;
    for (const std::optional<PageRange> &range : ranges) {
        if (!range || range->first < 1) continue;
        const int first = range->first;
        if (forward && first > page && (found == 0 || first < found)) found = first;
        if (!forward && first < page && first > found) found = first;
    }
    return found;
}

// Pages are 0-based here. The first page stands alone, then odd indexes lie on the left: with 6
// pages, index 4 gives {3, 4}, and index 5 gives {5, 5} because nothing is left to put beside it.
std::pair<int, int> spread_of(int page, int count) {
    if (page <= 0 || count <= 1) return {qMax(0, page), qMax(0, page)};
    const int left = page % 2 == 1 ? page : page - 1; // page numbers 2, 4, ... on the left
    return {left, qMin(left + 1, count - 1)};
}

// Takes and returns 1-based pages, converting to the 0-based ones of spread_of. With 6 pages, page
// 3 lies in the spread of indexes 1 and 2, so forward gives page 4 and back gives page 1.
int spread_step(int page, int count, bool forward) {
    if (count < 1) return 0;
    const int left = spread_of(page - 1, count).first;
    const int next = forward ? (left == 0 ? 1 : left + 2) : (left <= 1 ? 0 : left - 2);
    return next > count - 1 ? clamp_page(page, count) : next + 1; // the last spread stays
}

QString page_reference(const QString &name, int page) {
    return QStringLiteral("%1, p. %2").arg(name).arg(page);
}

QString viewer_title(const QString &name, int page, int page_count) {
    return QCoreApplication::translate("ViewerLogic", "%1 - pagina %2 van %3")
        .arg(name)
        .arg(page)
        .arg(page_count);
}

// The current hit is 0-based and shown 1-based: 12 hits with current 2 end in "(3 van 12)". An
// index out of range, such as -1, leaves the position out.
QString search_status_text(int hit_count, int current) {
    if (hit_count <= 0) return QCoreApplication::translate("ViewerLogic", "Niet gevonden");
    if (hit_count == 1) return QCoreApplication::translate("ViewerLogic", "1 treffer");
    QString text = QCoreApplication::translate("ViewerLogic", "%1 treffers").arg(hit_count);
    if (current >= 0 && current < hit_count)
        text += QCoreApplication::translate("ViewerLogic", " (%1 van %2)")
                    .arg(current + 1)
                    .arg(hit_count);
    return text;
}

// Returns an index into hit_pages, not a page, and needs the pages ascending, as
// sort_in_reading_order leaves them. For pages {2, 5, 5, 9} with page 5 shown, current 1 steps to
// 2 or 0; with page 6 shown and current 0, it goes to 3 forward or 2 back.
int next_hit(const QVector<int> &hit_pages, int current, int shown_page, bool forward) {
    const int n = int(hit_pages.size());
    if (n == 0) return -1;
    // Stepping on from the hit shown; once the user has paged away, from the page shown.
    if (current >= 0 && current < n && hit_pages[current] == shown_page)
        return forward ? (current + 1) % n : (current - 1 + n) % n;
    if (forward) {
        for (int i = 0; i < n; ++i)
            if (hit_pages[i] >= shown_page) return i;
        // No hit on this page or later, so the search wraps round to the first.
        return 0;
    }
    for (int i = n - 1; i >= 0; --i)
        if (hit_pages[i] <= shown_page) return i;
    return n - 1;
}

// Orders by page, then top, then left of the first rectangle. A hit without rectangles counts as
// lying at (0, 0) of its page, and hits that tie keep the order they came in.
void sort_in_reading_order(QVector<PageHit> &hits) {
    const auto top_left = [](const PageHit &hit) {
        return hit.rects.isEmpty() ? QPointF() : hit.rects.first().topLeft();
    };
    std::stable_sort(hits.begin(), hits.end(), [&](const PageHit &a, const PageHit &b) {
        const QPointF pa = top_left(a), pb = top_left(b);
        return std::tuple(a.page, pa.y(), pa.x()) < std::tuple(b.page, pb.y(), pb.x());
    });
}

double zoom_step(double factor, bool zoom_in) {
    if (!(factor > 0)) factor = 1.0; // also NaN
    return qBound(kMinZoom, zoom_in ? factor * kZoomStep : factor / kZoomStep, kMaxZoom);
}

// A reported error decides first. The page count is tested before the status, since an empty
// document would otherwise be called damaged.
PdfProblem pdf_problem(QPdfDocument::Error error, QPdfDocument::Status status, int page_count) {
    switch (error) {
    case QPdfDocument::Error::None:
        break;
    case QPdfDocument::Error::FileNotFound:
        return PdfProblem::Unreadable; // it exists (checked before loading), but does not open
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return PdfProblem::Encrypted;
    default:
        return PdfProblem::Damaged;
    }
    // A document without pages loads without an error, but does not become ready.
    if (page_count < 1) return PdfProblem::NoPages;
    return status == QPdfDocument::Status::Ready ? PdfProblem::None : PdfProblem::Damaged;
}

QString pdf_problem_message(PdfProblem problem, const QString &path) {
    const QString file =
        QCoreApplication::translate("ViewerLogic", "Het PDF-bestand \"%1\" ").arg(path);
    switch (problem) {
    case PdfProblem::None:
        return {};
    case PdfProblem::Missing:
        return file + QCoreApplication::translate("ViewerLogic", "bestaat niet.");
    case PdfProblem::Unreadable:
        return file + QCoreApplication::translate("ViewerLogic", "kan niet gelezen worden.");
    case PdfProblem::Damaged:
        return file +
               QCoreApplication::translate("ViewerLogic", "is beschadigd of geen PDF-bestand.");
    case PdfProblem::Encrypted:
        return file +
               QCoreApplication::translate(
                   "ViewerLogic", "is beveiligd met een wachtwoord en kan niet getoond worden.");
    case PdfProblem::NoPages:
        return file + QCoreApplication::translate("ViewerLogic", "heeft geen pagina's.");
    }
    return {};
}

// The position in this list is the line index read_viewer_layout uses, so reordering it would load
// stored values into the wrong fields.
QStringList viewer_layout_lines(const ViewerLayout &layout) {
    QStringList lines;
    for (int value : {layout.top, layout.left, layout.width, layout.height, layout.zoom_mode,
                      layout.zoom_percent, layout.index_width})
        lines << QString::number(value);
    return lines;
}

namespace {

// Both limits are inclusive. The index is 0-based, but the message counts lines from 1.
int line_within(const QStringList &lines, int index, int least, int most) {
    const int value = settings_int_line(lines, index);
    if (value < least || value > most)
        throw SettingsError::damaged(
            QCoreApplication::translate("ViewerLogic", ", regel %1: %2 ligt niet tussen %3 en %4")
                .arg(index + 1)
                .arg(value)
                .arg(least)
                .arg(most));
    return value;
}

} // namespace

ViewerLayout read_viewer_layout(const QStringList &lines) {
    constexpr int kLargest = 100000;
    ViewerLayout layout;
    // Top and left have no limits: they can be negative on a screen above or left of the primary
    // one.
    layout.top = settings_int_line(lines, 0);
    layout.left = settings_int_line(lines, 1);
    layout.width = line_within(lines, 2, 1, kLargest);
    layout.height = line_within(lines, 3, 1, kLargest);
    layout.zoom_mode = line_within(lines, 4, 0, 2);
    // The limits follow the zoom constants, so narrowing those makes stored percentages outside
    // the new range fail to load.
    layout.zoom_percent = line_within(lines, 5, qRound(kMinZoom * 100), qRound(kMaxZoom * 100));
    layout.index_width = line_within(lines, 6, 0, kLargest);
    return layout;
}

// Keeps the list most recent first: remembering B in A, B, C gives B, A, C. The place passed in
// must not be an element of that same list, as removing an entry shifts the ones behind it.
void remember_place(Reading &reading, const ReadingPlace &place) {
    for (qsizetype i = 0; i < reading.places.size(); ++i)
        if (reading.places[i].name == place.name) {
            reading.places.removeAt(i);
            break;
        }
    reading.places.prepend(place);
    // The newest is in front, so the cut drops the places longest unused.
    if (reading.places.size() > kPlacesKept) reading.places.resize(kPlacesKept);
}

// The pointer leads into the list itself and holds only until the list changes; null means the
// name is not there.
const ReadingPlace *place_of(const Reading &reading, const QString &name) {
    for (const ReadingPlace &place : reading.places)
        if (place.name == name) return &place;
    return nullptr;
}

namespace {

// A field keeps to its line and its column whatever the archive's names hold.
QString field(const QString &text) {
    QString one = text;
    for (QChar &c : one)
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    return one;
}

} // namespace

// The layout number comes first, then one line per place with page, name, path and title between
// tabs, the field order read_reading counts on.
QStringList reading_lines(const Reading &reading) {
    QStringList lines{QString::number(int(reading.layout))};
    for (const ReadingPlace &place : reading.places)
        lines << QString::number(place.page) + u'\t' + field(place.name) + u'\t' +
                     field(place.path) + u'\t' + field(place.title);
    return lines;
}

Reading read_reading(const QStringList &lines) {
    Reading reading;
    // The range is checked before the cast, so no other number becomes a PageLayout.
    reading.layout = PageLayout(line_within(lines, 0, 0, 2));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        const QStringList fields = lines[i].split(u'\t');
        bool number = false;
        const int page = fields[0].trimmed().toInt(&number);
        // The size test must precede fields[1]; fields[0] is always there, as split returns at
        // least one part.
        if (!number || page < 1 || fields.size() < 3 || fields[1].isEmpty())
            throw SettingsError::damaged(
                QCoreApplication::translate("ViewerLogic", ", regel %1: geen plaats om verder te "
                                                           "lezen")
                    .arg(i + 1));
        // Lines past the limit are still checked but not kept. The title may be missing: value(3)
        // then gives an empty string.
        if (reading.places.size() < kPlacesKept)
            reading.places << ReadingPlace{fields[1], fields[2], fields.value(3), page};
    }
    return reading;
}

QString place_text(const ReadingPlace &place) {
    QString text =
        QCoreApplication::translate("ViewerLogic", "%1, p. %2").arg(place.name).arg(place.page);
    // Passing the title through entry_item_text with an empty range gives it the same folding and
    // length limit as in the index; trimming removes the separator spaces that adds.
    if (!place.title.trimmed().isEmpty())
        text = entry_item_text(text, QString()).trimmed() + QStringLiteral(" \u2013 ") +
               entry_item_text(QString(), place.title).trimmed();
    return text;
}

} // namespace zemlo
