/*
 * Draws an item in two passes: the style paints the cell without its text, then a text layout
 * wraps that text and draws it on top, with the search marks as format ranges.
 */
#include "grids/marked_text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include "grids/index_grid.h"

void MarkedTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // Emptied after the copy, or the style would draw the text a second time under the layout's.
    item.text.clear();
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QTextLayout layout(text, item.font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    const QRect box = item.rect.adjusted(4, 2, -4, -2);
    // Whole lines only: the line that does not fit goes below the cell, the rest unlaid.
    qreal height = 0;
    bool cut = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // The height > 0 test keeps the first line even in a cell too low for it; the clip trims
        // it.
        if (height > 0 && height + line.height() > box.height()) {
            // A created line belongs to the layout and is drawn with it, so it is moved outside
            // the clip.
            line.setPosition(QPointF(0, box.height() + 1));
            cut = true;
            break;
        }
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    QList<QTextLayout::FormatRange> marks;
    const QList<int> parts = index.data(kMarksRole).value<QList<int>>();
    // Parts 0, 3, 8, 2 mark units 0 to 2 and 8 to 9; an unpaired last number is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QTextLayout::FormatRange mark;
        mark.start = parts[i];
        mark.length = parts[i + 1];
        mark.format.setBackground(GridCellPainter::kMarkColor);
        mark.format.setForeground(QColor(Qt::black));
        marks << mark;
    }
    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(box);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // A snippet that fits is centred; a longer one shows its start.
    const qreal top = cut ? box.top() : box.top() + (box.height() - height) / 2;
    layout.draw(painter, QPointF(box.left(), top), marks);
    painter->restore();
}
