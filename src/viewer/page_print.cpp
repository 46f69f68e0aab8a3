/*
 * Lets the user choose print settings, then paints each page onto the printer as a picture. Both
 * steps share one QPrinter: the dialog writes the settings into it, and printing takes the paper
 * size from it. The page range is a separate argument, so a range chosen in the dialog counts only
 * if the caller passes it on.
 */
#include "viewer/page_print.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPrintDialog>
#include <QPrinter>

namespace zemlo {

// A static inside a function exists from its first use, whatever the order of static
// initialisation. While it is empty the dialog is shown.
static std::function<bool(QPrinter &)> &print_answer() {
    static std::function<bool(QPrinter &)> answer;
    return answer;
}

void set_print_answer(std::function<bool(QPrinter &)> answer) {
    print_answer() = std::move(answer);
}

bool ask_print(QPrinter &printer, int page_count, QWidget *parent) {
    if (print_answer()) return print_answer()(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, page_count);
    dialog.setFromTo(printer.fromPage(), printer.toPage());
    return dialog.exec() == QDialog::Accepted;
}

bool print_pages(QPdfDocument &document, QPrinter &printer, int first, int last,
                 const QVector<fulltext::FieldPicture> &fields) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Pictures at 200 dots an inch: sharp on paper, and a page's picture stays a few megabytes.
    constexpr double kDotsPerPoint = 200.0 / 72.0;
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QRectF paper = printer.pageRect(QPrinter::DevicePixel);
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet.
        if (page > first) printer.newPage();
        // Pages count from 1 here and from 0 in the document. One of 595 by 842 points becomes
        // 1653 by 2339 pixels.
        const QSize size = (document.pagePointSize(page - 1) * kDotsPerPoint).toSize();
        const QImage picture = document.render(page - 1, size, options);
        QSizeF fitted = QSizeF(picture.size()).scaled(paper.size(), Qt::KeepAspectRatio);
        const QRectF place(
            QPointF((paper.width() - fitted.width()) / 2, (paper.height() - fitted.height()) / 2),
            fitted);
        painter.fillRect(place, Qt::white);
        painter.drawImage(place, picture);
        // Drawn after the picture, which would otherwise cover them.
        fulltext::draw_fields(painter, fields, page - 1, place);
    }
    return painter.end();
}

} // namespace zemlo
