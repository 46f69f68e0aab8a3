#pragma once
#include <QWidget>
#include <memory>

class IndexGrid;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
namespace Ui {
class filter_page;
class index_page;
} // namespace Ui
namespace zemlo {
class Archive;
class DbQuery;
class IndexGrids;
} // namespace zemlo

// An index page: the grid of index entries with its font size and re-wrap button. The search page
// ("Zemlo-index (filter)", grid data) adds the order buttons and the filter; the issue page
// ("Zemlo_index", grid data1) adds the list of issues. Both fill from one shared index query, whose
// WHERE and ORDER BY lines stay as the last operation set them.
class IndexPage : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Search, Issues };
    IndexPage(Kind kind, zemlo::Archive &archive, zemlo::IndexGrids &grids,
              zemlo::DbQuery &zemlo_Query, QWidget *parent = nullptr);
    ~IndexPage() override;

    IndexGrid *grid() const { return data_; }
    QSlider *font_slider() const { return fontgrootte_; }

    // What the page shows when it is chosen: the search page fills its grid, the issue page its
    // list of issues.
    void fill();
    // The captions row and the "-" row, the last step of the program's start-up.
    void write_grid_captions();
    // Back to the captions and the "-" row, and no issues listed.
    void clear();
    // After the grid's font took the size: shows it, re-wraps the grid and fits its list columns;
    // the slider follows without signalling again.
    void set_font_size(int size);
    // The size as the layout file has it, before the track bar limits it.
    void set_font_text(const QString &text);
    // The filter window's result: its WHERE line becomes the query's, shown in plain mode.
    void apply_filter(const QString &where_line);

    void dataColWidthsChanged(); // on the issue page: data1ColWidthsChanged
    void bt_refreshClick();      // on the issue page: bt_refresh1Click
    void Wis_filterClick();
    void rdknop_ascClick();
    void Maak_filterClick();
    void lijst_updateDblClick();

  signals:
    void fontSizeChanged(int size);
    void filterRequested();

  private:
    void init_data();

    Kind kind_;
    zemlo::Archive &archive_;
    zemlo::IndexGrids &grids_;
    zemlo::DbQuery &zemlo_Query;
    std::unique_ptr<Ui::filter_page> search_ui_;
    std::unique_ptr<Ui::index_page> issues_ui_;
    // The controls both kinds have; the search page's or the issue page's own are null on the
    // other.
    IndexGrid *data_ = nullptr;
    QPushButton *bt_refresh_ = nullptr;
    QSlider *fontgrootte_ = nullptr;
    QLineEdit *edit_font_ = nullptr;
    QPushButton *Maak_filter = nullptr, *Wis_filter = nullptr;
    QRadioButton *rdknop_asc = nullptr, *rdknop_desc = nullptr;
    QListWidget *lijst_update = nullptr;
};
