/*
 * Checks two functions of the cover gallery: the grid of columns and rows for a given width, and
 * the caption whose closing mark gives way to a number.
 */
#include "covers/gallery_logic.h"
#include "gui_main.h"

using namespace zemlo;

namespace {

TEST(GalleryShape, ColumnsAndRows) {
    struct Case {
        int width, covers, columns, rows;
    };
    // Rows equal covers / columns + 1 in whole numbers: 123 covers in 10 columns give 12 + 1 = 13.
    // With 0 columns there is still 1 row.
    const Case cases[] = {
        {520, 12, 4, 4}, // the last row stays empty
        {520, 13, 4, 4}, // 13 covers: 4 rows
        {520, 3, 3, 2},  // never more columns than covers
        {129, 12, 0, 1}, // narrower than one cover column
        {520, 0, 0, 1},  // no covers
        {1300, 123, 10, 13}, {0, 5, 0, 1},
    };
    for (const Case &c : cases) {
        const GalleryShape shape = gallery_shape(c.width, c.covers);
        EXPECT_EQ(shape.columns, c.columns) << c.width << " " << c.covers;
        EXPECT_EQ(shape.rows, c.rows) << c.width << " " << c.covers;
    }
}

TEST(IndexInfoCaption, HashBecomesNewestNumberFromNineCoversOn) {
    const QString caption = "Index van:\n    -    Zemlo Special 1...3\n    -    Zemlo  1...#";
    EXPECT_EQ(index_info_caption(caption, "Zemlo 123", 8), caption);
    EXPECT_TRUE(index_info_caption(caption, "Zemlo 123", 9).endsWith("1...123"));
    EXPECT_EQ(index_info_caption(caption, "Zemlo 123", 0), caption);
    // A name without a number still loses the mark, with nothing put in its place.
    EXPECT_TRUE(index_info_caption(caption, "Zemlo", 9).endsWith("1...")) << "short name";
}

} // namespace
