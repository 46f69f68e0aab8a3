// A screen smaller than the windows' design, as a 1920 by 1080 one at a scale factor of 2 is.
#define ZEMLO_TEST_SCREEN R"("width": 960, "height": 540, "dpr": 1)"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>

#include "archive/settings_format.h"
#include "demo_data.h"
#include "filter/zemlo_index_03.h"
#include "main_window_fixture.h"
#include "overview/zemlo_index_02.h"
#include "viewer/pdf_viewer.h"
#include "viewer/viewer_logic.h"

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

// Every control a user works with lies within its window, or within a page that scrolls inside
// the window: nothing is cut off by the screen's edge.
QStringList unreachable_controls(QWidget *window) {
    QStringList out;
    const QRect inside = window->rect();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->window() != window) continue;
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                             qobject_cast<QAbstractSlider *>(w) || qobject_cast<QTabBar *>(w) ||
                             qobject_cast<QAbstractItemView *>(w) || qobject_cast<QStatusBar *>(w);
        if (!control || qobject_cast<QScrollBar *>(w)) continue;
        QScrollArea *area = nullptr;
        for (QWidget *up = w->parentWidget(); up && up != window && !area; up = up->parentWidget())
            if (auto *a = qobject_cast<QScrollArea *>(up);
                a && a->widget() && a->widget()->isAncestorOf(w))
                area = a;
        const QString name =
            w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        if (area) {
            // Scrolled into reach: within the page, and the page's view within the window.
            const QRect in_page(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
            const QRect view(area->viewport()->mapTo(window, QPoint(0, 0)),
                             area->viewport()->size());
            if (!area->widget()->rect().contains(in_page) || !inside.contains(view))
                out << name + " (in a scrolled page)";
            continue;
        }
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(at)) out << name;
    }
    return out;
}

// The screens users have, in the logical pixels the program sees: 1024x768; 1366x768 at 125 %;
// 1920x1080 at 150 % and at 200 %. ZEMLO_TEST_SCREEN names the one of this run.
TEST_F(MainWindowTest, EveryWindowOpensWhollyOnTheScreenWithEveryControlWithinReach) {
    demo::DemoOptions options;
    options.pdfs = true;
    options.issues = 6;
    const demo::DemoResult demo = demo::write_demo(dir.path(), options);
    demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", demo.pdf_folder, true);
    Tzemlo_index_input &w = start();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    SCOPED_TRACE(QStringLiteral("%1x%2 at %3")
                     .arg(available.width())
                     .arg(available.height())
                     .arg(screen->devicePixelRatio())
                     .toStdString());
    PdfViewer viewer(archive());
    ASSERT_FALSE(demo.page_texts.isEmpty());
    viewer.open_pdf(demo.pdf_folder + demo.page_texts.keys().value(0), "Zemlo 1", 1);
    viewer.show();
    w.filter_window()->show();
    w.overview()->show_issue(0);
    QTest::qWait(300); // a window manager tells the frames a moment after the windows are mapped
    const auto check = [&](QWidget *window, const QString &what) {
        SCOPED_TRACE(what.toStdString());
        EXPECT_TRUE(available.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        const QStringList cut = unreachable_controls(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
    };
    for (int i = 0; i < ui.pagina->count(); ++i) {
        ui.pagina->setCurrentIndex(i);
        QCoreApplication::processEvents();
        check(&w, "main window, " + ui.pagina->tabText(i));
    }
    // Where the design fits, the windows keep their designed places and sizes, and the pages
    // that fitted before do not scroll (Setup, taller than its room under the search bar, does).
    if (available.contains(QRect(382, 102, 1019 + 4, 689 + 4))) {
        EXPECT_EQ(QRect(w.pos(), w.size()), QRect(382, 102, 1019, 689));
        EXPECT_EQ(QRect(w.filter_window()->pos(), w.filter_window()->size()),
                  QRect(423, 119, 901, 604));
        for (int i = 0; i < ui.pagina->count(); ++i) {
            ui.pagina->setCurrentIndex(i);
            QCoreApplication::processEvents();
            auto *area = ui.pagina->currentWidget()->findChild<QScrollArea *>();
            ASSERT_NE(area, nullptr);
            if (ui.pagina->currentWidget() == ui.tab_setup) continue;
            EXPECT_FALSE(area->verticalScrollBar()->isVisible())
                << ui.pagina->tabText(i).toStdString();
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
                << ui.pagina->tabText(i).toStdString();
        }
    }
    // The view's first opening, from the main window, stands over the main window's middle.
    if (available.contains(QRect(0, 0, 1600, 1000))) {
        PdfViewer placed(archive(), &w);
        placed.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&placed));
        QTest::qWait(300);
        // Frames differ between window managers and themes; the window's frame, title bar and
        // all, is what stands in the middle.
        EXPECT_LE((placed.frameGeometry().center() - w.frameGeometry().center()).manhattanLength(),
                  2)
            << (placed.frameGeometry().top() - placed.geometry().top());
    }
    check(w.filter_window(), "filter");
    check(w.overview(), "overview");
    check(&viewer, "view");
    w.filter_window()->hide();
    w.overview()->hide();
}

QStringList file_lines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// Opening and closing every window without moving it leaves its layout file as it was, session
// after session; a main window larger than the screen comes back on it, and is written as shown.
TEST_F(MainWindowTest, LayoutFilesStayAsTheyWereWhenNoWindowMoved) {
    demo::DemoOptions options;
    options.issues = 6;
    const demo::DemoResult demo = demo::write_demo(dir.path(), options);
    demo::write_setup_file(dir.filePath("bin/par"), "zemlo_index", demo.pdf_folder, true);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QString par = dir.filePath("bin/par/zemlo_index");
    const QStringList endings = {kMainLayoutEnding, kInfoLayoutEnding, kFilterLayoutEnding,
                                 kViewerLayoutEnding};
    const auto session = [&] {
        Tzemlo_index_input &w = start();
        // As the user sees it, once the window manager has framed it, however late that comes.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(1000);
        EXPECT_TRUE(available.contains(w.frameGeometry()))
            << w.frameGeometry().y() << " " << w.frameGeometry().height();
        // Each window as the user opens and closes it: the filter window from its page, with
        // its own button; the overview of an issue, which holds the main window while shown.
        // Under a window manager the frames come a moment after the windows are mapped.
        ui.pagina->setCurrentWidget(ui.tab_filter);
        QCoreApplication::processEvents();
        QTest::mouseClick(ui.Maak_filter, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.filter_window()));
        QTest::qWait(300);
        QTest::mouseClick(w.filter_window()->findChild<QPushButton *>("sluit_filter"),
                          Qt::LeftButton);
        QTest::qWait(300);
        w.overview()->show_issue(0);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.overview()));
        QTest::qWait(300);
        w.overview()->close();
        QTest::qWait(300);
        {
            PdfViewer viewer(archive());
            viewer.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
            QTest::qWait(300);
            viewer.close();
            viewer.write_layout_file();
        }
        w.close();
        window.reset();
        QList<QStringList> files;
        for (const QString &ending : endings)
            files << file_lines(par + ending);
        return files;
    };
    const QList<QStringList> first = session();
    for (const QStringList &file : first)
        ASSERT_GE(file.size(), 4);
    for (int again = 0; again < 2; ++again) {
        const QList<QStringList> next = session();
        for (int i = 0; i < endings.size(); ++i)
            EXPECT_EQ(next[i], first[i]) << endings[i].toStdString() << " after " << again + 1;
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    QStringList huge = first[0];
    huge[0] = "-40", huge[1] = "-40", huge[2] = "100000", huge[3] = "100000";
    QFile main_file(par + kMainLayoutEnding);
    ASSERT_TRUE(main_file.open(QIODevice::WriteOnly));
    main_file.write(huge.join(u'\n').toUtf8());
    main_file.close();
    const QList<QStringList> fitted = session();
    EXPECT_GE(fitted[0].value(0).toInt(), 0);
    EXPECT_GE(fitted[0].value(1).toInt(), 0);
    EXPECT_LE(fitted[0].value(2).toInt(), available.width());
    EXPECT_LE(fitted[0].value(3).toInt(), available.height());
    EXPECT_EQ(session()[0], fitted[0]) << "written as it was shown";
}

// A window manager that frames a window long after it is shown (one started late, or slow to
// come) gets a window that fits with its frame all the same: the window is fitted again when its
// frame comes, not only a moment after it is shown. Run on an X server without a window manager,
// which the test starts itself once the window is up.
TEST_F(MainWindowTest, AWindowFramedLateStillFitsTheScreen) {
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (QGuiApplication::platformName() != "xcb" ||
        qEnvironmentVariableIsEmpty("ZEMLO_LATE_FRAMES") || openbox.isEmpty())
        GTEST_SKIP() << "runs on an X server without a window manager (ZEMLO_LATE_FRAMES)";
    demo::DemoOptions options;
    options.pdfs = false;
    options.issues = 3;
    demo::write_demo(dir.path(), options);
    start();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole screen, as a window left maximized writes it.
    ViewerLayout layout;
    layout.left = available.left();
    layout.top = available.top();
    layout.width = available.width();
    layout.height = available.height();
    write_settings_file(archive().settings_file(kViewerLayoutEnding), viewer_layout_lines(layout));
    PdfViewer viewer(archive());
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTest::qWait(500);
    ASSERT_EQ(viewer.frameGeometry(), viewer.geometry()) << "a window manager is running already";
    QProcess manager;
    manager.start(openbox, {});
    ASSERT_TRUE(manager.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.frameGeometry() != viewer.geometry(); }, 10000))
        << "the window manager framed nothing";
    QTest::qWait(1000);
    EXPECT_TRUE(available.contains(viewer.frameGeometry()))
        << viewer.frameGeometry().x() << "," << viewer.frameGeometry().y() << " "
        << viewer.frameGeometry().width() << "x" << viewer.frameGeometry().height();
    manager.kill();
    manager.waitForFinished();
}

} // namespace
