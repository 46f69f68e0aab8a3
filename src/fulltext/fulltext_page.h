#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

#include "fulltext/text_index.h"
#include "fulltext/text_search.h"

class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;
namespace Ui {
class fulltext_page;
}

namespace zemlo {

class Archive;
class PdfOpener;

} // namespace zemlo

// The page "Zoek in PDF's": searches the text of every page of the PDFs through the text search,
// lists the pages found with the index entry each belongs to, and opens one at its page. It shows
// how the text search's index is and how its build goes; the window shows that build's progress
// bar, which the page hands it.
class FulltextPage : public QWidget {
    Q_OBJECT
  public:
    FulltextPage(zemlo::Archive &archive, zemlo::TextSearch &search, zemlo::PdfOpener &opener,
                 QWidget *parent = nullptr);
    ~FulltextPage() override;

    // When the page is chosen: tells what it can do (no PDFs, no index yet, a damaged index).
    void fill();
    // When another page is chosen: the index file is let go.
    void clear();
    void focus_search();
    void search_now();
    // Opens the hit of a row at its page, in the built-in view or the reader as the setup says.
    void open_hit(int row);
    void hit_menu(const QPoint &pos);

    // Builds the index, or brings it up to date, in the background; a damaged index is started
    // over. The button of the page does this.
    void maak_indexClick();
    // Reads the PDFs that could not be read again, changed or not.
    void lees_opnieuwClick();
    void cancel_build();

    QLineEdit *search_field() const;
    QTableWidget *hit_list() const;
    // The build's progress with its stop button, for the window's status bar.
    QWidget *build_progress() const { return progress_; }

  signals:
    // The index of Issue list entry `issue` is asked for.
    void indexRequested(int issue);
    // A hit was opened in the built-in view: its search is to show these words.
    void searchShownInView(const QStringList &words);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void show_state();
    void show_failed(const QVector<zemlo::fulltext::FailedFile> &failed);
    void build_started();
    void build_progressed(int done, int total);
    void build_ended(const QVector<zemlo::fulltext::FailedFile> &failed);
    void build_failed(const QString &message);
    void show_hits();
    // The snippets and articles of the rows in sight and a screen below, made as they come into
    // sight.
    void show_snippets();
    void set_snippet_cell(int row);
    void set_entry_cells(int row);
    // The archive's index could not be read for the articles: told once a search.
    void tell_entries_problem();
    void clear_hits();

    std::unique_ptr<Ui::fulltext_page> ui;
    zemlo::Archive &archive_;
    zemlo::TextSearch &search_;
    zemlo::PdfOpener &opener_;
    QWidget *progress_ = nullptr;
    QProgressBar *progress_bar_ = nullptr;
    QToolButton *stop_ = nullptr;
    zemlo::TextSearchResult result_; // of the search shown
    QString count_;
    bool filling_ = false;
    bool entries_told_ = false;
};
