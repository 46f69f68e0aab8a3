// Issue names and file names as PDF file names: always a plain ".pdf" file name, never a path
// (a ".." inside a name without a separator is a name like any other).
#include "archive/pdf_names.h"
#include "fuzz_input.h"
#include "pdf/copy_names.h"

namespace {

void check_file_name(const QString &name) {
    if (name.isEmpty()) return;
    FUZZ_CHECK(!name.contains(u'/') && !name.contains(u'\\'));
    FUZZ_CHECK(name.endsWith(QStringLiteral(".pdf")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = fuzz_parts(data, size, 1).first();
    check_file_name(zemlo::pdf_file_in_folder(text));
    check_file_name(zemlo::copy_target_name(text));
    return 0;
}
