#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QPdfSelection>
#include <QPdfView>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QVector>
#include <utility>

#include "fulltext/form_fields.h"
#include "viewer/viewer_logic.h"

class QPdfPageRenderer;
class QTimer;

// Qt's page view, pages one under another or one at a time, laid out and scrolled by Qt's view
// but drawn here: with their annotations and form fields (Qt's view renders the page's content
// alone), the search hits over them, and only the pictures of the pages in sight and beside them
// kept.
class PdfPageView : public QPdfView {
    Q_OBJECT
  public:
    explicit PdfPageView(QWidget *parent = nullptr);

    using Hit = zemlo::PageHit;
    // The current hit is drawn stronger than the others; -1: none.
    void set_hits(const QVector<Hit> &hits, int current);
    const QVector<Hit> &hits() const { return hits_; }
    int current_hit() const { return current_; }

    // Shows another document. Renders of the one before that are still under way are dropped, so
    // none of its pictures can show up on a page of the next one.
    // The picture of `first_page` (0-based) is asked for at once, before the view lays the
    // pages out.
    void replace_document(QPdfDocument *document, int first_page = -1);

    // As the view's own, keeping the place read in view when the pages change size.
    void setZoomMode(ZoomMode mode);
    void setZoomFactor(qreal factor);

    // Pictures of the document's filled-in form fields, drawn over its pages (the PDF library
    // draws none); a new document clears them.
    void set_fields(const QVector<zemlo::fulltext::FieldPicture> &fields);
    const QVector<zemlo::fulltext::FieldPicture> &fields() const { return fields_; }

    // Goes to a page (0-based), its top at the viewport's top as far as the pages reach.
    void show_page(int page);

    // Pages one under another (the view scrolls through them all) or one at a time.
    void set_continuous(bool continuous);
    bool continuous() const { return continuous_; }
    // Lays the pages out one under another when they are to be: a document is opened one page at
    // a time, so that its page is shown before every page's size is read.
    void settle();
    // Two pages side by side, the spread holding the page shown fitted into the view whatever
    // the zoom (one page at a time for Qt's view, which lays out and scrolls nothing then).
    void set_spreads(bool spreads);
    bool spreads() const { return spreads_; }

    // Where a page (0-based) lies in the viewport, as the view lays it out; empty for a page not
    // laid out (one at a time: any but the one shown) and without a document.
    QRect page_rect(int page) const;
    // The page shown.
    QRect page_rect() const;
    // A rectangle in points of a page, in viewport pixels.
    QRectF to_viewport(int page, const QRectF &points) const;
    QRectF to_viewport(const QRectF &points) const;
    // The zoom factor of the page shown in any zoom mode (1: a point is a logical pixel).
    double shown_zoom() const;
    // Scrolls so that a rectangle (in points) of a page is in view.
    void ensure_visible(int page, const QRectF &points);
    // The renderer has delivered the page shown at the size it is shown at.
    bool shown_page_rendered() const;
    // Asks for the page shown now rather than at the next paint, so that it renders while the
    // window does its other work; the paint's own request then finds it under way or done. Only
    // once the view is shown and has its size.
    void request_shown_page();

    // Text chosen with the mouse, from the page the drag began on to the one it ends on; empty
    // when none.
    QString selected_text() const { return selected_text_; }
    int selection_page() const { return selection_page_; }
    void clear_selection();
    // The page under a point of the viewport; -1: none.
    int page_at(QPoint point) const;

  signals:
    // The page shown was painted with its picture.
    void page_painted();
    // A right click on a page (0-based), at a place on the screen.
    void page_menu_asked(int page, QPoint global);
    // The wheel turned with Ctrl held: a step in or out.
    void zoom_asked(bool in);

  protected:
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    // The place read: the page and the spot of it at the height where the view takes the page
    // read from (40 % down the viewport), as a share of the page's height.
    struct Anchor {
        int page = -1;
        double down = 0;
    };
    Anchor anchor(int viewport_height) const;
    void keep(const Anchor &anchor);
    QSizeF point_size(int page) const;
    QSize laid_out_size(int page) const;
    QSize fitted_size(QSizeF points) const;
    void page_delivered(int page, const QImage &picture);
    void forget_pictures();
    // The pages (0-based, first and last) that touch the viewport; an empty range without any.
    std::pair<int, int> pages_in_sight() const;
    // Asks for a page's picture at its size unless it has it or asked already.
    void want_picture(int page);

    QVector<Hit> hits_;
    int current_ = -1;
    int zoom_delta_ = 0; // of the wheel with Ctrl, not yet a step
    // Pixels per point at zoom 1, as the view takes it from the primary screen when it is made.
    double resolution_ = 1.0;
    QPdfPageRenderer *renderer_ = nullptr;
    QTimer *beside_ = nullptr; // renders the pages beside those in sight
    // The pictures of the pages in sight and beside them, and the sizes asked for.
    bool spreads_ = false;
    bool continuous_ = false;
    bool laid_continuous() const { return pageMode() == PageMode::MultiPage; }
    void lay_out(bool one_under_another);
    QHash<int, QImage> pictures_;
    QVector<zemlo::fulltext::FieldPicture> fields_;
    // The selection: the page the drag began on, where (in points), and what it holds, by page.
    int selection_page_ = -1;
    QPointF selection_start_;
    QHash<int, QList<QPolygonF>> selection_bounds_;
    QString selected_text_;
    QPointF to_points(int page, QPoint point) const;
    // The letters of the pages the drag has been over, where they lie; a drag from beside the
    // text starts at the letter nearest to it, as the PDF library selects only from a letter.
    mutable QHash<int, QList<QRectF>> letters_;
    const QList<QRectF> &letters(int page) const;
    QPointF nearest_letter(int page, QPointF points) const;
    // The page a drag is over: the one under the point, else the nearest one laid out.
    int page_near(QPoint point) const;
    // The part of a page's text between two of its points, the letter at `to` included.
    QPdfSelection selected_between(int page, QPointF from, QPointF to) const;
    QHash<int, QSize> asked_;
    // Every page's size in points, read once a document: the layout needs them at every change.
    mutable QVector<QSizeF> point_sizes_;
    // The pages' places before scrolling, for what they were laid out at.
    struct LayoutKey {
        QSize area;
        ZoomMode zoom = ZoomMode::Custom;
        double factor = 0;
        bool continuous = false, spreads = false;
        int shown = -1, count = 0, spacing = 0;
        QMargins margins;
        bool operator==(const LayoutKey &) const = default;
    };
    LayoutKey layout_key() const;
    mutable LayoutKey laid_out_for_;
    mutable QVector<QRect> layout_;
};
