#pragma once
#include <QString>
#include <QStringList>

namespace zemlo {

// Keeps `list` sorted without regard to case; a value equal to one present (ignoring case) is
// not added again.
void add_sorted_unique(QStringList &list, const QString &value);

} // namespace zemlo
