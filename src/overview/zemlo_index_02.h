#pragma once
#include <QVector>
#include <QWidget>
#include <memory>

#include "archive/settings_format.h"
#include "db/db.h"

class IndexGrid;
class QPainter;
namespace Ui {
class zemlo_index_02;
}
namespace zemlo {
class Archive;
class IndexGridService;
} // namespace zemlo

// The index overview window: the index of one issue, shown from a cover click. While it is shown
// its owner (the main window) is disabled, so it acts as a modal dialog.
class TIndex_overzicht : public QWidget {
    Q_OBJECT
  public:
    TIndex_overzicht(zemlo::Archive &archive, zemlo::IndexGridService &grids, QWidget *owner);
    ~TIndex_overzicht() override;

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
    void read_layout_file();
    void apply_layout_table();
    void store_layout_table();
    void enable_owner();

    std::unique_ptr<Ui::zemlo_index_02> ui;
    IndexGrid *data = nullptr;
    zemlo::Archive &archive_;
    zemlo::IndexGridService &grids_;
    zemlo::DbQuery index_Query; // the shown issue's entries
    QWidget *owner_;
    int issue_ = 0; // the Issue list entry shown
};

namespace zemlo {
// This window's grid refuses to come back narrower than readable; it has its own minimums.
int overview_min_width(int column, int width);
} // namespace zemlo
