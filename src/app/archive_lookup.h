#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace zemlo {

class Archive;
struct ArchiveChoice;
struct ArchiveLookup;
struct ProgramPaths;

// The settings file that keeps the archive folder chosen last.
QString remembered_archive_file(const ProgramPaths &paths);
// Finds the archive as choose_archive does. With none found it tells the user where it looked
// and lets them choose the archive folder, which is then remembered, or go on without one (an
// empty answer). `remembered_file` is the settings file that keeps the folder chosen last.
QString find_archive_database(ArchiveLookup lookup, const QString &remembered_file);
// The same look-up without asking: a script's answer is the archive found, or none.
ArchiveChoice find_archive_without_asking(ArchiveLookup lookup, const QString &remembered_file);
// The message shown when no archive is found, and its two answers.
QString no_archive_text(const QStringList &looked_for);
QStringList no_archive_answers();
// Its beginning: where the program looked.
QString no_archive_found_text(const QStringList &looked_for);

// The folder dialog for an archive folder; empty when cancelled.
QString ask_archive_folder(QWidget *parent, const QString &start_folder);
// The archive chosen in the running program: the database of the folder chosen, remembered for
// the next start; empty when cancelled or when the folder holds no archive (which is told).
QString choose_other_archive(QWidget *parent, const QString &start_folder,
                             const QString &remembered_file);

// The PDF settings of the setup file, as every start reads them. A damaged line throws
// SettingsError naming the file; the values before it hold.
void read_setup_file(Archive &archive);

} // namespace zemlo
