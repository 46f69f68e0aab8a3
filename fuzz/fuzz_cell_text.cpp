// Any text of the archive's database as a grid cell, a forum list cell, a keyword list and the
// author list, and any width: a wrapped cell changes only blanks and line breaks and is cut at
// its end only, keeps the words when it needs no original, wraps again as the text does, and has
// no line wider than the column but for a single character; whichever way the text is handed
// over, the wrap is the same and the caller's text stays as it was. A forum cell keeps its text
// as it is but for the breaks put in at its blanks, and only a single word is wider than the
// column. The sorted lists hold each value once, ignoring case, in Dutch order; the gallery's
// columns fit the width and its rows hold every cover.
#include <QCollator>
#include <QGuiApplication>
#include <QLocale>
#include <QSet>
#include <QtEndian>

#include "archive/sorted_list.h"
#include "covers/gallery_logic.h"
#include "db/index_entry.h"
#include "forum/forum_logic.h"
#include "fuzz_input.h"
#include "grids/cell_text.h"

using namespace zemlo;

namespace {

bool is_blank(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\r';
}

QString without(QString text, bool (*drop)(QChar)) {
    text.removeIf(drop);
    return text;
}

QStringList words(const QString &text) {
    QStringList out;
    QString word;
    for (const QChar c : text) {
        if (!is_blank(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            out << word;
            word.clear();
        }
    }
    if (!word.isEmpty()) out << word;
    return out;
}

bool one_character(QStringView line) {
    return line.size() <= 1 ||
           (line.size() == 2 && line[0].isHighSurrogate() && line[1].isLowSurrogate());
}

// A line's width as the wrap measures it, in its units.
qint64 units(QStringView line, const CharAdvances &advances) {
    qint64 sum = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (is_high_surrogate(c) && i + 1 < line.size() && is_low_surrogate(line[i + 1].unicode()))
            sum += advances.pairUnits(c, line[++i].unicode());
        else
            sum += advances.unitsOf(c);
    }
    return sum;
}

void check_wrap(const QString &text, int width, int other_width, const CharAdvances &advances,
                const CharAdvances &other) {
    const QString original(text.constData(), text.size()); // a copy of its own
    int lines = -1;
    bool needs_original = false;
    const QString wrapped = wrap_cell_text(text, width, advances, &lines, &needs_original);
    QString handed = text;
    handed.detach();
    int handed_lines = -1;
    bool handed_needs = !needs_original;
    FUZZ_CHECK(wrap_cell_text(std::move(handed), width, advances, &handed_lines, &handed_needs) ==
               wrapped);
    FUZZ_CHECK(handed_lines == lines && handed_needs == needs_original);
    QString shared = text; // handed over, its buffer still the caller's too
    FUZZ_CHECK(wrap_cell_text(std::move(shared), width, advances) == wrapped);
    FUZZ_CHECK(wrap_cell_text(QStringView(text), width, advances) == wrapped);
    FUZZ_CHECK(text == original);

    FUZZ_CHECK(lines == text_line_count(wrapped));
    FUZZ_CHECK(wrapped.size() <= kCellTextLimit && !wrapped.contains(u'\r'));
    const QString kept = without(wrapped, is_blank), all = without(text, is_blank);
    FUZZ_CHECK(all.startsWith(kept));
    if (!needs_original) {
        FUZZ_CHECK(kept == all && words(wrapped) == words(text));
        FUZZ_CHECK(wrap_cell_text(wrapped, other_width, other) ==
                   wrap_cell_text(text, other_width, other));
    }
    const qint64 limit = qint64(width - kWrapMargin) * CharAdvances::kUnitsPerPixel;
    for (QStringView line : QStringView(wrapped).split(u'\n')) {
        while (line.endsWith(u' '))
            line.chop(1); // a blank the next word did not need
        if (!one_character(line)) FUZZ_CHECK(units(line, advances) <= limit);
    }
}

bool is_separator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A line's width as the cell painter measures it.
qreal painted_width(QStringView line, const CharAdvances &advances) {
    qreal sum = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (is_separator(line[i]))
            sum += advances.advance(u' ');
        else if (is_high_surrogate(c) && i + 1 < line.size() &&
                 is_low_surrogate(line[i + 1].unicode()))
            sum += advances.pairAdvance(c, line[++i].unicode());
        else
            sum += advances.advance(c);
    }
    return sum;
}

void check_list_wrap(const QString &text, int width, const CharAdvances &advances) {
    const QString wrapped = wrap_list_text(text, width, advances);
    // The text as it is: its breaks one line feed each, the break that ends it gone.
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (expected.endsWith(u'\n')) expected.chop(1);
    FUZZ_CHECK(wrapped.size() <= expected.size() && wrapped.size() <= kCellTextLimit);
    if (expected.size() <= kCellTextLimit)
        FUZZ_CHECK(wrapped.size() == expected.size());
    else
        FUZZ_CHECK(wrapped.size() >= kCellTextLimit - 1);
    for (qsizetype i = 0; i < wrapped.size(); ++i)
        FUZZ_CHECK(wrapped[i] == expected[i] ||
                   (wrapped[i] == u'\n' && (expected[i] == u' ' || expected[i] == u'\t')));
    for (QStringView line : QStringView(wrapped).split(u'\n')) {
        while (!line.isEmpty() && is_separator(line.back()))
            line.chop(1);
        if (painted_width(line, advances) <= width - kWrapMargin) continue;
        // Wider than the column: one word, maybe behind the blanks that start its paragraph.
        for (qsizetype i = 1; i < line.size(); ++i)
            FUZZ_CHECK(!is_separator(line[i]) || is_separator(line[i - 1]));
    }
}

void check_cells(const QString &text) {
    const QString cut = cut_cell_text(text);
    FUZZ_CHECK(text.startsWith(cut) && cut.size() <= kCellTextLimit);
    FUZZ_CHECK(cut.size() >= qMin<qsizetype>(text.size(), kCellTextLimit - 1));
    if (cut.size() < text.size() && !cut.isEmpty())
        FUZZ_CHECK(!(cut.back().isHighSurrogate() && text[cut.size()].isLowSurrogate()));

    int lines = -1;
    const QString listed = list_cell_text(text, &lines);
    FUZZ_CHECK(lines == text_line_count(listed) && !listed.contains(u'&'));
    FUZZ_CHECK(listed.size() <= kCellTextLimit);

    // The forum's pages: the PDF opens at the first one.
    const QString first = text.section(u'-', 0, 0), last = text.section(u'-', 1);
    FUZZ_CHECK(page_of_range(forum_page_range(first, last)) == first);
}

void check_sorted(const QStringList &values) {
    static QCollator collator = [] {
        QCollator c(QLocale(QLocale::Dutch, QLocale::Netherlands));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const QStringList sorted = sorted_unique(values);
    QSet<QString> folded;
    QList<qsizetype> first_at; // where each value came first
    for (const QString &value : sorted) {
        FUZZ_CHECK(!folded.contains(value.toCaseFolded()));
        folded.insert(value.toCaseFolded());
        const qsizetype at = values.indexOf(value);
        FUZZ_CHECK(at >= 0);
        for (qsizetype i = 0; i < at; ++i)
            FUZZ_CHECK(values[i].toCaseFolded() != value.toCaseFolded()); // the first spelling
        first_at << at;
    }
    for (const QString &value : values)
        FUZZ_CHECK(folded.contains(value.toCaseFolded()));
    // By sort keys: QCollator::compare tells apart texts that differ in characters the collation
    // ignores (a NUL), which their keys, and so the sort, do not.
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const int order = collator.sortKey(sorted[i - 1]).compare(collator.sortKey(sorted[i]));
        FUZZ_CHECK(order < 0 || (order == 0 && first_at[i - 1] < first_at[i]));
    }
}

void check_gallery(int width, int covers, const QString &caption, const QString &newest) {
    const GalleryShape shape = gallery_shape(width, covers);
    FUZZ_CHECK(shape.columns >= 0 && shape.rows >= 1);
    FUZZ_CHECK(qint64(shape.columns) * kGalleryMinColumnWidth <= qMax(width, 0));
    FUZZ_CHECK(shape.columns <= qMax(covers, 0));
    // As many columns as fit, or one for every cover.
    FUZZ_CHECK(shape.columns == qMax(covers, 0) ||
               qint64(shape.columns + 1) * kGalleryMinColumnWidth > qMax(width, 0));
    if (shape.columns > 0) {
        // Every cover has its place, and the last row has room for one more.
        const qint64 places = qint64(shape.columns) * shape.rows;
        FUZZ_CHECK(places > covers && places - shape.columns <= covers);
    }
    const QString shown = index_info_caption(caption, newest, covers);
    if (covers <= 8 || !caption.contains(u'#'))
        FUZZ_CHECK(shown == caption);
    else if (!newest.contains(u'#'))
        FUZZ_CHECK(!shown.contains(u'#'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // A real font's advances come from the font database, which a GUI application loads.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_cell_text";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Two widths, how characters are measured, then the gallery's covers; then the text.
    if (size < 8) return 0;
    const int width = (data[5] & 0x80) ? kUnlimitedWidth : qFromLittleEndian<qint16>(data);
    const int other_width = qFromLittleEndian<qint16>(data + 2);
    static const QFont font(QStringLiteral("Sans"), 11);
    const CharAdvances fixed(qreal(data[4] & 0x3F) / 4, 12);
    const CharAdvances &measured = char_advances(font);
    const CharAdvances &advances = (data[4] & 0x40) ? measured : fixed;
    const CharAdvances &other = (data[4] & 0x80) ? measured : fixed;
    const int covers = qFromLittleEndian<qint16>(data + 6) * (1 + (data[5] & 0x3F));
    const int gallery_width = qFromLittleEndian<qint32>(data);

    // UTF-8 cannot carry half a pair, a text from elsewhere can: bytes 1 and 2 stand for halves.
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 8), qsizetype(size - 8));
    text.replace(QChar(1), QChar(0xD83D)).replace(QChar(2), QChar(0xDCF7));

    check_wrap(text, width, other_width, advances, other);
    check_list_wrap(text, width == kUnlimitedWidth ? other_width : width, advances);
    check_cells(text);
    // The lists come as "&a&b&" from the database.
    check_sorted(text.split(u'&'));
    check_gallery(gallery_width, covers, text, text.section(u'#', 1));
    return 0;
}
