#include "covers/cover_page.h"

#include <QPainter>

#include "archive/archive.h"
#include "covers/cover_blob.h"
#include "covers/gallery_logic.h"
#include "covers/prefix_files.h"
#include "covers/sorted_list.h"
#include "db/sql_lines.h"
#include "grids/cell_text.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_open.h"
#include "ui/error_report.h"
#include "ui/form_support.h"
#include "ui/plain_text.h"
#include "ui_cover_page.h"

using namespace zemlo;

CoverPage::CoverPage(Archive &archive, QWidget *parent)
    : QWidget(parent), cover_Query(archive.DBconnect), auteur_query(archive.DBconnect),
      tag_Query(archive.DBconnect), index_Query(archive.DBconnect),
      ui_(std::make_unique<Ui::cover_page>()), archive_(archive) {
    ui_->setupUi(this);
    index_Query.SQL = sql::index_lines();
    Ui::cover_page &ui = *ui_;
    ui.index_info->setFont(narrow_font(13, true));
    zemlogrid = ui.zemlogrid;
    index_info = ui.index_info;
    zemlogrid->drawCell = [this](int col, int row, const QRect &rect, QPainter &painter) {
        zemlogridDrawCell(col, row, rect, painter);
    };
    zemlogrid->setCellData([this](int col, int row, int role) -> QVariant {
        const int index = row * zemlogrid->colCount() + col;
        if (index < 0 || index >= archive_.cover_count || index >= archive_.issue_names.size())
            return {};
        const QString &name = archive_.issue_names[index];
        if (role == Qt::DisplayRole) return name;
        if (role == Qt::ToolTipRole)
            return plain_tooltip(name + (archive_.pdf_available.value(index)
                                             ? tr(" \u2013 PDF beschikbaar")
                                             : tr(" \u2013 geen PDF beschikbaar")));
        return {};
    });
    connect(zemlogrid, &CoverGrid::cellClicked, this, guarded([this] { zemlogridClick(); }));
    connect(zemlogrid, &CoverGrid::pointerMoved, this,
            guarded([this](int col, int row) { zemlogridMouseMove(col, row); }));
    connect(zemlogrid, &CoverGrid::resized, this, guarded([this] { calc_fotogrid(); }));
}

void CoverPage::init_coverlist() {
    archive_.clear_issues();
    QStringList &issue_names = archive_.issue_names;
    QVector<QImage> &cover_pictures = archive_.cover_pictures;
    QVector<bool> &pdf_available = archive_.pdf_available;
    int &cover_count = archive_.cover_count;
    const ConnectionScope scope(archive_.DBconnect);
    archive_.DBconnect.Open();

    cover_Query.Close();
    cover_Query.SQL = sql::cover_lines();
    cover_Query.Open();
    if (cover_Query.hasRows()) {
        const int picture = cover_Query.requireField(QStringLiteral("zemlo_cover"));
        const int name = cover_Query.requireField(QStringLiteral("zemlo_naam"));
        // All covers together stay within a budget; past it an issue shows its name alone.
        qint64 cover_bytes = 0;
        for (cover_Query.First(); !cover_Query.Eof(); cover_Query.Next()) {
            QImage cover;
            if (cover_bytes < CoverMemoryBudget) {
                cover = decode_cover_blob(cover_Query.asBlob(picture));
                cover_bytes += cover.sizeInBytes();
                if (cover_bytes > CoverMemoryBudget) cover = QImage();
            }
            cover_pictures.append(cover);
            issue_names.append(cover_Query.asText(name));
        }
    }
    cover_Query.Close();
    cover_count = int(cover_pictures.size());

    if (cover_count > 0)
        index_info->setText(index_info_caption(index_info->text(), issue_names[0], cover_count));

    pdf_available = QVector<bool>(cover_count, false);
    const PrefixFiles pdfs(archive_.pdf.pdf_folder);
    for (int i = 0; i < cover_count; ++i) {
        const QString normalised = pdf_file_name(issue_names[i]);
        for (const QString &candidate : {issue_names[i] + QStringLiteral(".pdf"), normalised}) {
            if (pdfs.isFile(candidate)) {
                pdf_available[i] = true;
                break;
            }
        }
    }

    const auto load_list = [this](zemlo::DbQuery &query, const QStringList &lines,
                                  const QString &column, QStringList &list) {
        query.Close();
        query.SQL = lines;
        query.Open();
        QStringList values;
        if (query.hasRows()) {
            const int field = query.requireField(column);
            for (query.First(); !query.Eof(); query.Next())
                values << query.asText(field);
        }
        query.Close();
        list = sorted_unique(values);
    };
    load_list(auteur_query, sql::auteur_lines(), QStringLiteral("zemlo_auteur"),
              archive_.author_list);
    load_list(tag_Query, sql::tag_lines(), QStringLiteral("zemlo_tag"), archive_.tag_list);
    archive_.DBconnect.Close();
    calc_fotogrid();
}

void CoverPage::calc_fotogrid() {
    // The grid's whole width, scroll bar included; the stretched columns share what the bar
    // leaves, so a shown bar never cuts a column off.
    const GalleryShape shape = gallery_shape(zemlogrid->width(), archive_.cover_count);
    zemlogrid->setShape(shape.columns, shape.rows);
}

void CoverPage::zemlogridDrawCell(int col, int row, const QRect &rect, QPainter &painter) {
    const int index = row * zemlogrid->colCount() + col;
    if (archive_.cover_count == 0 || index < 0 || index >= archive_.cover_count) return;
    const QPixmap &picture = archive_.cover_pixmap(index);
    const QSize size = picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize();
    const QRect picture_rect(rect.left() + (rect.width() - size.width()) / 2, rect.top() + 3,
                             size.width(), size.height());
    if (!picture.isNull()) painter.drawPixmap(picture_rect.topLeft(), picture);
    const QRect caption_rect(picture_rect.left(), picture_rect.bottom() + 1, size.width(),
                             rect.bottom() - 4 - picture_rect.bottom());
    const QString caption = cut_cell_text(
        (archive_.pdf_available.value(index) ? QStringLiteral("  ") : QStringLiteral("* ")) +
        archive_.issue_names[index]);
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
    if (index < archive_.cover_count) {
        const bool opens = open_cover_type_index() == 0 && archive_.pdf_available.value(index);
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
    if (index >= archive_.cover_count) return;
    selected_cover = index;
    const QString name = archive_.issue_names[index];
    if (open_cover_type_index() == 0 && archive_.pdf_available.value(index)) {
        get_pdf(archive_, name, QStringLiteral("0"));
        return;
    }
    const ConnectionScope scope(archive_.DBconnect);
    archive_.DBconnect.Open();
    index_Query.Close();
    index_Query.SQL[1] = sql::kWhereNaam;
    index_Query.setParam(sql::kParamNaam, name);
    index_Query.Open();
    if (index_Query.hasRows()) {
        index_Query.Close();
        archive_.DBconnect.Close();
        emit indexRequested(index);
    } else {
        show_message(tr("GEEN details over index beschikbaar voor: ") + name);
    }
    archive_.DBconnect.Close();
}

CoverPage::~CoverPage() = default;

int CoverPage::open_cover_type_index() const {
    if (ui_->open_cover_type_0->isChecked()) return 0;
    return ui_->open_cover_type_1->isChecked() ? 1 : -1;
}

void CoverPage::set_open_cover_type_index(int index) {
    (index == 0 ? ui_->open_cover_type_0 : ui_->open_cover_type_1)->setChecked(true);
}

void CoverPage::set_pdf_choice_visible(bool visible) {
    ui_->open_cover_type->setVisible(visible);
}
