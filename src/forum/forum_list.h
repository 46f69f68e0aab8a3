#pragma once
#include <QColor>
#include <QTableWidget>

// A forum or shooting-day list: a title row (the header, sortable by a click) and one row per
// mention, numbered from 1 as the program counts them. Column 0 is drawn as a button.
class ForumList : public QTableWidget {
    Q_OBJECT
  public:
    explicit ForumList(QWidget *parent = nullptr);

    // The list's own row count, title row included.
    int listRowCount() const { return rowCount() + 1; }
    void setListRowCount(int count);
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString &text);
    int listRowHeight(int row) const { return rowHeight(row - 1); }
    void setListRowHeight(int row, int height) { setRowHeight(row - 1, height); }
    int defaultRowHeight() const;
    // No column sorted: the rows stay in the order they are filled in.
    void clearSortColumn();

    QColor buttonColor; // invalid: the style's button colour

  signals:
    void buttonClicked(int col, int row);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void colour_titles();
    // A click on a column title sorts the rows there are by that column; a second click on the
    // same title reverses the order. The view's own sorting is not used, as it would also sort
    // every later fill.
    void sortByTitle(int col);
    int sort_column_ = -1;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
};
