#pragma once
#include <QGuiApplication>
#include <QString>
#include <sys/wait.h>
#include <unistd.h>

#include "demo_data.h"

namespace bench {

// Writes a demo archive in a child process, so that the writer's memory stays out of the
// measuring one; false when the child wrote no issues.
inline bool write_demo_apart(const QString &folder, const zemlo::demo::DemoOptions &options) {
    const pid_t pid = fork();
    if (pid == 0) {
        int argc = 1;
        char name[] = "zemlo_bench_demo";
        char *argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        const zemlo::demo::DemoResult result = zemlo::demo::write_demo(folder, options);
        _exit(result.issue_count > 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace bench
