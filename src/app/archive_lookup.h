#pragma once
#include <QString>
#include <QStringList>

namespace zemlo {

struct ArchiveLookup;

// Finds the archive as choose_archive does. With none found it tells the user where it looked
// and lets them choose the archive folder, which is then remembered, or go on without one.
// `remembered_file` is the settings file that keeps the folder chosen last.
QString find_archive_database(ArchiveLookup lookup, const QString &remembered_file);
// The message shown when no archive is found, and its two answers.
QString no_archive_text(const QStringList &looked_for, const QString &sqlite_message);
QStringList no_archive_answers();

} // namespace zemlo
