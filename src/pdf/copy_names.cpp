#include "pdf/copy_names.h"

#include <QFile>
#include <QFileInfo>

namespace zemlo {

namespace {

bool is_ascii_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Only A to Z: other letters keep their case, and the name keeps its length.
QString ascii_lower(QString text) {
    for (QChar &c : text)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

} // namespace

QString copy_target_name(const QString &file_name) {
    const QString name = ascii_lower(file_name);
    QString prefix;
    qsizetype word = name.indexOf(QStringLiteral("specia"));
    if (word >= 0) {
        prefix = QStringLiteral("Special");
    } else {
        word = name.indexOf(QStringLiteral("zemlo"));
        if (word < 0) return {};
        prefix = QStringLiteral("Zemlo");
    }
    // The word's first three letters and everything before them are dropped.
    const QString rest = name.mid(word + 3, 255);
    qsizetype start = 0;
    while (start < rest.size() && !is_ascii_digit(rest[start]))
        ++start;
    if (start == rest.size()) return {};
    qsizetype end = start;
    while (end < rest.size() && end - start < 4 && is_ascii_digit(rest[end]))
        ++end;
    const QString number = (QStringLiteral("000") + rest.mid(start, end - start)).right(3);
    return prefix + number + QStringLiteral(".pdf");
}

bool copy_file_no_overwrite(const QString &source, const QString &target,
                            const std::function<void()> &between_chunks) {
    // Only a plain file (or a link to one): a FIFO would wait for a writer, and a device would
    // copy nothing or never end.
    if (!QFileInfo(source).isFile()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || in.isSequential()) return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    constexpr qint64 kChunk = 1 << 20;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        if (ok && between_chunks) between_chunks();
    }
    ok = ok && out.flush();
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    if (!ok) out.remove();
    return ok;
}

} // namespace zemlo
