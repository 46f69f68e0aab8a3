#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "db/db.h"

namespace zemlo {

// Where the PDFs lie and how the reader opens them, as the setup page and the setup file set them.
struct PdfSettings {
    QString pdf_folder;       // resolved; used as a plain prefix
    QString pdf_reader_path;  // resolved; empty: the system's default application
    QString without_page;     // reader template without a page
    QString with_page;        // reader template with a page ("#" stands for it)
    bool pdf_ok = true;       // the PDFs are available
    bool builtin_view = true; // the program's own view opens them; a new installation has it
};

// The open archive: the one connection to its database, the Issue list read from it, the PDF
// settings and the program's folders. The main window makes it once and hands it to every page
// and window.
class Archive {
  public:
    explicit Archive(const QString &executable_path);
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    DbConnection DBconnect;
    DbTransaction cover_Transaction{DBconnect};

    // The Issue list: parallel lists, newest issue first, loaded once at start.
    QStringList issue_names;
    QVector<QImage> cover_pictures;
    QVector<bool> pdf_available;
    int cover_count = 0;
    QStringList author_list; // sorted, no duplicates (ignoring case)
    QStringList tag_list;

    // Empties the Issue list and the lists of authors and keywords.
    void clear_issues();
    // Exact, case-sensitive look-up; the last occurrence of a name decides.
    bool issue_pdf_available(const QString &name) const;
    // The cover of Issue list entry `index` as a pixmap, converted once and kept for the run.
    const QPixmap &cover_pixmap(int index) const;

    PdfSettings pdf;
    // Shows a PDF in the program's own view at a page (0: the first); set by the window that owns
    // the view, so the pages open it without knowing that window.
    std::function<void(const QString &path, const QString &issue_name, int page)> open_in_view;
    // Tells the user briefly what an open did; set by the main window.
    std::function<void(const QString &note)> note_open;

    QString program_folder;  // ends with a separator
    QString settings_folder; // program_folder + "par/"
    QString program_name;    // prefix of every settings file name
    // settings_folder + program_name + ending.
    QString settings_file(const QString &ending) const;

  private:
    mutable QVector<QPixmap> pixmaps_;
};

} // namespace zemlo
