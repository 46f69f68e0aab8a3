#include "viewer/pdf_page_view.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QScreen>
#include <QScrollBar>

PdfPageView::PdfPageView(QWidget *parent) : QPdfView(parent) {
    setPageMode(PageMode::SinglePage);
    // The view lays a whole page out as high as its viewport less the page spacing, below the top
    // margin and above the bottom one: with those margins it would scroll by their height.
    setDocumentMargins(QMargins(6, 0, 6, 0));
    // A vertical scroll bar coming and going would change the width a page is fitted to, and
    // with it the height that made it come or go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view paints every pixel of its viewport itself.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resolution_ = screen->logicalDotsPerInch() / 72.0;
    // The view renders through a renderer of its own; its deliveries tell when a page is shown.
    renderer_ = findChild<QPdfPageRenderer *>();
    if (renderer_)
        connect(renderer_, &QPdfPageRenderer::pageRendered, this,
                [this](int page, QSize size) { page_delivered(page, size); });
    // Whatever makes the view drop its pictures makes the page shown wait for a new one.
    const auto forget = [this] { rendered_page_ = -1; };
    connect(pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, forget);
    connect(this, &QPdfView::zoomModeChanged, this, forget);
    connect(this, &QPdfView::zoomFactorChanged, this, forget);
}

void PdfPageView::set_hits(const QVector<Hit> &hits, int current) {
    hits_ = hits;
    current_ = current >= 0 && current < hits_.size() ? current : -1;
    viewport()->update();
}

void PdfPageView::replace_document(QPdfDocument *document) {
    // Unhooking the document waits for a render under way; what it delivered is still queued and
    // must reach the view before the next document clears the view's pictures.
    setDocument(nullptr);
    if (renderer_) QCoreApplication::sendPostedEvents(renderer_, QEvent::MetaCall);
    rendered_page_ = -1;
    hits_.clear();
    current_ = -1;
    setDocument(document);
}

QSizeF PdfPageView::shown_point_size() const {
    const QPdfDocument *doc = document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready) return {};
    return doc->pagePointSize(pageNavigator()->currentPage());
}

QRect PdfPageView::page_rect() const {
    const QSizeF points = shown_point_size();
    if (points.isEmpty()) return {};
    // The same sums as the view's own single page layout.
    const QMargins margins = documentMargins();
    const QSize area = viewport()->size();
    QSize size = QSizeF(points * resolution_).toSize();
    switch (zoomMode()) {
    case ZoomMode::Custom:
        size = QSizeF(points * resolution_ * zoomFactor()).toSize();
        break;
    case ZoomMode::FitToWidth:
        if (size.width() > 0)
            size *= qreal(area.width() - margins.left() - margins.right()) / qreal(size.width());
        break;
    case ZoomMode::FitInView:
        size = size.scaled(area + QSize(-margins.left() - margins.right(), -pageSpacing()),
                           Qt::KeepAspectRatio);
        break;
    }
    const int total_width = size.width() + margins.left() + margins.right();
    const QPoint at((qMax(total_width, area.width()) - size.width()) / 2, margins.top());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return QRect(at - scrolled, size);
}

QRectF PdfPageView::to_viewport(const QRectF &points) const {
    const QRect page = page_rect();
    const QSizeF size = shown_point_size();
    if (page.isEmpty() || size.isEmpty()) return {};
    const double sx = page.width() / size.width(), sy = page.height() / size.height();
    return QRectF(page.left() + points.left() * sx, page.top() + points.top() * sy,
                  points.width() * sx, points.height() * sy);
}

double PdfPageView::shown_zoom() const {
    const QSizeF size = shown_point_size();
    const QRect page = page_rect();
    if (size.isEmpty() || page.isEmpty()) return zoomFactor();
    return page.width() / (size.width() * resolution_);
}

void PdfPageView::ensure_visible(const QRectF &points) {
    const QRectF target = to_viewport(points);
    if (target.isEmpty()) return;
    const QRect area = viewport()->rect();
    if (target.top() < area.top() || target.bottom() > area.bottom()) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(bar->value() + int(target.top()) - area.height() / 3);
    }
    if (target.left() < area.left() || target.right() > area.right()) {
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + int(target.left()) - area.width() / 3);
    }
}

void PdfPageView::page_delivered(int page, QSize size) {
    rendered_page_ = page;
    rendered_size_ = size;
    // The view keeps one picture a page, whatever size it was asked for at, and shows it
    // stretched. One asked for before the page's size changed (a zoom, a resize) can arrive
    // after the change: the page shown is then asked for again at its size.
    if (page != pageNavigator()->currentPage() || !document() ||
        document()->status() != QPdfDocument::Status::Ready)
        return;
    const QSize wanted = page_rect().size() * devicePixelRatioF();
    if (!wanted.isEmpty() && size != wanted) renderer_->requestPage(page, wanted);
}

bool PdfPageView::shown_page_rendered() const {
    // The page first: measuring it waits for a render under way (the PDF library is locked).
    if (rendered_page_ < 0 || rendered_page_ != pageNavigator()->currentPage()) return false;
    const QPdfDocument *doc = document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready) return false;
    return rendered_size_ == page_rect().size() * devicePixelRatioF();
}

void PdfPageView::request_shown_page() {
    // Before its first show the view has no size of its own yet, and the view keeps one picture a
    // page whatever its size: one rendered too small would be shown enlarged.
    if (!isVisible()) return;
    const QRect page = page_rect();
    if (renderer_ && !page.isEmpty())
        renderer_->requestPage(pageNavigator()->currentPage(), page.size() * devicePixelRatioF());
}

bool PdfPageView::viewportEvent(QEvent *event) {
    const bool handled = QPdfView::viewportEvent(event);
    // The view takes in the viewport's size only when it is resized or scrolled itself; a scroll
    // bar coming or going changes the viewport alone.
    if (event->type() == QEvent::Resize) {
        scrollContentsBy(0, 0);
        if (zoomMode() != ZoomMode::Custom) rendered_page_ = -1; // a fitted page has a new size
    }
    return handled;
}

void PdfPageView::paintEvent(QPaintEvent *event) {
    QPdfView::paintEvent(event);
    const int page = pageNavigator()->currentPage();
    QPainter painter(viewport());
    for (int i = 0; i < hits_.size(); ++i) {
        if (hits_[i].page != page) continue;
        const QColor colour = i == current_ ? QColor(255, 110, 0, 130) : QColor(255, 210, 0, 100);
        for (const QRectF &rect : hits_[i].rects)
            painter.fillRect(to_viewport(rect), colour);
    }
    if (shown_page_rendered()) emit page_painted();
}
