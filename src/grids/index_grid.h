#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

// Cell texts of an index grid by (column, row) in the program's numbering: row 0 holds the
// captions (shown as the fixed header), row 1 the "-" row, entries from row 2.
class IndexGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit IndexGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int gridColCount() const { return col_count_; }
    int gridRowCount() const { return int(rows_.size()); }
    void setGridColCount(int count);
    void setGridRowCount(int count);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

  private:
    int col_count_ = 0;
    QVector<QStringList> rows_;
};

// The index grid control: a table view over IndexGridModel whose row 0 stays in view as the
// horizontal header.
class IndexGrid : public QTableView {
    Q_OBJECT
  public:
    explicit IndexGrid(QWidget *parent = nullptr);

    int Tag = 0; // 0: cover mode, other values: plain mode

    int colCount() const { return model_.gridColCount(); }
    void setColCount(int count) { model_.setGridColCount(count); }
    int rowCount() const { return model_.gridRowCount(); }
    void setRowCount(int count);
    QString cell(int col, int row) const { return model_.cell(col, row); }
    void setCell(int col, int row, const QString &text) { model_.setCell(col, row, text); }

    IndexGridModel &gridModel() { return model_; }

  private:
    IndexGridModel model_;
};
