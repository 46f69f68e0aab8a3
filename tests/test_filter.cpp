/*
 * Follows a filter from typed or picked items to the rows it selects. Items are cleaned and
 * appended to three group texts for words, keywords and authors; build_summary joins these into
 * one expression, and build_where_line turns the expression, which may have been edited by hand,
 * into a WHERE line or a message. It needs the group texts again at that point, because they
 * decide which column a token is looked up in. The first tests compare exact strings, FilterDb
 * runs the lines on a small database, and a random test checks that accepted lines do nothing but
 * read.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <random>
#include <sqlite3.h>

#include "db/db.h"
#include "db/sql_lines.h"
#include "filter/filter_logic.h"
#include "filter_watch.h"
#include "fixture_db.h"
#include "qt_print.h"

using namespace zemlo;
using namespace zemlo::filter;

namespace {

// The conditions as the filter must write them, spelled out here independently of the code.
QString word(const QString &v) {
    // The value enters the SQL literal as it is, so callers pass apostrophes already doubled. In
    // SQL, || gives NULL when one part is NULL, and it puts nothing between the parts: a NULL
    // description hides the row, and a match may run from one text into the next.
    return "((zemlo_sub || zemlo_titel || zemlo_desc) like '%" + v + "%')";
}
QString tag(const QString &v) {
    // The & on both sides limits a match to a whole list entry: '%&Portret&%' finds
    // '&Portret&Macro&' but not '&Portretten&'.
    return "zemlo_tag like '%&" + v + "&%'";
}
QString author(const QString &v) {
    return "zemlo_auteur like '%&" + v + "&%'";
}

// ---- building group texts ----

TEST(FilterGroups, ItemsAreAppendedWithTheirConnective) {
    // One item, the connective chosen with it (true for EN, false for OF) and the whole group text
    // expected afterwards.
    struct Step {
        QString item;
        bool en;
        QString expected;
    };
    struct Case {
        const char *name;
        QVector<Step> steps;
    };
    // AND binds tighter than OR in SQL, so "[Portret] of [Landschap]" must be bracketed before EN
    // Macro is added; otherwise Macro would restrict Landschap alone. OF needs no brackets: "( [a]
    // ) en ( [b] ) of [c]" already reads as (a and b) or c.
    const QVector<Case> cases = {
        {"first item never gets a connective, even with EN chosen", {{"Macro", true, "[Macro]"}}},
        {"worked example: Portret of Landschap, then EN Macro",
         {{"Portret", false, "[Portret]"},
          {"Landschap", false, "[Portret] of [Landschap]"},
          {"Macro", true, "( [Portret] of [Landschap] ) en ( [Macro] )"}}},
        {"EN parenthesises everything before it, OF after that does not",
         {{"a", false, "[a]"},
          {"b", true, "( [a] ) en ( [b] )"},
          {"c", false, "( [a] ) en ( [b] ) of [c]"},
          {"d", true, "( ( [a] ) en ( [b] ) of [c] ) en ( [d] )"}}},
        {"the same keyword twice stands twice",
         {{"Portret", false, "[Portret]"}, {"Portret", false, "[Portret] of [Portret]"}}},
        {"an empty word part gives the empty token", {{"", false, "[]"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString group;
        // Each step builds on the previous result, so one wrong text also upsets the later steps
        // of its case.
        for (const Step &s : c.steps) {
            group = add_item(group, s.item, s.en);
            EXPECT_EQ(group, s.expected);
        }
    }
    // A group holding only blanks and line breaks counts as empty.
    EXPECT_EQ(add_item(" \r\n\t", "x", true), "[x]");
    EXPECT_FALSE(is_present(" \r\n\t"));
}

TEST(FilterGroups, WordPartsAreCleaned) {
    struct Case {
        QString typed;
        std::optional<QString> item;
    };
    // Blanks and apostrophes go from inside the text too, so " ' a ' b " becomes "ab". No value
    // and an empty value mean different things: blank input is to be ignored, whereas a lone
    // apostrophe leaves an empty string, which becomes the token [] and matches any non-NULL text.
    const QVector<Case> cases = {
        {"de kat", "dekat"},
        {"  canon  ", "canon"},
        {"l'oeil", "loeil"},
        {" ' a ' b ", "ab"},
        {"'", ""}, // only apostrophes: the empty token
        {"''  '", ""},
        {"", std::nullopt}, // blank: ignored
        {"   \t ", std::nullopt},
        {"100%", "100%"}, // wildcards stay: the database's LIKE treats them as such
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(clean_word_part(c.typed), c.item);
    }
    EXPECT_EQ(make_token(*clean_word_part("de kat")), "[dekat]");
}

// ---- summary and expression line ----

TEST(FilterSummary, ExpressionAndSummaryFollowTheGroups) {
    // The texts w, t and a are the word, keyword and author groups. en0 joins words to keywords
    // and counts when both are present; en1 joins the authors to whatever stands before them. True
    // means EN.
    struct Case {
        const char *name;
        QString w, t, a;
        bool en0, en1;
        QString expression;
        QStringList lines;
        bool grp_woord, grp_tag, hint;
    };
    // The summary keeps five lines in each case, and an "en/of:" line names its connective when
    // there is a group on both sides of it. With EN twice, "( [a] )   en  ( [k] )" is bracketed as
    // a whole before the authors are added, so the earlier choice stays together. Connectives
    // between groups have three blanks before and two after; those inside a group have one on each
    // side.
    const QVector<Case> cases = {
        {"nothing present", "", "", "", false, false, "", default_summary(), false, false, false},
        {"worked example: words EN keywords",
         "[canon] of [nikon]",
         "( [Portret] ) en ( [Macro] )",
         "",
         true,
         false,
         "( [canon] of [nikon] )   en  ( ( [Portret] ) en ( [Macro] ) )",
         {"onderwerp/titel/kortbesch bevat:\t[canon] of [nikon]", "en/of:\t en ",
          "trefwoorden:\t( [Portret] ) en ( [Macro] )", "en/of:", "auteur(s):"},
         true,
         false,
         true},
        {"all three with OF",
         "[a]",
         "[k]",
         "[p]",
         false,
         false,
         "[a]   of  [k]   of  [p]",
         {"onderwerp/titel/kortbesch bevat:\t[a]", "en/of:\t of ", "trefwoorden:\t[k]",
          "en/of:\t of ", "auteur(s):\t[p]"},
         true,
         true,
         false},
        {"all three with EN",
         "[a]",
         "[k]",
         "[p]",
         true,
         true,
         "( ( [a] )   en  ( [k] ) )   en  ( [p] )",
         {"onderwerp/titel/kortbesch bevat:\t[a]", "en/of:\t en ", "trefwoorden:\t[k]",
          "en/of:\t en ", "auteur(s):\t[p]"},
         true,
         true,
         true},
        {"only authors: four bare labels and the author line",
         "",
         "",
         "[Jan Smit] of [Ans]",
         true,
         true,
         "[Jan Smit] of [Ans]",
         {"titel/kortbeschrijving bevat:", "en/of:", "trefwoorden:", "en/of:",
          "auteur(s):\t[Jan Smit] of [Ans]"},
         false,
         false,
         false},
        {"keywords and authors without words",
         "",
         "[k]",
         "[p]",
         true, // the word/keyword choice plays no part without words
         false,
         "[k]   of  [p]",
         {"titel/kortbeschrijving bevat:", "en/of:", "trefwoorden:\t[k]", "en/of:\t of ",
          "auteur(s):\t[p]"},
         false,
         true,
         false},
        {"words and authors with EN",
         "[a]",
         "",
         "[p]",
         false,
         true,
         "( [a] )   en  ( [p] )",
         {"onderwerp/titel/kortbesch bevat:\t[a]", "en/of:", "trefwoorden:", "en/of:\t en ",
          "auteur(s):\t[p]"},
         false,
         true,
         true},
        {"an EN inside a group shows the hint; an EN inside a value does not",
         "",
         "[Mens en dier]",
         "",
         false,
         false,
         "[Mens en dier]",
         {"titel/kortbeschrijving bevat:", "en/of:", "trefwoorden:\t[Mens en dier]",
          "en/of:", "auteur(s):"},
         false,
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Summary s = build_summary(c.w, c.t, c.a, c.en0, c.en1);
        EXPECT_EQ(s.expression, c.expression);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.show_grp_woord, c.grp_woord);
        EXPECT_EQ(s.show_grp_tag, c.grp_tag);
        EXPECT_EQ(s.show_hint, c.hint);
    }
    EXPECT_EQ(default_summary(), QStringList({"titel/kortbeschrijving bevat:", "en/of:",
                                              "trefwoorden:", "en/of:", "auteur(s):"}));
    // The hint looks for the lower-case connective only.
    EXPECT_FALSE(build_summary("[a] EN [b]", "", "", false, false).show_hint);
}

// ---- token scan ----

TEST(FilterTokens, CheckAndExpand) {
    // Positions of the next [ and ], where 0 means there is none.
    struct Check {
        int open, close, result;
    };
    // Both absent ends the scan. One without the other, or a ] at 2 ahead of a [ at 5, makes the
    // group malformed.
    for (const Check &c : QVector<Check>{{1, 3, kTokenFound},
                                         {0, 0, kGroupDone},
                                         {2, 0, kGroupMalformed},
                                         {0, 4, kGroupMalformed},
                                         {5, 2, kGroupMalformed}}) {
        SCOPED_TRACE(testing::Message() << c.open << "," << c.close);
        EXPECT_EQ(check_tokens(c.open, c.close), c.result);
    }

    struct Expand {
        QString group;
        QStringList tokens;
        int result;
    };
    // A token runs from a [ to the first ] after it, so "[x[y]" is one token with a bracket in its
    // value. In "[a]b]" the scan takes [a] and then meets a ] that has no [.
    const QVector<Expand> cases = {
        {"", {}, kGroupDone},
        {"[a]", {"[a]"}, kGroupDone},
        {"( [a] of [b] ) en ( [c] )", {"[a]", "[b]", "[c]"}, kGroupDone},
        {"[]", {"[]"}, kGroupDone},
        {"[x[y]", {"[x[y]"}, kGroupDone},
        {"[abc", {}, kGroupMalformed},
        {"abc]", {}, kGroupMalformed},
        {"]a[", {}, kGroupMalformed},
        {"[a] of [b", {"[a]"}, kGroupMalformed},
        {"[a]b]", {"[a]"}, kGroupMalformed},
    };
    for (const Expand &c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        QVector<TokenCondition> out;
        // Tokens found before the malformed part stay in out, as "[a] of [b" shows. A caller
        // therefore has to look at the result before using the list.
        EXPECT_EQ(expand_tokens(c.group, "&", kTagTemplate, out), c.result);
        QStringList tokens;
        for (const TokenCondition &tc : out)
            tokens << tc.token;
        EXPECT_EQ(tokens, c.tokens);
    }

    // The second argument is put on both sides of the value: nothing for words, which may match
    // anywhere, and & for list entries. Apostrophes are doubled, so "'); --" remains text inside
    // the literal instead of ending it.
    EXPECT_EQ(make_condition(kWordTemplate, "", "canon"), word("canon"));
    EXPECT_EQ(make_condition(kTagTemplate, "&", "O'Brien"), tag("O''Brien"));
    EXPECT_EQ(make_condition(kAuthorTemplate, "&", "'); --"), author("''); --"));
    // A value that looks like a placeholder is not filled in again.
    EXPECT_EQ(make_condition(kTagTemplate, "&", "_SPLIT_"), tag("_SPLIT_"));
}

// ---- the WHERE line ----

TEST(FilterWhere, WorkedExampleCharacterByCharacter) {
    const Summary s = build_summary("[canon]", "( [Portret] ) en ( [Macro] )", "", true, false);
    // Stops here if the summary differs, because the line below is expected for exactly this
    // expression.
    ASSERT_EQ(s.expression, "( [canon] )   en  ( ( [Portret] ) en ( [Macro] ) )");
    const WhereResult r =
        build_where_line(s.expression, "[canon]", "( [Portret] ) en ( [Macro] )", "");
    EXPECT_EQ(r.message, "");
    // Brackets and blanks are carried over one for one, which is why three blanks stand before the
    // outer AND and two after it. What changes is each token, into its condition, and each
    // connective, into AND or OR.
    EXPECT_EQ(r.line, " WHERE ( ((zemlo_sub || zemlo_titel || zemlo_desc) like '%canon%') )   "
                      "AND  ( ( zemlo_tag like '%&Portret&%' ) AND ( zemlo_tag like '%&Macro&%' "
                      ") )");
}

TEST(FilterWhere, LinesAndMessages) {
    // Exactly one of line and message is filled in each case: a refused filter gives no partial
    // line.
    struct Case {
        const char *name;
        QString expression, w, t, a;
        QString line;    // expected WHERE line, or
        QString message; // the expected message
    };
    // Tokens are looked up in the groups ignoring case, words first: "[canon]   of  [Canon]" uses
    // the word condition twice although the second stands among the keywords. Outside the tokens,
    // brackets, blanks, line breaks and the two connectives are accepted, and other text is
    // refused. Each line break character becomes one blank, so "\r\n" gives two, and those at the
    // end are dropped. Bracket balance is not checked, so "( [a]" passes through and fails later
    // in SQLite.
    const QVector<Case> cases = {
        {"form example", "( [canon] of [nikon] )   en  ( ( [Portret] ) en ( [Macro] ) )",
         "[canon] of [nikon]", "( [Portret] ) en ( [Macro] )", "",
         " WHERE ( " + word("canon") + " OR " + word("nikon") + " )   AND  ( ( " + tag("Portret") +
             " ) AND ( " + tag("Macro") + " ) )",
         ""},
        {"all three groups", "[a]   of  [k]   of  [p]", "[a]", "[k]", "[p]",
         " WHERE " + word("a") + "   OR  " + tag("k") + "   OR  " + author("p"), ""},
        {"only authors", "[Jan Smit] of [Ans]", "", "", "[Jan Smit] of [Ans]",
         " WHERE " + author("Jan Smit") + " OR " + author("Ans"), ""},
        {"connectives inside a keyword stay", "[Mens en dier] of [Huis of tuin]", "",
         "[Mens en dier] of [Huis of tuin]", "",
         " WHERE " + tag("Mens en dier") + " OR " + tag("Huis of tuin"), ""},
        {"word parts of and en stay", "( [of] ) en ( [en] )", "( [of] ) en ( [en] )", "", "",
         " WHERE ( " + word("of") + " ) AND ( " + word("en") + " )", ""},
        {"apostrophes are doubled", "[Rock 'n' Roll] of [O'Hara]", "", "[Rock 'n' Roll]",
         "[O'Hara]", " WHERE " + tag("Rock ''n'' Roll") + " OR " + author("O''Hara"), ""},
        {"empty word token", "[]", "[]", "", "", " WHERE " + word(""), ""},
        {"parentheses moved by hand", "( [a]   of  [k1] )  en  [k2]", "[a]", "( [k1] ) en ( [k2] )",
         "", " WHERE ( " + word("a") + "   OR  " + tag("k1") + " )  AND  " + tag("k2"), ""},
        {"connectives in any letter case", "[a] OF [b] En [c]", "[a] of [b]", "[c]", "",
         " WHERE " + word("a") + " OR " + word("b") + " AND " + tag("c"), ""},
        {"line breaks become blanks", "[a]\nof\r\n[b]\n", "[a]", "[b]", "",
         " WHERE " + word("a") + " OR  " + tag("b"), ""},
        {"a token matches ignoring case", "[CANON]", "[canon]", "", "", " WHERE " + word("canon"),
         ""},
        {"a token in two groups takes the first group's condition", "[canon]   of  [Canon]",
         "[canon]", "[Canon]", "", " WHERE " + word("canon") + "   OR  " + word("canon"), ""},
        {"unbalanced parentheses are left to the database", "( [a]", "[a]", "", "",
         " WHERE ( " + word("a"), ""},
        {"lone [ in a group", "[abc", "[abc", "", "", "", kMsgFilterError},
        {"] before [ in a group", "[k]", "", "]k[", "", "", kMsgFilterError},
        {"a later group malformed", "[a] of [p", "[a]", "", "[p", "", kMsgFilterError},
        {"a ] typed into a word part", "[a]b]", "[a]b]", "", "", "", kMsgFilterError},
        {"foreign text in the expression", "[a] or [b]", "[a] of [b]", "", "", "", kMsgFilterError},
        {"SQL typed into the expression", "[a]; DROP TABLE zemlo_inhoud", "[a]", "", "", "",
         kMsgFilterError},
        {"quote typed into the expression", "[a] of '%'", "[a]", "", "", "", kMsgFilterError},
        {"a token in no group", "[a] of [zzz]", "[a]", "", "", "", kMsgFilterError},
        {"a tab is no blank", "[a]\tof [b]", "[a] of [b]", "", "", "", kMsgFilterError},
        {"a connective glued to a token", "[a]of [b]", "[a] of [b]", "", "", "", kMsgFilterError},
        {"a connective split by a token", "e[a]n", "[a]", "", "", "", kMsgFilterError},
        {"a connective with nothing to join", "of", "", "", "", "", kMsgFilterError},
        {"empty expression", "", "", "", "", "", kMsgNoFilter},
        {"blank expression", "  \n \r\n", "[a]", "", "", "", kMsgNoFilter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The groups are checked as well as the expression: "[k]" with the keyword group "]k[" is
        // refused although the expression itself is well formed.
        const WhereResult r = build_where_line(c.expression, c.w, c.t, c.a);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.message, c.message);
    }
}

// ---- the WHERE line on a database ----

class FilterDb : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("zemlo_db.db");
        fixture::Db db(path);
        db.exec(fixture::kSchema);
        // Each row carries one trap. Row 2 spells "Nikon" across subject and title, row 3 has a
        // NULL description, and row 4 contains % and _ as plain characters. Row 3 has the single
        // keyword "Mens en dier" while row 5 has "Mens" and "dier" apart, and an author in row 5
        // is called "of".
        db.exec("INSERT INTO zemlo_inhoud (id_nr, zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, "
                "zemlo_auteur) VALUES "
                "(1, 'Canon', 'test', 'review', '&Portret&Macro&', '&Jan Smit&'),"
                "(2, 'Nik', 'on body', 'x', '&Portretten&', '&Piet O''Hara&'),"
                "(3, 'canon', 'kat', NULL, '&Mens en dier&', '&Jan Smit&'),"
                "(4, '100% zoom', 'a_b', '', '&Rock ''n'' Roll&', '&Ans&'),"
                "(5, 'Dieren', 'Mens', 'dier', '&Mens&dier&', '&of&')");
    }

    // Runs one filter from expression to database and returns the ids it selects. Each call uses
    // its own connection, so cases share nothing but the file.
    QList<int> ids(const QString &expression, const QString &w, const QString &t,
                   const QString &a) {
        const WhereResult r = build_where_line(expression, w, t, a);
        EXPECT_EQ(r.message, "");
        DbConnection connection;
        connection.DatabaseName = path;
        DbQuery query(connection);
        // The window's own trial query, with the line it builds.
        query.SQL = sql::test_lines();
        // Position 1 of the trial query is the place of the WHERE line; the line brings its own
        // leading " WHERE ".
        query.SQL[1] = r.line;
        // SQL promises no row order without this, and the ids are compared as an ordered list.
        query.SQL << QStringLiteral("ORDER BY id_nr");
        QList<int> found;
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            found << int(query.asInt("id_nr"));
        query.Close();
        connection.Close();
        return found;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(FilterDb, ConditionsMatchWhatTheUserMeant) {
    struct Case {
        const char *name;
        QString expression, w, t, a;
        QList<int> ids;
    };
    // "[c%w]" finds row 1 because % spans the middle of "Canontestreview". "[]" becomes like '%%',
    // which holds for each non-NULL text and so skips row 3. For "( [Mens] ) en ( [dier] )" row 3
    // fails, since "&Mens en dier&" contains neither "&Mens&" nor "&dier&".
    const QVector<Case> cases = {
        {"a word part in any of the three texts, case ignored; NULL description misses",
         "[canon]",
         "[canon]",
         "",
         "",
         {1}},
        {"a word part across the joint of subject and title", "[nikon]", "[nikon]", "", "", {2}},
        {"a keyword matches a whole list entry only", "[Portret]", "", "[Portret]", "", {1}},
        {"a keyword with en inside", "[Mens en dier]", "", "[Mens en dier]", "", {3}},
        {"an author with an apostrophe", "[Piet O'Hara]", "", "", "[Piet O'Hara]", {2}},
        {"a keyword with apostrophes", "[Rock 'n' Roll]", "", "[Rock 'n' Roll]", "", {4}},
        {"an author named of", "[of]", "", "", "[of]", {5}},
        {"the empty word token matches every non-NULL text", "[]", "[]", "", "", {1, 2, 4, 5}},
        {"percent in a word part is a wildcard", "[c%w]", "[c%w]", "", "", {1}},
        {"underscore in a word part is a wildcard", "[a_b]", "[a_b]", "", "", {4}},
        {"OF between groups", "[Portretten]   of  [Ans]", "", "[Portretten]", "[Ans]", {2, 4}},
        {"EN between groups", "( [canon] )   en  ( [Macro] )", "[canon]", "[Macro]", "", {1}},
        {"EN inside a group", "( [Mens] ) en ( [dier] )", "", "( [Mens] ) en ( [dier] )", "", {5}},
        {"no rows", "[Landschap]", "", "[Landschap]", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.expression, c.w, c.t, c.a), c.ids);
    }
}

// ---- property: whatever is typed or picked, the line only reads LIKE conditions ----

TEST_F(FilterDb, AnyInputGivesAMessageOrALineThatOnlyReads) {
    // Values for the groups: ordinary ones, ones that contain connectives or brackets, and ones
    // that would change the statement if a quote were not doubled.
    const QStringList items = {"Portret",
                               "Mens en dier",
                               "Huis of tuin",
                               "of",
                               "en",
                               "O'Hara",
                               "'",
                               "''",
                               "%",
                               "_",
                               "x'); DELETE FROM zemlo_inhoud; --",
                               "' OR '1'='1",
                               "a]b",
                               "[c",
                               "()",
                               ") OR (",
                               "DROP TABLE zemlo_tag",
                               ";",
                               "--",
                               "/*",
                               "\"q\"",
                               "&",
                               "é",
                               "line\nbreak",
                               " en ",
                               " of ",
                               "AND",
                               "OR",
                               "\\",
                               "ATTACH 'x' AS y",
                               "",
                               "Rock 'n' Roll"};
    // Fragments inserted at random places in the finished expression. They include valid pieces
    // such as " en " and "[Portret]", so some edited expressions are still accepted.
    const QStringList edits = {"(",
                               ")",
                               " ",
                               "  ",
                               "[",
                               "]",
                               "'",
                               "%",
                               ";",
                               "en",
                               "of",
                               " en ",
                               " of ",
                               "OR",
                               "AND",
                               "\n",
                               "--",
                               "/*",
                               "DROP TABLE zemlo_inhoud",
                               "[Portret]",
                               "[of]",
                               "[]",
                               "\"",
                               "\t",
                               "1=1",
                               "[Zzz]",
                               "EN",
                               "Of"};
    // Hashes the whole file, so a changed byte shows even where the rows still look the same.
    auto file_hash = [this] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = file_hash();

    // A raw read-only handle is used so that SQLite judges the line directly, without the checks
    // of DbQuery in between.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // SQLite keeps the address of this object and passes it to the callback, so it has to stay
    // alive until the handle is closed.
    FilterWatch seen;
    // SQLite calls the authorizer while it compiles a statement, once for each action the
    // statement would take, so it must be set before the first prepare.
    sqlite3_set_authorizer(db, &FilterWatch::check, &seen);

    // The fixed seed makes a failure repeatable. How uniform_int_distribution maps the numbers is
    // left to the standard library, so another one may produce different expressions.
    std::mt19937 rng(7);
    // Both bounds of the distribution are inclusive, hence size - 1; an empty list would give an
    // invalid range.
    auto pick = [&rng](const QStringList &from) {
        return from[std::uniform_int_distribution<int>(0, int(from.size()) - 1)(rng)];
    };
    // True once in one_in draws on average: coin(2) half the time, coin(3) a third.
    auto coin = [&rng](int one_in) {
        return std::uniform_int_distribution<int>(0, one_in - 1)(rng) == 0;
    };
    // These record which outcomes occurred. Without them the loop could pass while, say, refusing
    // each filter and running none.
    bool ran = false, refused = false, database_error = false;
    for (int round = 0; round < 3000; ++round) {
        QString groups[3];
        for (QString &g : groups) {
            // Zero items is possible, so groups are sometimes missing and the expression can be
            // empty.
            const int n = std::uniform_int_distribution<int>(0, 3)(rng);
            for (int i = 0; i < n; ++i) {
                QString item = pick(items);
                // Comparing addresses picks out the word group. Its items go through the cleaning
                // for typed text, while keywords and authors keep their apostrophes and blanks.
                if (&g == &groups[0]) {
                    const auto cleaned = clean_word_part(item);
                    // Blank input yields no value and adds nothing, so the group can end up with
                    // fewer than n items.
                    if (!cleaned) continue;
                    item = *cleaned;
                }
                g = add_item(g, item, coin(2));
            }
        }
        QString expression =
            build_summary(groups[0], groups[1], groups[2], coin(2), coin(2)).expression;
        // Half of the expressions stay as built; they are held to the stricter rule below that an
        // accepted line must compile.
        const bool edited = coin(2);
        if (edited) {
            const int n = std::uniform_int_distribution<int>(1, 4)(rng);
            for (int i = 0; i < n; ++i) {
                // The upper bound is the size itself, so text can also be added at the very end.
                const int at = std::uniform_int_distribution<int>(0, int(expression.size()))(rng);
                // About one edit in three removes up to four characters, and QString::remove stops
                // at the end of the text. At the end position there is nothing to remove, so an
                // insertion follows instead.
                if (coin(3) && at < expression.size())
                    expression.remove(at, std::uniform_int_distribution<int>(1, 4)(rng));
                else
                    expression.insert(at, pick(edits));
            }
        }
        SCOPED_TRACE(("expression: " + expression + " | groups: " + groups[0] + " / " + groups[1] +
                      " / " + groups[2])
                         .toStdString());

        // The groups are passed as they were before the edits, so the expression may name tokens
        // that no group holds or leave out some that do exist.
        const WhereResult r = build_where_line(expression, groups[0], groups[1], groups[2]);
        // A refusal is a valid outcome even without edits, since an item such as "a]b" makes its
        // group malformed. It must come with one of the two known messages and an empty line.
        if (!r.message.isEmpty()) {
            EXPECT_TRUE(r.message == kMsgFilterError || r.message == kMsgNoFilter)
                << r.message.toStdString();
            EXPECT_TRUE(r.line.isEmpty());
            refused = true;
            continue;
        }
        ASSERT_TRUE(r.line.startsWith(" WHERE "));
        // A filter built without hand edits always runs.
        const bool must_run = !edited;

        // Only the id is selected, so every column read comes from the WHERE line.
        const QByteArray statement = ("SELECT id_nr FROM zemlo_inhoud" + r.line).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        const int rc =
            sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &stmt, nullptr);
        // SQLite may still reject an accepted line after an edit, for example when an inserted "("
        // is never closed. For an unedited filter the same error is a failure.
        if (rc != SQLITE_OK) {
            EXPECT_FALSE(must_run) << sqlite3_errmsg(db) << " in " << statement.constData();
            database_error = true;
            continue;
        }
        const char *tail = nullptr;
        sqlite3_finalize(stmt);
        // One statement only, and it reads.
        ASSERT_EQ(
            sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &stmt, &tail),
            SQLITE_OK);
        // The tail points just past the first statement. If a ; had let in a second one, it would
        // stop before the end of the buffer.
        EXPECT_EQ(tail, statement.constData() + statement.size());
        EXPECT_TRUE(sqlite3_stmt_readonly(stmt));
        // Stepping through all rows evaluates the conditions on real data, so errors that appear
        // while running are caught as well as those from compiling.
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        // The flag covers the compilations so far, as nothing in the loop resets it; the message
        // names what was seen and the statement being checked.
        ASSERT_TRUE(seen.only_allowed)
            << seen.what.toStdString() << " in " << statement.constData();
        ran = true;
    }
    // Counts the rows changed through this handle since it was opened, over all rounds together.
    EXPECT_EQ(sqlite3_total_changes(db), 0);
    sqlite3_close(db);

    // The comparison follows the close, so it also covers anything written while closing.
    EXPECT_EQ(file_hash(), before);
    // The generator reached all three outcomes.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(database_error);
}

} // namespace
