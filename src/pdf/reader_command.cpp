/*
 * Builds what a PDF reader is started with. reader_words picks a template, fills in the cleaned
 * page and splits the text at blanks; reader_arguments or windows_command_line then adds the PDF
 * path, as an argument list or as one line of text.
 */
#include "pdf/reader_command.h"

namespace zemlo {

namespace {

// Each pass halves a run, so three passes bring a run of up to eight down to one.
QString collapse_three_times(QString text, const QString &pair, const QString &single) {
    // A longer run is not fully reduced: nine "#" go to five, three and then two, and page 12
    // would be filled in as "1212".
    for (int pass = 0; pass < 3; ++pass)
        text = text.replace(pair, single).trimmed();
    return text;
}

bool enclosed_in_quotes(const QString &word) {
    return word.size() >= 2 && word.front() == u'"' && word.back() == u'"';
}

} // namespace

QString clean_page_text(const QString &page) {
    QString digits;
    for (const QChar c : page)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QStringList reader_words(const QString &without_page, const QString &with_page,
                         const QString &page) {
    const QString page_text = clean_page_text(page);
    QString text = page_text == u"0" ? without_page.trimmed() : with_page.trimmed();
    text = collapse_three_times(text, QStringLiteral("  "), QStringLiteral(" "));
    // Must come before the page is filled in, since each "#" left is replaced: "page=##" with page
    // 10 gives "page=10", not "page=1010".
    text = collapse_three_times(text, QStringLiteral("##"), QStringLiteral("#"));
    text = text.replace(u'#', page_text).trimmed();

    QStringList words;
    qsizetype space = text.indexOf(u' ');
    while (space >= 0) {
        words << text.left(space);
        // At most 100 characters of the rest are kept after each split. Quotes do not hold a word
        // together; only blanks count.
        text = text.mid(space + 1, 100).trimmed();
        space = text.indexOf(u' ');
    }
    words << text;
    return words;
}

QStringList reader_arguments(const QStringList &words, const QString &pdf_path) {
    QStringList arguments;
    for (const QString &word : words) {
        if (word.isEmpty()) continue;
        // The word "page=10" in double quotes is passed on without them; a quote at one end only
        // stays.
        arguments << (enclosed_in_quotes(word) ? word.mid(1, word.size() - 2) : word);
    }
    arguments << pdf_path;
    return arguments;
}

QString windows_command_line(const QString &executable, const QStringList &words,
                             const QString &pdf_path) {
    const auto quoted = [](const QString &argument) {
        // Text that already holds a quote is left as it is, so quotes from a template are not
        // doubled.
        if (argument.contains(u' ') && !argument.contains(u'"')) return u'"' + argument + u'"';
        return argument;
    };
    QString line = quoted(executable);
    for (const QString &word : words)
        line += u' ' + quoted(word);
    line += QStringLiteral(" \"") + pdf_path + u'"';
    return line;
}

bool is_batch_reader(const QString &executable) {
    // Windows ignores trailing dots and blanks of a file name, so "x.bat. " is still a batch file.
    QString name = executable;
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u' '))
        name.chop(1);
    return name.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".cmd"), Qt::CaseInsensitive);
}

} // namespace zemlo
