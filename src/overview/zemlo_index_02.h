#pragma once
#include <QWidget>

#include "ui_zemlo_index_02.h"

// The index overview window: the index of one issue, shown from a cover click. While it is shown
// the main window is disabled, so it acts as a modal dialog.
class TIndex_overzicht : public QWidget, public Ui::zemlo_index_02 {
    Q_OBJECT
  public:
    explicit TIndex_overzicht(QWidget *parent = nullptr);
    ~TIndex_overzicht() override;

    // QWidget has a private member of the same name as the grid.
    using Ui::zemlo_index_02::data;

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
    void apply_layout_table();
    void store_layout_table();
    void enable_main_window();
};

namespace zemlo {
// This window's grid refuses to come back narrower than readable; it has its own minimums.
int overview_min_width(int column, int width);
} // namespace zemlo
