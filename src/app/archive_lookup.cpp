/*
 * Settles which archive database the program opens, with or without a user to ask, and fills in a
 * PDF folder for an opened archive. Both look-ups put the remembered folder into the ArchiveLookup
 * and leave the search to choose_archive, which yields a database or the places it looked at. In
 * the asking look-up a newly chosen folder goes into that same field, so the next pass finds it by
 * the ordinary route. Failing to read or write the remembered folder is reported and does not stop
 * a look-up.
 */
#include "app/archive_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "archive/archive.h"
#include "archive/paths.h"
#include "archive/settings_format.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"

namespace zemlo {

QString remembered_archive_file(const ProgramPaths &paths) {
    // No separator is added, so settings_folder has to end in one.
    return paths.settings_folder + paths.program_name + kArchiveFolderEnding;
}

QString no_archive_found_text(const QStringList &looked_for) {
    QString text =
        QCoreApplication::translate("ArchiveLookup", "Geen Zemlo-archief gevonden. Gezocht naar:") +
        u'\n';
    for (const QString &path : looked_for)
        text += QStringLiteral("  ") + path + u'\n';
    return text;
}

QString no_archive_text(const QStringList &looked_for) {
    return no_archive_found_text(looked_for) + u'\n' +
           QCoreApplication::translate("ArchiveLookup",
                                       "Kies de archiefmap (de map met zemlo_db), of ga "
                                       "door zonder archief.");
}

QStringList no_archive_answers() {
    // The order counts: find_archive_database goes on to the folder dialog only on answer 0, and
    // takes 1 or -1 as going on without an archive.
    return {QCoreApplication::translate("ArchiveLookup", "Kies archiefmap…"),
            QCoreApplication::translate("ArchiveLookup", "Doorgaan")};
}

// A damaged setting costs only the folder it remembered.
static QString remembered_folder(const QString &remembered_file) {
    try {
        return read_remembered_archive(remembered_file);
    } catch (const std::exception &error) {
        report_error(error);
        return {};
    }
}

ArchiveChoice find_archive_without_asking(ArchiveLookup lookup, const QString &remembered_file) {
    lookup.remembered = remembered_folder(remembered_file);
    return choose_archive(lookup);
}

QString ask_archive_folder(QWidget *parent, const QString &start_folder) {
    FileDialogRequest request;
    request.caption =
        QCoreApplication::translate("ArchiveLookup", "Kies de archiefmap (de map met zemlo_db)");
    request.folder = start_folder;
    request.folders = true;
    return open_file_dialog(parent, request);
}

QString choose_other_archive(QWidget *parent, const QString &start_folder,
                             const QString &remembered_file) {
    const QString folder = ask_archive_folder(parent, start_folder);
    if (folder.isEmpty()) return {};
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // Only the chosen folder is filled in, so the other places of a look-up cannot answer for it.
    const ArchiveChoice choice = choose_archive({{}, {}, absolute});
    if (choice.source == ArchiveChoice::Source::None) {
        show_message(QCoreApplication::translate("ArchiveLookup",
                                                 "In %1 staat geen archief: de archiefmap is de "
                                                 "map met zemlo_db (en daarin zemlo_db.db).")
                         .arg(QDir::toNativeSeparators(absolute)));
        return {};
    }
    try {
        // Reached only once the folder proved to hold an archive, so a wrong choice leaves the
        // remembered one alone.
        remember_archive(remembered_file, absolute);
    } catch (const std::exception &error) {
        report_error(error); // this run still opens it
    }
    return choice.database;
}

QString find_archive_database(ArchiveLookup lookup, const QString &remembered_file) {
    lookup.remembered = remembered_folder(remembered_file);
    QStringList tried;
    for (;;) {
        const ArchiveChoice choice = choose_archive(lookup);
        if (choice.source != ArchiveChoice::Source::None) return choice.database;
        // The list grows over the passes: after A and B, choosing a folder that gives C shows A, B
        // and C, each once.
        for (const QString &path : choice.looked_for)
            if (!tried.contains(path)) tried << path;
        // Each place looked at lacks the file, so SQLite's word on it would add nothing.
        if (ask_choice(no_archive_text(tried), no_archive_answers()) != 0) return {};
        const QString folder = ask_archive_folder(nullptr, lookup.working_folder);
        // Cancelling the dialog leads back to the question, not out of the look-up.
        if (folder.isEmpty()) continue;
        // Asked again with this folder among the places looked at when it holds no archive.
        lookup.remembered = QFileInfo(folder).absoluteFilePath();
        if (choose_archive({{}, {}, lookup.remembered}).source == ArchiveChoice::Source::None)
            continue;
        try {
            // No return follows: the next pass finds the archive through lookup.remembered, even
            // when writing the file failed.
            remember_archive(remembered_file, lookup.remembered);
        } catch (const std::exception &error) {
            report_error(error);
        }
    }
}

void read_setup_file(Archive &archive) {
    Settings &settings = archive.settings();
    // An exception here also skips the fallback below.
    settings.apply_setup_file(archive.settings_file(kSetupFileEnding));
    if (!settings.setup().folder.trimmed().isEmpty()) return;
    // A setup that names no PDF folder (a new archive's) uses pdf/ beside the archive's zemlo_db/.
    const QFileInfo database(archive.DBconnect.DatabaseName);
    // For /a/zemlo_db/zemlo_db.db this gives /a/zemlo_db/../pdf, which cleanPath below turns into
    // /a/pdf.
    const QString beside = database.absoluteDir().absoluteFilePath(QStringLiteral("../pdf"));
    if (!database.exists() || !QFileInfo(beside).isDir()) return;
    const QString folder = QDir::cleanPath(beside) + u'/';
    settings.set_folder(QDir::toNativeSeparators(folder), folder);
}

} // namespace zemlo
