#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <stdexcept>

#include "db/word_marks.h"

struct sqlite3;

// Full-text search over the PDF folder: the text of every page, kept in an SQLite FTS5 index in
// its own file in the settings folder (never in the archive's database, which is only read).
namespace zemlo::fulltext {

// A file of the PDF folder as the index knows it: only a new or changed file is read again.
struct FileStamp {
    QString name;        // file name in the PDF folder, no folder
    qint64 size = 0;     // bytes
    qint64 modified = 0; // ms since the epoch (UTC)
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// One page's text (pages count from 1).
struct PageText {
    int page = 0;
    QString text;
    friend bool operator==(const PageText &, const PageText &) = default;
};

// A file whose text could not be read, or that was left out of the index, and why, in Dutch for
// the user.
struct FailedFile {
    QString name;
    QString reason;
    friend bool operator==(const FailedFile &, const FailedFile &) = default;
};

// A file as the index knows it.
struct KnownFile {
    FileStamp stamp;
    bool failed = false;
    // It failed for a reason that may pass (the reader crashed, was stopped or answered badly):
    // it is read again at every update, changed or not.
    bool passing = false;
    bool left_out = false; // listed from the folder, never read: a bad link, a folder, ...
    friend bool operator==(const KnownFile &, const KnownFile &) = default;
};

// The words of a snippet that matched lie between kMarkStart and kMarkEnd (db/word_marks.h); page
// texts never hold them, since control characters are taken out when a page is stored.
using zemlo::kMarkEnd;
using zemlo::kMarkStart;

// What a search found on one page.
struct Hit {
    QString file;    // file name in the PDF folder
    int page = 0;    // from 1
    QString snippet; // page text around the words, the words marked; null until made
    double rank = 0; // relevance (FTS5's bm25); lower is more relevant; 0 in a file order
};

struct SearchResult {
    QVector<Hit> hits;  // at most the limit asked for, in the order asked for
    int hit_count = 0;  // every page that matches
    int file_count = 0; // every file with a page that matches
};

struct SearchOptions {
    int limit = 500;
    // The first hits that get their snippets at once; the others when they are shown, through
    // TextIndex::add_snippets.
    int snippets = 25;
    // Empty: most relevant first. Otherwise the order of the files (position 0 first: the newest
    // issue), then page; files not in it come last, by name.
    QHash<QString, int> file_order;
};

// What the user typed, as an FTS5 query: words, "phrases", prefixes (foto*) and -exclusions.
// Every word is quoted, so nothing typed is read as FTS5 syntax. `problem` is a Dutch message
// when there is nothing to search for (empty, or only exclusions); `words` are the words and
// phrases to look for, as typed (for the page view's own search).
struct FtsQuery {
    QString expression;
    QString positive; // the words to find, joined by AND
    QString excluded; // the words excluded, joined by OR; empty: none
    QStringList words;
    QString problem;
};
FtsQuery fts_query(const QString &typed);

// A page's text as extracted, cleaned for the index: control characters out, hyphenated line
// breaks joined ("foto-\ngrafie" -> "fotografie"), runs of blanks one blank.
QString clean_page_text(const QString &raw);

// What a PDF folder holds under *.pdf names (any case of the ending), by name: the files to read,
// links to files followed (their stamp is the file's), and what is left out with why.
struct FolderListing {
    QVector<FileStamp> files;
    QHash<QString, QString> targets; // a link's name: the file it leads to
    QVector<FailedFile> left_out;
};
FolderListing list_pdf_folder(const QString &folder);
// The files of list_pdf_folder.
QVector<FileStamp> pdf_files_in(const QString &folder);

// What an update has to do, given what the index knows and what the folder holds.
struct UpdatePlan {
    QVector<FileStamp> to_read;   // new, changed, or failed for a passing reason; by name
    QStringList to_remove;        // gone from the folder
    QVector<FailedFile> left_out; // to list, as the folder has them now
};
// `reread_failed`: every file that failed is read again, changed or not.
UpdatePlan plan_update(const QVector<KnownFile> &known, const FolderListing &folder,
                       bool reread_failed = false);

// The index file cannot be opened, read or written; the message is Dutch and names the file.
class IndexError : public std::runtime_error {
  public:
    enum class Kind {
        Other,
        Damaged,  // no index, or a damaged one: only making it again helps
        Outdated, // made by an earlier version, whose words it cannot be asked for: made again
    };
    explicit IndexError(const std::string &message, Kind kind = Kind::Other)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }
    bool damaged() const { return kind_ == Kind::Damaged; }
    bool outdated() const { return kind_ == Kind::Outdated; }

  private:
    Kind kind_;
};

// What the index holds: the files whose text can be searched, and those that failed or were left
// out (a file that failed after an earlier reading is both).
struct IndexCounts {
    int searchable = 0;
    int failed = 0;
};

// The index file. A file that is not an index (damaged, another program's) is reported by an
// IndexError; it is never overwritten without being asked (`start_over`). Opening looks cheaply at
// every table; damage found later is reported by the statement that meets it.
class TextIndex {
  public:
    explicit TextIndex(const QString &path);
    ~TextIndex();
    TextIndex(const TextIndex &) = delete;
    TextIndex &operator=(const TextIndex &) = delete;

    const QString &path() const { return path_; }
    // A build has ended at least once (cancelled builds keep what they stored, but not this).
    bool is_built() const;
    void mark_built();
    // Indexed, failed and left out files.
    QVector<FileStamp> files() const;
    QVector<KnownFile> known_files() const;
    QVector<FailedFile> failed_files() const;
    IndexCounts counts() const;

    // Replaces what the index held of that file, in one transaction.
    void store_pages(const FileStamp &file, const QVector<PageText> &pages);
    // The file could not be read: the text it had stays until a reading succeeds.
    void store_failure(const FileStamp &file, const QString &reason, bool passing = false);
    // Lists files of the folder that are not read, with why (an update forgets those gone).
    void store_left_out(const QVector<FailedFile> &left_out);
    void remove_file(const QString &name);
    // Empties the index (a damaged one too), so it is built again from nothing.
    static void start_over(const QString &path);

    SearchResult search(const FtsQuery &query, const SearchOptions &options = {}) const;
    // The snippets of hits[from, to) that have none yet.
    void add_snippets(const FtsQuery &query, QVector<Hit> &hits, qsizetype from,
                      qsizetype to) const;

    // What searching keeps between searches: file names, page lengths, the tokenizer.
    struct Cache;

  private:
    QString path_;
    sqlite3 *db_ = nullptr;
    std::unique_ptr<Cache> cache_;
};

// Builds and updates the index in the background: the pages are read by helper processes
// (`helper_program`, which reads PDF paths on its standard input and answers each with its
// pages), so a damaged PDF never takes the program down; a file that takes longer than the time
// limit is given up. The index is written as the answers come, in the thread of the builder, so
// a cancelled or interrupted build keeps what it finished and the next one resumes.
class IndexBuilder : public QObject {
    Q_OBJECT
  public:
    IndexBuilder(const QString &index_path, const QString &pdf_folder,
                 const QString &helper_program, QObject *parent = nullptr);
    ~IndexBuilder() override;

    void set_time_limit(int ms); // per file; 60 s unless set
    void set_helpers(int count); // processes reading at once; one per core (at most 4) unless set
    // Every file that failed is read again, changed or not, at the next start.
    void set_reread_failed(bool reread);
    // Plans the update and starts it; an update with nothing to do finishes at once.
    void start();
    // Stops the helpers; what was stored stays. finished() follows.
    void cancel();
    bool running() const;

  signals:
    void progress(int done, int total);
    // The build ended, cancelled or not; `failed` lists every file the index could not read.
    void finished(bool cancelled, const QVector<zemlo::fulltext::FailedFile> &failed);
    // The index could not be opened or written, or the reader could not be started (Dutch, with
    // the file); the build has stopped, and finished() does not follow. `damaged`: the index
    // file is damaged, and only making it again helps.
    void error(const QString &message, bool damaged);

  private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The helper process's side: reads PDF paths, one a line, on standard input, and writes each
// one's pages (or why it could not) to standard output. Returns the process's exit code.
int run_text_helper();

} // namespace zemlo::fulltext
