#include "covers/cover_gallery.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/zemlo_index_01.h"
#include "archive/archive.h"
#include "covers/cover_blob.h"
#include "covers/gallery_logic.h"
#include "covers/prefix_files.h"
#include "covers/sorted_list.h"
#include "db/sql_lines.h"
#include "pdf/pdf_names.h"
#include "ui/error_report.h"
#include "ui/form_support.h"

using namespace zemlo;

namespace {

// Cells are drawn by the program only; nothing of the view's own cell painting shows.
class CoverDelegate : public QStyledItemDelegate {
  public:
    explicit CoverDelegate(CoverGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (grid_->drawCell) {
            painter->save();
            grid_->drawCell(index.column(), index.row(), option.rect, *painter);
            painter->restore();
        }
    }

  private:
    CoverGrid *grid_;
};

} // namespace

void CoverGridModel::setShape(int cols, int rows) {
    if (cols == cols_ && rows == rows_) return;
    beginResetModel();
    cols_ = cols;
    rows_ = rows;
    endResetModel();
}

CoverGrid::CoverGrid(QWidget *parent) : QTableView(parent) {
    setModel(&model_);
    setItemDelegate(new CoverDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(118);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setDefaultSectionSize(174);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A selected cell would get the style's selection panel behind its cover; the click handler
    // needs only the current cell, which a click sets without selecting.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    setFont(narrow_font(11, true));
    setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this, [this] { emit cellClicked(); });
}

bool CoverGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::MouseMove) {
        const QModelIndex index = indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        emit pointerMoved(index.isValid() ? index.column() : -1,
                          index.isValid() ? index.row() : -1);
    }
    return QTableView::viewportEvent(event);
}

void CoverGrid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    emit resized();
}

void Tzemlo_index_input::wire_gallery() {
    zemlogrid->drawCell = [this](int col, int row, const QRect &rect, QPainter &painter) {
        zemlogridDrawCell(col, row, rect, painter);
    };
    connect(zemlogrid, &CoverGrid::cellClicked, this, guarded([this] { zemlogridClick(); }));
    connect(zemlogrid, &CoverGrid::pointerMoved, this,
            guarded([this](int col, int row) { zemlogridMouseMove(col, row); }));
    connect(zemlogrid, &CoverGrid::resized, this, guarded([this] { FormResize(); }));
}

void Tzemlo_index_input::init_coverlist() {
    archive_.clear_issues();
    QStringList &issue_names = archive_.issue_names;
    QVector<QImage> &cover_pictures = archive_.cover_pictures;
    QVector<bool> &pdf_available = archive_.pdf_available;
    int &cover_count = archive_.cover_count;
    const ConnectionScope scope(DBconnect);
    DBconnect.Open();

    cover_Query.Close();
    cover_Query.SQL = sql::cover_lines();
    cover_Query.Open();
    if (cover_Query.hasRows()) {
        const int picture = cover_Query.requireField(QStringLiteral("zemlo_cover"));
        const int name = cover_Query.requireField(QStringLiteral("zemlo_naam"));
        for (cover_Query.First(); !cover_Query.Eof(); cover_Query.Next()) {
            cover_pictures.append(decode_cover_blob(cover_Query.asBlob(picture)));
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
    DBconnect.Close();
    calc_fotogrid();
}

void Tzemlo_index_input::calc_fotogrid() {
    // The grid's whole width, scroll bar included; the stretched columns share what the bar
    // leaves, so a shown bar never cuts a column off.
    const GalleryShape shape = gallery_shape(zemlogrid->width(), archive_.cover_count);
    zemlogrid->setShape(shape.columns, shape.rows);
}

void Tzemlo_index_input::zemlogridDrawCell(int col, int row, const QRect &rect, QPainter &painter) {
    const int index = row * zemlogrid->colCount() + col;
    if (archive_.cover_count == 0 || index < 0 || index >= archive_.cover_count) return;
    const QPixmap &picture = archive_.cover_pixmap(index);
    const QSize size = picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize();
    const QRect picture_rect(rect.left() + (rect.width() - size.width()) / 2, rect.top() + 3,
                             size.width(), size.height());
    if (!picture.isNull()) painter.drawPixmap(picture_rect.topLeft(), picture);
    const QRect caption_rect(picture_rect.left(), picture_rect.bottom() + 1, size.width(),
                             rect.bottom() - 4 - picture_rect.bottom());
    const QString caption =
        (archive_.pdf_available.value(index) ? QStringLiteral("  ") : QStringLiteral("* ")) +
        archive_.issue_names[index];
    painter.setFont(zemlogrid->font());
    painter.setPen(Qt::black);
    painter.drawText(caption_rect, Qt::AlignCenter | Qt::TextDontClip, caption);
}

void Tzemlo_index_input::zemlogridMouseMove(int col, int row) {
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

void Tzemlo_index_input::zemlogridClick() {
    const int col = zemlogrid->currentCol();
    const int row = zemlogrid->currentRow();
    if (col < 0 || row < 0) return;
    const int index = row * zemlogrid->colCount() + col;
    if (index >= archive_.cover_count) return;
    selected_cover = index;
    const QString name = archive_.issue_names[index];
    if (open_cover_type_index() == 0 && archive_.pdf_available.value(index)) {
        get_pdf(name, QStringLiteral("0"));
        return;
    }
    const ConnectionScope scope(DBconnect);
    DBconnect.Open();
    index_Query.Close();
    index_Query.SQL[1] = sql::kWhereNaam;
    index_Query.setParam(sql::kParamNaam, name);
    index_Query.Open();
    if (index_Query.hasRows()) {
        index_Query.Close();
        DBconnect.Close();
        show_index_overview();
    } else {
        show_message(QStringLiteral("GEEN details over index beschikbaar voor: ") + name);
    }
    DBconnect.Close();
}
