#include "grids/search_logic.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace zemlo {

namespace {

inline bool is_high(char16_t c) {
    return (c & 0xFC00) == 0xD800;
}
inline bool is_low(char16_t c) {
    return (c & 0xFC00) == 0xDC00;
}

// Small letters that do not decompose to plain ones, as readers spell them; their capitals
// case fold to them first.
struct Spelled {
    char16_t letter;
    const char16_t *as;
};
constexpr Spelled kSpelledOut[] = {
    {u'ß', u"ss"}, {u'æ', u"ae"}, {u'œ', u"oe"}, {u'ø', u"o"}, {u'đ', u"d"},  {u'ð', u"d"},
    {u'ł', u"l"},  {u'ħ', u"h"},  {u'ŧ', u"t"},  {u'ı', u"i"}, {u'þ', u"th"},
};

const char16_t *spelled_out(char32_t c) {
    for (const Spelled &s : kSpelledOut)
        if (s.letter == c) return s.as;
    return nullptr;
}

void append_code_point(std::u16string &out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        out += QChar::highSurrogate(c);
        out += QChar::lowSurrogate(c);
    }
}

// The fold of one character, written the slow way; the table below keeps it for the basic plane.
void fold_code_point(char32_t c, std::u16string &out, int depth = 0) {
    if (const char16_t *s = spelled_out(c)) {
        out += s;
        return;
    }
    if (QChar::isSpace(c)) {
        out += u' ';
        return;
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return;
    default:
        break;
    }
    // Hangul syllables would decompose into their two or three letters: kept whole, a folded
    // Korean text is no longer than the text, and queries and fields still fold alike.
    const bool hangul = c >= 0xAC00 && c <= 0xD7A3;
    if (depth < 8 && !hangul) {
        const QString d = QChar::decomposition(c);
        if (!d.isEmpty()) {
            for (const char32_t part : d.toUcs4())
                fold_code_point(part, out, depth + 1);
            return;
        }
        const char32_t folded = QChar::toCaseFolded(c);
        if (folded != c) {
            fold_code_point(folded, out, depth + 1);
            return;
        }
    }
    append_code_point(out, c);
}

// Per code unit of the basic plane: (length << 24) | the one unit or the offset of several.
// Length 0 drops the unit; kSurrogate marks the halves of a pair.
constexpr quint32 kSurrogate = 0xFFu;

struct FoldTable {
    std::vector<quint32> entry;
    std::u16string pool;

    FoldTable() : entry(0x10000) {
        std::u16string one;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (is_high(char16_t(c)) || is_low(char16_t(c))) {
                entry[c] = kSurrogate << 24;
                continue;
            }
            one.clear();
            fold_code_point(c, one);
            if (one.size() == 1) {
                entry[c] = (1u << 24) | one[0];
            } else if (!one.empty()) {
                entry[c] =
                    (quint32(std::min<size_t>(one.size(), 254)) << 24) | quint32(pool.size());
                pool += one;
            }
        }
    }
};

const FoldTable &fold_table() {
    static const FoldTable table;
    return table;
}

// One pass over the text; sink(unit, source index) receives the folded code units, with runs of
// blanks already made one.
template <class Sink> void fold_each(QStringView text, Sink &&sink) {
    const FoldTable &table = fold_table();
    const quint32 *entries = table.entry.data();
    const char16_t *pool = table.pool.data();
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    bool blank = false; // the last unit emitted was a blank
    const auto put = [&](char16_t u, qsizetype at) {
        if (u == u' ') {
            if (blank) return;
            blank = true;
        } else {
            blank = false;
        }
        sink(u, at);
    };
    std::u16string wide; // the fold of a character outside the basic plane
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 e = entries[p[i]];
        const quint32 len = e >> 24;
        if (len == 1) [[likely]] {
            put(char16_t(e), i);
        } else if (len == kSurrogate) {
            if (is_high(p[i]) && i + 1 < n && is_low(p[i + 1])) {
                const char32_t c = QChar::surrogateToUcs4(p[i], p[i + 1]);
                wide.clear();
                fold_code_point(c, wide);
                for (const char16_t u : wide)
                    put(u, i);
                ++i;
            } else {
                put(u'\uFFFD', i);
            }
        } else {
            const char16_t *s = pool + (e & 0xFFFFFF);
            for (quint32 k = 0; k < len; ++k)
                put(s[k], i);
        }
    }
}

// Writes into a buffer sized for a text that folding does not lengthen, the usual case, and
// grows it only when one does; the buffer is cut to what was written at the end.
template <class Buffer> class Appender {
  public:
    Appender(Buffer &buffer, qsizetype expected)
        : buffer_(buffer), start_(qsizetype(buffer.size())), len_(start_) {
        buffer_.resize(len_ + expected);
        data_ = buffer_.data();
        cap_ = qsizetype(buffer_.size());
    }
    ~Appender() { buffer_.resize(len_); }
    void put(typename Buffer::value_type value) {
        if (len_ == cap_) [[unlikely]]
            grow();
        data_[len_++] = value;
    }

  private:
    void grow() {
        // By half of this text, not of the buffer, which may hold many before it.
        buffer_.resize(cap_ + (cap_ - start_) / 2 + 16);
        data_ = buffer_.data();
        cap_ = qsizetype(buffer_.size());
    }
    Buffer &buffer_;
    typename Buffer::value_type *data_;
    qsizetype start_, len_, cap_;
};

// Where needle first occurs in h[0, n), or -1. The first and last units of the needle are
// compared eight positions at a time, and only where both agree the rest.
qsizetype find_units(const char16_t *h, qsizetype n, const char16_t *needle, qsizetype m) {
    if (m == 0) return 0;
    if (m > n) return -1;
    const qsizetype last_start = n - m;
    const char16_t first = needle[0], last = needle[m - 1];
    const size_t middle_bytes = m > 2 ? size_t(m - 2) * sizeof(char16_t) : 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i vf = _mm_set1_epi16(short(first));
    const __m128i vl = _mm_set1_epi16(short(last));
    for (; i + 7 <= last_start; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, vf), _mm_cmpeq_epi16(b, vl))));
        while (mask != 0) {
            const int bit = std::countr_zero(mask);
            const qsizetype at = i + bit / 2;
            if (std::memcmp(h + at + 1, needle + 1, middle_bytes) == 0) return at;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= last_start; ++i)
        if (h[i] == first && h[i + m - 1] == last &&
            std::memcmp(h + i + 1, needle + 1, middle_bytes) == 0)
            return i;
    return -1;
}

qsizetype find_in(QStringView hay, QStringView needle, qsizetype from = 0) {
    const qsizetype at =
        find_units(hay.utf16() + from, hay.size() - from, needle.utf16(), needle.size());
    return at < 0 ? -1 : at + from;
}

// Blanks at the ends of a folded term match nothing more than the term without them.
QString trimmed_blanks(QString s) {
    qsizetype start = 0, end = s.size();
    while (start < end && s[start] == u' ')
        ++start;
    while (end > start && s[end - 1] == u' ')
        --end;
    if (start == 0 && end == s.size()) return s;
    return s.sliced(start, end - start);
}

bool is_mark(char32_t c) {
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
           cat == QChar::Mark_Enclosing;
}

// The end of the original character at index at, with the combining marks that follow it.
qsizetype original_end(QStringView text, qsizetype at) {
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    const auto step = [&](qsizetype i) {
        return is_high(p[i]) && i + 1 < n && is_low(p[i + 1]) ? 2 : 1;
    };
    qsizetype end = at + step(at);
    while (end < n) {
        const int len = step(end);
        const char32_t c = len == 2 ? QChar::surrogateToUcs4(p[end], p[end + 1]) : p[end];
        if (!is_mark(c)) break;
        end += len;
    }
    return end;
}

} // namespace

QList<TypedTerm> split_typed_query(const QString &typed, const TypedQueryRules &rules) {
    QList<TypedTerm> terms;
    QString text = typed;
    if (rules.control_parts_words)
        for (QChar &c : text)
            if (c.category() == QChar::Other_Control) c = u' ';
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        TypedTerm term;
        if (text[i] == u'-') {
            term.exclude = true;
            if (++i == n || text[i].isSpace()) continue;
        }
        const qsizetype start = i;
        if (text[i] == u'"') {
            term.phrase = true;
            for (++i; i < n && text[i] != u'"';)
                ++i;
            term.text = text.sliced(start + 1, i - start - 1);
            if (i < n) ++i; // the closing quote
            if (rules.stars_mark_prefix)
                for (; i < n && text[i] == u'*'; ++i)
                    term.prefix = true;
        } else {
            while (i < n && !text[i].isSpace())
                ++i;
            term.text = text.sliced(start, i - start);
            if (rules.stars_mark_prefix)
                while (term.text.endsWith(u'*')) {
                    term.text.chop(1);
                    term.prefix = true;
                }
        }
        terms.append(std::move(term));
    }
    return terms;
}

SearchQuery parse_search(const QString &text) {
    SearchQuery query;
    for (const TypedTerm &term : split_typed_query(text)) {
        QString folded = trimmed_blanks(fold_for_search(term.text));
        if (!folded.isEmpty()) query.terms.append({std::move(folded), term.phrase, term.exclude});
    }
    return query;
}

QString fold_for_search(QStringView text) {
    QString out;
    {
        Appender<QString> to(out, text.size());
        fold_each(text, [&](char16_t u, qsizetype) { to.put(QChar(u)); });
    }
    return out;
}

FoldedText fold_with_positions(QStringView text) {
    FoldedText folded;
    {
        Appender<QString> to_text(folded.text, text.size());
        Appender<QList<int>> to_source(folded.source, text.size());
        fold_each(text, [&](char16_t u, qsizetype at) {
            to_text.put(QChar(u));
            to_source.put(int(at));
        });
    }
    return folded;
}

void SearchIndex::clear() {
    text_.clear();
    starts_.assign(1, 0);
}

namespace {

void append_field(std::vector<char16_t> &text, QStringView field) {
    Appender<std::vector<char16_t>> to(text, field.size() + 1);
    fold_each(field, [&](char16_t u, qsizetype) { to.put(u); });
    // Folding drops NULs, so no term reaches over it into the next field or row.
    to.put(u'\0');
}

} // namespace

void SearchIndex::add_row(const QStringList &fields) {
    for (const QString &field : fields)
        append_field(text_, field);
    starts_.push_back(qsizetype(text_.size()));
}

void SearchIndex::set_rows(int rows, int fields_per_row, const FieldSource &field) {
    clear();
    reserve(rows, fields_per_row, field);
    add_rows(0, rows, fields_per_row, field);
}

void SearchIndex::reserve(int rows, int fields_per_row, const FieldSource &field) {
    // Folding seldom lengthens a text: one allocation holds all rows.
    qsizetype units = qsizetype(text_.size());
    for (int row = 0; row < rows; ++row)
        for (int f = 0; f < fields_per_row; ++f)
            units += field(row, f).size() + 1;
    text_.reserve(size_t(units));
    starts_.reserve(starts_.size() + size_t(qMax(0, rows)));
}

void SearchIndex::add_rows(int from, int to, int fields_per_row, const FieldSource &field) {
    for (int row = from; row < to; ++row) {
        for (int f = 0; f < fields_per_row; ++f)
            append_field(text_, field(row, f));
        starts_.push_back(qsizetype(text_.size()));
    }
}

void SearchIndex::set_rows(const QList<QStringList> &rows) {
    clear();
    // Folding seldom lengthens a text: one allocation holds all rows.
    qsizetype units = 0;
    for (const QStringList &fields : rows)
        for (const QString &field : fields)
            units += field.size() + 1;
    text_.reserve(size_t(units));
    starts_.reserve(rows.size() + 1);
    for (const QStringList &fields : rows)
        add_row(fields);
}

bool SearchIndex::row_contains(int row, QStringView needle) const {
    const qsizetype start = starts_[row];
    return find_units(text_.data() + start, starts_[row + 1] - start, needle.utf16(),
                      needle.size()) >= 0;
}

QList<int> SearchIndex::rows_containing(QStringView needle, bool complement) const {
    // One scan over all rows: after a hit, the rest of its row need not be read.
    QList<int> rows;
    const char16_t *t = text_.data();
    const qsizetype end = qsizetype(text_.size());
    int row = 0, next_unlisted = 0;
    for (qsizetype pos = 0; pos < end;) {
        const qsizetype hit = find_units(t + pos, end - pos, needle.utf16(), needle.size());
        if (hit < 0) break;
        while (starts_[row + 1] <= pos + hit)
            ++row;
        if (complement) {
            for (; next_unlisted < row; ++next_unlisted)
                rows.append(next_unlisted);
            next_unlisted = row + 1;
        } else {
            rows.append(row);
        }
        pos = starts_[++row];
    }
    if (complement)
        for (; next_unlisted < size(); ++next_unlisted)
            rows.append(next_unlisted);
    return rows;
}

QList<int> SearchIndex::match(const SearchQuery &query, const QList<int> *among) const {
    // Longest positive terms first: they leave the fewest rows and skip fastest; exclusions last.
    std::vector<const SearchTerm *> order;
    order.reserve(query.terms.size());
    for (const SearchTerm &term : query.terms)
        order.push_back(&term);
    std::stable_sort(order.begin(), order.end(), [](const SearchTerm *a, const SearchTerm *b) {
        if (a->exclude != b->exclude) return b->exclude;
        return a->folded.size() > b->folded.size();
    });

    QList<int> rows;
    bool all = among == nullptr; // rows stands for every row, not yet listed
    if (among) {
        rows.reserve(among->size());
        for (const int row : *among)
            if (row >= 0 && row < size()) rows.append(row);
    }
    for (const SearchTerm *term : order) {
        if (all) {
            rows = rows_containing(term->folded, term->exclude);
            all = false;
        } else {
            rows.removeIf(
                [&](int row) { return row_contains(row, term->folded) == term->exclude; });
        }
        if (rows.isEmpty()) break;
    }
    if (all) {
        rows.resize(size());
        for (int row = 0; row < size(); ++row)
            rows[row] = row;
    }
    return rows;
}

QList<QPair<int, int>> match_ranges(QStringView cell_text, const SearchQuery &query) {
    QList<QPair<int, int>> ranges;
    if (std::all_of(query.terms.cbegin(), query.terms.cend(),
                    [](const SearchTerm &t) { return t.exclude; }))
        return ranges;
    const FoldedText folded = fold_with_positions(cell_text);
    for (const SearchTerm &term : query.terms) {
        if (term.exclude) continue;
        const qsizetype m = term.folded.size();
        // Every occurrence, overlapping ones too ("aa" in "aaa"), so the marks cover them all.
        for (qsizetype at = find_in(folded.text, term.folded); at >= 0;
             at = find_in(folded.text, term.folded, at + 1)) {
            const int start = folded.source[at];
            const int end = int(original_end(cell_text, folded.source[at + m - 1]));
            ranges.append({start, end - start});
        }
    }
    std::sort(ranges.begin(), ranges.end());
    QList<QPair<int, int>> merged;
    for (const QPair<int, int> &r : ranges) {
        if (!merged.isEmpty() && r.first <= merged.back().first + merged.back().second) {
            QPair<int, int> &last = merged.back();
            last.second = std::max(last.first + last.second, r.first + r.second) - last.first;
        } else {
            merged.append(r);
        }
    }
    return merged;
}

} // namespace zemlo
