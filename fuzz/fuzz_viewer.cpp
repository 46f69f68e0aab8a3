// Any bytes as the view's layout file and as the page texts of index entries: a layout is read
// whole, within the sizes and zooms the view takes, and reads the same once written back, or is
// refused with a short SettingsError; a page range starts at page 1 or later, never ends before
// it starts and reads back from its own text, and its first page is the page a PDF opens at;
// the entry a page is marked in holds that page and starts last among those that do.
#include "archive/settings_format.h"
#include "db/index_entry.h"
#include "fuzz_input.h"
#include "viewer/viewer_logic.h"

using namespace zemlo;

namespace {

void check_layout(const QStringList &lines) {
    ViewerLayout layout;
    try {
        layout = read_viewer_layout(lines);
    } catch (const SettingsError &error) {
        FUZZ_CHECK(QString::fromUtf8(error.what()).size() < 400); // quoted by its start only
        return;
    }
    FUZZ_CHECK(layout.width >= 1 && layout.height >= 1 && layout.index_width >= 0);
    FUZZ_CHECK(layout.zoom_mode >= 0 && layout.zoom_mode <= 2);
    FUZZ_CHECK(layout.zoom_percent >= kMinZoom * 100 && layout.zoom_percent <= kMaxZoom * 100);
    FUZZ_CHECK(read_viewer_layout(viewer_layout_lines(layout)) == layout);
}

void check_range(const QString &text, const std::optional<PageRange> &range) {
    if (!range) return;
    FUZZ_CHECK(range->first >= 1 && range->first <= range->last);
    FUZZ_CHECK(range->holds(range->first) && range->holds(range->last));
    FUZZ_CHECK(parse_page_range(page_range_text(QString::number(range->first), range->last)) ==
               range);
    // The en dash is no separator to the PDF's opener, which reads the text before a "-".
    if (!text.contains(u'\u2013')) {
        bool number = false;
        FUZZ_CHECK(page_of_range(text).trimmed().toInt(&number) == range->first && number);
    }
}

// The index of the view marks one entry for the page shown.
void check_marked(const QVector<std::optional<PageRange>> &ranges, int page) {
    const int found = entry_for_page(ranges, page);
    FUZZ_CHECK(found >= -1 && found < ranges.size());
    for (int i = 0; i < ranges.size(); ++i) {
        if (!ranges[i] || !ranges[i]->holds(page)) continue;
        FUZZ_CHECK(found >= 0);
        FUZZ_CHECK(ranges[i]->first < ranges[found]->first ||
                   (ranges[i]->first == ranges[found]->first && i <= found));
    }
    if (found >= 0) FUZZ_CHECK(ranges[found] && ranges[found]->holds(page));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines =
        settings_lines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    check_layout(lines);

    // Each line as an entry's first page, the next one as its last page (a number, or none).
    QVector<std::optional<PageRange>> ranges;
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
        const std::optional<PageRange> range = parse_page_range(lines[i]);
        check_range(lines[i], range);
        IndexEntry entry;
        entry.first_page = lines[i];
        entry.last_page = lines.value(i + 1).trimmed().toLongLong();
        const std::optional<PageRange> pages = entry_pages(entry);
        check_range(page_range_text(entry.first_page, entry.last_page), pages);
        // A last page before the first counts as the first alone.
        const bool one_number = !lines[i].contains(u'-') && !lines[i].contains(u'\u2013');
        if (range && one_number && entry.last_page <= INT_MAX)
            FUZZ_CHECK(pages && pages->first == range->first &&
                       pages->last == qMax<qint64>(range->first, entry.last_page));
        ranges << pages;
    }
    QList<qint64> pages = {0, 1, size > 0 ? data[0] : 2};
    for (const std::optional<PageRange> &r : ranges)
        if (r) pages << r->first - 1 << r->first << r->last << qint64(r->last) + 1;
    for (const qint64 page : pages)
        if (page <= INT_MAX) check_marked(ranges, int(page));
    return 0;
}
