#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

// The search box of the index grids: what the user types, matched without regard to case and
// accents against the fields of the index entries, and what of a shown cell it marks.
namespace zemlo {

// One word or phrase of a query, folded as the texts it is matched against.
struct SearchTerm {
    QString folded;       // fold_for_search() of the word or phrase, without blanks at its ends
    bool phrase = false;  // written in double quotes
    bool exclude = false; // written with a leading "-": entries that contain it drop out
    friend bool operator==(const SearchTerm &, const SearchTerm &) = default;
};

struct SearchQuery {
    QList<SearchTerm> terms;
    // Nothing to search for: every entry matches.
    bool empty() const { return terms.isEmpty(); }
};

// A word or phrase as the user typed it, before a search makes its own form of it.
struct TypedTerm {
    QString text;         // without its quotes, its minus sign or its prefix stars
    bool phrase = false;  // written in double quotes
    bool exclude = false; // written with a leading "-"
    bool prefix = false;  // written with trailing stars, where they mark a prefix
    friend bool operator==(const TypedTerm &, const TypedTerm &) = default;
};

// Where the searches that read typed queries differ.
struct TypedQueryRules {
    // "foto*" and "een zin"* look for a prefix; otherwise a star is part of the word.
    bool stars_mark_prefix = false;
    // A control character parts words as a blank does; otherwise it stays in the word.
    bool control_parts_words = false;
};

// What every search box of the program reads from what is typed. Words are split at blanks. A
// double quote at the start of a word opens a phrase that runs to the next double quote, or to the
// end when none follows; inside a word it is an ordinary character (O"Hara). A leading "-"
// excludes the word or phrase after it; a lone "-" is left out.
QList<TypedTerm> split_typed_query(const QString &typed, const TypedQueryRules &rules = {});

// The search box's query: split_typed_query's terms, folded; an empty phrase and a word that
// folds to nothing are left out.
SearchQuery parse_search(const QString &text);

// The text as searching compares it: decomposed (NFKD) with combining marks dropped, case folded,
// the letters without a decomposition spelled out (oe, ae, ss, o, l, d, th, ...), every run of
// blanks and line breaks one blank, control and invisible format characters dropped. A character
// written as two code units stays whole; half of one, on its own, becomes U+FFFD.
QString fold_for_search(QStringView text);

// The folded text and, for each of its code units, the index in the original text of the
// character it came from (the first code unit of a pair, the first blank of a run).
struct FoldedText {
    QString text;
    QList<int> source;
};
FoldedText fold_with_positions(QStringView text);

// The rows of a grid, folded once, so that a query costs about one scan of their folded texts.
// Rows are numbered from 0 in the order they were added.
class SearchIndex {
  public:
    void clear();
    // A row's fields: a word or phrase matches within one field, never across two.
    void add_row(const QStringList &fields);
    void set_rows(const QList<QStringList> &rows);
    // Where a row's field lies: field i of row `row`, a text that stays as it is while read.
    using FieldSource = std::function<const QString &(int row, int field)>;
    // The same, each field read where it lies.
    void set_rows(int rows, int fields_per_row, const FieldSource &field);
    // Room for rows [0, rows) of a source, so that adding them piecewise allocates once.
    void reserve(int rows, int fields_per_row, const FieldSource &field);
    // Appends rows [from, to) of a source, folded.
    void add_rows(int from, int to, int fields_per_row, const FieldSource &field);
    int size() const { return int(starts_.size()) - 1; }

    // The rows with every positive term in one of their fields and no excluded term in any, in
    // ascending order; or, with among, those of among in its order (numbers out of range are
    // left out). An empty query matches all rows.
    QList<int> match(const SearchQuery &query, const QList<int> *among = nullptr) const;

  private:
    QList<int> rows_containing(QStringView needle, bool complement) const;
    bool row_contains(int row, QStringView needle) const;

    std::vector<char16_t> text_;       // each field folded and followed by a NUL, row after row
    std::vector<qsizetype> starts_{0}; // row r is text_[starts_[r], starts_[r + 1])
};

// The stretches of a cell's text that the query's positive terms match, as (start, length) in the
// cell's own text, sorted, merged where they overlap or touch. Line feeds count as blanks, so a
// phrase wrapped over two lines is marked; a range covers whole original characters ("œ" for
// "oe", an "e" with the accent that follows it).
QList<QPair<int, int>> match_ranges(QStringView cell_text, const SearchQuery &query);

} // namespace zemlo
