#pragma once
#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <functional>
#include <utility>

// An A5 PDF in points, written by Qt; `draw` paints each page (1-based). False when it could not
// be written.
inline bool written_pdf(const QString &path, int pages,
                        const std::function<void(QPainter &, int)> &draw) {
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so draw can use PDF coordinates directly.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (int page = 1; page <= pages; ++page) {
        // begin() has already opened page 1, so a new page is started only from the second on;
        // otherwise the file would begin with a blank page.
        if (page > 1) writer.newPage();
        draw(painter, page);
    }
    return painter.end();
}

// A PDF of these pages' texts, each wrapped on its page in 14-pixel Liberation Sans.
inline bool written_text_pdf(const QString &path, const QStringList &pages) {
    return written_pdf(path, int(pages.size()), [&](QPainter &painter, int page) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRect(30, 30, 360, 500), Qt::TextWordWrap, pages[page - 1]);
    });
}

// PDFs written byte by byte, for the cases a PDF writer never makes: an encrypted file and
// hand-made objects.

// A PDF assembled from its objects (numbered from 1, the first the catalog) with a correct
// cross-reference table.
inline QByteArray assembled_pdf(const QList<QByteArray> &objects,
                                const QByteArray &trailer_extra = {}) {
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the table must point at the
        // first byte of "N 0 obj". The header is 9 bytes long, so object 1 is listed as
        // 0000000009.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // Entry 0 is the head of the free list, hence one entry more than there are objects: six
    // objects give "0 7". Each entry must be exactly 20 bytes, which is why a space precedes the
    // newline.
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " +
           trailer_extra + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Encryption and decryption are the same operation. The key must not be empty, since its size is
// used as a divisor.
inline QByteArray rc4(const QByteArray &key, const QByteArray &data) {
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 255;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), '\0');
    for (int k = 0, i = 0, j = 0; k < data.size(); ++k) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        out[k] = char(data[k] ^ s[(s[i] + s[j]) & 255]);
    }
    return out;
}

inline QByteArray md5(const QByteArray &bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// A one-page PDF under the standard security handler (revision 2, 40-bit RC4) that opens only
// with the user password: its page says "Geheim".
inline QByteArray encrypted_pdf(const QByteArray &user_password) {
    static const unsigned char pad[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41,
                                          0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
                                          0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80,
                                          0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
    const QByteArray padding(reinterpret_cast<const char *>(pad), 32);
    // Cuts or fills a password to exactly 32 bytes: "eigenaar" has 8, so 24 bytes of the padding
    // follow it.
    const auto padded = [&](const QByteArray &password) {
        const QByteArray start = password.left(32);
        return start + padding.left(32 - start.size());
    };
    const QByteArray id = QByteArray::fromHex("0123456789abcdef0123456789abcdef");
    const qint32 permissions = -44;
    // The permissions enter the hash as four bytes, lowest first: -44 is 0xFFFFFFD4, giving D4 FF
    // FF FF.
    QByteArray p(4, '\0');
    for (int i = 0; i < 4; ++i)
        p[i] = char((quint32(permissions) >> (8 * i)) & 255);
    const QByteArray owner = rc4(md5(padded("eigenaar")).left(5), padded(user_password));
    // The owner entry is part of this hash, so it has to be computed first, and the order of the
    // four parts is fixed. Five bytes make the 40-bit key.
    const QByteArray key = md5(padded(user_password) + owner + p + id).left(5);
    const QByteArray user = rc4(key, padding);
    // A stream's key is derived from the file key plus its object number (three bytes, here 4) and
    // generation (two bytes). The explicit length 5 keeps the zero bytes. If the content moves to
    // another object number, this must change with it.
    const QByteArray content = rc4(md5(key + QByteArray("\x04\x00\x00\x00\x00", 5)).left(10),
                                   "BT /F1 24 Tf 40 200 Td (Geheim) Tj ET");
    // The position in this list is the object number, so reordering it breaks references such as
    // "4 0 R" and "/Encrypt 6 0 R".
    return assembled_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
                          "/Resources << /Font << /F1 5 0 R >> >> >>",
                          "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                              content + "\nendstream",
                          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                          "<< /Filter /Standard /V 1 /R 2 /O <" + owner.toHex() + "> /U <" +
                              user.toHex() + "> /P " + QByteArray::number(permissions) + " >>"},
                         "/Encrypt 6 0 R /ID [<" + id.toHex() + "> <" + id.toHex() + ">]");
}

// A two-page PDF whose second page holds its words in a form and in annotations only, the way a
// filled-in form comes: a text field holding "Alice", a list set to "Nederland", a free-text box
// saying "Vrije tekst Bob" and a note "Notitie Carol" with its popup. Page 1 says "Voorblad",
// page 2 "Formulier" in its content.
inline QByteArray form_pdf() {
    const auto stream = [](const QByteArray &content) {
        return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
               "\nendstream";
    };
    return assembled_pdf({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R 7 0 R] /DA (/Helv 0 Tf 0 g) "
        "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 10 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 11 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> /Annots [6 0 R 7 0 R 8 0 R 9 0 R 12 0 R] >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (naam) /V (Alice) /Rect [40 200 200 220] "
        "/P 4 0 R /DA (/Helv 12 Tf 0 g) /F 4 >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (land) /Opt [(Belgie) "
        "(Nederland)] /V (Nederland) /Rect [40 160 200 180] /P 4 0 R /DA (/Helv 12 Tf 0 g) /F 4 >>",
        "<< /Type /Annot /Subtype /FreeText /Rect [40 100 250 140] /Contents (Vrije tekst Bob) "
        "/DA (/Helv 12 Tf 0 g) /P 4 0 R /F 4 >>",
        "<< /Type /Annot /Subtype /Text /Rect [250 250 270 270] /Contents (Notitie Carol) "
        "/Popup 12 0 R /P 4 0 R /F 4 >>",
        stream("BT /F1 24 Tf 40 200 Td (Voorblad) Tj ET"),
        stream("BT /F1 12 Tf 40 250 Td (Formulier) Tj ET"),
        "<< /Type /Annot /Subtype /Popup /Rect [150 150 290 240] /Parent 9 0 R /P 4 0 R >>",
    });
}

// A page crammed with text: `lines` lines of `line_length` characters ("ZEMLO ZEMLO ..."), in
// `font_size` points of Helvetica, `leading` points apart, on the largest page a PDF may have.
// Its content stream is compressed, so the file stays small whatever it holds: each character
// shown costs a reader memory and time.
inline QByteArray crammed_pdf(int lines, int line_length, int font_size, int leading) {
    QByteArray line = "(";
    while (line.size() <= line_length)
        line += "ZEMLO ";
    line += ") '\n";
    QByteArray content = "BT /F1 " + QByteArray::number(font_size) + " Tf " +
                         QByteArray::number(leading) + " TL 10 14390 Td\n";
    content.reserve(content.size() + qsizetype(lines) * line.size() + 4);
    for (int i = 0; i < lines; ++i)
        content += line;
    content += "ET\n";
    // qCompress puts the length before the zlib stream that FlateDecode reads.
    const QByteArray flate = qCompress(content, 9).mid(4);
    return assembled_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 14400] /Contents 4 0 R "
         "/Resources << /Font << /F1 5 0 R >> >> >>",
         "<< /Length " + QByteArray::number(flate.size()) + " /Filter /FlateDecode >>\nstream\n" +
             flate + "\nendstream",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
}
