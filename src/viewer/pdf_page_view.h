#pragma once
#include <QList>
#include <QPdfView>
#include <QRectF>
#include <QSize>
#include <QVector>

#include "viewer/viewer_logic.h"

class QPdfPageRenderer;

// Qt's page view in single page mode, with the search hits of the page shown drawn over it: the
// view of Qt 6.4 has no way to show them itself.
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
    void replace_document(QPdfDocument *document);

    // Where the page shown lies in the viewport, as the view lays it out; empty without one.
    QRect page_rect() const;
    // A rectangle in points of the page shown, in viewport pixels.
    QRectF to_viewport(const QRectF &points) const;
    // The zoom factor of the page shown in any zoom mode (1: a point is a logical pixel).
    double shown_zoom() const;
    // Scrolls the page shown so that a rectangle of it (in points) is in view.
    void ensure_visible(const QRectF &points);
    // The renderer has delivered the page shown at the size it is shown at.
    bool shown_page_rendered() const;
    // Asks for the page shown now rather than at the next paint, so that it renders while the
    // window does its other work; the paint's own request then finds it under way or done. Only
    // once the view is shown and has its size.
    void request_shown_page();

  signals:
    // The page shown was painted with its picture.
    void page_painted();

  protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QSizeF shown_point_size() const;
    void page_delivered(int page, QSize size);

    QVector<Hit> hits_;
    int current_ = -1;
    // Pixels per point at zoom 1, as the view takes it from the primary screen when it is made.
    double resolution_ = 1.0;
    QPdfPageRenderer *renderer_ = nullptr;
    int rendered_page_ = -1;
    QSize rendered_size_;
};
