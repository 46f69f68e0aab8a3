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
    : table_(kCodeUnits, -1.0f), metrics_(std::in_place, font),
      line_height_(QFontMetrics(font).height()) {}

CharAdvances::CharAdvances(qreal fixed_advance, int line_height)
    : table_(kCodeUnits, float(fixed_advance)), fixed_(fixed_advance), line_height_(line_height) {}

qreal CharAdvances::measure(char16_t c) const {
    const qreal a = metrics_ ? metrics_->horizontalAdvance(QChar(c)) : fixed_;
    table_[c] = float(std::max<qreal>(a, 0));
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

QString wrap_cell_text(QStringView text, int column_width, const CharAdvances &advances) {
    const qsizetype n = text.size();
    if (n == 0) return {};
    const qreal limit = column_width - kWrapMargin;
    // Written in place into one buffer: only a word split between characters adds a character,
    // and nothing past the limit is ever kept.
    qsizetype cap = std::min<qsizetype>(n + 16, kCellTextLimit);
    QString out(cap, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    const char16_t *in = text.utf16();
    const qreal space = advances.advance(u' ');

    qsizetype len = 0;         // characters produced, also those past the limit
    qsizetype line_start = 0;  // where the current line starts
    qsizetype last_space = -1; // the last space of the current line
    qreal line_width = 0;
    qreal since_space = 0; // width after last_space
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

    // Lines starting past the limit cannot change what is kept.
    for (qsizetype i = 0; i < n && line_start < kCellTextLimit; ++i) {
        const char16_t c = in[i];
        if (c == u' ' || is_line_break(c)) {
            // Two spaces in a row count once; the pass goes on after the pair.
            if (i + 1 < n && (in[i + 1] == u' ' || is_line_break(in[i + 1]))) ++i;
            last_space = len;
            since_space = 0;
            line_width += space;
            put(u' ');
            continue;
        }
        const bool pair = is_high_surrogate(c) && i + 1 < n && is_low_surrogate(in[i + 1]);
        const qreal a = pair ? advances.pairAdvance(c, in[i + 1]) : advances.advance(c);
        if (line_width + a > limit && len > line_start) {
            if (last_space > line_start) {
                // The space at the break becomes the line feed.
                if (last_space < cap) o[last_space] = u'\n';
                line_start = last_space + 1;
                line_width = since_space;
                last_space = -1;
            }
            if (line_width + a > limit && len > line_start) {
                put(u'\n');
                line_start = len;
                line_width = 0;
                last_space = -1;
            }
        }
        put(c);
        if (pair) put(in[++i]);
        line_width += a;
        since_space += a;
    }
    out.truncate(std::min(len, cap));
    return out;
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
    value.replace(u'&', u'\n');
    if (!value.isEmpty()) value.remove(0, 1);
    value.chop(1);
    return value;
}

QString page_range_text(const QString &first_page, qint64 last_page) {
    if (last_page <= 0) return first_page;
    return first_page + u'-' + QString::number(last_page);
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
    TextExtent extent;
    if (text.isEmpty()) return extent;
    if (!line_breaks) {
        extent.width = advances.width(text);
        extent.lines = 1;
        return extent;
    }
    for_each_paragraph(text, [&](QStringView line) {
        extent.width = std::max(extent.width, advances.width(line));
        ++extent.lines;
    });
    return extent;
}

} // namespace zemlo
