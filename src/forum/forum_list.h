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

    QColor buttonColor; // invalid: the style's button colour

  signals:
    void buttonClicked(int col, int row);
};
