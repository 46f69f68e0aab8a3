// Any bytes as a PDF file that the text reader reads: a regular file that opens is never said to
// be unreadable or no file; the answer has pages or why there are none, never both; the pages
// count from 1 in order, and each page's text is as clean as the index stores it: no control
// characters, marks or broken pairs, blanks single and none at either end, nothing left for a
// second cleaning; and the answer crosses the pipe to the builder unchanged.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fulltext/page_text.h"
#include "fulltext/pdf_reader.h"
#include "fuzz_input.h"

using namespace zemlo::fulltext;

namespace {

const QString &pdf_path() {
    // Memory, not a disk: the file is written for every input.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/zemlo-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/zemlo-fuzz-XXXXXX"));
    static const QString path = folder.filePath(QStringLiteral("nummer.pdf"));
    return path;
}

bool broken_pair(const QString &text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate()) return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate()) return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

void check_page(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        FUZZ_CHECK(c.category() != QChar::Other_Control && !broken_pair(text, i));
        FUZZ_CHECK(c == u' ' || !c.isSpace());
        FUZZ_CHECK(c != QChar(kMarkStart) && c != QChar(kMarkEnd) && c != QChar(0x00AD));
    }
    FUZZ_CHECK(!text.startsWith(u' ') && !text.endsWith(u' ') &&
               !text.contains(QStringLiteral("  ")));
    FUZZ_CHECK(clean_page_text(text) == text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Poppler's complaints about a broken file come as Qt's messages: of no use here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    {
        QFile file(pdf_path());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const PdfText text = read_pdf_text(pdf_path());
    FUZZ_CHECK(text.problem != TextProblem::NotAFile && text.problem != TextProblem::Unreadable);
    FUZZ_CHECK(!problem_may_pass(text.problem)); // those are the builder's to tell
    FUZZ_CHECK((text.problem == TextProblem::None) != text.pages.isEmpty());
    for (qsizetype p = 0; p < text.pages.size(); ++p) {
        FUZZ_CHECK(text.pages[p].page == p + 1);
        check_page(text.pages[p].text);
    }
    const QByteArray answer = encode_answer(text);
    FUZZ_CHECK(decode_answer_body(answer.constData() + 4, answer.size() - 4) == text);
    return 0;
}
