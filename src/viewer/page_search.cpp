/*
 * Searches a document page by page on a worker thread and hands the results to the object's own
 * thread as queued calls. Stopping raises a shared flag, waits for the thread and then moves the
 * generation on. The flag ends the work, while the generation keeps results already queued from
 * being delivered.
 */
#include "viewer/page_search.h"

#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>

namespace zemlo {

PageSearch::PageSearch(QObject *parent) : QObject(parent) {}

PageSearch::~PageSearch() {
    stop();
}

void PageSearch::end_thread() {
    if (!thread_) return;
    stopped_->store(true);
    // A page under way ends within a moment; the thread posts to this object, so it must be done
    // before this object goes.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void PageSearch::stop() {
    end_thread();
    ++generation_; // what the stopped thread posted before it saw the stop is dropped
    running_ = false;
}

void PageSearch::start(const QString &path, const QByteArray &password, const QStringList &words) {
    stop();
    running_ = true;
    stopped_ = std::make_shared<std::atomic<bool>>(false);
    const unsigned generation = generation_;
    thread_ = QThread::create([this, stopped = stopped_, generation, path, password, words] {
        const auto post = [this, generation](auto deliver) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, deliver] {
                    // Compared on the object's own thread, so the counter needs no lock. The first
                    // start runs as generation 1; a stop makes it 2, and hits still queued with 1
                    // are dropped.
                    if (generation == generation_) deliver();
                },
                Qt::QueuedConnection);
        };
        QPdfDocument document;
        if (!password.isEmpty()) document.setPassword(QString::fromUtf8(password));
        std::vector<std::unique_ptr<QPdfSearchModel>> models;
        if (document.load(path) == QPdfDocument::Error::None)
            for (const QString &word : words) {
                models.push_back(std::make_unique<QPdfSearchModel>());
                models.back()->setDocument(&document);
                models.back()->setSearchString(word);
            }
        // A document that fails to load, or an empty word list, leaves no models: no page is
        // searched, yet finished() is still sent.
        const int pages = models.empty() ? 0 : document.pageCount();
        for (int page = 0; page < pages && !stopped->load(); ++page) {
            QVector<PageHit> hits;
            for (const auto &model : models)
                for (const QPdfLink &link : model->resultsOnPage(page))
                    hits.append({page, link.rectangles()});
            if (hits.isEmpty()) continue;
            // The hits were gathered word by word, not by their place on the page.
            sort_in_reading_order(hits);
            post([this, hits] { emit found(hits); });
        }
        if (stopped->load()) return;
        post([this] {
            // Cleared before the signal, so that a slot already sees the search as ended and may
            // start another.
            running_ = false;
            emit finished();
        });
    });
    thread_->start(QThread::LowPriority);
}

} // namespace zemlo
