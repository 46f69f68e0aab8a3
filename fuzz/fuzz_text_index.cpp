// Any bytes as the PDF text index's file: it opens as an index or is refused, and whatever it
// lists, searches, marks or stores either works or fails, always with an IndexError that names
// the file; a search gives the first hits up to the limit, no more files than hits, in the order
// asked for, the first ones with their snippets and the others once asked.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>

#include "db/word_forms.h"
#include "fulltext/text_index.h"
#include "fuzz_input.h"

using namespace zemlo::fulltext;

namespace {

QTemporaryDir &folder() {
    // Memory, not a disk: the file is written, and often written to, for every input.
    static QTemporaryDir made(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/zemlo-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/zemlo-fuzz-XXXXXX"));
    return made;
}

void remove_index(const QString &path) {
    for (const char *ending : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(ending));
}

// Words, a phrase, prefixes and exclusions, as a user types them: one phrase and several take
// different ways through the ranking.
const char *const kTyped[] = {"licht", "portret fotograaf", "\"licht en schaduw\"",
                              "foto*", "caf\xC3\xA9 -zee",  "zemlo* 12"};

void check_result(const SearchResult &result, const SearchOptions &options) {
    FUZZ_CHECK(result.hits.size() == qMin(options.limit, result.hit_count));
    FUZZ_CHECK(result.file_count <= result.hit_count &&
               (result.file_count > 0) == (result.hit_count > 0));
    for (qsizetype i = 0; i < result.hits.size(); ++i) {
        const Hit &hit = result.hits[i];
        if (i < options.snippets) FUZZ_CHECK(!hit.snippet.isNull());
        if (i == 0) continue;
        const Hit &before = result.hits[i - 1];
        if (options.file_order.isEmpty()) {
            FUZZ_CHECK(!(hit.rank < before.rank));
        } else {
            const int at = options.file_order.value(hit.file, INT_MAX);
            const int was = options.file_order.value(before.file, INT_MAX);
            FUZZ_CHECK(was < at || (was == at && (at < INT_MAX || before.file <= hit.file)));
        }
    }
}

void use(const QString &path) {
    TextIndex index(path);
    index.is_built();
    index.known_files();
    index.failed_files();
    index.counts();
    const QVector<FileStamp> files = index.files();
    SearchOptions by_files;
    for (qsizetype i = 0; i < files.size(); ++i)
        by_files.file_order.insert(files[i].name, int(files.size() - i));
    by_files.limit = 4;
    by_files.snippets = 2;
    SearchOptions by_rank;
    by_rank.limit = 3;
    by_rank.snippets = 1;
    for (const char *typed : kTyped) {
        const FtsQuery query = fts_query(QString::fromUtf8(typed));
        for (const SearchOptions *options : {&by_rank, &by_files}) {
            SearchResult result = index.search(query, *options);
            check_result(result, *options);
            index.add_snippets(query, result.hits, 0, result.hits.size());
            for (const Hit &hit : result.hits)
                FUZZ_CHECK(!hit.snippet.isNull());
        }
    }
    // An update goes on in the same file.
    index.store_pages({QStringLiteral("nieuw.pdf"), 10, 20},
                      {{1, QStringLiteral("licht op een nieuwe bladzijde")}});
    index.store_failure({QStringLiteral("kapot.pdf"), 1, 2}, QStringLiteral("beschadigd"));
    index.remove_file(files.isEmpty() ? QStringLiteral("nieuw.pdf") : files.first().name);
    index.mark_built();
}

// --- seeds ----------------------------------------------------------------------------------

// The fuzzer starts from real indexes, made by the code under test: the tokenizer is ours, so no
// other program writes one. Pages of 512 bytes keep them small, so a change reaches every table.
QByteArray made_index(const std::function<void(TextIndex &)> &fill, int schema_version = 0) {
    const QString path = folder().filePath(QStringLiteral("seed.sqlite"));
    remove_index(path);
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    sqlite3_open(name.constData(), &db);
    sqlite3_exec(db, "PRAGMA page_size = 512; CREATE TABLE t (x); DROP TABLE t; VACUUM;", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    {
        TextIndex index(path);
        fill(index);
    }
    sqlite3_open(name.constData(), &db);
    zemlo::register_word_forms(db);
    sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    if (schema_version > 0)
        sqlite3_exec(
            db,
            QByteArray("PRAGMA user_version = " + QByteArray::number(schema_version)).constData(),
            nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void fill_archive(TextIndex &index) {
    index.store_pages({QStringLiteral("Zemlo 12.pdf"), 48213, 1700000000000},
                      {{1, QStringLiteral("Welkom bij Zemlo: portretten van fotografen")},
                       {2, QStringLiteral("Caf\u00e9 in het licht en schaduw, fotografie")},
                       {4, QStringLiteral("licht licht licht en een portret")}});
    index.store_pages({QStringLiteral("Zemlo 13.pdf"), 9000, 1700000001000},
                      {{1, QStringLiteral("De fotograaf en het licht op zee")},
                       {3, QStringLiteral("\"Licht en schaduw\" \u2013 een workshop zemlo12")}});
    index.store_failure({QStringLiteral("kapot.pdf"), 10, 10}, QStringLiteral("beschadigd"));
    index.store_failure({QStringLiteral("traag.pdf"), 11, 11}, QStringLiteral("te lang"), true);
    index.store_left_out({{QStringLiteral("map.pdf"), QStringLiteral("een map")}});
    index.mark_built();
}

void write_seeds(const QString &seeds) {
    const std::pair<const char *, QByteArray> made[] = {
        {"index-empty.sqlite", made_index([](TextIndex &) {})},
        {"index-archive.sqlite", made_index(fill_archive)},
        {"index-outdated.sqlite", made_index(fill_archive, 2)},
        {"index-many.sqlite", made_index([](TextIndex &index) {
             for (int f = 0; f < 12; ++f) {
                 QVector<PageText> pages;
                 for (int p = 1; p <= 6; ++p)
                     pages.append({p, QStringLiteral("pagina %1 van nummer %2: licht, portret, "
                                                     "foto%3 en zee")
                                          .arg(p)
                                          .arg(f)
                                          .arg(p * f)});
                 index.store_pages({QStringLiteral("Zemlo %1.pdf").arg(f), f, f}, pages);
             }
         })},
    };
    for (const auto &[name, bytes] : made) {
        QFile file(QDir(seeds).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // The last folder named is the seeds' (the first takes what the fuzzer finds).
    for (int i = *argc - 1; i > 0; --i) {
        const QString argument = QString::fromLocal8Bit((*argv)[i]);
        if (!argument.startsWith(u'-') && QFileInfo(argument).isDir()) {
            write_seeds(argument);
            break;
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = folder().filePath(QStringLiteral("zemlo_index_text.sqlite"));
    remove_index(path);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    try {
        use(path);
    } catch (const IndexError &error) {
        FUZZ_CHECK(QString::fromStdString(error.what()).contains(QDir::toNativeSeparators(path)));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "not an IndexError: %s\n", error.what());
        std::abort();
    }
    return 0;
}
