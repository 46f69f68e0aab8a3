#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "fulltext/text_index.h"
#include "search/entry_index.h"

namespace zemlo {

class Archive;
class TextSearch;

// A row of the archive's search: an article, or a page with words found that no article holds.
struct ArchiveRow {
    enum class Kind { Article, Page };
    Kind kind = Kind::Article;
    // 1: the article's title, keywords or authors hold the words; 2: its subject or description;
    // 3: only its text; 4: a page of no article.
    int tier = 1;
    double rank = 0; // FTS5's bm25 of its texts, or of its best page; lower is more relevant
    int order = -1;  // its issue's place among the archive's: a newer issue has a higher one
    // An article's entry: its row and pages always, its texts once they were asked for
    // (ArchiveSearch::add_texts).
    StoredEntry article;
    std::optional<PageRange> pages;
    bool has_texts = false;
    int issue = -1;     // in the Issue list; -1: a file of no issue
    QString issue_name; // the article's or the page's issue, or a page's file name
    // The pages with words found, in page order; `best` the most relevant of them.
    QVector<fulltext::Hit> text_hits;
    int best = -1;
    // The page an open goes to: the article's first, or its best page when only its text holds
    // the words; a page row's own.
    int page_to_open() const;
};

struct ArchiveResult {
    QString typed;
    fulltext::FtsQuery query;
    QString problem;          // nothing to search for: why
    QString text_problem;     // the PDFs' text was not searched: why
    QString entry_problem;    // the articles were not searched: why
    QVector<ArchiveRow> rows; // articles first, then pages
    int articles = 0;
    int pages = 0;
};

// "42 artikels en 7 pagina's voor "portret"".
QString archive_count_text(const ArchiveResult &result);
// "3 treffers in de tekst: p. 12, 14".
QString text_hits_text(const ArchiveRow &row);
// A row as "Kopieer verwijzing" writes it: "Zemlo 94, p. 44: Titel - Auteur"; a page of no article
// "Zemlo 118, p. 60"; an article found only in its text names the page of its best hit.
QString row_reference(const ArchiveRow &row);
// Where a row matched, as words: "titel, trefwoorden; 3 treffers in de tekst: p. 12, 14".
QString row_matched_text(const ArchiveRow &row, const QString &expression);

// One search over the whole archive: the index texts of every article and, when the text index
// can be searched, the PDFs' text, as one list of articles ranked by where they matched. It keeps
// the articles' own index (EntryIndex) current with the archive's database, in the background.
class ArchiveSearch : public QObject {
    Q_OBJECT
  public:
    ArchiveSearch(Archive &archive, TextSearch &text, QObject *parent = nullptr);
    ~ArchiveSearch() override;

    // Beside the text index.
    QString entry_index_path() const;
    // The articles' index is current with the archive's database (made again in the background
    // when it is not).
    bool ready() const { return index_ != nullptr; }
    // Starts making the articles' index in the background when it is not current.
    void prepare();
    // The same, here and now (for the command line); throws on failure.
    void prepare_now();

    // The rows come with their articles' rows and pages; their texts and snippets are made for
    // the rows that are shown, by add_texts and add_snippets.
    ArchiveResult search(const QString &typed);
    // The articles' texts of rows [from, to) that have none yet.
    void add_texts(ArchiveResult &result, int from, int to);
    // The snippets of the best pages of rows [from, to) that have none yet.
    void add_snippets(ArchiveResult &result, int from, int to);

    // The most pages of the text a search looks at, the most relevant first.
    static constexpr int kTextPageLimit = 1000;

  signals:
    void progress(int done, int total);
    // The articles' index became current, or could not be made (`problem`, Dutch).
    void prepared(const QString &problem);

  private:
    bool open_current();
    void built(const QString &problem);
    // Each PDF file's issue and each issue name's place in the Issue list, kept until the Issue
    // list or the PDF folder changes.
    void know_issues();

    Archive &archive_;
    TextSearch &text_;
    std::unique_ptr<EntryIndex> index_;
    struct Build;
    std::unique_ptr<Build> build_;
    QString build_problem_; // the last making of the articles' index failed: why
    bool issues_known_ = false;
    QHash<QString, int> issue_of_file_, issue_of_name_;
};

} // namespace zemlo
