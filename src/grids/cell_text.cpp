#include "grids/cell_text.h"

#include <QFontMetrics>
#include <algorithm>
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
} // namespace

CharAdvances::CharAdvances(const QFont &font)
    : table_(kCodeUnits, -1.0f), units_(kCodeUnits, -1), metrics_(std::in_place, font),
      line_height_(QFontMetrics(font).height()) {}

CharAdvances::CharAdvances(qreal fixed_advance, int line_height)
    : table_(kCodeUnits, float(fixed_advance)), units_(kCodeUnits, toUnits(fixed_advance)),
      fixed_(fixed_advance), line_height_(line_height) {}

qreal CharAdvances::measure(char16_t c) const {
    const qreal a = metrics_ ? metrics_->horizontalAdvance(QChar(c)) : fixed_;
    table_[c] = float(std::max<qreal>(a, 0));
    units_[c] = toUnits(table_[c]);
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

// One pass over the text. While the result equals the text read so far nothing is written. At
// the first change (a break turned into a space, a pair of spaces, a line feed) the result is
// either the text's own buffer, when the caller handed it over (it never runs ahead of the
// reading, except where a word is split), or a new one holding what came before.
QString wrap(QStringView text, QString *owned, const QString *shared, int column_width,
             const CharAdvances &advances) {
    const qsizetype n = text.size();
    if (n == 0) return {};
    const qint64 limit = qint64(column_width - kWrapMargin) * CharAdvances::kUnitsPerPixel;
    const char16_t *in = text.utf16();
    const qint32 *units = advances.units();
    const qint32 space = advances.unitsOf(u' ');

    QString out;
    char16_t *o = nullptr; // null while the result equals the text so far
    bool in_place = false; // o is the text's own buffer
    qsizetype cap = 0;
    qsizetype len = 0;         // characters produced, also those past the limit
    qsizetype line_start = 0;  // where the current line starts
    qsizetype last_space = -1; // the last space of the current line
    qint64 line_width = 0;
    qint64 space_width = 0; // line_width up to and including last_space

    const auto to_new_buffer = [&] {
        cap = std::min<qsizetype>(n + 16, kCellTextLimit);
        out = QString(cap, Qt::Uninitialized);
        char16_t *fresh = reinterpret_cast<char16_t *>(out.data());
        std::copy_n(o ? o : in, std::min(len, cap), fresh);
        o = fresh;
        in_place = false;
    };
    const auto diverge = [&] {
        if (owned && owned->isDetached()) {
            o = reinterpret_cast<char16_t *>(owned->data()); // in == o: nothing moves
            cap = n;
            in_place = true;
        } else {
            to_new_buffer();
        }
    };
    const auto put = [&](char16_t ch) {
        if (len < cap) {
            o[len] = ch;
        } else if (cap < kCellTextLimit) {
            cap = std::min<qsizetype>(cap * 2, kCellTextLimit);
            out.resize(cap);
            o = reinterpret_cast<char16_t *>(out.data());
            o[len] = ch;
        }
        ++len;
    };
    // The character at i, of width a, does not fit on the line: break it. False when the lines
    // from here on start past the limit and cannot change what is kept.
    const auto fit = [&](qint32 a, qsizetype i) {
        if (len <= line_start) // a line holds at least one character
            return true;
        if (!o) diverge();
        if (last_space > line_start) {
            // The space at the break becomes the line feed.
            if (last_space < cap) o[last_space] = u'\n';
            line_start = last_space + 1;
            line_width -= space_width;
            last_space = -1;
        }
        if (line_width + a > limit && len > line_start) { // a word wider than the line
            if (in_place && len >= i)
                to_new_buffer(); // the line feed would overwrite what is still to be read
            put(u'\n');
            line_start = len;
            line_width = 0;
            last_space = -1;
        }
        return line_start < kCellTextLimit;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        const char16_t next = i + 1 < n ? in[i + 1] : u'x';
        // Plain characters and single spaces take the short way, without a branch on which.
        const bool special = (c <= u' ' && (c != u' ' || next <= u' ')) || (c & 0xF800) == 0xD800;
        if (!special) [[likely]] {
            qint32 a = units[c];
            if (a < 0) [[unlikely]]
                a = advances.unitsOf(c);
            const bool is_space = c == u' ';
            if (!is_space && line_width + a > limit) [[unlikely]] {
                if (!fit(a, i)) break;
            }
            line_width += a;
            last_space = is_space ? len : last_space;
            space_width = is_space ? line_width : space_width;
            if (o)
                put(c);
            else
                ++len;
            continue;
        }
        if (c == u' ' || is_line_break(c)) {
            // Breaks become spaces, and two spaces in a row count once.
            const bool pair = i + 1 < n && (next == u' ' || is_line_break(next));
            if (!o && (c != u' ' || pair)) diverge();
            if (pair) ++i;
            line_width += space;
            last_space = len;
            space_width = line_width;
            if (o)
                put(u' ');
            else
                ++len;
            continue;
        }
        // Control characters and characters outside the basic plane, never split.
        const bool surrogates = is_high_surrogate(c) && i + 1 < n && is_low_surrogate(next);
        const qint32 a = surrogates ? advances.pairUnits(c, next) : advances.unitsOf(c);
        if (line_width + a > limit && !fit(a, i)) break;
        line_width += a;
        for (int k = 0; k < (surrogates ? 2 : 1); ++k) {
            if (o)
                put(in[i + k]);
            else
                ++len;
        }
        i += surrogates ? 1 : 0;
    }

    const qsizetype kept = std::min<qsizetype>(len, kCellTextLimit);
    if (!o || in_place) {
        QString result = owned ? std::move(*owned) : shared ? *shared : text.toString();
        if (!o && n <= kCellTextLimit) return result;
        result.truncate(kept);
        if (n > 2 * kCellTextLimit) result.squeeze(); // a huge text keeps no huge buffer
        return result;
    }
    out.truncate(std::min(len, cap));
    return out;
}

} // namespace

QString wrap_cell_text(const QString &text, int column_width, const CharAdvances &advances) {
    return wrap(text, nullptr, &text, column_width, advances);
}

QString wrap_cell_text(QString &&text, int column_width, const CharAdvances &advances) {
    return wrap(text, &text, nullptr, column_width, advances);
}

QString wrap_cell_text(QStringView text, int column_width, const CharAdvances &advances) {
    return wrap(text, nullptr, nullptr, column_width, advances);
}

int text_line_count(QStringView text) {
    const qsizetype n = text.size();
    if (n == 0) return 0;
    const char16_t *p = text.utf16();
    qsizetype lf = 0, cr = 0;
    for (qsizetype i = 0; i < n; ++i) {
        lf += p[i] == u'\n';
        cr += p[i] == u'\r';
    }
    qsizetype breaks = lf;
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
    const int lines = text_line_count(text);
    return lines == 0 ? default_row_height : line_height * lines + 2 * kCellMargin;
}

QString list_cell_text(QString value) {
    // In place, in one pass: shift left by one while turning "&" into line feeds.
    const qsizetype n = value.size();
    if (n <= 2) return QString();
    char16_t *p = reinterpret_cast<char16_t *>(value.data());
    for (qsizetype i = 1; i + 1 < n; ++i)
        p[i - 1] = p[i] == u'&' ? u'\n' : p[i];
    value.truncate(n - 2);
    return value;
}

QString page_range_text(const QString &first_page, qint64 last_page) {
    if (last_page <= 0) return first_page;
    const QString last = QString::number(last_page);
    QString range;
    range.reserve(first_page.size() + 1 + last.size());
    range.append(first_page).append(u'-').append(last);
    return range;
}

QString page_of_range(const QString &range) {
    return range.section(u'-', 0, 0);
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
        if (c > u' ' && (c & 0xF800) != 0xD800) [[likely]] {
            const qint32 a = units[c];
            width += a >= 0 ? a : advances.unitsOf(c);
        } else if (is_line_break(c) && line_breaks) {
            widest = std::max(widest, width);
            width = 0;
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
            if (i + 1 < n) // a break at the end starts no line
                ++extent.lines;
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
