#include "fulltext/pdf_reader.h"

#include <QFile>
#include <QFileInfo>
#include <poppler-annotation.h>
#include <poppler-form.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "fulltext/text_index.h"

namespace zemlo::fulltext {

namespace {

// How far apart, in parts of the taller word's height, the lower edges of two words on one line
// may be and still sit on one baseline: letters of two sizes on one baseline differ by their
// descent only, a footnote number is raised by a third of a line or more.
constexpr qreal kBaselineSlack = 0.15;

bool right_to_left(char32_t c) {
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirR || d == QChar::DirAL;
}

bool left_to_right(char32_t c) {
    return QChar::direction(c) == QChar::DirL;
}

bool figure(char32_t c) {
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirEN || d == QChar::DirAN;
}

// The point in "2.500", the comma in "1,5", the sign in "50%".
bool figure_separator(char32_t c) {
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirCS || d == QChar::DirES || d == QChar::DirET;
}

bool mark(char32_t c) {
    return QChar::direction(c) == QChar::DirNSM;
}

// Hebrew and Arabic letters in the shape they take in a word, as fonts and PDFs often name them.
bool presentation_form(char32_t c) {
    return (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

// A right-to-left run as drawn, appended in the order it is read.
void append_turned(QList<char32_t> &out, QList<char32_t> run) {
    std::reverse(run.begin(), run.end());
    // Figures are drawn left to right inside the run too.
    for (qsizetype i = 0; i < run.size();) {
        if (!figure(run[i])) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < run.size() &&
               (figure(run[end]) ||
                (figure_separator(run[end]) && end + 1 < run.size() && figure(run[end + 1]))))
            ++end;
        std::reverse(run.begin() + i, run.begin() + end);
        i = end;
    }
    // A mark is drawn after its letter: turned round, it has come before it, and goes back.
    QList<char32_t> marks;
    for (char32_t c : run) {
        if (mark(c)) {
            marks.append(c);
            continue;
        }
        out.append(c);
        out.append(marks);
        marks.clear();
    }
    out.append(marks);
}

// Words that touch on one line yet stand apart: one raised or lowered against the other.
bool apart_on_the_page(const QRectF &a, const QRectF &b) {
    const QPointF along = b.center() - a.center();
    if (std::abs(along.x()) >= std::abs(along.y()))
        return std::abs(a.bottom() - b.bottom()) >
               kBaselineSlack * std::max(a.height(), b.height());
    // A line down the page: which side its baseline is on depends on the turn, so both.
    const qreal slack = kBaselineSlack * std::max(a.width(), b.width());
    return std::abs(a.left() - b.left()) > slack && std::abs(a.right() - b.right()) > slack;
}

// The text of the page's form fields and annotations: filled-in fields, chosen list entries,
// text boxes, notes and the comments on markings.
QStringList form_and_annotation_texts(const Poppler::Page &page) {
    QStringList out;
    for (const std::unique_ptr<Poppler::FormField> &field : page.formFields()) {
        switch (field->type()) {
        case Poppler::FormField::FormText:
            out << static_cast<const Poppler::FormFieldText &>(*field).text();
            break;
        case Poppler::FormField::FormChoice: {
            const auto &choice = static_cast<const Poppler::FormFieldChoice &>(*field);
            const QStringList options = choice.choices();
            for (int chosen : choice.currentChoices())
                if (chosen >= 0 && chosen < options.size()) out << options[chosen];
            if (choice.isEditable()) out << choice.editChoice();
            break;
        }
        case Poppler::FormField::FormButton:
        case Poppler::FormField::FormSignature:
            break; // no words of their own
        }
    }
    // A widget's contents only describe its field.
    for (const std::unique_ptr<Poppler::Annotation> &annotation : page.annotations())
        if (annotation->subType() != Poppler::Annotation::AWidget) out << annotation->contents();
    return out;
}

QString text_of_page(const Poppler::Page &page) {
    QString text;
    {
        const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = page.textList();
        QVector<PlacedWord> words;
        words.reserve(qsizetype(boxes.size()));
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Poppler::TextBox &box = *boxes[i];
            words.append({box.text(), box.boundingBox(), box.hasSpaceAfter(),
                          i + 1 < boxes.size() && box.nextWord() == boxes[i + 1].get()});
        }
        text = clean_page_text(text_of_words(words));
    }
    // The page's content holds a field or a text box already when it shows its appearance:
    // such text is not stored twice.
    for (const QString &extra : form_and_annotation_texts(page)) {
        const QString cleaned = clean_page_text(extra);
        if (cleaned.isEmpty() || text.contains(cleaned)) continue;
        if (!text.isEmpty()) text += u' ';
        text += cleaned;
    }
    return text;
}

void read_pages(const QString &path, PdfText &out) {
    // Poppler tries the empty password itself, so only a file that needs one stays locked.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) {
        QFile file(path);
        out.problem =
            file.open(QIODevice::ReadOnly) ? TextProblem::Damaged : TextProblem::Unreadable;
        return;
    }
    if (document->isLocked()) {
        out.problem = TextProblem::Encrypted;
        return;
    }
    const int count = document->numPages();
    if (count < 1) {
        out.problem = TextProblem::NoPages;
        return;
    }
    out.pages.reserve(count);
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        out.pages.append({index + 1, page ? text_of_page(*page) : QString()});
    }
}

} // namespace

QString reading_order(const QString &drawn) {
    if (std::none_of(drawn.cbegin(), drawn.cend(),
                     [](QChar c) { return c.isSurrogate() || right_to_left(c.unicode()); }))
        return drawn; // nearly every line
    const QList<uint> code_points = drawn.toUcs4();
    const QList<char32_t> in(code_points.cbegin(), code_points.cend());
    QList<char32_t> ordered;
    ordered.reserve(in.size());
    for (qsizetype i = 0; i < in.size();) {
        if (!right_to_left(in[i])) {
            ordered.append(in[i++]);
            continue;
        }
        // The run ends at its last right-to-left letter (and the marks on it) before a
        // left-to-right one: the blanks and signs around it keep their place.
        qsizetype end = i + 1;
        for (qsizetype k = i + 1; k < in.size() && !left_to_right(in[k]); ++k)
            if (right_to_left(in[k]) || (mark(in[k]) && end == k)) end = k + 1;
        append_turned(ordered, in.mid(i, end - i));
        i = end;
    }
    QString out;
    out.reserve(ordered.size() + 8);
    char32_t previous = 0;
    for (char32_t c : ordered) {
        if ((right_to_left(previous) && left_to_right(c)) ||
            (left_to_right(previous) && right_to_left(c)))
            out += u' ';
        if (presentation_form(c)) {
            out += QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KC);
        } else if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        previous = c;
    }
    return out;
}

QString text_of_words(const QVector<PlacedWord> &words) {
    QString page, line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PlacedWord &word = words[i];
        line += word.text;
        const bool last = i + 1 == words.size();
        if (!last && word.line_goes_on) {
            if (word.space_after || apart_on_the_page(word.box, words[i + 1].box)) line += u' ';
            continue;
        }
        page += reading_order(line);
        if (!last) page += u'\n';
        line.clear();
    }
    return page;
}

QVector<FieldPicture> read_form_pictures(const QString &path, const QByteArray &password) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || !info.isReadable()) return {};
    const std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(path, password, password);
    if (!document || document->isLocked() || document->formType() == Poppler::Document::NoForm)
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    constexpr double kDots = kFieldDotsPerInch;
    QVector<FieldPicture> out;
    qint64 pixels = 0;
    for (int index = 0; index < document->numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        if (!page) continue;
        const QSizeF size = page->pageSizeF() * (kDots / 72.0);
        if (size.isEmpty()) continue;
        for (const std::unique_ptr<Poppler::FormField> &field : page->formFields()) {
            if (!field->isVisible()) continue;
            const QRectF share = field->rect().normalized().intersected(QRectF(0, 0, 1, 1));
            const QRect area = QRectF(share.left() * size.width(), share.top() * size.height(),
                                      share.width() * size.width(), share.height() * size.height())
                                   .toAlignedRect();
            if (area.isEmpty()) continue;
            pixels += qint64(area.width()) * area.height();
            if (pixels > kFieldPixels) return out;
            const QImage picture =
                page->renderToImage(kDots, kDots, area.x(), area.y(), area.width(), area.height());
            if (picture.isNull()) continue;
            // The place of the pixels drawn, which the rounding to whole pixels moved a little.
            out.append({index,
                        QRectF(area.x() / size.width(), area.y() / size.height(),
                               area.width() / size.width(), area.height() / size.height()),
                        picture});
        }
    }
    return out;
}

PdfText read_pdf_text(const QString &path) {
    PdfText out;
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        out.problem = TextProblem::NotAFile;
        return out;
    }
    if (!info.exists() || !info.isReadable()) {
        out.problem = TextProblem::Unreadable;
        return out;
    }
    try {
        read_pages(path, out);
    } catch (const std::bad_alloc &) {
        out = PdfText{TextProblem::TooLarge, {}};
    }
    return out;
}

} // namespace zemlo::fulltext
