// zemlo_pdf_text: the text reader of the full-text index. Reads PDF paths, one a line, on its
// standard input and answers each with the text of its pages on its standard output; the program
// runs it apart from itself, and it reads each file in a child of its own with a memory limit, so
// a PDF that crashes Poppler, takes forever or needs gigabytes costs only that child.
#include "fulltext/text_index.h"

int main() {
    return zemlo::fulltext::run_text_helper();
}
