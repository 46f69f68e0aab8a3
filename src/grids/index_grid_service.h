#pragma once
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class IndexGrid;
class QPainter;

namespace zemlo {

class Archive;
class DbQuery;
class PdfOpener;

// Fills, wraps, measures and draws index grids: the two index pages' and the overview's alike.
// One serves all grids of an archive, so they share one pointer state.
class IndexGridService : public QObject {
    Q_OBJECT
  public:
    IndexGridService(Archive &archive, PdfOpener &opener, QObject *parent = nullptr)
        : QObject(parent), archive_(archive), opener_(opener) {}

    // Draw, measure, double click and pointer handlers on `grid`.
    void attach(IndexGrid *grid);
    // The index pages' column widths until a layout file gives its own.
    static void set_designed_widths(IndexGrid *grid);
    // The caption row and the empty first row of an index grid (the overview's too).
    static void write_captions(IndexGrid *grid);

    // Fills `grid` from an open-able query of index entries, issue blocks with covers in cover
    // mode (Tag 0). Uses and closes the archive's connection.
    void init_data(IndexGrid *grid, DbQuery &query);
    // Re-wraps the text columns to their widths and grows the rows to fit.
    void resize_data(IndexGrid *grid);
    void calc_row_height(IndexGrid *grid, int row);
    int cell_text_height(IndexGrid *grid, int col, int row);
    void fit_list_columns(IndexGrid *grid); // columns 6 and 7 to their content, plus 10
    static void prepare_cell(IndexGrid *grid, int col, int row);

    void dataDrawCell(IndexGrid *grid, int col, int row, const QRect &rect, int state,
                      QPainter &painter);
    QSize dataMeasureCell(IndexGrid *grid, int col, int row, const QRect &rect, int state);
    void dataMouseDblClickCell(IndexGrid *grid, int col, int row);
    void dataMouseMove(IndexGrid *grid, const QPoint &pos);

    // A right click on an entry: open it, show its issue's index, copy a reference to it.
    void entry_menu(IndexGrid *grid, const QPoint &pos);
    // The pointer state shared by the index grids.
    QString hover_issue_name;
    Qt::CursorShape hover_cursor = Qt::ArrowCursor;
    void reset_hover();

  signals:
    // The index of Issue list entry `issue` is asked for.
    void issueIndexRequested(int issue);

  private:
    Archive &archive_;
    PdfOpener &opener_;
};

// Sets one line of a query's SQL, adding empty lines before it when needed.
void set_sql_line(DbQuery &query, int line, const QString &text);

} // namespace zemlo
