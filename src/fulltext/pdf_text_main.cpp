// zemlo_pdf_text: the text reader of the full-text index. Reads PDF paths, one a line, on its
// standard input and answers each with the text of its pages on its standard output; the program
// runs it apart from itself, and it reads each file in a child of its own with a memory limit, so
// a PDF that crashes Poppler, takes forever or needs gigabytes costs only that child. With
// --fields it answers with pictures of the files' filled-in form fields instead, for the view.
#include <cstring>

#include "fulltext/form_fields.h"
#include "fulltext/text_index.h"

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--fields") == 0)
        return zemlo::fulltext::run_field_helper();
    return zemlo::fulltext::run_text_helper();
}
