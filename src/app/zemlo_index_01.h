#pragma once
#include <QMainWindow>

#include "db/db.h"
#include "ui_zemlo_index_01.h"

class IndexGrid;

// The main window: five tab pages over the cover gallery, the two index grids, the forum lists
// and the setup. It owns the one database connection and every query object.
class Tzemlo_index_input : public QMainWindow, public Ui::zemlo_index_01 {
    Q_OBJECT
  public:
    explicit Tzemlo_index_input(QWidget *parent = nullptr);
    ~Tzemlo_index_input() override;

    // QWidget has a private member of the same name as the grid.
    using Ui::zemlo_index_01::data;

    zemlo::DbConnection DBconnect;
    zemlo::DbTransaction cover_Transaction{DBconnect};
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
    void apply_setup_file();
    void write_layout_files();

    // Cover gallery (covers/)
    void init_coverlist();
    void calc_fotogrid();
    void zemlogridDrawCell(int col, int row, const QRect &rect, QPainter &painter);
    void zemlogridMouseMove(int col, int row);
    void zemlogridClick();

    // Index grids (grids/)
    void write_grid_captions();
    void clear_index_grids();
    void fill_filter_page();
    void fill_index_page();

    // PDFs (pdf/)
    void get_pdf(const QString &issue_name, const QString &page);

    // Index overview window (overview/)
    void show_index_overview();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void wire_pages();
    void wire_gallery();
    void wire_grids();
    bool closed_ = false;
};
