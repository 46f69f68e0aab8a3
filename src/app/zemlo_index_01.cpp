#include "app/zemlo_index_01.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>

#include "app/archive_lookup.h"
#include "app/no_archive_panel.h"
#include "covers/cover_page.h"
#include "db/sql_lines.h"
#include "filter/zemlo_index_03.h"
#include "forum/forum_page.h"
#include "fulltext/fulltext_page.h"
#include "grids/index_grid.h"
#include "grids/index_page.h"
#include "overview/zemlo_index_02.h"
#include "pdf/setup_page.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "search/archive_search_page.h"
#include "ui_zemlo_index_01.h"
#include "viewer/pdf_viewer.h"

using namespace zemlo;

Tzemlo_index_input::Tzemlo_index_input(const ProgramPaths &paths, const QString &database,
                                       QWidget *parent)
    : QMainWindow(parent), archive_(paths, database),
      text_search_(archive_, TextSearch::helper_beside_program()),
      ui_(std::make_unique<Ui::zemlo_index_01>()) {
    ui_->setupUi(this);
    move(382, 102); // the form only carries the size
    zemlo_Query.SQL = sql::zemlo_lines();
    opener_.set_view(this);
    connect(&opener_, &PdfOpener::note, this,
            [this](const QString &note) { statusBar()->showMessage(note, 6000); });
    connect(&grids_, &IndexGridService::issueIndexRequested, this,
            guarded([this](int issue) { show_index_overview(issue); }));
    make_pages();
    make_archive_search();
    if (!archive_.has_database()) show_no_archive();
    connect(setup_page_, &SetupPage::archiveFolderWanted, this,
            guarded([this] { choose_archive_folder(); }));
    // An error stops the start-up where it happened; the window opens as far as it was set up.
    guarded([this] { FormCreate(); })();
    // The other two windows read what the start-up set, so they come after it.
    overview_ = std::make_unique<TIndex_overzicht>(archive_, grids_, this);
    filter_ = std::make_unique<Tfilterform>(archive_, this);
    connect(filter_.get(), &Tfilterform::filterApplied, this,
            guarded([this](const QString &where_line) { apply_filter(where_line); }));
    connect(filter_.get(), &Tfilterform::filterCleared, this,
            [this] { search_page_->grid()->Tag = 0; });
    // The text index catches up with the PDF folder in the background, once the window is set up,
    // and so does the articles' index with the archive.
    if (archive_.has_database()) {
        guarded([this] { text_search_.update_at_start(); })();
        archive_search_.prepare();
    }
    name_controls(this);
}

// Every page but Setup gives way to the way to choose an archive.
void Tzemlo_index_input::show_no_archive() {
    for (QWidget *tab :
         {ui_->tab_cover, ui_->tab_filter, ui_->tab_index, ui_->tab_fulltext, ui_->tab_digital}) {
        for (QWidget *page : tab->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            page->hide();
        auto *panel = new NoArchivePanel(tab);
        tab->layout()->addWidget(panel);
        connect(panel, &NoArchivePanel::archiveFolderWanted, this,
                guarded([this] { choose_archive_folder(); }));
    }
    archive_field()->setEnabled(false);
    archive_field()->setPlaceholderText(tr("Geen archief geopend"));
}

void Tzemlo_index_input::choose_archive_folder() {
    const QString start = archive_.has_database()
                              ? archive_folder_of(archive_.DBconnect.DatabaseName)
                              : QDir::homePath();
    const QString database =
        choose_other_archive(this, start, archive_.settings_file(kArchiveFolderEnding));
    if (database.isEmpty()) return;
    chosen_archive_ = database;
    close(); // the program goes on in a window on that archive
}

Tzemlo_index_input::~Tzemlo_index_input() = default;

// One view for the run, made at its first use so a start without it stays fast.
void Tzemlo_index_input::show_pdf(const QString &path, const QString &title, int page) {
    if (!viewer_) viewer_ = std::make_unique<PdfViewer>(archive_, this);
    viewer_->open_pdf(path, title, page);
}

void Tzemlo_index_input::make_pages() {
    cover_page_ = new CoverPage(archive_, opener_, ui_->tab_cover);
    ui_->tab_cover_layout->addWidget(cover_page_);
    search_page_ =
        new IndexPage(IndexPage::Kind::Search, archive_, grids_, zemlo_Query, ui_->tab_filter);
    ui_->tab_filter_layout->addWidget(search_page_);
    issue_page_ =
        new IndexPage(IndexPage::Kind::Issues, archive_, grids_, zemlo_Query, ui_->tab_index);
    ui_->tab_index_layout->addWidget(issue_page_);
    fulltext_page_ = new FulltextPage(archive_, text_search_, opener_, ui_->tab_fulltext);
    ui_->tab_fulltext_layout->addWidget(fulltext_page_);
    forum_page_ = new ForumPage(archive_, opener_, ui_->tab_digital);
    ui_->tab_digital_layout->addWidget(forum_page_);
    forum_page_->set_wrap_font(search_page_->grid()->font());
    setup_page_ = new SetupPage(archive_, opener_, ui_->tab_setup);
    ui_->tab_setup_layout->addWidget(setup_page_);
    // On a screen smaller than the design the pages scroll, rather than the window running off it.
    for (QWidget *tab : {ui_->tab_cover, ui_->tab_filter, ui_->tab_index, ui_->tab_fulltext,
                         ui_->tab_digital, ui_->tab_setup})
        allow_scrolling(tab);

    connect(ui_->pagina, &QTabWidget::currentChanged, this,
            guarded([this](int) { paginaChange(); }));
    // The search boxes sit in the tab row, where nothing of the pages' own bands moves for them.
    search_corner_ = new QStackedWidget(ui_->pagina);
    for (IndexPage *page : {search_page_, issue_page_}) {
        search_corner_->addWidget(page->search_bar());
        connect(page, &IndexPage::countChanged, this, [this] { show_page_extras(); });
    }
    ui_->pagina->setCornerWidget(search_corner_, Qt::TopRightCorner);
    status_count_ = new QLabel(this);
    status_count_->setObjectName(QStringLiteral("status_count"));
    statusBar()->addPermanentWidget(status_count_);
    connect(ui_->pagina, &QTabWidget::currentChanged, this, [this] { show_page_extras(); });
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { find_shortcut(); });
    show_page_extras();
    connect(cover_page_, &CoverPage::indexRequested, this,
            guarded([this](int issue) { show_index_overview(issue); }));
    for (IndexPage *page : {search_page_, issue_page_})
        connect(page, &IndexPage::fontSizeChanged, this,
                guarded([this](int size) { fontgrootteChange(size); }));
    connect(search_page_, &IndexPage::filterRequested, this, [this] {
        // The filter window disables this window itself while it is shown.
        filter_->show();
        filter_->raise();
        filter_->activateWindow();
    });
    // The text index is read on every page, so its progress shows in the status bar.
    statusBar()->addPermanentWidget(fulltext_page_->build_progress());
    connect(&text_search_, &TextSearch::note, this,
            [this](const QString &text) { statusBar()->showMessage(text, 10000); });
    connect(fulltext_page_, &FulltextPage::indexRequested, this,
            guarded([this](int issue) { show_index_overview(issue); }));
    connect(fulltext_page_, &FulltextPage::searchShownInView, this,
            guarded([this](const QStringList &words) {
                if (viewer_) viewer_->show_search(words);
            }));
}

void Tzemlo_index_input::FormCreate() {
    {
        const QSignalBlocker quiet(ui_->pagina);
        ui_->pagina->setCurrentWidget(ui_->tab_cover);
    }
    cover_page_->selected_cover = 0;
    grids_.reset_hover();
    archive_.settings().reset();

    // A damaged settings file costs only its own step, not the covers.
    guarded([this] { apply_main_layout_file(); })();
    guarded([this] { read_setup_file(archive_); })();
    // Without PDFs a cover click shows the issue's index, whatever the layout file said.
    if (!archive_.pdf().pdf_ok) cover_page_->set_open_cover_type_index(1);
    archive_.init_coverlist();
    for (IndexPage *page : {search_page_, issue_page_})
        page->write_grid_captions();
}

void Tzemlo_index_input::paginaChange() {
    grids_.reset_hover();
    search_page_->leave();
    issue_page_->clear();
    forum_page_->clear();
    fulltext_page_->clear();
    archive_.DBconnect.Close();
    if (!archive_.has_database()) return;

    QWidget *page = ui_->pagina->currentWidget();
    if (page == ui_->tab_filter)
        search_page_->fill();
    else if (page == ui_->tab_index)
        issue_page_->fill();
    else if (page == ui_->tab_digital)
        forum_page_->pagina_digitalChange();
    else if (page == ui_->tab_fulltext)
        fulltext_page_->fill();
}

void Tzemlo_index_input::make_archive_search() {
    archive_page_ = new ArchiveSearchPage(archive_, archive_search_, opener_, this);
    auto *bar = addToolBar(tr("Zoek in het archief"));
    bar->setObjectName(QStringLiteral("archief_zoekbalk"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    auto *space = new QWidget(bar);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(space);
    bar->addWidget(archive_page_->field());

    // The pages, or the results in their place; the pages come back as they were.
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("pagina_of_resultaten"));
    QWidget *pages = takeCentralWidget();
    stack_->addWidget(pages);
    stack_->addWidget(archive_page_);
    setCentralWidget(stack_);
    connect(archive_page_, &ArchiveSearchPage::resultsWanted, this,
            [this] { stack_->setCurrentWidget(archive_page_); });
    connect(archive_page_, &ArchiveSearchPage::resultsDone, this, [this](bool left) {
        stack_->setCurrentIndex(0);
        if (QWidget *page = ui_->pagina->currentWidget(); left && page)
            page->setFocus(Qt::OtherFocusReason);
    });
    connect(archive_page_, &ArchiveSearchPage::indexRequested, this,
            guarded([this](int issue) { show_index_overview(issue); }));
    connect(archive_page_, &ArchiveSearchPage::searchShownInView, this,
            guarded([this](const QStringList &words) {
                if (viewer_) viewer_->show_search(words);
            }));
    connect(&archive_search_, &ArchiveSearch::prepared, this, [this](const QString &problem) {
        if (!problem.isEmpty()) statusBar()->showMessage(problem, 10000);
    });
}

QLineEdit *Tzemlo_index_input::archive_field() const {
    return archive_page_->field();
}

bool Tzemlo_index_input::showing_archive_results() const {
    return stack_ && stack_->currentWidget() == archive_page_;
}

void Tzemlo_index_input::find_shortcut() {
    // A page with a box of its own keeps Ctrl+F while the focus is in its list.
    QWidget *focus = QApplication::focusWidget();
    const auto within = [focus](QWidget *widget) {
        return focus && widget && (focus == widget || widget->isAncestorOf(focus));
    };
    if (!showing_archive_results()) {
        if (within(search_page_->grid()) || within(search_page_->search_bar()))
            return search_page_->focus_search();
        if (within(issue_page_->grid()) || within(issue_page_->search_bar()))
            return issue_page_->focus_search();
        if (within(fulltext_page_->hit_list())) return fulltext_page_->focus_search();
    }
    archive_page_->focus_field();
}

void Tzemlo_index_input::show_page_extras() {
    QWidget *page = ui_->pagina->currentWidget();
    IndexPage *index = page == ui_->tab_filter  ? search_page_
                       : page == ui_->tab_index ? issue_page_
                                                : nullptr;
    search_corner_->setVisible(index != nullptr);
    if (index) search_corner_->setCurrentWidget(index->search_bar());
    status_count_->setText(index ? index->count_text() : QString());
}

void Tzemlo_index_input::show_index_overview(int issue) {
    if (overview_) overview_->show_issue(issue);
}

void Tzemlo_index_input::apply_filter(const QString &where_line) {
    setEnabled(true);
    activateWindow();
    search_page_->apply_filter(where_line);
}

void Tzemlo_index_input::FormResize() {
    cover_page_->calc_fotogrid();
}

void Tzemlo_index_input::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // The tabs keep the room they need (a larger font); the search box takes what is left.
    const int tabs = ui_->pagina->tabBar()->sizeHint().width();
    for (IndexPage *page : {search_page_, issue_page_})
        page->fit_search_bar(ui_->pagina->width() - tabs - 12);
    guarded([this] { FormResize(); })();
}

void Tzemlo_index_input::FormClose() {
    if (archive_.DBconnect.Connected()) {
        archive_.cover_Transaction.Commit();
        archive_.cover_Query.Close();
        archive_.DBconnect.Close();
    }
    // Closing always ends the program, even when a layout file cannot be written.
    try {
        write_layout_files();
    } catch (const std::exception &) {
    }
}

void Tzemlo_index_input::closeEvent(QCloseEvent *event) {
    if (!closed_) {
        closed_ = true;
        guarded([this] { FormClose(); })();
    }
    event->accept();
    QApplication::quit();
}
