#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zemlo {

// An open-file dialog as the program asks for it.
struct FileDialogRequest {
    QString caption;
    QString folder;      // initial folder; empty: the dialog's own choice
    QStringList filters; // Qt name filters, e.g. "Zemlo-pdf (Zemlo*.pdf)"
    int selected_filter = 0;
    QString default_suffix; // without the dot
    bool multiple = false;  // several files at once
    bool folders = false;   // a folder instead of a file
};

// The pattern of "all files": "*.*" on Windows; elsewhere "*", as "*.*" would hide the many
// names without an extension (executables above all).
QString all_files_pattern();

// Every file dialog of the program goes through here. The chosen files, empty when cancelled.
QStringList open_files_dialog(QWidget *parent, const FileDialogRequest &request);

// One file; empty when cancelled.
QString open_file_dialog(QWidget *parent, const FileDialogRequest &request);

// Seam for tests: when set, it answers instead of a dialog being shown (empty list: cancelled).
void set_file_dialog_answer(std::function<QStringList(const FileDialogRequest &)> answer);

// Opens a file with the application the system associates with its type; failure is silent.
void open_with_default_application(const QString &path);

// Seam for tests: when set, it receives the path instead.
void set_default_application_sink(std::function<void(const QString &)> sink);

} // namespace zemlo
