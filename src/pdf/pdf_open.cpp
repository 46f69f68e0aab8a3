#include "pdf/pdf_open.h"

#include <QProcess>
#include <QRandomGenerator>
#include <stdexcept>

#include "app/globals.h"
#include "app/zemlo_index_01.h"
#include "pdf/pdf_names.h"
#include "pdf/reader_command.h"
#include "ui/dialogs.h"

using namespace zemlo;

namespace zemlo {

void start_pdf_reader(const QString &executable, const QString &pdf_path, const QString &page) {
    if (!zemlo_index_input) return;
    const QStringList words = reader_words(zemlo_index_input->pdf_zonder_pagina->text(),
                                           zemlo_index_input->pdf_met_pagina->text(), page);
    QProcess process;
    process.setProgram(executable);
#ifdef Q_OS_WIN
    if (is_batch_reader(executable))
        throw std::runtime_error(
            QStringLiteral("De PDF-lezer \"%1\" is een batchbestand (.bat of .cmd) en wordt niet "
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
        throw std::runtime_error(QStringLiteral("De PDF-lezer \"%1\" kon niet gestart worden: %2")
                                     .arg(executable, process.errorString())
                                     .toStdString());
}

} // namespace zemlo

void Tzemlo_index_input::get_pdf(const QString &issue_name, const QString &page) {
    if (!issue_pdf_available(issue_name)) return;
    const QString file = pdf_file_name(issue_name);
    // The name comes from the database: it must stay a file in the PDF folder, never a path.
    if (file.isEmpty() || file.contains(u'/') || file.contains(u'\\')) return;
    const QString path = pdf_folder + file;
    if (!pdf_reader_path.trimmed().isEmpty())
        start_pdf_reader(pdf_reader_path, path, page);
    else
        open_with_default_application(path);
}

void Tzemlo_index_input::test_pdf_readerClick() {
    if (!issue_names.isEmpty())
        get_pdf(issue_names[QRandomGenerator::global()->bounded(int(issue_names.size()))],
                QStringLiteral("0"));
}

void Tzemlo_index_input::test_pdf_reader_paginaClick() {
    if (!issue_names.isEmpty())
        get_pdf(issue_names[QRandomGenerator::global()->bounded(int(issue_names.size()))],
                QStringLiteral("10"));
}
