#pragma once
#include <QString>

// Where the PDF folder and the reader lie: stored relative to the program folder when they are
// inside it, resolved against it when used.
namespace zemlo {

// File names compare without regard to case on Windows only.
#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// program_folder + text when that names an existing folder (links followed), else text itself.
QString resolve_pdf_folder(const QString &program_folder, const QString &text);

// program_folder + text when that names an existing file, else text itself.
QString resolve_reader(const QString &program_folder, const QString &text);

// A path inside the program folder made relative to it, trimmed; any other path unchanged.
// Only a leading program folder counts: the same folder name further on is a different place.
QString strip_program_folder(const QString &program_folder, const QString &path,
                             Qt::CaseSensitivity cs = kPathCase);

struct PathChoice {
    QString field;    // what the setup page's edit field shows
    QString resolved; // the value for pdf_folder / pdf_reader_path
};

// The PDF folder after a file in it was picked: its folder with a trailing separator.
PathChoice choose_pdf_folder(const QString &program_folder, const QString &picked_file);

// The reader after an executable was picked.
PathChoice choose_reader(const QString &program_folder, const QString &picked_file);

} // namespace zemlo
