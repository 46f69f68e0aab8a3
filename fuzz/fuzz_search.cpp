// A typed query and three field texts: parsing ends; folding keeps its positions in order and
// within the text; marks lie within the cell, sorted and apart, never inside a character of two
// code units; and a row matches exactly when each term, on its own, marks one of its fields (or,
// excluded, none).
#include <algorithm>

#include "fuzz_input.h"
#include "grids/search_logic.h"

using namespace zemlo;

namespace {

bool splits_pair(const QString &text, int at) {
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() &&
           text[at].isLowSurrogate();
}

void check_folding(const QString &text) {
    const FoldedText f = fold_with_positions(text);
    FUZZ_CHECK(f.text == fold_for_search(text));
    FUZZ_CHECK(f.source.size() == f.text.size());
    for (qsizetype i = 0; i < f.source.size(); ++i) {
        FUZZ_CHECK(f.source[i] >= 0 && f.source[i] < text.size());
        FUZZ_CHECK(i == 0 || f.source[i - 1] <= f.source[i]);
        FUZZ_CHECK(f.text[i] != QChar(0));
    }
    FUZZ_CHECK(fold_for_search(f.text) == f.text);
}

// QList's own == hands memcmp a null pointer for an empty list, which the sanitizer reports.
bool same(const QList<int> &a, const QList<int> &b) {
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

bool marks(const QString &field, const SearchTerm &term) {
    SearchQuery single{{term}};
    single.terms[0].exclude = false;
    const QList<QPair<int, int>> ranges = match_ranges(field, single);
    int end = -1;
    for (const QPair<int, int> &r : ranges) {
        FUZZ_CHECK(r.second > 0);
        FUZZ_CHECK(r.first > end); // sorted, and merged where they touch
        end = r.first + r.second;
        FUZZ_CHECK(end <= field.size());
        FUZZ_CHECK(!splits_pair(field, r.first) && !splits_pair(field, end));
    }
    return !ranges.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // UTF-8 cannot carry half a pair, a text from elsewhere can: bytes 1 and 2 stand for halves.
    QStringList parts = fuzz_parts(data, size, 4);
    for (QString &part : parts)
        part.replace(QChar(1), QChar(0xD83D)).replace(QChar(2), QChar(0xDCF7));
    const SearchQuery query = parse_search(parts[0]);
    for (const SearchTerm &term : query.terms) {
        FUZZ_CHECK(!term.folded.isEmpty());
        FUZZ_CHECK(!term.folded.startsWith(u' ') && !term.folded.endsWith(u' '));
        FUZZ_CHECK(fold_for_search(term.folded) == term.folded);
    }
    const QStringList fields = parts.mid(1);
    for (const QString &text : parts)
        check_folding(text);

    // Row 0 holds all fields, rows 1 to 3 one each: the scan over all rows meets row ends too.
    SearchIndex index;
    index.add_row(fields);
    for (const QString &field : fields)
        index.add_row({field});
    FUZZ_CHECK(index.size() == 4);

    bool row_matches = true;
    QList<bool> field_matches(fields.size(), true);
    for (const SearchTerm &term : query.terms) {
        bool anywhere = false;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const bool marked = marks(fields[f], term);
            anywhere = anywhere || marked;
            field_matches[f] = field_matches[f] && marked != term.exclude;
        }
        row_matches = row_matches && anywhere != term.exclude;
    }
    QList<int> expected;
    if (row_matches) expected << 0;
    for (qsizetype f = 0; f < fields.size(); ++f)
        if (field_matches[f]) expected << int(f + 1);
    FUZZ_CHECK(same(index.match(query), expected));
    const QList<int> backwards = {3, 2, 1, 0};
    QList<int> expected_backwards;
    for (const int row : backwards)
        if (expected.contains(row)) expected_backwards << row;
    FUZZ_CHECK(same(index.match(query, &backwards), expected_backwards));
    return 0;
}
