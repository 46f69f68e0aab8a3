/*
 * Brings the text index up to date by having a few reader processes extract the PDFs' text, all
 * driven by signals. start() plans the work and give_work() writes a reader one path at a time;
 * read_output() decodes the answer, record() stores it, and file_done() ends the build after the
 * last file. Timeouts, crashes and unreadable answers are recorded as failures of that one file,
 * while an index error or a reader that cannot start ends the whole build. finish() and fail()
 * clear running, so code that calls anything that may end the build has to check running
 * afterwards.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "archive/settings_format.h"
#include "fulltext/page_text.h"
#include "fulltext/text_index.h"

namespace zemlo::fulltext {

namespace {

constexpr int kDefaultTimeLimitMs = 60'000;
constexpr int kMostHelpersByDefault = 4;

// One text reader and the file it is reading.
struct Helper {
    // Null until the first file is handed over, and again after the process is stopped or let go.
    QProcess *process = nullptr;
    QTimer timer;
    AnswerDecoder decoder;
    // Set only while an answer is awaited; file_done() takes it as the sign that a reader is busy.
    std::optional<FileStamp> file;
};

} // namespace

struct IndexBuilder::Private {
    IndexBuilder *q;
    QString index_path, pdf_folder, helper_program;
    int time_limit_ms = kDefaultTimeLimitMs;
    int helper_count = 0; // 0: one per core, at most four
    bool reread_failed = false;
    QHash<QString, QString> targets; // links of the folder: the files they lead to
    std::unique_ptr<TextIndex> index;
    QVector<FileStamp> queue;
    // The place in queue of the next file to hand out. It runs ahead of done, which counts the
    // files that are stored, by the files still being read.
    qsizetype next = 0;
    int done = 0;
    int total = 0;
    bool running = false;
    // Held by pointer because the signal handlers keep references to the helpers, which must not
    // move when the vector grows.
    std::vector<std::unique_ptr<Helper>> helpers;

    void launch(Helper &helper);
    void stop_process(Helper &helper);
    void restart(Helper &helper);
    void give_work(Helper &helper);
    void read_output(Helper &helper);
    void exited(Helper &helper);
    void record(Helper &helper, const PdfText &answer);
    void file_done();
    void stop_all();
    void finish(bool cancelled);
    void fail(const QString &message, bool damaged = false);
};

// Starts a reader with an empty decoder. The process is a child of q, so the destructor can find
// it, and its handlers have q as receiver, so one disconnect cuts them all. A failed start can be
// reported from within start(), so the caller has to look at running afterwards.
void IndexBuilder::Private::launch(Helper &helper) {
    helper.decoder.clear();
    helper.process = new QProcess(q);
    QProcess *process = helper.process;
    process->setProgram(helper_program);
    // Qt PDF's warnings about a broken file are of no use to anyone.
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::readyReadStandardOutput, q,
                     [this, &helper] { read_output(helper); });
    QObject::connect(process, &QProcess::finished, q, [this, &helper] { exited(helper); });
    QObject::connect(process, &QProcess::errorOccurred, q,
                     [this, &helper, process](QProcess::ProcessError error) {
                         // A crash is signalled both here and by finished. Whichever comes first
                         // leads to restart(), which disconnects the process, so the second finds
                         // no handler. Other errors are passed over.
                         if (error == QProcess::FailedToStart)
                             fail(QCoreApplication::translate(
                                      "IndexBuilder", "Het leesprogramma \"%1\" kan niet gestart "
                                                      "worden: %2")
                                      .arg(QDir::toNativeSeparators(helper_program),
                                           process_error_text(process->errorString())));
                         else if (error == QProcess::Crashed)
                             exited(helper);
                     });
    process->start(QIODevice::ReadWrite);
}

void IndexBuilder::Private::stop_process(Helper &helper) {
    helper.timer.stop();
    if (!helper.process) return;
    QProcess *process = helper.process;
    // Let go and disconnected before the kill: waitForFinished() can emit finished, which would
    // otherwise lead back into exited() halfway through.
    helper.process = nullptr;
    QObject::disconnect(process, nullptr, q, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    // Deleted later, since this can be running inside a signal of the same process.
    process->deleteLater();
}

// Drops the file in hand without a word, so a caller has to record() it first.
void IndexBuilder::Private::restart(Helper &helper) {
    stop_process(helper);
    helper.file.reset();
    if (running) give_work(helper);
}

// The next file for a reader that has none, or its end when there is none left.
void IndexBuilder::Private::give_work(Helper &helper) {
    // running is looked at on each round, because record() in the loop can end the build.
    while (running && next < queue.size()) {
        const FileStamp file = queue[next++];
        // A path is one line: a name holding a line break cannot be handed over.
        if (file.name.contains(u'\n') || file.name.contains(u'\r')) {
            // record() takes the file from the helper, so it is set even though no reader gets to
            // see it.
            helper.file = file;
            record(helper, PdfText{TextProblem::Unreadable, {}});
            continue;
        }
        // A reader is kept for file after file and started only when there is something to read.
        if (!helper.process) launch(helper);
        if (!running) return; // could not start
        helper.file = file;
        // A link is read as the file it leads to, which the reader takes as it takes any file.
        const QString path = targets.value(file.name, QDir(pdf_folder).filePath(file.name));
        helper.process->write(path.toUtf8() + '\n');
        // The limit holds per file, and for a reader just launched it includes the time to start.
        helper.timer.start(time_limit_ms);
        return;
    }
    if (helper.process) {
        // No more work: the reader ends at the end of its input.
        QProcess *process = helper.process;
        helper.process = nullptr;
        QObject::disconnect(process, nullptr, q, nullptr);
        process->closeWriteChannel();
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
}

// What arrives may be part of an answer or more than one, so the decoder collects the bytes and
// hands out whole answers only.
void IndexBuilder::Private::read_output(Helper &helper) {
    if (!helper.process) return;
    helper.decoder.feed(helper.process->readAllStandardOutput());
    while (running) {
        std::optional<PdfText> answer = helper.decoder.next();
        if (!answer) break;
        if (!helper.file) {
            // An answer to no question: the reader is not to be trusted.
            restart(helper);
            return;
        }
        helper.timer.stop();
        record(helper, *answer);
        if (running) give_work(helper);
    }
    // Whole answers before the broken part have been stored by now. The file in hand gets the
    // blame, and a new process takes over, as the place in the stream is lost.
    if (running && helper.decoder.broken()) {
        if (helper.file) record(helper, PdfText{TextProblem::BadAnswer, {}});
        restart(helper);
    }
}

void IndexBuilder::Private::exited(Helper &helper) {
    if (!helper.process) return;
    // An answer may have come just before the end.
    read_output(helper);
    if (!running || !helper.process) return;
    // Any end of the process with a file in hand counts as a crash, also an orderly exit.
    if (helper.file) record(helper, PdfText{TextProblem::Crashed, {}});
    restart(helper);
}

// Needs helper.file to be set. It is cleared before storing, because file_done() would otherwise
// still count this helper as busy and not finish after the last file.
void IndexBuilder::Private::record(Helper &helper, const PdfText &answer) {
    const FileStamp file = *helper.file;
    helper.file.reset();
    try {
        if (answer.problem == TextProblem::None)
            index->store_pages(file, answer.pages);
        else
            index->store_failure(file, text_problem_reason(answer.problem, time_limit_ms),
                                 problem_may_pass(answer.problem));
    } catch (const IndexError &e) {
        fail(QString::fromUtf8(e.what()), e.damaged());
        return;
    }
    file_done();
}

void IndexBuilder::Private::file_done() {
    ++done;
    // A receiver may cancel the build from here; finish() below then returns at once, as running
    // is already false.
    emit q->progress(done, total);
    const bool busy = std::any_of(helpers.begin(), helpers.end(),
                                  [](const auto &h) { return h->file.has_value(); });
    if (done >= total && !busy) finish(false);
}

// The Helper objects themselves stay until the next start(), because this can be called from a
// handler that still refers to one of them.
void IndexBuilder::Private::stop_all() {
    for (auto &helper : helpers) {
        stop_process(*helper);
        helper->file.reset();
    }
}

void IndexBuilder::Private::finish(bool cancelled) {
    if (!running) return;
    running = false;
    QVector<FailedFile> failed;
    try {
        // A cancelled build is not marked as built, though the files stored so far stay in the
        // index.
        if (!cancelled) index->mark_built();
        failed = index->failed_files();
    } catch (const IndexError &e) {
        stop_all();
        index.reset();
        emit q->error(QString::fromUtf8(e.what()), e.damaged());
        return;
    }
    stop_all(); // the readers left wait for paths that will not come
    index.reset();
    // Later, so that a receiver may delete the builder.
    QMetaObject::invokeMethod(
        q, [q = q, cancelled, failed] { emit q->finished(cancelled, failed); },
        Qt::QueuedConnection);
}

void IndexBuilder::Private::fail(const QString &message, bool damaged) {
    // The first failure is the one told; whatever follows from stopping the readers finds running
    // false.
    if (!running) return;
    running = false;
    stop_all();
    index.reset();
    // Queued, as start() itself can fail: the error then arrives after start() has returned. With
    // q as context, the call is dropped if the builder is gone by then.
    QMetaObject::invokeMethod(
        q, [q = q, message, damaged] { emit q->error(message, damaged); }, Qt::QueuedConnection);
}

IndexBuilder::IndexBuilder(const QString &index_path, const QString &pdf_folder,
                           const QString &helper_program, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>()) {
    d->q = this;
    d->index_path = index_path;
    d->pdf_folder = pdf_folder;
    d->helper_program = helper_program;
}

IndexBuilder::~IndexBuilder() {
    d->running = false;
    d->stop_all();
    // A reader whose input was closed ends by itself in a moment; killed by its QProcess, it
    // would be told as killed.
    QElapsedTimer waited;
    // The three seconds are shared by all readers: if the first takes 1200 ms, 1800 ms are left
    // for the others, and a reader still running after that is killed.
    waited.start();
    for (QProcess *process : findChildren<QProcess *>())
        if (process->state() != QProcess::NotRunning &&
            !process->waitForFinished(int(std::max<qint64>(0, 3000 - waited.elapsed())))) {
            process->kill();
            process->waitForFinished(1000);
        }
}

void IndexBuilder::set_time_limit(int ms) {
    d->time_limit_ms = std::max(1, ms);
}

void IndexBuilder::set_reread_failed(bool reread) {
    d->reread_failed = reread;
}

void IndexBuilder::set_helpers(int count) {
    // At least 1, as 0 stands for the default. It counts from the next start(), since the helpers
    // are made there.
    d->helper_count = std::max(1, count);
}

bool IndexBuilder::running() const {
    return d->running;
}

// Does nothing while a build runs. Files gone from the folder are removed from the index before
// any reading starts, and only what the plan lists is read.
void IndexBuilder::start() {
    if (d->running) return;
    d->running = true;
    d->queue.clear();
    d->next = 0;
    d->done = 0;
    d->total = 0;
    d->helpers.clear();
    try {
        d->index = std::make_unique<TextIndex>(d->index_path);
        const FolderListing folder = list_pdf_folder(d->pdf_folder);
        d->targets = folder.targets;
        const UpdatePlan plan = plan_update(d->index->known_files(), folder, d->reread_failed);
        for (const QString &name : plan.to_remove)
            d->index->remove_file(name);
        if (!plan.left_out.isEmpty()) d->index->store_left_out(plan.left_out);
        d->queue = plan.to_read;
    } catch (const IndexError &e) {
        d->running = true;
        d->fail(QString::fromUtf8(e.what()), e.damaged());
        return;
    }
    d->total = int(d->queue.size());
    emit progress(0, d->total);
    // Nothing to read still has to mark the index as built and report the end, without starting a
    // reader.
    if (d->total == 0) {
        d->finish(false);
        return;
    }
    // With 8 cores the default is 4 readers, and with 2 files in the queue only 2 of them are
    // made.
    const int wanted = d->helper_count > 0
                           ? d->helper_count
                           : std::clamp(QThread::idealThreadCount(), 1, kMostHelpersByDefault);
    const int count = std::min(wanted, d->total);
    for (int i = 0; i < count; ++i) {
        auto helper = std::make_unique<Helper>();
        helper->timer.setSingleShot(true);
        Helper &h = *helper;
        QObject::connect(&h.timer, &QTimer::timeout, this, [this, &h] {
            if (!d->running || !h.file) return;
            // A reader past its limit is stuck in its file, so it is killed before the file is
            // recorded; give_work() launches a new one if files are left.
            d->stop_process(h);
            d->record(h, PdfText{TextProblem::TimedOut, {}});
            if (d->running) d->give_work(h);
        });
        d->helpers.push_back(std::move(helper));
    }
    // Comes after all helpers are in place, and checks running each time, because handing out work
    // can already end the build.
    for (auto &helper : d->helpers)
        if (d->running) d->give_work(*helper);
}

// Files being read at this moment are dropped without being recorded, as neither done nor failed.
void IndexBuilder::cancel() {
    if (!d->running) return;
    d->stop_all();
    d->finish(true);
}

} // namespace zemlo::fulltext
