/*
 * Shows the archive's search: a field that searches shortly after typing stops, a table of the
 * rows found, and the ways to open, copy or follow one. Typed text goes through search_field() to
 * search_now(), which hands the whole result to the model; show_snippets() then has the texts read
 * for the rows in sight and a screen beyond. The model makes each cell's text together with the
 * marks of the words found, and keeps it once the row's texts are complete. The page tells its
 * surroundings through signals when results are wanted, when they are done with, and what was
 * opened.
 */
#include "search/archive_search_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "archive/archive.h"
#include "db/word_forms.h"
#include "db/word_marks.h"
#include "fulltext/text_search.h"
#include "grids/cell_text.h"
#include "grids/marked_text_delegate.h"
#include "pdf/pdf_open.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "platform/plain_text.h"

using namespace zemlo;

namespace zemlo {

// What the model needs to mark words, apart from the result itself. `marks` is made from `forms`
// and therefore declared after it, so that it is also destroyed first.
struct ArchiveResultModel::Marks {
    WordForms forms;
    std::optional<WordMarks> marks;
    // The column takes the low 8 bits: row 3, column 4 has key 3 * 256 + 4 = 772. Keys stay unique
    // as long as there are no more than 256 columns.
    mutable QHash<quint64, Marked> cells; // row << 8 | column
};

ArchiveResultModel::ArchiveResultModel(QObject *parent)
    : QAbstractTableModel(parent), marks_(std::make_unique<Marks>()) {}

// Defaulted here, where Marks is a complete type, as its unique_ptr needs.
ArchiveResultModel::~ArchiveResultModel() = default;

void ArchiveResultModel::set_result(ArchiveResult result) {
    beginResetModel();
    // The result before is let go of once the new one is on screen: tens of thousands of rows
    // take a while.
    auto before = std::make_shared<ArchiveResult>(std::move(result_));
    // The function does nothing but hold the old rows; they are freed when the event loop has run
    // it and let go of it.
    QTimer::singleShot(0, this, [before] {});
    result_ = std::move(result);
    // Cells are kept by row number, which means another row in the new result, and their marks
    // belong to the old query. Both are replaced before endResetModel(), when the view starts
    // asking again.
    marks_->cells.clear();
    marks_->marks.emplace(marks_->forms, result_.query.expression);
    endResetModel();
}

// Called after texts or snippets of rows [from, to) were filled in through result(). The found
// column is the one that shows snippets, so its kept cells go.
void ArchiveResultModel::rows_changed(int from, int to) {
    for (int r = from; r < to; ++r)
        marks_->cells.remove(quint64(r) << 8 | kFound);
    // dataChanged takes the last row itself, hence to - 1; an empty range would give an invalid
    // pair of indexes and is left out.
    if (from < to) emit dataChanged(index(from, 0), index(to - 1, kColumns - 1));
}

int ArchiveResultModel::rowCount(const QModelIndex &parent) const {
    // A table has no rows below a cell, so a valid parent has none; columnCount answers likewise.
    return parent.isValid() ? 0 : int(result_.rows.size());
}

int ArchiveResultModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ArchiveResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kIssue:
        return tr("Nummer");
    case kPages:
        return tr("Pag.");
    case kTitle:
        return tr("Titel");
    case kAuthors:
        return tr("Auteurs");
    case kFound:
        return tr("Gevonden");
    }
    return {};
}

// Makes a cell's text and its marks in one pass, so that the positions fit the text exactly.
// `marks` is a flat list of start and length pairs. A finished cell is kept; one whose texts or
// snippet are still to be read is made anew at each call, or it would stay empty after they came.
ArchiveResultModel::Marked ArchiveResultModel::marked(int row, int column) const {
    const quint64 key = quint64(row) << 8 | quint64(column);
    const auto cached = marks_->cells.constFind(key);
    if (cached != marks_->cells.cend()) return *cached;
    const ArchiveRow &r = result_.rows[row];
    const IndexEntry &e = r.article.entry;
    const bool article = r.kind == ArchiveRow::Kind::Article;
    Marked out;
    // Marks are found in the added piece alone and shifted by what stands before it: after
    // "Onderwerp: " (11 characters) a word at 3 of length 5 is marked at 14, 5. Without a valid
    // query the text is added bare.
    const auto add = [&](const QString &text) {
        const int at = int(out.text.size());
        out.text += text;
        if (!marks_->marks || !marks_->marks->valid()) return;
        for (const auto &[start, length] : marks_->marks->marks(text))
            out.marks << at + start << length;
    };
    switch (column) {
    case kIssue:
        out.text = cut_cell_text(r.issue_name);
        break;
    case kPages:
        // An article's own pages, also when only its text held the words: its hits say where.
        out.text = article ? cut_cell_text(page_range_text(e.first_page, e.last_page))
                           : QString::number(r.page_to_open());
        break;
    case kTitle:
        // Works on a copy, as replace() changes the string in place and the entry is shared with
        // the other cells. A line break becomes a space.
        if (article) add(cut_cell_text(QString(e.title).replace(u'\n', u' ')));
        break;
    case kAuthors:
        if (article)
            add(cut_cell_text(list_cell_text(e.authors).replace(u'\n', QStringLiteral(", "))));
        break;
    case kFound: {
        // The other index texts that hold the words, then the text's pages with a snippet.
        if (article && marks_->marks && marks_->marks->valid()) {
            const std::pair<const char *, QString> fields[] = {
                {QT_TR_NOOP("Onderwerp"), e.subject},
                {QT_TR_NOOP("Trefwoorden"),
                 list_cell_text(e.keywords).replace(u'\n', QStringLiteral(", "))},
                {QT_TR_NOOP("Beschrijving"), e.description}};
            for (const auto &[name, text] : fields) {
                const QString shown = cut_cell_text(QString(text).replace(u'\n', u' '));
                // Looks in the text as it will be shown, so a field is listed only when a mark can
                // be seen in it.
                if (marks_->marks->marks(shown).isEmpty()) continue;
                if (!out.text.isEmpty()) out.text += QStringLiteral("  \u00b7  ");
                // The field's name is added directly and not through add(), so that a searched
                // word such as "onderwerp" is not marked in the label.
                out.text += tr(name) + QStringLiteral(": ");
                add(shown);
            }
        }
        if (!r.text_hits.isEmpty()) {
            if (!out.text.isEmpty()) out.text += QStringLiteral("  \u00b7  ");
            out.text += text_hits_text(r);
            // Until the snippet is there the cell ends after the page numbers. `best` is a valid
            // index here, since search() sets it for each row with hits.
            const QString &snippet = r.text_hits[r.best].snippet;
            if (!snippet.isEmpty()) {
                const MarkedText s = marked_text(snippet);
                out.text += QStringLiteral(": ");
                // A snippet brings its own marks from the text index, which need the same shift as
                // those in add().
                const int at = int(out.text.size());
                out.text += s.text;
                for (const auto &[start, length] : s.marks)
                    out.marks << at + start << length;
            }
        }
        break;
    }
    }
    // Texts and snippets not read yet are not kept: they come when the row is in sight.
    if ((!article || r.has_texts) &&
        (column != kFound || r.best < 0 || !r.text_hits[r.best].snippet.isNull()))
        marks_->cells.insert(key, out);
    return out;
}

QVariant ArchiveResultModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= result_.rows.size()) return {};
    switch (role) {
    case Qt::DisplayRole:
        // Text, tool tip and marks all come from marked(), so the marks fit the text that is
        // drawn; after the first call most often from the kept cells.
        return marked(index.row(), index.column()).text;
    case Qt::ToolTipRole:
        return plain_tooltip(marked(index.row(), index.column()).text);
    case MarkedTextDelegate::kMarksRole:
        return QVariant::fromValue(marked(index.row(), index.column()).marks);
    case Qt::TextAlignmentRole:
        return index.column() == kPages ? int(Qt::AlignRight | Qt::AlignVCenter)
                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

} // namespace zemlo

// Builds the table and connects it, then the field. The field gets this page as parent but is not
// put in its layout.
ArchiveSearchPage::ArchiveSearchPage(Archive &archive, ArchiveSearch &search, PdfOpener &opener,
                                     QWidget *parent)
    : QWidget(parent), archive_(archive), search_(search), opener_(opener) {
    setObjectName(QStringLiteral("archief_resultaten"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 4);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("archief_aantal"));
    // The count repeats what the user typed; as plain text, a typed "<b>" is shown and not read as
    // markup.
    count_->setTextFormat(Qt::PlainText);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("archief_melding"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("archief_lijst"));
    model_ = new ArchiveResultModel(this);
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setAlternatingRowColors(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Three lines: the found texts and the snippet wrap within them.
    list_->verticalHeader()->setDefaultSectionSize(3 * list_->fontMetrics().lineSpacing() + 6);
    QHeaderView *columns = list_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // Takes the width the other columns leave, so it overrides the mode set for all of them just
    // before.
    columns->setSectionResizeMode(ArchiveResultModel::kFound, QHeaderView::Stretch);
    list_->setColumnWidth(ArchiveResultModel::kIssue, 100);
    list_->setColumnWidth(ArchiveResultModel::kPages, 55);
    list_->setColumnWidth(ArchiveResultModel::kTitle, 240);
    list_->setColumnWidth(ArchiveResultModel::kAuthors, 150);
    // The list is its parent because setItemDelegateForColumn does not take ownership; one
    // delegate serves the three columns.
    auto *delegate = new MarkedTextDelegate(list_);
    for (int c :
         {ArchiveResultModel::kTitle, ArchiveResultModel::kAuthors, ArchiveResultModel::kFound})
        list_->setItemDelegateForColumn(c, delegate);
    column->addWidget(count_);
    column->addWidget(note_);
    column->addWidget(list_, 1);

    connect(list_, &QTableView::activated, this,
            guarded([this](const QModelIndex &at) { open_row(at.row()); }));
    connect(list_, &QTableView::customContextMenuRequested, this,
            guarded([this](const QPoint &pos) { row_menu(pos); }));
    // Scrolling brings rows in sight that have no texts yet. The range changes when the list is
    // resized or gets other rows, also while the scroll position stays the same, so both signals
    // are needed.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            guarded([this] { show_snippets(); }));
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            guarded([this] { show_snippets(); }));
    // Last, because it also installs the event filter on list_, which has to exist by then.
    make_field();
}

ArchiveSearchPage::~ArchiveSearchPage() = default;

void ArchiveSearchPage::make_field() {
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("zoek_archief"));
    field_->setPlaceholderText(tr("Zoek in het archief"));
    field_->setAccessibleName(tr("Zoek in het archief"));
    field_->setToolTip(tr("Zoekt in de index en in de tekst van de PDF's: woorden en hun "
                          "vormen, \"een zin\" zoals geschreven, foto* en -zonder"));
    field_->setClearButtonEnabled(true);
    field_->setMinimumWidth(280);
    field_->setMaximumWidth(420);
    // Field and list share one filter, so that Escape works from both.
    field_->installEventFilter(this);
    list_->installEventFilter(this);
    // The results follow typing, shortly after the last key.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    // Each key starts the 150 ms again, so a word typed quickly is searched once, after its last
    // letter.
    timer_->setInterval(150);
    connect(timer_, &QTimer::timeout, this, guarded([this] { search_field(); }));
    connect(field_, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Text of spaces alone counts as empty: the waiting search is dropped and the results are
        // given up at once.
        if (!text.trimmed().isEmpty()) return timer_->start();
        timer_->stop();
        emit resultsDone(false);
    });
    connect(field_, &QLineEdit::returnPressed, this, guarded([this] {
                // Enter only saves the wait. With no search waiting, the results already belong to
                // the text in the field.
                if (timer_->isActive()) search_field();
            }));
    // The articles' index made anew: the results shown are made again with the articles.
    connect(&search_, &ArchiveSearch::prepared, this, guarded([this] {
        // Not while the page is hidden, as search_field() would announce results that nobody asked
        // for.
        if (isVisible()) search_field();
    }));
}

void ArchiveSearchPage::focus_field() {
    field_->setFocus(Qt::ShortcutFocusReason);
    // With all of it selected, typing replaces the previous search.
    field_->selectAll();
}

void ArchiveSearchPage::search_field() {
    // Callers other than the timer get here while it may still run; without the stop the same text
    // would be searched a second time.
    timer_->stop();
    if (field_->text().trimmed().isEmpty()) {
        emit resultsDone(false);
        return;
    }
    // Sent before the search, so that what a directly connected receiver does to the page is done
    // when show_snippets() measures the list.
    emit resultsWanted();
    search_now(field_->text());
}

void ArchiveSearchPage::leave() {
    timer_->stop();
    {
        // Without the blocker, clear() would send textChanged and with it resultsDone(false),
        // ahead of the resultsDone(true) that tells of leaving.
        const QSignalBlocker quiet(field_);
        field_->clear();
    }
    emit resultsDone(true);
}

bool ArchiveSearchPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && (watched == field_ || watched == list_)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With the page hidden and the field empty there is nothing to leave, and Escape goes on
        // to whoever else handles it.
        if (key == Qt::Key_Escape && (isVisible() || !field_->text().isEmpty())) {
            leave();
            return true;
        }
        if (watched == field_ && key == Qt::Key_Down) {
            // A waiting search runs first, so that the list entered holds the results of the text
            // as typed. Visibility is asked after that, since the search may have brought the page
            // up.
            if (timer_->isActive()) guarded([this] { search_field(); })();
            if (isVisible()) focus_list();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs the search and replaces all that the page shows. When there was nothing to search for, the
// reason takes the place of the count and the list becomes empty. A half that could not be
// searched is named in the note, while the rows of the other are still listed.
void ArchiveSearchPage::search_now(const QString &typed) {
    ArchiveResult result;
    {
        // The inner block ends the wait cursor as soon as the search returns or throws.
        const WaitCursor wait;
        result = search_.search(typed);
    }
    QStringList notes;
    if (!result.entry_problem.isEmpty())
        notes << tr("De artikels zijn niet doorzocht: %1").arg(result.entry_problem);
    if (!result.text_problem.isEmpty())
        notes << tr("De tekst van de PDF's is niet doorzocht: %1").arg(result.text_problem);
    count_->setText(result.problem.isEmpty() ? archive_count_text(result) : result.problem);
    note_->setText(notes.join(u'\n'));
    note_->setVisible(!notes.isEmpty());
    // The result is moved away here, so everything read from it stands above this line.
    model_->set_result(std::move(result));
    list_->scrollToTop();
    // Called outright, since a list already at the top sends no scroll signal; after
    // scrollToTop(), because the rows in sight decide what is read.
    show_snippets();
}

// Reads texts and snippets for the rows in sight and as many again below: with rows 20 to 29 in
// sight, `to` is 30 + 10 = 40, or the number of rows if that is less. Rows that have theirs are
// passed over, so calling this at each scroll step costs little.
void ArchiveSearchPage::show_snippets() {
    const int rows = model_->rowCount();
    const int first = list_->rowAt(0);
    if (first < 0 || rows == 0) return;
    int last = list_->rowAt(list_->viewport()->height() - 1);
    // rowAt gives -1 when the list ends above the bottom of the viewport; the last row is then in
    // sight.
    if (last < 0) last = rows - 1;
    // A screen ahead, so that scrolling on finds them made.
    const int to = std::min(rows, last + 1 + (last - first + 1));
    search_.add_texts(model_->result(), first, to);
    search_.add_snippets(model_->result(), first, to);
    // After both readings, so that the view repaints once with texts and snippets together.
    model_->rows_changed(first, to);
}

void ArchiveSearchPage::focus_list() {
    if (model_->rowCount() == 0) return;
    list_->setFocus(Qt::OtherFocusReason);
    // A row chosen earlier stays chosen; otherwise the first is taken, so that the arrow keys and
    // Enter have a row to start from.
    if (!list_->currentIndex().isValid()) list_->selectRow(0);
}

// Opens a row by its issue when it has one, else by the file of its best hit. A row number outside
// the result is ignored.
void ArchiveSearchPage::open_row(int row) {
    const ArchiveResult &result = model_->result();
    if (row < 0 || row >= result.rows.size()) return;
    const ArchiveRow &r = result.rows[row];
    const int page = r.page_to_open();
    PdfOpened opened = PdfOpened::Nothing;
    if (r.issue >= 0) {
        // The PDFs are looked up anew before one is reported missing, so a file added since the
        // last look is still found.
        if (!archive_.issue_pdf_available(r.issue_name)) archive_.check_pdfs();
        if (!archive_.issue_pdf_available(r.issue_name)) {
            show_message(tr("De PDF van %1 staat niet in de PDF-map.").arg(r.issue_name));
            return;
        }
        opener_.open_entry(r.issue_name, QString::number(page));
        // This way of opening reports no outcome here, so the setting for the built-in view
        // decides what is assumed.
        opened = archive_.pdf().builtin_view ? PdfOpened::InView : PdfOpened::InReader;
    } else if (r.best >= 0) {
        opened = opener_.open_pdf_file(r.text_hits[r.best].file, r.issue_name, page);
    }
    // Only the built-in view can show the searched words; for another reader, or when nothing
    // opened, no signal goes out.
    if (opened == PdfOpened::InView) emit searchShownInView(view_search_words(result.query.words));
}

void ArchiveSearchPage::row_menu(const QPoint &pos) {
    const QModelIndex at = list_->indexAt(pos);
    const ArchiveResult &result = model_->result();
    if (!at.isValid() || at.row() >= result.rows.size()) return;
    // Selects the row under the mouse, so that it is plain which one the menu is about.
    list_->selectRow(at.row());
    const ArchiveRow &r = result.rows[at.row()];
    QMenu menu(list_);
    menu.setObjectName(QStringLiteral("archief_menu"));
    QAction *open = menu.addAction(tr("Open op pagina %1").arg(r.page_to_open()));
    QAction *index = menu.addAction(tr("Toon index van dit nummer"));
    // A file of no issue has no index to show; disabled, the entry cannot send -1 to
    // indexRequested.
    index->setEnabled(r.issue >= 0);
    QAction *copy = menu.addAction(tr("Kopieer verwijzing"));
    // The position is relative to the viewport, not to the list with its header. exec() returns
    // null when the menu is closed without a choice, which matches none of the three actions.
    QAction *chosen = menu.exec(list_->viewport()->mapToGlobal(pos));
    if (chosen == open)
        open_row(at.row());
    else if (chosen == index)
        emit indexRequested(r.issue);
    else if (chosen == copy)
        QGuiApplication::clipboard()->setText(row_reference(r));
}
