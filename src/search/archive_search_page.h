#pragma once
#include <QAbstractTableModel>
#include <QWidget>
#include <memory>

#include "search/archive_search.h"

class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace zemlo {

class Archive;
class PdfOpener;

// The rows of an archive search as a table: issue, pages, title, authors, and where it matched,
// the words found marked. Marks and snippets are made for the rows that are shown.
class ArchiveResultModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { kIssue, kPages, kTitle, kAuthors, kFound, kColumns };
    explicit ArchiveResultModel(QObject *parent = nullptr);
    ~ArchiveResultModel() override;

    void set_result(ArchiveResult result);
    const ArchiveResult &result() const { return result_; }
    ArchiveResult &result() { return result_; }
    // The snippets of rows [from, to) came: they are shown again.
    void rows_changed(int from, int to);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // A cell's text with the words found marked.
    struct Marked {
        QString text;
        QList<int> marks; // start, length, ...
    };
    Marked marked(int row, int column) const;

    ArchiveResult result_;
    struct Marks;
    std::unique_ptr<Marks> marks_;
};

} // namespace zemlo

// The archive's search results: one list of articles (and pages of no article) for what was typed
// in the window's field "Zoek in het archief"; Enter or a double click opens a row at its page.
class ArchiveSearchPage : public QWidget {
    Q_OBJECT
  public:
    ArchiveSearchPage(zemlo::Archive &archive, zemlo::ArchiveSearch &search,
                      zemlo::PdfOpener &opener, QWidget *parent = nullptr);
    ~ArchiveSearchPage() override;

    // The field "Zoek in het archief", which the window puts where it is always at hand: the
    // results follow its typing, Down goes into them, Escape empties it and leaves them.
    QLineEdit *field() const { return field_; }
    void focus_field();
    // Searches for the text and shows what it finds.
    void search_now(const QString &typed);
    QTableView *list() const { return list_; }
    zemlo::ArchiveResultModel *model() const { return model_; }
    // Opens a row at its page: an article at its first page, or at its best page when only its text
    // holds the words; a page at itself.
    void open_row(int row);
    void row_menu(const QPoint &pos);
    void focus_list();

  signals:
    // The field asks for its results: the window shows this page in place of its pages.
    void resultsWanted();
    // The field was emptied, or left with Escape (`left`): the pages come back.
    void resultsDone(bool left);
    // The index of Issue list entry `issue` is asked for.
    void indexRequested(int issue);
    // A row was opened in the built-in view: its search is to show these words.
    void searchShownInView(const QStringList &words);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void show_snippets();
    void make_field();
    // Searches for what the field holds; an empty field gives the pages back.
    void search_field();
    void leave();

    zemlo::Archive &archive_;
    zemlo::ArchiveSearch &search_;
    zemlo::PdfOpener &opener_;
    QLineEdit *field_ = nullptr;
    QTimer *timer_ = nullptr;
    QLabel *count_ = nullptr;
    QLabel *note_ = nullptr; // what was not searched, and why
    QTableView *list_ = nullptr;
    zemlo::ArchiveResultModel *model_ = nullptr;
};
