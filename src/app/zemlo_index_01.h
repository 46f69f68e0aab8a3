#pragma once
#include <QMainWindow>
#include <memory>

#include "archive/archive.h"
#include "archive/settings_format.h"
#include "db/db.h"
#include "fulltext/text_search.h"
#include "grids/index_grid_service.h"
#include "pdf/pdf_open.h"
#include "search/archive_search.h"

class CoverPage;
class ArchiveSearchPage;
class ForumPage;
class FulltextPage;
class IndexPage;
class PdfViewer;
class QLabel;
class QLineEdit;
class QStackedWidget;
class SetupPage;
class TIndex_overzicht;
class Tfilterform;
namespace Ui {
class zemlo_index_01;
}

// The main window: the shell around six tab pages (the cover gallery, the two index pages, the
// search in the PDFs' text, the forum lists and the setup). It makes the archive, its services and
// the pages, runs the start-up in its order, fills a page when it is chosen, keeps the main
// window-layout file and closes the program. It owns the built-in PDF view.
class Tzemlo_index_input : public QMainWindow, private zemlo::PdfView {
    Q_OBJECT
    zemlo::Archive archive_;
    zemlo::PdfOpener opener_{archive_};
    zemlo::IndexGridService grids_{archive_, opener_};
    zemlo::TextSearch text_search_;
    zemlo::ArchiveSearch archive_search_{archive_, text_search_};

  public:
    // `paths`: the program's folders; `database`: the archive's database file.
    Tzemlo_index_input(const zemlo::ProgramPaths &paths, const QString &database,
                       QWidget *parent = nullptr);
    ~Tzemlo_index_input() override;

    zemlo::Archive &archive() { return archive_; }
    zemlo::PdfOpener &opener() { return opener_; }
    zemlo::IndexGridService &grids() { return grids_; }
    zemlo::TextSearch &text_search() { return text_search_; }
    zemlo::ArchiveSearch &archive_search() { return archive_search_; }
    // The field "Zoek in het archief", always at hand, and the results it shows in place of the
    // pages.
    QLineEdit *archive_field() const;
    ArchiveSearchPage *archive_page() const { return archive_page_; }
    bool showing_archive_results() const;
    CoverPage *cover_page() const { return cover_page_; }
    IndexPage *search_page() const { return search_page_; }
    IndexPage *issue_page() const { return issue_page_; }
    ForumPage *forum_page() const { return forum_page_; }
    SetupPage *setup_page() const { return setup_page_; }
    FulltextPage *fulltext_page() const { return fulltext_page_; }
    // The other two windows, made after this window's start-up, whose values they read.
    TIndex_overzicht *overview() const { return overview_.get(); }
    Tfilterform *filter_window() const { return filter_.get(); }
    // The built-in PDF view, made when a PDF is first shown in it; null before.
    PdfViewer *pdf_viewer() const { return viewer_.get(); }
    // The database of the archive chosen in this window, which the program opens next; empty
    // when none was chosen.
    const QString &chosen_archive() const { return chosen_archive_; }

    // The index query both index pages fill from; its WHERE and ORDER BY lines stay as the last
    // operation set them.
    zemlo::DbQuery zemlo_Query{archive_.DBconnect};

    void FormCreate();
    void FormResize();
    void FormClose();
    void paginaChange();
    void apply_main_layout_file();
    void apply_main_layout_lines(const QStringList &lines);
    void apply_main_layout(const zemlo::MainLayout &layout, int read);
    void write_layout_files();
    // Both track bars: the index grids and the forum lists take the size.
    void fontgrootteChange(int size);
    void set_grid_font_size(int size);

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void show_pdf(const QString &path, const QString &title, int page) override;
    void make_pages();
    void make_archive_search();
    void find_shortcut();
    void show_index_overview(int issue);
    void apply_filter(const QString &where_line);
    void show_no_archive();
    void choose_archive_folder();

    std::unique_ptr<Ui::zemlo_index_01> ui_;
    CoverPage *cover_page_ = nullptr;
    IndexPage *search_page_ = nullptr;
    IndexPage *issue_page_ = nullptr;
    ForumPage *forum_page_ = nullptr;
    SetupPage *setup_page_ = nullptr;
    FulltextPage *fulltext_page_ = nullptr;
    std::unique_ptr<TIndex_overzicht> overview_;
    std::unique_ptr<Tfilterform> filter_;
    std::unique_ptr<PdfViewer> viewer_;
    bool closed_ = false;
    QString chosen_archive_;
    QStackedWidget *search_corner_ = nullptr; // the index pages' search boxes, in the tab row
    QStackedWidget *stack_ = nullptr;         // the pages, or the archive's search results
    ArchiveSearchPage *archive_page_ = nullptr;
    QLabel *status_count_ = nullptr;
    void show_page_extras();
};
