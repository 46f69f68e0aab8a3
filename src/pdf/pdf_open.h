#pragma once
#include <QString>

namespace zemlo {

class Archive;

// Opens an issue's PDF at a page ("0": without a page): in the program's own view when the setup
// chooses it, else with the reader and its templates when a reader is set, else with the system's
// default application. Nothing happens for an issue whose
// PDF is not available. Throws std::runtime_error when the reader cannot be started.
void get_pdf(const Archive &archive, const QString &issue_name, const QString &page);

// Where an open went.
enum class PdfOpened { Nothing, InView, InReader };

// As get_pdf, for a file of the PDF folder by its name (the file of no issue too) at a page
// (1-based; 0: without a page); `title` names it in the built-in view and in the note. Nothing
// happens for a name that reaches out of the folder.
PdfOpened open_pdf_file(const Archive &archive, const QString &file, const QString &title,
                        int page);

// Starts the reader on a PDF at a page with the words of the templates.
void start_pdf_reader(const QString &executable, const QString &pdf_path, const QString &page,
                      const QString &without_page, const QString &with_page);

} // namespace zemlo
