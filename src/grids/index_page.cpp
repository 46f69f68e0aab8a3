#include "grids/index_page.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>

#include "archive/archive.h"
#include "db/sql_lines.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "grids/index_grid_service.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "ui_issue_index_page.h"
#include "ui_search_index_page.h"

using namespace zemlo;

// The two forms name their widgets differently, so the shared ones are reached through common
// pointers. Widgets found in one form only, such as lijst_update and Wis_filter, are tested for
// null in the code both kinds run. The designed widths are set before colWidthsChanged is
// connected, so they do not count as a change by the user.
IndexPage::IndexPage(Kind kind, Archive &archive, IndexGridService &grids, DbQuery &query,
                     QWidget *parent)
    : QWidget(parent), kind_(kind), archive_(archive), grids_(grids), zemlo_Query(query) {
    if (kind == Kind::Search) {
        search_ui_ = std::make_unique<Ui::search_index_page>();
        Ui::search_index_page &ui = *search_ui_;
        ui.setupUi(this);
        data_ = ui.data;
        bt_refresh_ = ui.bt_refresh;
        fontgrootte_ = ui.fontgrootte;
        edit_font_ = ui.edit_font;
        Maak_filter = ui.Maak_filter;
        Wis_filter = ui.Wis_filter;
        rdknop_asc = ui.rdknop_asc;
        rdknop_desc = ui.rdknop_desc;
        connect(Wis_filter, &QPushButton::clicked, this, guarded([this] { Wis_filterClick(); }));
        connect(Maak_filter, &QPushButton::clicked, this, guarded([this] { Maak_filterClick(); }));
        // clicked comes from the user only, so checking a button from code starts no refill. Both
        // buttons share one handler, which looks at which of them is checked.
        for (QRadioButton *order : {rdknop_asc, rdknop_desc})
            connect(order, &QRadioButton::clicked, this, guarded([this] { rdknop_ascClick(); }));
    } else {
        issues_ui_ = std::make_unique<Ui::issue_index_page>();
        Ui::issue_index_page &ui = *issues_ui_;
        ui.setupUi(this);
        data_ = ui.data1;
        bt_refresh_ = ui.bt_refresh1;
        fontgrootte_ = ui.fontgrootte1;
        edit_font_ = ui.edit_font1;
        lijst_update = ui.lijst_update;
        connect(lijst_update, &QListWidget::itemDoubleClicked, this,
                guarded([this] { lijst_updateDblClick(); }));
        lijst_update->installEventFilter(this); // Enter chooses the issue too
    }
    IndexGridService::set_designed_widths(data_);
    grids_.attach(data_);
    connect(data_, &IndexGrid::colWidthsChanged, this, guarded([this] { dataColWidthsChanged(); }));
    connect(bt_refresh_, &QPushButton::clicked, this, guarded([this] { bt_refreshClick(); }));
    // The slider only reports the size; the page adapts in set_font_size().
    connect(fontgrootte_, &QSlider::valueChanged, this,
            [this](int size) { emit fontSizeChanged(size); });
    make_search_bar();
}

// Gives the field what the rest of the bar leaves, between 120 and 340. If the rest takes 90, a
// width of 300 gives 210, one of 900 stops at 340 and one of 150 is raised to 120.
void IndexPage::fit_search_bar(int width) {
    const int others = search_bar_->sizeHint().width() - zoek_->sizeHint().width();
    zoek_->setMinimumWidth(qBound(120, width - others, 340));
}

void IndexPage::make_search_bar() {
    search_bar_ = new QWidget(this);
    search_bar_->setObjectName(kind_ == Kind::Search ? QStringLiteral("zoekbalk")
                                                     : QStringLiteral("zoekbalk1"));
    auto *row = new QHBoxLayout(search_bar_);
    row->setContentsMargins(8, 0, 4, 0);
    auto *label = new QLabel(tr("Zoek:"), search_bar_);
    zoek_ = new QLineEdit(search_bar_);
    zoek_->setObjectName(kind_ == Kind::Search ? QStringLiteral("zoek") : QStringLiteral("zoek1"));
    zoek_->setPlaceholderText(tr("titel, onderwerp, beschrijving, trefwoord of auteur"));
    zoek_->setClearButtonEnabled(true);
    zoek_->setMinimumWidth(340);
    label->setBuddy(zoek_);
    row->addWidget(label);
    row->addWidget(zoek_);
    search_bar_->hide(); // the window shows it with its page
    zoek_->installEventFilter(this);
    // The grid narrows shortly after the last key, not at every key of a word typed fast.
    search_timer_ = new QTimer(this);
    search_timer_->setSingleShot(true);
    search_timer_->setInterval(200);
    connect(search_timer_, &QTimer::timeout, this, guarded([this] { search_now(); }));
    // start() begins the wait anew at every change, so the search runs once typing has paused for
    // 200 ms.
    connect(zoek_, &QLineEdit::textChanged, this, [this] { search_timer_->start(); });
    // After a fill the entries are folded for searching in short pieces while nothing else
    // happens, so that the first search only scans.
    fold_timer_ = new QTimer(this);
    // Not single-shot: it fires each time the event loop is idle until fold_entries() stops it.
    // Each turn gets a budget of 8 ms, so the window stays responsive.
    fold_timer_->setInterval(0);
    connect(fold_timer_, &QTimer::timeout, this, guarded([this] { fold_entries(8); }));
    // The covers and names that a fill reads from the list of issues changed.
    connect(&archive_, &Archive::issuesChanged, this, [this] { kept_.reset(); });
}

void IndexPage::focus_search() {
    zoek_->setFocus(Qt::ShortcutFocusReason);
    zoek_->selectAll();
}

bool IndexPage::eventFilter(QObject *watched, QEvent *event) {
    if (lijst_update && watched == lijst_update && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem *item = lijst_update->currentItem()) {
                // lijst_updateDblClick() reads the selection, not the current item, and the two
                // can differ when the list is used by keyboard.
                item->setSelected(true);
                guarded([this] { lijst_updateDblClick(); })();
            }
            // Taken even without a current item, so the key does not go on to the list itself.
            return true;
        }
    }
    if (watched == zoek_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape in an empty field passes on to whoever else handles it.
        if (key == Qt::Key_Escape && !zoek_->text().isEmpty()) {
            zoek_->clear();
            // clear() has just started the search timer through textChanged. Searching now stops
            // it and brings all entries back without the wait.
            guarded([this] { search_now(); })();
            return true;
        }
        if (key == Qt::Key_Down && data_->rowCount() > 2) {
            // A search still waiting runs first, so the focus moves into the list that belongs to
            // the text typed.
            if (search_timer_->isActive()) guarded([this] { search_now(); })();
            data_->setFocus(Qt::OtherFocusReason);
            data_->setCurrentIndex(data_->model()->index(1, 3)); // program row 2
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The wrap of the cells depends on the font and the widths of the wrapped columns.
QString IndexPage::wrap_signature() const {
    return data_->font().toString() + u'|' + QString::number(data_->colWidth(3)) + u'|' +
           QString::number(data_->colWidth(4)) + u'|' + QString::number(data_->colWidth(5));
}

// Narrows the grid to the entries that match the field, or shows them all when the field holds
// nothing to search for. It can be called at any moment, as it takes over from a waiting timer.
void IndexPage::search_now() {
    search_timer_->stop();
    const zemlo::SearchQuery query = zemlo::parse_search(zoek_->text());
    if (query.empty()) {
        show_all();
        return;
    }
    // show_list_item(0) sets issue_chosen_ and fills the grid, and init_data() calls this method
    // again at its end. That second call skips this branch and does the narrowing.
    if (kind_ == Kind::Issues && !issue_chosen_ && lijst_update->count() > 0) {
        // No issue chosen yet: the search looks through all of them, as ALLES shows them.
        const QSignalBlocker quiet(lijst_update);
        lijst_update->setCurrentRow(0);
        show_list_item(0); // its fill narrows the entries to the search
        return;
    }
    const WaitCursor wait;
    // Taken at the first narrowing only. Later searches start from this full list again, so
    // shortening the text brings entries back; a copy taken now would hold the narrowed rows.
    if (!all_) {
        all_ = data_->contents();
        all_scroll_ = data_->verticalScrollBar()->value();
        all_wrap_ = wrap_signature();
    }
    // A negative budget finishes the folding in one go, as a match over half the entries would
    // miss the rest.
    fold_entries(-1);
    QVector<int> shown;
    // The search index counts entries from 0, the grid from row 2: match 0 is row 2.
    for (int row : search_index_.match(query))
        shown << row + 2;
    data_->searchQuery = query;
    data_->setRowsOf(*all_, shown);
    data_->scrollToTop();
    emit countChanged();
}

// When nothing was narrowed, this only removes the marks and reports the count.
void IndexPage::show_all() {
    data_->searchQuery = {};
    if (all_) {
        const QString wrapped_then = all_wrap_;
        data_->setContents(*all_);
        all_.reset(); // the entries stay the same: their search index is kept for the next search
        // Fonts or widths changed while narrowed: the texts follow them as the narrowed ones did.
        if (wrapped_then != wrap_signature()) grids_.resize_data(data_);
        // Last, when the rows and their heights are final; before that the scroll range could be
        // too short for the old position.
        data_->verticalScrollBar()->setValue(all_scroll_);
    }
    emit countChanged();
}

// Must run before the entries are replaced: the copy, the search index and the fill key all
// describe the old ones, and their row numbers would point at the wrong entries.
void IndexPage::forget_all() {
    all_.reset();
    search_index_.clear();
    search_index_built_ = false;
    fold_source_.reset();
    folded_rows_ = 0;
    fold_timer_->stop();
    kept_.reset();
}

// Builds the search index in pieces and can stop and resume: folded_rows_ tells where the next
// call goes on. A negative budget means no time limit.
void IndexPage::fold_entries(int budget_ms) {
    if (search_index_built_) return;
    // Folded where the texts lie: columns 3 to 7 of the entries, as they came.
    const auto field = [this](int row, int f) -> const QString & {
        return fold_source_->wrapSourceAt(3 + f, row + 2);
    };
    if (!fold_source_) {
        // While a search narrows the grid, the full list is in all_, so it is taken from there.
        // The copy is held until the folding ends, so that row numbers stay the same between
        // pieces whatever the grid shows. It must be set before the first use of field, which
        // reads from it.
        fold_source_ = all_ ? *all_ : data_->contents();
        search_index_.clear();
        search_index_.reserve(qMax(0, fold_source_->rows - 2), 5, field);
        folded_rows_ = 0;
    }
    const int rows = qMax(0, fold_source_->rows - 2);
    QElapsedTimer clock;
    clock.start();
    constexpr int kPiece = 2000;
    // 5000 entries go as 0 to 2000, 2000 to 4000 and 4000 to 5000. The clock is read after a
    // piece, so each call gets at least one done, however small the budget.
    while (folded_rows_ < rows) {
        const int to = qMin(rows, folded_rows_ + kPiece);
        search_index_.add_rows(folded_rows_, to, 5, field);
        folded_rows_ = to;
        if (budget_ms >= 0 && clock.elapsed() >= budget_ms) break;
    }
    if (folded_rows_ < rows) {
        // Reached only with a time budget, since without one the loop runs to the end.
        fold_timer_->start();
        return;
    }
    search_index_built_ = true;
    fold_source_.reset();
    fold_timer_->stop();
}

// Collects what a fill's result depends on: query, database file, font, widths and mode. If a new
// key equals the kept one, reading again would give the same grid. The mode is a parameter because
// fill() asks about the fill to come, not the one on show.
IndexPage::FillKey IndexPage::fill_key(int tag) const {
    FillKey key;
    key.sql = zemlo_Query.SQL;
    key.naam = zemlo_Query.param(sql::kParamNaam);
    const QFileInfo database(archive_.DBconnect.DatabaseName);
    key.database = database.absoluteFilePath();
    key.database_modified = database.lastModified();
    // A missing file gets -1, so that it differs from an empty one.
    key.database_size = database.exists() ? database.size() : -1;
    key.font = data_->font().toString();
    for (int col = 0; col < data_->colCount(); ++col)
        key.widths << data_->colWidth(col);
    key.tag = tag;
    return key;
}

// Only the search page keeps its grid, and only while a valid key goes with it. The timer is
// stopped so that no search runs out of sight.
void IndexPage::leave() {
    if (kind_ != Kind::Search) return clear();
    search_timer_->stop();
    left_ = true;
    if (!kept_) clear();
}

// Makes the kept grid look freshly filled: no selection, top of the list, narrowed to the text in
// the field. The scroll position is set last because show_all() restores an older one.
void IndexPage::return_to_kept() {
    data_->selectionModel()->clear();
    if (!zemlo::parse_search(zoek_->text()).empty())
        search_now();
    else
        show_all();
    data_->verticalScrollBar()->setValue(0);
}

QString IndexPage::count_text() const {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const int shown = qMax(0, data_->rowCount() - 2);
    const auto articles = [&](int n) {
        return dutch.toString(n) + (n == 1 ? tr(" artikel") : tr(" artikels"));
    };
    QString text;
    // With 12 of 12340 entries this reads: 12 van 12.340 artikels voor "trein". The three values
    // go into one arg() call, so a %1 typed in the search field is not replaced in turn.
    if (all_)
        text = tr("%1 van %2 voor \"%3\"")
                   .arg(dutch.toString(shown), articles(qMax(0, all_->rows - 2)),
                        zoek_->text().trimmed());
    else
        text = articles(shown);
    if (filter_active_) text += tr(", filter actief");
    return text;
}

// Defined here, where the ui headers are included: destroying the forms held by unique_ptr needs
// their complete classes.
IndexPage::~IndexPage() = default;

void IndexPage::write_grid_captions() {
    grids_.write_captions(data_);
}

void IndexPage::init_data() {
    // A fill replaces what the search narrowed; the search then narrows the new entries.
    forget_all();
    data_->searchQuery = {};
    grids_.init_data(data_, zemlo_Query);
    // Set after the fill, which itself changes the widths of columns 0, 6 and 7; an earlier key
    // would not match on return. If the fill fails, forget_all() has left no key and the next
    // visit reads again.
    kept_ = fill_key(data_->Tag);
    if (!zemlo::parse_search(zoek_->text()).empty()) {
        search_now();
    } else {
        fold_timer_->start();
        emit countChanged();
    }
}

// The search page gets its entries at once, kept or read anew. The issue page only gets its list
// of names; its grid waits for a chosen issue or a search.
void IndexPage::fill() {
    if (kind_ == Kind::Search) {
        // A refill is in cover mode.
        if (left_ && kept_ && *kept_ == fill_key(0)) {
            return_to_kept();
        } else {
            clear();
            init_data();
        }
        left_ = false;
        bt_refresh_->hide();
        write_order_captions();
    } else {
        bt_refresh_->hide();
        // ALLES takes row 0, which show_list_item() relies on. Items are appended, so the list
        // must be empty here, as clear() leaves it; otherwise each name would appear twice.
        lijst_update->addItem(QStringLiteral("      ") + tr("ALLES"));
        for (const Issue &issue : archive_.issues())
            lijst_update->addItem(issue_list_item(issue.name, issue.pdf_available));
        fit_issue_list();
    }
}

// As wide as designed, or as its widest name needs in a larger font.
void IndexPage::fit_issue_list() {
    const QFontMetrics metrics(lijst_update->font());
    int widest = 0;
    for (int row = 0; row < lijst_update->count(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(lijst_update->item(row)->text()));
    const int needed = widest + 8 + 2 * lijst_update->frameWidth() +
                       lijst_update->verticalScrollBar()->sizeHint().width();
    const int designed = 110;
    // A widest name of 70 with 8, a frame of 1 on each side and a scroll bar of 16 needs 96: no
    // minimum, and at most 110. A name of 130 needs 156, and both limits become 156.
    lijst_update->setMinimumWidth(needed > designed ? needed : 0);
    lijst_update->setMaximumWidth(qMax(designed, needed));
}

void IndexPage::write_order_captions() {
    const QString first = data_->cell(1, 2);
    const QString last = data_->cell(1, data_->rowCount() - 1);
    // The grid's order is the query's, which the issue page may have set.
    const bool newest_first = zemlo_Query.SQL.value(2) != sql::kOrderAsc;
    const QString &newest = newest_first ? first : last, &oldest = newest_first ? last : first;
    rdknop_asc->setText(order_caption(oldest, newest));
    rdknop_desc->setText(order_caption(newest, oldest));
}

// Back to the two top rows in cover mode. The query's lines and the search text stay, so the next
// fill still follows them.
void IndexPage::clear() {
    forget_all();
    data_->searchQuery = {};
    if (lijst_update) lijst_update->clear();
    issue_chosen_ = false;
    data_->setRowCount(2);
    data_->Tag = 0;
}

// Adapts the wrapping and widths but does not set the grid's font, so the grid must already have
// it.
void IndexPage::set_font_size(int size) {
    // Out of sight, the kept grid would be wrapped for nothing: the return refills it anyway.
    if (left_) clear();
    edit_font_->setText(QString::number(size));
    grids_.resize_data(data_);
    // These columns are not wrapped to their width, so the width has to follow the font.
    for (int col : {1, 6, 7}) {
        data_->autoSizeCol(col);
        data_->setColWidth(col, data_->colWidth(col) + 10);
    }
    // Without the block, setValue() would emit fontSizeChanged for a size already being applied.
    const QSignalBlocker quiet(fontgrootte_);
    fontgrootte_->setValue(size);
}

void IndexPage::set_font_text(const QString &text) {
    edit_font_->setText(text);
}

void IndexPage::apply_filter(const QString &where_line) {
    set_sql_line(zemlo_Query, 1, where_line);
    filter_active_ = true;
    // Set before the fill, which reads it when joining cover cells and stores it in the fill key.
    // That key then differs from the cover mode fill() asks for, so a filter result is read again
    // on return.
    data_->Tag = 10; // plain mode: a filter result shows no covers
    if (Wis_filter) Wis_filter->setVisible(true);
    init_data();
    grids_.resize_data(data_);
    // They name what the page shows now.
    if (kind_ == Kind::Search && data_->rowCount() > 2) write_order_captions();
}

void IndexPage::dataColWidthsChanged() {
    // A grid kept out of sight is refilled in its new widths when it is shown again.
    if (data_->rowCount() > 2 && !left_) bt_refresh_->show();
}

void IndexPage::bt_refreshClick() {
    grids_.resize_data(data_);
    grids_.fit_list_columns(data_);
    bt_refresh_->hide();
}

void IndexPage::Wis_filterClick() {
    const WaitCursor wait;
    archive_.DBconnect.Close();
    zemlo_Query.Close();
    set_sql_line(zemlo_Query, 1, sql::kWhereAll);
    filter_active_ = false;
    data_->Tag = 0;
    init_data();
    bt_refresh_->hide();
}

void IndexPage::rdknop_ascClick() {
    archive_.DBconnect.Close();
    zemlo_Query.Close();
    set_sql_line(zemlo_Query, 2, rdknop_desc->isChecked() ? sql::kOrderDesc : sql::kOrderAsc);
    init_data();
    // Hidden after the fill, which has just wrapped the texts to the present widths and leaves
    // nothing to refresh.
    bt_refresh_->hide();
}

void IndexPage::Maak_filterClick() {
    // The filter window disables the main window itself while it is shown.
    emit filterRequested();
}

// Double click and Enter both end here. The focus moves to the grid so that the keyboard works on
// the entries at once.
void IndexPage::lijst_updateDblClick() {
    const QList<QListWidgetItem *> selected = lijst_update->selectedItems();
    if (selected.isEmpty()) return;
    show_list_item(lijst_update->row(selected.first()));
    data_->setFocus();
}

// Row 0 asks for all issues, any other row for the one it names. The chosen mark is set before the
// fill, because the search that may follow tests it.
void IndexPage::show_list_item(int row) {
    const WaitCursor wait;
    issue_chosen_ = true;
    grids_.reset_hover();
    data_->Tag = 0;
    archive_.DBconnect.Close();
    zemlo_Query.Close();
    if (row == 0) {
        set_sql_line(zemlo_Query, 1, sql::kWhereAll);
    } else {
        set_sql_line(zemlo_Query, 1, sql::kWhereNaam);
        // The name goes in as a parameter, not as part of the SQL, so a quote in it does no harm.
        // The item's text is made up for display, hence the step back to the bare name.
        zemlo_Query.setParam(sql::kParamNaam, issue_of_list_item(lijst_update->item(row)->text()));
    }
    // Written at every choice, so an ascending order set earlier does not carry over.
    set_sql_line(zemlo_Query, 2, sql::kOrderDesc);
    init_data();
    bt_refresh_->hide();
}
