/*
 * Builds two kinds of cell text for the forum lists: a page range, and a long text broken into
 * lines that fit its column.
 */
#include "forum/forum_logic.h"

#include "grids/cell_text.h"

namespace zemlo {

QString forum_page_range(const QString &first_page, const QString &last_page_text) {
    if (last_page_text == u"0") return first_page;
    return first_page + u'-' + last_page_text;
}

QString wrap_list_text(QStringView text, int column_width, const CharAdvances &advances) {
    const QList<QStringView> lines =
        cell_lines(text, column_width - kWrapMargin, true, true, advances);
    QString result;
    // Stops once the limit is reached; the cut below removes the overrun.
    for (qsizetype i = 0; i < lines.size() && result.size() < kCellTextLimit; ++i) {
        if (i > 0) result += u'\n';
        result += lines[i];
    }
    return cut_cell_text(std::move(result));
}

} // namespace zemlo
