#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

#include "db/index_entry.h"
#include "viewer/pdf_page_view.h"
#include "viewer/viewer_logic.h"

class QCloseEvent;
class QListWidget;
class QMenu;
class QShortcut;
class QPdfDocument;
class QPdfPageRenderer;
class QTimer;

namespace Ui {
class pdf_viewer;
}
namespace zemlo {
class Archive;
class PageSearch;
namespace fulltext {
class FieldReader;
} // namespace fulltext
} // namespace zemlo

// The built-in PDF view: one window, reused for every document it is asked to show, with the
// index of that magazine beside the page. It reads its layout file when it is made; its owner
// decides when it is written.
class PdfViewer : public QWidget {
    Q_OBJECT
  public:
    explicit PdfViewer(zemlo::Archive &archive, QWidget *owner = nullptr);
    ~PdfViewer() override;

    // Shows the PDF at a page (1-based; 0 or less: the first, beyond the last: the last) beside
    // the index of that magazine. A file that cannot be shown is named in a message, and the window
    // keeps what it showed before.
    void open_pdf(const QString &path, const QString &issue_name, int page);
    void write_layout_file();
    // Where each issue was left and how its pages are laid out; written when the window closes,
    // another file opens and the view goes.
    void write_reading_file();
    const zemlo::Reading &reading() const { return reading_; }
    // The menu of what was read lately.
    QMenu *recent_menu() const;

    int current_page() const; // 1-based; 0 without a document
    int page_count() const;
    QString document_path() const { return path_; }
    QString issue_name() const { return issue_; }
    QListWidget *index_list() const;
    // The pages' small pictures beside the index, drawn once their tab is shown and as they
    // scroll into sight.
    QListWidget *thumbnail_list() const;
    PdfPageView *page_view() const;
    // The index entry marked as holding the page shown; -1: none.
    int marked_entry() const { return marked_; }
    // The index of a document just opened is read while its page renders, and is pending until
    // that page is on the screen (or a moment has passed, when it cannot be painted).
    bool index_pending() const { return index_pending_; }

    // 1-based, kept within the document.
    void go_to_page(int page);
    // A page on, or a spread on when two lie side by side.
    void next_page();
    void previous_page();

    // The article after the page shown, the start of the one shown (or the one before), and the
    // issue after or before this one in the Issue list with its PDF at hand.
    void next_article() { go_to_article(true); }
    void previous_article() { go_to_article(false); }
    void next_issue() { go_to_issue(true); }
    void previous_issue() { go_to_issue(false); }

    // Pages one under another (scrolled through), one at a time, or two side by side.
    void set_continuous(bool continuous);
    bool continuous() const;
    void set_spreads(bool spreads);
    bool spreads() const;

    // Prints the article being read, or what the print dialog is set to.
    void print();

    void fit_width();
    void fit_page();
    void zoom_in();
    void zoom_out();

    // One step through the hits of the search field's text, searching first when it changed.
    void find_next() { search_step(true); }
    void find_previous() { search_step(false); }
    // Shows a search made elsewhere (in the text of all PDFs): the words fill the search field and
    // every hit of each is marked, the page staying where it is; the first hit on it is current.
    // Volgende and Vorige then step through them all.
    void show_search(const QStringList &words);

  protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void read_layout_file();
    void apply_layout(const zemlo::ViewerLayout &layout);
    zemlo::ViewerLayout current_layout() const;
    void fill_index();
    void fill_pending_index();
    // The page of the document opened was painted, or could not be: the one before is closed.
    void page_shown();
    void page_changed();
    void mark_entry(int row);
    void entry_clicked(int row);
    void zoom_changed();
    void search_step(bool forward);
    void clear_search();
    void hits_found(const QVector<PdfPageView::Hit> &hits);
    void search_finished();
    void show_search_status();
    void go_to_hit();
    void escape();
    void release_documents();
    void go_to_article(bool forward);
    void go_to_issue(bool forward);
    // The Issue list entry of the issue after (before) this one that has its PDF; -1: none.
    int neighbour_issue(bool forward) const;
    void update_moves();
    void page_field_entered();
    void read_reading_file();
    void remember_shown_place();
    void fill_recent_menu();
    // Keeps the place of the issue shown as the page changes.
    void follow_place();
    void fill_thumbnails();
    void want_thumbnails();
    void copy_selection();
    void layout_changed();
    // The menu of a right click on a page (0-based).
    void page_menu(int page, QPoint at);

    std::unique_ptr<Ui::pdf_viewer> ui;
    zemlo::Archive &archive_;
    QPdfDocument *document_ = nullptr;
    QPdfDocument *previous_ = nullptr; // shown before, closed once the new page is shown
    zemlo::PageSearch *search_ = nullptr;
    // Draws the document's filled-in form fields, asked for once the page is shown.
    zemlo::fulltext::FieldReader *field_reader_ = nullptr;
    bool fields_asked_ = false;
    QRect before_full_screen_; // the place to keep while the view has the whole screen
    void toggle_full_screen();
    QString path_;
    QString issue_;
    QByteArray password_;                             // the search opens the file again
    QVector<std::optional<zemlo::PageRange>> ranges_; // of the index rows
    int marked_ = -1;
    bool index_pending_ = false;
    bool index_read_ = false;
    zemlo::EntryRows entry_rows_;   // where each issue's entries lie in the archive
    QTimer *index_timer_ = nullptr; // reads a pending index when no paint comes
    QString searched_;              // the text the hits are of
    QVector<PdfPageView::Hit> hits_;
    int hit_ = -1;
    // A search asked for with Volgende or Vorige goes to a hit once one is found; one made
    // elsewhere leaves the page where it is.
    bool search_jumps_ = false;
    bool search_forward_ = true;
    bool search_stopped_ = false;
    QList<QShortcut *> arrow_keys_;
    zemlo::Reading reading_;
    QMenu *recent_ = nullptr;
    bool opening_ = false;
    QPdfPageRenderer *thumbnails_ = nullptr;
    bool thumbnails_filled_ = false;
    QHash<int, bool> thumbnails_asked_;
    int beyond_page_ = 0; // the page asked for past the end, while the note says so
};
