/*
 * Inserts a value at the place a binary search finds, which needs a list already sorted by the
 * same compare that ignores case.
 */
#include "covers/sorted_list.h"

#include <algorithm>

namespace zemlo {

void add_sorted_unique(QStringList &list, const QString &value) {
    const auto less = [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    const auto it = std::lower_bound(list.begin(), list.end(), value, less);
    if (it != list.end() && QString::compare(*it, value, Qt::CaseInsensitive) == 0) return;
    list.insert(it, value);
}

} // namespace zemlo
