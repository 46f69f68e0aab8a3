#pragma once
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

class QPainter;
class QProcess;
class QTimer;

// Filled-in form fields as the desktop's document viewers draw them. The PDF library of the view
// draws a page's content and its annotations but no form field; the text reader process, which
// reads the PDFs with Poppler apart from the program, draws each visible field of a file and
// hands the pictures back, to be laid over the pages.
namespace zemlo::fulltext {

// The resolution of a field's picture: sharp on screen up to about twice a page's size, and on
// paper.
inline constexpr double kFieldDotsPerInch = 216.0;
// The pixels of all a file's field pictures together; fields past it are left out.
inline constexpr qint64 kFieldPixels = qint64(16) << 20;

struct FieldPicture {
    int page = 0;   // 0-based
    QRectF place;   // share of the page's width and height, from its top left
    QImage picture; // the field with what it holds, at kFieldDotsPerInch
    friend bool operator==(const FieldPicture &, const FieldPicture &) = default;
};

// One answer of the reader: a 32-bit little-endian length, then that many bytes: a 32-bit count
// and for each field its page, its place in millionths of the page (left, top, width, height)
// and the length and bytes of its picture as PNG, all 32-bit little-endian.
QByteArray encode_fields(const QVector<FieldPicture> &fields);
// Decodes one answer's body (without its length); nothing when it is not a valid answer. A field
// whose picture cannot be read is left out.
std::optional<QVector<FieldPicture>> decode_fields_body(const char *data, qsizetype size);

// Lays the pictures of a page's fields (`page`, 0-based) over that page, drawn in `drawn`.
void draw_fields(QPainter &painter, const QVector<FieldPicture> &fields, int page,
                 const QRectF &drawn);

// Asks the text reader (`helper_program --fields`, one process a file) for a file's fields.
class FieldReader : public QObject {
    Q_OBJECT
  public:
    explicit FieldReader(const QString &helper_program, QObject *parent = nullptr);
    ~FieldReader() override;

    // Reads the fields of `path`, opened with `password` when it needs one; a read under way is
    // given up.
    void read(const QString &path, const QByteArray &password);
    void stop();
    bool reading() const { return process_ != nullptr; }

  signals:
    // Not sent for a read that was given up or whose reader failed.
    void fields_read(const QString &path, const QVector<FieldPicture> &fields);

  private:
    void take_output();
    QString helper_program_, path_;
    QProcess *process_ = nullptr;
    QTimer *time_limit_ = nullptr;
    QByteArray answer_;
};

// The reader's side (zemlo_pdf_text --fields): reads requests of two lines, a path and its
// password in hexadecimal, and answers each with the file's fields.
int run_field_helper();

} // namespace zemlo::fulltext
