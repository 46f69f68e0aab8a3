/*
 * Turns an issue name into the name of its PDF, and gives an empty result when that name holds a
 * path separator.
 */
#include "archive/pdf_names.h"

namespace zemlo {

static bool is_ascii_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString pdf_file_name(const QString &issue_name) {
    QString remainder = issue_name;
    // The zeros pad short numbers: "Zemlo 12" becomes "Zemlo000012", whose last three characters
    // are "012".
    remainder.replace(u' ', QStringLiteral("0000"));
    QString prefix;
    while (!remainder.isEmpty() && !is_ascii_digit(remainder.front())) {
        prefix += remainder.front();
        remainder = remainder.mid(1, 30);
    }
    if (remainder.isEmpty()) return {};
    return prefix.trimmed() + remainder.right(3) + QStringLiteral(".pdf");
}

QString pdf_file_in_folder(const QString &issue_name) {
    const QString file = pdf_file_name(issue_name);
    if (file.contains(u'/') || file.contains(u'\\')) return {};
    return file;
}

} // namespace zemlo
