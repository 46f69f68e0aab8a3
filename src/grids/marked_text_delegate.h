#pragma once
#include <QStyledItemDelegate>

// A text wrapped to its cell in whole lines, the words a search found on the search mark's colour:
// what the item holds under kMarksRole, as start, length, start, length, ... in its text.
class MarkedTextDelegate : public QStyledItemDelegate {
  public:
    static constexpr int kMarksRole = Qt::UserRole + 1;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
