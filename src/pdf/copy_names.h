#pragma once
#include <QString>
#include <functional>

// Copying PDF files into the PDF folder under the names the program looks for.
namespace zemlo {

// The name a PDF file gets in the PDF folder: "Zemlo" or "Special", three digits of its number,
// ".pdf" ("ZEMLO_7_maart.pdf" -> "Zemlo007.pdf"). Empty when the file is to be skipped: no
// keyword, or no digit after it.
QString copy_target_name(const QString &file_name);

// Copies source to target without ever replacing a file: the target is created exclusively, so
// a file that appeared after any earlier check is left alone. between_chunks runs after every
// chunk (the window processes its events there). A failed copy leaves no partial target.
// Only a plain file is copied: anything else (a device, a FIFO, a folder) fails.
bool copy_file_no_overwrite(const QString &source, const QString &target,
                            const std::function<void()> &between_chunks = {});

} // namespace zemlo
