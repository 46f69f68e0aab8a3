#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace zemlo {

class Archive;

// The program's own view of a PDF, as opening needs it; the window that owns the view gives it.
class PdfView {
  public:
    virtual ~PdfView() = default;
    // Shows the PDF at a page (1-based; 0: the first), `title` naming it.
    virtual void show_pdf(const QString &path, const QString &title, int page) = 0;
};

// Where an open went.
enum class PdfOpened { Nothing, InView, InReader };

// Opens PDFs at a page, as the PDF settings say at that moment: in the program's own view when
// they choose it, else with the reader and its templates when a reader is set, else with the
// system's default application.
class PdfOpener : public QObject {
    Q_OBJECT
  public:
    explicit PdfOpener(Archive &archive, QObject *parent = nullptr);

    // Without a view the reader opens what the view would.
    void set_view(PdfView *view) { view_ = view; }

    // An issue's PDF at a page ("0": without a page). Nothing happens for an issue whose PDF is
    // not available. Throws std::runtime_error when the reader cannot be started.
    void get_pdf(const QString &issue_name, const QString &page);
    // As get_pdf, for a file of the PDF folder by its name (the file of no issue too) at a page
    // (1-based; 0: without a page); `title` names it in the built-in view and in the note. Nothing
    // happens for a name that reaches out of the folder.
    PdfOpened open_pdf_file(const QString &file, const QString &title, int page);
    // An index entry chosen in a grid: get_pdf, or the sink when one is set.
    void open_entry(const QString &issue_name, const QString &page);
    // Seam for tests: takes the issue name and page of every entry chosen instead.
    void set_entry_sink(std::function<void(const QString &issue_name, const QString &page)> sink) {
        entry_sink_ = std::move(sink);
    }

  signals:
    // What an open did, briefly, for the status bar.
    void note(const QString &text);

  private:
    PdfOpened open_path(const QString &path, const QString &title, const QString &page,
                        const QString &digits);

    Archive &archive_;
    PdfView *view_ = nullptr;
    std::function<void(const QString &, const QString &)> entry_sink_;
};

// Starts the reader on a PDF at a page with the words of the templates.
void start_pdf_reader(const QString &executable, const QString &pdf_path, const QString &page,
                      const QString &without_page, const QString &with_page);

} // namespace zemlo
