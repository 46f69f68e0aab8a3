/*
 * Checks how a grid's texts are wrapped, cut, measured and painted, and how the main window fills
 * and steers the two index grids. The first tests call the text functions directly, mostly with
 * made-up advances of 10 pixels a character, so that expected results can be worked out by hand.
 * The window tests write a small SQLite archive to a temporary directory, start the window on it
 * and then drive pages, buttons, headers and mouse events. Such a test must change the database
 * before start(), and it fills the first grid by switching to the filter page. In a grid, row 0
 * holds the captions and entries begin at row 2, while the view and its model count one row less,
 * because the captions are the horizontal header.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <random>

#include "app/zemlo_index_01.h"
#include "db/sql_lines.h"
#include "filter/zemlo_index_03.h"
#include "fixture_db.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "gui_main.h"
#include "main_window_fixture.h"
#include "platform/error_report.h"
#include "platform/form_support.h"

using namespace zemlo;

namespace {

// --- text logic, with every character 10 pixels wide ----------------------------------------

const CharAdvances &tens() {
    // The numbers are the advance of a character and the height of a line, both in pixels. The
    // object is static because tests keep its address in arrays and loop variables, so it has to
    // outlive the call.
    static const CharAdvances advances(10, 14);
    return advances;
}

// The usable width is the column width minus 5, so at 75 seven characters of 10 pixels fill a line
// exactly. A character outside the basic plane takes two QChars but one advance: at width 25 there
// are 20 pixels, which hold two of the three emoji.
TEST(WrapCellText, BreaksAtSpacesToTheColumnWidthMinusFive) {
    struct Case {
        QString text;
        int width;
        QString wrapped;
    };
    // Pairs of blanks are replaced in a single pass from left to right, so a run is halved and not
    // reduced to one. Three blanks give two, four give two, and "\r\n\r\n" counts as four blanks
    // and also leaves two.
    const Case cases[] = {
        {"", 100, ""},
        {"aaa bbb ccc", 75, "aaa bbb\nccc"},       // 70 pixels fit exactly
        {"aaa bbb ccc", 74, "aaa\nbbb\nccc"},      // 69 do not
        {"a\nb\r\nc  d    e", 1000, "a b c d  e"}, // breaks become spaces; "  " counts once
        {"a   b", 1000, "a  b"},
        {"abcdefghij", 55, "abcde\nfghij"}, // a word wider than the line is split
        {"ab abcdefghijkl", 55, "ab\nabcde\nfghij\nkl"},
        {"one\ntwo\nthree", 1000, "one two three"}, // its own breaks never survive
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 25,
         QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80")},
        {QString(1500, u'x'), 100000, QString(1000, u'x')},
        {QString("abc ").repeated(400), 45, QString("abc\n").repeated(250)}, // feeds count
        {"abc ", 1000, "abc "},
        {"  ab", 1000, " ab"},
        {"a  bcdefghijk", 55, "a\nbcdef\nghijk"},
        {"ab\ncdefghijkl mn", 55, "ab\ncdefg\nhijkl\nmn"},
        {"a\tb", 1000, "a\tb"},
        {"a\n\n\nb", 1000, "a  b"},
        {"a \nb", 1000, "a b"},
        {"a\r\n\r\nb", 1000, "a  b"},
        // the cut never leaves half a character
        {QString(999, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + "y", 100000,
         QString(999, u'x')},
    };
    for (const Case &c : cases) {
        // A text that is shared, one handed over (wrapped in its own buffer), and a view.
        QString handed = c.text;
        // Assigning a QString only shares its buffer. Detaching gives this copy a buffer of its
        // own, so the call that takes it by move can work in place while c.text stays intact for
        // the other calls and the messages.
        handed.detach();
        const std::string what = c.text.left(40).toStdString() + " @ " + std::to_string(c.width);
        // No text has -1 lines, so a wrap that forgot to report its count would be noticed.
        int lines = -1, handed_lines = -1;
        EXPECT_EQ(wrap_cell_text(c.text, c.width, tens(), &lines), c.wrapped) << what;
        EXPECT_EQ(wrap_cell_text(std::move(handed), c.width, tens(), &handed_lines), c.wrapped)
            << what;
        // the line count the wrap reports is that of its result
        EXPECT_EQ(lines, text_line_count(c.wrapped)) << what;
        EXPECT_EQ(handed_lines, lines) << what;
        EXPECT_EQ(wrap_cell_text(QStringView(c.text), c.width, tens()), c.wrapped) << what;
    }
}

// Wrapping twice equals wrapping once only while no word is split, since a line feed turns back
// into one blank. The narrowest width, 130, leaves 125 pixels or 12 characters, and the longest
// word, "excursie:", has 9. A longer word in this text would break the premise of the test.
TEST(WrapCellText, WrappingAgainGivesWhatAFreshWrapGives) {
    // What the re-measure after a column change relies on.
    const QString text = "Een idee voor de volgende excursie: kerken en musea. Ook de keuze van "
                         "lens en statief komt aan bod, met tips voor het licht.";
    // Every word fits the narrowest width, so no word is split.
    for (int first : {130, 160, 400})
        for (int second : {130, 250, 1000})
            EXPECT_EQ(wrap_cell_text(wrap_cell_text(text, first, tens()), second, tens()),
                      wrap_cell_text(text, second, tens()))
                << first << " then " << second;
}

// Uses a real font, and measures each line as a whole with QFontMetricsF where the wrap adds up
// the advances of single characters. The two sums may differ slightly, hence one pixel of
// tolerance in both directions.
TEST(WrapCellText, LinesFitTheFontAndAreFilledGreedily) {
    const QFont font = narrow_font(11);
    const CharAdvances &advances = char_advances(font);
    const QFontMetricsF metrics(font);
    const QString text = QString("Over de grenzen van de techniek en de vrijheid van de maker. "
                                 "Tips om ook bij slecht weer mooie foto's te maken. ")
                             .repeated(3);
    for (int width : {60, 150, 300}) {
        const QStringList lines = wrap_cell_text(text, width, advances).split(u'\n');
        // With a single line the check that the next word would not have fitted would never run,
        // so the text has to wrap at every width tried.
        ASSERT_GT(lines.size(), 1) << width;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(lines[i]), width - kWrapMargin + 1)
                << width << ": " << lines[i].toStdString();
            if (i + 1 < lines.size()) {
                // Takes the first word of the next line and puts it behind this one. If that were
                // clearly within the limit, the wrap would have broken too early.
                const QString longer = lines[i] + u' ' + lines[i + 1].section(u' ', 0, 0);
                EXPECT_GT(metrics.horizontalAdvance(longer), width - kWrapMargin - 1)
                    << width << ": the next word would have fitted on " << lines[i].toStdString();
            }
        }
        // Nothing may be lost or added: each feed stands where a blank stood, so joining with
        // blanks restores the text. This holds because the text has no word wider than a line and
        // stays far below the 1000-character cut. The trim drops the blank at its end.
        EXPECT_EQ(lines.join(u' ').trimmed(), text.trimmed()) << width;
    }
}

// The wrap's rules written the plain way, character by character, on the normalised text.
QString reference_wrap(QString text, int width, const CharAdvances &advances) {
    // The order matters. Line breaks become blanks first, so "\r\n" turns into two blanks that the
    // last replacement then joins into one. Joining first would leave both blanks in place.
    text.replace(u'\n', u' ')
        .replace(u'\r', u' ')
        .replace(QStringLiteral("  "), QStringLiteral(" "));
    // Widths are added up in the integer units of CharAdvances, which avoids rounding during the
    // sum. For a width below the margin the limit is negative: width 0 gives -5 pixels, and every
    // line then gets a single character.
    const qint64 limit = qint64(width - kWrapMargin) * CharAdvances::kUnitsPerPixel;
    QString out;
    // Both are positions in out, not in text, because added feeds make the two drift apart. A
    // last_space of -1 means the current line has no blank to break at.
    qsizetype line_start = 0, last_space = -1;
    // since_space is the width of what follows the last blank, which is what moves down when the
    // line breaks there. "aaa bbb" at width 74 has a limit of 69: the third b would reach 70, so
    // the blank becomes a feed and the new line starts at 20 pixels, the width of "bb".
    qint64 line_width = 0, since_space = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            last_space = out.size();
            since_space = 0;
            // A blank is added without testing the limit, so it may hang over the right edge and
            // never starts a line by itself. It turns into a feed only when a later character does
            // not fit.
            line_width += advances.unitsOf(u' ');
            out += u' ';
            continue;
        }
        // A surrogate pair is measured and copied as one character, so a break cannot fall inside
        // it. A lone half is handled like an ordinary character.
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qint64 a = pair ? advances.pairUnits(c, text[i + 1].unicode()) : advances.unitsOf(c);
        // The second condition lets the first character of a line through even if it is too wide.
        // Without it a width of 0 would put a feed before each first character and leave empty
        // lines.
        if (line_width + a > limit && out.size() > line_start) {
            // The comparison is strict because a blank at the very start of a line is no place to
            // break: turning it into a feed would leave an empty line.
            if (last_space > line_start) {
                out[last_space] = u'\n';
                line_start = last_space + 1;
                line_width = since_space;
                last_space = -1;
            }
            // Reached with the sum as the break above left it, so it splits a word that had no
            // blank before it and also one that is still too wide after moving down. "abcdefghij"
            // at width 55 has a limit of 50: the f would reach 60, giving "abcde" and "fghij".
            // since_space can stay as it is, because it is read again only after a new blank has
            // reset it.
            if (line_width + a > limit && out.size() > line_start) {
                out += u'\n';
                line_start = out.size();
                line_width = 0;
                last_space = -1;
            }
        }
        out += text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
        line_width += a;
        since_space += a;
    }
    // Cutting after the wrap makes the added feeds count towards the limit. With 999 letters and
    // an emoji, the cut at 1000 keeps the first half of the pair, which the next line removes, so
    // 999 characters remain.
    out.truncate(kCellTextLimit);
    if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1); // half a character
    return out;
}

// Compares the real wrap with reference_wrap on generated texts. The seed is fixed, so the texts
// are the same on each run, and a failure names the text number and the width needed to find it
// again.
TEST(WrapCellText, AgreesWithThePlainRulesOnManyTexts) {
    // Texts of words, runs of spaces, line breaks, tabs and characters outside the basic plane,
    // long enough to reach the 1000-character cut, at narrow and wide widths and in two fonts.
    std::mt19937 random(25);
    // The single blank is listed three times to make it more likely, which gives a fair mix of
    // separate words and of pieces glued into words too wide for a line.
    const QStringList pieces = {"a",
                                "lens",
                                "statief",
                                "foto's",
                                "Zemlo",
                                "grijs-kaart",
                                " ",
                                " ",
                                " ",
                                "  ",
                                "   ",
                                "\n",
                                "\r\n",
                                "\t",
                                "W",
                                "ijzer",
                                QString::fromUtf8("\xF0\x9F\x93\xB7"),
                                "supercalifragilistisch"};
    // The reference is used long after the temporary font is gone, so char_advances has to return
    // an object that does not depend on its argument staying alive.
    const CharAdvances &narrow = char_advances(narrow_font(11));
    int compared = 0;
    for (int t = 0; t < 400; ++t) {
        QString text;
        const int count = int(random() % (t % 4 == 0 ? 400 : 40));
        for (int k = 0; k < count; ++k)
            text += pieces[int(random() % pieces.size())];
        // Widths 0 and 12 leave less than one character of 10 pixels, so nearly every character
        // gets its own line. 3000 leaves room for 299 of them.
        for (int width : {0, 12, 55, 101, 250, 3000})
            for (const CharAdvances *advances : {&tens(), &narrow}) {
                const QString expected = reference_wrap(text, width, *advances);
                QString handed = text;
                handed.detach();
                int lines = -1;
                const QString wrapped = wrap_cell_text(std::move(handed), width, *advances, &lines);
                ASSERT_EQ(wrapped, expected) << t << " @ " << width;
                ASSERT_EQ(wrap_cell_text(text, width, *advances), expected) << t << " @ " << width;
                ASSERT_EQ(lines, text_line_count(expected)) << t << " @ " << width;
                ++compared;
            }
    }
    // Six widths times two fonts make 12 comparisons for each text. The count proves that the
    // loops really ran.
    EXPECT_EQ(compared, 400 * 12);
}

// The last argument of wrap_cell_text reports whether the caller must keep the original text. It
// becomes true when wrapping the result again could differ from wrapping the original, as after a
// split word, a run of more than two blanks, or the cut.
TEST(WrapCellText, SaysWhenItsResultCannotStandInForTheText) {
    struct Case {
        QString text;
        int width;
        bool needs_original;
    };
    // At width 55 "abcdefghij" becomes "abcde\nfghij", and a second wrap would read that feed as a
    // blank inside the word. "a   b" becomes "a  b", which a second wrap would shorten to "a b".
    const Case cases[] = {
        {"", 100, false},
        {"aaa bbb ccc", 75, false},
        {"a\nb\r\nc  d", 1000, false}, // breaks become spaces, "  " one: wrapped alike
        {"abcdefghij", 55, true},      // a split word would join with a blank
        {"ab abcdefghijkl", 55, true},
        {"a   b", 1000, true}, // three blanks leave two, which halve again
        {"a \r\nb", 1000, true},
        {"a    b", 1000, true},
        {QString("abc ").repeated(250), 1000, false}, // 1000 characters: nothing cut
        {QString("abc ").repeated(251), 1000, true},  // the last line needs what was cut
        {QString(1500, u'x'), 100000, true},
    };
    for (const Case &c : cases) {
        const std::string what = c.text.left(40).toStdString() + " @ " + std::to_string(c.width);
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails as well.
        bool needs = !c.needs_original;
        wrap_cell_text(c.text, c.width, tens(), nullptr, &needs);
        EXPECT_EQ(needs, c.needs_original) << what;
        QString handed = c.text;
        handed.detach();
        needs = !c.needs_original;
        wrap_cell_text(std::move(handed), c.width, tens(), nullptr, &needs);
        EXPECT_EQ(needs, c.needs_original) << what << " (handed over)";
    }

    // Whenever it does not ask for the text, wrapping its result again, at any width and in any
    // font, gives what a wrap of the text gives.
    std::mt19937 random(7);
    const QStringList pieces = {"a",
                                "lens",
                                "grijs-kaart",
                                " ",
                                "  ",
                                "   ",
                                "\n",
                                "\r\n",
                                "\t",
                                "Boekbespreking",
                                QString::fromUtf8("\xF0\x9F\x93\xB7")};
    const CharAdvances *fonts[] = {&tens(), &char_advances(narrow_font(11)),
                                   &char_advances(narrow_font(20))};
    const int widths[] = {0, 12, 55, 101, 250, 3000};
    int stood_in = 0;
    for (int t = 0; t < 300; ++t) {
        QString text;
        const int count = int(random() % (t % 5 == 0 ? 500 : 30));
        for (int k = 0; k < count; ++k)
            text += pieces[int(random() % pieces.size())];
        for (int width : widths) {
            for (const CharAdvances *font : fonts) {
                bool needs = true;
                const QString first = wrap_cell_text(text, width, *font, nullptr, &needs);
                // The promise covers only results that do not ask for the original, so the others
                // are skipped here.
                if (needs) continue;
                ++stood_in;
                for (int again : widths)
                    for (const CharAdvances *other : fonts)
                        ASSERT_EQ(wrap_cell_text(first, again, *other),
                                  wrap_cell_text(text, again, *other))
                            << t << " @ " << width << " then " << again;
            }
        }
    }
    // There are 300 x 6 x 3 = 5400 wraps. Without this lower bound, a wrap that always asked for
    // the original would pass with nothing compared.
    EXPECT_GT(stood_in, 300); // most wraps keep no original
}

TEST(CellTextHeight, CountsLinesAtEveryKindOfBreak) {
    struct Case {
        QString text;
        int height;
    };
    // The height is lines x 14 + 6, while an empty text gets the default height, here 21. A feed
    // at the very end opens no new line: "a\n" is one line, 20 high, and "a\n\n" is two, 34 high.
    // In the "\r\n" case the first pair sits at positions 7 and 8, across the border of a block of
    // eight, and must still count as one break.
    const Case cases[] = {
        {"", 21},
        {"a", 20},
        {"a\nb\nc", 48},
        {"a\r\nb", 34},
        {"a\rb", 34},
        {"a\n", 20},
        {"a\n\n", 34},
        {"\n", 20},
        // long enough to be counted eight characters at a time
        {QString("abcdefg\n").repeated(10) + "z", 11 * 14 + 6},
        {QString("abcdefg\r\n").repeated(5), 5 * 14 + 6},
        {QString(100, u'x'), 20},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell_text_height(c.text, 14, 21), c.height) << c.text.toStdString();
}

// A row grows only when it is lower than needed, and then gets 10 pixels more than needed. If it
// already has exactly the needed height it is left alone, so the extra 10 are not added again and
// again.
TEST(CalcRowHeight, RowsOnlyGrow) {
    struct Case {
        int current, needed, result;
    };
    const Case cases[] = {
        {21, 48, 58}, // three lines of 14: 3 x 14 + 6, plus 10
        {60, 48, 60},
        {48, 48, 48},
        {21, 20, 21},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grown_row_height(c.current, c.needed), c.result) << c.current << " " << c.needed;
}

TEST(CellTexts, ListsPagesAndIssueListItems) {
    // The first and the last character are dropped whatever they are, and each "&" left becomes a
    // line feed. That is why "a&b", stored without its outer signs, shows only a feed: a and b are
    // taken for the delimiters.
    const std::pair<QString, QString> lists[] = {{"&a&b&", "a\nb"},
                                                 {"", ""},
                                                 {"&", ""},
                                                 {"&a&", "a"},
                                                 {"a&b", "\n"},
                                                 {"&&", ""},
                                                 {"&a&&b&", "a\n\nb"},
                                                 {"&a\r\nb&c&", "a\r\nb\nc"}};
    for (const auto &[stored, shown] : lists) {
        int lines = -1;
        EXPECT_EQ(list_cell_text(stored, &lines), shown) << stored.toStdString();
        EXPECT_EQ(lines, text_line_count(shown)) << stored.toStdString();
    }

    // The two prefixes differ in length, six characters against five, so turning a list item back
    // into an issue name cannot simply cut a fixed number. The star goes with false; the issue
    // list test further on shows it at the issue that has no PDF.
    EXPECT_EQ(issue_list_item("Zemlo 5", true), "      Zemlo 5");
    EXPECT_EQ(issue_list_item("Zemlo 5", false), "  *  Zemlo 5");
    EXPECT_EQ(issue_of_list_item("  *  Zemlo 5"), "Zemlo 5");
    EXPECT_EQ(issue_of_list_item("      Zemlo 5"), "Zemlo 5");
    EXPECT_EQ(order_caption("Zemlo 9", "Zemlo 1"), "   Zemlo 9 ... Zemlo 1");
}

// Every text a cell or list shows is cut to a length the painter lays out at once.
TEST(CellTexts, HugeTextsAreCutWithoutSplittingACharacter) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString x998(998, u'x'), x999(999, u'x'), x1000(kCellTextLimit, u'x');
    // The limit counts QChars, not visible characters: an emoji takes two, so 500 of them fill the
    // 1000. A pair that would straddle the limit is dropped whole, leaving 999.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"Zemlo 12", "Zemlo 12"},
        {x1000, x1000},                  // exactly at the limit
        {x1000 + "y", x1000},            // one over
        {QString(1000000, u'x'), x1000}, // far over
        {x999 + emoji, x999},            // the pair across the cut goes whole
        {x999 + emoji + "z", x999},
        {x998 + emoji, x998 + emoji}, // a pair just within stays
        {x998 + emoji + "z", x998 + emoji},
        {emoji.repeated(600), emoji.repeated(500)},
    };
    for (const auto &[text, shown] : cases)
        EXPECT_EQ(cut_cell_text(text), shown) << text.size();

    // the keyword and author lists of the grids are cut the same way
    int lines = -1;
    EXPECT_EQ(list_cell_text("&" + x999 + emoji + "&a&", &lines), x999);
    EXPECT_EQ(lines, 1);
    // Each "ab" with its feed takes three characters: 333 of them make 999, and one "a" still
    // fits. This gives 333 full lines and a last one, 334 in all, so the count has to follow the
    // cut text and not the stored list.
    EXPECT_EQ(list_cell_text("&" + QString("ab&").repeated(400000), &lines),
              QString("ab\n").repeated(333) + "a");
    EXPECT_EQ(lines, 334);
}

// A search that keeps every row shows them in plain mode with the same texts and heights, and
// emptying it brings the covers' spans back; a part of the rows, in any order, is shown as asked.
TEST(IndexGridRows, EveryRowOrSomeShownFromKeptContents) {
    IndexGrid grid;
    // The tester listens to the model's signals and aborts the test when they do not match its
    // rows and columns. It has to exist before the grid is filled, to see every later change.
    QAbstractItemModelTester tester(grid.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.resize(800, 400);
    grid.setColCount(8);
    grid.setRowCount(6);
    {
        // The extra block ends the lock before the grid is shown and its contents are taken.
        const IndexGrid::UpdateLock lock(&grid);
        for (int row = 2; row < 6; ++row) {
            grid.setCell(4, row, QStringLiteral("titel %1").arg(row));
            grid.setRowHeight(row, 20 + row);
        }
        grid.setCellSpan(0, 2, 1, 2);
    }
    grid.show();
    QCoreApplication::processEvents();
    const IndexGridContents all = grid.contents();
    // Reads the heights from the view's own header and not from the grid's record, so the two
    // cannot drift apart unnoticed. View section 0 is grid row 1, hence the minus one.
    const auto view_heights = [&] {
        QVector<int> heights;
        for (int row = 1; row < grid.rowCount(); ++row)
            heights << grid.verticalHeader()->sectionSize(row - 1);
        return heights;
    };
    const QVector<int> heights = view_heights();
    ASSERT_EQ(grid.rowSpan(1, 0), 2);
    // A current cell is set on purpose, so that the checks after setRowsOf can tell that it was
    // cleared.
    grid.setCurrentIndex(grid.model()->index(3, 4));

    // Showing rows by number switches to plain mode: Tag becomes 10 and the merged cover cells
    // disappear, even when all rows are kept. setContents brings back both the spans and a Tag of
    // 0.
    grid.setRowsOf(all, {2, 3, 4, 5});
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.contents().cells, all.cells);
    EXPECT_EQ(grid.Tag, 10);
    EXPECT_EQ(grid.rowSpan(1, 0), 1) << "no covers in plain mode";
    EXPECT_EQ(view_heights(), heights);
    EXPECT_FALSE(grid.currentIndex().isValid());
    EXPECT_FALSE(grid.selectionModel()->hasSelection());

    grid.setContents(all);
    EXPECT_EQ(grid.Tag, 0);
    EXPECT_EQ(grid.rowSpan(1, 0), 2);
    EXPECT_EQ(view_heights(), heights);

    // The list names rows of the kept contents in the order wanted. Rows 5 and 3 land in rows 2
    // and 3 and bring their heights of 25 and 23 along; with the two rows above them, the count is
    // 4.
    grid.setRowsOf(all, {5, 3});
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.cell(4, 2), "titel 5");
    EXPECT_EQ(grid.cell(4, 3), "titel 3");
    EXPECT_EQ(view_heights(), QVector<int>({heights[0], 25, 23}));
    grid.setRowsOf(all, {2, 3, 4, 5});
    EXPECT_EQ(grid.contents().cells, all.cells);
    EXPECT_EQ(view_heights(), heights);
    grid.setContents(all);
    EXPECT_EQ(grid.rowSpan(1, 0), 2);
}

TEST(CellPainterLines, LineBreaksOnlyWhereTheColumnHonoursThem) {
    // cell_lines yields views into the text, so each line is copied to a QString before it is
    // compared.
    const auto lines = [](const QString &text, qreal width, bool word, bool breaks) {
        QStringList out;
        for (QStringView line : cell_lines(text, width, word, breaks, tens()))
            out << line.toString();
        return out;
    };
    EXPECT_EQ(lines("a b c", 35, true, false), QStringList({"a b", "c"}));
    EXPECT_EQ(lines("a\nb", 100, true, false), QStringList({"a\nb"})); // shown as "a b"
    EXPECT_EQ(lines("a\nb", 100, true, true), QStringList({"a", "b"}));
    EXPECT_EQ(lines("caption text", 30, false, false), QStringList({"caption text"}));
    EXPECT_EQ(lines("", 30, true, true), QStringList());

    EXPECT_EQ(text_extent(QStringLiteral("ab\nabcd"), true, tens()).width, 40);
    EXPECT_EQ(text_extent(QStringLiteral("ab\nabcd"), true, tens()).lines, 2);
    EXPECT_EQ(text_extent(QStringLiteral("ab\nabcd"), false, tens()).width, 70);
    struct Extent {
        QString text;
        bool line_breaks;
        qreal width;
        int lines;
    };
    // The width is that of the widest line and a break itself has none: "ab\r\nabc\n" is 30 wide
    // and has two lines. When breaks are not honoured, a feed is measured like a character, so
    // "a\n\nb" is one line, 40 wide.
    const Extent extents[] = {{"ab\r\nabc\n", true, 30, 2},
                              {"\n", true, 0, 1},
                              {"a\tb", true, 30, 1},
                              {"a\n\nb", true, 10, 3},
                              {"a\n\nb", false, 40, 1},
                              {"", true, 0, 0},
                              {QString::fromUtf8("x\xF0\x9F\x98\x80"), true, 20, 1}};
    for (const Extent &e : extents) {
        const TextExtent got = text_extent(e.text, e.line_breaks, tens());
        EXPECT_EQ(got.width, e.width) << e.text.toStdString() << " " << e.line_breaks;
        EXPECT_EQ(got.lines, e.lines) << e.text.toStdString() << " " << e.line_breaks;
        // Only with breaks honoured must the painter and the row height calculation agree on the
        // number of lines. Otherwise a row could be too low for what is drawn in it.
        if (e.line_breaks) {
            EXPECT_EQ(got.lines, text_line_count(e.text)) << e.text.toStdString();
        }
    }
}

TEST(CellPainterLines, ShowsWholeLinesAndEndsACutTextWithAnEllipsis) {
    struct Case {
        QString text;
        int width, height; // of the text box; a line is 14 high
        bool word_break, line_breaks, end_ellipsis;
        QStringList shown;
        bool cut;
    };
    const QString four = "aaa\nbbb\nccc\nddd";
    const QString e = QString(QChar(kEllipsis));
    // The number of lines is the height divided by 14, rounded down, but at least one: 55 gives
    // three and 10 still gives one. The ellipsis takes 10 pixels as well, so in a box 55 wide "aa
    // bb" at 50 loses its last letter to make room. The cut flag tells that whole lines were left
    // out; a single line shortened for its width does not set it.
    const Case cases[] = {
        {four, 100, 56, true, true, true, {"aaa", "bbb", "ccc", "ddd"}, false},
        {four, 100, 55, true, true, true, {"aaa", "bbb", "ccc" + e}, true}, // no half line
        {four, 100, 41, true, true, true, {"aaa", "bbb" + e}, true},
        {four, 100, 10, true, true, true, {"aaa" + e}, true}, // not even one: the first still
        {four, 100, 30, true, true, false, {"aaa", "bbb"}, true},
        {"aaa\nbbbb\ncc", 40, 28, true, true, true, {"aaa", "bbb" + e}, true}, // room for "..."
        {"aa bb cc dd", 55, 14, true, false, true, {"aa b" + e}, true},
        {"aa bb cc dd", 55, 28, true, false, true, {"aa bb", "cc dd"}, false},
        {"aa \ncc", 100, 14, true, true, true, {"aa" + e}, true},        // no blank before it
        {"abcdefghij", 55, 14, false, false, true, {"abcd" + e}, false}, // too wide, all there
        {"a\tb\nc", 100, 14, true, false, true, {"a b c"}, false},
        {QString::fromUtf8("x\xF0\x9F\x98\x80\xF0\x9F\x98\x80"),
         25,
         14,
         false,
         false,
         true,
         {"x" + e},
         false},
        {"", 100, 14, true, true, true, {}, false},
    };
    for (const Case &c : cases) {
        bool cut = !c.cut;
        EXPECT_EQ(shown_cell_lines(c.text, c.width, c.height, c.word_break, c.line_breaks,
                                   c.end_ellipsis, tens(), &cut),
                  c.shown)
            << c.text.toStdString() << " in " << c.width << " x " << c.height;
        EXPECT_EQ(cut, c.cut) << c.text.toStdString() << " in " << c.width << " x " << c.height;
    }
}

// --- the grids on the main window -----------------------------------------------------------

QString sql_text(const QString &value) {
    // A null QString becomes SQL NULL and an empty one becomes '', so a test row can hold either.
    // Quotes are doubled, as in kDescription, where "foto's" is written as 'foto''s'. The copy is
    // needed because replace works in place and value is const.
    return value.isNull() ? QStringLiteral("NULL")
                          : u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

const QString kLongKeyword = "Een heel lang trefwoord over macrofotografie";
const QString kDescription = "Over de grenzen van de techniek en de vrijheid van de maker. Met "
                             "een opdracht voor de volgende maand en tips om ook bij slecht weer "
                             "mooie foto's te maken.";

// Fixture for the window tests. It writes the archive but does not start the window: each test
// calls start() itself, so it can first set PDFs, queries or extra rows.
class GridTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Entries opened by a double click end up in a list as "name|page" instead of in a viewer.
        // The handler captures this object, so TearDown replaces it with an empty one before the
        // window is taken down.
        sinkEntries(
            [this](const QString &name, const QString &page) { opened << name + u'|' + page; });
        makeDatabase();
    }
    void TearDown() override {
        sinkEntries({});
        MainWindowTest::TearDown();
    }

    // Zemlo 1..3 have covers (Zemlo 3 newest); Zemlo 9 has entries but no cover.
    void makeDatabase() {
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec(fixture::kSchema);
        db.addCover("001", "Zemlo 1", fixture::jpeg(110, 150, Qt::red));
        db.addCover("002", "Zemlo 2", fixture::jpeg(110, 150, Qt::red));
        db.addCover("003", "Zemlo 3", fixture::jpeg(110, 150, Qt::red));
        const QString null;
        const QString long_text = QString("Een lange tekst\r\nmet  regels. ").repeated(400);
        struct Row {
            QString id, naam, van, tot, desc, tag;
        };
        // van and tot go into the statement unquoted, so "NULL" there is a real NULL. A tot of 0
        // or NULL marks a single page, shown as "3", while 5 and 6 are shown as "5-6". The tags
        // cover a normal list, a null, an empty text and one without its outer "&".
        const Row rows[] = {
            {"001", "Zemlo 1", "3", "0", "Kort.", "&Licht&"},
            {"001", "Zemlo 1", "5", "6", long_text, "&Lens&"},
            {"002", "Zemlo 2", "7", "0", "Kort nieuws.", null},
            {"003", "Zemlo 3", "3", "0", "Voorwoord.", "&a&b&"},
            {"003", "Zemlo 3", "4", "NULL", null, ""},
            {"003", "Zemlo 3", "12", "15", kDescription, "&" + kLongKeyword + "&"},
            {"009", "Zemlo 9", "1", "0", "Los nummer.", "&Portret&"},
            {"009", "Zemlo 9", "2", "0", "Ook los.", "a&b"},
        };
        // Numbers the entries 1 to 8 across all issues. The arg calls below fill the lowest free
        // placeholders first: names into %1 and %2, this number into %3, the rest into %4 to %7.
        // An id or name with a percent sign and a digit in it would be filled by a later call.
        int nr = 1;
        for (const Row &r : rows)
            db.exec(QStringLiteral("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, "
                                   "zemlo_van, zemlo_tot, zemlo_sub, zemlo_titel, zemlo_desc, "
                                   "zemlo_tag, zemlo_auteur) VALUES (%1, %2, %3, %4, %5, 'Sub', "
                                   "'Titel', %6, %7, '&Anna&')")
                        .arg(sql_text(r.id), sql_text(r.naam))
                        .arg(nr++)
                        .arg(r.van, r.tot, sql_text(r.desc), sql_text(r.tag)));
    }

    QStringList names(IndexGrid *grid) {
        QStringList out;
        for (int row = 2; row < grid->rowCount(); ++row)
            out << grid->cell(1, row) + u' ' + grid->cell(2, row);
        return out;
    }

    // The view's own idea of the merged cells of column 0, in program rows.
    QList<int> viewSpans(IndexGrid *grid) {
        QList<int> out;
        for (int row = 1; row < grid->rowCount(); ++row) {
            // A merged block is reported at its first row, and the loop then jumps over its other
            // rows. The result is a flat list of row and span: 2, 2, 4, 3, 8, 2 stands for rows
            // 2-3, 4-6 and 8-9, while row 7 stands alone and is not listed.
            const int span = grid->rowSpan(row - 1, 0);
            if (span > 1) {
                out << row << span;
                row += span - 1;
            }
        }
        return out;
    }

    static bool red(const QImage &shot, QPoint p) {
        // Uses thresholds and not pure red, because the covers are stored as JPEG, which changes
        // colours slightly.
        const QColor c = shot.pixelColor(p);
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }

    // Red pixels anywhere in column 0's cell of the row.
    int redInColumn0(IndexGrid *grid, int row) {
        // Pending layout and span changes must be handled before the picture is taken, or it would
        // show the old state.
        QCoreApplication::processEvents();
        const QImage shot = grid->viewport()->grab().toImage();
        // Clipping to the picture keeps a partly scrolled cell from asking for pixels outside it.
        const QRect cell = grid->cellRect(0, row) & shot.rect();
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += red(shot, {x, y});
        return count;
    }

    // The red 110 x 150 cover at its own size, centred in column 0's cell of the row (and cut
    // by it when taller): the corners of what shows of it are red, the cell's corners outside
    // it are not. Each point lies 3 pixels in from an edge, so rounding does not matter, while a
    // cover drawn at the cell's top left, stretched or shrunk, fails.
    void expectCoverCentred(IndexGrid *grid, int row) {
        QCoreApplication::processEvents();
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->cellRect(0, row);
        ASSERT_TRUE(shot.rect().contains(cell)) << row;
        ASSERT_GT(cell.width(), 110 + 20) << "the cell must tell the placements apart";
        // With a column 142 wide the cover starts 16 pixels in. In a row 60 high the top offset is
        // (60 - 150) / 2 = -45, so the cover sticks out above and below, and the intersection with
        // the cell is the part that can be seen.
        const QRect cover(cell.left() + (cell.width() - 110) / 2,
                          cell.top() + (cell.height() - 150) / 2, 110, 150);
        const QRect shown = (cover & cell).adjusted(3, 3, -3, -3);
        for (QPoint p : {shown.topLeft(), shown.topRight(), shown.bottomLeft(), shown.bottomRight(),
                         shown.center()})
            EXPECT_TRUE(red(shot, p))
                << "row " << row << " at " << p.x() - cell.left() << "," << p.y() - cell.top();
        const QRect corners = cell.adjusted(3, 3, -3, -3);
        for (QPoint p :
             {corners.topLeft(), corners.topRight(), corners.bottomLeft(), corners.bottomRight()}) {
            // A cell corner that falls inside the cover says nothing about the placement and is
            // skipped. The extra pixel allows for rounding.
            if (!cover.adjusted(-1, -1, 1, 1).contains(p)) {
                EXPECT_FALSE(red(shot, p))
                    << "row " << row << " at " << p.x() - cell.left() << "," << p.y() - cell.top();
            }
        }
    }

    void moveTo(IndexGrid *grid, int col, int row) {
        // The event is sent straight to the viewport and handled before the call returns, so a
        // test can check the cursor at once, wherever the real pointer is.
        const QPoint pos = grid->cellRect(col, row).center();
        QMouseEvent move(QEvent::MouseMove, pos, grid->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
    }

    // Grows over the whole test in the order of the double clicks; a test that checks a second
    // round clears it first.
    QStringList opened;
};

TEST_F(GridTest, FilterPageShowsEveryEntryWithCoversPerIssueBlock) {
    Tzemlo_index_input &w = start();
    QAbstractItemModelTester tester(ui.data->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ui.pagina->setCurrentWidget(ui.tab_filter);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    IndexGrid *grid = ui.data;

    EXPECT_EQ(names(grid), QStringList({"Zemlo 9 1", "Zemlo 9 2", "Zemlo 3 3", "Zemlo 3 4",
                                        "Zemlo 3 12-15", "Zemlo 2 7", "Zemlo 1 3", "Zemlo 1 5-6"}));
    EXPECT_EQ(grid->cell(1, 0), "deel");
    EXPECT_EQ(grid->cell(5, 1), "-");
    // Only the first row of each issue's block holds a number, its position in the issue list:
    // Zemlo 3 is 0 at row 4, Zemlo 2 is 1 at row 7 and Zemlo 1 is 2 at row 8. Row 2 starts the
    // block of Zemlo 9 but stays -1, because that issue has no place in the list.
    EXPECT_EQ(grid->rowIssue, QVector<int>({-1, -1, -1, -1, 0, -1, -1, 1, 2, -1}));
    // keyword lists one per line, as stored when the "&" around them is missing
    EXPECT_EQ(grid->cell(6, 4), "a\nb");
    EXPECT_EQ(grid->cell(6, 5), "");
    EXPECT_EQ(grid->cell(6, 7), "");
    EXPECT_EQ(grid->cell(6, 3), "\n");
    EXPECT_EQ(grid->cell(7, 2), "Anna");
    // a text of any length ends after 1000 characters, line feeds included
    EXPECT_EQ(grid->cell(5, 9).size(), kCellTextLimit);
    EXPECT_FALSE(grid->cell(5, 9).contains(u'\r'));
    EXPECT_FALSE(grid->cell(5, 9).contains("  "));
    EXPECT_EQ(grid->cell(5, 5), "");

    // the range of issue names on the order buttons
    EXPECT_EQ(ui.rdknop_desc->text(), "   Zemlo 9 ... Zemlo 1");
    EXPECT_EQ(ui.rdknop_asc->text(), "   Zemlo 1 ... Zemlo 9");

    // cover column: the cover's width plus 32
    EXPECT_EQ(grid->colWidth(0), 142);
    // column 6 fitted to its widest line, caption included, plus 10
    const QFontMetricsF metrics(grid->font());
    const int widest = qCeil(metrics.horizontalAdvance(kLongKeyword));
    EXPECT_NEAR(grid->colWidth(6), widest + 2 * 2 + 10, 2);
    // Here the caption is wider than the only author, "Anna", so the caption sets the width. The 4
    // is the 2 pixels of padding at each side, the 10 is the extra room.
    EXPECT_NEAR(grid->colWidth(7), qCeil(metrics.horizontalAdvance("Auteur(s)")) + 4 + 10, 2);
    // The fill must leave the database closed, so that the file is free between actions.
    EXPECT_FALSE(w.archive().DBconnect.Connected());
}

TEST_F(GridTest, HugeTextsAreShownCut) {
    {
        // A million characters each, one word: an issue name, a page, a description, a keyword
        // and an author list.
        const QString million = "replace(hex(zeroblob(500000)), '0', '%1')";
        fixture::Db db(dir.filePath("zemlo_db/zemlo_db.db"));
        db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
                "zemlo_sub, zemlo_titel, zemlo_desc, zemlo_tag, zemlo_auteur) VALUES ('004', " +
                million.arg('N') + ", 20, '12' || " + million.arg('p') + ", 0, 'Sub', 'Titel', " +
                million.arg('D') + ", '&' || " + million.arg('K') + " || '&', " + million.arg('A') +
                ")");
    }
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    IndexGrid *grid = ui.data;
    // The position of this issue depends on how the names sort, so its row is looked up by its
    // first letter.
    int row = 2;
    while (row < grid->rowCount() && !grid->cell(1, row).startsWith(u'N'))
        ++row;
    ASSERT_LT(row, grid->rowCount());
    EXPECT_EQ(grid->cell(1, row), QString(kCellTextLimit, u'N'));
    EXPECT_EQ(grid->cell(2, row), "12" + QString(kCellTextLimit - 2, u'p'));
    EXPECT_EQ(grid->cell(6, row), QString(kCellTextLimit, u'K'));
    EXPECT_EQ(grid->cell(7, row), QString(kCellTextLimit, u'A'));
    // A word wider than its column is broken over lines; the breaks count in the cell's limit.
    const QString description = grid->cell(5, row);
    EXPECT_EQ(description.size(), kCellTextLimit);
    EXPECT_GT(description.count(u'\n'), 10);
    EXPECT_EQ(QString(description).remove(u'\n'),
              QString(kCellTextLimit - description.count(u'\n'), u'D'));
    // Compares with an ordinary row: row 2, or row 3 if the huge entry itself is in row 2.
    EXPECT_GT(grid->rowHeight(row), grid->rowHeight(2 + (row == 2)));
    EXPECT_LE(grid->rowHeight(row), kMaxRowHeight);
}

TEST_F(GridTest, CoverModeMergesBlocksAndPlainModeMergesNothing) {
    Tzemlo_index_input &w = start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    w.resize(1200, 900);
    IndexGrid *grid = ui.data;
    // Three rows of 60 make a block of 180, which holds the whole cover of 150, while the single
    // row 7 shows only a slice. Both cases of expectCoverCentred are thus reached.
    for (int row = 2; row < grid->rowCount(); ++row)
        grid->setRowHeight(row, 60); // room to see the covers

    // cover mode: blocks of two and three merged, a block of one alone
    EXPECT_EQ(grid->cellSpan(0, 4), QSize(1, 3));
    EXPECT_EQ(grid->cellSpan(0, 7), QSize(1, 1));
    EXPECT_EQ(viewSpans(grid), QList<int>({2, 2, 4, 3, 8, 2}));
    expectCoverCentred(grid, 4);         // Zemlo 3, centred over its three rows
    expectCoverCentred(grid, 7);         // Zemlo 2, a single row lower than the cover
    EXPECT_EQ(redInColumn0(grid, 2), 0); // Zemlo 9 is not in the Issue list

    // init_data reads Tag to decide about covers, so it has to be set before the call. The fill
    // also resets the row heights, which is why they are set again afterwards.
    grid->Tag = 10;
    w.grids().init_data(grid, w.zemlo_Query);
    for (int row = 2; row < grid->rowCount(); ++row)
        grid->setRowHeight(row, 60);
    EXPECT_EQ(viewSpans(grid), QList<int>());
    EXPECT_EQ(grid->cellSpan(0, 4), QSize(1, 1));
    EXPECT_EQ(redInColumn0(grid, 4), 0);
    EXPECT_EQ(redInColumn0(grid, 7), 0);
    EXPECT_EQ(grid->rowIssue[4], 0); // the rows still know their issue
}

TEST_F(GridTest, RowsGrowToTheirTextAndTheRefreshButtonReWraps) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    IndexGrid *grid = ui.data;
    const int line = QFontMetrics(grid->font()).height();
    const int row = 6; // Zemlo 3 12-15
    ASSERT_EQ(names(grid)[row - 2], "Zemlo 3 12-15");

    // every row as tall as its tallest cell: lines x line height + 6, plus 10
    const auto lines = [&](int col) { return text_line_count(grid->cell(col, row)); };
    ASSERT_GE(lines(5), 2);
    EXPECT_EQ(grid->rowHeight(row), lines(5) * line + 6 + 10);
    EXPECT_EQ(grid->rowHeight(2), grid->defaultRowHeight()); // one line each
    EXPECT_EQ(grid->rowHeight(4), 2 * line + 6 + 10);        // keywords a and b
    EXPECT_EQ(grid->verticalHeader()->sectionSize(row - 1), grid->rowHeight(row));

    // the user narrows the description column: the button appears
    EXPECT_TRUE(ui.bt_refresh->isHidden());
    // Resizing the section in the header has the same effect as a drag by the user. The text is
    // not wrapped until the button is clicked, so the count taken just below is still the old one.
    grid->horizontalHeader()->resizeSection(5, 120);
    EXPECT_FALSE(ui.bt_refresh->isHidden());
    const int before = lines(5);
    QTest::mouseClick(ui.bt_refresh, Qt::LeftButton);
    EXPECT_TRUE(ui.bt_refresh->isHidden());
    EXPECT_GT(lines(5), before);
    const int tall = grid->rowHeight(row);
    EXPECT_EQ(tall, lines(5) * line + 6 + 10);
    EXPECT_EQ(grid->verticalHeader()->sectionSize(row - 1), tall);

    // widening gives fewer lines, the row keeps its height
    grid->horizontalHeader()->resizeSection(5, 900);
    QTest::mouseClick(ui.bt_refresh, Qt::LeftButton);
    EXPECT_EQ(lines(5), 1);
    EXPECT_EQ(grid->rowHeight(row), tall);

    // a column too narrow to show is hidden
    grid->horizontalHeader()->resizeSection(3, 6);
    EXPECT_EQ(grid->colWidth(3), 0);

    // an empty grid offers no refresh
    ui.pagina->setCurrentWidget(ui.tab_cover);
    ui.bt_refresh->hide();
    grid->horizontalHeader()->resizeSection(5, 300);
    EXPECT_TRUE(ui.bt_refresh->isHidden());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridTest, DoubleClickOpensTheEntrysIssueAtItsFirstPage) {
    Tzemlo_index_input &w = start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    IndexGrid *grid = ui.data;
    const auto dclick = [&](int col, int row) {
        double_click(grid->viewport(), grid->cellRect(col, row).center());
    };
    // Row 1 and the captions belong to no entry, so double clicks there must open nothing.
    dclick(3, 1);
    double_click(grid->horizontalHeader()->viewport(), grid->cellRect(3, 0).center());
    EXPECT_EQ(opened, QStringList());
    dclick(4, 6);
    dclick(6, 7);
    EXPECT_EQ(opened, QStringList({"Zemlo 3|12", "Zemlo 2|7"}));

    // the other grid uses its own rows
    opened.clear();
    ui.pagina->setCurrentWidget(ui.tab_index);
    // Item 0 stands for all issues and the others run from newest to oldest, so item 3 is Zemlo 1.
    // Its entries are in rows 2 and 3, and row 3 starts at page 5.
    ui.lijst_update->setCurrentRow(3); // Zemlo 1
    w.issue_page()->lijst_updateDblClick();
    double_click(ui.data1->viewport(), ui.data1->cellRect(2, 3).center());
    EXPECT_EQ(opened, QStringList({"Zemlo 1|5"}));
}

TEST_F(GridTest, PointerShowsAHandOverEntriesWhosePdfOpens) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    IndexGrid *grid = ui.data;
    ASSERT_EQ(issueNames(), QStringList({"Zemlo 3", "Zemlo 2", "Zemlo 1"}));
    // The flags follow the order of the issue names checked above, so the false belongs to Zemlo
    // 2.
    setPdfAvailability({true, false, true});
    const auto cursor = [&] { return grid->viewport()->cursor().shape(); };

    moveTo(grid, 3, 4);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    EXPECT_EQ(window->grids().hover_issue_name, "Zemlo 3");
    moveTo(grid, 3, 7); // Zemlo 2: no PDF
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    moveTo(grid, 3, 2); // Zemlo 9: not in the Issue list
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    moveTo(grid, 3, 1);
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    moveTo(grid, 3, 8);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);

    // within one issue the decision is not taken again
    setPdfAvailability({true, false, false});
    moveTo(grid, 3, 9);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    moveTo(grid, 3, 7);
    moveTo(grid, 3, 9);
    EXPECT_EQ(cursor(), Qt::ArrowCursor);

    // a page change forgets the decision
    moveTo(grid, 3, 4);
    ui.pagina->setCurrentWidget(ui.tab_index);
    EXPECT_EQ(window->grids().hover_issue_name, "");
}

TEST_F(GridTest, OrderButtonsReorderAndKeepAFilter) {
    Tzemlo_index_input &w = start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    IndexGrid *grid = ui.data;

    QTest::mouseClick(ui.rdknop_asc, Qt::LeftButton);
    EXPECT_EQ(w.zemlo_Query.SQL[2], sql::kOrderAsc);
    EXPECT_EQ(names(grid).value(0), "Zemlo 1 3");
    EXPECT_EQ(names(grid).value(names(grid).size() - 1), "Zemlo 9 2");
    QTest::mouseClick(ui.rdknop_desc, Qt::LeftButton);
    EXPECT_EQ(w.zemlo_Query.SQL[2], sql::kOrderDesc);
    EXPECT_EQ(names(grid).value(0), "Zemlo 9 1");

    // a filter result is re-ordered, still without covers
    w.zemlo_Query.SQL[1] = "WHERE zemlo_naam <> 'Zemlo 9'";
    grid->Tag = 10;
    QTest::mouseClick(ui.rdknop_asc, Qt::LeftButton);
    EXPECT_EQ(names(grid), QStringList({"Zemlo 1 3", "Zemlo 1 5-6", "Zemlo 2 7", "Zemlo 3 3",
                                        "Zemlo 3 4", "Zemlo 3 12-15"}));
    EXPECT_EQ(grid->Tag, 10);
    EXPECT_EQ(viewSpans(grid), QList<int>());

    // "Wis filter": everything again, covers back, in the chosen order
    ui.Wis_filter->show();
    QTest::mouseClick(ui.Wis_filter, Qt::LeftButton);
    EXPECT_EQ(w.zemlo_Query.SQL[1], sql::kWhereAll);
    EXPECT_EQ(w.zemlo_Query.SQL[2], sql::kOrderAsc);
    EXPECT_EQ(grid->Tag, 0);
    EXPECT_EQ(names(grid).size(), 8);
    // In ascending order the blocks are Zemlo 1 in rows 2-3, Zemlo 2 in row 4, Zemlo 3 in rows 5-7
    // and Zemlo 9 in rows 8-9.
    EXPECT_EQ(viewSpans(grid), QList<int>({2, 2, 5, 3, 8, 2}));
    EXPECT_FALSE(ui.Wis_filter->isHidden());
    EXPECT_TRUE(ui.bt_refresh->isHidden());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridTest, IssueListFillsTheSecondGridAndSteersTheFirst) {
    Tzemlo_index_input &w = start();
    setPdfAvailability({true, false, true});
    ui.pagina->setCurrentWidget(ui.tab_index);
    QStringList items;
    for (int i = 0; i < ui.lijst_update->count(); ++i)
        items << ui.lijst_update->item(i)->text();
    EXPECT_EQ(items,
              QStringList({"      ALLES", "      Zemlo 3", "  *  Zemlo 2", "      Zemlo 1"}));
    EXPECT_EQ(ui.data1->rowCount(), 2);

    // nothing selected: nothing happens
    w.issue_page()->lijst_updateDblClick();
    EXPECT_EQ(ui.data1->rowCount(), 2);

    // Goes through a real double click on the item, so the path from the list's signal to the
    // refilled grid is covered too.
    const auto choose = [&](int index) {
        QListWidgetItem *item = ui.lijst_update->item(index);
        double_click(ui.lijst_update->viewport(), ui.lijst_update->visualItemRect(item).center());
    };
    choose(0);
    EXPECT_EQ(names(ui.data1).size(), 8);
    EXPECT_EQ(names(ui.data1).value(0), "Zemlo 9 1");
    EXPECT_EQ(viewSpans(ui.data1), QList<int>({2, 2, 4, 3, 8, 2}));

    choose(2); // "  *  Zemlo 2"
    EXPECT_EQ(names(ui.data1), QStringList({"Zemlo 2 7"}));
    EXPECT_EQ(w.zemlo_Query.SQL[1], sql::kWhereNaam);
    EXPECT_EQ(w.zemlo_Query.param("NAAM"), "Zemlo 2");
    EXPECT_EQ(ui.data1->rowIssue, QVector<int>({-1, -1, 1}));

    // the next visit of the filter page shows what the issue list chose
    ui.pagina->setCurrentWidget(ui.tab_filter);
    EXPECT_EQ(names(ui.data), QStringList({"Zemlo 2 7"}));
    EXPECT_EQ(ui.data1->rowCount(), 2);
    EXPECT_EQ(ui.rdknop_desc->text(), "   Zemlo 2 ... Zemlo 2");
    EXPECT_TRUE(errors.isEmpty());
}

// Thousands of very tall rows (a crafted archive's huge keyword lists at a large font) once added
// up past what the view can hold and it showed nothing; a row's height is bounded.
TEST_F(GridTest, VeryTallRowsStillShow) {
    IndexGrid grid;
    grid.resize(800, 600);
    grid.setColCount(8);
    grid.setRowCount(5202);
    {
        const IndexGrid::UpdateLock lock(&grid);
        for (int row = 2; row < grid.rowCount(); ++row) {
            grid.setCell(3, row, QString::number(row));
            // 5200 rows of 700000 pixels would add up to 3640000000, above the 2147483647 that an
            // int can hold, and Qt keeps header positions in ints. Limiting each row keeps the sum
            // in range.
            grid.setRowHeight(row, 700000);
        }
    }
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_GT(grid.verticalHeader()->length(), 0);
    int col = -1, row = -1;
    const QRect first = grid.cellRect(3, 2);
    ASSERT_TRUE(first.height() > 0);
    ASSERT_TRUE(grid.cellAt(first.topLeft() + QPoint(2, 2), col, row));
    EXPECT_EQ(row, 2);
    // Model row 5000 is grid row 5001, the one asked for below.
    grid.scrollTo(grid.model()->index(5000, 3));
    QCoreApplication::processEvents();
    const QRect later = grid.cellRect(3, 5001);
    ASSERT_TRUE(grid.cellAt(later.topLeft() + QPoint(2, 2), col, row));
    EXPECT_EQ(row, 5001) << "the view reaches the rows far down";
}

TEST_F(GridTest, EmptyResultLeavesCaptionsAndDashes) {
    Tzemlo_index_input &w = start();
    // Set before the page is opened, because opening it runs the query.
    w.zemlo_Query.SQL[1] = "WHERE 0";
    ui.pagina->setCurrentWidget(ui.tab_filter);
    EXPECT_EQ(ui.data->rowCount(), 2);
    EXPECT_EQ(ui.data->cell(2, 0), "Pag.");
    // With no rows one name is "-" and the other is empty. The caption is three blanks, the first
    // name, " ... " and the second, and the two buttons swap the names.
    EXPECT_EQ(ui.rdknop_asc->text(), "   - ... ");
    EXPECT_EQ(ui.rdknop_desc->text(), "    ... -");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridTest, QueryErrorReachesTheReportAndTheProgramGoesOn) {
    Tzemlo_index_input &w = start();
    ui.pagina->setCurrentWidget(ui.tab_filter);

    w.zemlo_Query.SQL[1] = "WHERE no_such_column = 1";
    QTest::mouseClick(ui.rdknop_asc, Qt::LeftButton);
    // Besides the message, a failed query must leave three things in order: only the two top rows
    // in the grid, no wait cursor and a closed connection. The cleared filter below then proves
    // that the next query works again.
    EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"no such column: no_such_column"}));
    EXPECT_EQ(ui.data->rowCount(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w.archive().DBconnect.Connected());

    errors.clear();
    ui.Wis_filter->show();
    QTest::mouseClick(ui.Wis_filter, Qt::LeftButton);
    EXPECT_EQ(names(ui.data).size(), 8);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridTest, ErrorDuringAFillKeepsTheRowsFilledSoFar) {
    Tzemlo_index_input &w = start();
    // Without an order the rows come as stored, and the one at page 12 makes SQLite fail.
    w.zemlo_Query.SQL[1] = "WHERE abs(-9223372036854775796 - zemlo_van) > 0";
    w.zemlo_Query.SQL[2] = "";
    ui.pagina->setCurrentWidget(ui.tab_filter);
    EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"integer overflow"}));
    EXPECT_EQ(names(ui.data),
              QStringList({"Zemlo 1 3", "Zemlo 1 5-6", "Zemlo 2 7", "Zemlo 3 3", "Zemlo 3 4"}));
    // The view must show as many rows as were filled: row 1 and the five entries, and no empty
    // rows reserved for the rest.
    EXPECT_EQ(ui.data->verticalHeader()->count(), 6);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w.archive().DBconnect.Connected());

    errors.clear();
    ui.Wis_filter->show();
    // Clearing the filter resets only the WHERE part, so the order emptied above has to be put
    // back by hand.
    w.zemlo_Query.SQL[2] = sql::kOrderDesc;
    QTest::mouseClick(ui.Wis_filter, Qt::LeftButton);
    EXPECT_EQ(names(ui.data).size(), 8);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridTest, MaakFilterShowsTheFilterWindow) {
    Tzemlo_index_input &w = start();
    Tfilterform &filter = *w.filter_window();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    EXPECT_FALSE(filter.isVisible());
    QTest::mouseClick(ui.Maak_filter, Qt::LeftButton);
    // Can be checked right after the click because the handler returns while the window is still
    // open.
    EXPECT_TRUE(filter.isVisible());
    filter.hide();
}

TEST_F(GridTest, TextTallerThanItsCellEndsWithAnEllipsisOnTheLastWholeLine) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    IndexGrid *grid = ui.data;
    const QFontMetricsF metrics(grid->font());
    const int line = QFontMetrics(grid->font()).height();
    const QStringList words = {"een", "twee", "drie", "vier"};
    // Written straight into the cell, past the wrap and the row height calculation, so only
    // paintCell decides how many lines are shown.
    grid->setCell(5, 2, words.join(u'\n')); // four lines by its own line feeds
    const int width = 200;
    const auto dark = [](const QImage &image, int x, int y) {
        // A grey limit, because smoothed letters have pale edges that should not count as ink.
        return qGray(image.pixel(x, y)) < 160;
    };
    const auto ink = [&](const QImage &image, int left, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < image.width(); ++x)
                count += dark(image, x, y);
        return count;
    };
    for (int whole : {1, 2, 3}) {
        // Room for the whole lines and all but two pixels of the next.
        const int height = (whole + 1) * line - 2;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            grid->paintCell(5, 2, image.rect(), 0, painter);
        }
        const std::string what = std::to_string(whole) + " whole lines";
        EXPECT_EQ(ink(image, 0, whole * line, height), 0) << what << ": no part of the next line";
        for (int k = 0; k < whole; ++k) {
            // Past the end of the line's word (text starts 2 pixels in): the ellipsis, on the
            // last line only.
            const int end = 2 + int(std::ceil(metrics.horizontalAdvance(words[k]))) + 2;
            ASSERT_GT(ink(image, 0, k * line, (k + 1) * line), 0) << what << ", line " << k;
            if (k + 1 < whole)
                EXPECT_EQ(ink(image, end, k * line, (k + 1) * line), 0) << what << ", line " << k;
            else
                EXPECT_GT(ink(image, end, k * line, (k + 1) * line), 0) << what << ", line " << k;
        }
    }
}

TEST_F(GridTest, RefreshButtonsLeaveTheOrderCaptionsClear) {
    Tzemlo_index_input &w = start();
    w.resize(1019, 689); // the designed size
    ui.pagina->setCurrentWidget(ui.tab_filter);
    // Captions as long as a real archive gives them.
    ui.rdknop_desc->setText(order_caption("Special 12", "Zemlo 120"));
    ui.rdknop_asc->setText(order_caption("Zemlo 120", "Special 12"));
    ui.data->horizontalHeader()->resizeSection(5, 200);
    ASSERT_TRUE(ui.bt_refresh->isVisible());
    QCoreApplication::processEvents();

    // Every control of a band inside it, and none over another.
    const auto expect_apart = [](const QList<QWidget *> &band) {
        for (QWidget *control : band) {
            const std::string name = control->objectName().toStdString();
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << name << " lies outside its band";
            for (QWidget *other : band) {
                if (control != other) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << name << " covers " << other->objectName().toStdString();
                }
            }
        }
    };
    expect_apart({ui.Maak_filter, ui.Wis_filter, ui.Label2, ui.rdknop_asc, ui.rdknop_desc,
                  ui.bt_refresh, ui.Label13, ui.edit_font, ui.fontgrootte});
    // A size hint wider than the button means that the caption does not fit. Lying apart is not
    // enough if a caption is cut.
    for (QRadioButton *order : {ui.rdknop_asc, ui.rdknop_desc})
        EXPECT_LE(order->sizeHint().width(), order->width())
            << order->objectName().toStdString() << ": its caption is cut";

    ui.pagina->setCurrentWidget(ui.tab_index);
    ui.bt_refresh1->show();
    expect_apart(
        {ui.fontgrootte1, ui.edit_font1, ui.Label14, ui.bt_refresh1, ui.Label7, ui.Label8});
}

// --- re-wrapping ------------------------------------------------------------------------------

// Texts that wrapping can spoil: words wider than a line, their own line breaks, runs of
// blanks, more than 1000 characters, nothing at all.
const QString kWrapTexts[] = {
    "Boekbespreking",
    "een twee drie vier vijf zes zeven acht negen tien",
    "Fotografieverenigingsledenvergadering en verslag",
    "Regel een\nRegel twee\r\nRegel drie\n\nna een lege regel",
    "Dubbel  spatie, drie   en vier    blanco",
    QString("Een lange tekst met woorden. ").repeated(45),
    QString("Lang").repeated(300),
    "",
};
constexpr int kWrapTextCount = int(std::size(kWrapTexts));

// One issue whose entry at page p + 1 has the texts p, p + 2 and p + 5 of the table (counted
// round) as subject, title and description: every text once in each wrapped column.
class ReWrapTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QString entries;
        // The page equals the entry number plus one. The test relies on this to find, from the
        // page shown in a row, which texts belong to it.
        for (int p = 0; p < kWrapTextCount; ++p)
            entries += QStringLiteral("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, "
                                      "zemlo_van, zemlo_tot, zemlo_sub, zemlo_titel, zemlo_desc, "
                                      "zemlo_tag, zemlo_auteur) VALUES ('001', 'Zemlo 1', %1, "
                                      "%1, 0, %2, %3, %4, '&Licht&', '&Anna&');")
                           .arg(p + 1)
                           .arg(sql_text(original(3, p)), sql_text(original(4, p)),
                                sql_text(original(5, p)));
        writeArchive(1, entries);
    }
    static QString original(int col, int entry) {
        // The offsets differ, so a row has three different texts, and going round the table brings
        // each text into each column once. For entry 6 they are texts 6, 0 and 3.
        constexpr int kOffsets[] = {0, 2, 5};
        return kWrapTexts[(entry + kOffsets[col - 3]) % kWrapTextCount];
    }
};

TEST_F(ReWrapTest, CellsShowASingleWrapOfTheirOriginalTextAfterAnySequence) {
    start();
    ui.pagina->setCurrentWidget(ui.tab_filter);
    IndexGrid *grid = ui.data;
    ASSERT_EQ(grid->rowCount(), 2 + kWrapTextCount);

    // What each wrapped cell should show, and the row heights that follow from it: a row grows
    // to the lines of its tallest cell (columns 2 to 7) and never shrinks; a fill starts it anew.
    // A hidden column is not wrapped again, and a fill keeps its texts on one line.
    QMap<std::pair<int, int>, QString> shown;
    QVector<int> heights;
    // Finds the entry by its page and not by its row, so the check holds in whichever order the
    // rows come.
    const auto entry_of = [&](int row) { return grid->cell(2, row).toInt() - 1; };
    const auto wrapped = [&](bool fill) {
        const CharAdvances &advances = char_advances(grid->font());
        if (fill) heights.fill(grid->defaultRowHeight(), grid->rowCount());
        for (int row = 2; row < grid->rowCount(); ++row) {
            for (int col = 3; col <= 5; ++col) {
                const int width = grid->colWidth(col);
                // A column below the minimum width is skipped, except in a fill, which then wraps
                // it without a width limit.
                if (width >= kMinimumColWidth || fill)
                    shown[{col, row}] = wrap_cell_text(
                        original(col, entry_of(row)),
                        width >= kMinimumColWidth ? width : kUnlimitedWidth, advances);
            }
        }
        const int line = QFontMetrics(grid->font()).height();
        for (int row = 2; row < grid->rowCount(); ++row) {
            int needed = 0;
            for (int col = 2; col < 8; ++col) {
                // The three wrapped columns are taken from the expected texts and not from the
                // grid, so a wrong wrap cannot make a wrong row height look right.
                const QString text =
                    col >= 3 && col <= 5 ? shown[{col, row}] : grid->cell(col, row);
                const int lines = text_line_count(text);
                needed = qMax(needed, lines == 0 ? grid->defaultRowHeight() : lines * line + 6);
            }
            // With a line of 15 two lines need 36; a row of 21 becomes 46 and keeps that when a
            // later step needs only 40.
            if (heights[row] < needed) heights[row] = needed + 10;
        }
    };
    // A failing ASSERT in a lambda leaves only the lambda, so the loop over the steps has to ask
    // for fatal failures itself.
    const auto check = [&](const std::string &step) {
        for (int row = 2; row < grid->rowCount(); ++row) {
            for (int col = 3; col <= 5; ++col) {
                const QString &expected = shown[{col, row}];
                ASSERT_EQ(grid->cell(col, row), expected)
                    << step << ": column " << col << ", entry " << entry_of(row);
            }
            ASSERT_EQ(grid->rowHeight(row), heights[row]) << step << ": entry " << entry_of(row);
        }
    };
    wrapped(true);
    check("filled");

    struct Step {
        int widths[3];       // columns 3, 4 and 5, dragged by the user, then "Herteken indexgrid"
        int font = 0;        // a track bar position, or 0 to leave the font
        bool refill = false; // the order buttons fill the grid again
    };
    // Each step starts from what the one before left. Column 5 is hidden and shown again, and
    // column 3 stays hidden through a change of font and a refill before it returns at 150. The
    // fonts go up and down, which must not lower a row unless a refill comes in between.
    const Step steps[] = {
        {{120, 160, 250}, 15}, {{120, 160, 250}, 8},    {{120, 160, 0}},
        {{120, 160, 300}},     {{30, 40, 300}},         {{200, 400, 300}},
        {{200, 400, 300}, 6},  {{200, 400, 60}, 12},    {{6, 400, 60}},
        {{6, 400, 60}, 9},     {{6, 400, 60}, 0, true}, {{150, 150, 150}},
        {{40, 40, 40}, 15},    {{500, 500, 500}, 8},    {{500, 500, 500}, 0, true},
        {{110, 120, 130}, 7},
    };
    std::string done;
    for (const Step &s : steps) {
        bool resized = false;
        for (int k = 0; k < 3; ++k) {
            // A column dragged below the minimum width reports 0, so that is what it is compared
            // with. Sections that already have their width are left alone, as the refresh button
            // appears only after a real change.
            if (grid->colWidth(3 + k) != (s.widths[k] < kMinimumColWidth ? 0 : s.widths[k])) {
                grid->horizontalHeader()->resizeSection(3 + k, s.widths[k]);
                resized = true;
            }
        }
        if (resized) {
            ASSERT_TRUE(ui.bt_refresh->isVisible());
            QTest::mouseClick(ui.bt_refresh, Qt::LeftButton);
            wrapped(false);
        }
        if (s.font != 0) {
            // The track bar wraps the cells again by itself, without the refresh button. The
            // expected texts are worked out after it, because they read the grid's new font.
            ui.fontgrootte->setValue(s.font);
            wrapped(false);
        }
        if (s.refill) {
            QTest::mouseClick(ui.rdknop_asc, Qt::LeftButton);
            wrapped(true);
        }
        // Collects all steps taken so far, because a wrong cell may stem from an earlier step and
        // not from the last one.
        done += " " + std::to_string(s.widths[0]) + "/" + std::to_string(s.widths[1]) + "/" +
                std::to_string(s.widths[2]) + (s.font ? " font " + std::to_string(s.font) : "") +
                (s.refill ? " refilled" : "");
        check("after" + done);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
