/*
 * Turns stored cover bytes into an image no larger than the cover box. A recognised type header
 * picks the format and is cut off before reading; if there is none, or that read fails, the whole
 * blob is read with the format found from its content. Both ways go through the same size checks.
 */
#include "archive/cover_blob.h"

#include <QBuffer>
#include <QImageReader>

namespace zemlo {

static QByteArray header_type(const QByteArray &blob) {
    if (blob.size() < 5) return {};
    const auto *b = reinterpret_cast<const unsigned char *>(blob.constData());
    const quint32 length =
        quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    // The bytes "3 0 0 0 j p g" give length 3. A bare JPEG starts FF D8 FF, which read as a length
    // is far above 16, so it is not taken for a header.
    if (length == 0 || length > 16 || qint64(length) + 4 > blob.size()) return {};
    QByteArray type = blob.mid(4, int(length)).toLower();
    for (char c : type)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return {};
    static const QList<QByteArray> known = QImageReader::supportedImageFormats();
    if (!known.contains(type)) return {};
    return type;
}

static QImage read_image(const QByteArray &bytes, const QByteArray &format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    const QSize size = reader.size();
    // Checked before any pixels are decoded; an image whose size the reader cannot tell is refused
    // too.
    if (!size.isValid() || size.width() > kMaxCoverSide || size.height() > kMaxCoverSide) return {};
    const QSize box(kCoverBoxWidth, kCoverBoxHeight);
    if (size.width() > box.width() || size.height() > box.height()) {
        QSize scaled = size.scaled(box, Qt::KeepAspectRatio);
        // A picture of 4000 x 10 would scale to 110 x 0; this makes it 110 x 1.
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage image;
    if (!reader.read(&image)) return {};
    // Some formats give a frame larger than the size their header promised.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(image.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage decode_cover_blob(const QByteArray &blob) {
    if (blob.isEmpty()) return {};
    const QByteArray type = header_type(blob);
    if (!type.isEmpty()) {
        QImage image = read_image(blob.mid(4 + type.size()), type);
        if (!image.isNull()) return image;
    }
    return read_image(blob, {});
}

} // namespace zemlo
