#pragma once
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// A stand-in PDF reader for tests: a script that writes its arguments, one "[argument]" a line,
// into a file of its own per run, so a test sees exactly the argument list a reader received.
namespace fake {

inline void write_file(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray read_file(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QString make_reader(const QDir &dir, const QString &name = "fake reader") {
    const QString path = dir.filePath(name);
    const QString calls = dir.filePath("calls");
    QDir().mkpath(calls);
    write_file(path, QStringLiteral("#!/bin/sh\n"
                                    "tmp='%1/.call.'$$\n"
                                    "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$tmp\"\n"
                                    "mv \"$tmp\" '%1/call.'$$\n")
                         .arg(calls)
                         .toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// Waits until `count` reader runs have been recorded, then a little longer for any extra one,
// and returns every run's arguments.
inline QList<QStringList> reader_calls(const QDir &dir, int count) {
    QDir calls(dir.filePath("calls"));
    const auto done = [&] { return calls.entryList({"call.*"}, QDir::Files).size() >= count; };
    EXPECT_TRUE(QTest::qWaitFor(done, 10000)) << "reader runs expected: " << count;
    QTest::qWait(200);
    QList<QStringList> result;
    for (const QString &name : calls.entryList({"call.*"}, QDir::Files)) {
        QStringList arguments;
        const QString text = QString::fromUtf8(read_file(calls.filePath(name)));
        for (const QString &line : text.split('\n', Qt::SkipEmptyParts))
            arguments << line.mid(1, line.size() - 2);
        result << arguments;
        calls.remove(name);
    }
    return result;
}

} // namespace fake
