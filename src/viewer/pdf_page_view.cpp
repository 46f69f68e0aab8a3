#include "viewer/pdf_page_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPdfSelection>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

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
    // The pages are rendered here with their annotations; Qt's own renderer is never asked, and
    // is put aside so that the view's renderer is the one found among its children.
    if (auto *unused = findChild<QPdfPageRenderer *>(QString(), Qt::FindDirectChildrenOnly))
        unused->setParent(new QObject(this));
    beside_ = new QTimer(this);
    beside_->setSingleShot(true);
    beside_->setInterval(150);
    connect(beside_, &QTimer::timeout, this, [this] {
        const auto [first, last] = pages_in_sight();
        if (last < first) return;
        for (const int page : {first - 1, last + 1})
            want_picture(page);
    });
    renderer_ = new QPdfPageRenderer(this);
    renderer_->setObjectName(QStringLiteral("page_renderer"));
    renderer_->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(renderer_, &QPdfPageRenderer::pageRendered, this,
            [this](int page, QSize, const QImage &picture) { page_delivered(page, picture); });
}

void PdfPageView::forget_pictures() {
    pictures_.clear();
    asked_.clear();
}

void PdfPageView::show_page(int page) {
    QPdfPageNavigator *navigator = pageNavigator();
    const bool was_current = navigator->currentPage() == page;
    navigator->jump(page, QPointF(), zoomFactor());
    // The view scrolls only when the page changes; the page read may have scrolled away.
    if (laid_continuous() && was_current)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page_rect(page).top());
    // Near the end the pages cannot scroll up to the page's top, and the view takes the page
    // above the middle for the one read; the page gone to is the one read until the user scrolls.
    if (navigator->currentPage() != page) navigator->jump(page, QPointF(), zoomFactor());
}

void PdfPageView::set_spreads(bool spreads) {
    spreads_ = spreads;
    if (spreads) set_continuous(false);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PdfPageView::set_continuous(bool continuous) {
    continuous_ = continuous;
    if (continuous) spreads_ = false;
    lay_out(continuous);
}

void PdfPageView::settle() {
    if (continuous_ && !laid_continuous()) lay_out(true);
}

void PdfPageView::lay_out(bool one_under_another) {
    const int page = pageNavigator()->currentPage();
    setPageMode(one_under_another ? PageMode::MultiPage : PageMode::SinglePage);
    // Qt's view takes the page read from a line two pixels high at 40 % of the viewport, and
    // takes the first page when that line falls between two pages: a gap of one pixel never
    // holds it. The margins are those of one page at a time, so that a page opened one at a
    // time and then laid among the others keeps its size and its place.
    setPageSpacing(1);
    setDocumentMargins(QMargins(6, 0, 6, 0));
    scrollContentsBy(0, 0);
    // The page read stays in view.
    if (one_under_another) show_page(page);
}

PdfPageView::Anchor PdfPageView::anchor(int viewport_height) const {
    // From the pages as last laid out: at a resize the viewport has its new size already.
    const int page = pageNavigator()->currentPage();
    if (!laid_continuous() || page < 0 || page >= layout_.size() || layout_[page].isEmpty())
        return {};
    const QRect rect = layout_[page];
    const double line = verticalScrollBar()->value() + viewport_height * 0.4;
    return {page, (line - rect.top()) / rect.height()};
}

void PdfPageView::keep(const Anchor &anchor) {
    if (anchor.page < 0 || !laid_continuous()) return;
    const QRect rect = page_rect(anchor.page);
    if (rect.isEmpty()) return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + rect.top() + qRound(anchor.down * rect.height()) -
                  qRound(viewport()->height() * 0.4));
    // At the end the pages may not scroll as far as the spot.
    if (pageNavigator()->currentPage() != anchor.page) show_page(anchor.page);
}

void PdfPageView::setZoomMode(ZoomMode mode) {
    page_rect(); // lays the pages out as they are, for the anchor
    const Anchor place = anchor(viewport()->height());
    QPdfView::setZoomMode(mode);
    keep(place);
}

void PdfPageView::setZoomFactor(qreal factor) {
    page_rect();
    const Anchor place = anchor(viewport()->height());
    QPdfView::setZoomFactor(factor);
    keep(place);
}

void PdfPageView::set_hits(const QVector<Hit> &hits, int current) {
    hits_ = hits;
    current_ = current >= 0 && current < hits_.size() ? current : -1;
    viewport()->update();
}

void PdfPageView::set_fields(const QVector<zemlo::fulltext::FieldPicture> &fields) {
    fields_ = fields;
    viewport()->update();
}

void PdfPageView::replace_document(QPdfDocument *document, int first_page) {
    // Unhooking the document waits for a render under way; what it delivered is still queued and
    // must reach the view before the next document clears the view's pictures.
    beside_->stop();
    renderer_->setDocument(nullptr);
    setDocument(nullptr);
    QCoreApplication::sendPostedEvents(renderer_, QEvent::MetaCall);
    forget_pictures();
    fields_.clear();
    clear_selection();
    point_sizes_.clear();
    laid_out_for_ = {};
    hits_.clear();
    current_ = -1;
    // The page first, at the size it is shown at, before the view lays it out.
    renderer_->setDocument(document);
    if (document && isVisible() && !spreads_ && first_page >= 0 &&
        first_page < document->pageCount()) {
        const QSizeF points = document->pagePointSize(first_page);
        point_sizes_ = QVector<QSizeF>(document->pageCount());
        point_sizes_[first_page] = points;
        const QSize size = fitted_size(points);
        if (!size.isEmpty()) {
            QPdfDocumentRenderOptions options;
            options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
            asked_.insert(first_page, size * devicePixelRatioF());
            renderer_->requestPage(first_page, size * devicePixelRatioF(), options);
        }
    }
    // Pages one under another are laid out once the page is shown (settle): Qt's view would
    // read every page's size first.
    if (laid_continuous()) setPageMode(PageMode::SinglePage);
    setDocument(document);
}

QSizeF PdfPageView::point_size(int page) const {
    const QPdfDocument *doc = document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready || page < 0 ||
        page >= doc->pageCount())
        return {};
    // Each is read when first needed: one at a time only the page shown is.
    if (point_sizes_.size() != doc->pageCount()) point_sizes_ = QVector<QSizeF>(doc->pageCount());
    QSizeF &size = point_sizes_[page];
    if (size.isEmpty()) size = doc->pagePointSize(page);
    return size;
}

// The same sums as the view's own layout.
QSize PdfPageView::laid_out_size(int page) const {
    return fitted_size(point_size(page));
}

QSize PdfPageView::fitted_size(QSizeF points) const {
    if (points.isEmpty()) return {};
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
    return size;
}

PdfPageView::LayoutKey PdfPageView::layout_key() const {
    const QPdfDocument *doc = document();
    LayoutKey key;
    key.area = viewport()->size();
    key.zoom = zoomMode();
    key.factor = zoomFactor();
    key.continuous = laid_continuous();
    key.spacing = pageSpacing();
    key.margins = documentMargins();
    if (doc && doc->status() == QPdfDocument::Status::Ready) key.count = doc->pageCount();
    if (!key.continuous) key.shown = pageNavigator()->currentPage();
    key.spreads = spreads_;
    return key;
}

QRect PdfPageView::page_rect(int page) const {
    const LayoutKey key = layout_key();
    if (key.spreads) {
        const auto [left, right] = zemlo::spread_of(key.shown, key.count);
        if (page < left || page > right || key.count == 0) return {};
        // Both pages fitted into the view together, the gutter between them narrow.
        constexpr int kGutter = 4;
        const QSizeF a = point_size(left) * resolution_, b = point_size(right) * resolution_;
        const bool pair = right > left;
        const double width = a.width() + (pair ? b.width() : 0);
        const double height = qMax(a.height(), pair ? b.height() : 0.0);
        if (width <= 0 || height <= 0) return {};
        const double room =
            key.area.width() - key.margins.left() - key.margins.right() - (pair ? kGutter : 0);
        const double scale = qMin(room / width, (key.area.height() - key.spacing) / height);
        const QSize sa = QSizeF(a * scale).toSize(), sb = QSizeF(b * scale).toSize();
        const int total = sa.width() + (pair ? kGutter + sb.width() : 0);
        const int x = (key.area.width() - total) / 2, top = key.margins.top();
        return page == left ? QRect(QPoint(x, top), sa)
                            : QRect(QPoint(x + sa.width() + kGutter, top), sb);
    }
    if (page < 0 || page >= key.count || (!key.continuous && page != key.shown)) return {};
    if (!(key == laid_out_for_) || layout_.size() != key.count) {
        layout_ = QVector<QRect>(key.count);
        const int first = key.continuous ? 0 : key.shown;
        const int end = key.continuous ? key.count : key.shown + 1;
        int widest = 0, top = key.margins.top();
        for (int i = first; i < end; ++i) {
            const QSize size = laid_out_size(i);
            widest = qMax(widest, size.width());
            layout_[i] = QRect(QPoint(0, top), size);
            top += size.height() + key.spacing;
        }
        const int total_width = widest + key.margins.left() + key.margins.right();
        for (int i = first; i < end; ++i)
            layout_[i].moveLeft((qMax(total_width, key.area.width()) - layout_[i].width()) / 2);
        laid_out_for_ = key;
    }
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return layout_[page].translated(-scrolled);
}

QRect PdfPageView::page_rect() const {
    return page_rect(pageNavigator()->currentPage());
}

QRectF PdfPageView::to_viewport(int page, const QRectF &points) const {
    const QRect rect = page_rect(page);
    const QSizeF size = point_size(page);
    if (rect.isEmpty() || size.isEmpty()) return {};
    const double sx = rect.width() / size.width(), sy = rect.height() / size.height();
    return QRectF(rect.left() + points.left() * sx, rect.top() + points.top() * sy,
                  points.width() * sx, points.height() * sy);
}

QRectF PdfPageView::to_viewport(const QRectF &points) const {
    return to_viewport(pageNavigator()->currentPage(), points);
}

double PdfPageView::shown_zoom() const {
    const int page = pageNavigator()->currentPage();
    const QSizeF size = point_size(page);
    const QRect rect = page_rect(page);
    if (size.isEmpty() || rect.isEmpty()) return zoomFactor();
    return rect.width() / (size.width() * resolution_);
}

void PdfPageView::ensure_visible(int page, const QRectF &points) {
    const QRectF target = to_viewport(page, points);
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

void PdfPageView::page_delivered(int page, const QImage &picture) {
    asked_.remove(page);
    const auto [first, last] = pages_in_sight();
    // A page scrolled far away meanwhile is not kept.
    if (page < first - 2 || page > last + 2) return;
    pictures_.insert(page, picture);
    viewport()->update();
}

std::pair<int, int> PdfPageView::pages_in_sight() const {
    const QPdfDocument *doc = document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready) return {0, -1};
    if (spreads_) return zemlo::spread_of(pageNavigator()->currentPage(), doc->pageCount());
    if (!laid_continuous()) {
        const int shown = pageNavigator()->currentPage();
        return {shown, shown};
    }
    page_rect(0); // lays the pages out
    const QRect area(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                     viewport()->size());
    // The pages lie top to bottom.
    const auto below = std::lower_bound(layout_.cbegin(), layout_.cend(), area.top(),
                                        [](const QRect &r, int y) { return r.bottom() < y; });
    int first = int(below - layout_.cbegin()), last = first;
    if (first >= layout_.size()) return {0, -1};
    while (last + 1 < layout_.size() && layout_[last + 1].top() <= area.bottom())
        ++last;
    return {first, last};
}

void PdfPageView::want_picture(int page) {
    // Its size alone, not its place: pages one under another are placed by all those above.
    const int shown = pageNavigator()->currentPage();
    if (!laid_continuous() && !spreads_ && page != shown) return;
    // Measuring a page waits for a render under way (the PDF library is locked): one asked for
    // is asked again, if its size changed meanwhile, once it has come.
    if (asked_.contains(page)) return;
    const QSize size = spreads_ ? page_rect(page).size() : laid_out_size(page);
    if (size.isEmpty()) return;
    const QSize wanted = size * devicePixelRatioF();
    const auto had = pictures_.constFind(page);
    if (had != pictures_.cend() && had->size() == wanted) return;
    asked_.insert(page, wanted);
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    renderer_->requestPage(page, wanted, options);
}

bool PdfPageView::shown_page_rendered() const {
    const int page = pageNavigator()->currentPage();
    const auto picture = pictures_.constFind(page);
    if (picture == pictures_.cend()) return false;
    return picture->size() == page_rect(page).size() * devicePixelRatioF();
}

void PdfPageView::request_shown_page() {
    // Before its first show the view has no size of its own yet; a picture rendered too small
    // would be shown enlarged.
    if (isVisible()) want_picture(pageNavigator()->currentPage());
}

bool PdfPageView::viewportEvent(QEvent *event) {
    const bool resized = event->type() == QEvent::Resize;
    const Anchor place =
        resized ? anchor(static_cast<QResizeEvent *>(event)->oldSize().height()) : Anchor{};
    const bool handled = QPdfView::viewportEvent(event);
    // The view takes in the viewport's size only when it is resized or scrolled itself; a scroll
    // bar coming or going changes the viewport alone.
    if (resized) {
        scrollContentsBy(0, 0);
        keep(place);
    }
    return handled;
}

void PdfPageView::scrollContentsBy(int dx, int dy) {
    QPdfView::scrollContentsBy(dx, dy);
    page_rect(); // the layout at hand for the anchor of a resize to come
}

int PdfPageView::page_at(QPoint point) const {
    const auto [first, last] = pages_in_sight();
    for (int page = first; page <= last; ++page)
        if (page_rect(page).contains(point)) return page;
    return -1;
}

QPointF PdfPageView::to_points(int page, QPoint point) const {
    const QRect rect = page_rect(page);
    const QSizeF size = point_size(page);
    if (rect.isEmpty() || size.isEmpty()) return {};
    return QPointF((point.x() - rect.left()) * size.width() / rect.width(),
                   (point.y() - rect.top()) * size.height() / rect.height());
}

void PdfPageView::clear_selection() {
    selection_page_ = -1;
    letters_.clear();
    selection_bounds_.clear();
    selected_text_.clear();
    viewport()->update();
}

void PdfPageView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QPdfView::mousePressEvent(event);
    clear_selection();
    selection_page_ = page_at(event->position().toPoint());
    if (selection_page_ < 0 || !document()) return;
    selection_start_ =
        nearest_letter(selection_page_, to_points(selection_page_, event->position().toPoint()));
}

const QList<QRectF> &PdfPageView::letters(int page) const {
    auto found = letters_.find(page);
    if (found == letters_.end()) {
        QList<QRectF> boxes;
        if (document())
            for (const QPolygonF &letter : document()->getAllText(page).bounds())
                boxes << letter.boundingRect();
        found = letters_.insert(page, boxes);
    }
    return *found;
}

QPointF PdfPageView::nearest_letter(int page, QPointF points) const {
    QPointF best = points;
    double least = -1;
    for (const QRectF &letter : letters(page)) {
        const double dx = qMax(0.0, qMax(letter.left() - points.x(), points.x() - letter.right()));
        const double dy = qMax(0.0, qMax(letter.top() - points.y(), points.y() - letter.bottom()));
        const double distance = dx * dx + dy * dy * 4; // a line above or below is further off
        if (least < 0 || distance < least) {
            least = distance;
            best = letter.center();
        }
    }
    return best;
}

int PdfPageView::page_near(QPoint point) const {
    if (const int page = page_at(point); page >= 0) return page;
    // Between two pages, above the first or below the last in sight.
    const auto [first, last] = pages_in_sight();
    int best = -1, least = 0;
    for (int page = first; page <= last; ++page) {
        const QRect rect = page_rect(page);
        if (rect.isEmpty()) continue;
        const int distance = qMax(0, qMax(rect.top() - point.y(), point.y() - rect.bottom()));
        if (best < 0 || distance < least) {
            best = page;
            least = distance;
        }
    }
    return best;
}

QPdfSelection PdfPageView::selected_between(int page, QPointF from, QPointF to) const {
    const QPdfSelection selection = document()->getSelection(page, from, to);
    // The library leaves out the letter the drag ends on; a reader means it in.
    return selection.isValid() && selection.endIndex() > selection.startIndex()
               ? document()->getSelectionAtIndex(page, selection.startIndex(),
                                                 selection.endIndex() - selection.startIndex() + 1)
               : selection;
}

void PdfPageView::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton) || selection_page_ < 0 || !document())
        return QPdfView::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    const int end_page = page_near(at);
    if (end_page < 0) return;
    const QPointF end = nearest_letter(end_page, to_points(end_page, at));
    selection_bounds_.clear();
    QStringList parts;
    const auto take = [&](int page, const QPdfSelection &selection) {
        if (!selection.isValid()) return;
        selection_bounds_.insert(page, selection.bounds());
        parts << selection.text();
    };
    if (end_page == selection_page_) {
        take(selection_page_, selected_between(selection_page_, selection_start_, end));
    } else {
        // From the place on the first page to its last letter, the pages between whole, and
        // the last from its first letter.
        const bool down = end_page > selection_page_;
        const int first = down ? selection_page_ : end_page;
        const int last = down ? end_page : selection_page_;
        const QPointF from = down ? selection_start_ : end, to = down ? end : selection_start_;
        if (!letters(first).isEmpty())
            take(first, selected_between(first, from, letters(first).last().center()));
        for (int page = first + 1; page < last; ++page)
            take(page, document()->getAllText(page));
        if (!letters(last).isEmpty())
            take(last, selected_between(last, letters(last).first().center(), to));
    }
    selected_text_ = parts.join(u'\n');
    viewport()->update();
}

void PdfPageView::wheelEvent(QWheelEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return QPdfView::wheelEvent(event);
    // A notch a step; a touchpad's small deltas add up to one.
    zoom_delta_ += event->angleDelta().y();
    event->accept();
    while (std::abs(zoom_delta_) >= 120) {
        const bool in = zoom_delta_ > 0;
        zoom_delta_ -= in ? 120 : -120;
        emit zoom_asked(in);
    }
}

void PdfPageView::contextMenuEvent(QContextMenuEvent *event) {
    const int page = page_at(event->pos());
    if (page >= 0) emit page_menu_asked(page, event->globalPos());
}

void PdfPageView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Dark));
    const auto [first, last] = pages_in_sight();
    for (int page = first; page <= last; ++page) {
        const QRect rect = page_rect(page);
        painter.fillRect(rect, Qt::white);
        // A picture of another size (a zoom, a resize) stands in, stretched, until its own comes.
        if (const auto picture = pictures_.constFind(page); picture != pictures_.cend())
            painter.drawImage(rect, *picture);
        zemlo::fulltext::draw_fields(painter, fields_, page, rect);
        want_picture(page);
    }
    // The pages beside those in sight are rendered before they scroll in, once the view has
    // been still for a moment, so that they never hold up a page asked for; others are let go.
    if (last >= first) {
        beside_->start();
        for (auto it = pictures_.begin(); it != pictures_.end();)
            it = it.key() < first - 2 || it.key() > last + 2 ? pictures_.erase(it) : std::next(it);
    }
    const QRect area = viewport()->rect();
    for (int i = 0; i < hits_.size(); ++i) {
        const QRect page = page_rect(hits_[i].page);
        if (page.isEmpty() || !page.intersects(area)) continue;
        const QColor colour = i == current_ ? QColor(255, 110, 0, 130) : QColor(255, 210, 0, 100);
        for (const QRectF &rect : hits_[i].rects)
            painter.fillRect(to_viewport(hits_[i].page, rect), colour);
    }
    for (auto part = selection_bounds_.cbegin(); part != selection_bounds_.cend(); ++part) {
        const QRect rect = page_rect(part.key());
        const QSizeF size = point_size(part.key());
        if (rect.isEmpty() || size.isEmpty() || !rect.intersects(area)) continue;
        QTransform to_view;
        to_view.translate(rect.left(), rect.top());
        to_view.scale(rect.width() / size.width(), rect.height() / size.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 110, 255, 90));
        for (const QPolygonF &bounds : part.value())
            painter.drawPolygon(to_view.map(bounds));
    }
    if (shown_page_rendered()) emit page_painted();
}
