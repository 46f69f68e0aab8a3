#pragma once
#include <QByteArray>
#include <QCache>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include "archive/paths.h"
#include "archive/settings.h"
#include "db/db.h"

namespace zemlo {

// An issue of the Issue list.
struct Issue {
    QString name;
    QByteArray cover_blob; // the cover as stored; Archive::cover_pixmap decodes it
    bool pdf_available = false;
};

// The open archive: the one connection to its database, the Issue list and the keyword and author
// lists read from it, the PDF settings and the program's folders. The main window makes it once
// and hands it to every page and window, which read it and follow its signals.
class Archive : public QObject {
    Q_OBJECT
  public:
    // `database`: the file the connection opens.
    Archive(const ProgramPaths &paths, const QString &database, QObject *parent = nullptr);
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    DbConnection DBconnect;
    DbTransaction cover_Transaction{DBconnect};
    DbQuery cover_Query{DBconnect}, auteur_query{DBconnect}, tag_Query{DBconnect};

    // What the decoded covers kept at one time may take: a cover is read at most 110 x 150
    // (66 kB), so this holds some 700 of them, many screens full. Past it the covers used
    // longest ago make room, and are decoded again when they are shown again.
    qint64 CoverMemoryBudget = 48 * 1024 * 1024;
    // What the stored covers kept with the Issue list may take, some 6,000 covers of 10 kB; past
    // it an issue is listed with its name alone, so a crafted archive cannot exhaust memory.
    qint64 CoverBlobBudget = 64 * 1024 * 1024;

    // Loads the Issue list (names, covers, PDF availability) and the author and keyword lists,
    // newest issue first. An error stops it where it happened; what was read stays. Tells
    // issuesChanged either way.
    void init_coverlist();
    // False when the program runs without an archive: nothing is then read.
    bool has_database() const { return !DBconnect.DatabaseName.isEmpty(); }
    // Empties the Issue list and the lists of authors and keywords.
    void clear_issues();
    // Looks again which issues have their PDF in the PDF folder.
    void check_pdfs();
    // An Issue list made elsewhere; tells issuesChanged.
    void set_issues(QVector<Issue> issues);

    const QVector<Issue> &issues() const { return issues_; }
    int cover_count() const { return int(issues_.size()); }
    // Empty when out of range.
    QString issue_name(int index) const;
    // The first issue of that exact name; -1 when there is none.
    int issue_index(const QString &name) const;
    // Exact, case-sensitive look-up; the last occurrence of a name decides.
    bool issue_pdf_available(const QString &name) const;
    // The cover of Issue list entry `index`, decoded when it is first asked for and kept while
    // the budget allows; null when there is none or it does not decode.
    QPixmap cover_pixmap(int index) const;
    // Decodes the covers of entries [first, first + count) that are not kept yet, so that they are
    // at hand when they come in sight.
    void decode_covers(int first, int count) const;
    // The decoded covers kept now, and the bytes they take.
    int decoded_cover_count() const { return int(covers_.size()); }
    qint64 decoded_cover_bytes() const { return covers_.totalCost(); }
    const QStringList &author_list() const { return author_list_; } // sorted, no duplicates
    const QStringList &tag_list() const { return tag_list_; }

    Settings &settings() { return settings_; }
    const Settings &settings() const { return settings_; }
    const PdfSettings &pdf() const { return settings_.pdf(); }

    const QString &program_folder() const { return paths_.program_folder; } // ends with a separator
    const QString &settings_folder() const { return paths_.settings_folder; }
    const QString &program_name() const { return paths_.program_name; } // settings files' prefix
    // settings_folder + program_name + ending.
    QString settings_file(const QString &ending) const;
    // cache_folder + program_name + ending.
    QString cache_file(const QString &ending) const;

  signals:
    // The Issue list was loaded or emptied, or its PDFs' availability changed.
    void issuesChanged();

  private:
    // True when an issue's availability changed.
    bool check_pdfs_quietly();
    // The PDF folder is watched, so that PDFs added or taken away while the program runs count.
    void watch_pdf_folder();

    ProgramPaths paths_;
    Settings settings_;
    QFileSystemWatcher pdf_folder_watch_;
    QTimer pdf_folder_settle_; // a copy of many files is looked at once, when it has ended
    QVector<Issue> issues_;
    QStringList author_list_, tag_list_;
    void forget_covers();
    // The decoded covers by Issue list index, at their size in bytes.
    mutable QCache<int, QPixmap> covers_;
    mutable QSet<int> undecodable_; // not tried again
};

} // namespace zemlo
