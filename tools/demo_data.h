#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Deterministic demo data: an index database with covers, vocabularies, forum mentions and
// shooting days, a folder of PDFs laid out as magazine pages, and the setup file that points the
// program at them.
namespace zemlo::demo {

struct DemoOptions {
    int issues = 120; // regular issues Zemlo 1 .. Zemlo N
    int specials = 3; // Special 1 .. Special K
    int entries = 0;  // 0: 15..35 entries per issue; otherwise this total spread over all issues
    bool pdfs = true; // write magazine PDFs for about 9 issues in 10
    // The most pages a PDF has; fewer make a quicker demo (tests), the database stays the same.
    int pdf_pages = 60;
    quint32 seed = 25;
};

struct DemoResult {
    QString database_path; // absolute
    QString pdf_folder;    // absolute, ends with '/'; only created when pdfs is on
    int issue_count = 0;   // regular issues plus specials
    int entry_count = 0;
    QStringList issues_with_pdf; // issue names whose PDF file exists, in publication order
    // The text on the pages of each PDF written, by file name: element i is page i + 1, its
    // lines as drawn joined by line feeds (the issue's name first, the page number last). Page 1
    // is the cover. Page 2 welcomes the reader with "fotografie" broken over two lines as "foto-"
    // and "grafie" (kBrokenWord, on page kBrokenWordPage of every PDF of two pages or more, and
    // nowhere else); each later page holds the title of every entry on it (an entry's first page
    // also its description) with columns of Dutch sentences with accented words (café, ideeën,
    // één, reünie, België, ...), headings and photo captions, drawn from the seed; a page
    // without an entry is an advertisement. The pages keep each word in one form ("beeld" never
    // beside "beelden") but where the entries' own titles and descriptions bring two.
    QHash<QString, QStringList> page_texts;
};

inline constexpr const char *kBrokenWord = "fotografie";
inline constexpr int kBrokenWordPage = 2;

// Limits that keep zemlo_id sortable as text (four-digit years) and runs finite.
inline constexpr int kMaxIssues = 9999;
inline constexpr int kMaxSpecials = 999;
inline constexpr int kMaxEntries = 10'000'000;
inline constexpr int kMaxPdfPages = 60;

// Writes <folder>/zemlo_db/zemlo_db.db (replacing an existing one), <folder>/pdf/ (when pdfs),
// <folder>/par/ (empty). The database depends only on the seed and the counts, never on pdfs
// or pdf_pages. Needs a QGuiApplication (fonts for covers and PDFs). Throws std::runtime_error on
// failure or on options out of range.
DemoResult write_demo(const QString &folder, const DemoOptions &options = {});

// Writes the setup file <settings_folder>/<program_name>zemlo_parameters.def with the PDF folder
// (made absolute, ending with '/'), no reader, empty templates and PDFs marked available.
// Creates settings_folder when missing. An existing setup file holds a user's settings: it is
// replaced only when `replace` says so. Throws std::runtime_error on failure or when the file
// exists and is kept.
void write_setup_file(const QString &settings_folder, const QString &program_name,
                      const QString &pdf_folder, bool replace = false);

// The vocabularies stored in zemlo_tag and zemlo_auteur; every list item comes from them.
QStringList keyword_vocabulary();
QStringList author_vocabulary();

} // namespace zemlo::demo
