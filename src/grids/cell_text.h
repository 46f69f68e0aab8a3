#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// Text work of the index grids that needs no window: wrapping, line counts, row heights and the
// texts the grid cells show.
namespace zemlo {

inline constexpr int kWrapMargin = 5;        // text is wrapped to the column width minus this
inline constexpr int kCellTextLimit = 1000;  // characters a wrapped cell keeps
inline constexpr int kCellMargin = 3;        // above and below a block of text lines
inline constexpr int kRowExtra = 10;         // added when a row is made taller
inline constexpr int kListColumnExtra = 10;  // added to columns 6 and 7 after fitting
inline constexpr int kCoverColumnExtra = 32; // added to the cover width for column 0
inline constexpr int kDefaultRowHeight = 21; // a new row's height, and that of an empty cell
inline constexpr int kMinimumColWidth = 10;  // narrower columns are hidden (zero wide)
// The tallest a row may grow, so that 100,000 rows stay within what a view can hold (2^31
// pixels); a cell's 1,000 characters at the largest font need it only in a column a few
// characters wide.
inline constexpr int kMaxRowHeight = 20000;

// Per-character advances of one font, each measured once and kept: wrapping and measuring then
// cost a table look-up per character instead of shaping the text on every call.
class CharAdvances {
  public:
    explicit CharAdvances(const QFont &font);
    // Every character equally wide; lets the wrapping be checked without fonts.
    CharAdvances(qreal fixed_advance, int line_height);

    qreal advance(char16_t c) const {
        const float a = table_[c];
        return a >= 0 ? a : measure(c);
    }
    // A character outside the basic plane, written as two code units.
    qreal pairAdvance(char16_t high, char16_t low) const;
    // The height of "Tg": one line of text.
    int lineHeight() const { return line_height_; }
    // Width of a text written on one line.
    qreal width(QStringView text) const;

    // The same advances in whole units of 1/kUnitsPerPixel pixel, for the word wrap: sums of
    // integers stay exact and let its loop choose without branching. units() holds
    // kUnmeasured for a character not measured yet and kSpecial for control characters and
    // the halves of a surrogate pair, which callers treat apart; unitsOf() always measures.
    static constexpr int kUnitsPerPixel = 1024;
    static constexpr qint32 kUnmeasured = -1;
    static constexpr qint32 kSpecial = -2;
    const qint32 *units() const { return units_.data(); }
    qint32 unitsOf(char16_t c) const {
        const qint32 u = units_[c];
        if (u >= 0) return u;
        if (u == kUnmeasured) measure(c);
        return units_[c] >= 0 ? units_[c] : toUnits(table_[c] >= 0 ? table_[c] : measure(c));
    }
    qint32 pairUnits(char16_t high, char16_t low) const { return toUnits(pairAdvance(high, low)); }
    static qint32 toUnits(qreal pixels) { return qint32(pixels * kUnitsPerPixel + 0.5); }

  private:
    qreal measure(char16_t c) const;

    mutable std::vector<float> table_;  // -1: not measured yet
    mutable std::vector<qint32> units_; // kUnmeasured, kSpecial or the width in units
    mutable QHash<char32_t, float> pairs_;
    std::optional<QFontMetricsF> metrics_;
    qreal fixed_ = 0;
    int line_height_ = 0;
};

// The advances of a font, kept for the run.
const CharAdvances &char_advances(const QFont &font);

inline bool is_high_surrogate(char16_t c) {
    return (c & 0xFC00) == 0xD800;
}
inline bool is_low_surrogate(char16_t c) {
    return (c & 0xFC00) == 0xDC00;
}

// Line breaks and carriage returns become spaces and "  " becomes " " (one left-to-right pass);
// the text is then broken at spaces into lines no wider than column_width - 5, joined by line
// feeds, and cut after 1000 characters. A word wider than a line is split between characters.
// A text that needs no change comes back shared, without a copy; one handed over is wrapped in
// its own buffer. When lines is given it receives text_line_count() of the result, which the
// wrap knows without counting.
// Wrapping the result again gives what wrapping the text gives, at any width and in any font,
// unless a word was split, the text was cut or a run of three or more blanks left two; then
// needs_original, when given, is set, and a later wrap must start from the text itself.
QString wrap_cell_text(const QString &text, int column_width, const CharAdvances &advances,
                       int *lines = nullptr, bool *needs_original = nullptr);
QString wrap_cell_text(QString &&text, int column_width, const CharAdvances &advances,
                       int *lines = nullptr, bool *needs_original = nullptr);
QString wrap_cell_text(QStringView text, int column_width, const CharAdvances &advances);
// A width no text reaches: wrapped to it, a text stays on one line.
inline constexpr int kUnlimitedWidth = 1 << 30;

// A text as a cell or list shows it: at most kCellTextLimit characters, one less when the cut
// would split a character written as two code units. Cut before showing, so no view lays out
// a text of megabytes.
QString cut_cell_text(QString text);

// Lines of a text split at line feeds, carriage returns and CR LF pairs; a break at the very end
// starts no further line, so an empty text has none.
int text_line_count(QStringView text);

// The height one cell's text needs: the default row height when it has no line.
int cell_text_height(QStringView text, int line_height, int default_row_height);
// The same for a text of the given number of lines.
inline int cell_height_for_lines(int lines, int line_height, int default_row_height) {
    return lines == 0 ? default_row_height : line_height * lines + 2 * kCellMargin;
}

// Rows only grow: a row lower than the needed height becomes that height plus the row extra.
inline int grown_row_height(int current, int needed) {
    return current < needed ? needed + kRowExtra : current;
}

// A keyword or author list "&a&b&" shown one item per line: every "&" becomes a line feed, then
// the first and the last character go.
// When lines is given it receives text_line_count() of the result.
QString list_cell_text(QString value, int *lines = nullptr);

// An item of the issue list: six blanks and the name, or "  *  " and the name when the PDF is
// missing; and back to the name.
QString issue_list_item(const QString &issue_name, bool pdf_available);
QString issue_of_list_item(const QString &item);

// Caption of an order radio button: the range of issue names it stands for.
QString order_caption(const QString &from, const QString &to);

// How the cell painter breaks a text into lines: at line breaks when line_breaks is set, and
// between words (at spaces, tabs, line feeds, carriage returns) to fit width when word_break is
// set. The views point into text; a line may still hold separators to be shown as spaces.
QList<QStringView> cell_lines(QStringView text, qreal width, bool word_break, bool line_breaks,
                              const CharAdvances &advances);

inline constexpr char16_t kEllipsis = u'\u2026';

// A line cut to width with an ellipsis at its end, when it is wider or when forced; blanks
// before the ellipsis go.
QString elide_line(QString line, qreal width, bool forced, const CharAdvances &advances);

// The lines a cell shows in a box of width by height, as drawn: those of cell_lines() that fit
// the height wholly, but at least the first, with separators shown as spaces. With end_ellipsis
// a line wider than the box ends with an ellipsis, and so does the last one shown when lines
// were left out. cut, when given, tells whether lines were left out.
QStringList shown_cell_lines(QStringView text, qreal width, int height, bool word_break,
                             bool line_breaks, bool end_ellipsis, const CharAdvances &advances,
                             bool *cut = nullptr);

// The widest line of a text (lines split at line breaks when line_breaks is set) and its number
// of lines, as the cell painter measures it.
struct TextExtent {
    qreal width = 0;
    int lines = 0;
};
TextExtent text_extent(QStringView text, bool line_breaks, const CharAdvances &advances);

// A reference to an entry for other documents: "Zemlo 120, p. 56-58: Titel - Auteur, Auteur".
// Line breaks of wrapped or listed cells become blanks and commas.
QString entry_reference(const QString &issue_name, const QString &pages, const QString &title,
                        const QString &authors);

} // namespace zemlo
