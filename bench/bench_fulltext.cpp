// Times building the full-text index from nothing on a demo archive of 240 issues with text on
// their pages, as CPU time of this process and of every process it started (the text readers and
// their children), through IndexBuilder until it has finished and its readers have ended. Against
// the least work the same job needs with the same resources: as many reader processes as the
// builder starts, each reading its share of the PDFs with the same reader function (Poppler, the
// text cleaned), handing the pages to this process through a pipe, which puts the same cleaned
// text bare into an FTS5 table of the same tokenizer in a new file, in one transaction. The wall
// times are printed beside the ratio. The searches are timed on the page itself by
// bench_fulltext_page.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_demo.h"
#include "bench_support.h"
#include "db/word_forms.h"
#include "demo_data.h"
#include "fulltext/page_text.h"
#include "fulltext/pdf_reader.h"
#include "fulltext/text_index.h"

using namespace zemlo;
using namespace zemlo::fulltext;
using bench::median;

namespace {

constexpr int kIssues = 240;
constexpr int kBuildRuns = 3;
// As many as the builder starts by default.
const int kReaders = std::clamp(QThread::idealThreadCount(), 1, 4);

void remove_index(const QString &path) {
    for (const char *ending : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(ending));
}

double seconds_of(const timeval &t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// CPU time (user and system) of this process and of its children that have ended.
double cpu_seconds() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds_of(self.ru_utime) + seconds_of(self.ru_stime) + seconds_of(children.ru_utime) +
           seconds_of(children.ru_stime);
}

struct Cost {
    double cpu = 0, wall = 0;
};

template <class Work> Cost cost_of(Work &&work) {
    const double cpu = cpu_seconds();
    const double wall = bench::seconds(work);
    return {cpu_seconds() - cpu, wall};
}

// The build through the builder, until it has finished and its readers have ended.
Cost timed_build(const QString &index, const QString &folder, const QString &helper, bool &ok) {
    remove_index(index);
    ok = true;
    return cost_of([&] {
        auto builder = std::make_unique<IndexBuilder>(index, folder, helper);
        bool done = false;
        QObject::connect(builder.get(), &IndexBuilder::finished,
                         [&](bool cancelled, const QVector<FailedFile> &failed) {
                             done = true;
                             ok = ok && !cancelled && failed.isEmpty();
                         });
        QObject::connect(builder.get(), &IndexBuilder::error, [&](const QString &message) {
            std::fprintf(stderr, "error: %s\n", qPrintable(message));
            done = true;
            ok = false;
        });
        builder->start();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        builder.reset(); // its readers end with it
        QCoreApplication::processEvents();
    });
}

bool write_all(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    size_t size = size_t(bytes.size());
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= size_t(done);
    }
    return true;
}

void append_u32(QByteArray &out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

// A floor reader: the files k, k + n, ... each as its number, its page count and every page's
// cleaned text (length, UTF-8).
[[noreturn]] void floor_reader(const QVector<FileStamp> &files, const QString &folder, int k, int n,
                               int fd) {
    for (int f = k; f < files.size(); f += n) {
        const PdfText text = read_pdf_text(QDir(folder).filePath(files[f].name));
        QByteArray out;
        append_u32(out, quint32(f));
        append_u32(out, quint32(text.pages.size()));
        for (const PageText &page : text.pages) {
            const QByteArray utf8 = page.text.toUtf8();
            append_u32(out, quint32(utf8.size()));
            out += utf8;
        }
        if (!write_all(fd, out)) _exit(1);
    }
    _exit(0);
}

quint32 u32_at(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

struct FloorCounts {
    qint64 pages = 0, characters = 0;
};

// The floor: kReaders processes read the PDFs, this one puts their pages in a bare FTS5 table.
FloorCounts bare_build(const QVector<FileStamp> &files, const QString &folder,
                       const QString &path) {
    remove_index(path);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    register_word_forms(db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = DELETE; PRAGMA synchronous = NORMAL; BEGIN; CREATE "
                 "VIRTUAL TABLE page_text USING fts5(text, tokenize = 'zemlo_nl')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO page_text (rowid, text) VALUES (?, ?)", -1, &insert,
                       nullptr);
    std::vector<pid_t> children;
    std::vector<pollfd> pipes;
    for (int k = 0; k < kReaders; ++k) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            floor_reader(files, folder, k, kReaders, fds[1]);
        }
        close(fds[1]);
        children.push_back(child);
        pipes.push_back({fds[0], POLLIN, 0});
    }
    std::vector<QByteArray> buffers(pipes.size());
    FloorCounts counts;
    size_t open = pipes.size();
    char chunk[65536];
    while (open > 0) {
        if (poll(pipes.data(), nfds_t(pipes.size()), -1) < 0 && errno != EINTR) break;
        for (size_t p = 0; p < pipes.size(); ++p) {
            if (pipes[p].fd < 0 || !(pipes[p].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t got = ::read(pipes[p].fd, chunk, sizeof chunk);
            if (got <= 0) {
                close(pipes[p].fd);
                pipes[p].fd = -1;
                --open;
                continue;
            }
            QByteArray &buffer = buffers[p];
            buffer.append(chunk, got);
            // Every whole file that has come.
            qsizetype used = 0;
            for (;;) {
                if (buffer.size() - used < 8) break;
                const quint32 file = u32_at(buffer, used), count = u32_at(buffer, used + 4);
                qsizetype at = used + 8;
                bool whole = true;
                for (quint32 i = 0; i < count && whole; ++i) {
                    whole = buffer.size() - at >= 4 && buffer.size() - at - 4 >= u32_at(buffer, at);
                    if (whole) at += 4 + u32_at(buffer, at);
                }
                if (!whole) break;
                at = used + 8;
                for (quint32 page = 1; page <= count; ++page) {
                    const quint32 length = u32_at(buffer, at);
                    if (length > 0) {
                        sqlite3_bind_int64(insert, 1, (qint64(file + 1) << kPageBits) | page);
                        sqlite3_bind_text(insert, 2, buffer.constData() + at + 4, int(length),
                                          SQLITE_STATIC);
                        sqlite3_step(insert);
                        sqlite3_reset(insert);
                        counts.characters += length;
                    }
                    ++counts.pages;
                    at += 4 + length;
                }
                used = at;
            }
            buffer.remove(0, used);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return counts;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("demo"));
    demo::DemoOptions options;
    options.issues = kIssues;
    if (!bench::write_demo_apart(root, options)) {
        std::fprintf(stderr, "the demo could not be written\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    const QString folder = root + QStringLiteral("/pdf/");
    const QString index = dir.filePath(QStringLiteral("par/tekst.db"));
    const QString floor_index = dir.filePath(QStringLiteral("par/bare.db"));
    const QString helper =
        QCoreApplication::applicationDirPath() + QStringLiteral("/zemlo_pdf_text");
    const QVector<FileStamp> files = pdf_files_in(folder);
    if (files.isEmpty()) {
        std::fprintf(stderr, "the demo wrote no PDFs\n");
        return 1;
    }
    QDir().mkpath(QFileInfo(index).absolutePath());

    // Build and floor alternately; the first floor also warms the file cache for both.
    FloorCounts floor_counts = bare_build(files, folder, floor_index);
    std::vector<double> build_cpu, build_wall, floor_cpu, floor_wall, ratios;
    for (int run = 0; run < kBuildRuns; ++run) {
        bool ok = false;
        const Cost build = timed_build(index, folder, helper, ok);
        if (!ok) {
            std::fprintf(stderr, "the build failed\n");
            return 1;
        }
        const Cost floor = cost_of([&] { floor_counts = bare_build(files, folder, floor_index); });
        build_cpu.push_back(build.cpu);
        build_wall.push_back(build.wall);
        floor_cpu.push_back(floor.cpu);
        floor_wall.push_back(floor.wall);
        ratios.push_back(build.cpu / floor.cpu);
    }
    const TextIndex built(index);
    const int searchable = built.counts().searchable;
    std::printf("index build: %lld files (%d in the index), %lld pages, %lld characters, %d "
                "readers; CPU: builder %.2f s, floor %.2f s; wall: builder %.2f s, floor %.2f s\n",
                qint64(files.size()), searchable, floor_counts.pages, floor_counts.characters,
                kReaders, median(build_cpu), median(floor_cpu), median(build_wall),
                median(floor_wall));
    std::printf("ratio fulltext_build_cpu: %.2f\n", median(ratios));
    std::printf("figure fulltext_index_mb: %.1f\n", double(QFileInfo(index).size()) / 1048576.0);
    return searchable == files.size() ? 0 : 1;
}
