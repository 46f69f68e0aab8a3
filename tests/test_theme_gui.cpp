// A dark desktop theme: text the program draws black stands on a light ground of its own, and
// what follows the palette follows it whole.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QScopeGuard>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <array>

#include "demo_data.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"

namespace {

QPalette dark_palette() {
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 30), light(230, 230, 230);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase})
        p.setColor(role, window);
    p.setColor(QPalette::Base, base);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        p.setColor(role, light);
    p.setColor(QPalette::Highlight, QColor(40, 90, 160));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// How a piece of the screen reads: the lightest and the darkest grey in it.
struct Contrast {
    int lightest = 0, darkest = 255;
};
Contrast contrast(const QImage &shot, const QRect &area) {
    const QImage grey = shot.copy(area).convertToFormat(QImage::Format_Grayscale8);
    Contrast c;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const int v = grey.constScanLine(y)[x];
            c.lightest = std::max(c.lightest, v);
            c.darkest = std::min(c.darkest, v);
        }
    return c;
}

// The ground is the most common grey of the area; the text is what differs from it.
int ground(const QImage &shot, const QRect &area) {
    const QImage grey = shot.copy(area).convertToFormat(QImage::Format_Grayscale8);
    std::array<int, 256> count{};
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            ++count[grey.constScanLine(y)[x]];
    return int(std::max_element(count.begin(), count.end()) - count.begin());
}

class DarkThemeTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        saved = QApplication::palette();
        QApplication::setPalette(dark_palette());
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        QApplication::setPalette(saved);
    }
    QPalette saved;
};

// Dark text on a light ground: the ground light, and text on it much darker.
void expect_readable(const QImage &shot, const QRect &area, const char *what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(area.isEmpty());
    const int g = ground(shot, area);
    const Contrast c = contrast(shot, area);
    EXPECT_GT(g, 200) << "the ground is light";
    EXPECT_LT(c.darkest, g - 120) << "there is dark text on it";
}

TEST_F(DarkThemeTest, TextDrawnBlackStandsOnALightGround) {
    demo::DemoOptions options;
    options.pdfs = false;
    demo::write_demo(dir.path(), options);
    start();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The cover gallery's captions.
    {
        const QImage shot = ui.zemlogrid->viewport()->grab().toImage();
        const QRect cell = ui.zemlogrid->visualRect(ui.zemlogrid->model()->index(0, 0));
        // The caption lies under the picture, in the cell's lower part.
        expect_readable(shot, cell.adjusted(0, cell.height() * 3 / 4, 0, 0), "gallery caption");
    }
    // The index grids' cells and their header.
    ui.pagina->setCurrentWidget(ui.tab_filter);
    QCoreApplication::processEvents();
    {
        IndexGrid *grid = ui.data;
        const QImage shot = grid->viewport()->grab().toImage();
        for (int col : {2, 3, 4}) {
            const QRect cell = grid->cellRect(col, 2);
            expect_readable(shot, cell, "index cell");
        }
    }
    // The forum list's name buttons, blue on their face.
    ui.pagina->setCurrentWidget(ui.tab_digital);
    QCoreApplication::processEvents();
    {
        ASSERT_GT(ui.data3->rowCount(), 0);
        const QImage shot = ui.data3->viewport()->grab().toImage();
        const QRect button = ui.data3->visualRect(ui.data3->model()->index(0, 0));
        expect_readable(shot, button.adjusted(3, 3, -3, -3), "forum button");
    }
    // The read-only preset fields of the setup page.
    ui.pagina->setCurrentWidget(ui.tab_setup);
    QCoreApplication::processEvents();
    for (QLineEdit *field :
         {static_cast<QLineEdit *>(ui.Edit1), static_cast<QLineEdit *>(ui.Edit4)}) {
        const QImage shot = field->grab().toImage();
        expect_readable(shot, shot.rect().adjusted(2, 2, -2, -2), "preset field");
    }
    // The overview's font-size label.
    TIndex_overzicht *overview = window->overview();
    overview->show();
    QCoreApplication::processEvents();
    QLabel *label = overview->findChild<QLabel *>(QStringLiteral("Label13"));
    ASSERT_TRUE(label);
    // Seen in its window: a label takes the ground of what lies under it.
    const QImage shot =
        overview->grab(QRect(label->mapTo(overview, QPoint(0, 0)), label->size())).toImage();
    expect_readable(shot, shot.rect(), "Fontgrootte label");
    overview->hide();
}

// Controls the program does not colour follow the palette: light text on the dark ground.
TEST_F(DarkThemeTest, EverythingElseFollowsThePalette) {
    demo::DemoOptions options;
    options.pdfs = false;
    demo::write_demo(dir.path(), options);
    start();
    ui.pagina->setCurrentWidget(ui.tab_setup);
    QCoreApplication::processEvents();
    const QImage shot = ui.pdfplaats->grab().toImage();
    const QRect inside = shot.rect().adjusted(3, 3, -3, -3);
    EXPECT_LT(ground(shot, inside), 80) << "the edit field's ground is the palette's base";
    ui.pdfplaats->setText(QStringLiteral("WWWWWWWW"));
    const QImage typed = ui.pdfplaats->grab().toImage();
    EXPECT_GT(contrast(typed, inside).lightest, 180) << "its text is the palette's text";
}

// With Fusion, the style many dark desktops use, the forum lists' red column titles stay readable
// on their dark header: a red light enough for the ground.
TEST_F(DarkThemeTest, RedColumnTitlesStayReadableOnADarkHeader) {
    const QString was = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(dark_palette());
    const auto back = qScopeGuard([&] { QApplication::setStyle(was); });
    demo::DemoOptions options;
    options.pdfs = false;
    demo::write_demo(dir.path(), options);
    start();
    ui.pagina->setCurrentWidget(ui.tab_digital);
    QCoreApplication::processEvents();
    for (QTableWidget *list :
         {static_cast<QTableWidget *>(ui.data3), static_cast<QTableWidget *>(ui.data4)}) {
        QHeaderView *header = list->horizontalHeader();
        const QImage shot = header->grab().toImage();
        const QRect title(header->sectionViewportPosition(0) + 2, 2, header->sectionSize(0) - 4,
                          header->height() - 4);
        const int g = ground(shot, title);
        const Contrast c = contrast(shot, title);
        EXPECT_LT(g, 110) << "the header follows the dark palette";
        EXPECT_GT(c.lightest, g + 90) << "the title stands out from it";
        // Still red: its red well above its green and blue.
        const QImage colour = shot.copy(title).convertToFormat(QImage::Format_RGB32);
        int reddest = 0;
        for (int y = 0; y < colour.height(); ++y)
            for (int x = 0; x < colour.width(); ++x) {
                const QColor px = colour.pixelColor(x, y);
                reddest = std::max(reddest, px.red() - std::max(px.green(), px.blue()));
            }
        EXPECT_GT(reddest, 60) << "the titles are red";
    }
}

} // namespace
