#include "grids/cell_text.h"

#include <QFontMetrics>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <memory>

namespace zemlo {

namespace {
constexpr int kCodeUnits = 0x10000;

inline bool is_separator(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
inline bool is_line_break(char16_t c) {
    return c == u'\n' || c == u'\r';
}

// Control characters and the halves of surrogate pairs never take the short ways.
void mark_special(std::vector<qint32> &units) {
    std::fill(units.begin(), units.begin() + 0x20, CharAdvances::kSpecial);
    std::fill(units.begin() + 0xD800, units.begin() + 0xE000, CharAdvances::kSpecial);
}
} // namespace

CharAdvances::CharAdvances(const QFont &font)
    : table_(kCodeUnits, -1.0f), units_(kCodeUnits, kUnmeasured), metrics_(std::in_place, font),
      line_height_(QFontMetrics(font).height()) {
    mark_special(units_);
}

CharAdvances::CharAdvances(qreal fixed_advance, int line_height)
    : table_(kCodeUnits, float(fixed_advance)), units_(kCodeUnits, toUnits(fixed_advance)),
      fixed_(fixed_advance), line_height_(line_height) {
    mark_special(units_);
}

qreal CharAdvances::measure(char16_t c) const {
    const qreal a = metrics_ ? metrics_->horizontalAdvance(QChar(c)) : fixed_;
    table_[c] = float(std::max<qreal>(a, 0));
    if (units_[c] == kUnmeasured) units_[c] = toUnits(table_[c]);
    return table_[c];
}

qreal CharAdvances::pairAdvance(char16_t high, char16_t low) const {
    if (!metrics_) return fixed_;
    const char32_t key = (char32_t(high) << 16) | low;
    const auto it = pairs_.constFind(key);
    if (it != pairs_.cend()) return *it;
    const QChar pair[2] = {QChar(high), QChar(low)};
    const float a = float(metrics_->horizontalAdvance(QString(pair, 2)));
    pairs_.insert(key, a);
    return a;
}

qreal CharAdvances::width(QStringView text) const {
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qreal sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (is_high_surrogate(c) && i + 1 < n && is_low_surrogate(p[i + 1])) {
            sum += pairAdvance(c, p[i + 1]);
            ++i;
        } else {
            sum += advance(is_separator(c) ? u' ' : c);
        }
    }
    return sum;
}

const CharAdvances &char_advances(const QFont &font) {
    // A handful of fonts per run (the font-size setting): each keeps its table.
    static std::map<QString, std::unique_ptr<CharAdvances>> cache;
    const QString key = font.toString() + u'|' + font.families().join(u',');
    auto &slot = cache[key];
    if (!slot) slot = std::make_unique<CharAdvances>(font);
    return *slot;
}

namespace {

enum Writing {
    None,    // nothing to write: the result so far equals the text, or lies in place already
    Direct,  // into the text's own buffer, which the result never runs ahead of
    Checked, // into a new buffer, up to the limit
};

// The state of one wrap, and the rare steps the fast loop of wrap() leaves to it.
struct Wrapper {
    Wrapper(const QString &text, QString *owned_text, const CharAdvances &a, int column_width)
        : in(reinterpret_cast<const char16_t *>(text.constData())), n(text.size()),
          owned(owned_text), advances(a),
          limit(qint64(column_width - kWrapMargin) * CharAdvances::kUnitsPerPixel),
          space(a.unitsOf(u' ')) {}

    const char16_t *in;
    qsizetype n;
    QString *owned; // the text, when the caller handed it over
    const CharAdvances &advances;
    qint64 limit;
    qint32 space;

    Writing writing = None;
    bool in_place = false;
    QString out;
    char16_t *o = nullptr; // the result's buffer, once it differs from the text
    qsizetype cap = 0;
    qsizetype len = 0;         // characters produced, also those past the limit
    qsizetype line_start = 0;  // where the current line starts
    qsizetype last_space = -1; // the last space of the current line
    qint64 line_width = 0;
    qint64 space_width = 0;  // line_width up to and including last_space
    bool prev_space = false; // a space was the last thing written
    int breaks = 0;          // line feeds put in before the limit
    bool split = false;      // a word was broken between characters
    bool doubled = false;    // a run of blanks left two

    void toNewBuffer() {
        cap = std::min<qsizetype>(n + 16, kCellTextLimit);
        out = QString(cap, Qt::Uninitialized);
        char16_t *fresh = reinterpret_cast<char16_t *>(out.data());
        std::copy_n(o ? o : in, std::min(len, cap), fresh);
        o = fresh;
        in_place = false;
        writing = Checked;
    }
    void diverge() {
        if (o) return;
        if (owned && owned->isDetached()) {
            o = reinterpret_cast<char16_t *>(owned->data()); // the same buffer as in
            in_place = true;
        } else {
            toNewBuffer();
        }
    }
    [[gnu::noinline]] void write(qsizetype at, char16_t ch) {
        if (in_place || at < cap) {
            o[at] = ch;
        } else if (cap < kCellTextLimit) {
            cap = std::min<qsizetype>(cap * 2, kCellTextLimit);
            out.resize(cap);
            o = reinterpret_cast<char16_t *>(out.data());
            o[at] = ch;
        }
    }
    // The character at i, of width a, does not fit on the line: break it. False when the lines
    // from here on start past the limit and cannot change what is kept.
    bool fit(qint32 a, qsizetype i) {
        if (len <= line_start) // a line holds at least one character
            return true;
        diverge();
        if (last_space > line_start) {
            // The space at the break becomes the line feed.
            write(last_space, u'\n');
            breaks += last_space < kCellTextLimit;
            line_start = last_space + 1;
            line_width -= space_width;
            last_space = -1;
        }
        if (line_width + a > limit && len > line_start) { // a word wider than the line
            if (in_place && len >= i)
                toNewBuffer(); // the line feed would overwrite what is still to be read
            split = true;
            breaks += len < kCellTextLimit;
            write(len++, u'\n');
            line_start = len;
            line_width = 0;
            last_space = -1;
        }
        return line_start < kCellTextLimit;
    }
    // Any character at i, with a its entry in the table. Returns the last index it used, or -1
    // when the rest cannot change what is kept.
    [[gnu::noinline]] qsizetype step(qsizetype i, qint32 a) {
        const char16_t c = in[i];
        if (c == u' ' || is_line_break(c)) {
            // Breaks are spaces, and of two spaces in a row the second counts for nothing.
            if (prev_space) {
                diverge();
                if (writing == None) writing = Direct; // from here on the result lags the text
                prev_space = false;
                // A third blank is written: the result holds two in a row, which a later wrap
                // would halve again.
                if (i + 1 < n && (in[i + 1] == u' ' || is_line_break(in[i + 1]))) doubled = true;
                return i;
            }
            if (c != u' ') diverge();
            if (writing != None || c != u' ') write(len, u' ');
            line_width += space;
            last_space = len++;
            space_width = line_width;
            prev_space = true;
            return i;
        }
        prev_space = false;
        // Characters outside the basic plane are never split.
        const bool pair = a == CharAdvances::kSpecial && is_high_surrogate(c) && i + 1 < n &&
                          is_low_surrogate(in[i + 1]);
        if (a < 0) a = pair ? advances.pairUnits(c, in[i + 1]) : advances.unitsOf(c);
        if (line_width + a > limit && !fit(a, i)) return -1;
        line_width += a;
        for (int k = 0; k <= int(pair); ++k, ++len)
            if (writing != None) write(len, in[i + k]);
        return i + int(pair);
    }
};

// One pass over the text. Plain characters and single spaces take a short loop that keeps its
// state in registers and chooses without branches; anything else leaves it for
// Wrapper::step().
QString wrap(const QString &text, QString *owned, int column_width, const CharAdvances &advances,
             int *lines, bool *needs_original) {
    const qsizetype n = text.size();
    if (lines) *lines = 0;
    if (needs_original) *needs_original = false;
    if (n == 0) return {};
    Wrapper w(text, owned, advances, column_width);
    const char16_t *in = w.in;
    const qint32 *units = advances.units();
    const qint64 limit = w.limit;

    qsizetype i = 0;
    while (i < n) {
        qsizetype len = w.len, last_space = w.last_space;
        qint64 line_width = w.line_width, space_width = w.space_width;
        bool prev_space = w.prev_space;
        const bool writing = w.writing != None;
        char16_t *o = w.o;
        const qsizetype room = w.writing == Checked ? w.cap : n;
#if defined(__SSE2__)
        // Eight characters at a time while they are plain, hold no pair of spaces and fit.
        const __m128i control_max = _mm_set1_epi16(0x1f);
        const __m128i surrogate_mask = _mm_set1_epi16(short(0xf800));
        const __m128i surrogate = _mm_set1_epi16(short(0xd800));
        const __m128i blank = _mm_set1_epi16(u' ');
        const __m128i zero = _mm_setzero_si128();
        while (n - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            const __m128i odd =
                _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, control_max), zero),
                             _mm_cmpeq_epi16(_mm_and_si128(v, surrogate_mask), surrogate));
            const int spaces = _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(v, blank), zero));
            if (_mm_movemask_epi8(odd) | (spaces & ((spaces >> 1) | int(prev_space))) |
                int(writing & (len + 8 > room)))
                break;
            alignas(16) quint16 chars[8];
            _mm_store_si128(reinterpret_cast<__m128i *>(chars), v);
            qint64 widths[8];
            qint64 width = line_width;
            qint32 sign = 0;
            for (int k = 0; k < 8; ++k) {
                const qint32 a = units[chars[k]];
                sign |= a;
                width += a;
                widths[k] = width;
            }
            if ((sign < 0) | (width > limit)) break;
            if (spaces) {
                const int k = 31 - std::countl_zero(unsigned(spaces));
                last_space = len + k;
                space_width = widths[k];
            }
            line_width = width;
            prev_space = spaces >> 7;
            if (writing) std::memmove(o + len, in + i, 8 * sizeof(char16_t));
            len += 8;
            i += 8;
        }
#endif
        // One character at a time, at least through the block the loop above left.
        const qsizetype stop = std::min(n, i + 8);
        for (; i < stop; ++i) {
            const char16_t c = in[i];
            const qint32 a = units[c];
            const bool is_space = c == u' ';
            if ((a < 0) | (is_space & prev_space) | (line_width + a > limit) | (len >= room))
                [[unlikely]]
                break;
            line_width += a;
            const qsizetype space = -qsizetype(is_space); // all ones for a space
            last_space = (len & space) | (last_space & ~space);
            space_width = (line_width & space) | (space_width & ~space);
            prev_space = is_space;
            if (writing) [[unlikely]]
                o[len] = c;
            ++len;
        }
        w.len = len;
        w.last_space = last_space;
        w.line_width = line_width;
        w.space_width = space_width;
        w.prev_space = prev_space;
        if (i >= stop) continue;
        i = w.step(i, units[in[i]]);
        if (i < 0) break;
        ++i;
    }
    if (needs_original) *needs_original = w.split || w.doubled || i < 0 || w.len > kCellTextLimit;
    QString result;
    if (w.o == nullptr && n <= kCellTextLimit) { // nothing changed
        result = owned ? std::move(*owned) : text;
    } else if (w.o == nullptr || w.in_place) {
        result = owned ? std::move(*owned) : text;
        result.truncate(std::min<qsizetype>(w.o == nullptr ? n : w.len, kCellTextLimit));
        if (n > 2 * kCellTextLimit) result.squeeze(); // a huge text keeps no huge buffer
    } else {
        w.out.truncate(std::min(w.len, w.cap));
        result = std::move(w.out);
    }
    // A cut through a pair of code units leaves half a character.
    if (result.size() == kCellTextLimit && is_high_surrogate(result.back().unicode()))
        result.chop(1);
    // The result's only line breaks are those put in; one at the very end starts no line.
    if (lines && !result.isEmpty()) *lines = w.breaks + 1 - (result.back() == u'\n' ? 1 : 0);
    return result;
}

} // namespace

QString wrap_cell_text(const QString &text, int column_width, const CharAdvances &advances,
                       int *lines, bool *needs_original) {
    return wrap(text, nullptr, column_width, advances, lines, needs_original);
}

QString wrap_cell_text(QString &&text, int column_width, const CharAdvances &advances, int *lines,
                       bool *needs_original) {
    return wrap(text, &text, column_width, advances, lines, needs_original);
}

QString wrap_cell_text(QStringView text, int column_width, const CharAdvances &advances) {
    return wrap_cell_text(text.toString(), column_width, advances);
}

QString cut_cell_text(QString text) {
    if (text.size() <= kCellTextLimit) return text;
    qsizetype keep = kCellTextLimit;
    if (is_high_surrogate(text[keep - 1].unicode()) && is_low_surrogate(text[keep].unicode()))
        --keep;
    return text.left(keep); // a copy: a huge text keeps no huge buffer
}

namespace {

// Line feeds and carriage returns of a text, eight characters at a time where SSE2 is there.
void count_breaks(const char16_t *p, qsizetype n, qsizetype &lf, qsizetype &cr) {
    lf = cr = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi16(u'\n');
    const __m128i ret = _mm_set1_epi16(u'\r');
    while (n - i >= 8) {
        // 16-bit lanes count at most 0xffff each: add them up in blocks.
        const qsizetype block_end = i + std::min<qsizetype>((n - i) / 8, 0xffff) * 8;
        __m128i lfs = _mm_setzero_si128(), crs = _mm_setzero_si128();
        for (; i < block_end; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            lfs = _mm_sub_epi16(lfs, _mm_cmpeq_epi16(v, feed));
            crs = _mm_sub_epi16(crs, _mm_cmpeq_epi16(v, ret));
        }
        alignas(16) quint16 lanes[16];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), lfs);
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes + 8), crs);
        for (int k = 0; k < 8; ++k) {
            lf += lanes[k];
            cr += lanes[8 + k];
        }
    }
#endif
    for (; i < n; ++i) {
        lf += p[i] == u'\n';
        cr += p[i] == u'\r';
    }
}

} // namespace

int text_line_count(QStringView text) {
    const qsizetype n = text.size();
    if (n == 0) return 0;
    const char16_t *p = text.utf16();
    qsizetype breaks = 0, cr = 0;
    count_breaks(p, n, breaks, cr);
    if (cr > 0) { // a CR LF pair is one break
        breaks = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == u'\r') {
                ++breaks;
                if (i + 1 < n && p[i + 1] == u'\n') ++i;
            } else if (p[i] == u'\n') {
                ++breaks;
            }
        }
    }
    return int(breaks + 1 - (is_line_break(p[n - 1]) ? 1 : 0));
}

int cell_text_height(QStringView text, int line_height, int default_row_height) {
    return cell_height_for_lines(text_line_count(text), line_height, default_row_height);
}

QString list_cell_text(QString value, int *lines) {
    // In place, in one pass: shift left by one while turning "&" into line feeds.
    const qsizetype n = value.size();
    if (lines) *lines = 0;
    if (n <= 2) return QString();
    char16_t *p = reinterpret_cast<char16_t *>(value.data());
    qsizetype feeds = 0, returns = 0;
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const char16_t c = p[i] == u'&' ? u'\n' : p[i];
        feeds += c == u'\n';
        returns += c == u'\r';
        p[i - 1] = c;
    }
    value.truncate(n - 2);
    if (value.size() > kCellTextLimit) {
        value = cut_cell_text(std::move(value));
        if (lines) *lines = text_line_count(value);
        return value;
    }
    if (lines)
        *lines =
            returns > 0 ? text_line_count(value) : int(feeds + 1 - (value.back() == u'\n' ? 1 : 0));
    return value;
}

QString issue_list_item(const QString &issue_name, bool pdf_available) {
    return (pdf_available ? QStringLiteral("      ") : QStringLiteral("  *  ")) + issue_name;
}

QString issue_of_list_item(const QString &item) {
    return QString(item).remove(u'*').trimmed();
}

QString order_caption(const QString &from, const QString &to) {
    return QStringLiteral("   ") + from + QStringLiteral(" ... ") + to;
}

namespace {

// Greedy lines of one paragraph, broken after separators; a word wider than the line keeps a
// line of its own and is cut when drawn.
void word_lines(QStringView para, qreal width, const CharAdvances &advances,
                QList<QStringView> &lines) {
    const char16_t *p = para.utf16();
    const qsizetype n = para.size();
    qsizetype start = 0, last_sep = -1;
    qreal line_width = 0, since_sep = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (is_separator(c)) {
            last_sep = i;
            since_sep = 0;
            line_width += advances.advance(u' ');
            continue;
        }
        const bool pair = is_high_surrogate(c) && i + 1 < n && is_low_surrogate(p[i + 1]);
        const qreal a = pair ? advances.pairAdvance(c, p[i + 1]) : advances.advance(c);
        if (line_width + a > width && last_sep > start) {
            lines.append(para.mid(start, last_sep - start));
            start = last_sep + 1;
            line_width = since_sep;
            last_sep = -1;
        }
        line_width += a;
        since_sep += a;
        if (pair) ++i;
    }
    lines.append(para.mid(start));
}

template <class F> void for_each_paragraph(QStringView text, F &&f) {
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!is_line_break(p[i])) continue;
        f(text.mid(start, i - start));
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) f(text.mid(start));
}

} // namespace

QList<QStringView> cell_lines(QStringView text, qreal width, bool word_break, bool line_breaks,
                              const CharAdvances &advances) {
    QList<QStringView> lines;
    if (text.isEmpty()) return lines;
    const auto add = [&](QStringView para) {
        if (word_break)
            word_lines(para, width, advances, lines);
        else
            lines.append(para);
    };
    if (line_breaks)
        for_each_paragraph(text, add);
    else
        add(text);
    return lines;
}

QString elide_line(QString line, qreal width, bool forced, const CharAdvances &advances) {
    if (!forced && advances.width(line) <= width) return line;
    const qreal room = width - advances.advance(kEllipsis);
    const char16_t *p = reinterpret_cast<const char16_t *>(line.utf16());
    const qsizetype n = line.size();
    qreal used = 0;
    qsizetype keep = 0;
    for (qsizetype i = 0; i < n;) {
        const bool pair = is_high_surrogate(p[i]) && i + 1 < n && is_low_surrogate(p[i + 1]);
        const qreal a = pair ? advances.pairAdvance(p[i], p[i + 1])
                             : advances.advance(is_separator(p[i]) ? u' ' : p[i]);
        if (used + a > room) break;
        used += a;
        i += pair ? 2 : 1;
        keep = i;
    }
    while (keep > 0 && is_separator(p[keep - 1]))
        --keep;
    line.truncate(keep);
    line.append(QChar(kEllipsis));
    return line;
}

QStringList shown_cell_lines(QStringView text, qreal width, int height, bool word_break,
                             bool line_breaks, bool end_ellipsis, const CharAdvances &advances,
                             bool *cut) {
    const QList<QStringView> lines = cell_lines(text, width, word_break, line_breaks, advances);
    // A line cut through its middle reads as another text: only whole lines show.
    const qsizetype whole = advances.lineHeight() > 0 ? height / advances.lineHeight() : 0;
    const qsizetype count =
        qBound<qsizetype>(qMin<qsizetype>(1, lines.size()), whole, lines.size());
    if (cut) *cut = count < lines.size();
    QStringList shown;
    shown.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        QString line = lines[k].toString();
        for (QChar &c : line)
            if (is_separator(c.unicode())) c = u' ';
        if (end_ellipsis)
            line = elide_line(std::move(line), width, k + 1 < lines.size() && k + 1 == count,
                              advances);
        shown.append(std::move(line));
    }
    return shown;
}

TextExtent text_extent(QStringView text, bool line_breaks, const CharAdvances &advances) {
    // One pass in whole units: it runs for every cell of a column that is fitted.
    TextExtent extent;
    const qsizetype n = text.size();
    if (n == 0) return extent;
    const char16_t *p = text.utf16();
    const qint32 *units = advances.units();
    const qint32 space = advances.unitsOf(u' ');
    qint64 width = 0, widest = 0;
    extent.lines = 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        const qint32 a = units[c];
        // Plain characters, spaces and line feeds, without a branch on which.
        const bool feed = (c == u'\n') & line_breaks;
        if ((a >= 0) | feed) [[likely]] {
            widest = feed ? std::max(widest, width) : widest;
            width = feed ? 0 : width + a;
            extent.lines += int(feed & (i + 1 < n)); // a break at the end starts no line
        } else if (is_line_break(c) && line_breaks) {
            widest = std::max(widest, width);
            width = 0;
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
            if (i + 1 < n) ++extent.lines;
        } else if (is_separator(c)) {
            width += space;
        } else if (is_high_surrogate(c) && i + 1 < n && is_low_surrogate(p[i + 1])) {
            width += advances.pairUnits(c, p[i + 1]);
            ++i;
        } else {
            width += advances.unitsOf(c);
        }
    }
    extent.width = qreal(std::max(widest, width)) / CharAdvances::kUnitsPerPixel;
    return extent;
}

} // namespace zemlo

QString zemlo::entry_reference(const QString &issue_name, const QString &pages,
                               const QString &title, const QString &authors) {
    QString text = issue_name.trimmed();
    if (!pages.trimmed().isEmpty()) text += QStringLiteral(", p. ") + pages.trimmed();
    const QString one_line = QString(title).replace(u'\n', u' ').simplified();
    if (!one_line.isEmpty()) text += QStringLiteral(": ") + one_line;
    QStringList names;
    for (const QString &name : authors.split(u'\n'))
        if (!name.trimmed().isEmpty()) names << name.trimmed();
    if (!names.isEmpty()) text += QStringLiteral(" - ") + names.join(QStringLiteral(", "));
    return text;
}
