#include <gtest/gtest.h>

#include "pdf/pdf_names.h"
#include "qt_print.h"

using zemlo::pdf_file_name;

struct NameCase {
    const char *issue;
    const char *file;
};

class PdfFileName : public testing::TestWithParam<NameCase> {};

TEST_P(PdfFileName, MapsIssueToFile)
{
    EXPECT_EQ(pdf_file_name(QString::fromUtf8(GetParam().issue)),
              QString::fromUtf8(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PdfFileName,
    testing::Values(NameCase{"Zemlo 12", "Zemlo012.pdf"}, NameCase{"Special 2", "Special002.pdf"},
                    NameCase{"Zemlo 123", "Zemlo123.pdf"}, NameCase{"Zemlo 1234", "Zemlo234.pdf"},
                    NameCase{"Zemlo Special 2", "Zemlo002.pdf"}, NameCase{"12", "12.pdf"},
                    NameCase{"Zemlo 7", "Zemlo007.pdf"}, NameCase{"Zemlo 1", "Zemlo001.pdf"},
                    // a leading blank expands to digits, so there is no prefix at all
                    NameCase{" Zemlo 5", "005.pdf"},
                    // a digit directly after the word, no blank
                    NameCase{"Zemlo5", "Zemlo5.pdf"},
                    // no digit at all: no file name, and no endless loop
                    NameCase{"Zemlo", ""}, NameCase{"", ""},
                    // the number is the last three characters, digits or not
                    NameCase{"Special editie", "Specialtie.pdf"},
                    // the remainder is cut to 30 characters while the prefix grows, so a digit
                    // beyond the 31st character of the expanded name is never reached
                    NameCase{"Abcdefghijklmnopqrstuvwxyzabcdefghij 9", ""}));
