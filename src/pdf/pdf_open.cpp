#include "pdf/pdf_open.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <limits>
#include <stdexcept>

#include "archive/archive.h"
#include "archive/pdf_names.h"
#include "archive/settings_format.h"
#include "pdf/reader_command.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"

using namespace zemlo;

namespace zemlo {

void start_pdf_reader(const QString &executable, const QString &pdf_path, const QString &page,
                      const QString &without_page, const QString &with_page) {
    const QStringList words = reader_words(without_page, with_page, page);
    QProcess process;
    process.setProgram(executable);
#ifdef Q_OS_WIN
    if (is_batch_reader(executable))
        throw std::runtime_error(
            QCoreApplication::translate(
                "PdfOpen", "De PDF-lezer \"%1\" is een batchbestand (.bat of .cmd) en wordt niet "
                           "gestart; kies het programma van de PDF-lezer zelf")
                .arg(executable)
                .toStdString());
    // The reader gets exactly this command line, not one quoted again by Qt.
    QString command_line = windows_command_line(executable, words, pdf_path);
    process.setCreateProcessArgumentsModifier(
        [command_line](QProcess::CreateProcessArguments *arguments) mutable {
            arguments->arguments = reinterpret_cast<wchar_t *>(command_line.data());
        });
#else
    process.setArguments(reader_arguments(words, pdf_path));
#endif
    if (!process.startDetached())
        throw std::runtime_error(QCoreApplication::translate(
                                     "PdfOpen", "De PDF-lezer \"%1\" kon niet gestart worden: %2")
                                     .arg(executable, process_error_text(process.errorString()))
                                     .toStdString());
}

PdfOpener::PdfOpener(Archive &archive, QObject *parent) : QObject(parent), archive_(archive) {}

// `page` is the page as given (for the reader's templates), `digits` the same cleaned.
PdfOpened PdfOpener::open_path(const QString &path, const QString &title, const QString &page,
                               const QString &digits) {
    const PdfSettings &pdf = archive_.pdf();
    emit note(digits == QStringLiteral("0")
                  ? QCoreApplication::translate("PdfOpen", "%1 wordt geopend").arg(title)
                  : QCoreApplication::translate("PdfOpen", "%1 wordt geopend op pagina %2")
                        .arg(title, digits));
    if (pdf.builtin_view && view_) {
        bool fits = false;
        const int number = digits.toInt(&fits);
        // Digits beyond any int still name a page past the last.
        view_->show_pdf(path, title, fits ? number : std::numeric_limits<int>::max());
        return PdfOpened::InView;
    }
    if (!pdf.pdf_reader_path.trimmed().isEmpty()) {
        start_pdf_reader(pdf.pdf_reader_path, path, page, pdf.without_page, pdf.with_page);
        return PdfOpened::InReader;
    }
    open_with_default_application(path);
    return PdfOpened::InReader;
}

void PdfOpener::get_pdf(const QString &issue_name, const QString &page) {
    if (!archive_.pdf().pdf_ok) return;
    // A PDF put in the folder a moment ago counts before the folder's watch has told.
    if (!archive_.issue_pdf_available(issue_name)) archive_.check_pdfs();
    if (!archive_.issue_pdf_available(issue_name)) {
        show_message(QCoreApplication::translate("PdfOpen", "De PDF van %1 staat niet in de "
                                                            "PDF-map (%2).")
                         .arg(issue_name, QDir::toNativeSeparators(archive_.pdf().pdf_folder)));
        return;
    }
    // The name comes from the database: it must stay a file in the PDF folder, never a path.
    const QString file = pdf_file_in_folder(issue_name);
    if (file.isEmpty()) return;
    open_path(archive_.pdf().pdf_folder + file, issue_name, page, clean_page_text(page));
}

PdfOpened PdfOpener::open_pdf_file(const QString &file, const QString &title, int page) {
    // A name from the index file must stay a file in the PDF folder, never a path.
    if (file.isEmpty() || file.contains(u'/') || file.contains(u'\\') ||
        file == QStringLiteral(".."))
        return PdfOpened::Nothing;
    const QString text = QString::number(qMax(0, page));
    return open_path(archive_.pdf().pdf_folder + file, title, text, text);
}

void PdfOpener::open_entry(const QString &issue_name, const QString &page) {
    if (entry_sink_)
        entry_sink_(issue_name, page);
    else
        get_pdf(issue_name, page);
}

} // namespace zemlo
