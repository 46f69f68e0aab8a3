#pragma once
#include <QString>
#include <QStringList>

namespace zemlo {

struct ProgramPaths {
    QString program_folder;  // ends with a separator
    QString settings_folder; // program_folder + "par/"
    QString program_name;    // prefix of every settings file name
    // What can always be made again (the text index): the settings folder when it is par/,
    // else the user's cache folder.
    QString cache_folder;
};

// Derived from the executable's full path. On Windows the prefix drops the last four characters
// (".exe"); elsewhere executables have no extension and the whole file name is the prefix.
ProgramPaths derive_paths(const QString &executable_path);

// The folders the program uses: derive_paths, with the settings folder that settings_folder_for
// chooses.
ProgramPaths program_paths(const QString &executable_path);

// The user's own folder for the program's settings (with a trailing separator); empty when the
// system has none.
QString user_config_folder();

// The user's own folder for what the program can make again (with a trailing separator); empty
// when the system has none.
QString user_cache_folder();

// par/ beside the executable when it exists (a portable installation); otherwise the user's
// configuration folder, as an installed program cannot write beside its executable.
QString settings_folder_for(const ProgramPaths &paths, const QString &config_folder);

// The setting that remembers the archive folder the user chose last.
inline const QString kArchiveFolderEnding = QStringLiteral("_archief.def");

// Where the program may find its archive, in the order they are tried.
struct ArchiveLookup {
    QString working_folder; // the folder the program was started in
    QString argument;       // a folder given on the command line; empty: none
    QString remembered;     // the folder the user chose last; empty: none
};

struct ArchiveChoice {
    enum class Source { WorkingFolder, Argument, Remembered, None };
    Source source = Source::None;
    // What the connection opens. Started in the archive, or with none found, it is the relative
    // path, so the designed behaviour holds; else the absolute path of the folder's database.
    QString database;
    QStringList looked_for; // the full paths of the databases tried, in order
};

// Takes the first folder of the lookup that holds the database. A folder from outside is only
// ever made an absolute path, so no name can turn into one of SQLite's URI file names.
ArchiveChoice choose_archive(const ArchiveLookup &lookup);

// The folder that holds a database's zemlo_db/, as the user chose it; empty for none.
QString archive_folder_of(const QString &database);

// The folder in the settings file that remembers it; empty when there is none.
QString read_remembered_archive(const QString &settings_file);
// Throws SettingsError when the file cannot be written.
void remember_archive(const QString &settings_file, const QString &folder);

} // namespace zemlo
