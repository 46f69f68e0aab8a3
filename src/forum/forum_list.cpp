/*
 * Draws and runs a table whose rows are counted from 1, with the header standing for the title
 * row, so list row r is the table's row r - 1. A delegate paints column 0 as a button and leaves
 * the other columns to Qt with wrapping switched on. A click in column 0 goes out as buttonClicked
 * with the list's own row number. Title clicks sort the rows present at that moment, and the sort
 * state is kept here, apart from the view's own sorting, until clearSortColumn resets it.
 */
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "forum/forum_list.h"
#include "platform/form_support.h"

using namespace zemlo;

namespace {

// Before a cell is drawn: its text breaks into lines at the cell's width.
void data3PrepareCanvas(QStyleOptionViewItem *option) {
    option->features |= QStyleOptionViewItem::WrapText;
}

// Column 0 is a button with the issue name; every cell's text wraps at its width.
class ForumDelegate : public QStyledItemDelegate {
  public:
    // The list is the delegate's parent as well as its source of colour and style, so list_ stays
    // valid as long as the delegate lives.
    explicit ForumDelegate(ForumList *list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Only the button's bevel comes from the style. The text is drawn separately below, so
        // that it can wrap and keep its own colour.
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The buttons' text is blue in every theme; a face of the theme could be as dark.
        button.palette.setColor(QPalette::Button, list_->buttonColor.isValid()
                                                      ? list_->buttonColor
                                                      : QColor(239, 239, 239));
        list_->style()->drawControl(QStyle::CE_PushButtonBevel, &button, painter, list_);
        painter->save();
        QFont font = option.font;
        painter->setFont(font);
        painter->setPen(Qt::blue);
        painter->drawText(button.rect.adjusted(3, 0, -3, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          index.data().toString());
        painter->restore();
    }

  protected:
    // The base paint asks for this, so it covers the columns other than 0; the button column wraps
    // through its own drawText flags.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        data3PrepareCanvas(option);
    }

  private:
    ForumList *list_;
};

} // namespace

ForumList::ForumList(QWidget *parent) : QTableWidget(parent) {
    setItemDelegate(new ForumDelegate(this));
    verticalHeader()->hide();
    // Row heights cannot be dragged by the user; they are set by the code through
    // setListRowHeight.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFont(narrow_font(11));
    QFont title;
    title.setFamilies({QStringLiteral("Segoe UI Light"), QStringLiteral("Liberation Sans")});
    title.setPixelSize(11);
    title.setBold(true);
    title.setUnderline(true);
    horizontalHeader()->setFont(title);
    colour_titles();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    clearSortColumn();
    // A title click sorts; the view would also select the whole column.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ForumList::sortByTitle);
    // The table counts its rows from 0, so a click on its first row is sent as row 1.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 0) emit buttonClicked(col, row + 1);
    });
}

// The count includes the title row: 4 leaves three rows in the table, and 1 empties it. A count of
// 0 gives no rows either, never a negative number.
void ForumList::setListRowCount(int count) {
    setRowCount(qMax(0, count - 1));
}

// A cell that was never filled, or a row outside the list, has no item and reads as an empty
// string.
QString ForumList::cellText(int col, int row) const {
    const QTableWidgetItem *it = item(row - 1, col);
    return it ? it->text() : QString();
}

// The row must exist already, because setItem adds none. The table owns the new item and deletes
// the one it replaces.
void ForumList::setCellText(int col, int row, const QString &text) {
    auto *cell = new QTableWidgetItem(text);
    if (col == 0) cell->setForeground(Qt::blue);
    setItem(row - 1, col, cell);
}

int ForumList::defaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

// No title has number -1, so the first click on any title after this sorts upwards.
void ForumList::clearSortColumn() {
    sort_column_ = -1;
    sort_order_ = Qt::AscendingOrder;
    horizontalHeader()->setSortIndicator(-1, sort_order_);
}

// The order is worked out before sort_column_ changes, because it depends on the previous click.
// Clicks on titles 2, 2, 2 and 3 give ascending, descending, ascending and ascending.
void ForumList::sortByTitle(int col) {
    sort_order_ = col == sort_column_ && sort_order_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder;
    sort_column_ = col;
    horizontalHeader()->setSortIndicator(col, sort_order_);
    // Items compare as text, not as numbers, so a page cell "100-102" comes before "12-15".
    sortItems(col, sort_order_);
}

// Red titles, as designed; on a dark header a lighter red, so that they stay readable.
void ForumList::colour_titles() {
    const bool dark = palette().color(QPalette::Button).lightness() < 128;
    const QColor red = dark ? QColor(255, 120, 120) : QColor(Qt::red);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: %1; }").arg(red.name()));
}

// The title colour is fixed in a style sheet and does not follow the palette by itself, so it is
// chosen again here.
void ForumList::changeEvent(QEvent *event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) colour_titles();
}
