/*
 * Checks window placement, the text of the error report, and the boxes and tool tips that carry
 * outside text. The placement tests pass rectangles through fit_on_screen, and the extreme ones
 * first through layout_rect, which turns four 64-bit numbers into a rectangle. The text tests open
 * real message, question, error and password boxes and a real tool tip, then compare what is
 * displayed with the hostile text put in.
 */
#include <QElapsedTimer>
#include <QRect>
#include <QScreen>
#include <QToolTip>
#include <gtest/gtest.h>

#include <limits>

#include "gui_main.h"
#include "hostile_texts.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "platform/plain_text.h"
#include "qt_print.h"

using namespace zemlo;

namespace {

// The size is settled before the place. A wanted 300x200 first grows to the 880x610 minimum, and a
// width of 1019 wanted at x 1500 moves left to 1280 - 1019 = 261. Likewise a height of 689 at y
// 2000 ends at 1024 - 689 = 335. Where the minimum is larger than the screen, the minimum wins and
// the window starts at the screen's corner.
TEST(WindowPlacement, RestoredWindowsStayOnTheScreen) {
    struct Case {
        QRect wanted, available;
        QSize minimum;
        QRect result;
    };
    const QRect screen(0, 0, 1280, 1024);
    const QSize minimum(880, 610);
    const Case cases[] = {
        {{60, 50, 1000, 650}, screen, minimum, {60, 50, 1000, 650}},
        {{0, 0, 100000, 100000}, screen, minimum, {0, 0, 1280, 1024}},
        {{1500, 50, 1019, 689}, screen, minimum, {261, 50, 1019, 689}},
        {{60, 2000, 1019, 689}, screen, minimum, {60, 335, 1019, 689}},
        {{60, 50, 300, 200}, screen, minimum, {60, 50, 880, 610}},
        // a screen smaller than the window's least size: its top left corner stays reachable
        {{300, 300, 1019, 689}, {0, 0, 800, 600}, minimum, {0, 0, 880, 610}},
        // a second screen to the right of the first
        {{1500, 100, 1000, 650}, {1280, 0, 1920, 1080}, minimum, {1500, 100, 1000, 650}},
        {{100, 100, 1000, 650}, {1280, 0, 1920, 1080}, minimum, {1280, 100, 1000, 650}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fit_on_screen(c.wanted, c.available, c.minimum), c.result)
            << c.wanted.x() << "," << c.wanted.y() << " " << c.wanted.width() << "x"
            << c.wanted.height();
}

// A layout file may hold any number: the window still comes on the screen, whole where it fits.
TEST(WindowPlacement, LayoutNumbersOfAnySizeGiveAPlaceOnTheScreen) {
    const QRect screen(0, 0, 1280, 1024);
    // Smaller than the screen both ways, so a place that lies wholly on it exists for whatever is
    // wanted, and contains() can be demanded below.
    const QSize minimum(400, 300);
    // Held as 64-bit numbers so that huge * 4 in the table is a real value beyond int and not an
    // overflow.
    const qint64 huge = std::numeric_limits<int>::max(), tiny = std::numeric_limits<int>::min();
    const qint64 values[][4] = {
        {10, 5, tiny, 100},       {10, huge, 100, 100}, {huge, huge, huge, huge},
        {tiny, tiny, tiny, tiny}, {tiny, 10, huge, 10}, {huge * 4, -huge * 4, 500, 400},
        {60, 50, 1000, 650},
    };
    for (const auto &v : values) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3 %4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]).toStdString());
        const QRect wanted = layout_rect(v[0], v[1], v[2], v[3]);
        EXPECT_GE(wanted.width(), 0);
        EXPECT_GE(wanted.height(), 0);
        const QRect placed = fit_on_screen(wanted, screen, minimum);
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    }
    EXPECT_EQ(layout_rect(60, 50, 1000, 650), QRect(60, 50, 1000, 650));
    // Corners an int's width apart, either way round.
    for (const QRect &wanted : {QRect(QPoint(0, 755642416), QPoint(100, -1590677238)),
                                QRect(QPoint(-2000000000, 0), QPoint(2000000000, 10)),
                                QRect(QPoint(2000000000, 2000000000), QPoint(-2000000000, 0))}) {
        // These corners are valid ints, but the distance between them is not: from -2000000000 to
        // 2000000000 is 4000000001 columns, where an int ends at 2147483647. Placement must not
        // trust a width computed in int.
        const QRect placed = fit_on_screen(wanted, screen, minimum);
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    }
}

TEST(ErrorReport, AddsAFullStopOnlyWhenMissing) {
    EXPECT_EQ(error_report_text("no such table: zemlo_cover"), "no such table: zemlo_cover.");
    EXPECT_EQ(error_report_text("Klaar."), "Klaar.");
    // An empty text stays empty and does not become a lone full stop.
    EXPECT_EQ(error_report_text(""), "");
}

// Messages, questions and the error report carry names and texts from the archive and from
// files; each shows them as written.
TEST(PlainMessages, OutsideTextIsShownAsWritten) {
    for (const hostile::Text &t : hostile::texts()) {
        SCOPED_TRACE(t.what);
        // The question begins with the outside text and the other three put fixed words before it,
        // so both positions are covered. The lambdas refer to t and run within the same round of
        // the loop.
        const struct {
            const char *how;
            std::function<void()> show;
        } ways[] = {
            {"message", [&] { show_message("GEEN details voor: " + t.text); }},
            {"question",
             [&] {
                 ask_choice(t.text + "\nKies een map.", {"Kies", "Doorgaan"});
             }},
            {"error report", [&] { report_error("Niet gevonden: " + t.text); }},
            {"password", [&] { ask_password("Wachtwoord van \"" + t.text + "\":"); }},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.how);
            QElapsedTimer clock;
            clock.start();
            const hostile::Box box = hostile::next_box(way.show);
            // The box's text and format mean something once a box was shown, so the test stops
            // here if none was.
            ASSERT_TRUE(box.shown);
            EXPECT_TRUE(hostile::shows_within(box.text, box.format, t.text));
            EXPECT_LT(clock.elapsed(), 2000) << "a text far longer than a screen holds is cut";
        }
    }
}

// A tool tip made of outside text, on a real tip: shown as written, its line breaks kept, a line
// wider than the screen wrapped, and a text far longer than a screen holds cut.
TEST(PlainTooltip, ShowsTheTextAsWrittenWrappedAndCut) {
    QWidget owner;
    owner.show();
    // 19 characters repeated 200 times make one line of 3800, without a break of its own.
    const QString line = QStringLiteral("<b>woord</b> &amp; ").repeated(200);
    struct Case {
        const char *what;
        QString text;
    };
    const Case cases[] = {
        {"lines", "eerste <i>regel</i>\n  tweede regel\n\nvierde"},
        {"a long line", "kort\n" + line},
        {"a megabyte", hostile::megabyte()},
        {"pairs of code units", QStringLiteral("\U0001F4F7").repeated(60000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QToolTip::showText(owner.mapToGlobal(QPoint(5, 5)), plain_tooltip(c.text), &owner);
        ASSERT_TRUE(QToolTip::isVisible());
        const QString seen = hostile::shown(QToolTip::text());
        EXPECT_TRUE(hostile::literal(seen, c.text));
        EXPECT_LE(seen.size(), kShownTextLimit);
        // The camera sign takes two UTF-16 units, so a limit counted in units can fall between the
        // halves of one character.
        EXPECT_FALSE(seen.chopped(1).back().isHighSurrogate()) << "a character is split";
        for (QWidget *tip : QApplication::topLevelWidgets()) {
            // The tip's label is a private class of Qt, so it is found by its class name among the
            // top-level windows.
            if (!tip->inherits("QTipLabel") || !tip->isVisible()) continue;
            EXPECT_LE(tip->width(), tip->screen()->availableGeometry().width());
        }
        QToolTip::hideText();
    }
    EXPECT_TRUE(plain_tooltip({}).isEmpty()) << "no text, no tip";
}

} // namespace
