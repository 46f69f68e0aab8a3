/*
 * Shows the issue covers in a grid, paints them cell by cell and turns a click into an opened PDF
 * or a request for the issue's index. Cell and issue are tied by row * column count + column, so
 * painting, pointer and click must use the same shape. A changed list or a resized grid recomputes
 * that shape. Painting records which covers it drew, and a timer then has the following ones
 * decoded.
 */
#include "covers/cover_page.h"

#include <QPainter>
#include <QTimer>

#include "archive/archive.h"
#include "covers/gallery_logic.h"
#include "db/sql_lines.h"
#include "grids/cell_text.h"
#include "pdf/pdf_open.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "platform/plain_text.h"
#include "ui_cover_page.h"

using namespace zemlo;

CoverPage::CoverPage(Archive &archive, PdfOpener &opener, QWidget *parent)
    : QWidget(parent), index_Query(archive.DBconnect), ui_(std::make_unique<Ui::cover_page>()),
      archive_(archive), opener_(opener) {
    ui_->setupUi(this);
    index_Query.SQL = sql::index_lines();
    Ui::cover_page &ui = *ui_;
    ui.index_info->setFont(narrow_font(13, true));
    zemlogrid = ui.zemlogrid;
    index_info = ui.index_info;
    // show_issues overwrites the label, so the text with its "#" is kept to build later captions
    // from.
    caption_ = index_info->text();
    zemlogrid->drawCell = [this](int col, int row, const QRect &rect, QPainter &painter) {
        zemlogridDrawCell(col, row, rect, painter);
    };
    zemlogrid->setCellData([this](int col, int row, int role) -> QVariant {
        // Cells run row by row: with 5 columns, row 1 and column 2 give issue 7. Cells after the
        // last cover give an empty QVariant.
        const int index = row * zemlogrid->colCount() + col;
        if (index < 0 || index >= archive_.cover_count()) return {};
        const QString &name = archive_.issues()[index].name;
        if (role == Qt::DisplayRole) return name;
        if (role == Qt::ToolTipRole)
            return plain_tooltip(name + (archive_.issues()[index].pdf_available
                                             ? tr(" \u2013 PDF beschikbaar")
                                             : tr(" \u2013 geen PDF beschikbaar")));
        return {};
    });
    ahead_ = new QTimer(this);
    ahead_->setSingleShot(true);
    // Zero milliseconds still waits for the event loop, so the cells being painted come first and
    // decoding follows.
    ahead_->setInterval(0);
    connect(ahead_, &QTimer::timeout, this, [this] {
        // After covers 10 to 24 were drawn this passes 25 and 15: the next cover and the length of
        // the range just drawn. The range is then emptied for the next painting.
        if (drawn_last_ >= 0)
            archive_.decode_covers(drawn_last_ + 1, drawn_last_ - drawn_first_ + 1);
        drawn_first_ = drawn_last_ = -1;
    });
    connect(zemlogrid, &CoverGrid::cellClicked, this, guarded([this] { zemlogridClick(); }));
    connect(zemlogrid, &CoverGrid::pointerMoved, this,
            guarded([this](int col, int row) { zemlogridMouseMove(col, row); }));
    connect(zemlogrid, &CoverGrid::resized, this, guarded([this] { calc_fotogrid(); }));
    connect(&archive_, &Archive::issuesChanged, this, guarded([this] { show_issues(); }));
    // Without PDFs there is nothing to open from a cover.
    connect(&archive_.settings(), &Settings::updated, this,
            [this] { set_pdf_choice_visible(archive_.pdf().pdf_ok); });
    set_pdf_choice_visible(archive_.pdf().pdf_ok);
}

void CoverPage::show_issues() {
    if (archive_.cover_count() > 0)
        index_info->setText(
            index_info_caption(caption_, archive_.issues()[0].name, archive_.cover_count()));
    calc_fotogrid();
    // The model ignores an unchanged shape, so other covers in the same cells need this repaint to
    // show.
    zemlogrid->viewport()->update();
}

void CoverPage::calc_fotogrid() {
    // The grid's whole width, scroll bar included; the stretched columns share what the bar
    // leaves, so a shown bar never cuts a column off.
    const GalleryShape shape = gallery_shape(zemlogrid->width(), archive_.cover_count());
    zemlogrid->setShape(shape.columns, shape.rows);
}

void CoverPage::zemlogridDrawCell(int col, int row, const QRect &rect, QPainter &painter) {
    const int index = row * zemlogrid->colCount() + col;
    if (index < 0 || index >= archive_.cover_count()) return;
    const QPixmap picture = archive_.cover_pixmap(index);
    // -1 marks an empty range; a plain qMin would keep it at -1.
    drawn_first_ = drawn_first_ < 0 ? index : qMin(drawn_first_, index);
    drawn_last_ = qMax(drawn_last_, index);
    if (!ahead_->isActive()) ahead_->start();
    // Size in layout units: 236 x 300 pixels at ratio 2 take 118 x 150. A null picture becomes 0 x
    // 0, which leaves the caption centred across the cell.
    const QSize size = picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize();
    const QRect picture_rect(rect.left() + (rect.width() - size.width()) / 2, rect.top() + 3,
                             size.width(), size.height());
    if (!picture.isNull()) painter.drawPixmap(picture_rect.topLeft(), picture);
    // Runs from just below the picture to 4 above the cell's bottom: cell bottom 173 and picture
    // bottom 152 give a height of 17.
    const QRect caption_rect(picture_rect.left(), picture_rect.bottom() + 1, size.width(),
                             rect.bottom() - 4 - picture_rect.bottom());
    const QString caption = cut_cell_text(
        (archive_.issues()[index].pdf_available ? QStringLiteral("  ") : QStringLiteral("* ")) +
        archive_.issues()[index].name);
    // A caption wider than the picture may use the cell, never the covers beside it.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(zemlogrid->font());
    painter.setPen(Qt::black);
    painter.drawText(caption_rect, Qt::AlignCenter | Qt::TextDontClip, caption);
    painter.restore();
}

void CoverPage::zemlogridMouseMove(int col, int row) {
    if (col < 0 || row < 0) {
        zemlogrid->viewport()->unsetCursor();
        return;
    }
    const int index = row * zemlogrid->colCount() + col;
    if (index < archive_.cover_count()) {
        const bool opens = open_cover_type_index() == 0 && archive_.issues()[index].pdf_available;
        zemlogrid->viewport()->setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else {
        zemlogrid->viewport()->setCursor(Qt::BlankCursor);
    }
}

void CoverPage::zemlogridClick() {
    const int col = zemlogrid->currentCol();
    const int row = zemlogrid->currentRow();
    if (col < 0 || row < 0) return;
    const int index = row * zemlogrid->colCount() + col;
    if (index >= archive_.cover_count()) return;
    selected_cover = index;
    const QString name = archive_.issues()[index].name;
    // In PDF mode an issue without a PDF goes on to the index lookup below.
    if (open_cover_type_index() == 0 && archive_.issues()[index].pdf_available) {
        opener_.get_pdf(name, QStringLiteral("0"));
        return;
    }
    const ConnectionScope scope(archive_.DBconnect);
    archive_.DBconnect.Open();
    index_Query.Close();
    // Replaces the second line of the statement; the name goes in as a bound parameter, so quotes
    // in it need no escaping.
    index_Query.SQL[1] = sql::kWhereNaam;
    index_Query.setParam(sql::kParamNaam, name);
    index_Query.Open();
    if (index_Query.hasRows()) {
        // Query and connection are closed before the signal, so a slot that runs at once finds
        // neither still open.
        index_Query.Close();
        archive_.DBconnect.Close();
        emit indexRequested(index);
    } else {
        show_message(tr("GEEN details over index beschikbaar voor: ") + name);
    }
    archive_.DBconnect.Close();
}

// Defined here because unique_ptr must see the whole Ui::cover_page to delete it; the header
// merely declares that class.
CoverPage::~CoverPage() = default;

int CoverPage::open_cover_type_index() const {
    if (ui_->open_cover_type_0->isChecked()) return 0;
    return ui_->open_cover_type_1->isChecked() ? 1 : -1;
}

void CoverPage::set_open_cover_type_index(int index) {
    (index == 0 ? ui_->open_cover_type_0 : ui_->open_cover_type_1)->setChecked(true);
}

// Hiding leaves the checked button as it is, so open_cover_type_index still reports it.
void CoverPage::set_pdf_choice_visible(bool visible) {
    ui_->open_cover_type->setVisible(visible);
}
