#include "viewer/pdf_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIntValidator>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfLink>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPrinter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "archive/archive.h"
#include "archive/pdf_names.h"
#include "archive/settings_format.h"
#include "db/index_entry.h"
#include "fulltext/form_fields.h"
#include "fulltext/text_search.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "platform/plain_text.h"
#include "ui_pdf_viewer.h"
#include "viewer/page_print.h"
#include "viewer/page_search.h"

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
    ui->pagina_melding->hide();
    search_ = new PageSearch(this);
    connect(search_, &PageSearch::found, this,
            guarded([this](const QVector<PdfPageView::Hit> &hits) { hits_found(hits); }));
    connect(search_, &PageSearch::finished, this, guarded([this] { search_finished(); }));
    field_reader_ = new fulltext::FieldReader(TextSearch::helper_beside_program(), this);
    connect(field_reader_, &fulltext::FieldReader::fields_read, this,
            guarded([this](const QString &path, const QVector<fulltext::FieldPicture> &fields) {
                if (document_ && path == path_) ui->pdf_view->set_fields(fields);
            }));
    ui->inhoud->setItemDelegate(new IndexLineDelegate(ui->inhoud));
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setSizes({260, width() - 260});
    // Pages one under another at the page's width, as a reader reads a magazine on a screen.
    ui->pdf_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    ui->pdf_view->setFocus();

    const auto keys = [this](std::initializer_list<QKeySequence> sequences, auto handler) {
        for (const QKeySequence &sequence : sequences)
            connect(new QShortcut(sequence, this), &QShortcut::activated, this, guarded(handler));
    };
    keys({Qt::Key_PageDown}, [this] { next_page(); });
    keys({Qt::Key_PageUp}, [this] { previous_page(); });
    // One page at a time the arrows turn the page; pages one under another, they scroll.
    for (const auto &[key, forward] :
         {std::pair{Qt::Key_Right, true}, std::pair{Qt::Key_Down, true},
          std::pair{Qt::Key_Left, false}, std::pair{Qt::Key_Up, false}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this,
                guarded([this, forward = forward] { forward ? next_page() : previous_page(); }));
        arrow_keys_ << shortcut;
    }
    thumbnails_ = new QPdfPageRenderer(this);
    thumbnails_->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(thumbnails_, &QPdfPageRenderer::pageRendered, this,
            [this](int page, QSize, const QImage &picture) {
                if (QListWidgetItem *item = ui->miniaturen->item(page))
                    item->setIcon(QPixmap::fromImage(picture));
            });
    connect(ui->zijpaneel, &QTabWidget::currentChanged, this, guarded([this] {
                if (ui->zijpaneel->currentWidget() == ui->tab_miniaturen) fill_thumbnails();
                want_thumbnails();
            }));
    connect(ui->miniaturen->verticalScrollBar(), &QScrollBar::valueChanged, this,
            guarded([this] { want_thumbnails(); }));
    // A panel grown or reflowed brings pages into sight without a scroll.
    ui->miniaturen->viewport()->installEventFilter(this);
    connect(ui->miniaturen, &QListWidget::itemClicked, this,
            guarded([this](QListWidgetItem *item) { go_to_page(ui->miniaturen->row(item) + 1); }));
    recent_ = new QMenu(this);
    ui->recent_gelezen->setMenu(recent_);
    connect(recent_, &QMenu::aboutToShow, this, guarded([this] { fill_recent_menu(); }));
    // A damaged file is reported; reading starts afresh.
    guarded([this] { read_reading_file(); })();
    if (reading_.layout == PageLayout::Spreads)
        set_spreads(true);
    else
        set_continuous(reading_.layout == PageLayout::Continuous);
    keys({QKeySequence(Qt::Key_Escape)}, [this] { escape(); });
    keys({QKeySequence(QKeySequence::Close)}, [this] { close(); });
    keys({QKeySequence(Qt::Key_F11)}, [this] { toggle_full_screen(); });
    keys({Qt::Key_Home}, [this] { go_to_page(1); });
    keys({Qt::Key_End}, [this] { go_to_page(page_count()); });
    keys({QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, [this] { next_article(); });
    keys({QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, [this] { previous_article(); });
    keys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown)}, [this] { next_issue(); });
    keys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp)}, [this] { previous_issue(); });
    keys({QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] {
        ui->pagina_nummer->setFocus(Qt::ShortcutFocusReason);
        ui->pagina_nummer->selectAll();
    });
    ui->pagina_nummer->setValidator(new QIntValidator(0, 999999, ui->pagina_nummer));
    connect(ui->pagina_nummer, &QLineEdit::returnPressed, this,
            guarded([this] { page_field_entered(); }));
    connect(ui->vorig_artikel, &QToolButton::clicked, this,
            guarded([this] { previous_article(); }));
    connect(ui->volgend_artikel, &QToolButton::clicked, this, guarded([this] { next_article(); }));
    connect(ui->vorig_nummer, &QToolButton::clicked, this, guarded([this] { previous_issue(); }));
    connect(ui->volgend_nummer, &QToolButton::clicked, this, guarded([this] { next_issue(); }));
    keys({QKeySequence::Copy}, [this] { copy_selection(); });
    keys({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { zoom_in(); });
    keys({QKeySequence::ZoomOut}, [this] { zoom_out(); });
    keys({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { fit_width(); });
    connect(ui->pdf_view, &PdfPageView::zoom_asked, this,
            guarded([this](bool in) { in ? zoom_in() : zoom_out(); }));
    keys({QKeySequence::Print}, [this] { print(); });
    connect(ui->afdrukken, &QToolButton::clicked, this, guarded([this] { print(); }));
    connect(ui->pdf_view, &PdfPageView::page_menu_asked, this,
            guarded([this](int page, QPoint at) { page_menu(page, at); }));
    keys({QKeySequence::Find}, [this] {
        ui->zoek_tekst->setFocus(Qt::ShortcutFocusReason);
        ui->zoek_tekst->selectAll();
    });

    connect(ui->pdf_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            guarded([this] { page_changed(); }));
    connect(ui->pdf_view, &QPdfView::zoomModeChanged, this, guarded([this] { zoom_changed(); }));
    connect(ui->doorlopend, &QToolButton::clicked, this,
            guarded([this](bool checked) { set_continuous(checked); }));
    connect(ui->naast_elkaar, &QToolButton::clicked, this,
            guarded([this](bool checked) { set_spreads(checked); }));
    connect(ui->paginabreedte, &QToolButton::clicked, this, guarded([this] { fit_width(); }));
    connect(ui->hele_pagina, &QToolButton::clicked, this, guarded([this] { fit_page(); }));
    connect(ui->inzoomen, &QToolButton::clicked, this, guarded([this] { zoom_in(); }));
    connect(ui->uitzoomen, &QToolButton::clicked, this, guarded([this] { zoom_out(); }));
    connect(ui->zoek_tekst, &QLineEdit::returnPressed, this, guarded([this] { find_next(); }));
    // The hits shown are those of the text searched; another text has none until it is searched.
    connect(ui->zoek_tekst, &QLineEdit::textEdited, this, guarded([this](const QString &text) {
                if (!searched_.isEmpty() && text.trimmed() != searched_) clear_search();
            }));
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
    thumbnails_->setDocument(nullptr);
    remember_shown_place();
    write_reading_file();
    search_->stop();
    // The view must let go of the document before it goes.
    ui->pdf_view->replace_document(nullptr);
}

bool PdfViewer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->miniaturen->viewport() && event->type() == QEvent::Resize)
        // Once the list has laid its items out anew for the size.
        QTimer::singleShot(0, this, guarded([this] { want_thumbnails(); }));
    return QWidget::eventFilter(watched, event);
}

void PdfViewer::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    remember_shown_place();
    write_reading_file();
    release_documents();
}

QMenu *PdfViewer::recent_menu() const {
    return recent_;
}

void PdfViewer::read_reading_file() {
    const QString path = archive_.settings_file(kReadingEnding);
    if (!QFileInfo::exists(path)) return;
    read_settings(path, [this](const QStringList &lines) { reading_ = read_reading(lines); });
}

void PdfViewer::write_reading_file() {
    write_settings_file_or_skip(archive_.settings_file(kReadingEnding), reading_lines(reading_));
}

void PdfViewer::remember_shown_place() {
    if (!document_) return;
    ReadingPlace place{issue_, path_, {}, current_page()};
    if (const int row = entry_for_page(ranges_, current_page()); row >= 0)
        place.title = ui->inhoud->item(row)->text().section(QStringLiteral("   "), 1);
    remember_place(reading_, place);
}

void PdfViewer::fill_recent_menu() {
    recent_->clear();
    constexpr int kShown = 12;
    for (const ReadingPlace &place : reading_.places.mid(0, kShown)) {
        // Names and titles as written: a single ampersand would mark a shortcut.
        QAction *action = recent_->addAction(place_text(place).replace(u'&', QStringLiteral("&&")));
        connect(action, &QAction::triggered, this,
                guarded([this, place] { open_pdf(place.path, place.name, place.page); }));
    }
    if (recent_->isEmpty()) recent_->addAction(tr("Nog niets gelezen"))->setEnabled(false);
}

// A window closed keeps nothing of its document: the next open loads it again anyway, and the
// pictures of its pages would otherwise stay for the rest of the run.
void PdfViewer::release_documents() {
    search_->stop();
    field_reader_->stop();
    clear_search();
    index_timer_->stop();
    index_pending_ = false;
    ui->pdf_view->replace_document(nullptr);
    thumbnails_->setDocument(nullptr);
    QCoreApplication::sendPostedEvents(thumbnails_, QEvent::MetaCall);
    thumbnails_filled_ = false;
    ui->miniaturen->clear();
    delete previous_;
    previous_ = nullptr;
    delete document_;
    document_ = nullptr;
#ifdef __GLIBC__
    // The pictures were large blocks of the heap, which is otherwise kept for the next ones.
    malloc_trim(0);
#endif
}

void PdfViewer::escape() {
    if (search_->running()) {
        search_->stop();
        search_stopped_ = true;
        show_search_status();
        return;
    }
    if (isFullScreen()) {
        toggle_full_screen();
        return;
    }
    close();
}

void PdfViewer::toggle_full_screen() {
    if (isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    before_full_screen_ = kept_place(this);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

QListWidget *PdfViewer::index_list() const {
    return ui->inhoud;
}

QListWidget *PdfViewer::thumbnail_list() const {
    return ui->miniaturen;
}

namespace {
constexpr int kThumbnailWidth = 90;
}

void PdfViewer::fill_thumbnails() {
    if (thumbnails_filled_ || !document_) return;
    thumbnails_filled_ = true;
    ui->miniaturen->clear();
    thumbnails_asked_.clear();
    thumbnails_->setDocument(document_);
    const QSizeF first = document_->pagePointSize(0);
    const int height = first.width() > 0 ? qRound(kThumbnailWidth * first.height() / first.width())
                                         : kThumbnailWidth * 3 / 2;
    const QSize size(kThumbnailWidth, height);
    ui->miniaturen->setIconSize(size);
    // Blank paper holds each page's place until its picture comes: the list measures its items
    // once, by the first, and a page without a picture would leave them all a line of text high.
    QPixmap paper(size);
    paper.fill(Qt::white);
    {
        QPainter frame(&paper);
        frame.setPen(QColor(210, 210, 210));
        frame.drawRect(paper.rect().adjusted(0, 0, -1, -1));
    }
    const QIcon blank(paper);
    for (int page = 1; page <= document_->pageCount(); ++page)
        ui->miniaturen->addItem(new QListWidgetItem(blank, QString::number(page)));
    ui->miniaturen->setCurrentRow(current_page() - 1);
    QTimer::singleShot(0, this, guarded([this] { want_thumbnails(); }));
}

// Only the pages in sight are rendered, on the renderer's thread.
void PdfViewer::want_thumbnails() {
    if (!thumbnails_filled_ || !document_ || !ui->miniaturen->isVisible()) return;
    const QRect area = ui->miniaturen->viewport()->rect();
    const QSize size = ui->miniaturen->iconSize() * devicePixelRatioF();
    for (int row = 0; row < ui->miniaturen->count(); ++row) {
        if (thumbnails_asked_.contains(row)) continue;
        if (!ui->miniaturen->visualItemRect(ui->miniaturen->item(row)).intersects(area)) continue;
        thumbnails_asked_.insert(row, true);
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
        thumbnails_->requestPage(row, size, options);
    }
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
    QByteArray password;
    const QFileInfo file(path);
    PdfProblem problem = PdfProblem::None;
    if (!file.exists())
        problem = PdfProblem::Missing;
    else if (!file.isFile()) // a folder; a pipe or a device might never end
        problem = PdfProblem::Unreadable;
    else if (file.size() == 0)
        problem = PdfProblem::NoPages;
    else {
        QPdfDocument::Error error = loaded->load(path);
        // A file that opens with the empty password opens at once; else its password is asked
        // until it opens or the user gives up.
        QString asked = tr("Het PDF-bestand \"%1\" is beveiligd met een wachtwoord. Wachtwoord:")
                            .arg(QFileInfo(path).fileName());
        password.clear();
        while (error == QPdfDocument::Error::IncorrectPassword) {
            const std::optional<QString> given = ask_password(asked);
            if (!given) break;
            loaded = std::make_unique<QPdfDocument>(this);
            loaded->setPassword(*given);
            error = loaded->load(path);
            password = given->toUtf8();
            asked = tr("Het wachtwoord klopt niet. Wachtwoord van \"%1\":")
                        .arg(QFileInfo(path).fileName());
        }
        problem = pdf_problem(error, loaded->status(), loaded->pageCount());
    }
    if (problem != PdfProblem::None) {
        show_message(pdf_problem_message(problem, path));
        return;
    }

    // Opened without a page (from its cover), an issue read before goes on where it was left.
    if (page <= 0)
        if (const ReadingPlace *place = place_of(reading_, issue_name)) page = place->page;
    remember_shown_place();

    // The page first: its render is under way while the rest of the window follows. Closing the
    // document shown before would hold the render up; it is closed once the new page is shown.
    // The view's page changes while it takes the new document belong to neither place.
    opening_ = true;
    delete previous_;
    previous_ = document_;
    document_ = loaded.release();
    ui->pdf_view->replace_document(document_, clamp_page(page, document_->pageCount()) - 1);
    path_ = path;
    issue_ = issue_name;
    password_ = password;
    field_reader_->stop();
    fields_asked_ = false;
    // Asked for before the page, so that it comes before the page's delivery.
    QMetaObject::invokeMethod(this, guarded([this] { fill_pending_index(); }),
                              Qt::QueuedConnection);
    go_to_page(page);
    ui->pdf_view->request_shown_page();
    beyond_page_ = page > document_->pageCount() ? page : 0;
    if (beyond_page_) {
        ui->pagina_melding->setText(
            tr("Pagina %1 staat niet in dit bestand van %2 pagina's; de laatste pagina wordt "
               "getoond.")
                .arg(page)
                .arg(document_->pageCount()));
        ui->pagina_melding->show();
    } else {
        ui->pagina_melding->hide();
    }

    clear_search();
    ui->zoek_tekst->clear();
    // The small pictures follow when their tab is shown.
    thumbnails_->setDocument(nullptr);
    QCoreApplication::sendPostedEvents(thumbnails_, QEvent::MetaCall);
    thumbnails_filled_ = false;
    ui->miniaturen->clear();
    if (ui->zijpaneel->currentWidget() == ui->tab_miniaturen) fill_thumbnails();
    // The index is read while the page renders in the view's own thread, so that the frame that
    // shows the page shows it too.
    ui->inhoud->clear();
    ranges_.clear();
    marked_ = -1;
    index_pending_ = true;
    index_read_ = false;
    index_timer_->start();
    opening_ = false;
    page_changed(); // also when the page number is the one shown before
    remember_shown_place();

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
    // The note on a page past the end was about the open; the user now goes elsewhere.
    if (beyond_page_) {
        beyond_page_ = 0;
        ui->pagina_melding->hide();
    }
    const int target = clamp_page(page, document_->pageCount());
    QPdfPageNavigator *navigator = ui->pdf_view->pageNavigator();
    if (target - 1 != navigator->currentPage()) ui->pdf_view->show_page(target - 1);
}

void PdfViewer::page_changed() {
    const QString title = viewer_title(issue_, current_page(), page_count());
    setWindowTitle(title);
    ui->pagina_info->setText(title);
    ui->pagina_nummer->setText(QString::number(current_page()));
    ui->pagina_totaal->setText(tr("van %1").arg(page_count()));
    mark_entry(entry_for_page(ranges_, current_page()));
    update_moves();
    follow_place();
    if (thumbnails_filled_ && ui->miniaturen->currentRow() != current_page() - 1) {
        ui->miniaturen->setCurrentRow(current_page() - 1);
        want_thumbnails();
    }
}

void PdfViewer::follow_place() {
    if (!opening_ && document_ && !reading_.places.isEmpty() &&
        reading_.places.front().name == issue_)
        remember_shown_place();
}

void PdfViewer::page_field_entered() {
    bool number = false;
    const int page = ui->pagina_nummer->text().toInt(&number);
    if (number) go_to_page(page);
    ui->pagina_nummer->setText(QString::number(current_page()));
    ui->pdf_view->setFocus(Qt::OtherFocusReason);
}

void PdfViewer::go_to_article(bool forward) {
    if (const int page = article_page(ranges_, current_page(), forward); page > 0) go_to_page(page);
}

int PdfViewer::neighbour_issue(bool forward) const {
    const int at = archive_.issue_index(issue_);
    if (at < 0) return -1;
    // The list is newest first: the next issue is the one before it in the list.
    const int step = forward ? -1 : 1;
    for (int i = at + step; i >= 0 && i < archive_.cover_count(); i += step)
        if (archive_.issues()[i].pdf_available &&
            !pdf_file_in_folder(archive_.issue_name(i)).isEmpty())
            return i;
    return -1;
}

void PdfViewer::go_to_issue(bool forward) {
    const int next = neighbour_issue(forward);
    if (next < 0) return;
    const QString name = archive_.issue_name(next);
    open_pdf(archive_.pdf().pdf_folder + pdf_file_in_folder(name), name, 0);
}

void PdfViewer::update_moves() {
    const int page = current_page();
    ui->vorig_artikel->setEnabled(article_page(ranges_, page, false) > 0);
    ui->volgend_artikel->setEnabled(article_page(ranges_, page, true) > 0);
    ui->vorig_nummer->setEnabled(neighbour_issue(false) >= 0);
    ui->volgend_nummer->setEnabled(neighbour_issue(true) >= 0);
}

void PdfViewer::fill_pending_index() {
    if (!index_pending_ || index_read_) return;
    index_read_ = true;
    // An index that cannot be read is reported; the page stays shown.
    fill_index();
    mark_entry(entry_for_page(ranges_, current_page()));
    // Drawn now, while the page renders beside it, so that the page does not come alone.
    if (ui->inhoud->isVisible()) ui->inhoud->viewport()->repaint();
    update_moves();
    follow_place(); // with the title of the article now known
}

void PdfViewer::page_shown() {
    // The pages one under another are laid out once the page the user waits for is shown.
    ui->pdf_view->settle();
    delete previous_;
    previous_ = nullptr;
    index_timer_->stop();
    fill_pending_index(); // when the read while rendering has not come yet
    index_pending_ = false;
    // After the page the user waits for: the form fields, drawn apart from the program, and the
    // place left in the issue before, kept on disk rather than only when the view closes.
    if (!fields_asked_ && document_) {
        fields_asked_ = true;
        field_reader_->read(path_, password_);
        write_reading_file();
    }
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

void PdfViewer::set_continuous(bool continuous) {
    ui->pdf_view->set_continuous(continuous);
    layout_changed();
}

void PdfViewer::set_spreads(bool spreads) {
    ui->pdf_view->set_spreads(spreads);
    layout_changed();
}

void PdfViewer::layout_changed() {
    const bool continuous = ui->pdf_view->continuous(), spreads = ui->pdf_view->spreads();
    reading_.layout = continuous ? PageLayout::Continuous
                      : spreads  ? PageLayout::Spreads
                                 : PageLayout::Single;
    ui->doorlopend->setChecked(continuous);
    ui->naast_elkaar->setChecked(spreads);
    // A spread is always fitted to the view.
    for (QToolButton *zoom : {ui->paginabreedte, ui->hele_pagina, ui->inzoomen, ui->uitzoomen})
        zoom->setEnabled(!spreads);
    for (QShortcut *shortcut : std::as_const(arrow_keys_))
        shortcut->setEnabled(!continuous);
}

bool PdfViewer::continuous() const {
    return ui->pdf_view->continuous();
}

bool PdfViewer::spreads() const {
    return ui->pdf_view->spreads();
}

void PdfViewer::next_page() {
    if (spreads())
        go_to_page(spread_step(current_page(), page_count(), true));
    else
        go_to_page(current_page() + 1);
}

void PdfViewer::previous_page() {
    if (spreads())
        go_to_page(spread_step(current_page(), page_count(), false));
    else
        go_to_page(current_page() - 1);
}

void PdfViewer::print() {
    if (!document_) return;
    // The dialog offers the article being read; without one, the page shown.
    int first = current_page(), last = current_page();
    if (const int row = entry_for_page(ranges_, current_page()); row >= 0 && ranges_[row]) {
        first = clamp_page(ranges_[row]->first, page_count());
        last = clamp_page(qMax(ranges_[row]->first, ranges_[row]->last), page_count());
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(issue_);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(first, last);
    if (!ask_print(printer, page_count(), this)) return;
    switch (printer.printRange()) {
    case QPrinter::AllPages:
        first = 1;
        last = page_count();
        break;
    case QPrinter::CurrentPage:
        first = last = current_page();
        break;
    default:
        if (printer.fromPage() > 0) {
            first = clamp_page(printer.fromPage(), page_count());
            last = clamp_page(qMax(printer.fromPage(), printer.toPage()), page_count());
        }
    }
    const WaitCursor wait;
    if (!print_pages(*document_, printer, first, last, ui->pdf_view->fields()))
        show_message(tr("Afdrukken kon niet beginnen."));
}

void PdfViewer::copy_selection() {
    const QString text = ui->pdf_view->selected_text();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void PdfViewer::page_menu(int page, QPoint at) {
    QMenu menu(this);
    QAction *copy = menu.addAction(tr("Kopieer tekst"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!ui->pdf_view->selected_text().isEmpty());
    connect(copy, &QAction::triggered, this, guarded([this] { copy_selection(); }));
    QAction *reference = menu.addAction(tr("Kopieer verwijzing"));
    connect(reference, &QAction::triggered, this, guarded([this, page] {
                QGuiApplication::clipboard()->setText(page_reference(issue_, page + 1));
            }));
    menu.exec(at);
}

// A spread is always fitted to the view; the zoom's keys and buttons leave it.
void PdfViewer::fit_width() {
    if (!spreads()) ui->pdf_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

void PdfViewer::fit_page() {
    if (!spreads()) ui->pdf_view->setZoomMode(QPdfView::ZoomMode::FitInView);
}

void PdfViewer::zoom_in() {
    if (spreads()) return;
    // From the size shown, so a step from a fitted page starts where the user sees it.
    const double factor = zoom_step(ui->pdf_view->shown_zoom(), true);
    ui->pdf_view->setZoomMode(QPdfView::ZoomMode::Custom);
    ui->pdf_view->setZoomFactor(factor);
}

void PdfViewer::zoom_out() {
    if (spreads()) return;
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
    search_->stop();
    search_stopped_ = false;
    searched_.clear();
    hits_.clear();
    hit_ = -1;
    ui->pdf_view->set_hits({}, -1);
    ui->zoek_status->clear();
}

void PdfViewer::show_search_status() {
    const QString count = search_status_text(int(hits_.size()), hit_);
    if (search_->running())
        ui->zoek_status->setText(hits_.isEmpty() ? tr("Zoeken…") : tr("Zoeken… %1").arg(count));
    else if (search_stopped_)
        ui->zoek_status->setText(hits_.isEmpty() ? tr("Zoeken gestopt")
                                                 : tr("Zoeken gestopt: %1").arg(count));
    else
        ui->zoek_status->setText(count);
}

void PdfViewer::go_to_hit() {
    ui->pdf_view->set_hits(hits_, hit_);
    show_search_status();
    if (hit_ < 0) return;
    go_to_page(hits_[hit_].page + 1);
    QRectF area;
    for (const QRectF &rect : hits_[hit_].rects)
        area = area.united(rect);
    ui->pdf_view->ensure_visible(hits_[hit_].page, area);
}

void PdfViewer::hits_found(const QVector<PdfPageView::Hit> &hits) {
    const int first_new = int(hits_.size());
    hits_ += hits;
    if (hit_ < 0 && search_jumps_ && search_forward_) {
        // Forwards, the first hit at or after the page shown is the one wanted as soon as it
        // comes; backwards only the whole file tells.
        for (int i = first_new; i < hits_.size() && hit_ < 0; ++i)
            if (hits_[i].page >= current_page() - 1) hit_ = i;
        if (hit_ >= 0) {
            go_to_hit();
            return;
        }
    } else if (hit_ < 0 && !search_jumps_) {
        for (int i = first_new; i < hits_.size() && hit_ < 0; ++i)
            if (hits_[i].page == current_page() - 1) hit_ = i;
        if (hit_ >= 0) {
            ui->pdf_view->set_hits(hits_, hit_);
            QRectF area;
            for (const QRectF &rect : hits_[hit_].rects)
                area = area.united(rect);
            ui->pdf_view->ensure_visible(hits_[hit_].page, area);
            show_search_status();
            return;
        }
    }
    ui->pdf_view->set_hits(hits_, hit_);
    show_search_status();
}

void PdfViewer::search_finished() {
    if (hit_ < 0 && search_jumps_) {
        search_step(search_forward_);
        return;
    }
    show_search_status();
}

void PdfViewer::search_step(bool forward) {
    if (!document_) return;
    const QString text = ui->zoek_tekst->text().trimmed();
    if (text.isEmpty()) {
        clear_search();
        return;
    }
    if (text != searched_) {
        clear_search();
        searched_ = text;
        search_jumps_ = true;
        search_forward_ = forward;
        search_->start(path_, password_, {text});
        show_search_status();
        return;
    }
    QVector<int> pages;
    pages.reserve(hits_.size());
    for (const PdfPageView::Hit &hit : hits_)
        pages << hit.page;
    hit_ = next_hit(pages, hit_, current_page() - 1, forward);
    go_to_hit();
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
    ui->zoek_tekst->setText(shown.join(u' '));
    // A step with the field as filled here goes on through these hits, not a search of the line.
    searched_ = ui->zoek_tekst->text().trimmed();
    search_jumps_ = false;
    search_->start(path_, password_, shown);
    show_search_status();
}

void PdfViewer::read_layout_file() {
    const QString path = archive_.settings_file(kViewerLayoutEnding);
    if (!QFileInfo::exists(path)) {
        // The designed size, over the middle of the window it is opened from, on a screen that
        // may be smaller than the design.
        restore_geometry(this, parentWidget() ? centred_over(this, size(), parentWidget()->window())
                                              : QRect(pos(), size()));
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
    // As while shown: a hidden window may forget its frame; the whole screen is not a place.
    const QRect place = isFullScreen() ? before_full_screen_ : kept_place(this);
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
