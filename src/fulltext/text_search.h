#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "db/index_entry.h"
#include "fulltext/text_index.h"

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

// What the text index can do now.
struct TextIndexState {
    enum class Kind {
        NoPdfs,     // the PDFs are not available: `problem` says why
        Building,   // a build runs; what it read can be searched
        Missing,    // no index yet
        Damaged,    // the index file cannot be used: `problem` says why
        Unfinished, // a build never ended
        Built,
    };
    Kind kind = Kind::Missing;
    QString problem;
    int files = 0;                        // whose text can be searched (Built, Unfinished)
    QVector<fulltext::FailedFile> failed; // not read, or left out, with why
};

// A search of the PDFs' text: every page found, with its issue and the index entry that holds it.
struct TextSearchResult {
    enum class Outcome {
        Found,         // `hits` (possibly none)
        NothingToFind, // the query has nothing to search for: `message` says why
        NotSearchable, // no PDFs, or no usable index: the state tells why
        IndexFailed,   // the index failed while searching: `message`
    };
    Outcome outcome = Outcome::Found;
    QString message;
    fulltext::FtsQuery query;
    QVector<fulltext::Hit> hits;
    int hit_count = 0;  // every page that matches
    int file_count = 0; // every file with a page that matches
    // Per hit: its issue in the Issue list (-1: a file of no issue), and the entry holding its
    // page, when the issue's index has one; that entry is known once its issue's index was read
    // (TextSearch::add_entries), as the hit comes into sight.
    QVector<int> issues;
    QVector<std::optional<IndexEntry>> entries;
    QVector<bool> entry_known;
    // The archive's index could not be read: the hits come without their entries.
    QString entries_problem;
};

// The search in the PDFs' text, apart from any window: it owns the index file and builds or
// updates it in the background, tells how the build goes, and answers searches. Its page only
// shows what it says.
class TextSearch : public QObject {
    Q_OBJECT
  public:
    // `helper_program`: the reader of the PDFs' text, a program of its own.
    TextSearch(Archive &archive, const QString &helper_program, QObject *parent = nullptr);
    ~TextSearch() override;

    QString index_path() const;
    // The reader beside the running program.
    static QString helper_beside_program();

    // Why nothing can be searched (Dutch); empty when the PDFs are there.
    QString pdf_problem() const;
    TextIndexState state();
    bool building() const { return builder_ != nullptr; }

    // Builds the index, or brings it up to date; a damaged index is started over. Throws
    // fulltext::IndexError (Dutch, naming the file) when it cannot be started over.
    void make_index();
    // Reads every file that failed again, changed or not.
    void reread_failed();
    // After the program's start-up: a built index is brought up to date with the PDF folder.
    void update_at_start();
    void cancel_build();
    // Lets go of the index file until it is needed again.
    void release();

    TextSearchResult search(const QString &typed, bool newest_issue_first);
    // The snippets of result.hits[from, to) that have none yet; false when the index failed.
    bool add_snippets(TextSearchResult &result, int from, int to);

    // The entries of result.hits[from, to) that are not known yet, and of every other hit of
    // their issues, read from the archive's index of those issues alone; false when it could not
    // be read (result.entries_problem says why, and every hit is then known to have none).
    bool add_entries(TextSearchResult &result, int from, int to);

    // The pages a query finds, the most relevant first, at most `limit` of them, for a search
    // that shows them its own way; nothing and why (Dutch) when the text cannot be searched now.
    std::optional<fulltext::SearchResult> find_pages(const fulltext::FtsQuery &query, int limit,
                                                     QString &why_not);
    // The snippets of hits[from, to) that have none yet; false when the index failed.
    bool add_snippets(const fulltext::FtsQuery &query, QVector<fulltext::Hit> &hits, int from,
                      int to);
    // Each PDF file's issue in the Issue list: newest first, of two issues with one file name
    // the newer one has it. Kept until the Issue list changes.
    QHash<QString, int> issue_of_file() const;

  signals:
    void buildStarted();
    void progress(int done, int total);
    // The build ended; `failed` lists every file the index could not read.
    void buildEnded(bool cancelled, const QVector<zemlo::fulltext::FailedFile> &failed);
    // The build stopped on an error (Dutch, naming the file).
    void buildFailed(const QString &message);
    // A short note for the status bar.
    void note(const QString &text);

  private:
    fulltext::TextIndex *open_index();
    // The index's answer, or nothing and why (Dutch), the index's failure met.
    std::optional<fulltext::SearchResult> searched(fulltext::TextIndex &index,
                                                   const fulltext::FtsQuery &query,
                                                   const fulltext::SearchOptions &options,
                                                   QString &failure);
    void start_build(bool asked, bool reread_failed = false);
    // An index of an earlier version is made again from nothing, in the background.
    void remake(const QString &why);
    // The index answered that it is damaged: it is told once, and only making it again helps.
    void note_damage(const QString &message);
    void build_ended(bool cancelled, const QVector<fulltext::FailedFile> &failed);
    void build_failed(const QString &message);

    Archive &archive_;
    QString helper_program_;
    std::unique_ptr<fulltext::TextIndex> index_;
    QString index_problem_; // the index file cannot be opened: why
    QString damage_;        // a statement found the index damaged: why
    fulltext::IndexBuilder *builder_ = nullptr;
    bool build_asked_ = false;
    int files_to_read_ = 0;
    mutable std::optional<QHash<QString, int>> issue_of_file_;
    EntryRows entry_rows_;
};

} // namespace zemlo
