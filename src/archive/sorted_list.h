#pragma once
#include <QString>
#include <QStringList>

namespace zemlo {

// The author and keyword lists: in the order a Dutch reader looks a name up (accented letters
// with their own letter, case ignored). A value that differs from an earlier one only in case is
// left out, so the first spelling stays.
QStringList sorted_unique(const QStringList &values);

} // namespace zemlo
