/*
 * Tests the PDF viewer's plain functions first (page limits, hit stepping, zoom steps, spreads,
 * the lines of its settings files) and then the window itself. The window tests share a fixture
 * with a temporary program folder, a database and a twelve-page PDF, and errors, messages and
 * password questions go to its members instead of to boxes. A test makes the viewer, opens a file,
 * waits for the index and sends key, mouse and wheel events. What is painted is grabbed and
 * compared with QPdfDocument's own rendering. Pictures, index, hits and thumbnails arrive through
 * the event loop, so such checks poll with a time limit. A restart is played by destroying the
 * viewer and making another on the same folder.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include <poppler-qt6.h>

#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/settings_format.h"
#include "fixture_db.h"
#include "gui_main.h"
#include "hostile_texts.h"
#include "pdf_fixtures.h"
#include "platform/error_report.h"
#include "viewer/page_print.h"
#include "viewer/pdf_viewer.h"
#include "viewer/viewer_logic.h"

using namespace zemlo;

namespace {

// --- logic ---------------------------------------------------------------------------------

TEST(ViewerLogic, AnEntryLineKeepsItsRangeAndCutsAHugeTitle) {
    // Three spaces part the pages from the title. The fixture's marked() splits a line at exactly
    // these three spaces to get the title back, so a change of the separator has to be made in
    // both places.
    EXPECT_EQ(entry_item_text("2-4", "Redactioneel"), "2-4   Redactioneel");
    EXPECT_EQ(entry_item_text("3", "Twee\nregels"), "3   Twee regels");
    const QString line = entry_item_text("9", QString(1000000, u'w'));
    EXPECT_TRUE(line.startsWith("9   www"));
    EXPECT_LE(line.size(), 400);
    // A title cut in the middle of a character written as two code units loses all of it.
    const QString pairs = QString::fromUtf8("\U0001F4F7").repeated(200);
    // 200 of these characters are 400 code units, and with the four of "1   " the line would be
    // 404, over the limit of 400 checked above, so the title has to be cut. The unit before the
    // line's last one must not be the first half of a pair.
    const QString cut = entry_item_text("1", pairs);
    EXPECT_FALSE(cut.chopped(1).back().isHighSurrogate());
}

// Pages count from 1, so 0 and negative numbers give 1 and numbers past the end give the last
// page. A document without pages has no valid page: the answer is then 0, which a plain clamp
// between 1 and 0 could not give.
TEST(ViewerLogic, PagesAskedForAreKeptWithinTheDocument) {
    struct Case {
        int page, count, shown;
    };
    for (const Case &c :
         {Case{5, 60, 5}, Case{0, 60, 1}, Case{-3, 60, 1}, Case{1, 60, 1}, Case{60, 60, 60},
          Case{61, 60, 60}, Case{1000000, 60, 60}, Case{1, 1, 1}, Case{3, 0, 0}})
        EXPECT_EQ(clamp_page(c.page, c.count), c.shown) << c.page << " of " << c.count;
}

// current is the 0-based index of the hit, -1 for none, while the text counts from 1: index 1 of 3
// reads "2 van 3". A single hit is shown without its place, and an index past the end (5 of 3)
// falls back to the bare count.
TEST(ViewerLogic, SearchStatusCountsTheHits) {
    struct Case {
        int count, current;
        const char *text;
    };
    for (const Case &c :
         {Case{0, -1, "Niet gevonden"}, Case{1, 0, "1 treffer"}, Case{1, -1, "1 treffer"},
          Case{3, -1, "3 treffers"}, Case{3, 1, "3 treffers (2 van 3)"}, Case{3, 5, "3 treffers"}})
        EXPECT_EQ(search_status_text(c.count, c.current), c.text);
}

TEST(ViewerLogic, SearchStepsFromTheHitOrThePageShownAndWrap) {
    const QVector<int> pages = {2, 2, 5, 9}; // the page of each hit, 0-based
    struct Case {
        int current, shown;
        bool forward;
        int next;
        const char *why;
    };
    // The answer is an index into pages, not a page. A current hit counts as the starting point
    // only while its page is the one shown. With hit 1 (page 2) current but page 7 shown, a step
    // forward looks for the first hit at or after 7 and gives index 3 (page 9). Stepping on from
    // the hit itself would give index 2 (page 5) and throw the reader back.
    const Case cases[] = {
        {-1, 0, true, 0, "first hit at or after the page"},
        {-1, 2, true, 0, "the page's own first hit"},
        {-1, 3, true, 2, "skips pages without hits"},
        {-1, 10, true, 0, "past the last hit: wraps to the first"},
        {-1, 6, false, 2, "backwards: last hit at or before the page"},
        {-1, 2, false, 1, "backwards on a page with two hits: its last"},
        {-1, 1, false, 3, "before the first hit: wraps to the last"},
        {0, 2, true, 1, "from a hit: the next one on the same page"},
        {1, 2, true, 2, "from a hit: the next page with hits"},
        {3, 9, true, 0, "from the last hit: wraps"},
        {0, 2, false, 3, "backwards from the first hit: wraps"},
        {1, 7, true, 3, "paged away from the hit: from the page shown"},
        {2, 1, false, 3, "paged away backwards before every hit: wraps"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(next_hit(pages, c.current, c.shown, c.forward), c.next) << c.why;
    // Without hits there is nothing to wrap to, so the answer is -1, also when an index from an
    // earlier search (2 below) is still passed in.
    EXPECT_EQ(next_hit({}, -1, 0, true), -1);
    EXPECT_EQ(next_hit({}, 2, 0, false), -1);
}

TEST(ViewerLogic, ZoomStepsStayWithinTheViewsRange) {
    struct Case {
        double from;
        bool in;
        double to;
    };
    for (const Case &c : {Case{1.0, true, 1.25}, Case{1.0, false, 0.8}, Case{7.0, true, 8.0},
                          Case{8.0, true, 8.0}, Case{0.11, false, 0.1}, Case{0.0, true, 1.25},
                          Case{-2.0, false, 0.8}, Case{std::nan(""), true, 1.25}})
        EXPECT_DOUBLE_EQ(zoom_step(c.from, c.in), c.to) << c.from << (c.in ? " in" : " out");
}

// One number per line, in the order of the struct's fields. The position of a line is its meaning,
// so a field put in between would make files written earlier read wrongly.
TEST(ViewerLogic, LayoutLinesReadBackAndADamagedLineIsNamed) {
    const ViewerLayout layout{40, 30, 900, 600, 0, 175, 280};
    const QStringList lines = viewer_layout_lines(layout);
    EXPECT_EQ(lines, QStringList({"40", "30", "900", "600", "0", "175", "280"}));
    EXPECT_EQ(read_viewer_layout(lines), layout);
    // Lines after the seventh are ignored, so a longer file still gives the same layout.
    EXPECT_EQ(read_viewer_layout(lines + QStringList{"later lines are passed over"}), layout);

    struct Case {
        int line; // 0-based; -1: the file ends before the last line
        const char *value;
        const char *message;
    };
    // Lines are counted from 0 in the table and from 1 in the messages: a bad value at index 2 is
    // reported as "regel 3". An empty line is reported as not a whole number, and a file that ends
    // early names the first line it lacks.
    const Case cases[] = {
        {2, "abc", "Instellingenbestand, regel 3: \"abc\" is geen geheel getal"},
        {0, "", "Instellingenbestand, regel 1: \"\" is geen geheel getal"},
        {3, "0", "Instellingenbestand, regel 4: 0 ligt niet tussen 1 en 100000"},
        {4, "3", "Instellingenbestand, regel 5: 3 ligt niet tussen 0 en 2"},
        {4, "-1", "Instellingenbestand, regel 5: -1 ligt niet tussen 0 en 2"},
        {5, "5", "Instellingenbestand, regel 6: 5 ligt niet tussen 10 en 800"},
        {5, "801", "Instellingenbestand, regel 6: 801 ligt niet tussen 10 en 800"},
        {6, "-1", "Instellingenbestand, regel 7: -1 ligt niet tussen 0 en 100000"},
        {-1, nullptr, "Instellingenbestand is onvolledig: regel 7 ontbreekt"},
    };
    for (const Case &c : cases) {
        QStringList damaged = lines;
        if (c.line < 0)
            damaged.removeLast();
        else
            damaged[c.line] = c.value;
        try {
            read_viewer_layout(damaged);
            // Reached when nothing was thrown. A try block is used because the message's exact
            // text matters here, and EXPECT_THROW checks the type alone.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const SettingsError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The edges of every range are accepted.
    EXPECT_NO_THROW(read_viewer_layout({"-5", "-5", "1", "100000", "2", "10", "0"}));
    // Width, height and index width go up to 100000, the mode from 0 to 2 and the sixth number
    // from 10 to 800. The line above has -5 for the place: a window may start left of or above the
    // screen's origin, so negative numbers are valid there, while a width of 0 is refused.
    EXPECT_NO_THROW(read_viewer_layout({"0", "0", "100000", "1", "1", "800", "100000"}));
}

// Five more places than the limit are remembered, so the oldest five fall off the end. The last
// one added, number kPlacesKept + 4, is then at the front.
TEST(ViewerLogic, ReadingPlacesKeepTheLatestFirstAndReadBack) {
    Reading reading;
    for (int i = 0; i < kPlacesKept + 5; ++i)
        remember_place(reading, {QStringLiteral("Zemlo %1").arg(i), "p.pdf", {}, i + 1});
    // Remembering one more name puts it in front and keeps the length at the limit. The newest of
    // the loop therefore moves from place 0 to place 1, and looking the name up gives the new page
    // 9.
    remember_place(reading, {"Zemlo 30", "z.pdf", "Portfolio", 9});
    ASSERT_EQ(reading.places.size(), kPlacesKept);
    EXPECT_EQ(reading.places.front(), (ReadingPlace{"Zemlo 30", "z.pdf", "Portfolio", 9}));
    EXPECT_EQ(reading.places[1].name, QStringLiteral("Zemlo %1").arg(kPlacesKept + 4));
    EXPECT_EQ(place_of(reading, "Zemlo 30")->page, 9);
    EXPECT_EQ(place_of(reading, "Zemlo 0"), nullptr) << "the oldest went";
    // Tabs and line ends of outside names stay within their field.
    reading.layout = PageLayout::Spreads;
    remember_place(reading, {"Zemlo\t1\n2", "a\tb.pdf", "Titel\r\nmet regels", 4});
    const QStringList lines = reading_lines(reading);
    EXPECT_EQ(lines[0], "2");
    // The fields are page, name, file and title with a tab between them, one place per line. A tab
    // or line end inside a name would add a field or a line when read back, so each such character
    // becomes one space: "\r\n" turns into two.
    EXPECT_EQ(lines[1], "4\tZemlo 1 2\ta b.pdf\tTitel  met regels");
    const Reading back = read_reading(lines);
    // Reading the lines gives back the layout as well, which stands on the first line as a number;
    // Spreads is 2.
    EXPECT_EQ(back.layout, PageLayout::Spreads);
    EXPECT_EQ(back.places.size(), kPlacesKept);
    EXPECT_EQ(back.places[1], reading.places[1]);
    EXPECT_EQ(place_text(back.places[1]), "Zemlo 30, p. 9 \u2013 Portfolio");
    // Without a title the dash goes too, so nothing trails after the page.
    EXPECT_EQ(place_text({"Zemlo 2", "x", "", 1}), "Zemlo 2, p. 1");
    for (const QStringList &damaged :
         {QStringList{"3"}, QStringList{"1", "0\tZemlo 1\tp.pdf"}, QStringList{"1", "2\tZemlo 1"},
          QStringList{"1", "2\t\tp.pdf"}, QStringList{}}) {
        // In order: a layout number past 2, a page 0, a line without its file, an empty name, and
        // no lines at all, not even the layout. A single damaged place refuses the whole list, so
        // a caller gets a complete reading or an error.
        EXPECT_THROW(read_reading(damaged), SettingsError) << damaged.join('|').toStdString();
    }
    // An empty line is passed over, and a place of three fields is accepted: the title is
    // optional, the page, name and file are not.
    EXPECT_TRUE(read_reading({"0", "", "3\tZemlo 1\tp.pdf"}).places.size() == 1);
}

// With 0-based numbers the cover is 0 and a left page is odd: 1|2, 3|4 and so on. Equal left and
// right mean a page standing alone, as the cover does, and as the last page does when its partner
// would lie past the end: in 12 pages index 11 would pair with 12, which does not exist.
TEST(ViewerLogic, SpreadsPairEvenAndOddPagesAfterTheCover) {
    struct Case {
        int page, count, left, right; // 0-based
    };
    for (const Case &c :
         {Case{0, 12, 0, 0}, Case{1, 12, 1, 2}, Case{2, 12, 1, 2}, Case{3, 12, 3, 4},
          Case{11, 12, 11, 11}, Case{10, 12, 9, 10}, Case{0, 1, 0, 0}, Case{1, 2, 1, 1}})
        EXPECT_EQ(spread_of(c.page, c.count), std::pair(c.left, c.right))
            << c.page << " of " << c.count;
    struct Step {
        int page, count;
        bool forward;
        int to; // 1-based
    };
    // A step goes from spread to spread and lands on the left page. From page 3, the right half of
    // 2|3, it goes on to 4 and back to 1; from 12, alone at the end, back to 10. At either end the
    // page stays where it is, and a document without pages gives 0.
    for (const Step &s :
         {Step{1, 12, true, 2}, Step{2, 12, true, 4}, Step{3, 12, true, 4}, Step{11, 12, true, 12},
          Step{12, 12, true, 12}, Step{4, 12, false, 2}, Step{3, 12, false, 1},
          Step{1, 12, false, 1}, Step{12, 12, false, 10}, Step{1, 0, true, 0}})
        EXPECT_EQ(spread_step(s.page, s.count, s.forward), s.to)
            << s.page << (s.forward ? " on" : " back");
}

// --- fixtures --------------------------------------------------------------------------------

void write_pdf(const QString &path, int pages, const std::function<void(QPainter &, int)> &draw) {
    // ASSERT_TRUE returns from this helper alone, so after a failure here the calling test still
    // runs on. The macro needs a function that returns void, which is why these writers give
    // nothing back.
    ASSERT_TRUE(written_pdf(path, pages, draw));
}

// Sizes are in pixels of the painted page, not in points of a font, and the place given is the
// left end of the baseline, so letters stand above it. Tests that select text use the same numbers
// as page coordinates: a word drawn at height 200 with 24 pixels is dragged over from about 178 to
// 206.
void draw_text(QPainter &painter, int pixels, QPoint at, const QString &text) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.drawText(at, text);
}

// Twelve pages, each with its number in large figures; "diafragma" once on page 4 and twice on
// page 9.
void write_magazine(const QString &path) {
    // The large figure makes two pages differ in many pixels. expect_picture_of_page depends on
    // that when it demands that the view does not match a neighbouring page.
    write_pdf(path, 12, [](QPainter &painter, int page) {
        draw_text(painter, 20, {40, 50}, QStringLiteral("Blad %1").arg(page));
        draw_text(painter, 160, {60, 330}, QString::number(page));
        if (page == 4) draw_text(painter, 18, {40, 480}, QStringLiteral("open diafragma"));
        if (page == 9) {
            draw_text(painter, 18, {40, 420}, QStringLiteral("diafragma acht"));
            draw_text(painter, 18, {40, 520}, QStringLiteral("klein diafragma"));
        }
    });
}

// Uses EXPECT_TRUE because ASSERT_TRUE cannot stand in a function that returns a value. A file
// that does not open is noted as a failure and gives empty bytes.
QByteArray file_bytes(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Opening for writing alone empties a file that was there, and QFile closes the file when it goes
// out of scope, so the bytes are on disk on return. Empty bytes make a file of length 0, which one
// of the tests needs.
void write_bytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Pixels differing by more than a quarter of the grey scale, over the part both images cover.
int differing_pixels(const QImage &a, const QImage &b) {
    // Both are brought to one byte per pixel first, so a grabbed window and a rendered page can be
    // compared whatever their formats. Sizes are not compared: a strip that one image has and the
    // other lacks is not counted, so callers cut both to the same rectangle.
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    int count = 0;
    for (int y = 0; y < qMin(ga.height(), gb.height()); ++y) {
        // Rows are fetched one by one since QImage may pad the end of a row; running through the
        // bytes as one block would drift out of step.
        const uchar *la = ga.constScanLine(y), *lb = gb.constScanLine(y);
        for (int x = 0; x < qMin(ga.width(), gb.width()); ++x)
            count += std::abs(la[x] - lb[x]) > 64;
    }
    return count;
}

const QString kZemlo120 = QStringLiteral("Zemlo 120");
// Quotes in a name must reach the query as a value.
const QString kZemlo7 = QStringLiteral("Zemlo 7");
// The row in SetUp spells these apostrophes doubled, as an SQL literal needs. The tests pass the
// name as it stands here.
const QString kLente = QStringLiteral("Zemlo 12 'Lente'");

// Each test has its own program folder (bin/ with par/), database and PDFs.
class ViewerTest : public testing::Test {
  protected:
    // The order matters. The archive derives its paths from the folder, the database needs the
    // archive's file name, and the sinks must stand before a test calls make(), because building a
    // viewer already reads its settings files and can report an error.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("bin/par");
        archive = std::make_unique<Archive>(derive_paths(dir.filePath("bin/zemlo_index")),
                                            dir.filePath("zemlo_db/zemlo_db.db"));
        fixture::Db db(archive->DBconnect.DatabaseName);
        db.exec(fixture::kSchema);
        // Listed by first page; "x" is no page and sorts after the numbers.
        db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot, "
                "zemlo_titel) VALUES "
                "('120', 'Zemlo 120', 1, 1, 0, 'Voorplat'),"
                "('120', 'Zemlo 120', 2, 2, 4, 'Redactioneel'),"
                "('120', 'Zemlo 120', 3, 3, NULL, 'Kort nieuws'),"
                "('120', 'Zemlo 120', 4, 5, 9, 'Portfolio'),"
                "('120', 'Zemlo 120', 5, 8, 0, 'Interview'),"
                "('120', 'Zemlo 120', 6, 11, 14, 'Techniek'),"
                "('120', 'Zemlo 120', 7, 'x', 0, 'Zonder pagina'),"
                "('119', 'Zemlo 119', 8, 6, 0, 'Ander nummer'),"
                "('012', 'Zemlo 12 ''Lente''', 9, 2, 3, 'Voorjaar');");
        // Kept as a member because nearly the whole fixture works on it: tests open it, cut it
        // into damaged files and load it a second time to compare pictures.
        magazine = dir.filePath("Zemlo 120.pdf");
        write_magazine(magazine);
        // From here on an error or message lands in a list instead of opening a box that would
        // wait for a click. The lambdas hold this, so they must not outlive the fixture object;
        // TearDown takes them away again.
        set_error_sink([this](const QString &m) { errors << m; });
        set_message_sink([this](const QString &m) { messages << m; });
        set_password_answer([this](const QString &asked) -> std::optional<QString> {
            password_prompts << asked;
            // An empty list of answers plays the user pressing Cancel. Otherwise answers are used
            // up in order, so a test can give a wrong password first and the right one next, and
            // password_prompts records each question either way.
            if (passwords.isEmpty()) return std::nullopt; // cancelled
            return passwords.takeFirst();
        });
    }
    void TearDown() override {
        // The viewer goes first, while the sinks still lead to living members, so what it reports
        // on its way out is caught. After that the sinks are cleared.
        viewer.reset();
        set_error_sink({});
        set_message_sink({});
        set_password_answer({});
        // The print answers are set by the tests themselves and refer to local variables of the
        // test body, which are gone by now.
        set_print_answer({});
    }

    // The new viewer is built before the assignment destroys the old one. What the old one does
    // when it goes would therefore come after the new one has read its settings, so tests that
    // play a restart call viewer.reset() first.
    PdfViewer &make() {
        viewer = std::make_unique<PdfViewer>(*archive);
        return *viewer;
    }

    // Opens and waits until the window takes keys and shows the index beside the page, as a
    // user's window does a moment after it is shown.
    void open(const QString &path, const QString &name, int page) {
        viewer->open_pdf(path, name, page);
        // A file that cannot be shown leaves a new viewer hidden, and a hidden window does not
        // become active. Waiting then would end in a failure, while the test wants to look at the
        // refusal.
        if (viewer->isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
            EXPECT_TRUE(QTest::qWaitFor([this] { return !viewer->index_pending(); }, 5000));
        }
    }

    bool rendered() {
        // qWaitFor runs the event loop while it waits, so the picture can arrive, and returns as
        // soon as the condition holds. The ten seconds are a limit, not a delay.
        return QTest::qWaitFor([this] { return viewer->page_view()->shown_page_rendered(); },
                               10000);
    }

    // The search runs beside the window; its status says when it has gone through the file.
    void wait_for_search() {
        // The status begins with "Zoeken" while the search runs, and so does "Zoeken gestopt"
        // after Escape. This wait therefore suits a search that runs to its end; for a stopped one
        // it would use up its ten seconds and fail.
        auto *status = viewer->findChild<QLabel *>(QStringLiteral("zoek_status"));
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(
            QTest::qWaitFor([status] { return !status->text().startsWith("Zoeken"); }, 10000));
    }

    // Gives the lines in the list's order, so comparing them with a fixed list checks the sorting
    // as well as the texts.
    QStringList index_texts() const {
        QStringList texts;
        for (int i = 0; i < viewer->index_list()->count(); ++i)
            texts << viewer->index_list()->item(i)->text();
        return texts;
    }

    // The marked entry's title, "" for none; it must be the list's current item and bold, and
    // no other entry bold.
    QString marked() const {
        QListWidget *list = viewer->index_list();
        QString title;
        for (int i = 0; i < list->count(); ++i) {
            if (!list->item(i)->font().bold()) continue;
            EXPECT_TRUE(title.isEmpty()) << "two entries marked";
            // Takes what follows the first three spaces: "5-9   Portfolio" gives "Portfolio". A
            // title that holds three spaces itself stays whole, as section() runs to the end of
            // the string.
            title = list->item(i)->text().section(QStringLiteral("   "), 1);
            EXPECT_EQ(list->currentRow(), i);
        }
        if (title.isEmpty()) {
            // With no bold entry the list must not show a selected line either, or the reader
            // would take it for the article being read.
            EXPECT_FALSE(list->currentItem() && list->currentItem()->isSelected());
        }
        return title;
    }

    // Looks a control up by object name and type, so these names are part of what the tests rely
    // on. An unknown name is recorded with its text before nullptr is returned; tests that keep
    // the pointer assert it first.
    template <class T> T *control(const char *name) {
        T *found = viewer->findChild<T *>(QString::fromUtf8(name));
        if (!found) ADD_FAILURE() << "no control " << name;
        return found;
    }

    // Finds the button by the words a user sees in its tip. Some buttons are also reached by
    // object name through control(), so changing a tip or a name can each break tests.
    QToolButton *button_with_tip(const QString &tip) {
        for (QToolButton *button : viewer->findChildren<QToolButton *>())
            if (button->toolTip() == tip) return button;
        ADD_FAILURE() << "no button " << tip.toStdString();
        return nullptr;
    }

    // The page shown matches the document's own picture of that page at the size and place the
    // view gives it, and not that of the page before.
    void expect_picture_of_page(int page, const char *when) {
        // The grabbed view is compared twice: it must nearly equal the document's rendering of the
        // right page and clearly differ from that of a neighbour. The second check is needed
        // because two blank or hardly inked pages would pass the first one whatever page is shown.
        SCOPED_TRACE(when);
        ASSERT_TRUE(rendered());
        PdfPageView *view = viewer->page_view();
        const QImage shot = view->viewport()->grab().toImage();
        const QRect page_rect = view->page_rect();
        // page_rect() is in viewport coordinates and can reach outside the view when the page is
        // zoomed in or scrolled. The comparison covers the part in sight.
        const QRect visible = page_rect.intersected(view->viewport()->rect());
        ASSERT_FALSE(visible.isEmpty());
        QPdfDocument document;
        ASSERT_EQ(document.load(viewer->document_path()), QPdfDocument::Error::None);
        // The document renders on a transparent ground; the view puts it on white paper.
        const auto shown_part = [&](int index) {
            QImage paper(page_rect.size(), QImage::Format_RGB32);
            paper.fill(Qt::white);
            // The temporary painter ends with this statement, so the paper is complete before a
            // part is copied from it.
            QPainter(&paper).drawImage(0, 0, document.render(index, page_rect.size()));
            // Moves the visible rectangle from view to page coordinates. With the page's left edge
            // at -100, view column 0 is column 100 of the paper.
            return paper.copy(visible.translated(-page_rect.topLeft()));
        };
        const QImage seen = shot.copy(visible);
        const int area = visible.width() * visible.height();
        const int same = differing_pixels(seen, shown_part(page - 1));
        // Allows one pixel in a thousand plus five, for small differences at the edges of letters:
        // a visible part of 600x800 may differ in fewer than 485 pixels.
        EXPECT_LT(same, area / 1000 + 5);
        // The neighbour is the page before, as a 0-based index, or for page 1 the one after it
        // (index 1). The document therefore needs at least two pages for this helper.
        const int other = page > 1 ? page - 2 : page;
        EXPECT_GT(differing_pixels(seen, shown_part(other)), 10 * same + 100);
    }

    QTemporaryDir dir;
    std::unique_ptr<Archive> archive;
    QString magazine;
    QStringList errors, messages;
    QStringList passwords, password_prompts; // answers to give, questions asked
    // Members are destroyed in reverse order, so the viewer, declared last, goes before the
    // archive it was built on, and the temporary folder goes after both. Moving this line up would
    // leave the viewer with a dead archive.
    std::unique_ptr<PdfViewer> viewer;
};

// --- opening --------------------------------------------------------------------------------

TEST_F(ViewerTest, OpensAtThePageAskedWithinTheDocument) {
    make();
    EXPECT_FALSE(viewer->isVisible());
    struct Case {
        int asked, shown;
    };
    // Page 0 asks for the place where the issue was left. It follows page 1 here, so the answer is
    // 1 by that road too. The last case opens page 6 again, to see that a number cut to 12 does
    // not linger.
    for (const Case &c : {Case{6, 6}, Case{1, 1}, Case{0, 1}, Case{-2, 1}, Case{12, 12},
                          Case{13, 12}, Case{99, 12}, Case{6, 6}}) {
        open(magazine, kZemlo120, c.asked);
        const QString title = QStringLiteral("Zemlo 120 - pagina %1 van 12").arg(c.shown);
        EXPECT_EQ(viewer->current_page(), c.shown) << "asked " << c.asked;
        // The navigator of Qt counts pages from 0, the viewer from 1.
        EXPECT_EQ(viewer->page_view()->pageNavigator()->currentPage(), c.shown - 1);
        EXPECT_EQ(viewer->windowTitle(), title);
        EXPECT_EQ(control<QLabel>("pagina_info")->text(), title);
    }
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isActiveWindow());
    EXPECT_EQ(viewer->page_count(), 12);
    EXPECT_EQ(viewer->document_path(), magazine);
    EXPECT_TRUE(messages.isEmpty() && errors.isEmpty());
}

TEST_F(ViewerTest, ThePageShownIsThePagesPictureInEveryZoom) {
    make();
    open(magazine, kZemlo120, 5);
    // One page at a time, whole.
    control<QToolButton>("doorlopend")->click();
    EXPECT_FALSE(viewer->continuous());
    button_with_tip("Hele pagina")->click();
    expect_picture_of_page(5, "whole page");
    // Kept for later: after zooming, scroll bars and another page, "Hele pagina" must give exactly
    // this rectangle again.
    const QRect whole = viewer->page_view()->page_rect();
    const QRect area = viewer->page_view()->viewport()->rect();
    EXPECT_TRUE(whole.left() >= area.left() && whole.right() <= area.right());
    // The page is fitted inside the view with some margin, so its height comes near the view's and
    // need not equal it.
    EXPECT_NEAR(whole.height(), area.height(), 15) << "the page as high as the view";
    EXPECT_TRUE(button_with_tip("Hele pagina")->isChecked());

    button_with_tip("Paginabreedte")->click();
    EXPECT_TRUE(button_with_tip("Paginabreedte")->isChecked());
    EXPECT_FALSE(button_with_tip("Hele pagina")->isChecked());
    expect_picture_of_page(5, "page width");
    const QRect wide = viewer->page_view()->page_rect();
    EXPECT_GT(wide.width(), whole.width());
    EXPECT_GE(wide.width(), viewer->page_view()->viewport()->width() - 20);

    // The zoom that fitting arrives at, as shown and not as last set. The next step has to start
    // from it: if the page's width gives 1.2, one step in gives 1.5, not 1.25.
    const double fitted = viewer->page_view()->shown_zoom();
    button_with_tip("Inzoomen")->click();
    EXPECT_FALSE(button_with_tip("Paginabreedte")->isChecked());
    EXPECT_NEAR(viewer->page_view()->shown_zoom(), fitted * 1.25, 0.01);
    EXPECT_NEAR(viewer->page_view()->page_rect().width(), wide.width() * 1.25, 2);
    expect_picture_of_page(5, "zoomed in, wider than the view");
    // The scroll bar under the page goes, and the whole page gets the height it leaves.
    button_with_tip("Hele pagina")->click();
    expect_picture_of_page(5, "whole page after one wider than the view");
    EXPECT_EQ(viewer->page_view()->page_rect(), whole);
    button_with_tip("Paginabreedte")->click();
    button_with_tip("Inzoomen")->click();
    for (int i = 0; i < 3; ++i)
        button_with_tip("Uitzoomen")->click();
    // One step in and three out leave 1.25 x 0.8 x 0.8 x 0.8 = 0.64 of the fitted zoom, which is
    // the same as dividing by 1.25 twice.
    EXPECT_NEAR(viewer->page_view()->shown_zoom(), fitted / 1.25 / 1.25, 0.01);
    expect_picture_of_page(5, "zoomed out");

    // Another page keeps the zoom.
    QTest::keyClick(viewer.get(), Qt::Key_PageDown);
    EXPECT_EQ(viewer->current_page(), 6);
    expect_picture_of_page(6, "next page");
    button_with_tip("Hele pagina")->click();
    expect_picture_of_page(6, "whole page again");
    EXPECT_EQ(viewer->page_view()->page_rect(), whole);
}

// A page of a text box, a note's box, a filled-in form field and a hidden one, each drawn by its
// appearance and nothing in the page's own content: without its annotations the page is blank
// paper. (Qt PDF 6.4 renders no form field's appearance, with or without its annotations.)
QByteArray annotated_pdf() {
    // Builds a PDF stream object. Length must be the exact number of bytes between the two line
    // ends, so it is taken from the content and not written by hand.
    const auto stream = [](const QByteArray &dictionary, const QByteArray &content) {
        return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) +
               " >>\nstream\n" + content + "\nendstream";
    };
    // A form of 200 by 50 filled with one colour. The annotations' rectangles have the same size,
    // so the appearance lands unscaled and its colour tells which annotation was drawn.
    const auto box = [&](const char *colour) {
        return stream("/Type /XObject /Subtype /Form /BBox [0 0 200 50]",
                      QByteArray(colour) + " rg 0 0 200 50 re f");
    };
    // Objects get their numbers from their place in this list, starting at 1: the catalog is 1 and
    // refers to the page tree as 2. An object put in between shifts those after it, and the
    // references with them. The flag value 4 means print, and 6 adds hidden, so the yellow field
    // must not show.
    return assembled_pdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [7 0 R 11 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Contents 4 0 R "
        "/Annots [5 0 R 7 0 R 9 0 R 11 0 R] >>",
        stream("", ""),
        "<< /Type /Annot /Subtype /FreeText /F 4 /Rect [50 450 250 500] /Contents (Noot) "
        "/DA (/Helv 12 Tf 0 g) /AP << /N 6 0 R >> >>",
        box("0 0 1"),
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (naam) /V (Ingevuld) /F 4 "
        "/Rect [50 300 250 350] /AP << /N 8 0 R >> >>",
        box("1 0 0"),
        "<< /Type /Annot /Subtype /Square /F 4 /Rect [50 150 250 200] /AP << /N 10 0 R >> >>",
        box("0 0.6 0"),
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (verborgen) /V (Weg) /F 6 "
        "/Rect [50 50 250 100] /AP << /N 12 0 R >> >>",
        box("1 1 0"),
    });
}

// First proves that the file can tell the difference: without annotations nothing is drawn, with
// them the blue box is there. At 420x595 one pixel is one point, so the box covers about 200 x 50
// = 10000 pixels and 5000 is a cautious floor. After that the viewer's own picture is examined.
TEST_F(ViewerTest, AnnotationsAreDrawn) {
    const QString path = dir.filePath("noten.pdf");
    write_bytes(path, annotated_pdf());
    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    QPdfDocumentRenderOptions with;
    with.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QSize size(420, 595);
    const QImage plain = document.render(0, size), annotated = document.render(0, size, with);
    // Counts the pixels that pick accepts, both edges included. For an empty rectangle the loops
    // do not run and the count is 0, so callers check for emptiness where a 0 would mislead.
    const auto coloured = [](const QImage &image, QRect within, auto pick) {
        int count = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                count += pick(image.pixelColor(x, y));
        return count;
    };
    const auto blue = [](QColor c) { return c.alpha() > 200 && c.blue() > 200 && c.red() < 60; };
    const auto green = [](QColor c) {
        return c.alpha() > 200 && c.green() > 120 && c.red() < 60 && c.blue() < 60;
    };
    ASSERT_EQ(coloured(plain, plain.rect(), [](QColor c) { return c.alpha() > 0; }), 0)
        << "the fixture's page has no content of its own";
    ASSERT_GT(coloured(annotated, annotated.rect(), blue), 5000);

    make();
    open(path, kZemlo120, 1);
    ASSERT_TRUE(rendered());
    PdfPageView *view = viewer->page_view();
    const QRect page = view->page_rect();
    const QRect seen = page.intersected(view->viewport()->rect());
    QImage shot = view->viewport()->grab().toImage().copy(seen);
    // Each box where the document puts it: 50 points in, at its height from the page's foot.
    const double scale = page.width() / 420.0;
    // PDF heights count up from the page's foot, pixels down from its top: a box whose lower edge
    // is at 450 begins 595 - 450 - 50 = 95 points from the top. Four pixels are left off on each
    // side so that smoothed edges do not count, and the result is moved because the shot begins at
    // the visible part's corner and not at the page's.
    const auto place = [&](int bottom) {
        return QRect(qRound(50 * scale) + 4, qRound((595 - bottom - 50) * scale) + 4,
                     qRound(200 * scale) - 8, qRound(50 * scale) - 8)
            .translated(page.topLeft() - seen.topLeft())
            .intersected(shot.rect());
    };
    const auto red = [](QColor c) {
        return c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    const auto yellow = [](QColor c) {
        return c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() < 60;
    };
    const auto grab = [&] { return view->viewport()->grab().toImage().copy(seen); };
    // The form field's picture comes from the text reader, a moment after the page.
    const QRect field = place(300);
    ASSERT_FALSE(field.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The shot is taken anew in each round and kept, so the checks after the wait look at
            // the picture that has the field in it.
            shot = grab();
            return coloured(shot, field, red) > field.width() * field.height() * 9 / 10;
        },
        10000))
        << "the filled-in field is not drawn";
    for (const auto &[what, bottom, pick, drawn] :
         {std::tuple{"text box", 450, std::function<bool(QColor)>(blue), true},
          std::tuple{"note", 150, std::function<bool(QColor)>(green), true},
          std::tuple{"form field", 300, std::function<bool(QColor)>(red), true},
          std::tuple{"hidden form field", 50, std::function<bool(QColor)>(yellow), false}}) {
        const QRect box = place(bottom);
        if (box.isEmpty()) continue; // below the view's foot
        // A drawn box must fill nine tenths of its inset rectangle with its own colour, a hidden
        // one must not leave a single pixel of it.
        if (drawn)
            EXPECT_GT(coloured(shot, box, pick), box.width() * box.height() * 9 / 10) << what;
        else
            EXPECT_EQ(coloured(shot, box, pick), 0) << what;
    }
    // And as a whole the page as Poppler draws it, with its annotations and fields, as the
    // document viewers of the desktop show it.
    const std::unique_ptr<Poppler::Document> poppler = Poppler::Document::load(path);
    ASSERT_TRUE(poppler);
    poppler->setRenderHint(Poppler::Document::Antialiasing);
    const std::unique_ptr<Poppler::Page> first = poppler->page(0);
    ASSERT_TRUE(first);
    // Makes Poppler render at the size on the screen: 72 dpi is one pixel a point, so a page shown
    // 840 pixels wide needs 144 dpi.
    const double dpi = 72.0 * page.width() / 420.0;
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, first->renderToImage(dpi, dpi));
    // Half a percent may differ, more than when both pictures come from Qt PDF, since two
    // renderers smooth edges each in their own way.
    EXPECT_LT(differing_pixels(shot, paper.copy(seen.translated(-page.topLeft()))),
              seen.width() * seen.height() / 200 + 5);
}

// A picture asked for before a zoom or a resize can arrive after it; the view would show it
// stretched. The page is rendered again at the size it is shown at.
TEST_F(ViewerTest, APictureOfAnEarlierSizeIsRenderedAgain) {
    make();
    open(magazine, kZemlo120, 7);
    expect_picture_of_page(7, "opened");
    PdfPageView *view = viewer->page_view();
    auto *renderer = view->findChild<QPdfPageRenderer *>();
    ASSERT_TRUE(renderer) << "the view renders through a renderer of its own";
    QPdfDocument document;
    ASSERT_EQ(document.load(magazine), QPdfDocument::Error::None);
    // One and a half times the size shown: a page at 600 pixels wide gets a picture of 900, which
    // cannot pass for the right one.
    const QSize earlier = view->page_rect().size() * 3 / 2;
    // Emits the renderer's own signal by hand, as if an earlier request had just finished. The
    // page is right (index 6 is page 7), the size is not. The view has to refuse or replace the
    // picture; the comparison below fails if it stretches it.
    emit renderer->pageRendered(6, earlier, document.render(6, earlier), {}, 0);
    expect_picture_of_page(7, "after a late picture of another size");
}

TEST_F(ViewerTest, KeysMoveThePagesWithinTheDocument) {
    make();
    open(magazine, kZemlo120, 11);
    viewer->set_continuous(false); // one page at a time the arrows turn pages too
    struct Step {
        Qt::Key key;
        int page;
    };
    // The steps build on one another, starting from page 11. The second Page Down stays at 12,
    // then the three backward keys go down to 9 and the two forward ones up to 11.
    for (const Step &s : {Step{Qt::Key_PageDown, 12}, Step{Qt::Key_PageDown, 12},
                          Step{Qt::Key_Up, 11}, Step{Qt::Key_Left, 10}, Step{Qt::Key_PageUp, 9},
                          Step{Qt::Key_Right, 10}, Step{Qt::Key_Down, 11}}) {
        // The focus widget is asked for again at each step, so the key goes where a user's key
        // would go at that moment.
        QTest::keyClick(viewer->focusWidget(), s.key);
        EXPECT_EQ(viewer->current_page(), s.page) << "after key " << s.key;
        EXPECT_EQ(viewer->windowTitle(),
                  QStringLiteral("Zemlo 120 - pagina %1 van 12").arg(s.page));
    }
    open(magazine, kZemlo120, 2);
    // The first press goes from page 2 to 1, the second must stay there.
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageUp})
        QTest::keyClick(viewer->focusWidget(), key);
    EXPECT_EQ(viewer->current_page(), 1);
}

// "pagina [ 7 ] van 12": Ctrl+G goes to the field, Enter to the page typed; Home and End go to
// the first and last page.
TEST_F(ViewerTest, ThePageFieldGoesToThePageTyped) {
    make();
    open(magazine, kZemlo120, 3);
    auto *field = control<QLineEdit>("pagina_nummer");
    auto *total = control<QLabel>("pagina_totaal");
    ASSERT_TRUE(field && total);
    EXPECT_EQ(field->text(), "3");
    EXPECT_EQ(total->text(), "van 12");
    struct Step {
        const char *typed; // nullptr: a key on the page instead
        Qt::Key key;
        int page;
    };
    // A number past the end goes to the last page, and a typed 0 goes to page 1; unlike an open
    // with page 0 it does not mean the place left. Both Enter keys are used, the main one and the
    // keypad's, which Qt reports as different keys.
    for (const Step &s : {Step{"7", Qt::Key_Return, 7}, Step{nullptr, Qt::Key_Home, 1},
                          Step{nullptr, Qt::Key_End, 12}, Step{"40", Qt::Key_Return, 12},
                          Step{"2", Qt::Key_Enter, 2}, Step{nullptr, Qt::Key_PageDown, 3},
                          Step{"0", Qt::Key_Return, 1}}) {
        if (s.typed) {
            QTest::keyClick(viewer->focusWidget(), Qt::Key_G, Qt::ControlModifier);
            ASSERT_EQ(QApplication::focusWidget(), field) << "Ctrl+G goes to the page field";
            // Without the selection a 7 typed in a field that shows 3 would make 37.
            EXPECT_EQ(field->selectedText(), field->text())
                << "the number is selected to type over";
            QTest::keyClicks(field, s.typed);
            QTest::keyClick(field, s.key);
            // If the field kept the focus, the next Page Down or Home would go to the field and
            // not to the page.
            EXPECT_NE(QApplication::focusWidget(), field) << "Enter gives the page the keys";
        } else {
            QTest::keyClick(viewer->focusWidget(), s.key);
        }
        EXPECT_EQ(viewer->current_page(), s.page) << (s.typed ? s.typed : "key");
        EXPECT_EQ(field->text(), QString::number(s.page));
    }
    // Letters cannot be typed.
    QTest::keyClick(viewer->focusWidget(), Qt::Key_G, Qt::ControlModifier);
    // The x is refused and leaves the selection as it was, so the 5 still replaces the old number.
    QTest::keyClicks(field, "x5");
    EXPECT_EQ(field->text(), "5");
    const QString other = dir.filePath("drie.pdf");
    write_pdf(other, 3, [](QPainter &, int) {});
    // The field holds a typed 5 that was not confirmed by Enter. Opening another file has to
    // overwrite it, and the total with it.
    open(other, kZemlo120, 2);
    EXPECT_EQ(field->text(), "2");
    EXPECT_EQ(total->text(), "van 3");
}

// Pages one under another at the page's width by default: the wheel and the arrows scroll, Page
// Down and Up turn a page, and the title, the page field and the index follow the page in sight.
// What shows is the document's own picture of each page in sight.
TEST_F(ViewerTest, PagesOneUnderAnotherScrollAndThePageInSightLeads) {
    make();
    open(magazine, kZemlo120, 4);
    PdfPageView *view = viewer->page_view();
    ASSERT_TRUE(viewer->continuous());
    EXPECT_TRUE(control<QToolButton>("doorlopend")->isChecked());
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    EXPECT_EQ(viewer->current_page(), 4);
    const QRect area = view->viewport()->rect();
    // page_rect(3) is page 4, as the index counts from 0; without an argument the current page is
    // meant. A top of 0 means that the page starts at the view's upper edge.
    EXPECT_EQ(view->page_rect(3).top(), 0) << "the page opened at the top";
    expect_picture_of_page(4, "opened");

    // The arrows scroll by a little, the page stays.
    const int top = view->page_rect(3).top();
    QTest::keyClick(viewer->focusWidget(), Qt::Key_Down);
    EXPECT_LT(view->page_rect(3).top(), top);
    EXPECT_EQ(viewer->current_page(), 4);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_Up);
    EXPECT_EQ(view->page_rect(3).top(), top);

    // The wheel scrolls on until the next page holds the view's upper part.
    auto *title = control<QLabel>("pagina_info");
    auto *field = control<QLineEdit>("pagina_nummer");
    QSet<int> pages_seen;
    // Stops as soon as the page changes. The bound of 200 notches ends the test with a failure,
    // and not in an endless loop, if scrolling does not reach the next page.
    for (int i = 0; i < 200 && viewer->current_page() == 4; ++i) {
        // A delta of -120 is one notch of a common wheel, turned towards the user. The event goes
        // straight to the viewport, where a real one would arrive.
        QWheelEvent wheel(QPointF(area.center()), view->viewport()->mapToGlobal(area.center()), {},
                          QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        pages_seen.insert(viewer->current_page());
    }
    // Collects the page reported after each notch. A moment in which the gap between two pages
    // counts as no page, or as another one, would add a third number to the set.
    EXPECT_EQ(pages_seen, QSet<int>({4, 5})) << "no other page on the way, also between pages";
    EXPECT_EQ(viewer->current_page(), 5);
    EXPECT_EQ(title->text(), "Zemlo 120 - pagina 5 van 12");
    EXPECT_EQ(field->text(), "5");
    // The index follows the scrolling too: page 5 is where Portfolio, 5-9, begins.
    EXPECT_EQ(marked(), "Portfolio");
    // Two pages in sight at once, each its own picture, the gap between them the view's ground.
    const QRect upper = view->page_rect(3), lower = view->page_rect(4);
    ASSERT_TRUE(upper.intersects(area) && lower.intersects(area));
    EXPECT_GT(lower.top(), upper.bottom());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QDir tmp;
            const QImage shot = view->viewport()->grab().toImage();
            QPdfDocument document;
            document.load(magazine);
            for (const auto &[index, rect] : {std::pair{3, upper}, std::pair{4, lower}}) {
                // Both pages are cut off by the view's edges, so the part in sight of each is
                // compared with the same part of its rendering.
                const QRect seen = rect.intersected(area);
                QImage paper(rect.size(), QImage::Format_RGB32);
                paper.fill(Qt::white);
                QPainter(&paper).drawImage(0, 0, document.render(index, rect.size()));
                if (differing_pixels(shot.copy(seen),
                                     paper.copy(seen.translated(-rect.topLeft()))) >
                    seen.width() * seen.height() / 1000 + 5)
                    return false;
            }
            return true;
        },
        10000))
        << "the pages in sight are not their pictures";

    // Page Down turns a page: the next one's top at the view's top.
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(viewer->current_page(), 6);
    EXPECT_EQ(view->page_rect(5).top(), 0);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(viewer->current_page(), 5);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_End);
    EXPECT_EQ(viewer->current_page(), 12) << "the last page, though it cannot scroll to the top";
    EXPECT_EQ(marked(), "Techniek");

    // A resize keeps the page read.
    viewer->go_to_page(7);
    viewer->resize(viewer->width() - 200, viewer->height() - 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer->current_page(), 7);
    // One page at a time and back keeps it too.
    control<QToolButton>("doorlopend")->click();
    EXPECT_FALSE(viewer->continuous());
    EXPECT_EQ(viewer->current_page(), 7);
    expect_picture_of_page(7, "one at a time");
    control<QToolButton>("doorlopend")->click();
    EXPECT_EQ(viewer->current_page(), 7);
    expect_picture_of_page(7, "one under another again");
}

// The keys and the wheel of every document viewer zoom: Ctrl++ and Ctrl+- a step in and out,
// the wheel with Ctrl held the same, Ctrl+0 back to the page's width; a spread stays fitted.
TEST_F(ViewerTest, CtrlWithPlusMinusZeroOrTheWheelZooms) {
    make();
    open(magazine, kZemlo120, 5);
    PdfPageView *view = viewer->page_view();
    // The starting point for the table below. Its zooms are written as multiples of this value,
    // since the fitted zoom depends on the size of the window.
    const double fitted = view->shown_zoom();
    const auto wheel = [&](int delta) {
        const QPoint at = view->viewport()->rect().center();
        QWheelEvent event(QPointF(at), view->viewport()->mapToGlobal(at), {}, QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    const int page = viewer->current_page();
    struct Step {
        const char *what;
        std::function<void()> act;
        double zoom;
    };
    // The zooms are running results, so the order of the rows counts: 1.25, 1.5625, 1.25, 1.5625,
    // 1.25 and back to 1 times the fitted zoom. The same actions are run again on a spread below,
    // where the zoom column is not used.
    const Step steps[] = {
        {"Ctrl++",
         [&] { QTest::keyClick(viewer->focusWidget(), Qt::Key_Plus, Qt::ControlModifier); },
         fitted * 1.25},
        {"Ctrl+=",
         [&] { QTest::keyClick(viewer->focusWidget(), Qt::Key_Equal, Qt::ControlModifier); },
         fitted * 1.25 * 1.25},
        {"Ctrl+-",
         [&] { QTest::keyClick(viewer->focusWidget(), Qt::Key_Minus, Qt::ControlModifier); },
         fitted * 1.25},
        {"wheel up", [&] { wheel(120); }, fitted * 1.25 * 1.25},
        {"wheel down", [&] { wheel(-120); }, fitted * 1.25},
        {"Ctrl+0", [&] { QTest::keyClick(viewer->focusWidget(), Qt::Key_0, Qt::ControlModifier); },
         fitted},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_NEAR(view->shown_zoom(), s.zoom, 0.01) << s.what;
        EXPECT_EQ(viewer->current_page(), page) << s.what << ": the page read stays";
    }
    // Ctrl+0 returns to the fitting mode itself, not to a custom zoom of the same value, so the
    // page keeps following the window's width afterwards.
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    EXPECT_TRUE(control<QToolButton>("paginabreedte")->isChecked());

    control<QToolButton>("naast_elkaar")->click();
    ASSERT_TRUE(viewer->spreads());
    const double spread = view->shown_zoom();
    // The place is compared besides the zoom: a step that leaves the zoom alone but shifts or
    // scrolls the spread would be noticed here.
    const QRect placed = view->page_rect();
    for (const Step &s : steps) {
        s.act();
        EXPECT_NEAR(view->shown_zoom(), spread, 0.01) << s.what << " on a spread";
        EXPECT_EQ(view->page_rect(), placed) << s.what << " on a spread";
    }
}

// Two pages side by side as the magazine lies open: the cover alone, then 2|3, 4|5, each page
// its own picture; Page Down and Up go a spread on and back; the choice is kept.
TEST_F(ViewerTest, SpreadsShowTwoPagesSideBySide) {
    make();
    open(magazine, kZemlo120, 5);
    control<QToolButton>("naast_elkaar")->click();
    ASSERT_TRUE(viewer->spreads());
    EXPECT_FALSE(viewer->continuous());
    EXPECT_FALSE(control<QToolButton>("doorlopend")->isChecked());
    PdfPageView *view = viewer->page_view();
    QPdfDocument document;
    ASSERT_EQ(document.load(magazine), QPdfDocument::Error::None);
    // Every page given is the document's picture of it; no other page shows.
    const auto expect_spread = [&](std::vector<int> pages, const char *when) {
        SCOPED_TRACE(when);
        const QRect area = view->viewport()->rect();
        // Goes over the document's twelve pages: those in the spread must have a rectangle and the
        // others an empty one, so a page left over from the layout before is found.
        for (int i = 0; i < 12; ++i) {
            const bool shown = std::find(pages.begin(), pages.end(), i + 1) != pages.end();
            EXPECT_EQ(!view->page_rect(i).isEmpty(), shown) << "page " << i + 1;
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage shot = view->viewport()->grab().toImage();
                for (int page : pages) {
                    const QRect rect = view->page_rect(page - 1);
                    // A spread is fitted, so each page has to lie wholly inside the view; if one
                    // sticks out the picture does not count as ready.
                    if (!area.contains(rect)) return false;
                    QImage paper(rect.size(), QImage::Format_RGB32);
                    paper.fill(Qt::white);
                    QPainter(&paper).drawImage(0, 0, document.render(page - 1, rect.size()));
                    if (differing_pixels(shot.copy(rect), paper) >
                        rect.width() * rect.height() / 1000 + 5)
                        return false;
                }
                return true;
            },
            10000));
        if (pages.size() == 2) {
            const QRect left = view->page_rect(pages[0] - 1), right = view->page_rect(pages[1] - 1);
            EXPECT_EQ(left.top(), right.top());
            EXPECT_LT(left.right(), right.left());
            // Ten pixels at most between the pages, while their tops are level, so that the two
            // read as one opened magazine.
            EXPECT_LE(right.left() - left.right(), 10) << "the pages meet at the gutter";
        } else {
            const QRect alone = view->page_rect(pages[0] - 1);
            EXPECT_LE(std::abs(alone.center().x() - area.center().x()), 2) << "alone, centred";
        }
    };
    expect_spread({4, 5}, "page 5");
    // A spread is always fitted to the view: the zoom's buttons have nothing to do.
    const char *zooms[] = {"paginabreedte", "hele_pagina", "inzoomen", "uitzoomen"};
    for (const char *zoom : zooms)
        EXPECT_FALSE(control<QToolButton>(zoom)->isEnabled()) << zoom;
    struct Step {
        Qt::Key key;
        std::vector<int> pages;
    };
    // From 4|5 back to 2|3 and to the cover, where a further Page Up changes nothing, then on
    // again. End shows page 12 alone: the pairs run from 2|3 to 10|11, which leaves the last page
    // without a partner.
    for (const Step &s : {Step{Qt::Key_PageUp, {2, 3}}, Step{Qt::Key_PageUp, {1}},
                          Step{Qt::Key_PageUp, {1}}, Step{Qt::Key_PageDown, {2, 3}},
                          Step{Qt::Key_PageDown, {4, 5}}, Step{Qt::Key_End, {12}}}) {
        QTest::keyClick(viewer->focusWidget(), s.key);
        expect_spread(s.pages, "after a key");
    }
    // Kept after a restart.
    QTest::keyClick(viewer->focusWidget(), Qt::Key_Escape);
    viewer.reset();
    make();
    // The old view died with its viewer. expect_spread refers to this variable and not to a copy
    // of it, so setting it here makes the helper look at the new view; document is still the
    // test's own.
    view = viewer->page_view();
    EXPECT_TRUE(viewer->spreads());
    EXPECT_TRUE(control<QToolButton>("naast_elkaar")->isChecked());
    open(magazine, kZemlo120, 3);
    expect_spread({2, 3}, "after a restart");
    control<QToolButton>("doorlopend")->click();
    EXPECT_FALSE(viewer->spreads());
    // Page 3 was asked for and is the right half of 2|3. Leaving the spread must keep page 3 and
    // not fall back to the left page of the pair.
    EXPECT_EQ(viewer->current_page(), 3);
    for (const char *zoom : zooms)
        EXPECT_TRUE(control<QToolButton>(zoom)->isEnabled()) << zoom;
}

// A page's small picture has come: the place held for it is blank paper until then.
bool thumbnail_drawn(const QListWidget *list, int row) {
    // Counts pixels darker than 200 of 255 and calls the picture drawn when they make up more than
    // one percent. A page without ink would not pass, so the rows tested have to be pages with
    // something on them, like the magazine's large figures.
    const QImage icon = list->item(row)->icon().pixmap(list->iconSize()).toImage();
    int marked = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            marked += qGray(icon.pixel(x, y)) < 200;
    return marked > icon.width() * icon.height() / 100;
}

// The pages' small pictures in a tab beside the index, drawn as they come into sight, each the
// document's own picture; a click goes to the page, and the page read is the one marked.
TEST_F(ViewerTest, ThumbnailsShowThePagesAndGoToThem) {
    make();
    open(magazine, kZemlo120, 3);
    QListWidget *thumbnails = viewer->thumbnail_list();
    auto *panel = control<QTabWidget>("zijpaneel");
    ASSERT_TRUE(panel && thumbnails);
    // Opening a file must not pay for thumbnails nobody looks at. The items are made when the tab
    // is first shown.
    EXPECT_EQ(thumbnails->count(), 0) << "nothing made before the tab is shown";
    panel->setCurrentWidget(control<QWidget>("tab_miniaturen"));
    ASSERT_EQ(thumbnails->count(), 12);
    EXPECT_EQ(thumbnails->currentRow(), 2);
    const auto drawn = [&](int row) { return thumbnail_drawn(thumbnails, row); };
    // No event loop has run since the tab was shown, so a picture that is there already must have
    // been made inside that call, and the window would have stood still meanwhile.
    EXPECT_FALSE(drawn(0)) << "drawn on the window's thread";
    // Each page has the room of its whole picture, before and after the picture comes.
    for (int row = 0; row < thumbnails->count(); ++row) {
        // If the room grew when a picture arrived, the rows below would shift and a click could
        // land on another page.
        const QSize room = thumbnails->visualItemRect(thumbnails->item(row)).size();
        EXPECT_TRUE(room.width() >= thumbnails->iconSize().width() &&
                    room.height() > thumbnails->iconSize().height())
            << row << ": " << room.width() << "x" << room.height();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(0) && drawn(1); }, 10000));
    // The first is the first page's picture.
    QPdfDocument document;
    ASSERT_EQ(document.load(magazine), QPdfDocument::Error::None);
    const QSize size = thumbnails->iconSize();
    // The pixmap may be smaller than the icon size asked for, so the comparison takes the size of
    // what came back. Both images are painted on white, as either may have a transparent ground.
    const QImage icon = thumbnails->item(0)->icon().pixmap(size).toImage();
    QImage paper(icon.size(), QImage::Format_RGB32), shown(icon.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    shown.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, document.render(0, icon.size()));
    QPainter(&shown).drawImage(0, 0, icon);
    EXPECT_LT(differing_pixels(shown, paper), icon.width() * icon.height() / 100);
    // Pages out of sight wait until they scroll in.
    int out_of_sight = -1;
    // Looks for the first row whose rectangle misses the viewport; -1 stands for not found and
    // also keeps the loop going.
    for (int row = 0; row < 12 && out_of_sight < 0; ++row)
        if (!thumbnails->visualItemRect(thumbnails->item(row))
                 .intersects(thumbnails->viewport()->rect()))
            out_of_sight = row;
    ASSERT_GE(out_of_sight, 0) << "the panel shows every page at once";
    // Time for a picture that should not come. Without this pause the check below would pass
    // simply because nothing had had a chance to be drawn.
    QTest::qWait(200);
    EXPECT_FALSE(drawn(out_of_sight));
    const QSize room = thumbnails->visualItemRect(thumbnails->item(0)).size();
    EXPECT_TRUE(room.width() >= size.width() && room.height() > size.height())
        << "drawn: " << room.width() << "x" << room.height();
    thumbnails->scrollToItem(thumbnails->item(11));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(11); }, 10000));
    // A click goes to the page; the page read is marked.
    thumbnails->scrollToItem(thumbnails->item(7));
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {},
                      thumbnails->visualItemRect(thumbnails->item(7)).center());
    EXPECT_EQ(viewer->current_page(), 8);
    // Sent to the page view directly, since the list was just clicked and may hold the focus. From
    // page 8 it goes to 9, which is row 8.
    QTest::keyClick(viewer->page_view(), Qt::Key_PageDown);
    EXPECT_EQ(thumbnails->currentRow(), 8);
    // Another file: its own pages.
    const QString other = dir.filePath("drie.pdf");
    write_pdf(other, 3, [](QPainter &, int) {});
    open(other, kZemlo120, 1);
    // The list is rebuilt for the new file although the tab stayed open: three rows, not twelve.
    EXPECT_EQ(thumbnails->count(), 3);
}

// Pages that come into sight as the panel grows are drawn too, not only those scrolled to.
TEST_F(ViewerTest, ThumbnailsComingIntoSightOnAResizeAreDrawn) {
    make();
    // A low window, so that the panel has room for a few rows and some stay hidden. The size is
    // set before the file is opened.
    viewer->resize(viewer->width(), 420);
    open(magazine, kZemlo120, 1);
    QListWidget *thumbnails = viewer->thumbnail_list();
    control<QTabWidget>("zijpaneel")->setCurrentWidget(control<QWidget>("tab_miniaturen"));
    const auto drawn = [&](int row) { return thumbnail_drawn(thumbnails, row); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(0); }, 10000));
    const auto in_sight = [&](int row) {
        return thumbnails->visualItemRect(thumbnails->item(row))
            .intersects(thumbnails->viewport()->rect());
    };
    int hidden = 0;
    // Ends at the first row out of sight, or at the count when the panel shows them all; the
    // assertion below then stops the test with the sizes that explain it.
    while (hidden < thumbnails->count() && in_sight(hidden))
        ++hidden;
    ASSERT_LT(hidden, thumbnails->count())
        << "the panel shows every page already " << thumbnails->viewport()->width() << "x"
        << thumbnails->viewport()->height() << " "
        << thumbnails->visualItemRect(thumbnails->item(11)).x() << ","
        << thumbnails->visualItemRect(thumbnails->item(11)).y() << " icon "
        << thumbnails->iconSize().width() << "x" << thumbnails->iconSize().height() << " vis "
        << thumbnails->isVisible();
    ASSERT_FALSE(drawn(hidden));
    // Nothing is scrolled here: the row comes into sight through the larger window alone, so
    // drawing that hangs on scrolling would leave it blank.
    viewer->resize(viewer->width(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in_sight(hidden); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(hidden); }, 10000));
}

// Closing hides the window and leaves the viewer usable, as the second round opens the same object
// again. The keys go to whichever child has the focus, so the shortcuts must work from there and
// not just on the window itself.
TEST_F(ViewerTest, EscapeAndCtrlWCloseTheView) {
    make();
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        open(magazine, kZemlo120, 3);
        ASSERT_TRUE(viewer->isVisible());
        QWidget *focus = viewer->focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keySequence(focus, keys);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !viewer->isVisible(); }, 1000));
    }
}

// --- the index beside the page --------------------------------------------------------------

TEST_F(ViewerTest, IndexShowsOnlyTheEntriesOfTheMagazineShown) {
    make();
    open(magazine, kZemlo120, 1);
    // An end of 0 or NULL, and one not stored, make an entry of a single page: "1", "3", "8". A
    // first page that is no number is shown as written and stands last.
    EXPECT_EQ(index_texts(), QStringList({"1   Voorplat", "2-4   Redactioneel", "3   Kort nieuws",
                                          "5-9   Portfolio", "8   Interview", "11-14   Techniek",
                                          "x   Zonder pagina"}));
    // The same file under another name gives another index: entries belong to the issue's name,
    // not to the PDF. This name holds apostrophes, which would break a query put together from
    // strings.
    open(magazine, kLente, 1);
    EXPECT_EQ(index_texts(), QStringList({"2-3   Voorjaar"}));
    EXPECT_EQ(viewer->windowTitle(), "Zemlo 12 'Lente' - pagina 1 van 12");
    open(magazine, QStringLiteral("Zemlo 7"), 1);
    // An issue without entries is no error, just an empty list.
    EXPECT_TRUE(index_texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(archive->DBconnect.Connected()) << "opened for the read alone";
}

// The page comes first; the index follows once it is painted, or after a moment without a paint.
// The document shown before is closed then too, and never kept on.
TEST_F(ViewerTest, TheIndexFollowsThePage) {
    make();
    // The documents are children of the viewer, so counting them shows whether one that is no
    // longer displayed is still held.
    const auto open_documents = [this] { return viewer->findChildren<QPdfDocument *>().size(); };
    open(magazine, kLente, 2);
    ASSERT_EQ(index_texts(), QStringList({"2-3   Voorjaar"}));
    EXPECT_EQ(open_documents(), 1);
    // Calls open_pdf itself because the fixture's open() waits for the index, and the state before
    // that is what is tested here.
    viewer->open_pdf(magazine, kZemlo120, 3);
    EXPECT_TRUE(viewer->index_pending());
    EXPECT_TRUE(index_texts().isEmpty()) << "no entries of the magazine shown before";
    EXPECT_EQ(viewer->marked_entry(), -1);
    // Two opens in quick succession: the index still due for the issue before must not end up
    // beside this one. Two documents at most may exist meanwhile, the new one and the one it
    // replaces.
    viewer->open_pdf(magazine, kLente, 4); // before the page was shown
    EXPECT_LE(open_documents(), 2);
    viewer->open_pdf(magazine, kZemlo120, 3);
    // A hidden window gets no paint, so the index has to come by the time limit. A read that
    // waited for a paint alone would stay pending, and the wait below would fail.
    viewer->hide(); // nothing is painted now
    EXPECT_TRUE(QTest::qWaitFor([this] { return !viewer->index_pending(); }, 5000));
    EXPECT_EQ(index_texts().size(), 7);
    EXPECT_EQ(marked(), "Kort nieuws");
    EXPECT_EQ(open_documents(), 1);
}

// The index is read while the page renders: the first paint that shows the page shows the index
// of its magazine beside it, not one of the magazine before, nor an empty list.
TEST_F(ViewerTest, ThePageIsPaintedWithItsIndexBesideIt) {
    make();
    open(magazine, kLente, 2);
    ASSERT_EQ(index_texts(), QStringList({"2-3   Voorjaar"}));
    QStringList beside_first_paint;
    bool painted = false;
    // Connected before the file is opened, so the first paint cannot be missed. The lambda writes
    // to local variables by reference, and the connection is cut as soon as it has done its work.
    const QMetaObject::Connection watch =
        QObject::connect(viewer->page_view(), &PdfPageView::page_painted, viewer.get(), [&] {
            // Paints before the page's picture has come are passed over, and those after the first
            // full one as well, so the list is recorded at exactly the moment the reader first
            // sees the page.
            if (painted || !viewer->page_view()->shown_page_rendered()) return;
            painted = true;
            beside_first_paint = index_texts();
        });
    viewer->open_pdf(magazine, kZemlo120, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted; }, 10000));
    QObject::disconnect(watch);
    // Seven is the number of entries of Zemlo 120. One would be the list of the issue shown
    // before, none a list still to be read.
    EXPECT_EQ(beside_first_paint.size(), 7) << beside_first_paint.join(" / ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !viewer->index_pending(); }, 5000));
    EXPECT_EQ(marked(), "Kort nieuws");
    EXPECT_TRUE(errors.isEmpty());
}

// On page 3 both 2-4 and 3 hold the page, and the later start wins. On page 4 the single page is
// over and Redactioneel is marked again. Page 8 goes the same way: Interview for that page,
// Portfolio again on 9. Page 10 lies between 5-9 and 11-14 and has no entry.
TEST_F(ViewerTest, TheEntryHoldingThePageIsMarkedAsThePageChanges) {
    make();
    open(magazine, kZemlo120, 1);
    EXPECT_EQ(marked(), "Voorplat");
    struct Step {
        int page;
        const char *entry;
    };
    // Page Down through the whole magazine: overlapping entries give way to the one starting last.
    for (const Step &s :
         {Step{2, "Redactioneel"}, Step{3, "Kort nieuws"}, Step{4, "Redactioneel"},
          Step{5, "Portfolio"}, Step{6, "Portfolio"}, Step{7, "Portfolio"}, Step{8, "Interview"},
          Step{9, "Portfolio"}, Step{10, ""}, Step{11, "Techniek"}, Step{12, "Techniek"}}) {
        QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
        ASSERT_EQ(viewer->current_page(), s.page);
        EXPECT_EQ(marked(), s.entry) << "page " << s.page;
    }
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageUp);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(marked(), "") << "page 10 has no entry";
    // A newly opened document marks from its own index.
    open(magazine, kLente, 3);
    // The mark comes from the entries of the issue just opened: page 3 lies in its 2-3, while in
    // Zemlo 120 it would be Kort nieuws.
    EXPECT_EQ(marked(), "Voorjaar");
}

// A click goes to the entry's first page, after which the usual rule marks the entry. Row 6 has
// "x" for a page, so nothing moves: page 8 and its mark stay from the click before, and the
// clicked row does not keep the selection.
TEST_F(ViewerTest, AClickOnAnEntryJumpsToItsFirstPage) {
    make();
    open(magazine, kZemlo120, 12);
    QListWidget *list = viewer->index_list();
    const auto click = [&](int row) {
        // The click goes to the middle of the row as it is drawn, through the list's own mouse
        // handling.
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    struct Case {
        int row, page;
        const char *marked;
    };
    for (const Case &c :
         {Case{3, 5, "Portfolio"}, Case{1, 2, "Redactioneel"}, Case{2, 3, "Kort nieuws"},
          Case{4, 8, "Interview"}, Case{6, 8, "Interview"}, // no page: nothing happens
          Case{0, 1, "Voorplat"}}) {
        click(c.row);
        EXPECT_EQ(viewer->current_page(), c.page) << "row " << c.row;
        EXPECT_EQ(marked(), c.marked) << "row " << c.row;
    }
}

// Articles follow one another by the index; issues by the Issue list, skipping one without its
// PDF, each opening at its first page or where it was left; keys and buttons alike.
TEST_F(ViewerTest, NextAndPreviousArticleAndIssue) {
    const QString folder = dir.filePath("pdf") + "/";
    QDir().mkpath(folder);
    // The folder ends in a slash because file names are joined straight onto it, as this test does
    // as well.
    archive->settings().set_folder(folder, folder);
    for (const char *file : {"Zemlo121.pdf", "Zemlo120.pdf", "Zemlo118.pdf"})
        QFile::copy(magazine, folder + file);
    // Newest first; 119 has no PDF.
    archive->set_issues({{"Zemlo 121", {}, true},
                         {"Zemlo 120", {}, true},
                         {"Zemlo 119", {}, false},
                         {"Zemlo 118", {}, true}});
    make();
    open(folder + "Zemlo120.pdf", kZemlo120, 1);
    // Entries start at 1, 2, 3, 5, 8, 11.
    struct Step {
        const char *control; // a button, or nullptr for the key
        QKeySequence key;
        int page;
    };
    const QKeySequence next(Qt::CTRL | Qt::Key_PageDown), back(Qt::CTRL | Qt::Key_PageUp);
    // Steps go from start to start: 1, 2, 3, 5, 8, 11. At the last article the key changes
    // nothing, and the entry without a page number is no stop.
    for (const Step &s :
         {Step{nullptr, next, 2}, Step{nullptr, next, 3}, Step{"volgend_artikel", {}, 5},
          Step{nullptr, next, 8}, Step{nullptr, next, 11}, Step{nullptr, next, 11},
          Step{"vorig_artikel", {}, 8}, Step{nullptr, back, 5}}) {
        if (s.control)
            control<QToolButton>(s.control)->click();
        else
            QTest::keySequence(viewer->focusWidget(), s.key);
        EXPECT_EQ(viewer->current_page(), s.page);
    }
    viewer->go_to_page(7);
    QTest::keySequence(viewer->focusWidget(), back);
    // Page 7 is inside 5-9. Going back leads to 5, the start of that article; from 5 itself it
    // would lead to the article before.
    EXPECT_EQ(viewer->current_page(), 5) << "back to the start of the article read";
    viewer->go_to_page(12);
    // No article starts after page 12 and none before page 1, so the buttons are switched off
    // there instead of doing nothing when clicked.
    EXPECT_FALSE(control<QToolButton>("volgend_artikel")->isEnabled());
    viewer->go_to_page(1);
    EXPECT_FALSE(control<QToolButton>("vorig_artikel")->isEnabled());

    struct IssueStep {
        const char *control;
        QKeySequence key;
        const char *issue;
        int page; // 1: opened at its first page; 6: stayed, or read on where it was left
    };
    const QKeySequence newer(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown),
        older(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp);
    // Before each step the reader goes to page 6, so 6 afterwards means either that no issue lay
    // that way or that the issue was resumed. Older from 120 passes over 119 and opens 118 at page
    // 1. Once more stays at 118, the oldest. Back to 120 resumes at 6, where it was left by the
    // first step.
    for (const IssueStep &s :
         {IssueStep{nullptr, older, "Zemlo 118", 1}, IssueStep{nullptr, older, "Zemlo 118", 6},
          IssueStep{"volgend_nummer", {}, "Zemlo 120", 6}, // read on where it was left
          IssueStep{nullptr, newer, "Zemlo 121", 1}, IssueStep{nullptr, newer, "Zemlo 121", 6},
          IssueStep{"vorig_nummer", {}, "Zemlo 120", 6}}) {
        viewer->go_to_page(6);
        if (s.control)
            control<QToolButton>(s.control)->click();
        else
            QTest::keySequence(viewer->focusWidget(), s.key);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !viewer->index_pending(); }, 5000));
        EXPECT_EQ(viewer->issue_name(), s.issue);
        // The file's name is the issue's name without its space: "Zemlo 120" is looked for as
        // Zemlo120.pdf.
        EXPECT_EQ(viewer->document_path(), folder + QString(s.issue).remove(' ') + ".pdf");
        EXPECT_EQ(viewer->current_page(), s.page) << s.issue;
    }
    open(folder + "Zemlo121.pdf", "Zemlo 121", 1);
    EXPECT_FALSE(control<QToolButton>("volgend_nummer")->isEnabled());
    EXPECT_TRUE(control<QToolButton>("vorig_nummer")->isEnabled());
    EXPECT_TRUE(messages.isEmpty() && errors.isEmpty());
}

TEST_F(ViewerTest, AnIndexThatCannotBeReadIsReportedAndThePageShown) {
    {
        // Renaming the table makes the query fail in a database that itself opens well. The block
        // ends the fixture's use of the file before the viewer reads it.
        fixture::Db db(archive->DBconnect.DatabaseName);
        db.exec("ALTER TABLE zemlo_inhoud RENAME TO weg");
    }
    make();
    open(magazine, kZemlo120, 3);
    // The page does not depend on the index: the error is reported once, with the database's own
    // words in it, and the file is shown with an empty list beside it. The connection is closed
    // after the failure too.
    EXPECT_EQ(fixture::sqlite_texts(errors), QStringList({"no such table: zemlo_inhoud"}));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->current_page(), 3);
    EXPECT_EQ(viewer->windowTitle(), "Zemlo 120 - pagina 3 van 12");
    EXPECT_EQ(viewer->index_list()->count(), 0);
    EXPECT_FALSE(archive->DBconnect.Connected());
}

// A magazine's name and its titles come from the archive: the caption above the page, the index
// and the index's tool tips show them as written, and a tool tip wraps a long line.
TEST_F(ViewerTest, OutsideTextIsShownAsWritten) {
    make();
    auto *caption = control<QLabel>("pagina_info");
    ASSERT_NE(caption, nullptr);
    QListWidget *list = viewer->index_list();
    for (const hostile::Text &t : hostile::texts()) {
        SCOPED_TRACE(t.what);
        // The hostile text is part of the issue's name as well as the entry's title, so the
        // caption, the query's value and the list line are tried at once. As the name differs with
        // each text, the index has exactly the one row inserted below.
        const QString name = "Zemlo " + t.text;
        {
            fixture::Db db(archive->DBconnect.DatabaseName);
            db.exec("INSERT INTO zemlo_inhoud (zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, "
                    "zemlo_tot, zemlo_titel) VALUES ('666', " +
                    fixture::quoted(name) + ", 1, 2, 0, " + fixture::quoted(t.text) + ")");
        }
        open(magazine, name, 1);
        // The format is checked besides the text: left on automatic, a label would take a name
        // that looks like markup for rich text and hide its tags.
        EXPECT_EQ(caption->textFormat(), Qt::PlainText);
        EXPECT_TRUE(hostile::shows_within(caption->text(), caption->textFormat(), name));
        ASSERT_EQ(list->count(), 1);
        const QRect line = list->visualItemRect(list->item(0));
        // Asks for the tip directly instead of resting the mouse over the line until Qt's delay
        // has passed. It goes to the viewport, where the list expects it.
        QHelpEvent hover(QEvent::ToolTip, line.center(),
                         list->viewport()->mapToGlobal(line.center()));
        QCoreApplication::sendEvent(list->viewport(), &hover);
        EXPECT_TRUE(hostile::literal(hostile::shown(QToolTip::text()), list->item(0)->text()));
        for (QWidget *tip : QApplication::topLevelWidgets()) {
            if (tip->inherits("QTipLabel") && tip->isVisible()) {
                EXPECT_LE(tip->width(), tip->screen()->availableGeometry().width());
            }
        }
        QToolTip::hideText();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// --- searching ------------------------------------------------------------------------------

TEST_F(ViewerTest, SearchGoesFromHitToHitBothWays) {
    make();
    open(magazine, kZemlo120, 1);
    auto *field = control<QLineEdit>("zoek_tekst");
    auto *status = control<QLabel>("zoek_status");
    QTest::keyClick(viewer->focusWidget(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), field) << "Ctrl+F goes to the search field";
    // Typed with a capital, while the page has small letters: the search does not mind the case.
    // The first hit at or after page 1 is the one on page 4.
    QTest::keyClicks(field, "Diafragma");
    QTest::keyClick(field, Qt::Key_Return);
    wait_for_search();
    EXPECT_EQ(viewer->current_page(), 4);
    EXPECT_EQ(status->text(), "3 treffers (1 van 3)");

    struct Step {
        const char *button;
        int page, hit;
        const char *status;
    };
    // Indexes of hits count from 0 and the status from 1. From the last hit Volgende goes round to
    // the first, and from there Vorige goes round to the last. The two hits on page 9 are separate
    // steps, so the page can stay the same while the hit changes.
    for (const Step &s : {Step{"zoek_volgende", 9, 1, "3 treffers (2 van 3)"},
                          Step{"zoek_volgende", 9, 2, "3 treffers (3 van 3)"},
                          Step{"zoek_volgende", 4, 0, "3 treffers (1 van 3)"},
                          Step{"zoek_vorige", 9, 2, "3 treffers (3 van 3)"},
                          Step{"zoek_vorige", 9, 1, "3 treffers (2 van 3)"}}) {
        control<QPushButton>(s.button)->click();
        EXPECT_EQ(viewer->current_page(), s.page) << s.status;
        EXPECT_EQ(status->text(), s.status);
        EXPECT_EQ(viewer->page_view()->current_hit(), s.hit) << s.status;
    }
    // Enter in the field steps on as Volgende does.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(status->text(), "3 treffers (3 van 3)");

    // From a page paged to, the search goes on from there.
    viewer->go_to_page(6);
    // Page 6 has no hit, so the search goes back to the nearest one before it, on page 4, and not
    // to the hit before the one last shown.
    control<QPushButton>("zoek_vorige")->click();
    EXPECT_EQ(viewer->current_page(), 4);

    field->setText("sluitertijd");
    QTest::keyClick(field, Qt::Key_Return);
    wait_for_search();
    EXPECT_EQ(status->text(), "Niet gevonden");
    // A word that is not found leaves the reader on the page where he was, and the hits of the
    // word before are gone.
    EXPECT_EQ(viewer->current_page(), 4);
    EXPECT_TRUE(viewer->page_view()->hits().isEmpty());

    // A new document starts without hits.
    field->setText("diafragma");
    QTest::keyClick(field, Qt::Key_Return);
    wait_for_search();
    ASSERT_FALSE(viewer->page_view()->hits().isEmpty());
    // The same file is opened again and still starts clean: hits, status and search word belong to
    // one opening.
    open(magazine, kZemlo120, 2);
    EXPECT_TRUE(viewer->page_view()->hits().isEmpty());
    EXPECT_EQ(status->text(), "");
    EXPECT_EQ(field->text(), "") << "the word of the document before";
}

// A long file is searched beside the window: Enter returns at once, hits show as they come, and
// typing or Escape stops the search, the window staying open.
TEST_F(ViewerTest, ALongFileIsSearchedBesideTheWindow) {
    // Large enough for the search to take longer than handling one key press, which the checks on
    // a search still running depend on. With one "diafragma" on each page the number of hits
    // equals the number of pages.
    constexpr int kPages = 800;
    const QString thick = dir.filePath("dik.pdf");
    write_pdf(thick, kPages, [](QPainter &painter, int page) {
        for (int line = 0; line < 20; ++line)
            draw_text(painter, 12, {30, 40 + line * 20},
                      QStringLiteral("regel %1 van blad %2 met wat tekst").arg(line).arg(page));
        draw_text(painter, 12, {30, 480}, QStringLiteral("diafragma"));
    });
    make();
    open(thick, kZemlo120, 1);
    auto *field = control<QLineEdit>("zoek_tekst");
    auto *status = control<QLabel>("zoek_status");
    PdfPageView *view = viewer->page_view();
    // Clears the old search first, so the hits counted afterwards belong to the new one, and each
    // use below starts from nothing.
    const auto search = [&] {
        field->setFocus();
        field->clear();
        QTest::keyClick(field, Qt::Key_Return); // an empty field ends what was searched before
        field->setText("diafragma");
        QTest::keyClick(field, Qt::Key_Return);
    };

    search();
    // Checked directly after Enter, before the event loop runs again. A search done inside the key
    // press would already have its 800 hits here.
    EXPECT_LT(view->hits().size(), kPages) << "Enter waited for the whole file";
    EXPECT_TRUE(status->text().startsWith("Zoeken")) << status->text().toStdString();
    // Gathers the different hit counts seen while polling. More than two values means that there
    // was at least one between the first and the last, so the hits were handed over in portions.
    QSet<qsizetype> counts;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            counts.insert(view->hits().size());
            return view->hits().size() == kPages && !status->text().startsWith("Zoeken");
        },
        30000));
    EXPECT_GT(counts.size(), 2) << "the hits came all at once";
    EXPECT_EQ(status->text(), "800 treffers (1 van 800)");
    // The first hit is on page 1. The 799 that follow must not pull the page along as they arrive.
    EXPECT_EQ(viewer->current_page(), 1);

    // Escape stops the search and leaves the window open with the hits found so far.
    viewer->go_to_page(kPages / 2);
    search();
    QTest::keyClick(field, Qt::Key_Escape);
    // The number at the moment of stopping is held against the number a little later: a result
    // still under way must not be added after Escape.
    const qsizetype stopped_at = view->hits().size();
    QTest::qWait(300);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_LT(stopped_at, kPages);
    EXPECT_EQ(view->hits().size(), stopped_at) << "hits came after Escape";
    EXPECT_TRUE(status->text().startsWith("Zoeken gestopt")) << status->text().toStdString();
    // A second Escape closes the window as ever.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !viewer->isVisible(); }, 1000));

    // Typing stops it too, and the hits of the word before go.
    open(thick, kZemlo120, 1);
    search();
    // Typed behind the word, so the field reads "diafragmas" and the hits no longer belong to it.
    // They and the status are cleared, and nothing is searched until Enter.
    QTest::keyClick(field, Qt::Key_S);
    QTest::qWait(300);
    EXPECT_TRUE(view->hits().isEmpty());
    EXPECT_EQ(status->text(), "");
    EXPECT_EQ(field->text(), "diafragmas");
}

// The hit is drawn over its word and nowhere else on the page.
TEST_F(ViewerTest, TheHitIsMarkedOverItsWord) {
    const QString single = dir.filePath("enkel.pdf");
    write_pdf(single, 2, [](QPainter &painter, int page) {
        // Page 1 stays blank, so the search has to turn to page 2, and on page 1 a coloured pixel
        // could come only from a hit drawn on the wrong page.
        if (page == 2) draw_text(painter, 28, {90, 260}, QStringLiteral("sluitertijd"));
    });
    make();
    open(single, kZemlo120, 1);
    auto *field = control<QLineEdit>("zoek_tekst");
    field->setText("sluitertijd");
    QTest::keyClick(field, Qt::Key_Return);
    wait_for_search();
    ASSERT_EQ(viewer->current_page(), 2);
    ASSERT_TRUE(rendered());
    PdfPageView *view = viewer->page_view();
    const QImage shot = view->viewport()->grab().toImage();
    const QRect page = view->page_rect().intersected(shot.rect());
    QRect ink, tint;
    for (int y = page.top(); y <= page.bottom(); ++y)
        for (int x = page.left(); x <= page.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The hit's colour is warm: much red and clearly less blue, which white paper and
            // black letters do not have. Uniting rectangles pixel by pixel gives the area they
            // span, and an empty one adds nothing to it.
            if (c.red() > 200 && c.red() - c.blue() > 50) tint |= QRect(x, y, 1, 1);
            if (qGray(c.rgb()) < 100) ink |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(ink.isEmpty());
    ASSERT_FALSE(tint.isEmpty()) << "no hit drawn";
    // The coloured area, grown by two pixels for rounding, must hold the whole word. The limits
    // after it work the other way: a tint over the full line or page would hold the word too, but
    // be far too wide or high.
    EXPECT_TRUE(tint.adjusted(-2, -2, 2, 2).contains(ink))
        << "word " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
        << " hit " << tint.x() << "," << tint.y() << " " << tint.width() << "x" << tint.height();
    EXPECT_LT(tint.width(), ink.width() + 20);
    EXPECT_LT(tint.height(), ink.height() * 2 + 10);

    // Not on the other page.
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageUp);
    ASSERT_TRUE(rendered());
    const QImage other = view->viewport()->grab().toImage();
    const QRect first = view->page_rect().intersected(other.rect());
    int tinted = 0;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left(); x <= first.right(); ++x) {
            const QColor c = other.pixelColor(x, y);
            tinted += c.red() > 200 && c.red() - c.blue() > 50;
        }
    EXPECT_EQ(tinted, 0);
}

// Pages one under another are read on across their edges: a drag from one page down to another
// takes the rest of the first, every page between and the beginning of the last.
TEST_F(ViewerTest, ASelectionGoesOnOverThePagesBetween) {
    const QString three = dir.filePath("drie.pdf");
    write_pdf(three, 3, [](QPainter &painter, int page) {
        draw_text(painter, 18, {60, 60}, QStringLiteral("begin van blad %1").arg(page));
        draw_text(painter, 18, {60, 560}, QStringLiteral("eind van blad %1").arg(page));
    });
    make();
    open(three, kZemlo120, 1);
    ASSERT_TRUE(rendered());
    PdfPageView *view = viewer->page_view();
    ASSERT_TRUE(view->continuous());
    // At 0.4 the end of page 1, the whole of page 2 and the start of page 3 fit in the view
    // together, which a drag across them needs. The events are processed so that the layout stands
    // before places are computed.
    view->setZoomMode(QPdfView::ZoomMode::Custom);
    view->setZoomFactor(0.4);
    QCoreApplication::processEvents();
    view->ensure_visible(0, QRectF(60, 540, 10, 30));
    QCoreApplication::processEvents();
    // Turns a place on a page into a place in the view. A rectangle without size serves as a
    // point, as the view converts rectangles.
    const auto at = [&](int page, double x, double y) {
        return view->to_viewport(page, QRectF(x, y, 0, 0)).topLeft().toPoint();
    };
    // Both ends of the drag must be in sight; a press outside the viewport would select nothing
    // and the failure would be hard to read.
    ASSERT_TRUE(view->viewport()->rect().contains(at(0, 50, 545)));
    ASSERT_TRUE(view->viewport()->rect().contains(at(2, 250, 64))) << "the pages do not fit";
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(0, 50, 545));
    for (const QPoint &to : {at(1, 200, 300), at(2, 250, 64)}) {
        // A move carries no button of its own but reports the left one as held down, which is what
        // makes it a drag. QTest's own move reports none.
        QMouseEvent drag(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drag);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(2, 250, 64));
    const QString text = view->selected_text();
    qsizetype from = 0;
    for (const char *part :
         {"eind van blad 1", "begin van blad 2", "eind van blad 2", "begin van blad 3"}) {
        // Each search starts where the part before was found, so the parts must come in reading
        // order and not merely be present.
        const qsizetype found = text.indexOf(QLatin1String(part), from);
        EXPECT_GE(found, from) << part << " in order in: " << text.toStdString();
        if (found >= 0) from = found;
    }
    // The drag starts below the first line of page 1 and ends beside the first line of page 3, so
    // the beginning of the one and the end of the other must stay out.
    EXPECT_FALSE(text.contains("begin van blad 1")) << text.toStdString();
    EXPECT_FALSE(text.contains("eind van blad 3")) << text.toStdString();
    // Each of the three pages is tinted where its part lies.
    const QImage shot = view->viewport()->grab().toImage();
    for (int page = 0; page < 3; ++page) {
        const QRect rect = view->page_rect(page).intersected(shot.rect());
        int tinted = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The selection is bluish: blue clearly above red, the reverse of the colour of a
                // hit.
                tinted += c.blue() - c.red() > 40;
            }
        EXPECT_GT(tinted, 20) << "page " << page + 1;
    }
    // Dragged back onto the first page, it is the first page's alone again.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(0, 50, 545));
    const QPoint back = at(2, 250, 64);
    QMouseEvent away(QEvent::MouseMove, back, view->viewport()->mapToGlobal(back), Qt::NoButton,
                     Qt::LeftButton, {});
    // First out to page 3, then home to page 1 with the button still down. The selection has to be
    // worked out anew from the press to the present place; one that only grows would keep the text
    // of the pages in between.
    QCoreApplication::sendEvent(view->viewport(), &away);
    const QPoint home = at(0, 200, 564);
    QMouseEvent again(QEvent::MouseMove, home, view->viewport()->mapToGlobal(home), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &again);
    EXPECT_EQ(view->selected_text().trimmed(), "eind van blad 1");
}

// A drag over words selects them, drawn over the page's own picture; Ctrl+C and "Kopieer tekst"
// copy them, and "Kopieer verwijzing" names the page the menu was asked on.
TEST_F(ViewerTest, TextIsSelectedWithTheMouseAndCopied) {
    const QString single = dir.filePath("enkel.pdf");
    write_pdf(single, 2, [](QPainter &painter, int page) {
        draw_text(painter, 24, {60, 200}, QStringLiteral("sluitertijd en diafragma"));
        draw_text(painter, 24, {60, 300}, QStringLiteral("blad %1").arg(page));
    });
    make();
    open(single, kZemlo120, 1);
    ASSERT_TRUE(rendered());
    PdfPageView *view = viewer->page_view();
    // at() refers to this variable, so setting it to 1 near the end of the test makes the same
    // helper point at the second page.
    int on_page = 0;
    const auto at = [&](double x, double y) {
        return view->to_viewport(on_page, QRectF(x, y, 0, 0)).topLeft().toPoint();
    };
    // Starts left of the words and above them, and ends right of them and just below the baseline
    // at 200, so the line is covered and the one at 300 is not touched.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(50, 178));
    {
        // A move with the button held, as QTest's own move holds none.
        const QPoint to = at(400, 206);
        QMouseEvent drag(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drag);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(400, 206));
    EXPECT_EQ(view->selected_text().trimmed(), "sluitertijd en diafragma");

    // Emptied first, so that text left from an earlier copy cannot pass for the result.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(viewer->focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), "sluitertijd en diafragma");

    // Tinted over the words, and elsewhere the document's own picture.
    const QRect page = view->page_rect();
    const QRect seen = page.intersected(view->viewport()->rect());
    const QImage shot = view->viewport()->grab().toImage();
    QRect tint;
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        for (int x = seen.left(); x <= seen.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() - c.red() > 40) tint |= QRect(x, y, 1, 1);
        }
    const QRect words = QRect(at(60, 180), at(340, 205));
    ASSERT_FALSE(tint.isEmpty()) << "no selection drawn";
    // The rectangle of the words is drawn in a little and the tint let out by three pixels, so
    // rounding at the edges does not decide. The height is limited next, to no more than about two
    // lines.
    EXPECT_TRUE(tint.adjusted(-3, -3, 3, 3).contains(QRect(at(62, 185), at(300, 200))));
    EXPECT_LT(tint.height(), words.height() * 2);
    QPdfDocument document;
    ASSERT_EQ(document.load(single), QPdfDocument::Error::None);
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, document.render(0, page.size()));
    // The strip from just under the tint to the foot of the visible page. It holds the second line
    // of text, and there the view must still equal the document's picture.
    const QRect below(seen.left(), tint.bottom() + 4, seen.width(),
                      seen.bottom() - tint.bottom() - 4);
    EXPECT_LT(differing_pixels(shot.copy(below), paper.copy(below.translated(-page.topLeft()))),
              below.width() * below.height() / 1000 + 5);

    // The page's menu.
    const auto choose = [&](const QString &action, bool *enabled) {
        // An open menu runs its own event loop and holds up the code that opened it, so the timer
        // is set before the event is sent and fires while the menu is up. Action and pointer are
        // captured by value, as the lambda runs later than the line that makes it.
        QTimer::singleShot(0, [&, action, enabled] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu";
            for (QAction *item : menu->actions()) {
                if (item->text() == "Kopieer tekst") *enabled = item->isEnabled();
                if (item->text() == action) item->trigger();
            }
            // Triggering an action from code does not close the menu, and as long as it is open
            // the call that sent the event does not return.
            menu->close();
        });
        const QPoint where = at(200, 400);
        QContextMenuEvent event(QContextMenuEvent::Mouse, where,
                                view->viewport()->mapToGlobal(where));
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    bool copy_enabled = false;
    QGuiApplication::clipboard()->clear();
    choose("Kopieer verwijzing", &copy_enabled);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Zemlo 120, p. 1");
    EXPECT_TRUE(copy_enabled);
    choose("Kopieer tekst", &copy_enabled);
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), "sluitertijd en diafragma");
    // A click elsewhere ends the selection; the menu can copy no text then.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(200, 450));
    EXPECT_TRUE(view->selected_text().isEmpty());
    choose("Kopieer verwijzing", &copy_enabled);
    EXPECT_FALSE(copy_enabled);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
    // After Page Down the second page is in front, and the place of the menu has to be computed on
    // it; the reference then names page 2.
    on_page = 1;
    choose("Kopieer verwijzing", &copy_enabled);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Zemlo 120, p. 2");
}

// Printing offers the article being read (the page alone outside any article); the dialog's
// choice of all pages or the page shown is printed as chosen, each page the document's picture.
TEST_F(ViewerTest, PrintsTheArticleOrWhatTheDialogSays) {
    make();
    const QString out = dir.filePath("afdruk.pdf");
    struct Case {
        int page;
        QPrinter::PrintRange range; // as the user leaves or sets it in the dialog
        bool via_key;
        int offered_from, offered_to, printed;
        const char *why;
    };
    // The range offered is the article's, cut to the file: Techniek says 11-14, but with 12 pages
    // it becomes 11-12 and prints two. On page 3 the inner article is offered and not 2-4 around
    // it. If the user picks all pages or the current page, the range offered earlier no longer
    // counts: 12 pages or 1 come out.
    const Case cases[] = {
        {6, QPrinter::PageRange, true, 5, 9, 5, "Portfolio 5-9, with Ctrl+P"},
        {3, QPrinter::PageRange, false, 3, 3, 1, "Kort nieuws, with the button"},
        {10, QPrinter::PageRange, false, 10, 10, 1, "a page of no article"},
        {12, QPrinter::PageRange, false, 11, 12, 2, "Techniek 11-14 ends with the file"},
        {6, QPrinter::AllPages, false, 5, 9, 12, "all pages"},
        {6, QPrinter::CurrentPage, false, 5, 9, 1, "the page shown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        open(magazine, kZemlo120, c.page);
        // Takes away the result of the round before, so that a print that did not happen cannot be
        // mistaken for a good one.
        QFile::remove(out);
        int offered_from = 0, offered_to = 0;
        set_print_answer([&](QPrinter &printer) {
            // Read before anything is changed on the printer, as these are the pages a dialog
            // would start out with. Output then goes to a PDF file, which can be loaded and
            // counted.
            offered_from = printer.fromPage();
            offered_to = printer.toPage();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            printer.setPageMargins(QMarginsF(),
                                   QPageLayout::Point); // the page centred on the paper
            printer.setPrintRange(c.range);
            return true;
        });
        if (c.via_key)
            QTest::keyClick(viewer->focusWidget(), Qt::Key_P, Qt::ControlModifier);
        else
            control<QToolButton>("afdrukken")->click();
        EXPECT_EQ(offered_from, c.offered_from);
        EXPECT_EQ(offered_to, c.offered_to);
        QPdfDocument printed;
        ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
        EXPECT_EQ(printed.pageCount(), c.printed);
    }
    // The paper shows the page's own picture.
    QPdfDocument printed, source;
    ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
    ASSERT_EQ(source.load(magazine), QPdfDocument::Error::None);
    const QSize size = (source.pagePointSize(5) * 2).toSize();
    QImage a(size, QImage::Format_RGB32), b(size, QImage::Format_RGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    const QSizeF paper = printed.pagePointSize(0);
    // The size the page takes on the paper when it is made to fit with its proportions kept. It
    // tells how far the paper must be enlarged for both pictures to have the same scale.
    const QSizeF fitted = source.pagePointSize(5).scaled(paper, Qt::KeepAspectRatio);
    QPainter(&a).drawImage(0, 0, source.render(5, size));
    {
        // The printed page fits the page onto the paper, centred.
        const QImage whole = printed.render(0, (paper * size.width() / fitted.width()).toSize());
        const QPointF offset((whole.width() - size.width()) / 2.0,
                             (whole.height() - size.height()) / 2.0);
        QPainter(&b).drawImage(QPointF(-offset), whole);
    }
    EXPECT_LT(differing_pixels(a, b), size.width() * size.height() / 500);
    // Cancelled: nothing printed.
    QFile::remove(out);
    // False stands for a cancelled dialog. The old file was removed just before, so its absence
    // shows that no print was made.
    set_print_answer([](QPrinter &) { return false; });
    control<QToolButton>("afdrukken")->click();
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(messages.isEmpty() && errors.isEmpty());
}

// The paper shows the filled-in field as the screen does.
TEST_F(ViewerTest, AFilledInFieldIsPrintedAsShown) {
    const QString path = dir.filePath("noten.pdf"), out = dir.filePath("afdruk.pdf");
    write_bytes(path, annotated_pdf());
    // Gives the share of red pixels within a part of the image. The part is given in fractions of
    // width and height, so one rectangle serves both the grabbed page and the printed one,
    // whatever their sizes. Two pixels are left off at each edge.
    const auto red_in = [](const QImage &image, const QRectF &share) {
        const QRect within(
            qRound(share.left() * image.width()) + 2, qRound(share.top() * image.height()) + 2,
            qRound(share.width() * image.width()) - 4, qRound(share.height() * image.height()) - 4);
        int count = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return double(count) / (within.width() * within.height());
    };
    // The field at [50 300 250 350] of a page of 420 by 595 points.
    const QRectF field(50 / 420.0, 245 / 595.0, 200 / 420.0, 50 / 595.0);
    make();
    open(path, kZemlo120, 1);
    ASSERT_TRUE(rendered());
    PdfPageView *view = viewer->page_view();
    // The field's picture can come later than the page's own, so the screen is watched until it is
    // there before the print is asked for.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage page = view->viewport()->grab().toImage().copy(view->page_rect());
            return red_in(page, field) > 0.9;
        },
        10000))
        << "the field is drawn on the screen";
    set_print_answer([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPageMargins(QMarginsF(), QPageLayout::Point);
        // Paper of the page's own size and no margins: the page is neither scaled nor moved, and
        // the fractions above hold for the print as well.
        printer.setPageSize(QPageSize(QSizeF(420, 595), QPageSize::Point));
        printer.setPrintRange(QPrinter::CurrentPage);
        return true;
    });
    control<QToolButton>("afdrukken")->click();
    QPdfDocument printed;
    ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 1);
    EXPECT_GT(red_in(printed.render(0, QSize(420, 595)), field), 0.9);
    EXPECT_TRUE(messages.isEmpty() && errors.isEmpty());
}

// --- files that cannot be shown -------------------------------------------------------------

TEST_F(ViewerTest, TheEncryptedFixtureOpensOnlyWithItsPassword) {
    // Checks the fixture and not the viewer: without a password the file must be refused, and with
    // it the text must be readable. Otherwise the tests below could pass with a file that is not
    // protected at all.
    const QString path = dir.filePath("geheim.pdf");
    write_bytes(path, encrypted_pdf("geheim"));
    QPdfDocument without;
    EXPECT_EQ(without.load(path), QPdfDocument::Error::IncorrectPassword);
    QPdfDocument with;
    with.setPassword("geheim");
    ASSERT_EQ(with.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(with.pageCount(), 1);
    EXPECT_TRUE(with.getAllText(0).text().contains("Geheim"));
}

// A protected file asks for its password until it is right (the search reads it with it too); one
// whose password is empty opens without asking; giving up names the file as before.
TEST_F(ViewerTest, AProtectedFileAsksForItsPassword) {
    const QString locked = dir.filePath("geheim.pdf"), open_one = dir.filePath("open.pdf");
    write_bytes(locked, encrypted_pdf("geheim"));
    write_bytes(open_one, encrypted_pdf(""));
    make();
    // The first answer is wrong, so a second question follows, and its wording says that the
    // password was not right. Both are used up by this one open, which leaves none for the last
    // open of the test.
    passwords = {"fout", "geheim"};
    open(locked, kZemlo120, 1);
    EXPECT_EQ(password_prompts,
              QStringList({"Het PDF-bestand \"geheim.pdf\" is beveiligd met een wachtwoord. "
                           "Wachtwoord:",
                           "Het wachtwoord klopt niet. Wachtwoord van \"geheim.pdf\":"}));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->document_path(), locked);
    EXPECT_EQ(viewer->page_count(), 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(rendered()) << "the page is shown";
    auto *field = control<QLineEdit>("zoek_tekst");
    // The search has to know the password as well: a reader that opened the file without it would
    // find nothing.
    field->setText("Geheim");
    QTest::keyClick(field, Qt::Key_Return);
    wait_for_search();
    EXPECT_EQ(control<QLabel>("zoek_status")->text(), "1 treffer");

    password_prompts.clear();
    open(open_one, kZemlo120, 1);
    EXPECT_TRUE(password_prompts.isEmpty()) << "the empty password opens it";
    EXPECT_EQ(viewer->document_path(), open_one);

    // One question, no answer, and then the message. The document open before stays, as its path
    // shows.
    open(locked, kZemlo120, 1); // no answers left: cancelled
    EXPECT_EQ(password_prompts.size(), 1);
    EXPECT_EQ(messages, QStringList({"Het PDF-bestand \"" + locked +
                                     "\" is beveiligd met een wachtwoord en kan niet getoond "
                                     "worden."}));
    EXPECT_EQ(viewer->document_path(), open_one);
}

TEST_F(ViewerTest, FilesThatCannotBeShownAreNamedAndTheViewerGoesOn) {
    const QByteArray good = file_bytes(magazine);
    struct Case {
        const char *file;
        std::function<void(const QString &)> make;
        const char *says;
    };
    // The damaged files are noise, the first half of a good file and its first 200 bytes. A PDF's
    // table of objects stands at its end, so both cuts lose it. An empty file is reported as
    // having no pages, like one whose page tree is empty. "weg.pdf" is not made at all, and
    // "map.pdf" is a folder.
    const Case cases[] = {
        {"rommel.pdf", [](const QString &p) { write_bytes(p, QByteArray(3000, 'x')); },
         "is beschadigd of geen PDF-bestand."},
        {"afgebroken.pdf", [&](const QString &p) { write_bytes(p, good.left(good.size() / 2)); },
         "is beschadigd of geen PDF-bestand."},
        {"kop.pdf", [&](const QString &p) { write_bytes(p, good.left(200)); },
         "is beschadigd of geen PDF-bestand."},
        {"geheim.pdf", [](const QString &p) { write_bytes(p, encrypted_pdf("geheim")); },
         "is beveiligd met een wachtwoord en kan niet getoond worden."},
        {"leeg.pdf", [](const QString &p) { write_bytes(p, {}); }, "heeft geen pagina's."},
        {"geen_paginas.pdf",
         [](const QString &p) {
             write_bytes(p, assembled_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [] /Count 0 >>"}));
         },
         "heeft geen pagina's."},
        {"weg.pdf", [](const QString &) {}, "bestaat niet."},
        {"map.pdf", [](const QString &p) { QDir().mkpath(p); }, "kan niet gelezen worden."},
    };
    const QString other = dir.filePath("Zemlo 119.pdf");
    write_pdf(other, 3, [](QPainter &painter, int page) {
        draw_text(painter, 120, {60, 200}, QStringLiteral("A%1").arg(page));
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        c.make(path);
        const QString message = QStringLiteral("Het PDF-bestand \"%1\" ").arg(path) + c.says;
        messages.clear();

        // A fresh viewer stays hidden.
        make();
        open(path, kZemlo120, 2);
        EXPECT_EQ(messages, QStringList({message}));
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_EQ(viewer->page_count(), 0);

        // It then shows a good file, and keeps showing it when the next one fails.
        open(magazine, kZemlo120, 3);
        EXPECT_EQ(viewer->current_page(), 3);
        messages.clear();
        // The open fails after a good file was shown. Path, issue name, page and title must still
        // belong to the good file together: a viewer that took over the new name before it had
        // loaded the file would show a title that does not fit the page.
        open(path, QStringLiteral("Zemlo 119"), 2);
        EXPECT_EQ(messages, QStringList({message}));
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->document_path(), magazine);
        EXPECT_EQ(viewer->issue_name(), kZemlo120);
        EXPECT_EQ(viewer->current_page(), 3);
        EXPECT_EQ(viewer->windowTitle(), "Zemlo 120 - pagina 3 van 12");
        expect_picture_of_page(3, "the good file after a failed one");

        // A failed open must not block the one after it. The index is that of Zemlo 119, whose
        // single entry is read now and not left over.
        open(other, QStringLiteral("Zemlo 119"), 2);
        EXPECT_EQ(viewer->windowTitle(), "Zemlo 119 - pagina 2 van 3");
        EXPECT_EQ(index_texts(), QStringList({"6   Ander nummer"}));
        expect_picture_of_page(2, "the next file");
        EXPECT_TRUE(errors.isEmpty());
    }
}

// A page past the file's end is said in the view itself, the last page shown; paging on or
// another open takes the note away.
TEST_F(ViewerTest, APageBeyondTheFileIsSaidInTheView) {
    const QString small = dir.filePath("Zemlo 119.pdf");
    write_pdf(small, 3, [](QPainter &painter, int page) {
        draw_text(painter, 120, {60, 200}, QStringLiteral("A%1").arg(page));
    });
    make();
    auto *note = control<QLabel>("pagina_melding");
    ASSERT_NE(note, nullptr);
    struct Case {
        int asked, shown;
        const char *says; // nullptr: no note
    };
    // Rows with and without a note alternate: each open has to put the note up or take it down by
    // itself. Page 3 of 3 is the edge and gets no note, while 4 does.
    for (const Case &c : {Case{18, 3,
                               "Pagina 18 staat niet in dit bestand van 3 pagina's; de "
                               "laatste pagina wordt getoond."},
                          Case{2, 2, nullptr},
                          Case{4, 3,
                               "Pagina 4 staat niet in dit bestand van "
                               "3 pagina's; de laatste pagina wordt "
                               "getoond."},
                          Case{3, 3, nullptr}, Case{1, 1, nullptr}}) {
        open(small, QStringLiteral("Zemlo 119"), c.asked);
        EXPECT_EQ(viewer->current_page(), c.shown) << c.asked;
        EXPECT_EQ(note->isVisible(), c.says != nullptr) << c.asked;
        if (c.says) {
            EXPECT_EQ(note->text(), c.says);
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << "no box that blocks";
    open(small, QStringLiteral("Zemlo 119"), 18);
    ASSERT_TRUE(note->isVisible());
    // The note goes with the first turn of the page. It is on screen just before, so the check
    // does not pass on a note that was not shown.
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageUp);
    EXPECT_FALSE(note->isVisible());
}

// Closing the view lets go of the document and the pictures of its pages; the next open shows
// its page as ever.
TEST_F(ViewerTest, AClosedViewKeepsNoDocument) {
    make();
    open(magazine, kZemlo120, 2);
    // Shows four pages in turn and waits for each picture, so that there are rendered pages to let
    // go of when the view closes.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(rendered());
        QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
    }
    QTest::keyClick(viewer->focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer->isVisible(); }, 1000));
    // The document may go a little after the window, so its end is awaited. The view must not
    // point at it any more either, or the next paint would use a dead object.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return viewer->findChildren<QPdfDocument *>().isEmpty(); }, 2000));
    EXPECT_EQ(viewer->page_view()->document(), nullptr);
    open(magazine, kZemlo120, 5);
    EXPECT_EQ(viewer->current_page(), 5);
    expect_picture_of_page(5, "opened again");
}

// The list of what was read shows names as written: an ampersand is no shortcut mark.
TEST_F(ViewerTest, TheRecentListShowsNamesAsWritten) {
    const QString other = dir.filePath("Foto en film.pdf");
    write_pdf(other, 3, [](QPainter &painter, int page) {
        draw_text(painter, 120, {60, 200}, QStringLiteral("A%1").arg(page));
    });
    make();
    open(other, "Foto & Film", 2);
    QMenu *menu = viewer->recent_menu();
    // The menu is filled when it is about to be shown. Sending the signal fills it without opening
    // a popup, which would wait for the user.
    emit menu->aboutToShow();
    ASSERT_FALSE(menu->actions().isEmpty());
    // iconText() is the action's text with the marks for shortcuts taken out. An ampersand that
    // was not doubled in the text would be taken for such a mark and be missing here.
    EXPECT_EQ(menu->actions().first()->iconText(), "Foto & Film, p. 2");
}

// Reading on: an issue opened without a page (from its cover) goes on where it was left, also
// after a restart, in the page layout chosen last; an article still opens at its page; the list
// of what was read lately reopens it.
TEST_F(ViewerTest, AnIssueOpensWhereItWasLeftAndTheRecentListReopens) {
    const QString other = dir.filePath("Zemlo 119.pdf");
    write_pdf(other, 3, [](QPainter &painter, int page) {
        draw_text(painter, 120, {60, 200}, QStringLiteral("A%1").arg(page));
    });
    // Fills the menu afresh at each call and gives its lines from top to bottom. With nothing read
    // yet there is one line that says so.
    const auto recent_texts = [this] {
        QMenu *menu = viewer->recent_menu();
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        return texts;
    };
    make();
    EXPECT_EQ(recent_texts(), QStringList({"Nog niets gelezen"}));
    open(magazine, kZemlo120, 5);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
    open(other, "Zemlo 119", 2);
    // Page 0 means to go on where the issue was left: opened at 5, two pages further makes 7.
    // Opening the other issue in between is what has to record the place.
    open(magazine, kZemlo120, 0);
    EXPECT_EQ(viewer->current_page(), 7) << "where it was left";
    open(magazine, kZemlo120, 3);
    EXPECT_EQ(viewer->current_page(), 3) << "an article at its page";
    control<QToolButton>("doorlopend")->click();
    ASSERT_FALSE(viewer->continuous());
    // Newest first, and each issue once although Zemlo 120 was opened three times. The title is
    // that of the article on the page; Zemlo 119 has its one entry on page 6, so its line for page
    // 2 ends without a title.
    EXPECT_EQ(recent_texts(),
              QStringList({"Zemlo 120, p. 3 \u2013 Kort nieuws", "Zemlo 119, p. 2"}));
    QTest::keyClick(viewer->focusWidget(), Qt::Key_Escape);

    // A restart.
    viewer.reset();
    make();
    EXPECT_FALSE(viewer->continuous()) << "the page layout chosen last";
    const QStringList texts = recent_texts();
    ASSERT_EQ(texts, QStringList({"Zemlo 120, p. 3 \u2013 Kort nieuws", "Zemlo 119, p. 2"}));
    // The second line is Zemlo 119. Choosing it opens the file kept with the place at the page
    // kept with it, in a viewer that was still hidden.
    viewer->recent_menu()->actions()[1]->trigger();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->document_path(), other);
    EXPECT_EQ(viewer->current_page(), 2);
    open(magazine, kZemlo120, 0);
    EXPECT_EQ(viewer->current_page(), 3);
    open(magazine, kZemlo7, 0);
    EXPECT_EQ(viewer->current_page(), 1) << "an issue never read starts at its first page";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // A damaged file is reported and reading starts afresh.
    viewer.reset();
    const QString path = archive->settings_file(QStringLiteral("_win_viewer_pages.def"));
    write_settings_file(path, {"1", "nul\tZemlo 120\tx.pdf\t"});
    make();
    EXPECT_EQ(errors, QStringList({"Instellingenbestand \"" + path +
                                   "\", regel 2: geen plaats om verder te lezen."}));
    // One unreadable place drops the list as a whole, and the viewer still opens for use, with the
    // error reported once.
    EXPECT_TRUE(viewer->reading().places.isEmpty());
}

// The place left in an issue is on disk once the next issue is shown, not only when the view
// closes: a crash, or the power going, loses no more than the issue read last.
TEST_F(ViewerTest, APlaceLeftIsOnDiskOnceTheNextIssueIsShown) {
    const QString other = dir.filePath("Zemlo 119.pdf");
    write_pdf(other, 3, [](QPainter &painter, int page) {
        draw_text(painter, 120, {60, 200}, QStringLiteral("A%1").arg(page));
    });
    make();
    open(magazine, kZemlo120, 5);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(viewer->focusWidget(), Qt::Key_PageDown);
    // Opening another issue is the event that should bring the place in the first one to disk. The
    // viewer is kept open to the end of the test, so nothing written on closing can help.
    open(other, "Zemlo 119", 2);
    ASSERT_TRUE(rendered());
    const QString path = archive->settings_file(QStringLiteral("_win_viewer_pages.def"));
    Reading on_disk;
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 5000));
    // Read straight from the file with the same reader the viewer's lines are made for, and not
    // from the viewer's memory.
    read_settings(path, [&](const QStringList &lines) { on_disk = read_reading(lines); });
    ASSERT_FALSE(on_disk.places.isEmpty());
    // Looked up by name, since the issue now open may stand in the list too and the order is not
    // the point here.
    const auto left = std::find_if(on_disk.places.cbegin(), on_disk.places.cend(),
                                   [](const ReadingPlace &p) { return p.name == kZemlo120; });
    ASSERT_NE(left, on_disk.places.cend());
    EXPECT_EQ(left->page, 7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- the layout file ------------------------------------------------------------------------

// F11 gives the page the whole screen and takes it back; Escape leaves the whole screen before it
// closes the view; the view's place on the screen is what its layout file keeps.
TEST_F(ViewerTest, F11ShowsTheWholeScreenAndEscapeLeavesIt) {
    make();
    open(magazine, kZemlo120, 2);
    viewer->move(120, 90);
    viewer->resize(1000, 650);
    QCoreApplication::processEvents();
    // Going to the whole screen and back goes through the window system, so events are processed
    // before the state is looked at.
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(viewer->focusWidget(), k);
        QCoreApplication::processEvents();
    };
    key(Qt::Key_F11);
    EXPECT_TRUE(viewer->isFullScreen());
    EXPECT_EQ(viewer->current_page(), 2);
    key(Qt::Key_F11);
    EXPECT_FALSE(viewer->isFullScreen());
    key(Qt::Key_F11);
    ASSERT_TRUE(viewer->isFullScreen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(viewer->isFullScreen());
    EXPECT_TRUE(viewer->isVisible()) << "the first Escape leaves the whole screen only";
    key(Qt::Key_F11);
    ASSERT_TRUE(viewer->isFullScreen());
    // Written while the view fills the screen. The file must hold the place and size from before
    // F11, not those of the screen, and the next viewer must start as an ordinary window with
    // them.
    viewer->write_layout_file();
    viewer.reset();
    make();
    EXPECT_FALSE(viewer->isFullScreen());
    EXPECT_EQ(viewer->pos(), QPoint(120, 90));
    EXPECT_EQ(viewer->size(), QSize(1000, 650));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ViewerTest, LayoutFileKeepsPlaceSizeZoomAndIndexWidth) {
    const QString path = archive->settings_file(QStringLiteral("_win_viewer.def"));
    struct Case {
        const char *zoom;
        QPdfView::ZoomMode mode;
    };
    for (const Case &c : {Case{"Paginabreedte", QPdfView::ZoomMode::FitToWidth},
                          Case{"Hele pagina", QPdfView::ZoomMode::FitInView},
                          Case{"Inzoomen", QPdfView::ZoomMode::Custom}}) {
        SCOPED_TRACE(c.zoom);
        // Each round starts without a layout file, so the place and zoom of the round before
        // cannot help this one to pass.
        QFile::remove(path);
        make();
        open(magazine, kZemlo120, 2);
        viewer->move(120, 90);
        viewer->resize(1000, 650);
        auto *splitter = control<QSplitter>("splitter");
        splitter->setSizes({310, 600});
        QCoreApplication::processEvents();
        button_with_tip("Inzoomen")->click(); // a custom zoom is kept in every mode
        button_with_tip(c.zoom)->click();
        // Read after the clicks. For the two fitting modes this is the custom zoom set one line
        // earlier, which has to be kept beside the mode; for "Inzoomen" it is the result of two
        // steps.
        const double zoom = viewer->page_view()->zoomFactor();
        // The splitter shares its real width out in proportion to the sizes asked for, so the
        // width it arrived at is recorded and not the 310 given.
        const int index_width = splitter->sizes()[0];
        viewer->write_layout_file();
        viewer.reset();

        make();
        EXPECT_EQ(viewer->pos(), QPoint(120, 90));
        EXPECT_EQ(viewer->size(), QSize(1000, 650));
        EXPECT_EQ(viewer->page_view()->zoomMode(), c.mode);
        // The tolerance is half of a hundredth, what rounding to whole percents can cost.
        EXPECT_NEAR(viewer->page_view()->zoomFactor(), zoom, 0.005);
        open(magazine, kZemlo120, 2);
        // Compared after the file is opened, as a splitter that was not yet shown has not been
        // laid out at its real width.
        EXPECT_EQ(control<QSplitter>("splitter")->sizes()[0], index_width);
        EXPECT_TRUE(errors.isEmpty());
    }

    // A window pushed off the screen comes back on it.
    viewer->move(-300, -200);
    viewer->write_layout_file();
    const QStringList lines = read_settings_file(path);
    // The place is already put right in the file, not just when it is read: -300 and -200 are
    // stored as 10 and 10.
    EXPECT_EQ(lines.mid(0, 2), QStringList({"10", "10"}));
    make();
    EXPECT_EQ(viewer->pos(), QPoint(10, 10));
}

TEST_F(ViewerTest, ADamagedLayoutFileIsReportedAndTheDesignKept) {
    const QString path = archive->settings_file(QStringLiteral("_win_viewer.def"));
    const QStringList good = {"40", "30", "900", "600", "0", "150", "300"};
    struct Case {
        int line;
        const char *value;
        QString error;
    };
    const Case cases[] = {
        {2, "breed", ", regel 3: \"breed\" is geen geheel getal"},
        {4, "7", ", regel 5: 7 ligt niet tussen 0 en 2"},
        {-1, nullptr, " is onvolledig: regel 7 ontbreekt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        QStringList lines = good;
        // A line of -1 takes the last line away, to play a file that ends too soon.
        if (c.line < 0)
            lines.removeLast();
        else
            lines[c.line] = c.value;
        write_settings_file(path, lines);
        errors.clear();
        make();
        // The same faults as in the test of the plain function, now as the user gets them: with
        // the file's path put in and a full stop at the end. There is exactly one error per viewer
        // made.
        EXPECT_EQ(errors, QStringList({"Instellingenbestand \"" + path + "\"" + c.error + "."}));
        // The sound lines are not used either: 900 by 600 stands in the file, but the window keeps
        // its own 1100 by 800, fits the page's width and has a zoom of 1. Half a layout is not
        // applied.
        EXPECT_EQ(viewer->size(), QSize(1100, 800));
        EXPECT_EQ(viewer->page_view()->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        EXPECT_DOUBLE_EQ(viewer->page_view()->zoomFactor(), 1.0);
        // The window works as ever.
        open(magazine, kZemlo120, 4);
        EXPECT_EQ(viewer->current_page(), 4);
    }
}

} // namespace
