#include "viewer/pdf_viewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <tuple>

#include "archive/archive.h"
#include "archive/settings_format.h"
#include "db/index_entry.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "platform/plain_text.h"
#include "ui_pdf_viewer.h"

using namespace zemlo;

namespace {

// An index line drawn as one line of text. The style's own delegate lays every line out for
// wrapping and eliding at each paint, which takes longer than showing the page itself.
class IndexLineDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
        QPalette::ColorGroup group = QPalette::Inactive;
        if (!(item.state & QStyle::State_Enabled))
            group = QPalette::Disabled;
        else if (item.state & QStyle::State_Active)
            group = QPalette::Active;
        const bool selected = item.state & QStyle::State_Selected;
        const QFontMetrics metrics(item.font);
        const QRect text = item.rect.adjusted(4, 0, -2, 0);
        painter->save();
        painter->setClipRect(text);
        painter->setFont(item.font);
        painter->setPen(
            item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            QPoint(text.left(),
                   text.top() + (text.height() + metrics.ascent() - metrics.descent()) / 2),
            item.text);
        painter->restore();
    }
    // A line wider than the list is cut at its edge; the whole of it shows on pointing at it.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), plain_tooltip(index.data().toString()), view);
        return true;
    }
};

} // namespace

PdfViewer::PdfViewer(Archive &archive, QWidget *owner)
    : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::pdf_viewer>()), archive_(archive) {
    ui->setupUi(this);
    search_ = new QPdfSearchModel(this);
    ui->inhoud->setItemDelegate(new IndexLineDelegate(ui->inhoud));
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setSizes({260, width() - 260});
    ui->pdf_view->setZoomMode(QPdfView::ZoomMode::FitInView);
    ui->pdf_view->setFocus();

    const auto keys = [this](std::initializer_list<QKeySequence> sequences, auto handler) {
        for (const QKeySequence &sequence : sequences)
            connect(new QShortcut(sequence, this), &QShortcut::activated, this, guarded(handler));
    };
    keys({Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down}, [this] { next_page(); });
    keys({Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up}, [this] { previous_page(); });
    keys({QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}, [this] { close(); });
    keys({QKeySequence::Find}, [this] {
        ui->zoek_tekst->setFocus(Qt::ShortcutFocusReason);
        ui->zoek_tekst->selectAll();
    });

    connect(ui->pdf_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            guarded([this] { page_changed(); }));
    connect(ui->pdf_view, &QPdfView::zoomModeChanged, this, guarded([this] { zoom_changed(); }));
    connect(ui->paginabreedte, &QToolButton::clicked, this, guarded([this] { fit_width(); }));
    connect(ui->hele_pagina, &QToolButton::clicked, this, guarded([this] { fit_page(); }));
    connect(ui->inzoomen, &QToolButton::clicked, this, guarded([this] { zoom_in(); }));
    connect(ui->uitzoomen, &QToolButton::clicked, this, guarded([this] { zoom_out(); }));
    connect(ui->zoek_tekst, &QLineEdit::returnPressed, this, guarded([this] { find_next(); }));
    connect(ui->zoek_volgende, &QPushButton::clicked, this, guarded([this] { find_next(); }));
    connect(ui->zoek_vorige, &QPushButton::clicked, this, guarded([this] { find_previous(); }));
    connect(ui->inhoud, &QListWidget::itemClicked, this,
            guarded([this](QListWidgetItem *item) { entry_clicked(ui->inhoud->row(item)); }));
    connect(ui->inhoud, &QListWidget::itemActivated, this,
            guarded([this](QListWidgetItem *item) { entry_clicked(ui->inhoud->row(item)); }));
    // Queued, so the index is read once the paint that showed the page has ended. A paint of the
    // page shown before may still be on its way; only one of the new page counts.
    connect(ui->pdf_view, &PdfPageView::page_painted, this, guarded([this] {
                if (ui->pdf_view->shown_page_rendered()) page_shown();
            }),
            Qt::QueuedConnection);
    index_timer_ = new QTimer(this);
    index_timer_->setSingleShot(true);
    index_timer_->setInterval(250);
    connect(index_timer_, &QTimer::timeout, this, guarded([this] { page_shown(); }));
    zoom_changed();

    // A damaged file is reported and the window keeps its design.
    guarded([this] { read_layout_file(); })();
    name_controls(this);
}

PdfViewer::~PdfViewer() {
    // The view must let go of the document before it goes.
    ui->pdf_view->replace_document(nullptr);
}

QListWidget *PdfViewer::index_list() const {
    return ui->inhoud;
}

PdfPageView *PdfViewer::page_view() const {
    return ui->pdf_view;
}

int PdfViewer::current_page() const {
    return document_ ? ui->pdf_view->pageNavigator()->currentPage() + 1 : 0;
}

int PdfViewer::page_count() const {
    return document_ ? document_->pageCount() : 0;
}

void PdfViewer::open_pdf(const QString &path, const QString &issue_name, int page) {
    auto loaded = std::make_unique<QPdfDocument>(this);
    const QFileInfo file(path);
    PdfProblem problem = PdfProblem::None;
    if (!file.exists())
        problem = PdfProblem::Missing;
    else if (!file.isFile()) // a folder; a pipe or a device might never end
        problem = PdfProblem::Unreadable;
    else if (file.size() == 0)
        problem = PdfProblem::NoPages;
    else {
        const QPdfDocument::Error error = loaded->load(path);
        problem = pdf_problem(error, loaded->status(), loaded->pageCount());
    }
    if (problem != PdfProblem::None) {
        show_message(pdf_problem_message(problem, path));
        return;
    }

    // The page first: its render is under way while the rest of the window follows. Closing the
    // document shown before would hold the render up; it is closed once the new page is shown.
    delete previous_;
    previous_ = document_;
    document_ = loaded.release();
    ui->pdf_view->replace_document(document_);
    path_ = path;
    issue_ = issue_name;
    // Asked for before the page, so that it comes before the page's delivery.
    QMetaObject::invokeMethod(this, guarded([this] { fill_pending_index(); }),
                              Qt::QueuedConnection);
    go_to_page(page);
    ui->pdf_view->request_shown_page();

    clear_search();
    search_->setDocument(document_);
    // The index is read while the page renders in the view's own thread, so that the frame that
    // shows the page shows it too.
    ui->inhoud->clear();
    ranges_.clear();
    marked_ = -1;
    index_pending_ = true;
    index_read_ = false;
    index_timer_->start();
    page_changed(); // also when the page number is the one shown before

    if (isMinimized())
        showNormal();
    else
        show();
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
}

void PdfViewer::go_to_page(int page) {
    if (!document_) return;
    const int target = clamp_page(page, document_->pageCount());
    QPdfPageNavigator *navigator = ui->pdf_view->pageNavigator();
    if (target - 1 != navigator->currentPage())
        navigator->jump(target - 1, QPointF(), ui->pdf_view->zoomFactor());
}

void PdfViewer::page_changed() {
    const QString title = viewer_title(issue_, current_page(), page_count());
    setWindowTitle(title);
    ui->pagina_info->setText(title);
    mark_entry(entry_for_page(ranges_, current_page()));
}

void PdfViewer::fill_pending_index() {
    if (!index_pending_ || index_read_) return;
    index_read_ = true;
    // An index that cannot be read is reported; the page stays shown.
    fill_index();
    mark_entry(entry_for_page(ranges_, current_page()));
}

void PdfViewer::page_shown() {
    delete previous_;
    previous_ = nullptr;
    index_timer_->stop();
    fill_pending_index(); // when the read while rendering has not come yet
    index_pending_ = false;
}

void PdfViewer::fill_index() {
    ui->inhoud->clear();
    ranges_.clear();
    marked_ = -1;
    QStringList items;
    for (const IndexEntry &entry :
         entry_rows_.entries_of_issues(archive_.DBconnect, {issue_}).value(issue_)) {
        const QString range = page_range_text(entry.first_page, entry.last_page);
        items << entry_item_text(range, entry.title);
        ranges_ << parse_page_range(range);
    }
    ui->inhoud->addItems(items);
    // Laid out now rather than after the next frame, which would then show it empty.
    ui->inhoud->doItemsLayout();
}

void PdfViewer::mark_entry(int row) {
    if (row != marked_) {
        for (const int r : {marked_, row})
            if (QListWidgetItem *item = ui->inhoud->item(r)) {
                QFont font = item->font();
                font.setBold(r == row);
                item->setFont(font);
            }
        marked_ = row;
    }
    // The selection shows the marked entry, also after a click elsewhere in the list.
    if (QListWidgetItem *item = ui->inhoud->item(row)) {
        ui->inhoud->setCurrentItem(item);
        ui->inhoud->scrollToItem(item);
    } else {
        ui->inhoud->setCurrentRow(-1);
    }
}

void PdfViewer::entry_clicked(int row) {
    if (row >= 0 && row < ranges_.size() && ranges_[row]) go_to_page(ranges_[row]->first);
    // The entry marked is the one holding the page, which need not be the one clicked.
    mark_entry(entry_for_page(ranges_, current_page()));
}

void PdfViewer::fit_width() {
    ui->pdf_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

void PdfViewer::fit_page() {
    ui->pdf_view->setZoomMode(QPdfView::ZoomMode::FitInView);
}

void PdfViewer::zoom_in() {
    // From the size shown, so a step from a fitted page starts where the user sees it.
    const double factor = zoom_step(ui->pdf_view->shown_zoom(), true);
    ui->pdf_view->setZoomMode(QPdfView::ZoomMode::Custom);
    ui->pdf_view->setZoomFactor(factor);
}

void PdfViewer::zoom_out() {
    const double factor = zoom_step(ui->pdf_view->shown_zoom(), false);
    ui->pdf_view->setZoomMode(QPdfView::ZoomMode::Custom);
    ui->pdf_view->setZoomFactor(factor);
}

void PdfViewer::zoom_changed() {
    const QPdfView::ZoomMode mode = ui->pdf_view->zoomMode();
    ui->paginabreedte->setChecked(mode == QPdfView::ZoomMode::FitToWidth);
    ui->hele_pagina->setChecked(mode == QPdfView::ZoomMode::FitInView);
}

void PdfViewer::clear_search() {
    searched_.clear();
    hits_.clear();
    hit_ = -1;
    search_->setSearchString(QString());
    ui->pdf_view->set_hits({}, -1);
    ui->zoek_status->clear();
}

void PdfViewer::search_step(bool forward) {
    if (!document_) return;
    const QString text = ui->zoek_tekst->text().trimmed();
    if (text.isEmpty()) {
        clear_search();
        return;
    }
    if (text != searched_) {
        const WaitCursor wait;
        clear_search();
        searched_ = text;
        search_->setSearchString(text);
        for (int page = 0; page < document_->pageCount(); ++page)
            for (const QPdfLink &link : search_->resultsOnPage(page))
                hits_.append({page, link.rectangles()});
    }
    QVector<int> pages;
    pages.reserve(hits_.size());
    for (const PdfPageView::Hit &hit : hits_)
        pages << hit.page;
    hit_ = next_hit(pages, hit_, current_page() - 1, forward);
    ui->zoek_status->setText(search_status_text(int(hits_.size()), hit_));
    ui->pdf_view->set_hits(hits_, hit_);
    if (hit_ < 0) return;
    go_to_page(hits_[hit_].page + 1);
    QRectF area;
    for (const QRectF &rect : hits_[hit_].rects)
        area = area.united(rect);
    ui->pdf_view->ensure_visible(area);
}

void PdfViewer::show_search(const QStringList &words) {
    if (!document_) return;
    clear_search();
    QStringList shown;
    for (const QString &word : words)
        if (const QString text = word.simplified();
            !text.isEmpty() && !shown.contains(text, Qt::CaseInsensitive))
            shown << text;
    if (shown.isEmpty()) return;
    const WaitCursor wait;
    ui->zoek_tekst->setText(shown.join(u' '));
    // A step with the field as filled here goes on through these hits, not a search of the line.
    searched_ = ui->zoek_tekst->text().trimmed();
    for (const QString &word : shown) {
        search_->setSearchString(word);
        for (int page = 0; page < document_->pageCount(); ++page)
            for (const QPdfLink &link : search_->resultsOnPage(page))
                hits_.append({page, link.rectangles()});
    }
    // In document order, as the steps take them.
    const auto top_left = [](const PdfPageView::Hit &hit) {
        return hit.rects.isEmpty() ? QPointF() : hit.rects.first().topLeft();
    };
    std::stable_sort(hits_.begin(), hits_.end(), [&](const auto &a, const auto &b) {
        const QPointF pa = top_left(a), pb = top_left(b);
        return std::tuple(a.page, pa.y(), pa.x()) < std::tuple(b.page, pb.y(), pb.x());
    });
    const int shown_page = current_page() - 1;
    hit_ = -1;
    for (int i = 0; i < hits_.size() && hit_ < 0; ++i)
        if (hits_[i].page == shown_page) hit_ = i;
    ui->zoek_status->setText(search_status_text(int(hits_.size()), hit_));
    ui->pdf_view->set_hits(hits_, hit_);
    if (hit_ < 0) return;
    QRectF area;
    for (const QRectF &rect : hits_[hit_].rects)
        area = area.united(rect);
    ui->pdf_view->ensure_visible(area);
}

void PdfViewer::read_layout_file() {
    const QString path = archive_.settings_file(kViewerLayoutEnding);
    if (!QFileInfo::exists(path)) {
        // The designed place and size, on a screen that may be smaller than the design.
        restore_geometry(this, QRect(pos(), size()));
        return;
    }
    ViewerLayout layout;
    read_settings(path,
                  [&layout](const QStringList &lines) { layout = read_viewer_layout(lines); });
    apply_layout(layout);
}

void PdfViewer::apply_layout(const ViewerLayout &layout) {
    restore_geometry(this, layout_rect(layout.left, layout.top, layout.width, layout.height));
    ui->pdf_view->setZoomFactor(layout.zoom_percent / 100.0);
    static const QPdfView::ZoomMode modes[] = {
        QPdfView::ZoomMode::Custom, QPdfView::ZoomMode::FitToWidth, QPdfView::ZoomMode::FitInView};
    ui->pdf_view->setZoomMode(modes[layout.zoom_mode]);
    ui->splitter->setSizes({layout.index_width, qMax(0, width() - layout.index_width)});
}

ViewerLayout PdfViewer::current_layout() const {
    ViewerLayout layout;
    const QRect place = kept_place(this); // as while shown: a hidden window may forget its frame
    layout.top = on_screen_position(place.top());
    layout.left = on_screen_position(place.left());
    layout.width = place.width();
    layout.height = place.height();
    switch (ui->pdf_view->zoomMode()) {
    case QPdfView::ZoomMode::Custom:
        layout.zoom_mode = 0;
        break;
    case QPdfView::ZoomMode::FitToWidth:
        layout.zoom_mode = 1;
        break;
    case QPdfView::ZoomMode::FitInView:
        layout.zoom_mode = 2;
        break;
    }
    layout.zoom_percent = qRound(ui->pdf_view->zoomFactor() * 100);
    layout.index_width = ui->splitter->sizes().value(0);
    return layout;
}

void PdfViewer::write_layout_file() {
    write_settings_file_or_skip(archive_.settings_file(kViewerLayoutEnding),
                                viewer_layout_lines(current_layout()));
}
