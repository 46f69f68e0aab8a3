// A screen smaller than the windows' design, as a 1920 by 1080 one at a scale factor of 2 is.
#define ZEMLO_TEST_SCREEN R"("width": 960, "height": 540, "dpr": 1)"

#include <QScreen>

#include "demo_data.h"
#include "filter/zemlo_index_03.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"
#include "viewer/pdf_viewer.h"

namespace {

// Without layout files every window opens at its designed place and size, as far as the screen
// allows: all of it within reach.
TEST_F(MainWindowTest, WindowsWithoutLayoutFilesFitASmallScreen) {
    demo::DemoOptions options;
    options.pdfs = false;
    demo::write_demo(dir.path(), options);
    Tzemlo_index_input &w = start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(screen.width(), 1019) << "the screen is smaller than the main window's design";
    PdfViewer viewer(archive());
    viewer.show();
    w.filter_window()->show();
    w.overview()->show();
    QCoreApplication::processEvents();
    for (QWidget *window :
         std::initializer_list<QWidget *>{&w, w.filter_window(), w.overview(), &viewer}) {
        SCOPED_TRACE(window->metaObject()->className());
        // The frame's corner on the screen, and no larger than the screen unless the window
        // cannot be made smaller.
        EXPECT_TRUE(screen.contains(window->frameGeometry().topLeft()));
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        EXPECT_LE(window->width(), qMax(screen.width(), least.width()));
        EXPECT_LE(window->height(), qMax(screen.height(), least.height()));
    }
    w.filter_window()->hide();
    w.overview()->hide();
}

} // namespace
