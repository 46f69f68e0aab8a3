// Times opening a magazine of the demo (two taken in turn, as in the program the window is made
// once and every open replaces the document shown) in the built-in view at page 40:
// - viewer_open: until that page is rendered at the size it is shown at and the view holds it;
// - viewer_to_screen: until the frame that shows the page and the issue's index beside it has been
//   painted and flushed to the window and the X server has taken it in (a round trip after the
//   flush): the window is a real, visible one when the benchmark runs on an X server, as under
//   xvfb-run -s "-screen 0 1600x1000x24"; elsewhere it runs on a headless screen, without the
//   round trip, and says so.
// Both against the least work of showing that page: loading the same file with QPdfDocument and
// rendering the same page at the same size into an image, in this process. After each round the
// window is read back from the screen (the X server's copy of it) to check that it shows the
// floor's page.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef ZEMLO_BENCH_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/pdf_names.h"
#include "bench_support.h"
#include "demo_data.h"
#include "platform/error_report.h"
#include "viewer/pdf_viewer.h"

using bench::median;

namespace {

constexpr int kPage = 40; // 1-based
constexpr int kRuns = 25;

// The document renders on a transparent ground; the view puts it on white paper.
QImage on_paper(const QImage &image) {
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, image);
    return paper;
}

// Pixels differing by more than a quarter of the grey scale.
int differing_pixels(const QImage &a, const QImage &b) {
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    int count = 0;
    for (int y = 0; y < qMin(ga.height(), gb.height()); ++y) {
        const uchar *la = ga.constScanLine(y), *lb = gb.constScanLine(y);
        for (int x = 0; x < qMin(ga.width(), gb.width()); ++x)
            count += std::abs(la[x] - lb[x]) > 64;
    }
    return count;
}

// Waits until the X server has handled every request sent so far, the frame's image among them.
bool server_round_trip() {
#ifdef ZEMLO_BENCH_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 && QGuiApplication::platformName() == QLatin1String("xcb")
                                       ? x11->connection()
                                       : nullptr;
    if (connection) {
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return true;
    }
#endif
    return false;
}

// Notes the end of the window's frames: the first that drew the page, and the first that drew
// the page and the index beside it (each paint of the window, and its flush, ends within the
// update request or the expose that caused it).
class FrameEnd : public QObject {
  public:
    explicit FrameEnd(const QElapsedTimer &timer) : timer_(timer) {}
    QObject *index_viewport = nullptr;
    const QListWidget *index = nullptr;
    bool page_drawn = false;
    bool index_drawn = false;
    double page_at = -1, both_at = -1; // ms on the timer
    double both_on_server = -1;        // after a round trip to the X server, where there is one
    bool on_server = false;
    void reset() {
        page_drawn = index_drawn = false;
        page_at = both_at = both_on_server = -1;
    }

  protected:
    bool eventFilter(QObject *target, QEvent *event) override {
        const QEvent::Type type = event->type();
        // The list's paint comes within the window's frame, which ends after it.
        if (target == index_viewport) {
            if (type == QEvent::Paint && index->count() > 0) index_drawn = true;
            return false;
        }
        if (inside_ || (type != QEvent::UpdateRequest && type != QEvent::Expose)) return false;
        inside_ = true;
        QCoreApplication::sendEvent(target, event);
        inside_ = false;
        const double now = timer_.nsecsElapsed() / 1e6;
        if (page_drawn && page_at < 0) page_at = now;
        if (page_drawn && index_drawn && both_at < 0) {
            both_at = now;
            // The user's wait ends when the server holds this frame, whatever the program does
            // after it (the pages around are laid out once the page is shown).
            on_server = server_round_trip();
            both_on_server = timer_.nsecsElapsed() / 1e6;
        }
        return true;
    }

  private:
    const QElapsedTimer &timer_;
    bool inside_ = false;
};

} // namespace

int main(int argc, char *argv[]) {
    // Without an X server, a headless screen as large as a desktop's, so the window has its
    // designed size.
    QTemporaryFile screen;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        screen.open()) {
        screen.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920,
            "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    zemlo::set_error_sink(
        [](const QString &m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    zemlo::set_message_sink(
        [](const QString &m) { std::fprintf(stderr, "message: %s\n", qPrintable(m)); });

    QTemporaryDir dir;
    const zemlo::demo::DemoResult demo = zemlo::demo::write_demo(dir.path());
    // The two newest magazines that reach the page, taken in turn.
    QStringList names, paths;
    for (qsizetype i = demo.issues_with_pdf.size() - 1; i >= 0 && names.size() < 2; --i) {
        const QString name = demo.issues_with_pdf[i];
        const QString path = demo.pdf_folder + zemlo::pdf_file_name(name);
        QPdfDocument document;
        if (document.load(path) == QPdfDocument::Error::None && document.pageCount() >= kPage)
            names << name, paths << path;
    }
    if (names.size() < 2) {
        std::fprintf(stderr, "the demo has no two magazines of %d pages\n", kPage);
        return 1;
    }

    zemlo::Archive archive(zemlo::derive_paths(dir.filePath(QStringLiteral("bin/zemlo_index"))),
                           demo.database_path);
    PdfViewer viewer(archive);
    PdfPageView *view = viewer.page_view();

    QElapsedTimer timer;
    FrameEnd frame(timer);
    frame.index = viewer.index_list();
    frame.index_viewport = viewer.index_list()->viewport();
    viewer.index_list()->viewport()->installEventFilter(&frame);
    viewer.installEventFilter(&frame);
    QObject::connect(view, &PdfPageView::page_painted, view, [&] { frame.page_drawn = true; });
    // The view takes in the renderer's delivery before this hears of it.
    double rendered_at = -1;
    if (auto *renderer = view->findChild<QPdfPageRenderer *>())
        QObject::connect(renderer, &QPdfPageRenderer::pageRendered, view, [&] {
            if (rendered_at < 0 && view->shown_page_rendered())
                rendered_at = timer.nsecsElapsed() / 1e6;
        });
    bool stuck = false, x_server = false;
    double screen_time = 0, both_time = 0;
    const auto wait_for = [&](const auto &done) {
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        stuck = stuck || !done();
    };
    // Until the page and the index beside it are on the screen.
    const auto open = [&](int i) {
        frame.reset();
        rendered_at = -1;
        timer.start();
        viewer.open_pdf(paths[i % 2], names[i % 2], kPage);
        wait_for([&] { return frame.both_at >= 0; });
        x_server = frame.on_server;
        both_time = frame.both_on_server;
        screen_time = frame.page_at;
        stuck = stuck || rendered_at < 0;
        return rendered_at;
    };
    open(1); // the window is made and shown once, and reused, as in the program
    if (QWindow *window = viewer.windowHandle()) window->installEventFilter(&frame);
    // Until the window manager and the server have settled the first show.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QSize size = view->page_rect().size() * view->devicePixelRatioF();

    QImage floor_image;
    const auto floor = [&](int i) {
        timer.start();
        QPdfDocument document;
        document.load(paths[i % 2]);
        floor_image = document.render(kPage - 1, size);
        return timer.nsecsElapsed() / 1e6;
    };

    // Alternated, so that load from elsewhere on the machine hits both alike.
    std::vector<double> viewer_times, screen_times, both_times, floor_times;
    int worst_difference = 0;
    bool index_shown = true;
    for (int run = 0; run < kRuns; ++run) {
        viewer_times.push_back(open(run));
        screen_times.push_back(screen_time);
        both_times.push_back(both_time);
        floor_times.push_back(floor(run));
        // The window as the screen holds it shows the page the floor rendered, and the index.
        const QImage shot = viewer.screen()->grabWindow(viewer.winId()).toImage();
        const QRect shown = view->page_rect().intersected(view->viewport()->rect());
        const QPoint at = view->viewport()->mapTo(&viewer, shown.topLeft());
        worst_difference = std::max(
            worst_difference,
            differing_pixels(
                shot.copy(QRect(at, shown.size())),
                on_paper(floor_image).copy(shown.translated(-view->page_rect().topLeft()))));
        // The index on the screen is the list as it draws itself.
        QWidget *list = viewer.index_list()->viewport();
        const QImage drawn = list->grab().toImage();
        const QImage on_screen = shot.copy(QRect(list->mapTo(&viewer, QPoint()), list->size()));
        index_shown = index_shown && viewer.index_list()->count() > 0 && !viewer.index_pending() &&
                      differing_pixels(on_screen, drawn) <= list->width() * list->height() / 1000;
    }
    const double program = median(viewer_times);
    const double bare = median(floor_times);
    const bool shown =
        !stuck && index_shown && worst_difference <= size.width() * size.height() / 1000;
    std::printf("viewer: %s, page %d of %s at %dx%d, %d entries beside it, %s: page rendered "
                "after %.2f ms, on the screen after %.2f ms, with the index beside it after %.2f "
                "ms; floor %.2f ms; %s (at most %d pixels differ)\n",
                qPrintable(QGuiApplication::platformName()), kPage, qPrintable(names[0]),
                size.width(), size.height(), viewer.index_list()->count(),
                x_server ? "the X server's round trip included" : "no X server", program,
                median(screen_times), median(both_times), bare,
                shown ? "the page is the floor's page" : "THE PAGE OR THE INDEX IS NOT SHOWN",
                worst_difference);
    std::printf("ratio viewer_open: %.3f\n", program / bare);
    std::printf("ratio viewer_to_screen: %.3f\n", median(both_times) / bare);
    return shown ? 0 : 1;
}
