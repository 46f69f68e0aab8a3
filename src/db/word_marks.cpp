/*
 * Works out which words of a text a search matched, to mark them or to cut a snippet around them.
 * The constructor reads the expression into a flat list of terms. marks() and snippet() then
 * tokenize their text as a document is tokenized for the index, and find_terms() notes for each
 * word what starts there. An expression that cannot be read leaves terms_ without a value, and
 * both methods then return an empty result. Positions in the text stay byte offsets in UTF-8; only
 * marks() turns them into UTF-16 units.
 */
#include "db/word_marks.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

namespace zemlo {

namespace {

// A word of a text: its stem and its form as written (behind kExactMark), in one buffer shared by
// all; its bytes in the text.
struct Token {
    // Offsets into Tokens::folded rather than views, because that buffer may move each time a
    // token is appended.
    int stem, stem_size;
    int exact, exact_size;
    int start, end;
};

struct Tokens {
    std::string folded;
    std::vector<Token> list;
    size_t size() const { return list.size(); }
    std::string_view stem(size_t i) const {
        // The view holds only until folded grows again, so take it afresh after each word read.
        return std::string_view(folded).substr(size_t(list[i].stem), size_t(list[i].stem_size));
    }
    std::string_view exact(size_t i) const {
        return std::string_view(folded).substr(size_t(list[i].exact), size_t(list[i].exact_size));
    }
};

// Reads a text's tokens until `more` says enough; more(tokens) after each word.
template <typename More>
void read_tokens(const WordForms &forms, const QByteArray &text, Tokens &tokens, More &&more) {
    forms.tokenize(
        text, WordForms::Mode::Document,
        [&](const QByteArray &token, int start, int end, bool colocated) {
            const int at = int(tokens.folded.size());
            tokens.folded.append(token.constData(), size_t(token.size()));
            // A colocated token is the written form of the word just added. A stem "portret"
            // followed by "\x03portretten" gives folded offsets 0 (size 7) and 7 (size 11), both
            // in one Token. `more` is asked only here, when the word has both its forms.
            if (colocated && !tokens.list.empty()) {
                tokens.list.back().exact = at;
                tokens.list.back().exact_size = int(token.size());
                return more(tokens);
            }
            // Until the written form arrives, exact points at the stem, so that it is a valid
            // range from the start.
            tokens.list.push_back({at, int(token.size()), at, int(token.size()), start, end});
            return true;
        });
}

// The number of words from `at` that the term matches, or 0. A token behind kExactMark is a word
// as written, any other a stem.
int match_at(const Tokens &tokens, size_t at, const WordMarks::Term &term) {
    // A phrase that would run past the last word cannot match; this also keeps the indexes below
    // within the list.
    if (at + term.tokens.size() > tokens.size()) return 0;
    for (size_t k = 0; k < term.tokens.size(); ++k) {
        const std::string_view wanted(term.tokens[k].constData(), size_t(term.tokens[k].size()));
        const bool exact = !wanted.empty() && wanted.front() == kExactMark;
        const std::string_view page = exact ? tokens.exact(at + k) : tokens.stem(at + k);
        const bool last = k + 1 == term.tokens.size();
        // Only the last token of a prefix term may be the start of a word; those before it must be
        // equal. With the tokens "\x03zwart" and "\x03wit" and prefix set, "zwart witte" matches
        // and "zwarte wit" does not.
        if (last && term.prefix ? !page.starts_with(wanted) : page != wanted) return 0;
    }
    return int(term.tokens.size());
}

// Where each term starts: the longest match there, and the first term.
void find_terms(const Tokens &tokens, const std::vector<WordMarks::Term> &terms,
                std::vector<int> &match_length, std::vector<int> &term_at) {
    // Both lists run parallel to the words. Only the word where a match starts is filled in: a
    // phrase of three words at word 4 sets match_length[4] to 3 and leaves 5 and 6 at 0, unless
    // another term starts there.
    match_length.assign(tokens.size(), 0);
    term_at.assign(tokens.size(), -1);
    for (size_t i = 0; i < tokens.size(); ++i)
        for (size_t t = 0; t < terms.size(); ++t)
            if (const int length = match_at(tokens, i, terms[t])) {
                // The two values may come from different terms: if term 0 matches one word here
                // and term 1 three, the length is 3 and the term is 0.
                match_length[i] = std::max(match_length[i], length);
                if (term_at[i] < 0) term_at[i] = int(t);
            }
}

// The positive terms of an expression as fts_query writes it.
std::optional<std::vector<WordMarks::Term>> read_terms(const WordForms &forms,
                                                       const QString &expression) {
    if (!forms.valid()) return std::nullopt;
    std::vector<WordMarks::Term> terms;
    const qsizetype n = expression.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = expression[i];
        if (c == u'(' || c == u')' || c == u' ') {
            // Parentheses and AND are skipped, not kept: for marking it matters only which terms
            // there are, not how they are joined.
            ++i;
        } else if (expression.mid(i, 4) == QLatin1String("AND ")) {
            i += 4;
        } else if (expression.mid(i, 4) == QLatin1String("NOT ")) {
            break; // what follows is excluded: never marked
        } else if (c == u'"') {
            QString word;
            ++i;
            while (i < n) {
                if (expression[i] == u'"') {
                    // A doubled quote inside a quoted word stands for one quote and does not end
                    // the word.
                    if (i + 1 < n && expression[i + 1] == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    break;
                }
                word += expression[i++];
            }
            // The closing quote is missing, so the whole expression is refused rather than read by
            // half.
            if (i >= n) return std::nullopt;
            ++i;
            WordMarks::Term term;
            if (expression.mid(i, 2) == QLatin1String(" *")) {
                term.prefix = true;
                i += 2;
            }
            forms.tokenize(word.toUtf8(),
                           term.prefix ? WordForms::Mode::Prefix : WordForms::Mode::Query,
                           [&](const QByteArray &token, int, int, bool) {
                               // Builds a copy of the bytes, so the term does not depend on the
                               // buffer behind the token once the callback returns.
                               term.tokens.push_back(QByteArray(token.constData(), token.size()));
                               return true;
                           });
            // A quoted text that yields no tokens is dropped. Kept, it could match nothing, yet it
            // would count in terms.size(), by which snippet() decides that all terms are found.
            if (!term.tokens.empty()) terms.push_back(std::move(term));
        } else {
            return std::nullopt;
        }
    }
    if (terms.empty()) return std::nullopt;
    return terms;
}

} // namespace

// Only the address of `forms` is kept, so that object must outlive this one and any it is moved
// to.
WordMarks::WordMarks(const WordForms &forms, const QString &expression)
    : forms_(&forms), terms_(read_terms(forms, expression)) {}

WordMarks::~WordMarks() = default;
WordMarks::WordMarks(WordMarks &&) noexcept = default;
WordMarks &WordMarks::operator=(WordMarks &&) noexcept = default;

QList<QPair<int, int>> WordMarks::marks(const QString &text) const {
    QList<QPair<int, int>> out;
    if (!terms_ || text.isEmpty()) return out;
    const QByteArray utf8 = text.toUtf8();
    Tokens tokens;
    read_tokens(*forms_, utf8, tokens, [](const Tokens &) { return true; });
    std::vector<int> match_length, term_at;
    find_terms(tokens, *terms_, match_length, term_at);
    // Bytes of UTF-8 to code units of UTF-16, walked along as the marks go forward.
    qsizetype byte = 0, unit = 0;
    // Goes forward only. A target already passed, as when a term starts inside a phrase just
    // marked, gives the furthest unit reached, and the merge below absorbs it.
    const auto unit_at = [&](int target) {
        while (byte < target && byte < utf8.size()) {
            const uchar b = uchar(utf8[byte]);
            // The lead byte tells the length of the character. Four bytes make a surrogate pair,
            // so two units; anything shorter makes one. In "één x" the x is at byte 6 and unit 4.
            const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            byte += length;
            unit += length == 4 ? 2 : 1;
        }
        return int(unit);
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (match_length[i] == 0) continue;
        const size_t last = std::min(tokens.size(), i + size_t(match_length[i])) - 1;
        const int from = unit_at(tokens.list[i].start);
        const int to = unit_at(tokens.list[last].end);
        // Stretches that overlap or touch become one. Separate words stay apart: "zwart wit" with
        // both found gives (0, 5) and (6, 3).
        if (!out.isEmpty() && out.back().first + out.back().second >= from)
            out.back().second = std::max(out.back().second, to - out.back().first);
        else
            out.append({from, to - from});
    }
    return out;
}

QString WordMarks::snippet(const QByteArray &text, int words, int lead) const {
    if (!terms_) return {};
    const std::vector<Term> &terms = *terms_;
    Tokens tokens;
    tokens.folded.reserve(size_t(text.size()) * 2);
    tokens.list.reserve(size_t(text.size() / 4));
    size_t longest = 1;
    for (const Term &t : terms)
        longest = std::max(longest, t.tokens.size());
    // One term: the text is read until the snippet after its first place is complete.
    const bool single = terms.size() == 1;
    // With a single term this becomes the number of words to read once its first match is
    // complete. A one-word term found as the 100th word, with 24 words asked for, gives 100 + 24 +
    // 1 = 125. With more terms the text is read to its end, as the best window may lie anywhere.
    size_t enough = SIZE_MAX;
    bool whole = true; // the text read to its end
    read_tokens(*forms_, text, tokens, [&](const Tokens &read) {
        if (single && enough == SIZE_MAX && read.size() >= longest &&
            match_at(read, read.size() - terms[0].tokens.size(), terms[0]))
            enough = read.size() + size_t(words) + longest;
        whole = read.size() < enough;
        return whole;
    });
    std::vector<int> match_length, term_at;
    find_terms(tokens, terms, match_length, term_at);
    // The window with the most different terms; the first of them.
    size_t best_start = 0;
    // Below any count, so the first place found is taken. If no term is found, best_start stays 0
    // and the snippet shows the opening words.
    int best = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (term_at[i] < 0) continue;
        // Stops at 0 because the subtraction is unsigned: with a lead of 5, word 10 starts the
        // window at 5 and word 3 at 0.
        const size_t start = i > size_t(lead) ? i - size_t(lead) : 0;
        std::vector<bool> seen(terms.size(), false);
        int distinct = 0;
        for (size_t k = start; k < std::min(tokens.size(), start + size_t(words)); ++k)
            if (term_at[k] >= 0 && !seen[size_t(term_at[k])]) {
                seen[size_t(term_at[k])] = true;
                ++distinct;
            }
        if (distinct > best) {
            best = distinct;
            best_start = start;
        }
        // No later window can hold more terms than all of them.
        if (best == int(terms.size())) break;
    }
    if (tokens.list.empty()) return {};
    const size_t end = std::min(tokens.size(), best_start + size_t(words));
    std::string out;
    out.reserve(256);
    if (best_start > 0) out += "\xE2\x80\xA6"; // the ellipsis
    int at = tokens.list[best_start].start;
    int marked_until = -1; // token index a mark closes after
    for (size_t k = best_start; k < end; ++k) {
        // Copies what stands between two words, so spaces and punctuation appear as in the text.
        out.append(text.constData() + at, size_t(tokens.list[k].start - at));
        at = tokens.list[k].start;
        if (match_length[k] > 0 && int(k) > marked_until) {
            out += char(kMarkStart);
            // The mark is cut off at the window's end, so its closing character is still written:
            // a phrase of three words at 22 in a window that ends before 24 closes after word 23.
            marked_until = int(std::min(end, k + size_t(match_length[k]))) - 1;
        } else if (match_length[k] > 0) {
            // A match that starts inside an open mark may lengthen it; no second start character
            // is written, so marks do not nest.
            marked_until =
                std::max(marked_until, int(std::min(end, k + size_t(match_length[k]))) - 1);
        }
        out.append(text.constData() + at, size_t(tokens.list[k].end - at));
        at = tokens.list[k].end;
        if (int(k) == marked_until) out += char(kMarkEnd);
    }
    if (end < tokens.size() || at < text.size()) {
        // The words after the last one shown are left out; a full stop right after it stays.
        if (end == tokens.size() && whole) {
            out.append(text.constData() + at, size_t(text.size() - at));
        } else {
            out += "\xE2\x80\xA6";
        }
    }
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

} // namespace zemlo
