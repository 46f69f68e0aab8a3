#pragma once
#include <QString>

namespace zemlo {

// File name (no folder) under which an issue's PDF is stored, e.g. "Zemlo 12" -> "Zemlo012.pdf".
// Empty when the name yields no number, so such an issue never has a PDF.
QString pdf_file_name(const QString &issue_name);
// The same, but empty when the name would reach out of the PDF folder (an issue name from the
// database such as "../buiten 5"): what is opened is always a file in that folder.
QString pdf_file_in_folder(const QString &issue_name);

} // namespace zemlo
