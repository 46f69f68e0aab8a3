/*
 * Turns a typed query into a table of hits and follows the background build of the index behind
 * it. search_now() keeps a found result in result_, show_hits() lays out one row per hit, and
 * show_snippets() completes the costly cells only for rows in or near sight. open_hit() and
 * hit_menu() look the row number up in the same result_, so table rows and result_ have to stay
 * parallel. Signals of search_ drive the progress widget and, while the page is visible, the state
 * text, the button and the list of failed PDFs.
 */
#include "fulltext/fulltext_page.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolButton>

#include "archive/archive.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "grids/marked_text_delegate.h"
#include "pdf/pdf_open.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "platform/plain_text.h"
#include "ui_fulltext_page.h"

using namespace zemlo;
using namespace zemlo::fulltext;

namespace {

// The order is that of the header labels and the column count set in the constructor; a new column
// has to be added in all three places.
enum Column {
    kIssueColumn,
    kPageColumn,
    kTextColumn,
    kSubjectColumn,
    kTitleColumn,
    kAuthorsColumn
};
// The tooltip carries the text as well, because a row shows a few lines at most. The item has no
// owner until setItem() hands it to the table.
QTableWidgetItem *text_item(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(plain_tooltip(text));
    return item;
}

} // namespace

// The archive, the search and the opener are kept as references, so they must outlive the page.
FulltextPage::FulltextPage(Archive &archive, TextSearch &search, PdfOpener &opener, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::fulltext_page>()), archive_(archive),
      search_(search), opener_(opener) {
    ui->setupUi(this);
    QTableWidget *list = ui->treffers;
    list->setColumnCount(6);
    list->setHorizontalHeaderLabels(
        {tr("Nummer"), tr("Pagina"), tr("Tekst"), tr("Onderwerp"), tr("Titel"), tr("Auteurs")});
    list->verticalHeader()->hide();
    // Fixed sections take the default size set below, so every row has the same height and the
    // user cannot drag it.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Three lines of a snippet; the whole of it shows on pointing at it.
    list->verticalHeader()->setDefaultSectionSize(3 * list->fontMetrics().lineSpacing() + 6);
    QHeaderView *columns = list->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // The text column alone takes up the width that is left; the others start at the widths below
    // and can be dragged.
    columns->setSectionResizeMode(kTextColumn, QHeaderView::Stretch);
    list->setColumnWidth(kIssueColumn, 110);
    list->setColumnWidth(kPageColumn, 55);
    list->setColumnWidth(kSubjectColumn, 110);
    list->setColumnWidth(kTitleColumn, 200);
    list->setColumnWidth(kAuthorsColumn, 140);
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted along with the list.
    list->setItemDelegateForColumn(kTextColumn, new MarkedTextDelegate(list));
    ui->mislukt_titel->hide();
    ui->mislukt->hide();
    ui->lees_opnieuw->hide();
    ui->lees_opnieuw->setToolTip(tr("Leest elke PDF die niet gelezen kon worden opnieuw, ook als "
                                    "hij niet veranderd is"));

    // Starts as a child of this page, but build_progress() hands it out to be placed elsewhere. It
    // therefore shows and hides on its own, apart from whether the page is visible.
    progress_ = new QWidget(this);
    progress_->setObjectName(QStringLiteral("tekstindex_voortgang"));
    progress_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(progress_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("Tekst van de PDF's:"), progress_));
    progress_bar_ = new QProgressBar(progress_);
    progress_bar_->setObjectName(QStringLiteral("tekstindex_balk"));
    progress_bar_->setFormat(tr("%v van %m"));
    progress_bar_->setMaximumWidth(220);
    row->addWidget(progress_bar_);
    stop_ = new QToolButton(progress_);
    stop_->setObjectName(QStringLiteral("tekstindex_stop"));
    stop_->setText(tr("Stop"));
    stop_->setToolTip(tr("Stop het lezen; wat al gelezen is, blijft in de index"));
    row->addWidget(stop_);
    progress_->hide();

    connect(ui->zoek_pdf, &QLineEdit::returnPressed, this, guarded([this] { search_now(); }));
    connect(ui->zoek_knop, &QPushButton::clicked, this, guarded([this] { search_now(); }));
    // Another order of what is shown is another search.
    connect(ui->volgorde_nieuw, &QRadioButton::toggled, this, guarded([this] {
                // Either one tells that a search has been made. clear_hits() empties both, so
                // switching the order before a first search does nothing.
                if (!result_.hits.isEmpty() || !count_.isEmpty()) search_now();
            }));
    connect(ui->maak_index, &QPushButton::clicked, this, guarded([this] { maak_indexClick(); }));
    connect(ui->lees_opnieuw, &QPushButton::clicked, this,
            guarded([this] { lees_opnieuwClick(); }));
    connect(stop_, &QToolButton::clicked, this, guarded([this] { cancel_build(); }));
    // Enter and a double click both activate a row.
    connect(list, &QTableWidget::activated, this,
            guarded([this](const QModelIndex &at) { open_hit(at.row()); }));
    connect(list, &QTableWidget::customContextMenuRequested, this,
            guarded([this](const QPoint &pos) { hit_menu(pos); }));
    // Scrolling, and a taller list, bring rows into sight whose snippets are not made yet.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            guarded([this] { show_snippets(); }));
    connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            guarded([this] { show_snippets(); }));
    // Lets eventFilter() see the Down key before the search field handles it.
    ui->zoek_pdf->installEventFilter(this);

    connect(&search_, &TextSearch::buildStarted, this, guarded([this] { build_started(); }));
    connect(&search_, &TextSearch::progress, this,
            guarded([this](int done, int total) { build_progressed(done, total); }));
    connect(&search_, &TextSearch::buildEnded, this,
            guarded([this](bool, const QVector<FailedFile> &failed) { build_ended(failed); }));
    connect(&search_, &TextSearch::buildFailed, this,
            guarded([this](const QString &message) { build_failed(message); }));
}

FulltextPage::~FulltextPage() = default;

QLineEdit *FulltextPage::search_field() const {
    return ui->zoek_pdf;
}

QTableWidget *FulltextPage::hit_list() const {
    return ui->treffers;
}

void FulltextPage::focus_search() {
    ui->zoek_pdf->setFocus(Qt::ShortcutFocusReason);
    ui->zoek_pdf->selectAll();
}

// Down in the search field moves on into the hits, if there are any. A row that was already
// current stays so; otherwise the first one is selected. Returning true keeps the key from the
// field itself.
bool FulltextPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->zoek_pdf && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && ui->treffers->rowCount() > 0) {
        ui->treffers->setFocus(Qt::OtherFocusReason);
        if (!ui->treffers->currentIndex().isValid()) ui->treffers->selectRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FulltextPage::fill() {
    show_state();
}

void FulltextPage::clear() {
    search_.release();
}

// Puts the state of the index into words and picks the button that goes with it. It reads
// everything anew from search_, so it can be called at any moment.
void FulltextPage::show_state() {
    using Kind = TextIndexState::Kind;
    const TextIndexState state = search_.state();
    // An empty button text means no button: that is how NoPdfs and Building hide it, as there is
    // nothing to start then.
    QString text, button;
    switch (state.kind) {
    case Kind::NoPdfs:
        text = state.problem;
        break;
    case Kind::Building:
        text = tr("De tekst van de PDF's wordt gelezen (zie onderaan het venster); "
                  "wat al gelezen is, kan al doorzocht worden.");
        break;
    case Kind::Damaged:
        text = state.problem + u'\n' +
               tr("Maak de index opnieuw om weer in de "
                  "PDF's te kunnen zoeken.");
        button = tr("Maak de index opnieuw");
        break;
    case Kind::Missing:
        text = tr("De tekst van de PDF's is nog niet geïndexeerd. Maak de "
                  "index om erin te zoeken: hij wordt op de achtergrond "
                  "gemaakt, het programma blijft intussen bruikbaar.");
        button = tr("Maak de index");
        break;
    case Kind::Unfinished:
        text = tr("De index van de PDF-tekst is nog niet af: maak hem verder "
                  "om in alle PDF's te zoeken.");
        button = tr("Maak de index");
        break;
    case Kind::Built:
        text = state.files == 1 ? tr("1 PDF in de index.")
                                : tr("%1 PDF's in de index.").arg(state.files);
        button = tr("Werk de index bij");
        break;
    }
    ui->melding->setText(text);
    ui->maak_index->setText(button);
    ui->maak_index->setVisible(!button.isEmpty());
    show_failed(state.failed);
    // Rereading is offered only beside an index that is usable and at rest, so not while building
    // and not when it is damaged or missing.
    ui->lees_opnieuw->setVisible(!state.failed.isEmpty() &&
                                 (state.kind == Kind::Built || state.kind == Kind::Unfinished));
}

// Refills the list from scratch, so repeated calls do not pile up lines. With no failures the
// title and the list are both hidden.
void FulltextPage::show_failed(const QVector<FailedFile> &failed) {
    ui->mislukt->clear();
    for (const FailedFile &file : failed)
        ui->mislukt->addItem(QStringLiteral("%1: %2").arg(file.name, file.reason));
    ui->mislukt_titel->setText(failed.size() == 1
                                   ? tr("Eén PDF kon niet gelezen worden:")
                                   : tr("%1 PDF's konden niet gelezen worden:").arg(failed.size()));
    ui->mislukt_titel->setVisible(!failed.isEmpty());
    ui->mislukt->setVisible(!failed.isEmpty());
}

// Refuses while a build runs, and tells about a problem with the PDFs before anything is started.
// An IndexError thrown on the spot is shown here; what goes wrong later arrives through
// buildFailed.
void FulltextPage::maak_indexClick() {
    if (search_.building()) return;
    const QString pdfs = search_.pdf_problem();
    if (!pdfs.isEmpty()) {
        show_message(pdfs);
        return;
    }
    try {
        search_.make_index();
    } catch (const IndexError &error) {
        show_message(QString::fromUtf8(error.what()));
    }
}

void FulltextPage::lees_opnieuwClick() {
    if (search_.building()) return;
    const QString pdfs = search_.pdf_problem();
    if (!pdfs.isEmpty()) {
        show_message(pdfs);
        return;
    }
    search_.reread_failed();
}

void FulltextPage::build_started() {
    progress_bar_->setRange(0, 0); // busy until the plan says how many
    progress_bar_->setValue(0);
    // cancel_build() disabled the button if the previous build was stopped, so each build has to
    // enable it again.
    stop_->setEnabled(true);
    progress_->show();
    // A hidden page is left as it is: fill() brings the state up to date when the page is chosen.
    if (isVisible()) show_state();
}

// A total of 0 gives the range 0 to 0, which Qt draws as a busy bar. The value is held within the
// range: done 12 of total 10 would show as 10.
void FulltextPage::build_progressed(int done, int total) {
    progress_bar_->setRange(0, qMax(total, 0));
    progress_bar_->setValue(qBound(0, done, qMax(total, 0)));
}

void FulltextPage::cancel_build() {
    if (!search_.building()) return;
    // One request is enough. The progress itself stays on show until buildEnded or buildFailed
    // arrives.
    stop_->setEnabled(false);
    search_.cancel_build();
}

void FulltextPage::build_ended(const QVector<FailedFile> &failed) {
    progress_->hide();
    if (isVisible()) show_state();
    // Comes after show_state(), which fills the same list from search_.state(), so that the
    // failures reported by this build are what remains on show.
    show_failed(failed);
    ui->lees_opnieuw->setVisible(!failed.isEmpty());
}

void FulltextPage::build_failed(const QString &message) {
    progress_->hide();
    if (isVisible()) show_state();
    show_message(message);
}

// Empties the table and result_ together, since a row without its hit could not be opened or
// completed.
void FulltextPage::clear_hits() {
    ui->treffers->setRowCount(0);
    result_ = {};
    count_.clear();
    ui->aantal->clear();
}

// Starts by clearing, so that a search that fails leaves no hits of an earlier query behind.
// result_ is only replaced once the outcome is Found.
void FulltextPage::search_now() {
    clear_hits();
    TextSearchResult result;
    {
        // The braces end the wait cursor before a message can open below.
        const WaitCursor wait;
        result = search_.search(ui->zoek_pdf->text(), ui->volgorde_nieuw->isChecked());
    }
    switch (result.outcome) {
    case TextSearchResult::Outcome::NothingToFind:
        // Told beside the list instead of in a message box, as the user only has to type something
        // else.
        count_ = result.message;
        ui->aantal->setText(count_);
        return;
    case TextSearchResult::Outcome::NotSearchable:
        show_state();
        // The message may be empty; the state text shown just before then has to do the telling.
        if (!result.message.isEmpty()) show_message(result.message);
        return;
    case TextSearchResult::Outcome::IndexFailed:
        show_state();
        show_message(result.message);
        return;
    case TextSearchResult::Outcome::Found:
        break;
    }
    result_ = std::move(result);
    const WaitCursor wait;
    show_hits();
}

// Needs a snippet that has been made. The marks are flattened into pairs for the delegate: marks
// at 4 for 3 characters and at 10 for 5 become 4, 3, 10, 5.
void FulltextPage::set_snippet_cell(int row) {
    const MarkedText snippet = marked_text(result_.hits[row].snippet);
    QList<int> marks;
    for (const auto &[start, length] : snippet.marks)
        marks << start << length;
    QTableWidgetItem *text = text_item(snippet.text);
    text->setData(MarkedTextDelegate::kMarksRole, QVariant::fromValue(marks));
    ui->treffers->setItem(row, kTextColumn, text);
}

// Fills subject, title and authors, with three outcomes. A known entry fills all three cells; no
// entry puts a grey note in the subject cell; no entry while the archive's index had a problem
// leaves them empty, so that a failure is not taken for a page outside the index. A subject cell
// that is set also tells show_snippets() that the row is done.
void FulltextPage::set_entry_cells(int row) {
    QTableWidget *list = ui->treffers;
    const std::optional<IndexEntry> &entry = result_.entries[row];
    if (!entry && result_.entries_problem.isEmpty()) {
        auto *outside = new QTableWidgetItem(tr("buiten de index"));
        QFont font = outside->font();
        font.setItalic(true);
        outside->setFont(font);
        outside->setForeground(QColor(Qt::darkGray));
        list->setItem(row, kSubjectColumn, outside);
    } else if (entry) {
        list->setItem(row, kSubjectColumn, text_item(cut_cell_text(entry->subject)));
        list->setItem(row, kTitleColumn, text_item(cut_cell_text(entry->title)));
        list->setItem(row, kAuthorsColumn,
                      text_item(cut_cell_text(
                          list_cell_text(entry->authors).replace(u'\n', QStringLiteral(", ")))));
    }
}

// Completes the rows from first up to, but not including, to: first the articles, then the
// snippets. It runs on every scroll, so it asks search_ only when a row in that range still lacks
// something.
void FulltextPage::show_snippets() {
    QTableWidget *list = ui->treffers;
    const QVector<Hit> &hits = result_.hits;
    // The scroll bar can call this while the table and result_ are being changed one after the
    // other, as in clear_hits(). Rows and hits do not match then, and indexing would go wrong.
    if (hits.size() != list->rowCount()) return;
    int first = list->rowAt(0);
    int to = 0;
    if (first < 0) {
        // Not in sight yet: the rows a first screen holds at most get their articles, as the
        // first snippets are made with the search.
        first = 0;
        to = std::min(int(hits.size()), SearchOptions{}.snippets);
    } else {
        int last = list->rowAt(list->viewport()->height() - 1);
        // No row lies at the bottom edge when the list is shorter than the viewport, so the last
        // row counts as the last in sight. With rows 10 to 14 in sight, to becomes 14 + 1 + 5 =
        // 20, which covers rows 10 to 19.
        if (last < 0) last = list->rowCount() - 1;
        // A screen ahead, so that scrolling on finds them made.
        to = std::min(int(hits.size()), last + 1 + (last - first + 1));
    }
    bool entries_missing = false;
    for (int r = first; r < to && !entries_missing; ++r)
        entries_missing = !result_.entry_known[r];
    if (entries_missing) search_.add_entries(result_, first, to);
    // Rows of an issue read before come into sight with their articles known.
    for (int r = first; r < to; ++r)
        if (result_.entry_known[r] && !list->item(r, kSubjectColumn)) set_entry_cells(r);
    tell_entries_problem();
    // With no row in sight the work ends at the articles; snippets are only added for rows that
    // are laid out.
    if (list->rowAt(0) < 0) return;
    bool missing = false;
    for (int r = first; r < to && !missing; ++r)
        missing = hits[r].snippet.isNull();
    // An index that fails keeps the rows in their place; the next search tells what is wrong.
    if (!missing || !search_.add_snippets(result_, first, to)) return;
    // hits refers to result_.hits, so the snippets just added are seen here. Cells that already
    // have text are left alone, which spares making them again on each scroll.
    for (int r = first; r < to; ++r) {
        const QTableWidgetItem *shown = list->item(r, kTextColumn);
        if (!hits[r].snippet.isNull() && (!shown || shown->text().isEmpty())) set_snippet_cell(r);
    }
}

void FulltextPage::tell_entries_problem() {
    // While show_hits() is filling the table the telling is put off; it calls here again when it
    // is done.
    if (filling_ || entries_told_ || result_.entries_problem.isEmpty()) return;
    // Set before reporting, so that a call that comes in during the report finds it told already.
    entries_told_ = true;
    report_error(result_.entries_problem);
}

// Lays out a row for every hit with what is known at once, and leaves the rest to show_snippets().
// result_ must hold the new search by now.
void FulltextPage::show_hits() {
    QTableWidget *list = ui->treffers;
    filling_ = true;
    entries_told_ = false;
    // Spares a repaint for each cell set; it has to be switched on again before the rows are
    // measured below.
    list->setUpdatesEnabled(false);
    const QVector<Hit> &hits = result_.hits;
    list->setRowCount(int(hits.size()));
    for (int r = 0; r < hits.size(); ++r) {
        const Hit &hit = hits[r];
        const int issue = result_.issues[r];
        // A negative issue means that the file belongs to no issue of the archive, so the file
        // name stands in.
        const QString name = issue >= 0 ? archive_.issue_name(issue) : hit.file;
        list->setItem(r, kIssueColumn, text_item(name));
        auto *page = new QTableWidgetItem(QString::number(hit.page));
        page->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list->setItem(r, kPageColumn, page);
        if (!hit.snippet.isNull()) set_snippet_cell(r);
    }
    list->setUpdatesEnabled(true);
    // The rows in sight are worked out from the scroll position, so the list goes to its top
    // first.
    list->scrollToTop();
    // The articles of the rows in sight, and their snippets, as they come into sight.
    show_snippets();
    count_ = fulltext_count_text(int(hits.size()), result_.hit_count, result_.file_count);
    ui->aantal->setText(count_);
    filling_ = false;
    tell_entries_problem();
}

// Checks from the general to the particular: the row, the PDFs as a whole, then this file, which
// may have gone since it was indexed. A row outside result_ is ignored.
void FulltextPage::open_hit(int row) {
    if (row < 0 || row >= result_.hits.size()) return;
    const Hit hit = result_.hits[row];
    const int issue = result_.issues[row];
    const QString pdfs = search_.pdf_problem();
    if (!pdfs.isEmpty()) {
        show_message(pdfs);
        return;
    }
    const QString folder = archive_.pdf().pdf_folder;
    // The folder and the name are joined as they stand, so pdf_folder has to end in a separator.
    if (!QFileInfo(folder + hit.file).isFile()) {
        show_message(
            tr("%1 staat niet meer in de PDF-map (%2); werk de index bij.").arg(hit.file, folder));
        return;
    }
    const QString title = issue >= 0 ? archive_.issue_name(issue) : hit.file;
    // The words are passed on only if the PDF opened in the built-in view; with any other outcome
    // there is no view here to search in.
    if (opener_.open_pdf_file(hit.file, title, hit.page) == PdfOpened::InView)
        emit searchShownInView(view_search_words(result_.query.words));
}

void FulltextPage::hit_menu(const QPoint &pos) {
    QTableWidget *list = ui->treffers;
    const QModelIndex at = list->indexAt(pos);
    if (!at.isValid() || at.row() >= result_.hits.size()) return;
    list->selectRow(at.row());
    // exec() below runs an event loop of its own, so the hit and its issue are copied first and no
    // longer depend on result_.
    const Hit hit = result_.hits[at.row()];
    const int issue = result_.issues[at.row()];
    QMenu menu(list);
    menu.setObjectName(QStringLiteral("treffer_menu"));
    QAction *open = menu.addAction(tr("Open op pagina %1").arg(hit.page));
    QAction *index = menu.addAction(tr("Toon index van dit nummer"));
    // Without an issue there is no index to show; disabling the action keeps a negative number out
    // of indexRequested.
    index->setEnabled(issue >= 0);
    // The position is in viewport coordinates, hence the viewport's mapping. A menu closed without
    // a choice gives null, which matches neither action.
    QAction *chosen = menu.exec(list->viewport()->mapToGlobal(pos));
    if (chosen == open)
        open_hit(at.row());
    else if (chosen == index)
        emit indexRequested(issue);
}
