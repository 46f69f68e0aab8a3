#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtEndian>
#include <optional>

#include "fulltext/text_index.h"

// The full-text index's own plumbing, below its interface: the answers the text reader (a helper
// process, pdf_reader.h) writes for each PDF, as bytes and back.
namespace zemlo::fulltext {

// The FTS5 table of the index file: one row a page, its rowid the file's id shifted left by
// kPageBits plus the page number.
inline constexpr const char *kPageTable = "page_text";
inline constexpr int kPageBits = 20;

// The reader's answers count and measure in 32-bit little-endian numbers.
inline void put_u32(QByteArray &out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline quint32 get_u32(const char *at) {
    return qFromLittleEndian<quint32>(at);
}

// Why a file's text could not be read.
enum class TextProblem : quint8 {
    None = 0,
    Unreadable = 1, // exists but cannot be opened
    Damaged = 2,    // not a PDF, or broken
    Encrypted = 3,  // needs a password
    NoPages = 4,
    NotAFile = 5,  // a folder, a link, a device: only regular files are read
    TimedOut = 6,  // the reader took longer than the time limit
    Crashed = 7,   // the reader stopped without an answer
    BadAnswer = 8, // the reader's answer could not be decoded
    TooLarge = 9,  // needs more memory than the reader may take
};
inline constexpr quint8 kLastTextProblem = 9;

// The reader crashed, was stopped or answered badly: the file itself may well be fine, and is read
// again at the next update.
inline bool problem_may_pass(TextProblem problem) {
    return problem == TextProblem::TimedOut || problem == TextProblem::Crashed ||
           problem == TextProblem::BadAnswer;
}

// The reason shown to the user, in Dutch; `time_limit_ms` is for TimedOut.
QString text_problem_reason(TextProblem problem, int time_limit_ms = 0);

// A file's pages (1-based, in order), or why there are none.
struct PdfText {
    TextProblem problem = TextProblem::None;
    QVector<PageText> pages;
    friend bool operator==(const PdfText &, const PdfText &) = default;
};

// One answer of the reader: a 32-bit little-endian length, then that many bytes: a kind byte,
// then for pages a 32-bit count and each page as a 32-bit length and its UTF-8 text (pages count
// from 1 in order), for a problem its code byte.
QByteArray encode_answer(const PdfText &text);

// Takes the reader's output as it comes and gives back whole answers. A length beyond the limit,
// an unknown kind or problem, or an answer whose parts do not fill it exactly makes the stream
// broken for good: the reader is then not to be trusted.
class AnswerDecoder {
  public:
    static constexpr quint32 kMaxAnswer = 256u * 1024 * 1024;

    void feed(const QByteArray &bytes);
    // The next whole answer, if one has come.
    std::optional<PdfText> next();
    bool broken() const { return broken_; }
    // Bytes of an answer not yet complete.
    qsizetype pending() const { return buffer_.size() - start_; }
    void clear();

  private:
    QByteArray buffer_;
    qsizetype start_ = 0;
    bool broken_ = false;
};

// Decodes one answer's body (without its length); nothing when it is not a valid answer.
std::optional<PdfText> decode_answer_body(const char *data, qsizetype size);

} // namespace zemlo::fulltext
