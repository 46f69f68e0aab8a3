// Any bytes as a settings file: each reader (setup, main layout, overview layout, filter layout)
// gives values or a clear error, and what it gives, written back and read again, is the same.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines =
        settings_lines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    // The setup file: what is read, written and read again, is what was read.
    SetupValues values;
    if (reads([&] {
            values.folder = setup_folder(lines);
            values.reader = setup_reader(lines);
            values.without_page = setup_without_page(lines);
            values.with_page = setup_with_page(lines);
            values.pdf_available = setup_pdf_available(lines);
            values.builtin_view = setup_builtin_view(lines);
        })) {
        QByteArray written;
        for (const QString &line : setup_file_lines(values))
            written += line.toUtf8() + '\n';
        const QStringList again = settings_lines(written);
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
            FUZZ_CHECK(setup_builtin_view(again) == values.builtin_view);
        }
    }

    // The main layout, with the columns the grids and lists have.
    MainLayout main;
    main.data_widths.resize(8);
    main.data1_widths.resize(8);
    main.data3_widths.resize(5);
    main.data4_widths.resize(7);
    int read = 0;
    if (reads([&] { read_main_layout(lines, main, read); })) {
        MainLayout again = main;
        int read_again = 0;
        FUZZ_CHECK(reads([&] { read_main_layout(main_layout_lines(main), again, read_again); }));
        FUZZ_CHECK(read_again == read);
        FUZZ_CHECK(again.top == main.top && again.left == main.left);
        FUZZ_CHECK(again.width == main.width && again.height == main.height);
        FUZZ_CHECK(again.cover_type == main.cover_type && again.font_size == main.font_size);
        FUZZ_CHECK(again.data_widths == main.data_widths);
        FUZZ_CHECK(again.data1_widths == main.data1_widths);
        FUZZ_CHECK(again.data3_widths == main.data3_widths);
        FUZZ_CHECK(again.data4_widths == main.data4_widths);
    }
    FUZZ_CHECK(read >= 0 && read <= 7 + 8 + 8 + 5 + 7);

    // The overview's table: written as it is whenever it fits its file.
    QVector<int> table;
    if (reads([&] { read_info_layout(lines, table); }) && info_layout_fits_file(table)) {
        QVector<int> again;
        FUZZ_CHECK(reads([&] { read_info_layout(int_lines(table), again); }));
        FUZZ_CHECK(again == table);
    }
    FUZZ_CHECK(table.size() == kInfoLayoutSize);

    // The filter window's four numbers.
    QList<int> filter = {1, 2, 3, 4};
    if (reads([&] { read_int_lines(lines, filter, read); })) {
        QList<int> again = {0, 0, 0, 0};
        FUZZ_CHECK(reads([&] { read_int_lines(int_lines(filter), again, read); }));
        FUZZ_CHECK(again == filter);
    }
    return 0;
}
