#pragma once
#include <QMainWindow>
#include <functional>
#include <memory>

#include "archive/archive.h"
#include "db/db.h"
#include "grids/index_grids.h"
#include "pdf/pdf_open.h"
#include "ui_zemlo_index_01.h"

class IndexGrid;
class ForumList;
class TIndex_overzicht;
class Tfilterform;
namespace zemlo {
class CharAdvances;
}

// The main window: five tab pages over the cover gallery, the two index grids, the forum lists
// and the setup. It owns the one database connection and every query object.
class Tzemlo_index_input : public QMainWindow, public Ui::zemlo_index_01 {
    Q_OBJECT
  public:
    explicit Tzemlo_index_input(QWidget *parent = nullptr);
    ~Tzemlo_index_input() override;

    // QWidget has a private member of the same name as the grid.
    using Ui::zemlo_index_01::data;

    zemlo::Archive &archive() { return archive_; }
    zemlo::IndexGrids &grids() { return grids_; }
    // The other two windows, made after this window's start-up, whose values they read.
    TIndex_overzicht *overview() const { return overview_.get(); }
    Tfilterform *filter_window() const { return filter_.get(); }

  private:
    zemlo::Archive archive_;
    zemlo::IndexGrids grids_{archive_};
    zemlo::DbConnection &DBconnect = archive_.DBconnect;

  public:
    zemlo::DbQuery cover_Query{DBconnect};
    zemlo::DbQuery auteur_query{DBconnect};
    zemlo::DbQuery tag_Query{DBconnect};
    zemlo::DbQuery zemlo_Query{DBconnect};
    zemlo::DbQuery index_Query{DBconnect};
    zemlo::DbQuery forum_query{DBconnect};
    zemlo::DbQuery day_query{DBconnect};

    // Start-up, pages, closing (app/)
    void FormCreate();
    void FormResize();
    void FormClose();
    void paginaChange();
    void pagina_digitalChange();
    void pdf_okClick();
    bool pdf_choice_available() const;
    int open_cover_type_index() const;
    void set_open_cover_type_index(int index);

    // Settings and layout files (app/)
    void apply_main_layout_file();
    void apply_main_layout_lines(const QStringList &lines);
    void apply_setup_file();
    void apply_setup_lines(const QStringList &lines);
    void write_layout_files();
    void bewaarsetupClick();
    void fontgrootteChange(QSlider *sender);
    void set_grid_font_size(int size);

    // Cover gallery (covers/)
    void init_coverlist();
    void calc_fotogrid();
    void zemlogridDrawCell(int col, int row, const QRect &rect, QPainter &painter);
    void zemlogridMouseMove(int col, int row);
    void zemlogridClick();

    int selected_cover = 0; // index in the Issue list of the cover clicked last

    // Index grids (grids/)
    void write_grid_captions();
    void clear_index_grids();
    void fill_filter_page();
    void fill_index_page();
    void init_data(IndexGrid *grid) { grids_.init_data(grid, zemlo_Query); }
    void resize_data(IndexGrid *grid) { grids_.resize_data(grid); }
    // The filter window's result: its WHERE line becomes the index query's, in plain mode.
    void apply_filter(const QString &where_line);
    void dataColWidthsChanged();
    void data1ColWidthsChanged();
    void bt_refreshClick();
    void bt_refresh1Click();
    void Wis_filterClick();
    void rdknop_ascClick();
    void Maak_filterClick();
    void lijst_updateDblClick();

    // PDFs (pdf/)
    void get_pdf(const QString &issue_name, const QString &page) {
        zemlo::get_pdf(archive_, issue_name, page);
    }
    void pdf_templatesChange();
    void test_pdf_readerClick();
    void test_pdf_reader_paginaClick();
    void waarplaats();
    void lezerDblClick();
    void Edit1DblClick();
    void Edit2DblClick();
    void Edit3DblClick();
    void Edit4DblClick();
    void Edit5DblClick();
    void Edit6DblClick();
    void Edit7DblClick();
    void Edit8DblClick();
    void aanpasClick();

    // Forum and shooting-day lists (forum/)
    void init_forum();
    void init_day();
    void calc_list_row_height(ForumList *grid, int row);
    int list_cell_text_height(ForumList *grid, int col, int row);
    void data3ButtonClick(ForumList *sender, int col, int row);

    // Index overview window (overview/)
    void show_index_overview();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void wire_pages();
    void wire_settings();
    void wire_forum();
    void fill_forum_list(
        ForumList *grid, zemlo::DbQuery &query, QLabel *legend, const QString &empty_message,
        const std::function<void(ForumList *, int row, const zemlo::CharAdvances &)> &cells);
    void wire_gallery();
    void wire_grids();
    void wire_pdf();
    bool closed_ = false;
    std::unique_ptr<TIndex_overzicht> overview_;
    std::unique_ptr<Tfilterform> filter_;
};
