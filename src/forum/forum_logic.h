#pragma once
#include <QString>
#include <QStringView>

namespace zemlo {

class CharAdvances;

// "12-15"; a last page that reads exactly "0" shows the first page alone, and an empty one
// leaves the dash ("12-").
QString forum_page_range(const QString &first_page, const QString &last_page_text);

// A list cell wrapped to (column width - 5): unlike the index grids the text is taken as it is,
// so its own line breaks and double spaces stay. At most 1000 characters.
QString wrap_list_text(QStringView text, int column_width, const CharAdvances &advances);

inline const QString kNoPdfMark = QStringLiteral("*  ");
inline const QString kPdfMark = QStringLiteral("   ");

} // namespace zemlo
