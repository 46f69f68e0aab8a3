#pragma once
#include <QString>

namespace zemlo {

// File name (no folder) under which an issue's PDF is stored, e.g. "Zemlo 12" -> "Zemlo012.pdf".
// Empty when the name yields no number, so such an issue never has a PDF.
QString pdf_file_name(const QString &issue_name);

} // namespace zemlo
