/*
 * Reads the issues with their stored cover bytes in one pass, then the authors and keywords, and
 * decodes a cover only when a page asks for it. Decoded covers and failed decodes are remembered
 * by position in the Issue list, so whatever replaces the list has to forget them too. PDF
 * availability is a flag on each issue, refreshed after loading, after a change of folder in the
 * settings and after changes on disk. Those later checks emit issuesChanged only when some flag
 * really flipped.
 */
#include "archive/archive.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "archive/cover_blob.h"
#include "archive/pdf_names.h"
#include "archive/prefix_files.h"
#include "archive/sorted_list.h"
#include "db/sql_lines.h"

namespace zemlo {

// Only names the database; init_coverlist opens it. Watching begins when the settings report a
// changed folder.
Archive::Archive(const ProgramPaths &paths, const QString &database, QObject *parent)
    : QObject(parent), paths_(paths), settings_(paths.program_folder) {
    DBconnect.DatabaseName = database;
    connect(&settings_, &Settings::updated, this, [this](bool folder_changed) {
        if (!folder_changed) return;
        watch_pdf_folder();
        check_pdfs();
    });
    pdf_folder_settle_.setSingleShot(true);
    // Each directory change restarts this single-shot timer: changes at 0, 100 and 200 ms give one
    // check, at 500 ms.
    pdf_folder_settle_.setInterval(300);
    connect(&pdf_folder_settle_, &QTimer::timeout, this, [this] { check_pdfs(); });
    connect(&pdf_folder_watch_, &QFileSystemWatcher::directoryChanged, &pdf_folder_settle_,
            qOverload<>(&QTimer::start));
}

void Archive::watch_pdf_folder() {
    // The old folder is dropped first, so at most one is watched; a blank or missing folder leaves
    // none. Qt warns when asked to remove an empty list, hence the test.
    if (!pdf_folder_watch_.directories().isEmpty())
        pdf_folder_watch_.removePaths(pdf_folder_watch_.directories());
    const QString folder = pdf().pdf_folder;
    if (!folder.trimmed().isEmpty() && QFileInfo(folder).isDir()) pdf_folder_watch_.addPath(folder);
}

void Archive::clear_issues() {
    issues_.clear();
    author_list_.clear();
    tag_list_.clear();
    forget_covers();
}

// An index kept past a change of list would show another issue's cover, or refuse one that does
// decode.
void Archive::forget_covers() {
    covers_.clear();
    undecodable_.clear();
}

void Archive::init_coverlist() {
    clear_issues();
    // Declared before `scope`, so destroyed after it: listeners are told last, on the early return
    // and when an error is thrown as well.
    const auto told = qScopeGuard([this] { emit issuesChanged(); });
    // Without an archive SQLite would make an empty database of no name and report its tables.
    if (!has_database()) return;
    const ConnectionScope scope(DBconnect);
    DBconnect.Open();

    cover_Query.Close();
    cover_Query.SQL = sql::cover_lines();
    cover_Query.Open();
    if (cover_Query.hasRows()) {
        const int picture = cover_Query.requireField(QStringLiteral("zemlo_cover"));
        const int name = cover_Query.requireField(QStringLiteral("zemlo_naam"));
        // Covers are decoded as they come in sight: a start shows a screen of them, not all.
        qint64 blob_bytes = 0;
        for (cover_Query.First(); !cover_Query.Eof(); cover_Query.Next()) {
            Issue issue;
            if (blob_bytes < CoverBlobBudget) {
                issue.cover_blob = cover_Query.asBlob(picture);
                blob_bytes += issue.cover_blob.size();
                // The cover that crosses the budget is dropped but stays counted, which ends
                // reading for the rows after it. With 60 MiB kept, a cover of 5 MiB makes 65: it
                // is cleared, and later issues get their names only.
                if (blob_bytes > CoverBlobBudget) issue.cover_blob.clear();
            }
            issue.name = cover_Query.asText(name);
            issues_.append(std::move(issue));
        }
    }
    cover_Query.Close();
    // The quiet form, because the guard above already emits the signal once the lists are
    // complete.
    check_pdfs_quietly();

    // Needs the open connection. The values pass through sorted_unique, so the order of the rows
    // does not matter to the list.
    const auto load_list = [](DbQuery &query, const QStringList &lines, const QString &column,
                              QStringList &list) {
        query.Close();
        query.SQL = lines;
        query.Open();
        QStringList values;
        if (query.hasRows()) {
            const int field = query.requireField(column);
            for (query.First(); !query.Eof(); query.Next())
                values << query.asText(field);
        }
        query.Close();
        list = sorted_unique(values);
    };
    load_list(auteur_query, sql::auteur_lines(), QStringLiteral("zemlo_auteur"), author_list_);
    load_list(tag_Query, sql::tag_lines(), QStringLiteral("zemlo_tag"), tag_list_);
    DBconnect.Close();
}

// Refreshes the flag of every issue. A PDF counts under the plain issue name or under the name
// pdf_file_name makes of it; the first one found is enough.
bool Archive::check_pdfs_quietly() {
    bool changed = false;
    const PrefixFiles pdfs(pdf().pdf_folder);
    for (Issue &issue : issues_) {
        bool available = false;
        for (const QString &candidate :
             {issue.name + QStringLiteral(".pdf"), pdf_file_name(issue.name)}) {
            if (pdfs.isFile(candidate)) {
                available = true;
                break;
            }
        }
        changed = changed || available != issue.pdf_available;
        issue.pdf_available = available;
    }
    return changed;
}

// Takes the PDF flags as the caller set them and leaves the author and keyword lists alone.
void Archive::set_issues(QVector<Issue> issues) {
    issues_ = std::move(issues);
    forget_covers();
    emit issuesChanged();
}

void Archive::check_pdfs() {
    if (check_pdfs_quietly()) emit issuesChanged();
}

QString Archive::issue_name(int index) const {
    return index >= 0 && index < issues_.size() ? issues_[index].name : QString();
}

int Archive::issue_index(const QString &name) const {
    for (int i = 0; i < issues_.size(); ++i)
        if (issues_[i].name == name) return i;
    return -1;
}

bool Archive::issue_pdf_available(const QString &name) const {
    for (int i = int(issues_.size()) - 1; i >= 0; --i)
        if (issues_[i].name == name) return issues_[i].pdf_available;
    return false;
}

QPixmap Archive::cover_pixmap(int index) const {
    if (index < 0 || index >= issues_.size() || undecodable_.contains(index)) return {};
    // Handed out as a copy, since a later insert may delete the kept object. QPixmap shares its
    // data, so this is cheap.
    if (const QPixmap *kept = covers_.object(index)) return *kept;
    QImage image = decode_cover_blob(issues_[index].cover_blob);
    if (image.isNull()) {
        undecodable_.insert(index);
        return {};
    }
    QPixmap cover = QPixmap::fromImage(std::move(image));
    // Set at each decode because the budget is a public field that can change; lowering it evicts
    // covers here.
    covers_.setMaxCost(qMax<qint64>(0, CoverMemoryBudget));
    // A cover of 110 x 150 at 32 bits costs 66,000 bytes. The minimum of 1 keeps depths below 8
    // bits from costing nothing.
    const qint64 bytes = qint64(cover.width()) * cover.height() * qMax(1, cover.depth() / 8);
    // Past the budget it is shown all the same, only not kept.
    covers_.insert(index, new QPixmap(cover), bytes);
    return cover;
}

// A start before the list is clamped without moving the end: first -3 and count 5 decode entries 0
// and 1.
void Archive::decode_covers(int first, int count) const {
    for (int index = qMax(0, first); index < first + count && index < issues_.size(); ++index)
        if (!covers_.contains(index)) cover_pixmap(index);
}

QString Archive::settings_file(const QString &ending) const {
    return paths_.settings_folder + paths_.program_name + ending;
}

QString Archive::cache_file(const QString &ending) const {
    return (paths_.cache_folder.isEmpty() ? paths_.settings_folder : paths_.cache_folder) +
           paths_.program_name + ending;
}

} // namespace zemlo
