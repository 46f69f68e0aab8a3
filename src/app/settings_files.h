#pragma once
#include <QString>
#include <QStringList>

namespace zemlo {

// Full paths of the settings files: settings_folder + program_name + ending.
QString settings_file(const QString &ending);

// Fills info_layout from the index overview layout file when it exists. A damaged file throws at
// the bad line; what was read before it stays in the table.
void read_info_layout_file();
void read_info_layout_lines(const QStringList &lines);

} // namespace zemlo
