#include "covers/cover_gallery.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/form_support.h"

using namespace zemlo;

namespace {

// Cells are drawn by the program only; nothing of the view's own cell painting shows.
class CoverDelegate : public QStyledItemDelegate {
  public:
    explicit CoverDelegate(CoverGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (grid_->drawCell) {
            painter->save();
            grid_->drawCell(index.column(), index.row(), option.rect, *painter);
            painter->restore();
        }
        // Without a selection panel, the keyboard's cover needs a frame of its own.
        if (grid_->hasFocus() && index == grid_->currentIndex()) {
            painter->save();
            painter->setPen(QPen(grid_->palette().color(QPalette::Highlight), 3));
            painter->drawRect(option.rect.adjusted(2, 2, -2, -2));
            painter->restore();
        }
    }

  private:
    CoverGrid *grid_;
};

} // namespace

void CoverGridModel::setShape(int cols, int rows) {
    if (cols == cols_ && rows == rows_) return;
    beginResetModel();
    cols_ = cols;
    rows_ = rows;
    endResetModel();
}

CoverGrid::CoverGrid(QWidget *parent) : QTableView(parent) {
    setModel(&model_);
    // The captions are black in every theme, so the gallery's ground is light in every theme too.
    QPalette ground = palette();
    ground.setColor(QPalette::Base, Qt::white);
    setPalette(ground);
    setItemDelegate(new CoverDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(118);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setDefaultSectionSize(174);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A selected cell would get the style's selection panel behind its cover; the click handler
    // needs only the current cell, which a click sets without selecting.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Arrows move between covers and Enter does what a click does.
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    setFont(narrow_font(11, true));
    setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this, [this] { emit cellClicked(); });
}

void CoverGrid::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit cellClicked();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool CoverGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::MouseMove) {
        const QModelIndex index = indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        emit pointerMoved(index.isValid() ? index.column() : -1,
                          index.isValid() ? index.row() : -1);
    }
    return QTableView::viewportEvent(event);
}

void CoverGrid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    emit resized();
}
