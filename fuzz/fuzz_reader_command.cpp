// Templates and a page as the reader's arguments: the page only ever adds digits, and the PDF's
// path is always the last argument, whole.
#include "fuzz_input.h"
#include "pdf/reader_command.h"

using namespace zemlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList parts = fuzz_parts(data, size, 4);
    const QString &without = parts[0], &with = parts[1], &page = parts[2];
    const QString path = QStringLiteral("/pdf map/") + parts[3] + QStringLiteral(".pdf");

    const QString clean = clean_page_text(page);
    FUZZ_CHECK(!clean.isEmpty());
    for (QChar c : clean)
        FUZZ_CHECK(c >= u'0' && c <= u'9');

    const QStringList words = reader_words(without, with, page);
    const QStringList arguments = reader_arguments(words, path);
    FUZZ_CHECK(!arguments.isEmpty() && arguments.last() == path);
    // What the page brings is digits: every other character of a word is its template's.
    const QString &used = clean == QStringLiteral("0") ? without : with;
    for (const QString &word : words)
        for (QChar c : word)
            FUZZ_CHECK((c >= u'0' && c <= u'9') || used.contains(c));

    const QString line = windows_command_line(QStringLiteral("C:\\lezer.exe"), words, path);
    FUZZ_CHECK(line.endsWith(u'"' + path + u'"'));
    return 0;
}
