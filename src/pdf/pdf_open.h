#pragma once
#include <QString>

namespace zemlo {

// Starts the reader on a PDF at a page ("0": without page) with the words of the main window's
// template fields. Throws std::runtime_error when the reader cannot be started.
void start_pdf_reader(const QString &executable, const QString &pdf_path, const QString &page);

} // namespace zemlo
