/*
 * Carries pictures of form fields from a helper process to the page view. encode_fields and
 * decode_fields_body are the two ends of one binary format, and draw_fields lays the decoded
 * pictures over a page. FieldReader starts one process per file, writes it the request, gathers
 * its output until a whole answer is in and then sends fields_read. A wrong answer, a failed
 * start, an early end or the time limit all lead to stop(), which drops the read without a signal.
 * At most one read is current; starting another gives up the one before.
 */
#include "fulltext/form_fields.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTimer>

#include "fulltext/page_text.h"

namespace zemlo::fulltext {

namespace {

constexpr quint32 kMillion = 1000000;
// A field on a page past this could only come from a broken answer.
constexpr quint32 kMaxPage = 1u << 24;
// Long enough for a form of a thousand pages on a slow disk.
constexpr int kTimeLimitMs = 60000;

// Shares outside the page are pulled to its edge: 0.25 becomes 250000, and 1.3 becomes 1000000.
quint32 millionths(double share) {
    return quint32(qRound(qBound(0.0, share, 1.0) * kMillion));
}

} // namespace

// The body is built first because its length goes in front. That length leaves out its own four
// bytes: with no fields the body is the 4-byte count and the answer is 8 bytes.
QByteArray encode_fields(const QVector<FieldPicture> &fields) {
    QByteArray body;
    put_u32(body, quint32(fields.size()));
    for (const FieldPicture &field : fields) {
        put_u32(body, quint32(field.page));
        put_u32(body, millionths(field.place.left()));
        put_u32(body, millionths(field.place.top()));
        put_u32(body, millionths(field.place.width()));
        put_u32(body, millionths(field.place.height()));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        field.picture.save(&buffer, "PNG");
        put_u32(body, quint32(png.size()));
        body.append(png);
    }
    QByteArray out;
    put_u32(out, quint32(body.size()));
    out.append(body);
    return out;
}

std::optional<QVector<FieldPicture>> decode_fields_body(const char *data, qsizetype size) {
    if (size < 4) return std::nullopt;
    constexpr qsizetype kFixed = 6 * 4; // page, place, picture length
    const quint32 count = get_u32(data);
    qsizetype at = 4;
    // Checked before reserve(), so a false count cannot claim a huge block of memory. A body of
    // 100 bytes has 96 left after the count, room for at most four fields of 24 bytes.
    if (qsizetype(count) > (size - at) / kFixed) return std::nullopt;
    QVector<FieldPicture> out;
    out.reserve(count);
    qint64 pixels = 0;
    for (quint32 i = 0; i < count; ++i) {
        // Needed again for each field, since the pictures before it have used up bytes that the
        // check on the count did not reckon with.
        if (size - at < kFixed) return std::nullopt;
        quint32 v[6];
        for (quint32 &value : v) {
            value = get_u32(data + at);
            at += 4;
        }
        const auto [page, left, top, width, height, length] = v;
        // left and top are tested first, so the subtractions cannot wrap below zero. With left at
        // 900000 the width may be at most 100000. The page limit also makes the later conversion
        // to int harmless.
        if (page >= kMaxPage || left > kMillion || top > kMillion || width > kMillion - left ||
            height > kMillion - top || qsizetype(length) > size - at)
            return std::nullopt;
        const QRectF place(double(left) / kMillion, double(top) / kMillion,
                           double(width) / kMillion, double(height) / kMillion);
        // The bytes are not copied; they stay the caller's and are only read within this pass of
        // the loop.
        QByteArray png = QByteArray::fromRawData(data + at, qsizetype(length));
        // Moved on before any `continue`, so that a field left out does not shift the reading of
        // the next one.
        at += length;
        if (place.isEmpty()) continue;
        // The size first: a picture past the budget is never decoded.
        QBuffer buffer(&png);
        QImageReader reader(&buffer, "PNG");
        const QSize pictured = reader.size();
        // The product is taken in 64 bits. One picture of 4096 by 4096 fills the budget exactly
        // and is still accepted; a field that does not fit is passed over, and a smaller one after
        // it may still get in.
        if (!pictured.isValid() ||
            pixels + qint64(pictured.width()) * pictured.height() > kFieldPixels)
            continue;
        QImage picture = reader.read();
        if (picture.isNull()) continue;
        pixels += qint64(picture.width()) * picture.height();
        out.append({int(page), place, picture});
    }
    // Bytes left over mean that the count and the lengths do not agree with the body, so the whole
    // answer is refused.
    if (at != size) return std::nullopt;
    return out;
}

// Scales each place from shares to the drawn rectangle: with `drawn` starting at 100 and 800 wide,
// a left share of 0.25 lands at 300. The smoothing hint stays set on the painter afterwards.
void draw_fields(QPainter &painter, const QVector<FieldPicture> &fields, int page,
                 const QRectF &drawn) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const FieldPicture &field : fields)
        if (field.page == page)
            painter.drawImage(QRectF(drawn.left() + field.place.left() * drawn.width(),
                                     drawn.top() + field.place.top() * drawn.height(),
                                     field.place.width() * drawn.width(),
                                     field.place.height() * drawn.height()),
                              field.picture);
}

FieldReader::FieldReader(const QString &helper_program, QObject *parent)
    : QObject(parent), helper_program_(helper_program), time_limit_(new QTimer(this)) {
    time_limit_->setSingleShot(true);
    time_limit_->setInterval(kTimeLimitMs);
    connect(time_limit_, &QTimer::timeout, this, &FieldReader::stop);
}

// Processes that stop() gave up wait for the event loop to delete them, which may not run again,
// so they are ended here, with at most a second's wait for each.
FieldReader::~FieldReader() {
    stop();
    // Readers given up and killed, not yet ended, end with this.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        // Cuts the signals first, so that no handler runs while this object is being destroyed.
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    }
}

void FieldReader::read(const QString &path, const QByteArray &password) {
    stop();
    path_ = path;
    answer_.clear();
    process_ = new QProcess(this);
    process_->setProgram(helper_program_);
    process_->setArguments({QStringLiteral("--fields")});
    process_->setStandardErrorFile(QProcess::nullDevice());
    connect(process_, &QProcess::readyReadStandardOutput, this, &FieldReader::take_output);
    // A reader that cannot start or ends without a whole answer leaves the fields undrawn.
    connect(process_, &QProcess::finished, this, [this] {
        // The last output may still be unread when the process ends. If it completes the answer,
        // take_output has already stopped the read and the next call finds nothing to do.
        take_output();
        stop();
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) stop();
    });
    QProcess *process = process_;
    process->start();
    if (process_ != process) return; // it could not start, and was given up at once
    // In hexadecimal the password cannot contain a line break, which would end its line early.
    process->write(path.toUtf8() + '\n' + password.toHex() + '\n');
    // What was written is still delivered; after it the reader sees the end of its input and
    // expects no further file.
    process->closeWriteChannel();
    time_limit_->start();
}

// process_ is cleared and the signals to this object are cut before the kill, so nothing from the
// old process can reach a read started next. Calling it with no read under way does no harm.
void FieldReader::stop() {
    time_limit_->stop();
    if (!process_) return;
    QProcess *process = process_;
    process_ = nullptr;
    process->disconnect(this);
    answer_.clear();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Gone once it has ended (or never started), without the window waiting for it.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    process->kill();
}

// Runs for each piece of output. With a length of 1000 it waits until 1004 bytes are in, the
// length itself included.
void FieldReader::take_output() {
    if (!process_) return;
    answer_.append(process_->readAllStandardOutput());
    if (answer_.size() < 4) return;
    const quint32 length = get_u32(answer_.constData());
    // Tested as soon as the length is known, so an answer that is too long is never collected.
    if (length > AnswerDecoder::kMaxAnswer) {
        stop();
        return;
    }
    if (answer_.size() - 4 < qsizetype(length)) return;
    const std::optional<QVector<FieldPicture>> fields =
        decode_fields_body(answer_.constData() + 4, qsizetype(length));
    // stop() clears answer_, so the fields are decoded before it. The path is copied and the
    // signal comes last, so that a receiver may start the next read() at once without changing
    // what it was handed.
    const QString path = path_;
    stop();
    if (fields) emit fields_read(path, *fields);
}

} // namespace zemlo::fulltext
