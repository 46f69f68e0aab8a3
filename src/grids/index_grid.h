#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>
#include <QString>
#include <QTableView>
#include <QVector>
#include <functional>

#include "grids/cell_text.h"
#include "grids/search_logic.h"

class IndexGrid;

// What a grid holds, kept aside while a search shows some of its rows.
struct IndexGridContents {
    int cols = 0, rows = 0;
    QVector<QString> cells;
    QVector<qint16> lines;
    QVector<int> heights;
    QHash<qint64, QSize> spans;
    QHash<qsizetype, QString> originals;
    QVector<int> rowIssue;
    int tag = 0;
    // As IndexGrid::wrapSource: the text a cell was wrapped from, or its own text.
    QString wrapSource(int col, int row) const {
        const qsizetype at = qsizetype(row) * cols + col;
        return originals.value(at, cells.value(at));
    }
    // The same without a copy, for a cell that exists.
    const QString &wrapSourceAt(int col, int row) const {
        const qsizetype at = qsizetype(row) * cols + col;
        const auto original = originals.constFind(at);
        return original != originals.cend() ? *original : cells[at];
    }
};

// Cell texts, row heights and cell spans of an index grid by (column, row) in the program's
// numbering: row 0 holds the captions (shown as the fixed header), row 1 the "-" row, entries
// from row 2. The view's rows are the program's rows from 1 on.
class IndexGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit IndexGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    friend class IndexGrid;
    void beginReset();
    void endReset();
    void allChanged();

    int col_count_ = 0;
    int row_count_ = 0;
    QVector<QString> cells_;        // row by row, col_count_ per row
    mutable QVector<qint16> lines_; // per cell: its text's line count, -1 until counted
    QVector<int> heights_;          // per program row; row 0 is the header's
    QHash<qint64, QSize> spans_;    // anchor (row << 32 | col) -> (column span, row span)
    // Per cell (row * col_count_ + col): the text a wrapped cell was wrapped from, kept only when
    // its shown text cannot stand in for it, which few texts need.
    QHash<qsizetype, QString> originals_;
};

// The grid's standard cell painter: background by state, then the text with the attributes the
// draw and measure handlers set.
class GridCellPainter {
  public:
    enum Attribute { EndEllipsis = 1, WordBreak = 2, LineBreak = 4 };

    explicit GridCellPainter(IndexGrid *grid) : grid_(grid) {}

    QString Text;
    int Attributes = EndEllipsis;
    int HPadding = 2;
    int VPadding = 0;
    // Parts of Text a search matched, (start, length), drawn on a mark colour.
    QList<QPair<int, int>> Marks;
    static inline const QColor kMarkColor{255, 200, 90};

    // Background and text of one cell.
    void DefaultDraw(QPainter &painter, const QRect &rect, int state) const;
    // The size the text needs under the current attributes, padding included.
    QSize CellTextExtent() const;

  private:
    // Marks behind one shown line of Text found from `from`; where the next line is looked for.
    qsizetype draw_marks(QPainter &painter, const QString &line, qsizetype from, int x, int y,
                         int height) const;

    IndexGrid *grid_;
};

// The index grid control: a table view whose row 0 stays in view as the horizontal header. Texts,
// heights and spans are set cell by cell; between beginUpdate() and endUpdate() the view hears of
// them once, so a fill of 100,000 rows is one model reset.
class IndexGrid : public QTableView {
    Q_OBJECT
  public:
    enum CellState { Fixed = 1, Selected = 2, Focused = 4 };

    explicit IndexGrid(QWidget *parent = nullptr);

    int Tag = 0; // 0: cover mode, other values: plain mode
    // The search whose matches the draw handler marks; empty: none.
    zemlo::SearchQuery searchQuery;
    // Per row of the last fill: the Issue list index for a block's first row, else -1.
    QVector<int> rowIssue;

    static inline const QColor kFixedColor{251, 253, 168};
    // The cells' text is black in every theme, so their ground is light in every theme too.
    static inline const QColor kCellColor{Qt::white};
    static inline const QColor kFocusedColor{255, 255, 128};
    static inline const QColor kLineColor{Qt::gray};

    int colCount() const { return model_.col_count_; }
    void setColCount(int count);
    int rowCount() const { return model_.row_count_; }
    void setRowCount(int count);

    const QString &cell(int col, int row) const {
        static const QString none;
        if (row < 0 || row >= model_.row_count_ || col < 0 || col >= model_.col_count_) return none;
        return model_.cells_[qsizetype(row) * model_.col_count_ + col];
    }
    void setCell(int col, int row, QString text);
    // The same, for a text whose line count (text_line_count) the caller knows.
    void setCell(int col, int row, QString text, int lines);
    // The line count of a cell's text, counted once and kept with it.
    int lineCount(int col, int row) const {
        if (row < 0 || row >= model_.row_count_ || col < 0 || col >= model_.col_count_) return 0;
        const qsizetype at = qsizetype(row) * model_.col_count_ + col;
        const qint16 lines = model_.lines_.at(at);
        return lines >= 0 ? lines : countLines(at);
    }
    // A wrapped cell: the text shown with its line count and the text it was wrapped from. A null
    // original says that the shown text can stand in for it (wrap_cell_text's needs_original).
    void setWrappedCell(int col, int row, QString text, int lines, QString original);
    // What the next wrap of a cell starts from: the text it was wrapped from, or its own text.
    const QString &wrapSource(int col, int row) const;

    int colWidth(int col) const;
    // Below the minimum column width the column is hidden (zero wide).
    void setColWidth(int col, int width);
    int rowHeight(int row) const {
        return row >= 0 && row < model_.row_count_ ? model_.heights_[row] : 0;
    }
    void setRowHeight(int row, int height);
    int defaultRowHeight() const { return zemlo::kDefaultRowHeight; }

    // (column span, row span) of the cell anchored at (col, row); (1, 1) for a plain cell.
    QSize cellSpan(int col, int row) const;
    void setCellSpan(int col, int row, int col_span, int row_span);
    void clearCellSpans();

    IndexGridContents contents() const;
    void setContents(const IndexGridContents &contents);
    // The captions and "-" rows of `contents`, then its rows `rows` as they are (no wrap again),
    // in plain mode: no spans, no covers.
    void setRowsOf(const IndexGridContents &contents, const QVector<int> &rows);

    // Batches changes: the view is brought up to date once, by the outermost endUpdate().
    void beginUpdate();
    void endUpdate();
    class UpdateLock {
      public:
        explicit UpdateLock(IndexGrid *grid) : grid_(grid) { grid_->beginUpdate(); }
        ~UpdateLock() { grid_->endUpdate(); }
        UpdateLock(const UpdateLock &) = delete;
        UpdateLock &operator=(const UpdateLock &) = delete;

      private:
        IndexGrid *grid_;
    };

    // The cell at a point of the viewport, in program numbering; false when there is none.
    bool cellAt(const QPoint &pos, int &col, int &row) const;
    // The cell's rectangle in viewport coordinates (row 0: in the header's).
    QRect cellRect(int col, int row) const;

    // Measures one cell through the measure hook (the standard painter without one).
    QSize measureCell(int col, int row);
    // The same, with the column's width at hand, for loops over a whole column.
    QSize measureCell(int col, int row, int col_width);
    // Sets a column to the width of its widest cell, caption included, as measured.
    void autoSizeCol(int col);

    GridCellPainter &cellPainter() { return painter_; }
    const zemlo::CharAdvances &advances() const {
        if (!advances_) advances_ = &zemlo::char_advances(font());
        return *advances_;
    }

    // Draw and measure handlers; without them the standard painter shows the text.
    std::function<void(IndexGrid *grid, int col, int row, const QRect &rect, int state,
                       QPainter &painter)>
        onDrawCell;
    std::function<QSize(IndexGrid *grid, int col, int row, const QRect &rect, int state)>
        onMeasureCell;

    // Draws one cell as the view and the header do.
    void paintCell(int col, int row, const QRect &rect, int state, QPainter &painter);

  signals:
    void cellDoubleClicked(int col, int row);
    void mouseMoved(const QPoint &pos); // viewport coordinates
    void colWidthsChanged();            // by the user

  protected:
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    int sizeHintForColumn(int column) const override;
    int sizeHintForRow(int row) const override;

  private:
    int countLines(qsizetype at) const;
    // The grid's rows are those of `c`, with the same heights: only texts and spans may differ.
    bool sameRowsAs(const IndexGridContents &c) const;
    void changeContentsOnly();
    // The rows of `c` (counts, texts, lines, heights, originals), shared rather than copied.
    void shareRowsOf(const IndexGridContents &c);
    void columnResized(int col, int old_width, int new_width);
    void beginStructureChange();
    void applyToView();
    void applyRowHeights();
    void applySpans();
    void updateHeaderHeight();
    static qint64 spanKey(int col, int row) { return (qint64(row) << 32) | quint32(col); }

    IndexGridModel model_;
    GridCellPainter painter_{this};
    mutable const zemlo::CharAdvances *advances_ = nullptr;
    int update_depth_ = 0;
    bool in_reset_ = false;
    bool cells_dirty_ = false;
    bool heights_dirty_ = false;
    bool spans_dirty_ = false;
    int setting_width_ = 0; // widths set by the program, not the user
};

namespace zemlo {
// A cover drawn at its own size, centred in rect as the program rounds (toward zero).
void draw_cover_centred(QPainter &painter, const QRect &rect, const QPixmap &cover);
} // namespace zemlo
