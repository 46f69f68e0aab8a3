#pragma once
#include <QString>
#include <QStringList>

// The reader's command line, built from the user's templates without any shell.
namespace zemlo {

// The page as it goes into a template: its digits 0 to 9 only ("1 2" -> "12", " 0 " -> "0"),
// and "0" (no page) when it has none. A page comes from the database: it must never become a
// path, a URL or a switch of the reader, nor quote, escape or split an argument.
QString clean_page_text(const QString &page);

// The template words for one launch: the without-page template when the page is "0", else the
// with-page template with its run of "#" replaced by the page. The last word may be empty.
QStringList reader_words(const QString &without_page, const QString &with_page,
                         const QString &page);

// The argument vector for platforms that pass one: the words with their enclosing double quotes
// removed, then the path. An empty word is not passed, as a Windows reader never sees it either.
QStringList reader_arguments(const QStringList &words, const QString &pdf_path);

// The Windows command line: the executable (quoted when it holds a space), then each word and
// the quoted path, each preceded by one space.
QString windows_command_line(const QString &executable, const QStringList &words,
                             const QString &pdf_path);

// A .bat or .cmd reader would run through the command interpreter, which parses the arguments
// again; such a reader is refused on Windows.
bool is_batch_reader(const QString &executable);

} // namespace zemlo
