// Any bytes as a settings file: each reader gives values or a clear error; a setup file's values
// written back and read again are the same.
#include <QRegularExpression>

#include "archive/settings_format.h"
#include "fuzz_input.h"

using namespace zemlo;

namespace {

template <class F> bool reads(F &&read) {
    try {
        read();
        return true;
    } catch (const SettingsError &error) {
        FUZZ_CHECK(QString::fromUtf8(error.what()).size() < 400); // quoted by its start only
        return false;
    }
}

QStringList lines_of(const QByteArray &bytes) {
    QString text = decode_settings_text(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines =
        lines_of(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    // The setup file: what is read, written and read again, is what was read.
    SetupValues values;
    if (reads([&] {
            values.folder = setup_folder(lines);
            values.reader = setup_reader(lines);
            values.without_page = setup_without_page(lines);
            values.with_page = setup_with_page(lines);
            values.pdf_available = setup_pdf_available(lines);
        })) {
        QByteArray written;
        for (const QString &line : setup_file_lines(values))
            written += line.toUtf8() + '\n';
        const QStringList again = lines_of(written);
        // A value that holds a line break cannot come back as one line; nothing else may change.
        const bool one_line =
            !(values.folder + values.reader + values.without_page + values.with_page)
                 .contains(QRegularExpression(QStringLiteral("[\\r\\n]")));
        if (one_line) {
            FUZZ_CHECK(setup_folder(again) == values.folder);
            FUZZ_CHECK(setup_reader(again) == values.reader);
            FUZZ_CHECK(setup_without_page(again) == values.without_page);
            FUZZ_CHECK(setup_with_page(again) == values.with_page);
            FUZZ_CHECK(setup_pdf_available(again) == values.pdf_available);
        }
    }

    // The layout files: numbers line by line, column widths from their fixed position.
    for (int i = 0; i < qMin(int(lines.size()), 40); ++i) {
        int value = 0;
        if (reads([&] { value = settings_int_line(lines, i); })) {
            FUZZ_CHECK(settings_int(QString::number(value), i) == value);
        }
        reads([&] { settings_width(lines, i); });
        reads([&] { settings_field(lines, i, 10, 5); });
    }
    return 0;
}
