#pragma once
#include <QByteArray>
#include <functional>
#include <memory>

struct sqlite3;
struct fts5_api;

// Words as the program's full-text indexes know them: folded as SQLite's unicode61 tokenizer folds
// them ("remove_diacritics 2": no case, no accents), then each Dutch word form reduced to its stem
// by Snowball, so that "portretten" finds "Portret" and "fotografen" "fotograaf". Every word is
// indexed twice at its place: as its stem, and as written (folded) behind kExactMark, so that a
// word in double quotes, and a prefix, match the words as written.
namespace zemlo {

inline constexpr const char *kWordFormsTokenizer = "zemlo_nl";
// An index records the version it was made with; an index of another version is made again.
inline constexpr int kWordFormsVersion = 1;
// Leads a word as written, in the index and in a query ("\x03zwart"). A control character, so no
// text that is typed or stored (both are cleaned of them) can hold it.
inline constexpr char kExactMark = '\x03';

// The connection's FTS5, for functions and tokenizers of ours; null when the library lacks it.
fts5_api *fts5_of(sqlite3 *db);

// Makes the tokenizer known to a connection, before any table that uses it is touched; false when
// the library has no FTS5.
bool register_word_forms(sqlite3 *db);

// The tokenizer outside SQL, for marking words and making snippets: each object tokenizes as an
// index made with it does. Not to be shared between threads.
class WordForms {
  public:
    WordForms();
    ~WordForms();
    WordForms(const WordForms &) = delete;
    WordForms &operator=(const WordForms &) = delete;

    enum class Mode {
        Document, // a text stored: each word's stem, then the word as written, colocated
        Query,    // a word searched for: its stem; written behind kExactMark, as written
        Prefix,   // the start of words: as written
    };
    // Each token, its bytes in the text, and whether it stands at the place of the one before;
    // the sink answers false to stop.
    using Sink = std::function<bool(const QByteArray &token, int start, int end, bool colocated)>;
    void tokenize(const QByteArray &utf8, Mode mode, const Sink &sink) const;
    // False when the library lacks FTS5: nothing is tokenized.
    bool valid() const;

  private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zemlo
