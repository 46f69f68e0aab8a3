#pragma once
#include <QString>
#include <QVector>
#include <functional>

#include "fulltext/form_fields.h"

class QPdfDocument;
class QPrinter;
class QWidget;

namespace zemlo {

// The print dialog, its range set beforehand to the pages offered; false when cancelled.
bool ask_print(QPrinter &printer, int page_count, QWidget *parent);
// Seam for tests: when set, it answers instead of a dialog being shown; it may change the
// printer's settings as a user would in the dialog.
void set_print_answer(std::function<bool(QPrinter &)> answer);

// Prints pages (1-based, first to last) as the PDF library renders them, with their annotations
// and the pictures of their filled-in form fields, each fitted to the paper. False when the
// printer could not be started.
bool print_pages(QPdfDocument &document, QPrinter &printer, int first, int last,
                 const QVector<fulltext::FieldPicture> &fields = {});

} // namespace zemlo
