#pragma once
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Timing helpers every benchmark shares.
namespace bench {

inline double seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Needs at least one value; an even count gives the upper middle: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

// A line of /proc/self/status ("VmRSS:", "VmHWM:" ...) in MB; -1 when it cannot be read.
inline double status_mb(const char *key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The process's peak resident memory, from the kernel's own count.
inline double peak_rss_mb() {
    return status_mb("VmHWM:");
}

// Lets the peak memory start again from what is in use now.
inline void reset_peak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

} // namespace bench
