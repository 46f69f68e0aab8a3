#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The fuzzer's bytes as the parts a reader takes: split at NUL bytes into `count` texts (missing
// ones empty), each read as UTF-8 as text typed or stored would be.
inline QStringList fuzz_parts(const uint8_t *data, size_t size, int count) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList parts;
    for (const QByteArray &part : bytes.split('\0'))
        parts << QString::fromUtf8(part);
    while (parts.size() < count)
        parts << QString();
    return parts.mid(0, count);
}

// A broken promise of the code under test: the fuzzer records the input that shows it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
