#pragma once
#include <QString>

namespace zemlo {

// What a database file is to the user; it decides what a message advises.
enum class DbFile {
    Archive,   // the archive's database, which the program only reads
    TextIndex, // the program's own index of the PDFs' text
};

// A failure of SQLite as a user reads it: in Dutch what happened to which file and what to do,
// then SQLite's own text (see sqlite_tail). `code` is SQLite's result code, extended or primary.
QString database_message(int code, const QString &path, const QString &sqlite_text,
                         DbFile file = DbFile::Archive);

// A column the program reads that a result lacks: the file is no archive of this program.
QString missing_column_message(const QString &path, const QString &column);

// How a message ends with SQLite's own text: " (SQLite: ...)".
QString sqlite_tail(const QString &sqlite_text);

// Whether SQLite refused the statement itself (a syntax error, say), not the file it was run on.
bool statement_error(int code, const QString &sqlite_text);

} // namespace zemlo
