#pragma once
#include <QString>

namespace zemlo {

// Text from outside the program (the archive's database, the PDFs' pages, file names) is shown as
// written. Qt reads a string that looks like HTML as rich text, so a magazine's name could load a
// local picture or lay out one of gigabytes.

// The most characters a tool tip or a message shows of a text; more fills no screen, and laying
// out a megabyte takes seconds.
inline constexpr int kShownTextLimit = 5000;

// `text` cut to kShownTextLimit characters, an ellipsis marking the cut, which never splits a
// character written as two code units.
QString shown_part(const QString &text);

// A tool tip that shows `text` as written, its line breaks kept and a long line wrapped to the
// tip's width, cut to kShownTextLimit characters; empty (no tip) for an empty text.
QString plain_tooltip(const QString &text);

} // namespace zemlo
