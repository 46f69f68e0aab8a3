#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <atomic>
#include <memory>

#include "viewer/viewer_logic.h"

namespace zemlo {

// Searches a PDF's pages for words on a thread of its own, with its own document, so a long file
// never holds the window up. Hits come page by page, in document order.
class PageSearch : public QObject {
    Q_OBJECT
  public:
    explicit PageSearch(QObject *parent = nullptr);
    ~PageSearch() override;

    // Stops a search under way and starts one for these words (each marked on its own).
    void start(const QString &path, const QByteArray &password, const QStringList &words);
    // Nothing of a stopped search arrives after this.
    void stop();
    bool running() const { return running_; }

  signals:
    // The hits of one page, in reading order; pages without hits send nothing.
    void found(const QVector<zemlo::PageHit> &hits);
    // The last page was searched.
    void finished();

  private:
    void end_thread();

    QThread *thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stopped_;
    unsigned generation_ = 0;
    bool running_ = false;
};

} // namespace zemlo
