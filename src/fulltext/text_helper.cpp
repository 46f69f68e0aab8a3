// The text reader process's loop. Each PDF is read by a child of its own that may take no more
// than kMemoryLimit of address space: a file that needs more ends that child (an allocation
// fails, or Poppler aborts on it), never this process, which tells from how the child ended and
// how much memory it had taken whether the file was too large or the child crashed, answers, and
// reads the next file with a new child. So the builder sees one answer for every path it wrote,
// and a reader that goes on. Elsewhere than on Linux the reader reads each file itself.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <poppler-qt6.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "fulltext/form_fields.h"
#include "fulltext/page_text.h"
#include "fulltext/pdf_reader.h"
#include "fulltext/text_index.h"

namespace zemlo::fulltext {

namespace {

// What a child reads and answers, and the answer when it could not.
using Reading = std::function<QByteArray()>;
using Failure = std::function<QByteArray(TextProblem)>;

#ifdef Q_OS_LINUX

// Address space of a reading child: room for Qt, Poppler and a page of a hundred thousand
// characters many times over (Poppler takes some 400 bytes a character shown); a magazine of 120
// pages full of photos takes some 20 MB, as Poppler leaves the pictures alone.
constexpr rlim_t kMemoryLimit = rlim_t(768) << 20;
// A child that a signal ended once it had taken half of that ran into the limit (Poppler aborts
// when an allocation fails): the memory a child takes grows up to the allocation the limit
// refuses, and a crash of Poppler's own on an ordinary page comes at a fraction of it.
constexpr long kTooLargeKilobytes = long(kMemoryLimit / 2 / 1024);
constexpr int kExitTooLarge = 3;

bool write_all(int fd, const char *data, size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= size_t(done);
    }
    return true;
}

[[noreturn]] void read_in_child(const Reading &read, int answer_fd, pid_t reader) {
    // Ends with the reader, which the builder kills when a file takes too long.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != reader) _exit(1);
    // The reader's output carries answers only.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, STDOUT_FILENO);
#ifndef ZEMLO_SANITIZED
    const rlimit limit{kMemoryLimit, kMemoryLimit};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(1);
#endif
    try {
        const QByteArray answer = read();
        _exit(write_all(answer_fd, answer.constData(), size_t(answer.size())) ? 0 : 1);
    } catch (const std::bad_alloc &) {
        _exit(kExitTooLarge);
    }
}

// The answer for one file, read by a child; nothing when no child can be made.
std::optional<QByteArray> answer_for(const Reading &read, const Failure &problem) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t reader = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipe_fds[0]);
        read_in_child(read, pipe_fds[1], reader);
    }
    close(pipe_fds[1]);
    QByteArray answer;
    bool too_long = false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (answer.size() + got > 4 + qsizetype(AnswerDecoder::kMaxAnswer)) {
            // More text than an answer may hold.
            too_long = true;
            kill(child, SIGKILL);
            break;
        }
        answer.append(buffer, got);
    }
    close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (too_long) return problem(TextProblem::TooLarge);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && answer.size() >= 4 &&
        qFromLittleEndian<quint32>(answer.constData()) == quint32(answer.size() - 4))
        return answer;
    if ((WIFEXITED(status) && WEXITSTATUS(status) == kExitTooLarge) ||
        (WIFSIGNALED(status) && usage.ru_maxrss >= kTooLargeKilobytes))
        return problem(TextProblem::TooLarge);
    return problem(TextProblem::Crashed);
}

#else

std::optional<QByteArray> answer_for(const Reading &read, const Failure &) {
    return read();
}

#endif

bool write_answer(const QByteArray &answer) {
    return std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout) ==
               size_t(answer.size()) &&
           std::fflush(stdout) == 0;
}

void quiet_poppler() {
    // Poppler's complaints about a broken file are of no use to anyone.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
}

} // namespace

int run_text_helper() {
    quiet_poppler();
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString path = QString::fromStdString(line);
        const std::optional<QByteArray> answer =
            answer_for([&path] { return encode_answer(read_pdf_text(path)); },
                       [](TextProblem what) {
                           return encode_answer(PdfText{what, {}});
                       });
        if (!answer) return 1;                // the builder starts another reader
        if (!write_answer(*answer)) return 1; // the program went away
    }
    return 0;
}

int run_field_helper() {
    quiet_poppler();
    std::string line, hex;
    while (std::getline(std::cin, line) && std::getline(std::cin, hex)) {
        const QString path = QString::fromStdString(line);
        const QByteArray password = QByteArray::fromHex(QByteArray::fromStdString(hex));
        const std::optional<QByteArray> answer =
            answer_for([&] { return encode_fields(read_form_pictures(path, password)); },
                       [](TextProblem) { return encode_fields({}); });
        if (!answer || !write_answer(*answer)) return 1;
    }
    return 0;
}

} // namespace zemlo::fulltext
