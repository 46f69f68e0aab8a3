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
#include "db/db.h"
#include "db/sql_lines.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "pdf/pdf_names.h"
#include "pdf/pdf_open.h"
#include "ui/error_report.h"
#include "ui/form_support.h"
#include "ui/plain_text.h"
#include "ui_fulltext_page.h"

using namespace zemlo;
using namespace zemlo::fulltext;

namespace zemlo {

MarkedText marked_text(const QString &snippet) {
    MarkedText result;
    result.text.reserve(snippet.size());
    int start = -1;
    for (const QChar c : snippet) {
        if (c == kMarkStart) {
            if (start < 0) start = int(result.text.size());
        } else if (c == kMarkEnd) {
            if (start >= 0 && result.text.size() > start)
                result.marks.append({start, int(result.text.size()) - start});
            start = -1;
        } else {
            result.text += c;
        }
    }
    if (start >= 0 && result.text.size() > start)
        result.marks.append({start, int(result.text.size()) - start});
    return result;
}

QString fulltext_count_text(int shown, int hits, int files) {
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QString of_hits =
        hits == 1
            ? QCoreApplication::translate("FulltextPage", "1 treffer")
            : QCoreApplication::translate("FulltextPage", "%1 treffers").arg(dutch.toString(hits));
    const QString in_files =
        files == 1
            ? QCoreApplication::translate("FulltextPage", "1 nummer")
            : QCoreApplication::translate("FulltextPage", "%1 nummers").arg(dutch.toString(files));
    if (shown < hits)
        return QCoreApplication::translate("FulltextPage", "%1 van %2 in %3")
            .arg(dutch.toString(shown), of_hits, in_files);
    return QCoreApplication::translate("FulltextPage", "%1 in %2").arg(of_hits, in_files);
}

QStringList view_search_words(const QStringList &words) {
    QStringList result;
    for (QString word : words) {
        word = word.simplified();
        while (word.startsWith(u'"'))
            word.remove(0, 1);
        while (word.endsWith(u'"') || word.endsWith(u'*'))
            word.chop(1);
        word = word.simplified();
        if (!word.isEmpty() && !result.contains(word, Qt::CaseInsensitive)) result << word;
    }
    return result;
}

} // namespace zemlo

namespace {

enum Column {
    kIssueColumn,
    kPageColumn,
    kTextColumn,
    kSubjectColumn,
    kTitleColumn,
    kAuthorsColumn
};
// The marked parts of a snippet's shown text: start, length, start, length, ...
constexpr int kMarksRole = Qt::UserRole + 1;

// A snippet wrapped to its cell, the words that matched on the search mark's colour.
class SnippetDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QTextLayout layout(text, item.font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        const QRect box = item.rect.adjusted(4, 2, -4, -2);
        // Whole lines only: the line that does not fit goes below the cell, the rest unlaid.
        qreal height = 0;
        bool cut = false;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            if (height > 0 && height + line.height() > box.height()) {
                line.setPosition(QPointF(0, box.height() + 1));
                cut = true;
                break;
            }
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        QList<QTextLayout::FormatRange> marks;
        const QList<int> parts = index.data(kMarksRole).value<QList<int>>();
        for (int i = 0; i + 1 < parts.size(); i += 2) {
            QTextLayout::FormatRange mark;
            mark.start = parts[i];
            mark.length = parts[i + 1];
            mark.format.setBackground(GridCellPainter::kMarkColor);
            mark.format.setForeground(QColor(Qt::black));
            marks << mark;
        }
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->setClipRect(box);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // A snippet that fits is centred; a longer one shows its start.
        const qreal top = cut ? box.top() : box.top() + (box.height() - height) / 2;
        layout.draw(painter, QPointF(box.left(), top), marks);
        painter->restore();
    }
};

QString build_note(bool cancelled, int failed) {
    if (cancelled)
        return QCoreApplication::translate(
            "FulltextPage", "Het lezen van de PDF-tekst is gestopt; wat al gelezen was, blijft "
                            "in de index.");
    if (failed == 0)
        return QCoreApplication::translate("FulltextPage",
                                           "De index van de PDF-tekst is bijgewerkt.");
    const QString unread =
        failed == 1 ? QCoreApplication::translate("FulltextPage", "één PDF kon")
                    : QCoreApplication::translate("FulltextPage", "%1 PDF's konden").arg(failed);
    return QCoreApplication::translate(
               "FulltextPage",
               "De index van de PDF-tekst is bijgewerkt; %1 niet gelezen worden (zie "
               "\"Zoek in PDF's\").")
        .arg(unread);
}

QTableWidgetItem *text_item(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(plain_tooltip(text));
    return item;
}

} // namespace

FulltextPage::FulltextPage(Archive &archive, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::fulltext_page>()), archive_(archive) {
    ui->setupUi(this);
    QTableWidget *list = ui->treffers;
    list->setColumnCount(6);
    list->setHorizontalHeaderLabels(
        {tr("Nummer"), tr("Pagina"), tr("Tekst"), tr("Onderwerp"), tr("Titel"), tr("Auteurs")});
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Three lines of a snippet; the whole of it shows on pointing at it.
    list->verticalHeader()->setDefaultSectionSize(3 * list->fontMetrics().lineSpacing() + 6);
    QHeaderView *columns = list->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionResizeMode(kTextColumn, QHeaderView::Stretch);
    list->setColumnWidth(kIssueColumn, 110);
    list->setColumnWidth(kPageColumn, 55);
    list->setColumnWidth(kSubjectColumn, 110);
    list->setColumnWidth(kTitleColumn, 200);
    list->setColumnWidth(kAuthorsColumn, 140);
    list->setItemDelegateForColumn(kTextColumn, new SnippetDelegate(list));
    ui->mislukt_titel->hide();
    ui->mislukt->hide();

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
                if (!hits_.isEmpty() || !count_.isEmpty()) search_now();
            }));
    connect(ui->maak_index, &QPushButton::clicked, this, guarded([this] { maak_indexClick(); }));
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
    ui->zoek_pdf->installEventFilter(this);
}

FulltextPage::~FulltextPage() {
    // Its signals must not reach a page that is going.
    if (builder_) {
        builder_->disconnect(this);
        delete builder_;
    }
}

QString FulltextPage::index_path() const {
    return archive_.settings_file(QStringLiteral("_pdftekst.db"));
}

QString FulltextPage::helper_program() {
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zemlo_pdf_text.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zemlo_pdf_text");
#endif
}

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

bool FulltextPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->zoek_pdf && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && ui->treffers->rowCount() > 0) {
        ui->treffers->setFocus(Qt::OtherFocusReason);
        if (!ui->treffers->currentIndex().isValid()) ui->treffers->selectRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString FulltextPage::pdf_problem() const {
    if (!archive_.pdf.pdf_ok)
        return tr("De PDF's zijn in de Setup als niet beschikbaar aangeduid; zoeken in "
                  "hun tekst kan pas wanneer ze beschikbaar zijn.");
    const QString folder = archive_.pdf.pdf_folder;
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return tr("Er is geen PDF-map ingesteld, of ze bestaat niet: kies de map met "
                  "de PDF's op de pagina Setup.");
    return {};
}

TextIndex *FulltextPage::open_index() {
    if (index_) return index_.get();
    index_problem_.clear();
    // Looking does not make an index: the file comes with the first build.
    if (!QFileInfo::exists(index_path())) return nullptr;
    try {
        index_ = std::make_unique<TextIndex>(index_path());
        index_->is_built(); // a file that is no index tells so here at the latest
    } catch (const IndexError &error) {
        index_.reset();
        index_problem_ = QString::fromUtf8(error.what());
    }
    return index_.get();
}

void FulltextPage::fill() {
    show_state();
}

void FulltextPage::clear() {
    index_.reset();
    index_problem_.clear();
}

void FulltextPage::show_state() {
    QString text, button;
    QVector<FailedFile> failed;
    const QString pdfs = pdf_problem();
    if (!pdfs.isEmpty()) {
        text = pdfs;
    } else if (building()) {
        text = tr("De tekst van de PDF's wordt gelezen (zie onderaan het venster); "
                  "wat al gelezen is, kan al doorzocht worden.");
    } else {
        try {
            TextIndex *index = open_index();
            if (!index_problem_.isEmpty()) {
                text = index_problem_ + u'\n' +
                       tr("Maak de index opnieuw om weer in de "
                          "PDF's te kunnen zoeken.");
                button = tr("Maak de index opnieuw");
            } else if (!index) {
                text = tr("De tekst van de PDF's is nog niet geïndexeerd. Maak de "
                          "index om erin te zoeken: hij wordt op de achtergrond "
                          "gemaakt, het programma blijft intussen bruikbaar.");
                button = tr("Maak de index");
            } else if (!index->is_built()) {
                text = tr("De index van de PDF-tekst is nog niet af: maak hem verder "
                          "om in alle PDF's te zoeken.");
                button = tr("Maak de index");
                failed = index->failed_files();
            } else {
                const int files = int(index->files().size());
                text =
                    files == 1 ? tr("1 PDF in de index.") : tr("%1 PDF's in de index.").arg(files);
                button = tr("Werk de index bij");
                failed = index->failed_files();
            }
        } catch (const IndexError &error) {
            index_.reset();
            index_problem_ = QString::fromUtf8(error.what());
            text = index_problem_;
            button = tr("Maak de index opnieuw");
        }
    }
    ui->melding->setText(text);
    ui->maak_index->setText(button);
    ui->maak_index->setVisible(!button.isEmpty());
    show_failed(failed);
}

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

void FulltextPage::maak_indexClick() {
    if (building()) return;
    const QString pdfs = pdf_problem();
    if (!pdfs.isEmpty()) {
        show_message(pdfs);
        return;
    }
    if (!index_problem_.isEmpty()) {
        // The user asked for it: a file that is no index is replaced.
        index_.reset();
        try {
            TextIndex::start_over(index_path());
        } catch (const IndexError &error) {
            show_message(QString::fromUtf8(error.what()));
            return;
        }
        index_problem_.clear();
    }
    start_build(true);
}

void FulltextPage::update_at_start() {
    if (building() || !pdf_problem().isEmpty()) return;
    try {
        const TextIndex *index = open_index();
        const bool built = index && index->is_built();
        index_.reset(); // the page opens it again when it is chosen
        if (built) start_build(false);
    } catch (const IndexError &error) {
        index_.reset();
        index_problem_ = QString::fromUtf8(error.what());
    }
    // An index that cannot be opened is told, and the page says it again when chosen.
    if (!index_problem_.isEmpty()) emit note(index_problem_);
    index_problem_.clear();
}

void FulltextPage::start_build(bool asked) {
    build_asked_ = asked;
    files_to_read_ = 0;
    builder_ = new IndexBuilder(index_path(), archive_.pdf.pdf_folder, helper_program(), this);
    connect(builder_, &IndexBuilder::progress, this,
            guarded([this](int done, int total) { build_progressed(done, total); }));
    connect(builder_, &IndexBuilder::finished, this,
            guarded([this](bool cancelled, const QVector<FailedFile> &failed) {
                build_ended(cancelled, failed);
            }));
    connect(builder_, &IndexBuilder::error, this,
            guarded([this](const QString &message) { build_failed(message); }));
    progress_bar_->setRange(0, 0); // busy until the plan says how many
    progress_bar_->setValue(0);
    stop_->setEnabled(true);
    progress_->show();
    if (isVisible()) show_state();
    builder_->start();
}

void FulltextPage::build_progressed(int done, int total) {
    files_to_read_ = total;
    progress_bar_->setRange(0, qMax(total, 0));
    progress_bar_->setValue(qBound(0, done, qMax(total, 0)));
}

void FulltextPage::cancel_build() {
    if (!builder_) return;
    stop_->setEnabled(false);
    builder_->cancel();
}

void FulltextPage::build_ended(bool cancelled, const QVector<FailedFile> &failed) {
    if (!builder_) return;
    builder_->deleteLater();
    builder_ = nullptr;
    progress_->hide();
    index_.reset(); // opened again for what the build changed
    if (isVisible()) show_state();
    show_failed(failed);
    // A start-up update that found nothing to read is not worth a word.
    if (build_asked_ || files_to_read_ > 0) emit note(build_note(cancelled, int(failed.size())));
}

void FulltextPage::build_failed(const QString &message) {
    if (!builder_) return;
    builder_->disconnect(this);
    builder_->deleteLater();
    builder_ = nullptr;
    progress_->hide();
    index_.reset();
    if (isVisible()) show_state();
    show_message(message);
}

QHash<QString, int> FulltextPage::issue_of_file() const {
    QHash<QString, int> result;
    // Newest first; of two issues with one file name the newer one has it.
    for (int i = 0; i < archive_.issue_names.size(); ++i) {
        const QString file = pdf_file_in_folder(archive_.issue_names[i]);
        if (!file.isEmpty() && !result.contains(file)) result.insert(file, i);
    }
    return result;
}

void FulltextPage::search_now() {
    const FtsQuery query = fts_query(ui->zoek_pdf->text());
    ui->treffers->setRowCount(0);
    row_issue_.clear();
    hits_.clear();
    query_ = {};
    words_.clear();
    count_.clear();
    ui->aantal->clear();
    if (!query.problem.isEmpty()) {
        count_ = query.problem;
        ui->aantal->setText(count_);
        return;
    }
    const QString pdfs = pdf_problem();
    if (!pdfs.isEmpty()) {
        show_state();
        return;
    }
    TextIndex *index = open_index();
    if (!index) {
        show_state();
        if (!index_problem_.isEmpty()) show_message(index_problem_);
        return;
    }
    const QHash<QString, int> issues = issue_of_file();
    SearchOptions options;
    if (ui->volgorde_nieuw->isChecked()) options.file_order = issues;
    SearchResult result;
    {
        const WaitCursor wait;
        try {
            result = index->search(query, options);
        } catch (const IndexError &error) {
            index_.reset();
            index_problem_ = QString::fromUtf8(error.what());
            show_state();
            show_message(index_problem_);
            return;
        }
    }
    words_ = query.words;
    query_ = query;
    const WaitCursor wait;
    show_hits(result, issues);
}

void FulltextPage::set_snippet_cell(int row) {
    const MarkedText snippet = marked_text(hits_[row].snippet);
    QList<int> marks;
    for (const auto &[start, length] : snippet.marks)
        marks << start << length;
    QTableWidgetItem *text = text_item(snippet.text);
    text->setData(kMarksRole, QVariant::fromValue(marks));
    ui->treffers->setItem(row, kTextColumn, text);
}

void FulltextPage::show_snippets() {
    QTableWidget *list = ui->treffers;
    const int first = list->rowAt(0);
    if (first < 0 || hits_.size() != list->rowCount()) return;
    int last = list->rowAt(list->viewport()->height() - 1);
    if (last < 0) last = list->rowCount() - 1;
    // A screen ahead, so that scrolling on finds them made.
    const int to = std::min(int(hits_.size()), last + 1 + (last - first + 1));
    bool missing = false;
    for (int r = first; r < to && !missing; ++r)
        missing = hits_[r].snippet.isNull();
    if (!missing) return;
    TextIndex *index = index_.get();
    if (!index) index = open_index();
    if (!index) return;
    try {
        index->add_snippets(query_, hits_, first, to);
    } catch (const IndexError &) {
        return; // the rows keep their place; the next search tells what is wrong
    }
    for (int r = first; r < to; ++r) {
        const QTableWidgetItem *shown = list->item(r, kTextColumn);
        if (!hits_[r].snippet.isNull() && (!shown || shown->text().isEmpty())) set_snippet_cell(r);
    }
}

void FulltextPage::read_issue_indexes(const QStringList &issue_names) {
    if (issue_names.isEmpty()) return;
    for (const QString &name : issue_names)
        issue_index_.insert(name, {});
    // One read for all of them: the table has no index on the name, so each read is a full scan.
    DbQuery query(archive_.DBconnect);
    QStringList params;
    for (int i = 0; i < issue_names.size(); ++i) {
        const QString key = QStringLiteral("N%1").arg(i);
        params << u':' + key;
        query.setParam(key, issue_names[i]);
    }
    // Ordered as the built-in view orders an issue's index, so that both take the same entry.
    query.SQL = sql::index_lines();
    query.SQL[0] =
        QStringLiteral("SELECT zemlo_naam, zemlo_van, zemlo_tot, zemlo_sub, zemlo_titel, "
                       "zemlo_auteur FROM zemlo_inhoud");
    query.SQL[1] =
        QStringLiteral("WHERE zemlo_naam IN (%1)").arg(params.join(QStringLiteral(", ")));
    query.Open();
    const int naam = query.requireField(QStringLiteral("zemlo_naam"));
    const int van = query.requireField(QStringLiteral("zemlo_van"));
    const int tot = query.requireField(QStringLiteral("zemlo_tot"));
    const int sub = query.requireField(QStringLiteral("zemlo_sub"));
    const int titel = query.requireField(QStringLiteral("zemlo_titel"));
    const int auteur = query.requireField(QStringLiteral("zemlo_auteur"));
    for (query.First(); !query.Eof(); query.Next()) {
        IssueIndex &index = issue_index_[query.asText(naam)];
        index.ranges << parse_page_range(entry_range_text(query.asText(van), query.asInt(tot)));
        index.texts << QStringList{
            cut_cell_text(query.asText(sub)), cut_cell_text(query.asText(titel)),
            cut_cell_text(
                list_cell_text(query.asText(auteur)).replace(u'\n', QStringLiteral(", ")))};
    }
    query.Close();
}

void FulltextPage::show_hits(const SearchResult &result, const QHash<QString, int> &issues) {
    QStringList needed;
    QSet<int> seen;
    for (const Hit &hit : result.hits) {
        const int issue = issues.value(hit.file, -1);
        if (issue >= 0 && !seen.contains(issue)) {
            seen.insert(issue);
            needed << archive_.issue_names[issue];
        }
    }
    issue_index_.clear();
    // An index that cannot be read costs the entries, not the hits.
    QString db_problem;
    try {
        // Opened for this read alone, unless something else holds it open.
        std::optional<ConnectionScope> scope;
        if (!archive_.DBconnect.Connected()) {
            scope.emplace(archive_.DBconnect);
            archive_.DBconnect.Open();
        }
        read_issue_indexes(needed);
    } catch (const std::exception &error) {
        db_problem = QString::fromUtf8(error.what());
        issue_index_.clear();
    }

    QTableWidget *list = ui->treffers;
    list->setUpdatesEnabled(false);
    hits_ = result.hits;
    list->setRowCount(int(result.hits.size()));
    for (int r = 0; r < result.hits.size(); ++r) {
        const Hit &hit = result.hits[r];
        const int issue = issues.value(hit.file, -1);
        row_issue_ << issue;
        const QString name = issue >= 0 ? archive_.issue_names[issue] : hit.file;
        list->setItem(r, kIssueColumn, text_item(name));
        auto *page = new QTableWidgetItem(QString::number(hit.page));
        page->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        list->setItem(r, kPageColumn, page);
        if (!hit.snippet.isNull()) set_snippet_cell(r);

        QStringList entry;
        const auto index = issue_index_.constFind(name);
        if (issue >= 0 && index != issue_index_.cend()) {
            const int at = entry_for_page(index->ranges, hit.page);
            if (at >= 0) entry = index->texts[at];
        }
        if (entry.isEmpty() && db_problem.isEmpty()) {
            auto *outside = new QTableWidgetItem(tr("buiten de index"));
            QFont font = outside->font();
            font.setItalic(true);
            outside->setFont(font);
            outside->setForeground(QColor(Qt::darkGray));
            list->setItem(r, kSubjectColumn, outside);
        } else if (!entry.isEmpty()) {
            for (int c = 0; c < 3; ++c)
                list->setItem(r, kSubjectColumn + c, text_item(entry.value(c)));
        }
    }
    list->setUpdatesEnabled(true);
    list->scrollToTop();
    show_snippets();
    count_ = fulltext_count_text(int(result.hits.size()), result.hit_count, result.file_count);
    ui->aantal->setText(count_);
    if (!db_problem.isEmpty()) report_error(db_problem);
}

void FulltextPage::open_hit(int row) {
    if (row < 0 || row >= hits_.size()) return;
    const Hit hit = hits_[row];
    const int issue = row_issue_[row];
    const QString pdfs = pdf_problem();
    if (!pdfs.isEmpty()) {
        show_message(pdfs);
        return;
    }
    if (!QFileInfo(archive_.pdf.pdf_folder + hit.file).isFile()) {
        show_message(tr("%1 staat niet meer in de PDF-map (%2); werk de index bij.")
                         .arg(hit.file, archive_.pdf.pdf_folder));
        return;
    }
    const QString title = issue >= 0 ? archive_.issue_names.value(issue) : hit.file;
    if (open_pdf_file(archive_, hit.file, title, hit.page) == PdfOpened::InView)
        emit searchShownInView(view_search_words(words_));
}

void FulltextPage::hit_menu(const QPoint &pos) {
    QTableWidget *list = ui->treffers;
    const QModelIndex at = list->indexAt(pos);
    if (!at.isValid() || at.row() >= hits_.size()) return;
    list->selectRow(at.row());
    const Hit hit = hits_[at.row()];
    const int issue = row_issue_[at.row()];
    QMenu menu(list);
    menu.setObjectName(QStringLiteral("treffer_menu"));
    QAction *open = menu.addAction(tr("Open op pagina %1").arg(hit.page));
    QAction *index = menu.addAction(tr("Toon index van dit nummer"));
    index->setEnabled(issue >= 0);
    QAction *chosen = menu.exec(list->viewport()->mapToGlobal(pos));
    if (chosen == open)
        open_hit(at.row());
    else if (chosen == index)
        emit indexRequested(issue);
}
