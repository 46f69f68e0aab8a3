#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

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
    double rank = 0;     // FTS5's bm25 of its texts, or of its best page; lower is more relevant
    StoredEntry article; // an article's entry
    int issue = -1;      // in the Issue list; -1: a file of no issue
    QString issue_name;  // a page's issue, or its file's name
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

    ArchiveResult search(const QString &typed);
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

    Archive &archive_;
    TextSearch &text_;
    std::unique_ptr<EntryIndex> index_;
    struct Build;
    std::unique_ptr<Build> build_;
};

} // namespace zemlo
