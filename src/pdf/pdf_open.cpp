#include <QDesktopServices>
#include <QUrl>

#include "app/globals.h"
#include "app/zemlo_index_01.h"
#include "pdf/pdf_names.h"

using namespace zemlo;

void Tzemlo_index_input::get_pdf(const QString &issue_name, const QString &page)
{
    Q_UNUSED(page);
    if (!issue_pdf_available(issue_name))
        return;
    const QString file = pdf_file_name(issue_name);
    if (file.isEmpty())
        return;
    const QString path = pdf_folder + file;
    if (pdf_reader_path.trimmed().isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
