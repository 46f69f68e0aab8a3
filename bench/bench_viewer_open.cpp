// Times opening a 60-page magazine PDF of the demo (A4 pages of columns of text and photos) in
// the built-in view at page 40 until that page is rendered at the size it is shown at and the
// view holds it, against the least that work needs: loading the same file with QPdfDocument and
// rendering the same page at the same size. How long
// until the page is on the screen (the window's paint that drew it has ended) and until the index
// beside it is shown too is reported beside the ratio; the floor never reaches the screen.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/pdf_names.h"
#include "bench_support.h"
#include "demo_data.h"
#include "platform/error_report.h"
#include "viewer/pdf_viewer.h"

using bench::median;

namespace {

constexpr int kPages = 60;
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

// Notes when the window's paint that drew the page has ended, its flush to the screen included.
class FrameEnd : public QObject {
  public:
    explicit FrameEnd(const QElapsedTimer &timer) : timer_(timer) {}
    bool page_drawn = false;
    double ended_at = -1; // ms on the timer

  protected:
    bool eventFilter(QObject *target, QEvent *event) override {
        if (event->type() != QEvent::UpdateRequest || inside_) return false;
        inside_ = true;
        QCoreApplication::sendEvent(target, event);
        inside_ = false;
        if (page_drawn && ended_at < 0) ended_at = timer_.nsecsElapsed() / 1e6;
        return true;
    }

  private:
    const QElapsedTimer &timer_;
    bool inside_ = false;
};

} // namespace

int main(int argc, char *argv[]) {
    // A headless screen as large as a desktop's, so the window has its designed size.
    QTemporaryFile screen;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screen.open()) {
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
    // The demo's two newest magazines of 60 pages, taken in turn, so every open replaces the
    // document shown.
    QStringList names, paths;
    for (qsizetype i = demo.issues_with_pdf.size() - 1; i >= 0 && names.size() < 2; --i) {
        const QString &name = demo.issues_with_pdf[i];
        const QString file = zemlo::pdf_file_name(name);
        if (demo.page_texts.value(file).size() != kPages) continue;
        names << name;
        paths << demo.pdf_folder + file;
    }
    if (names.size() < 2) {
        std::fprintf(stderr, "the demo has fewer than two PDFs of %d pages\n", kPages);
        return 1;
    }

    zemlo::Archive archive(zemlo::derive_paths(dir.filePath(QStringLiteral("bin/zemlo_index"))),
                           demo.database_path);
    PdfViewer viewer(archive);
    PdfPageView *view = viewer.page_view();

    QElapsedTimer timer;
    // The page is on the screen once the paint of the window that drew it has ended.
    FrameEnd frame(timer);
    viewer.installEventFilter(&frame);
    QObject::connect(view, &PdfPageView::page_painted, view, [&] { frame.page_drawn = true; });
    // The view takes in the renderer's delivery before this hears of it.
    double rendered_at = -1;
    if (auto *renderer = view->findChild<QPdfPageRenderer *>())
        QObject::connect(renderer, &QPdfPageRenderer::pageRendered, view, [&] {
            if (rendered_at < 0 && view->shown_page_rendered())
                rendered_at = timer.nsecsElapsed() / 1e6;
        });
    bool stuck = false;
    double index_time = 0, screen_time = 0;
    const auto wait_for = [&](const auto &done) {
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        stuck = stuck || !done();
    };
    // Until the page is rendered; on until it is on the screen and the index beside it.
    const auto open = [&](int i) {
        frame.page_drawn = false;
        frame.ended_at = -1;
        rendered_at = -1;
        timer.start();
        viewer.open_pdf(paths[i % 2], names[i % 2], kPage);
        wait_for([&] { return frame.ended_at >= 0 && !viewer.index_pending(); });
        // The index's paint comes with the next frame.
        viewer.repaint();
        index_time = timer.nsecsElapsed() / 1e6;
        screen_time = frame.ended_at;
        stuck = stuck || rendered_at < 0;
        return rendered_at;
    };
    open(1); // the window is made once and reused, as in the program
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
    std::vector<double> viewer_times, screen_times, index_times, floor_times;
    int worst_difference = 0;
    for (int run = 0; run < kRuns; ++run) {
        viewer_times.push_back(open(run));
        screen_times.push_back(screen_time);
        index_times.push_back(index_time);
        floor_times.push_back(floor(run));
        // The page on the screen is the page the floor rendered.
        const QRect shown = view->page_rect().intersected(view->viewport()->rect());
        const QImage shot = view->viewport()->grab().toImage().copy(shown);
        worst_difference = std::max(
            worst_difference,
            differing_pixels(
                shot, on_paper(floor_image).copy(shown.translated(-view->page_rect().topLeft()))));
    }
    const double program = median(viewer_times);
    const double bare = median(floor_times);
    const bool shown = !stuck && worst_difference <= size.width() * size.height() / 1000;
    std::printf("viewer_open: %d pages, page %d at %dx%d: page rendered after %.2f ms, on the "
                "screen after %.2f ms (%.2f times the floor), index beside it after %.2f ms; floor "
                "%.2f ms; %s (at most %d pixels differ)\n",
                kPages, kPage, size.width(), size.height(), program, median(screen_times),
                median(screen_times) / bare, median(index_times), bare,
                shown ? "the page is the floor's page" : "THE PAGE IS NOT SHOWN", worst_difference);
    std::printf("ratio viewer_open: %.3f\n", program / bare);
    return shown ? 0 : 1;
}
