#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include "archive/archive.h"
#include "archive/cover_blob.h"
#include "archive/prefix_files.h"
#include "archive/sorted_list.h"
#include "fixture_db.h"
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

// An archive in a temporary folder: its database, and a program folder with par/.
class ArchiveTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("bin/par");
        QDir(dir.path()).mkpath("pdf");
    }
    QString database() const { return dir.filePath("zemlo_db/zemlo_db.db"); }
    // Issues oldest first, ids "001", ...; the last one is the newest.
    void makeIssues(const QStringList &names) {
        fixture::Db db(database());
        db.exec(fixture::kSchema);
        for (int i = 0; i < names.size(); ++i)
            db.addCover(QString::asprintf("%03d", i + 1), names[i], fixture::jpeg());
    }
    std::unique_ptr<Archive> open() {
        return std::make_unique<Archive>(program_paths(dir.filePath("bin/zemlo_index")),
                                         database());
    }
    void touch(const QString &name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    static QStringList names(const Archive &archive) {
        QStringList out;
        for (const Issue &issue : archive.issues())
            out << issue.name;
        return out;
    }
    static QVector<bool> available(const Archive &archive) {
        QVector<bool> out;
        for (const Issue &issue : archive.issues())
            out << issue.pdf_available;
        return out;
    }

    QTemporaryDir dir;
};

// The archive loads its Issue list itself, newest first, and tells whoever shows it.
TEST_F(ArchiveTest, LoadsTheIssueListAndTellsOnce) {
    makeIssues({"Zemlo 1", "Zemlo 2", "Zemlo 3"});
    const auto archive = open();
    int told = 0;
    QObject::connect(archive.get(), &Archive::issuesChanged, [&] { ++told; });
    archive->init_coverlist();
    EXPECT_EQ(names(*archive), QStringList({"Zemlo 3", "Zemlo 2", "Zemlo 1"}));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(archive->issue_index("Zemlo 2"), 1);
    EXPECT_EQ(archive->issue_index("zemlo 2"), -1);
    EXPECT_EQ(archive->issue_name(3), "");
    EXPECT_FALSE(archive->DBconnect.Connected()) << "opened for the load alone";
}

// A load decodes no cover: each is decoded when it is asked for, and the covers kept stay within
// a memory budget; one past it is shown all the same and decoded again when asked again.
TEST_F(ArchiveTest, CoversAreDecodedWhenAskedForAndKeptWithinTheirBudget) {
    makeIssues({"Zemlo 1", "Zemlo 2", "Zemlo 3"}); // 110 x 150 covers, 66,000 bytes decoded
    const auto archive = open();
    archive->CoverMemoryBudget = 140000;
    archive->init_coverlist();
    ASSERT_EQ(archive->cover_count(), 3);
    EXPECT_EQ(names(*archive), QStringList({"Zemlo 3", "Zemlo 2", "Zemlo 1"}));
    EXPECT_EQ(archive->decoded_cover_count(), 0) << "nothing decoded by the load";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QPixmap cover = archive->cover_pixmap(i);
            EXPECT_EQ(cover.size(), QSize(110, 150));
            EXPECT_LE(archive->decoded_cover_bytes(), archive->CoverMemoryBudget);
            EXPECT_GE(archive->decoded_cover_count(), 1) << "the last one asked for is kept";
        }
    EXPECT_EQ(archive->decoded_cover_count(), 2);
    EXPECT_TRUE(archive->cover_pixmap(-1).isNull());
    EXPECT_TRUE(archive->cover_pixmap(3).isNull());

    // A range asked ahead is decoded as far as the budget holds; nothing past the list.
    archive->CoverMemoryBudget = 10'000'000;
    archive->init_coverlist();
    archive->decode_covers(1, 5);
    EXPECT_EQ(archive->decoded_cover_count(), 2);
    archive->decode_covers(-4, 5);
    EXPECT_EQ(archive->decoded_cover_count(), 3);

    // No budget at all: every cover still shows, none is kept.
    archive->CoverMemoryBudget = 0;
    archive->init_coverlist();
    EXPECT_FALSE(archive->cover_pixmap(0).isNull());
    EXPECT_EQ(archive->decoded_cover_count(), 0);
}

// The stored covers kept with the list stay within a budget too; past it an issue is listed with
// its name alone.
TEST_F(ArchiveTest, StoredCoversStayWithinTheirBudget) {
    makeIssues({"Zemlo 1", "Zemlo 2", "Zemlo 3"});
    const auto archive = open();
    archive->init_coverlist();
    ASSERT_EQ(archive->cover_count(), 3);
    const qint64 blob = archive->issues()[0].cover_blob.size();
    ASSERT_GT(blob, 0);
    archive->CoverBlobBudget = 2 * blob + blob / 2;
    archive->init_coverlist();
    ASSERT_EQ(archive->cover_count(), 3);
    EXPECT_EQ(names(*archive), QStringList({"Zemlo 3", "Zemlo 2", "Zemlo 1"}));
    EXPECT_FALSE(archive->cover_pixmap(0).isNull());
    EXPECT_FALSE(archive->cover_pixmap(1).isNull());
    EXPECT_TRUE(archive->cover_pixmap(2).isNull()) << "past the budget";
    EXPECT_TRUE(archive->issues()[2].cover_blob.isEmpty());
}

// A load that fails keeps what it read and still tells, so the pages show the archive as it is.
TEST_F(ArchiveTest, AFailedLoadIsToldToo) {
    makeIssues({"Zemlo 1"});
    fixture::Db(database()).exec("DROP TABLE zemlo_tag");
    const auto archive = open();
    int told = 0;
    QObject::connect(archive.get(), &Archive::issuesChanged, [&] { ++told; });
    EXPECT_THROW(archive->init_coverlist(), DbError);
    EXPECT_EQ(names(*archive), QStringList({"Zemlo 1"}));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(archive->DBconnect.Connected());
}

// Which issues have their PDF follows the settings' folder at once: a change of the folder is
// told to whoever shows the marks, and a change of something else costs no look at the folder.
TEST_F(ArchiveTest, PdfAvailabilityFollowsTheFolder) {
    makeIssues({"Zemlo 12", "Zemlo 13", "Zemlo 14"});
    touch("pdf/Zemlo 12.pdf");                   // under its own name
    touch("pdf/Zemlo013.pdf");                   // under the normalised name
    QDir(dir.path()).mkpath("pdf/Zemlo014.pdf"); // a folder is no PDF
    touch("elders.pdf");
    const auto archive = open();
    archive->init_coverlist();
    EXPECT_EQ(available(*archive), QVector<bool>({false, false, false})) << "no folder set";

    int told = 0;
    QObject::connect(archive.get(), &Archive::issuesChanged, [&] { ++told; });
    SetupValues setup;
    setup.folder = dir.filePath("pdf") + "/";
    archive->settings().set_setup(setup);
    EXPECT_EQ(available(*archive), QVector<bool>({false, true, true}));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(archive->issue_pdf_available("Zemlo 12"));

    setup.with_page = "-p #";
    archive->settings().set_setup(setup);
    EXPECT_EQ(told, 1) << "the folder stayed";
    archive->settings().set_folder(dir.path() + "/", dir.path() + "/");
    EXPECT_EQ(available(*archive), QVector<bool>({false, false, false}));
    EXPECT_EQ(told, 2);
}

// The settings resolve the folder and the reader against the program folder, and tell a change
// once, and only a change.
TEST_F(ArchiveTest, SettingsResolveAndTellEachChangeOnce) {
    QDir(dir.path()).mkpath("bin/pdfs");
    touch("bin/lezer");
    const QString program = dir.filePath("bin") + "/";
    Settings settings(program);
    QList<bool> told;
    QObject::connect(&settings, &Settings::updated, [&](bool folder) { told << folder; });
    SetupValues values;
    values.folder = "pdfs/";
    values.reader = "lezer";
    values.without_page = "-a";
    values.builtin_view = false;
    settings.set_setup(values);
    EXPECT_EQ(settings.pdf().pdf_folder, program + "pdfs/");
    EXPECT_EQ(settings.pdf().pdf_reader_path, program + "lezer");
    EXPECT_EQ(settings.pdf().without_page, "-a");
    EXPECT_FALSE(settings.pdf().builtin_view);
    EXPECT_EQ(settings.setup().folder, "pdfs/") << "shown as stored";
    EXPECT_EQ(told, QList<bool>({true}));
    settings.set_setup(values);
    settings.set_builtin_view(false);
    EXPECT_EQ(told, QList<bool>({true})) << "nothing changed";
    values.folder = "/elders/";
    values.reader = "/usr/bin/evince";
    settings.set_setup(values);
    EXPECT_EQ(settings.pdf().pdf_folder, "/elders/") << "not inside the program folder";
    EXPECT_EQ(settings.pdf().pdf_reader_path, "/usr/bin/evince");
    settings.set_templates("-a", "-p #");
    EXPECT_EQ(told, QList<bool>({true, true, false}));
    settings.reset();
    EXPECT_EQ(settings.pdf(), PdfSettings{});
}

// A damaged setup file: the values before the damaged line hold, the rest stays as it was.
TEST_F(ArchiveTest, ADamagedSetupFileKeepsTheValuesBeforeIt) {
    Settings settings(dir.filePath("bin") + "/");
    SetupValues values;
    values.folder = "/pdf/";
    values.reader = "/usr/bin/okular";
    values.with_page = "-p #";
    QStringList lines = setup_file_lines(values);
    lines = lines.mid(0, 3); // title, folder, reader: the templates are missing
    EXPECT_THROW(settings.apply_setup_lines(lines), SettingsError);
    EXPECT_EQ(settings.setup().folder, "/pdf/");
    EXPECT_EQ(settings.setup().reader, "/usr/bin/okular");
    EXPECT_EQ(settings.setup().with_page, "");
}

} // namespace
