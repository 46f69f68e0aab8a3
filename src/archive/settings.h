#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "archive/settings_format.h"

namespace zemlo {

// Where the PDFs lie and how the reader opens them, as they are used.
struct PdfSettings {
    QString pdf_folder;       // resolved; used as a plain prefix
    QString pdf_reader_path;  // resolved; empty: the system's default application
    QString without_page;     // reader template without a page
    QString with_page;        // reader template with a page ("#" stands for it)
    bool pdf_ok = true;       // the PDFs are available
    bool builtin_view = true; // the program's own view opens them; a new installation has it
    friend bool operator==(const PdfSettings &, const PdfSettings &) = default;
};

// The PDF settings: as the setup file keeps them and the page Setup shows them, and resolved
// against the program folder for use. Every change is told, so whatever uses them follows at once.
class Settings : public QObject {
    Q_OBJECT
  public:
    explicit Settings(const QString &program_folder, QObject *parent = nullptr);

    // As stored and shown: the folder and the reader as typed.
    const SetupValues &setup() const { return setup_; }
    const PdfSettings &pdf() const { return pdf_; }

    // Takes the values, the folder and the reader resolved against the program folder.
    void set_setup(const SetupValues &values);
    // The folder or the reader as a dialog chose it: shown as `text`, used as `resolved`.
    void set_folder(const QString &text, const QString &resolved);
    void set_reader(const QString &text, const QString &resolved);
    void set_templates(const QString &without_page, const QString &with_page);
    void set_pdf_ok(bool available);
    void set_builtin_view(bool builtin);
    // A new installation's settings.
    void reset();

    // Reads the setup file's lines in order; a damaged line throws, and the values before it hold.
    void apply_setup_lines(const QStringList &lines);
    // The setup file when it exists.
    void apply_setup_file(const QString &path);

  signals:
    // Something changed; `folder_changed` when the PDF folder did.
    void updated(bool folder_changed);

  private:
    void take(const SetupValues &setup, const PdfSettings &pdf);

    QString program_folder_;
    SetupValues setup_;
    PdfSettings pdf_;
};

} // namespace zemlo
