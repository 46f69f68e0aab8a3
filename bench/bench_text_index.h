#pragma once
#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/archive.h"
#include "archive/paths.h"
#include "fulltext/text_search.h"

// A demo archive under `root` as the program finds it, and its PDFs' text index made by the
// program's own search.
namespace bench {

inline QString database_of(const QString &root) {
    return root + QStringLiteral("/zemlo_db/zemlo_db.db");
}

inline zemlo::ProgramPaths paths_of(const QString &root) {
    return zemlo::derive_paths(root + QStringLiteral("/zemlo_index"));
}

// Builds the text index in a child process whose memory stays out of this one's; `then` runs in
// the child after the build, with how long it took, and says whether it went well too.
inline bool build_text_index_apart(
    const QString &root,
    const std::function<bool(zemlo::Archive &, zemlo::TextSearch &, double)> &then = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        int argc = 1;
        char name[] = "zemlo_bench_index";
        char *argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        zemlo::Archive archive(paths_of(root), database_of(root));
        const QString pdfs = root + QStringLiteral("/pdf/");
        archive.settings().set_folder(pdfs, pdfs);
        archive.init_coverlist();
        zemlo::TextSearch text(archive, zemlo::TextSearch::helper_beside_program());
        bool done = false, ok = true;
        QObject::connect(&text, &zemlo::TextSearch::buildEnded,
                         [&](bool cancelled, const QVector<zemlo::fulltext::FailedFile> &failed) {
                             done = true;
                             ok = !cancelled && failed.isEmpty();
                         });
        QObject::connect(&text, &zemlo::TextSearch::buildFailed, [&](const QString &message) {
            std::fprintf(stderr, "error: %s\n", qPrintable(message));
            done = true;
            ok = false;
        });
        const auto start = std::chrono::steady_clock::now();
        text.make_index();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (then) ok = then(archive, text, seconds) && ok;
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace bench
