#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include "covers/cover_blob.h"
#include "covers/gallery_logic.h"
#include "covers/sorted_list.h"
#include "gui_main.h"

using namespace zemlo;

namespace {

QByteArray encode(const QSize &size, const char *format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QByteArray with_header(quint32 length, const QByteArray &type, const QByteArray &image) {
    QByteArray blob;
    for (int i = 0; i < 4; ++i)
        blob.append(char((length >> (8 * i)) & 0xff));
    return blob + type + image;
}

TEST(CoverBlob, DecodesWhatCoversAreStoredAs) {
    const QByteArray jpeg = encode({110, 150}, "JPG");
    const QByteArray png = encode({110, 150}, "PNG");
    struct Case {
        const char *what;
        QByteArray blob;
        QSize size; // invalid: an empty picture
    };
    const Case cases[] = {
        {"bare JPEG", jpeg, {110, 150}},
        {"JPEG with type header", with_header(3, "jpg", jpeg), {110, 150}},
        {"type header in capitals", with_header(4, "JPEG", jpeg), {110, 150}},
        {"bare PNG", png, {110, 150}},
        {"PNG with header naming it", with_header(3, "png", png), {110, 150}},
        {"header naming an unknown type", with_header(3, "xyz", jpeg), {}},
        {"header whose length is too long for the blob", with_header(0xffffffffu, "jpg", jpeg), {}},
        {"header whose length is absurd but fits", with_header(2000, "jpg", jpeg), {}},
        {"header with a wrong length", with_header(2, "jpg", jpeg), {}},
        {"garbage", QByteArray(300, '\x5a'), {}},
        {"empty", QByteArray(), {}},
        {"NULL", QByteArray(nullptr), {}},
        {"truncated JPEG", jpeg.left(jpeg.size() / 3), {}},
        {"only a header", with_header(3, "jpg", {}), {}},
        {"three bytes", QByteArray("\x03\0\0", 3), {}},
    };
    for (const Case &c : cases) {
        const QImage image = decode_cover_blob(c.blob);
        if (c.size.isValid()) {
            EXPECT_EQ(image.size(), c.size) << c.what;
        } else if (QByteArray(c.what) == "truncated JPEG") {
            // libjpeg fills a cut-off picture with grey; either way nothing beyond the blob
            // is read and the result has at most the cover's size
            EXPECT_TRUE(image.isNull() || image.size() == QSize(110, 150)) << c.what;
        } else {
            EXPECT_TRUE(image.isNull()) << c.what;
        }
    }
}

TEST(CoverBlob, RefusesPicturesFarLargerThanACover) {
    // A tiny PNG whose header claims 60000 x 60000 pixels would need gigabytes when decoded.
    QByteArray png = encode({4, 4}, "PNG");
    const int ihdr = png.indexOf("IHDR");
    ASSERT_GT(ihdr, 0);
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put32(ihdr + 4, 60000);
    put32(ihdr + 8, 60000);
    EXPECT_TRUE(decode_cover_blob(png).isNull());
    EXPECT_TRUE(decode_cover_blob(encode({kMaxCoverSide + 1, 8}, "PNG")).isNull());
    EXPECT_FALSE(decode_cover_blob(encode({kMaxCoverSide, 8}, "PNG")).isNull());
}

// A cover larger than a cover's place is read at that size, so many large pictures cannot fill
// the memory; smaller ones keep their own size.
TEST(CoverBlob, LargePicturesAreReadScaledToACover) {
    struct Case {
        QSize stored;
        const char *format;
        QSize decoded;
    };
    const Case cases[] = {
        {{110, 150}, "JPG", {110, 150}},   {{70, 50}, "PNG", {70, 50}},
        {{220, 300}, "JPG", {110, 150}},   {{3999, 3999}, "JPG", {110, 110}},
        {{3999, 3999}, "PNG", {110, 110}}, {{1100, 150}, "PNG", {110, 15}},
        {{4000, 8}, "PNG", {110, 1}},
    };
    for (const Case &c : cases) {
        const QImage image = decode_cover_blob(encode(c.stored, c.format));
        EXPECT_EQ(image.size(), c.decoded)
            << c.stored.width() << "x" << c.stored.height() << " " << c.format;
    }
    // Found by fuzzing: a GIF behind a type header whose frame is larger than the size its header
    // gives.
    const QByteArray gif("\x03\x00\x00\x00\x47\x49\x46\x00\x00\x01\x00\x00\x00\x01\x00\x00"
                         "\x2c\x2e\x2c\x2c\x2c\x2c\x01\x01\x00\x2c\x2c\x00\x00\x01\x00\x00"
                         "\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x77\x77\x77\x77\x2c"
                         "\x2c\x2c\x2c\x67\x77\x2c\x2c\x2c\x2c\x54\x01\x00\x2c",
                         61);
    const QImage image = decode_cover_blob(gif);
    EXPECT_TRUE(image.isNull() ||
                (image.width() <= kCoverBoxWidth && image.height() <= kCoverBoxHeight))
        << image.width() << "x" << image.height();
}

TEST(GalleryShape, ColumnsAndRows) {
    struct Case {
        int width, covers, columns, rows;
    };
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
    EXPECT_TRUE(index_info_caption(caption, "Zemlo", 9).endsWith("1...")) << "short name";
}

// The author and keyword lists in the order a Dutch reader looks for a name; a value that
// differs from an earlier one only in case is left out.
TEST(SortedList, DutchOrderIgnoringCaseWithoutDuplicates) {
    struct Case {
        const char *what;
        QStringList values, list;
    };
    const Case cases[] = {
        {"case ignored, first spelling kept",
         {"zon", "Avond", "avond", "Mens en dier", "bos", "ZON", "Bos"},
         {"Avond", "bos", "Mens en dier", "zon"}},
        {"accented letters with their own letter",
         {"Zon", "Éric Peeters", "Ölmez", "Anna", "Erik", "Ober"},
         {"Anna", "Éric Peeters", "Erik", "Ober", "Ölmez", "Zon"}},
        {"an accent makes another name; its capital does not",
         {"Éric", "Eric", "éric", "ÉRIC", "eric"},
         {"Eric", "Éric"}},
        {"empty", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sorted_unique(c.values), c.list) << c.what;
}

} // namespace

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "covers/prefix_files.h"

namespace {

TEST(PrefixFiles, AnswersAsAFileSystemQueryWould) {
    QTemporaryDir dir;
    QDir root(dir.path());
    root.mkpath("pdf/Zemlo003.pdf"); // a folder named like a PDF
    root.mkpath("pdf/sub");
    for (const char *name :
         {"pdf/Zemlo001.pdf", "pdf/.Zemlo002.pdf", "pdf/sub/Zemlo009.pdf", "pdfZemlo004.pdf"}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root.filePath("pdf/Zemlo001.pdf"), root.filePath("pdf/Zemlo005.pdf")));
    ASSERT_TRUE(QFile::link(root.filePath("pdf/weg.pdf"), root.filePath("pdf/Zemlo006.pdf")));
    struct Case {
        QString prefix;
        const char *name;
        bool file;
    };
    const QString pdf = root.filePath("pdf") + "/";
    const Case cases[] = {
        {pdf, "Zemlo001.pdf", true},
        {pdf, ".Zemlo002.pdf", true},
        {pdf, "Zemlo003.pdf", false},
        {pdf, "Zemlo005.pdf", true},  // link to a file
        {pdf, "Zemlo006.pdf", false}, // broken link
        {pdf, "Zemlo007.pdf", false},
        {pdf, "", false},
        {pdf, "sub/Zemlo009.pdf", true},
        {pdf, "zemlo001.pdf", false},
        // the folder is a plain prefix: without a trailing separator it joins the name
        {root.filePath("pdf"), "Zemlo004.pdf", true},
        {root.filePath("pdf"), "Zemlo001.pdf", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zemlo::PrefixFiles(c.prefix).isFile(c.name), c.file)
            << c.prefix.toStdString() << " + " << c.name;
        EXPECT_EQ(QFileInfo(c.prefix + c.name).isFile(), c.file) << "the case itself is right";
    }
    // an empty prefix is the working directory
    const QString old = QDir::currentPath();
    QDir::setCurrent(pdf);
    EXPECT_TRUE(zemlo::PrefixFiles("").isFile("Zemlo001.pdf"));
    EXPECT_FALSE(zemlo::PrefixFiles("").isFile("Zemlo003.pdf"));
    QDir::setCurrent(old);
}

} // namespace
