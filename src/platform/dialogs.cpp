/*
 * Asks the user for files or a folder through Qt's file dialog, and hands a path to the desktop to
 * open. Both routes first look at a replaceable function held here; when one is set it takes the
 * call, and no dialog or desktop service is used. The single-file call goes through the multi-file
 * one, so one replacement covers both.
 */
#include "platform/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace zemlo {

// Built at the first call, so it can be set even during another file's static initialisation.
// Setting an empty function brings the real dialog back.
static std::function<QStringList(const FileDialogRequest &)> &dialog_answer() {
    static std::function<QStringList(const FileDialogRequest &)> answer;
    return answer;
}

static std::function<void(const QString &)> &default_application_sink() {
    static std::function<void(const QString &)> sink;
    return sink;
}

void set_file_dialog_answer(std::function<QStringList(const FileDialogRequest &)> answer) {
    dialog_answer() = std::move(answer);
}

void set_default_application_sink(std::function<void(const QString &)> sink) {
    default_application_sink() = std::move(sink);
}

QString all_files_pattern() {
#ifdef Q_OS_WIN
    return QStringLiteral("*.*");
#else
    return QStringLiteral("*");
#endif
}

QStringList open_files_dialog(QWidget *parent, const FileDialogRequest &request) {
    if (dialog_answer()) return dialog_answer()(request);
    QFileDialog dialog(parent, request.caption, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A folder request wins over multiple: with both set, one directory is asked for.
    dialog.setFileMode(request.folders    ? QFileDialog::Directory
                       : request.multiple ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setSizeGripEnabled(true);
    // A folder dialog's type box already says "folders"; filters would empty it.
    if (!request.folders) {
        dialog.setNameFilters(request.filters);
        // An index outside the list is passed over: with two filters, 2 selects nothing here.
        if (request.selected_filter >= 0 && request.selected_filter < request.filters.size())
            dialog.selectNameFilter(request.filters[request.selected_filter]);
    }
    dialog.setDefaultSuffix(request.default_suffix);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QString open_file_dialog(QWidget *parent, const FileDialogRequest &request) {
    FileDialogRequest one = request;
    one.multiple = false;
    const QStringList files = open_files_dialog(parent, one);
    // For the empty list of a cancelled dialog, value(0) gives a null string, where files[0] would
    // read past the end.
    return files.value(0);
}

void open_with_default_application(const QString &path) {
    if (default_application_sink()) {
        default_application_sink()(path);
        return;
    }
    // fromLocalFile keeps a # as part of the name; parsed as a URL, "a#2.pdf" would be split at
    // it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zemlo
