#include "archive/sorted_list.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <vector>

namespace zemlo {

QStringList sorted_unique(const QStringList &values) {
    QSet<QString> seen; // case-folded, as a compare that ignores case sees them
    seen.reserve(values.size());
    QStringList unique;
    unique.reserve(values.size());
    for (const QString &value : values) {
        const qsizetype before = seen.size();
        seen.insert(value.toCaseFolded());
        if (seen.size() != before) unique << value;
    }

    // One sort key per value: comparing keys is a byte compare, comparing with the collator
    // itself would redo the collation work at every step of the sort.
    QCollator collator(QLocale(QLocale::Dutch, QLocale::Netherlands));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Keyed {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(unique.size()));
    for (qsizetype i = 0; i < unique.size(); ++i)
        keyed.push_back({collator.sortKey(unique[i]), i});
    // Stable: values the collation cannot tell apart keep the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });

    QStringList sorted;
    sorted.reserve(unique.size());
    for (const Keyed &k : keyed)
        sorted << unique[k.index];
    return sorted;
}

} // namespace zemlo
