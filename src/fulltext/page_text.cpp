/*
 * Words the reasons why a PDF gave no text, and packs and unpacks the answers a reader sends. An
 * answer is a four-byte length followed by a body: a kind byte and then either a problem code or a
 * page count with each page's length and UTF-8 text. AnswerDecoder cuts such answers out of a
 * stream that arrives in arbitrary pieces and leaves the checking of a body to
 * decode_answer_body(). Writer and reader of the format have to change together.
 */
#include "fulltext/page_text.h"

#include <QCoreApplication>

namespace zemlo::fulltext {

QString text_problem_reason(TextProblem problem, int time_limit_ms) {
    switch (problem) {
    case TextProblem::None:
        return {};
    case TextProblem::Unreadable:
        return QCoreApplication::translate("TextProblem", "kan niet gelezen worden");
    case TextProblem::Damaged:
        return QCoreApplication::translate("TextProblem", "beschadigd of geen PDF-bestand");
    case TextProblem::Encrypted:
        return QCoreApplication::translate("TextProblem", "beveiligd met een wachtwoord");
    case TextProblem::NoPages:
        return QCoreApplication::translate("TextProblem", "heeft geen pagina's");
    case TextProblem::NotAFile:
        return QCoreApplication::translate("TextProblem", "geen gewoon bestand");
    // A limit of 60000 ms reads as "60" and one of 1500 ms as "1,5".
    case TextProblem::TimedOut: {
        // Whole seconds as such, a part of one with a decimal comma.
        QString seconds =
            QString::number(time_limit_ms / 1000.0, 'f', time_limit_ms % 1000 ? 1 : 0);
        seconds.replace(u'.', u',');
        return QCoreApplication::translate("TextProblem", "te lang bezig (meer dan %1 s)")
            .arg(seconds);
    }
    case TextProblem::Crashed:
        return QCoreApplication::translate("TextProblem", "het leesprogramma stopte onverwacht");
    case TextProblem::BadAnswer:
        return QCoreApplication::translate("TextProblem",
                                           "het leesprogramma gaf een onleesbaar antwoord");
    case TextProblem::TooLarge:
        return QCoreApplication::translate("TextProblem", "te groot om te lezen");
    }
    // Reached only by a value that is none of the enumerators, such as a number cast to the type.
    return QCoreApplication::translate("TextProblem", "kan niet gelezen worden");
}

// --- answers --------------------------------------------------------------------------------

namespace {

// These numbers are sent as bytes, so changing one breaks the exchange with a reader that still
// uses the old one.
enum Kind : quint8 { kPages = 1, kProblem = 2 };

} // namespace

QByteArray encode_answer(const PdfText &text) {
    QByteArray body;
    // No problem but no pages either is sent as NoPages, so a page count of 0 does not occur and
    // the decoder can reject it. A problem takes 6 bytes in all; a single page "abc" has a body of
    // 1 + 4 + 4 + 3 = 12 bytes and takes 16.
    if (text.problem != TextProblem::None || text.pages.isEmpty()) {
        body.append(char(kProblem));
        body.append(char(text.problem == TextProblem::None ? TextProblem::NoPages : text.problem));
    } else {
        body.append(char(kPages));
        put_u32(body, quint32(text.pages.size()));
        for (const PageText &page : text.pages) {
            const QByteArray utf8 = page.text.toUtf8();
            put_u32(body, quint32(utf8.size()));
            body.append(utf8);
        }
    }
    QByteArray out;
    out.reserve(body.size() + 4);
    put_u32(out, quint32(body.size()));
    out.append(body);
    return out;
}

// Gives nothing for a body that departs from the format in any way. Lengths are compared with the
// bytes that remain before being added to at, so a huge length cannot carry it past the end.
std::optional<PdfText> decode_answer_body(const char *data, qsizetype size) {
    if (size < 2) return std::nullopt;
    PdfText out;
    const quint8 kind = quint8(data[0]);
    if (kind == kProblem) {
        const quint8 code = quint8(data[1]);
        // The code is checked before the cast, so that an unknown number does not become a
        // TextProblem.
        if (size != 2 || code == 0 || code > kLastTextProblem) return std::nullopt;
        out.problem = TextProblem(code);
        return out;
    }
    if (kind != kPages || size < 5) return std::nullopt;
    const quint32 count = get_u32(data + 1);
    qsizetype at = 5;
    // Every page takes at least its four length bytes, so a count cannot promise more pages
    // than the bytes hold.
    if (count == 0 || qsizetype(count) > (size - at) / 4) return std::nullopt;
    out.pages.reserve(count);
    for (quint32 page = 1; page <= count; ++page) {
        if (size - at < 4) return std::nullopt;
        const quint32 length = get_u32(data + at);
        at += 4;
        if (qsizetype(length) > size - at) return std::nullopt;
        // Page numbers are not sent: they follow from the order, starting at 1.
        out.pages.append({int(page), QString::fromUtf8(data + at, qsizetype(length))});
        at += length;
    }
    // Bytes left over mean that the lengths do not add up, so the whole body is refused.
    if (at != size) return std::nullopt;
    return out;
}

void AnswerDecoder::feed(const QByteArray &bytes) {
    if (broken_) return;
    // Drop what was handed out before growing, so the buffer holds about one answer.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 65536 && start_ > buffer_.size() / 2) {
        // Moving the rest forward costs time, so it waits until more than 64 KiB, and more than
        // half of the buffer, has been handed out.
        buffer_.remove(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

// Nothing returned means either that more bytes are needed or that the stream is broken; broken()
// tells which.
std::optional<PdfText> AnswerDecoder::next() {
    if (broken_ || buffer_.size() - start_ < 4) return std::nullopt;
    const quint32 length = get_u32(buffer_.constData() + start_);
    // Checked before waiting for the body, so that a nonsensical length does not make the buffer
    // grow while waiting for it.
    if (length > kMaxAnswer) {
        broken_ = true;
        return std::nullopt;
    }
    // start_ stays where it is, so the same answer is tried again after the next feed().
    if (buffer_.size() - start_ - 4 < qsizetype(length)) return std::nullopt;
    std::optional<PdfText> answer = decode_answer_body(buffer_.constData() + start_ + 4, length);
    if (!answer) {
        broken_ = true;
        return std::nullopt;
    }
    start_ += 4 + qsizetype(length);
    return answer;
}

// Needed before reading from another process: half an answer left from the old one would shift the
// start of every answer after it.
void AnswerDecoder::clear() {
    buffer_.clear();
    start_ = 0;
    broken_ = false;
}

} // namespace zemlo::fulltext
