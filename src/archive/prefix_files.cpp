/*
 * Lists the prefix's folder once, at construction, and answers for plain names from that set, so
 * files added or removed later go unnoticed.
 */
#include "archive/prefix_files.h"

#include <QDir>
#include <QFileInfo>

namespace zemlo {

#ifdef Q_OS_WIN
static QString file_key(const QString &name) {
    return name.toLower();
}
#else
static QString file_key(const QString &name) {
    return name;
}
#endif

PrefixFiles::PrefixFiles(const QString &prefix) : prefix_(prefix) {
    // The extra x gives a prefix ending in a separator a file name too; chopping it leaves just
    // the prefix's own part.
    const QFileInfo probe(prefix + u'x');
    name_prefix_ = probe.fileName().chopped(1);
    const QStringList names = QDir(probe.absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        files_.insert(file_key(name));
}

bool PrefixFiles::isFile(const QString &name) const {
    if (name.isEmpty()) return false;
    // A name that reaches into another folder is not in the listing.
    if (name.contains(u'/') || name.contains(u'\\')) return QFileInfo(prefix_ + name).isFile();
    return files_.contains(file_key(name_prefix_ + name));
}

} // namespace zemlo
