#pragma once
#include <QSet>
#include <QString>

namespace zemlo {

// Which names, appended to a path prefix, name existing files (links followed, folders not). One
// listing of the folder answers for every issue instead of a file-system query per name.
class PrefixFiles {
  public:
    explicit PrefixFiles(const QString &prefix);
    bool isFile(const QString &name) const;

  private:
    QString prefix_;
    QString name_prefix_; // what the prefix adds to a name within its folder
    QSet<QString> files_;
};

} // namespace zemlo
