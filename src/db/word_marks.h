#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "db/word_forms.h"

// What of a text a search found, as an index made with the word forms finds it: the stretches to
// mark, and a snippet around them.
namespace zemlo {

// The words of a snippet that matched lie between these two characters; texts shown never hold
// them, since control characters are taken out of them.
inline constexpr char16_t kMarkStart = 0x0001;
inline constexpr char16_t kMarkEnd = 0x0002;

class WordMarks {
  public:
    // The positive terms of an FTS5 expression as the program writes its searches (quoted words
    // and phrases joined by AND, a prefix star after a quote, NOT before the excluded ones, which
    // are never marked). valid() is false for any other expression.
    WordMarks(const WordForms &forms, const QString &expression);
    ~WordMarks();
    WordMarks(WordMarks &&) noexcept;
    WordMarks &operator=(WordMarks &&) noexcept;

    bool valid() const { return terms_.has_value(); }

    // The stretches of a text that hold a term: (start, length) in its UTF-16 code units, in order,
    // apart; whole words.
    QList<QPair<int, int>> marks(const QString &text) const;
    // Up to `words` words of a text (UTF-8) around the first place that holds the most of the
    // terms, `lead` of them before it, every term found between kMarkStart and kMarkEnd; an
    // ellipsis where words were left out.
    QString snippet(const QByteArray &utf8, int words = 24, int lead = 5) const;

    // A word or phrase as the index's tokens; the last may be a prefix.
    struct Term {
        std::vector<QByteArray> tokens;
        bool prefix = false;
    };

  private:
    const WordForms *forms_;
    std::optional<std::vector<Term>> terms_;
};

} // namespace zemlo
