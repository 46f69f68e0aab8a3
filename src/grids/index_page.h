#pragma once
#include <QDateTime>
#include <QFont>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

#include "grids/index_grid.h"
#include "grids/search_logic.h"

class QLineEdit;
class QTimer;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
namespace Ui {
class search_index_page;
class issue_index_page;
} // namespace Ui
namespace zemlo {
class Archive;
class DbQuery;
class IndexGridService;
} // namespace zemlo

// An index page: the grid of index entries with its font size and re-wrap button. The search page
// ("Zemlo-index (filter)", grid data) adds the order buttons and the filter; the issue page
// ("Zemlo_index", grid data1) adds the list of issues. Both fill from one shared index query, whose
// WHERE and ORDER BY lines stay as the last operation set them.
class IndexPage : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Search, Issues };
    IndexPage(Kind kind, zemlo::Archive &archive, zemlo::IndexGridService &grids,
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
    // Another page is shown. The search page keeps its grid as it is, out of sight: a return
    // that would refill it from the same query, parameters and archive file, in the same font and
    // widths, shows it again instead; otherwise the return refills it. The issue page clears.
    void leave();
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

    // The search box, placed by the window in its top band while the page is shown.
    QWidget *search_bar() const { return search_bar_; }
    // The search bar fits in `width`: its field gives way, down to a usable width.
    void fit_search_bar(int width);
    QLineEdit *search_field() const { return zoek_; }
    void focus_search();
    // Narrows the grid to the search field's matches now, or brings back all it showed.
    void search_now();
    // What the grid holds: "3.186 artikels", "42 van 3.186 artikels voor "portret"", and whether
    // a filter is applied.
    QString count_text() const;
    // Every entry of the last fill is folded for searching (after a fill, while the program is
    // idle, or at the first search).
    bool search_ready() const { return search_index_built_; }

  signals:
    void fontSizeChanged(int size);
    void filterRequested();
    void countChanged();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void init_data();
    // The order buttons name the first and the last issue the grid shows.
    void write_order_captions();
    void fit_issue_list();
    // Shows the issue of row `row` of the list of issues, or every issue's entries for row 0.
    void show_list_item(int row);
    void make_search_bar();
    void show_all();
    void forget_all();
    QString wrap_signature() const;
    // What a fill's rows depend on, as far as the page can tell.
    struct FillKey {
        QStringList sql;
        QString naam;
        QString database;
        QDateTime database_modified;
        qint64 database_size = -1;
        QString font;
        QVector<int> widths;
        int tag = 0;
        friend bool operator==(const FillKey &, const FillKey &) = default;
    };
    FillKey fill_key(int tag) const;
    // Shows the kept grid as a refill would: rows from the top, nothing chosen, the search field's
    // text applied.
    void return_to_kept();
    // Folds the entries of the fill into the search index, for at most budget_ms milliseconds,
    // or all that are left when budget_ms is negative.
    void fold_entries(int budget_ms);

    Kind kind_;
    zemlo::Archive &archive_;
    zemlo::IndexGridService &grids_;
    zemlo::DbQuery &zemlo_Query;
    std::unique_ptr<Ui::search_index_page> search_ui_;
    std::unique_ptr<Ui::issue_index_page> issues_ui_;
    // The controls both kinds have; the search page's or the issue page's own are null on the
    // other.
    IndexGrid *data_ = nullptr;
    QPushButton *bt_refresh_ = nullptr;
    QSlider *fontgrootte_ = nullptr;
    QLineEdit *edit_font_ = nullptr;
    QPushButton *Maak_filter = nullptr, *Wis_filter = nullptr;
    QRadioButton *rdknop_asc = nullptr, *rdknop_desc = nullptr;
    QListWidget *lijst_update = nullptr;

    QWidget *search_bar_ = nullptr;
    QLineEdit *zoek_ = nullptr;
    QTimer *search_timer_ = nullptr;
    bool filter_active_ = false;
    bool issue_chosen_ = false; // the issue page showed an issue, or all of them
    // While a search narrows the grid: all it showed before, where it stood, and how its texts
    // were wrapped, so emptying the field brings exactly that back.
    std::optional<IndexGridContents> all_;
    int all_scroll_ = 0;
    QString all_wrap_;
    zemlo::SearchIndex search_index_;
    bool search_index_built_ = false;
    // While the entries are folded piecewise: what they are read from, and how far.
    std::optional<IndexGridContents> fold_source_;
    int folded_rows_ = 0;
    QTimer *fold_timer_ = nullptr;
    // The grid holds a whole fill made under this key.
    std::optional<FillKey> kept_;
    bool left_ = false; // another page is shown
};
