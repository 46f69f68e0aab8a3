/*
 * Works out the program's folders from its executable, and which archive to open. Settings live in
 * a folder beside the program when that exists, otherwise in the user's configuration folder, and
 * the cache follows that choice. The archive is looked for in up to three places in a fixed order,
 * the last being the folder that remember_archive stored.
 */
#include "archive/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "archive/settings_format.h"
#include "db/sql_lines.h"

namespace zemlo {

// An empty folder stays empty instead of becoming a bare separator, so the callers' isEmpty tests
// still work.
static QString with_separator(const QString &folder) {
    QString result = QDir::toNativeSeparators(folder);
    if (!result.isEmpty() && !result.endsWith(QDir::separator())) result += QDir::separator();
    return result;
}

ProgramPaths derive_paths(const QString &executable_path) {
    const QFileInfo info(executable_path);
    ProgramPaths paths;
    paths.program_folder = with_separator(info.absolutePath());
    paths.settings_folder = paths.program_folder + QStringLiteral("par") + QDir::separator();
    paths.cache_folder = paths.settings_folder;
#ifdef Q_OS_WIN
    // Cuts a four-character ending: "zemlo.exe" gives "zemlo". A shorter name gives an empty one.
    paths.program_name = info.fileName().chopped(qMin(4, int(info.fileName().size())));
#else
    paths.program_name = info.fileName();
#endif
    return paths;
}

QString user_config_folder() {
    return with_separator(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString user_cache_folder() {
    return with_separator(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString settings_folder_for(const ProgramPaths &paths, const QString &config_folder) {
    // An existing folder beside the program wins; it also serves when the user has no
    // configuration folder.
    if (QFileInfo(paths.settings_folder).isDir() || config_folder.isEmpty())
        return paths.settings_folder;
    return with_separator(config_folder);
}

ProgramPaths program_paths(const QString &executable_path) {
    ProgramPaths paths = derive_paths(executable_path);
    const QString portable = paths.settings_folder;
    paths.settings_folder = settings_folder_for(paths, user_config_folder());
    const QString cache = user_cache_folder();
    // Compared with the folder from before the choice: if the settings stayed beside the program,
    // the cache does too.
    paths.cache_folder =
        paths.settings_folder == portable || cache.isEmpty() ? paths.settings_folder : cache;
    return paths;
}

// Qt reads a leading ':' as one of its resources; a folder from outside is a folder all the same.
static QString absolute_folder(const QString &folder) {
    if (!folder.startsWith(u':') && QDir::isAbsolutePath(folder)) return QDir::cleanPath(folder);
    // With /home/a as the current folder, ":arch" becomes "/home/a/:arch".
    return QDir::cleanPath(QDir::currentPath() + u'/' + folder);
}

ArchiveChoice choose_archive(const ArchiveLookup &lookup) {
    ArchiveChoice choice;
    // The order is the priority. The folders are held by reference, which is fine while `lookup`
    // lives.
    const struct {
        const QString &folder;
        ArchiveChoice::Source source;
    } candidates[] = {{lookup.working_folder, ArchiveChoice::Source::WorkingFolder},
                      {lookup.argument, ArchiveChoice::Source::Argument},
                      {lookup.remembered, ArchiveChoice::Source::Remembered}};
    for (const auto &candidate : candidates) {
        if (candidate.folder.isEmpty()) continue;
        const QString database = absolute_folder(candidate.folder) + u'/' + sql::kDatabaseName;
        // Noted before the test, so the list also names the places where nothing was found.
        choice.looked_for << QDir::toNativeSeparators(database);
        if (!QFileInfo(database).isFile()) continue;
        choice.source = candidate.source;
        choice.database = candidate.source == ArchiveChoice::Source::WorkingFolder
                              ? sql::kDatabaseName
                              : QDir::toNativeSeparators(database);
        return choice;
    }
    // Nothing found: the bare name is still filled in, so `database` alone does not tell success;
    // `source` keeps its initial value.
    choice.database = sql::kDatabaseName;
    return choice;
}

// Goes up two levels, from the file to its folder to the archive: /data/arch/db/file gives
// /data/arch.
QString archive_folder_of(const QString &database) {
    if (database.isEmpty()) return {};
    const QString db_folder = QFileInfo(database).absolutePath();
    return QDir::toNativeSeparators(QFileInfo(db_folder).absolutePath());
}

QString read_remembered_archive(const QString &settings_file) {
    if (!QFileInfo(settings_file).isFile()) return {};
    // An empty file gives an empty string, which choose_archive skips.
    return read_settings_file(settings_file).value(0);
}

// Writes the folder as the only entry, the one read_remembered_archive takes.
void remember_archive(const QString &settings_file, const QString &folder) {
    write_settings_file(settings_file, {QDir::toNativeSeparators(folder)});
}

} // namespace zemlo
