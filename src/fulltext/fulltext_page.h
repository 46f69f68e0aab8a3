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
#include "viewer/viewer_logic.h"

class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;
namespace Ui {
class fulltext_page;
}

namespace zemlo {

class Archive;

// A snippet as the page shows it: its text without the mark characters, and where the words that
// matched lie in it (start, length). A mark left open runs to the end; a stray end is dropped.
struct MarkedText {
    QString text;
    QList<QPair<int, int>> marks;
};
MarkedText marked_text(const QString &snippet);

// "1 treffer in 1 nummer", "37 treffers in 12 nummers", "500 van 1.234 treffers in 87 nummers".
QString fulltext_count_text(int shown, int hits, int files);

// The words of a search as the built-in view looks for them: no phrase quotes nor prefix stars,
// each once (ignoring case).
QStringList view_search_words(const QStringList &words);

} // namespace zemlo

// The page "Zoek in PDF's": searches the text of every page of the PDFs in the full-text index,
// lists the pages found with the index entry each belongs to, and opens one at its page. It owns
// the index file and builds or updates it in the background; the window shows that build's
// progress bar, which the page hands it.
class FulltextPage : public QWidget {
    Q_OBJECT
  public:
    explicit FulltextPage(zemlo::Archive &archive, QWidget *parent = nullptr);
    ~FulltextPage() override;

    QString index_path() const;
    // The reader of the PDFs' text, a program beside this one.
    static QString helper_program();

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
    // After the window's start-up: a built index is brought up to date with the PDF folder.
    void update_at_start();
    void cancel_build();
    bool building() const { return builder_ != nullptr; }

    QLineEdit *search_field() const;
    QTableWidget *hit_list() const;
    // The build's progress with its stop button, for the window's status bar.
    QWidget *build_progress() const { return progress_; }

  signals:
    // The index of Issue list entry `issue` is asked for.
    void indexRequested(int issue);
    // A hit was opened in the built-in view: its search is to show these words.
    void searchShownInView(const QStringList &words);
    // A short note for the status bar.
    void note(const QString &text);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // An issue's index entries: their page ranges and what the list shows of each.
    struct IssueIndex {
        QVector<std::optional<zemlo::PageRange>> ranges;
        QVector<QStringList> texts; // subject, title, authors
    };
    // Why nothing can be searched; empty when the PDFs are there.
    QString pdf_problem() const;
    // The index, opened when it exists; null (and the page says why) when it cannot be.
    zemlo::fulltext::TextIndex *open_index();
    void show_state();
    void show_failed(const QVector<zemlo::fulltext::FailedFile> &failed);
    // `asked`: by the user, who hears how it ended also when there was nothing to read.
    void start_build(bool asked);
    void build_progressed(int done, int total);
    void build_ended(bool cancelled, const QVector<zemlo::fulltext::FailedFile> &failed);
    void build_failed(const QString &message);
    // `issues`: the issue of each file, as issue_of_file() gives it.
    void show_hits(const zemlo::fulltext::SearchResult &result, const QHash<QString, int> &issues);
    // The snippets of the rows in sight and a screen below, made as they come into sight.
    void show_snippets();
    void set_snippet_cell(int row);
    QHash<QString, int> issue_of_file() const;
    // Reads the index of these issues into issue_index_; throws when the archive cannot be read.
    void read_issue_indexes(const QStringList &issue_names);

    std::unique_ptr<Ui::fulltext_page> ui;
    zemlo::Archive &archive_;
    std::unique_ptr<zemlo::fulltext::TextIndex> index_;
    QString index_problem_; // the index file cannot be opened: why
    zemlo::fulltext::IndexBuilder *builder_ = nullptr;
    QWidget *progress_ = nullptr;
    QProgressBar *progress_bar_ = nullptr;
    QToolButton *stop_ = nullptr;
    bool build_asked_ = false;
    int files_to_read_ = 0;
    QVector<int> row_issue_; // per row, its issue in the Issue list; -1: a file of no issue
    zemlo::fulltext::FtsQuery query_;    // of the search shown
    QVector<zemlo::fulltext::Hit> hits_; // of the search shown, a row each
    QStringList words_;                  // of the search shown
    QString count_;
    QHash<QString, IssueIndex> issue_index_; // per issue name, of the search shown
};
