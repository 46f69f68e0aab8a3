#include <gtest/gtest.h>
#include <vector>

#include <QChar>
#include <random>

#include "grids/search_logic.h"
#include "qt_print.h"

using namespace zemlo;

namespace zemlo {
void PrintTo(const SearchTerm &t, std::ostream *os) {
    *os << (t.exclude ? "-" : "") << (t.phrase ? "\"" : "") << t.folded.toStdString()
        << (t.phrase ? "\"" : "");
}
} // namespace zemlo

namespace {

// Qt 6.4 compares two empty lists of plain values with memcmp on null pointers, which the
// sanitizer rightly reports; the tests compare them as vectors.
template <class T> std::vector<T> vec(const QList<T> &list) {
    return std::vector<T>(list.begin(), list.end());
}

QString unit(char16_t c) {
    return QString(QChar(c));
}

// --- folding --------------------------------------------------------------------------------

TEST(FoldForSearch, IgnoresCaseAndAccentsAndSpellsOutLetters) {
    struct Case {
        QString text, folded;
    };
    const Case cases[] = {
        {"", ""},
        {"Café", "cafe"},
        {"CAFÉ", "cafe"},
        {QString("Cafe") + unit(0x0301), "cafe"}, // decomposed: the accent is its own character
        {"L'œil", "l'oeil"},
        {"ŒUVRE", "oeuvre"},
        {"Ærø", "aero"},
        {"Straße", "strasse"},
        {"STRAẞE", "strasse"},
        {"Łódź", "lodz"},
        {"Þórr Đuro", "thorr duro"},
        {"İstanbul", "istanbul"},
        {"Σίσυφος", "σισυφοσ"}, // the final sigma is a sigma
        {"ﬁlm", "film"},
        {"①½", "11⁄2"},
        {"Ｚｅｍｌｏ", "zemlo"},                    // full-width letters
        {"a \t\n\r\n  b", "a b"},                   // a run of blanks and breaks is one blank
        {" a ", " a "},                             // blanks at the ends stay
        {QString("a") + unit(0x00A0) + "b", "a b"}, // no-break space
        {QString("foto") + unit(0x00AD) + "graaf", "fotograaf"}, // soft hyphen
        {QString("a") + unit(0) + unit(7) + "b", "ab"},
        {"한국", "한국"},
        // two code units: kept whole, folded as one character
        {"😀 Foto", "😀 foto"},
        {"𝐀𝐁", "ab"}, // mathematical bold capitals
        {"𐐀", "𐐨"},   // a capital outside the basic plane folds to its small letter
        {unit(0xD83D) + "x", unit(0xFFFD) + "x"}, // half a pair on its own
        {"x" + unit(0xDE00), "x" + unit(0xFFFD)},
        {unit(0xDE00) + unit(0xD83D), unit(0xFFFD) + unit(0xFFFD)}, // halves in the wrong order
    };
    for (const Case &c : cases)
        EXPECT_EQ(fold_for_search(c.text), c.folded) << c.text.toStdString();
}

TEST(FoldForSearch, EveryCharacterOfTheBasicPlaneFoldsToAFixedPoint) {
    // A query and a field fold alike only when a folded text folds to itself; a folded text
    // never holds half a pair, nor a NUL (which separates the fields in the search index).
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c)) continue;
        const QString once = fold_for_search(unit(char16_t(c)));
        ASSERT_EQ(fold_for_search(once), once) << std::hex << unsigned(c);
        for (qsizetype i = 0; i < once.size(); ++i) {
            ASSERT_NE(once[i], QChar(0)) << std::hex << unsigned(c);
            if (once[i].isHighSurrogate() && i + 1 < once.size() && once[i + 1].isLowSurrogate())
                ++i; // a whole pair (U+FA6C decomposes to one)
            else
                ASSERT_FALSE(once[i].isSurrogate()) << std::hex << unsigned(c);
        }
    }
}

TEST(FoldWithPositions, MapsEachFoldedUnitToItsOriginalCharacter) {
    struct Case {
        QString text, folded;
        QList<int> source;
    };
    const Case cases[] = {
        {"", "", {}},
        {"Cœur", "coeur", {0, 1, 1, 2, 3}},
        {QString("e") + unit(0x0301) + "t", "et", {0, 2}},
        {"a\n \nb", "a b", {0, 1, 4}},
        {"😀x", "😀x", {0, 0, 2}},
        {"𝐀b", "ab", {0, 2}},
        {QString("a") + unit(0x00AD) + "ß", "ass", {0, 2, 2}},
        {unit(0xD83D) + "x", unit(0xFFFD) + "x", {0, 1}},
    };
    for (const Case &c : cases) {
        const FoldedText f = fold_with_positions(c.text);
        EXPECT_EQ(f.text, c.folded) << c.text.toStdString();
        EXPECT_EQ(vec(f.source), vec(c.source)) << c.text.toStdString();
        EXPECT_EQ(f.text, fold_for_search(c.text)) << c.text.toStdString();
    }
}

// --- parsing --------------------------------------------------------------------------------

TEST(ParseSearch, SplitsWordsPhrasesAndExclusions) {
    struct Case {
        QString text;
        QList<SearchTerm> terms;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\n ", {}},
        {"Café  Noir", {{"cafe", false, false}, {"noir", false, false}}},
        {"  licht\t\tschaduw  ", {{"licht", false, false}, {"schaduw", false, false}}},
        {"x-ray", {{"x-ray", false, false}}},
        {"\"De  Nachtwacht\"", {{"de nachtwacht", true, false}}},
        {"\" zwart wit \"", {{"zwart wit", true, false}}}, // blanks at the phrase's ends go
        {"\"a b\"c", {{"a b", true, false}, {"c", false, false}}},
        {"\"open einde", {{"open einde", true, false}}},
        {"licht \"", {{"licht", false, false}}}, // an empty phrase
        {"licht \"\"", {{"licht", false, false}}},
        {"-kleur portret", {{"kleur", false, true}, {"portret", false, false}}},
        {"-\"zwart wit\" foto", {{"zwart wit", true, true}, {"foto", false, false}}},
        {"-\"zwart wit", {{"zwart wit", true, true}}},
        {"- portret -", {{"portret", false, false}}}, // a lone "-" is no term
        {"--x", {{"-x", false, true}}},
        {"O\"Hara", {{"o\"hara", false, false}}}, // a quote inside a word is a character
        {"O\"Hara \"de man\"", {{"o\"hara", false, false}, {"de man", true, false}}},
        {QString("a ") + unit(0x0301) + " " + unit(0x00AD), {{"a", false, false}}},
        {"😀", {{"😀", false, false}}},
    };
    for (const Case &c : cases) {
        const SearchQuery q = parse_search(c.text);
        EXPECT_EQ(q.terms, c.terms) << c.text.toStdString();
        EXPECT_EQ(q.empty(), c.terms.isEmpty()) << c.text.toStdString();
    }
}

// --- matching rows --------------------------------------------------------------------------

// Subject, title, description, keywords and authors, as the grid shows them.
QList<QStringList> fixture_rows() {
    return {
        {"Portret", "Café in Parijs", "Een zwart-wit foto van\neen   terras", "straat\nstad",
         "Jan de Vries"},
        {"Landschap", "L'Œil du photographe", "Licht en schaduw op de heide", "natuur",
         "Anne Müller"},
        {"Straatfotografie", "cafe noir", "Mensen in de stad", "stad\nnacht", "Piet Ærø"},
        {"Techniek", "Lenzen en statieven", "Scherptediepte bij portretten", "lens", "Jan Straße"},
        {"Portret", "Zwart", "wit papier", "", ""},
        {"Natuur 📷", "", "", "", ""},
    };
}

struct MatchCase {
    QString query;
    QList<int> rows;
};

const MatchCase kMatchCases[] = {
    {"", {0, 1, 2, 3, 4, 5}},
    {"   ", {0, 1, 2, 3, 4, 5}},
    {"cafe", {0, 2}},
    {"CAFÉ", {0, 2}}, // the accent in the query finds the text without
    {"oeil", {1}},
    {"œil", {1}},
    {"muller", {1}},
    {"aero", {2}},
    {"strasse", {3}},
    {"portret", {0, 3, 4}},  // a word part: "portretten"
    {"portret jan", {0, 3}}, // every word, each in any field
    {"jan portret", {0, 3}},
    {"portret -jan", {4}},
    {"stad nacht", {2}},
    {"-stad", {1, 3, 4, 5}},
    {"- lens -", {3}},
    {"\"zwart-wit foto\"", {0}},
    {"\"van een terras\"", {0}}, // across a line feed and a run of blanks
    {"\"van een terras", {0}},
    {"\"zwart wit\"", {}}, // row 4 has the words in two fields, row 0 with a hyphen
    {"zwart wit", {0, 4}},
    {"-\"in de stad\"", {0, 1, 3, 4, 5}},
    {"jan -\"de vries\"", {3}},
    {"\"portret cafe\"", {}}, // never across two fields
    {"portret cafe", {0}},
    {"📷", {5}},
    {"xyz", {}},
    {"portret xyz", {}},
};

// One reading of what is typed serves every search box; where they differ is a rule.
TEST(SplitTypedQuery, OneReadingWithItsRules) {
    TypedQueryRules text_rules;
    text_rules.stars_mark_prefix = true;
    text_rules.control_parts_words = true;
    using T = TypedTerm;
    struct Case {
        QString typed;
        QList<T> plain, text; // with the default rules, with those of the text search
    };
    const Case cases[] = {
        {"  foto   portret ", {{"foto"}, {"portret"}}, {{"foto"}, {"portret"}}},
        {"foto*", {{"foto*"}}, {{"foto", false, false, true}}},
        {"\"een zin\"* x",
         {{"een zin", true}, {"*"}, {"x"}},
         {{"een zin", true, false, true}, {"x"}}},
        {"-weg - \"-\"", {{"weg", false, true}, {"-", true}}, {{"weg", false, true}, {"-", true}}},
        {"--x -\"open",
         {{"-x", false, true}, {"open", true, true}},
         {{"-x", false, true}, {"open", true, true}}},
        {"O\"Hara \"a\"b", {{"O\"Hara"}, {"a", true}, {"b"}}, {{"O\"Hara"}, {"a", true}, {"b"}}},
        {"a\u0001b", {{"a\u0001b"}}, {{"a"}, {"b"}}},
        {"**", {{"**"}}, {{"", false, false, true}}},
        {"", {}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(split_typed_query(c.typed), c.plain) << c.typed.toStdString();
        EXPECT_EQ(split_typed_query(c.typed, text_rules), c.text) << c.typed.toStdString();
    }
}

TEST(SearchIndex, MatchesEveryWordInAnyFieldPhrasesWholeAndExcludes) {
    SearchIndex index;
    index.set_rows(fixture_rows());
    ASSERT_EQ(index.size(), 6);
    for (const MatchCase &c : kMatchCases)
        EXPECT_EQ(vec(index.match(parse_search(c.query))), vec(c.rows)) << c.query.toStdString();
}

TEST(SearchIndex, AmongKeepsItsOrderAndLeavesOutRowsItDoesNotHold) {
    SearchIndex index;
    index.set_rows(fixture_rows());
    const QList<int> backwards = {5, 4, 3, 2, 1, 0};
    const QList<int> some = {4, 99, 0, -1, 2};
    for (const MatchCase &c : kMatchCases) {
        const SearchQuery q = parse_search(c.query);
        QList<int> expected_backwards, expected_some;
        for (int row : backwards)
            if (c.rows.contains(row)) expected_backwards.append(row);
        for (int row : some)
            if (c.rows.contains(row)) expected_some.append(row);
        EXPECT_EQ(vec(index.match(q, &backwards)), vec(expected_backwards))
            << c.query.toStdString();
        EXPECT_EQ(vec(index.match(q, &some)), vec(expected_some)) << c.query.toStdString();
    }
}

TEST(SearchIndex, RowsAddedOneByOneOrReplacedMatchAsSet) {
    SearchIndex index;
    index.set_rows({{"weg"}, {"weg"}, {"weg"}});
    index.set_rows({});
    EXPECT_EQ(index.size(), 0);
    EXPECT_EQ(vec(index.match(parse_search(""))), std::vector<int>());
    for (const QStringList &row : fixture_rows())
        index.add_row(row);
    index.add_row({});
    EXPECT_EQ(vec(index.match(parse_search("portret"))), std::vector<int>({0, 3, 4}));
    EXPECT_EQ(vec(index.match(parse_search("-portret"))), std::vector<int>({1, 2, 5, 6}));
    index.clear();
    index.add_row({"Cafe"});
    EXPECT_EQ(vec(index.match(parse_search("café"))), std::vector<int>({0}));
}

// Built from where the texts lie, at once or piece by piece, the index matches as one built from
// lists of the same texts; a source with fewer fields per row reads only those.
TEST(SearchIndex, RowsReadFromASourceAtOnceOrInPiecesMatchAsSet) {
    const QList<QStringList> rows = fixture_rows();
    int widest = 0;
    for (const QStringList &fields : rows)
        widest = qMax(widest, int(fields.size()));
    const QString none;
    const SearchIndex::FieldSource field = [&](int row, int f) -> const QString & {
        return f < rows[row].size() ? rows[row][f] : none;
    };
    SearchIndex lists, at_once, in_pieces;
    lists.set_rows(rows);
    at_once.set_rows({{"weg"}});
    at_once.set_rows(int(rows.size()), widest, field);
    in_pieces.reserve(int(rows.size()), widest, field);
    for (int from = 0; from < rows.size(); from += 4)
        in_pieces.add_rows(from, qMin(int(rows.size()), from + 4), widest, field);
    ASSERT_EQ(at_once.size(), rows.size());
    ASSERT_EQ(in_pieces.size(), rows.size());
    for (const MatchCase &c : kMatchCases) {
        const SearchQuery q = parse_search(c.query);
        EXPECT_EQ(vec(at_once.match(q)), vec(lists.match(q))) << c.query.toStdString();
        EXPECT_EQ(vec(in_pieces.match(q)), vec(lists.match(q))) << c.query.toStdString();
    }
    // Only the first field of each row: a word of a later field is not found.
    SearchIndex first_only;
    first_only.set_rows(int(rows.size()), 1, field);
    for (const MatchCase &c : kMatchCases) {
        QList<QStringList> firsts;
        for (const QStringList &fields : rows)
            firsts << (fields.isEmpty() ? QStringList() : QStringList{fields.first()});
        SearchIndex expected;
        expected.set_rows(firsts);
        const SearchQuery q = parse_search(c.query);
        EXPECT_EQ(vec(first_only.match(q)), vec(expected.match(q))) << c.query.toStdString();
    }
}

TEST(SearchIndex, AgreesWithAFieldByFieldSearchOnManyRows) {
    // Random rows of short pieces, so words and phrases often meet at the ends of fields, of
    // rows and of the eight-unit blocks the search compares at a time.
    std::mt19937 random(7);
    const QStringList pieces = {"a", "b", "ab", "ba", " ",       "  ", "\n", "é",
                                "E", "Œ", "ß",  "😀",  "aaaaaaa", "-",  "\""};
    const auto text = [&](int max) {
        QString s;
        for (int k = int(random() % max); k > 0; --k)
            s += pieces[int(random() % pieces.size())];
        return s;
    };
    QList<QStringList> rows;
    for (int r = 0; r < 300; ++r) {
        QStringList fields;
        for (int f = int(random() % 4); f > 0; --f)
            fields << text(12);
        rows << fields;
    }
    SearchIndex index;
    index.set_rows(rows);
    QList<int> every_other;
    for (int r = rows.size() - 1; r >= 0; r -= 2)
        every_other << r;
    for (int t = 0; t < 400; ++t) {
        const QString typed = text(6);
        const SearchQuery q = parse_search(typed);
        QList<int> expected, expected_among;
        for (int r = 0; r < rows.size(); ++r) {
            bool all = true;
            for (const SearchTerm &term : q.terms) {
                bool found = false;
                for (const QString &field : rows[r])
                    found = found || fold_for_search(field).contains(term.folded);
                all = all && found != term.exclude;
            }
            if (all) expected << r;
        }
        for (int r : every_other)
            if (expected.contains(r)) expected_among << r;
        ASSERT_EQ(vec(index.match(q)), vec(expected)) << typed.toStdString();
        ASSERT_EQ(vec(index.match(q, &every_other)), vec(expected_among)) << typed.toStdString();
    }
}

// --- marking a cell -------------------------------------------------------------------------

TEST(MatchRanges, MarksTheOriginalCharactersOfEveryPositiveMatch) {
    using Ranges = QList<QPair<int, int>>;
    struct Case {
        QString cell, query;
        Ranges ranges;
    };
    const Case cases[] = {
        {"Café noir", "cafe", {{0, 4}}},
        {"Cafe" + unit(0x0301) + " noir", "cafe", {{0, 5}}}, // with the accent after the e
        {"Cafe" + unit(0x0301) + " noir", "caf", {{0, 3}}},
        {"L'œil", "oeil", {{2, 3}}},
        {"L'œil", "e", {{2, 1}}}, // half of "oe" marks the whole "œ"
        {"cœur", "co", {{0, 2}}},
        {"Straße", "ss", {{4, 1}}},
        {"Straße", "strasse", {{0, 6}}},
        {"zwart\nwit", "\"zwart wit\"", {{0, 9}}}, // a phrase wrapped over two lines
        {"van een\n  terras", "\"een terras\"", {{4, 12}}},
        {"zwart-wit", "\"zwart wit\"", {}},
        {"zwart wit", "wit zwart", {{0, 5}, {6, 3}}},
        {"abcdef", "abc cde", {{0, 5}}}, // overlapping marks merge
        {"abcdef", "abc def", {{0, 6}}}, // and touching ones
        {"aa aaa", "aa", {{0, 2}, {3, 3}}},
        {"zwart wit", "-zwart", {}},
        {"zwart wit", "-zwart wit", {{6, 3}}},
        {"zwart wit", "", {}},
        {"", "zwart", {}},
        {"😀 foto", "foto", {{3, 4}}},
        {"x😀y", "😀", {{1, 2}}},
        {"x😀y", "😀y", {{1, 3}}},
        {"x" + unit(0xD83D) + "y", "xy", {}},
        {"Jan\nde Vries", "\"jan de\" vries", {{0, 6}, {7, 5}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vec(match_ranges(c.cell, parse_search(c.query))), vec(c.ranges))
            << c.cell.toStdString() << " / " << c.query.toStdString();
}

TEST(MatchRanges, EveryMatchedRowHasAMarkedFieldForEachPositiveTerm) {
    // What the user sees: a row that the search keeps shows each of its words somewhere.
    const QList<QStringList> rows = fixture_rows();
    SearchIndex index;
    index.set_rows(rows);
    for (const MatchCase &c : kMatchCases) {
        const SearchQuery q = parse_search(c.query);
        for (int row : index.match(q))
            for (const SearchTerm &term : q.terms) {
                if (term.exclude) continue;
                const SearchQuery single{{term}};
                bool marked = false;
                for (const QString &field : rows[row])
                    marked = marked || !match_ranges(field, single).isEmpty();
                EXPECT_TRUE(marked) << c.query.toStdString() << " in row " << row;
            }
    }
}

} // namespace
