#include "grids/index_grid.h"

#include <QHeaderView>

int IndexGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(0, int(rows_.size()) - 1);
}

int IndexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : col_count_;
}

QVariant IndexGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.column(), index.row() + 1);
}

QVariant IndexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return cell(section, 0);
}

void IndexGridModel::setGridColCount(int count)
{
    beginResetModel();
    col_count_ = qMax(0, count);
    for (QStringList &row : rows_)
        row.resize(col_count_);
    endResetModel();
}

void IndexGridModel::setGridRowCount(int count)
{
    beginResetModel();
    rows_.resize(qMax(0, count));
    for (QStringList &row : rows_)
        if (row.size() != col_count_)
            row.resize(col_count_);
    endResetModel();
}

QString IndexGridModel::cell(int col, int row) const
{
    if (row < 0 || row >= rows_.size() || col < 0 || col >= col_count_)
        return {};
    return rows_[row][col];
}

void IndexGridModel::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rows_.size() || col < 0 || col >= col_count_)
        return;
    rows_[row][col] = text;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - 1, col);
        emit dataChanged(i, i);
    }
}

IndexGrid::IndexGrid(QWidget *parent) : QTableView(parent)
{
    setModel(&model_);
    verticalHeader()->hide();
    setColCount(8);
    setRowCount(2);
}

void IndexGrid::setRowCount(int count) { model_.setGridRowCount(count); }
