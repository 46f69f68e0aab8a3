#pragma once
#include <QVector>
#include <QWidget>

#include "archive/settings_format.h"
#include "ui_zemlo_index_02.h"

namespace zemlo {
class Archive;
class IndexGrids;
} // namespace zemlo

// The index overview window: the index of one issue, shown from a cover click. While it is shown
// its owner (the main window) is disabled, so it acts as a modal dialog.
class TIndex_overzicht : public QWidget, private Ui::zemlo_index_02 {
    Q_OBJECT
  public:
    TIndex_overzicht(zemlo::Archive &archive, zemlo::IndexGrids &grids, QWidget *owner);

    // The window's layout: n column widths, top, left, width, height, the widths, the font size.
    static constexpr int kInfoLayoutSize = zemlo::kInfoLayoutSize;
    QVector<int> info_layout = QVector<int>(kInfoLayoutSize, 0);

    // Shows the index of Issue list entry `issue`.
    void show_issue(int issue);
    void write_layout_file();
    // Fills info_layout from the layout file's lines; a damaged line throws, what came before it
    // stays in the table.
    void read_layout_lines(const QStringList &lines);

    void FormCreate();
    void FormActivate();
    void dataDrawCell(IndexGrid *grid, int col, int row, const QRect &rect, int state,
                      QPainter &painter);
    void fontgrootteChange();
    void sluit_indexClick();

  protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    // QWidget has a private member of the same name as the grid.
    using Ui::zemlo_index_02::data;
    void read_layout_file();
    void apply_layout_table();
    void store_layout_table();
    void enable_owner();

    zemlo::Archive &archive_;
    zemlo::IndexGrids &grids_;
    QWidget *owner_;
    int issue_ = 0; // the Issue list entry shown
};

namespace zemlo {
// This window's grid refuses to come back narrower than readable; it has its own minimums.
int overview_min_width(int column, int width);
} // namespace zemlo
