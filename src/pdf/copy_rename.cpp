/*
 * Copies the PDF files the user picks into the PDF folder, each under the name copy_target_name
 * gives it. The run is one loop on the calling thread: events are processed after each file and,
 * through the callback, after each copied chunk. Files whose copy failed are collected and listed
 * after the closing message.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/zemlo_index_01.h"
#include "pdf/copy_names.h"
#include "ui/dialogs.h"
#include "ui/error_report.h"

using namespace zemlo;

void Tzemlo_index_input::aanpasClick() {
    // The window stays responsive while copying; a second click then must not start a second run.
    static bool copying = false;
    if (copying) return;

    // This comes before the dialog, so the default folder stays set even when the user then
    // cancels.
    if (pdfplaats->text().isEmpty()) {
        const QString folder = QStringLiteral("zemlo_pdf") + QDir::separator();
        pdfplaats->setText(folder);
        archive_.pdf.pdf_folder = archive_.program_folder + folder;
    }

    FileDialogRequest dir_dialog;
    dir_dialog.caption = QStringLiteral("Kies de Zemlo-pdf's om te kopiëren en te hernoemen");
#ifdef Q_OS_WIN
    dir_dialog.folder = QStringLiteral("f:/zemlotmp");
#endif
    dir_dialog.filters = {QStringLiteral("Zemlo-pdf (Zemlo*.pdf)"),
                          QStringLiteral("Alle bestanden (%1)").arg(all_files_pattern())};
    dir_dialog.default_suffix = QStringLiteral("pdf");
    dir_dialog.multiple = true;
    const QStringList files = open_files_dialog(this, dir_dialog);
    if (files.isEmpty()) return;

    copying = true;
    // Clears the flag on every way out, an exception included; otherwise the button would do
    // nothing until the program restarts.
    const auto finished = qScopeGuard([] { copying = false; });

    const auto keep_responsive = [] { QCoreApplication::processEvents(); };
    verloop->setRange(0, int(files.size()));
    verloop->setValue(0);
    verloop->show();
    // A copy, because handlers run by processEvents could change the setting halfway, and one run
    // must end up in one folder.
    const QString target_folder = archive_.pdf.pdf_folder;
    QStringList failed;
    for (const QString &file : files) {
        const QString name = copy_target_name(QFileInfo(file).fileName());
        if (!name.isEmpty()) {
            const QString target = target_folder + name;
            // The exclusive create keeps any existing file, also one that appears meanwhile.
            if (!QFileInfo::exists(target) &&
                !copy_file_no_overwrite(file, target, keep_responsive))
                failed << QFileInfo(file).fileName();
        }
        // Skipped and failed files count too, so the bar reaches its end.
        verloop->setValue(verloop->value() + 1);
        keep_responsive();
    }
    show_message(QString::number(files.size()) +
                 QStringLiteral(" Zemlo-pdf's werden gekopieerd en hernoemd\n\nnaar\n\n") +
                 target_folder);
    // The count above is of the selected files; a copy that failed must not pass for done.
    if (!failed.isEmpty())
        show_message(QStringLiteral("Niet gekopieerd (fout bij het kopiëren naar %1):\n\n%2")
                         .arg(target_folder, failed.join(u'\n')));
    verloop->hide();
}
