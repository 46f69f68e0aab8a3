#pragma once
#include <QString>
#include <vector>

#include "grids/index_grid.h"
#include "grids/search_logic.h"

// The floor of a search in the index grid: its texts folded for case and accents once, in memory,
// and one bare scan of them.
namespace bench {

// The texts a search looks through, per entry its five fields, folded once.
struct Folded {
    std::vector<QString> fields; // five per row
    int rows = 0;
};

inline Folded fold_fields(const IndexGridContents &all) {
    Folded folded;
    folded.fields.reserve(size_t(qMax(0, all.rows - 2)) * 5);
    for (int row = 2; row < all.rows; ++row) {
        for (int col = 3; col <= 7; ++col)
            folded.fields.push_back(zemlo::fold_for_search(all.wrapSource(col, row)));
        ++folded.rows;
    }
    return folded;
}

// The bare scan: every term in some field of the row.
inline int bare_scan(const Folded &folded, const zemlo::SearchQuery &query) {
    int found = 0;
    for (int row = 0; row < folded.rows; ++row) {
        bool all = true;
        for (const zemlo::SearchTerm &term : query.terms) {
            bool in_row = false;
            for (int f = 0; f < 5 && !in_row; ++f)
                in_row = folded.fields[size_t(row) * 5 + f].contains(term.folded);
            if (!in_row) {
                all = false;
                break;
            }
        }
        found += all;
    }
    return found;
}

} // namespace bench
