/*
 * Shows a table of cells whose painting and text come from callbacks. The model holds no covers,
 * just a column and a row count, and resets the view when that shape changes. The owner installs
 * drawCell and the data callback, sets the shape, and answers cellClicked by reading currentCol
 * and currentRow, since that signal carries no position.
 */
#pragma once
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

// The cover gallery control: a grid whose cells the program draws itself.
class CoverGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    // A valid parent is a cell, and a table's cells have no children, so it gets 0.
    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex &index, int role) const override {
        return cellData && index.isValid() ? cellData(index.column(), index.row(), role)
                                           : QVariant();
    }
    // What a cell says for a role (its caption, its tool tip), for screen readers and tool tips.
    std::function<QVariant(int col, int row, int role)> cellData;
    void setShape(int cols, int rows);

  private:
    int cols_ = 0;
    int rows_ = 1;
};

class CoverGrid : public QTableView {
    Q_OBJECT
  public:
    explicit CoverGrid(QWidget *parent = nullptr);

    int colCount() const { return model_.columnCount(); }
    int rowCount() const { return model_.rowCount(); }
    void setShape(int cols, int rows) { model_.setShape(cols, rows); }
    // Without a current cell this is -1, so callers must test for it before computing with it.
    int currentCol() const { return currentIndex().column(); }
    int currentRow() const { return currentIndex().row(); }

    // While this is empty, cells stay unpainted apart from the focus frame.
    std::function<void(int col, int row, const QRect &rect, QPainter &painter)> drawCell;
    void setCellData(std::function<QVariant(int col, int row, int role)> data) {
        model_.cellData = std::move(data);
    }

  signals:
    void cellClicked();
    void pointerMoved(int col, int row); // -1, -1 outside every cell
    void resized();

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    CoverGridModel model_;
};
