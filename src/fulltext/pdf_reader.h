#pragma once
#include <QRectF>
#include <QString>
#include <QVector>

#include "fulltext/form_fields.h"
#include "fulltext/page_text.h"

// Reading a PDF's text with Poppler: the words of each page as they stand on it, and the text of
// its form fields and annotations. Only the text reader process (and its tests) links it.
namespace zemlo::fulltext {

// Reads every page's text, in this process; never follows anything but a regular file. A file
// that needs more memory than the process may take is TooLarge.
PdfText read_pdf_text(const QString &path);

// Draws every visible form field of a file as Poppler draws it, with what it holds, in this
// process; none for a file without a form or one that does not open with `password`. Fields
// past kFieldPixels in all are left out.
QVector<FieldPicture> read_form_pictures(const QString &path, const QByteArray &password);

// A word as Poppler finds it on a page, in reading order.
struct PlacedWord {
    QString text;
    QRectF box; // points, y downwards
    bool space_after = false;
    bool line_goes_on = false; // the next word is on the same line
};

// A page's text from its words, one line a line: words apart where the page sets them apart (a
// blank between them, or one raised or lowered against the other, as a footnote number is), and
// each line in the order it is read (`reading_order`).
QString text_of_words(const QVector<PlacedWord> &words);

// A line as drawn, left to right, in the order it is read: each run of right-to-left letters
// (Arabic, Hebrew) turned round, the figures in it kept as drawn, their presentation forms
// written as plain letters, and a blank wherever such a letter meets a left-to-right one.
QString reading_order(const QString &drawn);

} // namespace zemlo::fulltext
