/*
 * Fills two lists, one per tab, each from its own query on the archive's connection. Changing tabs
 * starts a fill, and fill_forum_list does the work both share: it reopens the connection, walks
 * the query, writes the issue and page columns, lets a callback write the rest and then sets the
 * row's height. The issue cell also carries a mark telling whether a PDF is available. A button
 * click relies on that mark and on the cell texts alone, so it still works after the rows are
 * sorted.
 */
#include "forum/forum_page.h"

#include "archive/archive.h"
#include "db/index_entry.h"
#include "db/sql_lines.h"
#include "forum/forum_list.h"
#include "forum/forum_logic.h"
#include "grids/cell_text.h"
#include "pdf/pdf_open.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "ui_forum_page.h"

using namespace zemlo;

namespace {

// The title is kept untranslated, marked with QT_TR_NOOP where it is listed, and translated when
// set_columns puts it in the header.
struct Column {
    const char *title;
    int width;
};

// The column count has to be set first, since titles and widths only apply to columns that exist.
void set_columns(ForumList *list, std::initializer_list<Column> columns) {
    list->setColumnCount(int(columns.size()));
    int col = 0;
    for (const Column &c : columns) {
        list->setHorizontalHeaderItem(col, new QTableWidgetItem(ForumPage::tr(c.title)));
        list->setColumnWidth(col, c.width);
        ++col;
    }
}

} // namespace

// The queries are declared before archive_ and so are built before it; they take the connection
// from the parameter, not from the member.
ForumPage::ForumPage(Archive &archive, PdfOpener &opener, QWidget *parent)
    : QWidget(parent), forum_query(archive.DBconnect), day_query(archive.DBconnect),
      ui_(std::make_unique<Ui::forum_page>()), archive_(archive), opener_(opener) {
    ui_->setupUi(this);
    forum_query.SQL = sql::forum_lines();
    day_query.SQL = sql::day_lines();
    data3 = ui_->data3;
    data4 = ui_->data4;
    wrap_font_ = data3->font();
    // Connected only after data3 and data4 are set, as the handler uses both and a tab change
    // during setupUi would find them null.
    connect(ui_->pagina_digital, &QTabWidget::currentChanged, this,
            guarded([this](int) { pagina_digitalChange(); }));
    set_columns(data3, {{QT_TR_NOOP("naam"), 70},
                        {QT_TR_NOOP("pag"), 40},
                        {QT_TR_NOOP("Titel"), 300},
                        {QT_TR_NOOP("Naam"), 200},
                        {QT_TR_NOOP("Nicknaam"), 200}});
    set_columns(data4, {{QT_TR_NOOP("naam"), 70},
                        {QT_TR_NOOP("pag"), 40},
                        {QT_TR_NOOP("Titel"), 200},
                        {QT_TR_NOOP("Shooting Day"), 175},
                        {QT_TR_NOOP("foto-titel"), 200},
                        {QT_TR_NOOP("Naam"), 200},
                        {QT_TR_NOOP("Nicknaam"), 200}});
    data4->buttonColor = QColor(216, 216, 216);
    for (ForumList *list : {data3, data4})
        connect(list, &ForumList::buttonClicked, this,
                guarded([this, list](int col, int row) { data3ButtonClick(list, col, row); }));
}

// The line height is that of the list's own font, while the line breaks already in the text were
// measured with wrap_font_.
int ForumPage::list_cell_text_height(ForumList *grid, int col, int row) {
    return zemlo::cell_text_height(grid->cellText(col, row),
                                   char_advances(grid->font()).lineHeight(),
                                   grid->defaultRowHeight());
}

// The tallest cell decides the height, so this must run after the row's texts are in place.
void ForumPage::calc_list_row_height(ForumList *grid, int row) {
    int needed = 0;
    for (int col = 0; col < grid->columnCount(); ++col)
        needed = qMax(needed, list_cell_text_height(grid, col, row));
    grid->setListRowHeight(row, needed + kRowExtra);
}

// The shared part of the two lists: `cells` writes one row's columns from the current query row.
void ForumPage::fill_forum_list(
    ForumList *grid, DbQuery &query, QLabel *legend, const QString &empty_message,
    const std::function<void(ForumList *, int row, const CharAdvances &)> &cells) {
    const WaitCursor wait;
    const CharAdvances &advances = char_advances(wrap_font_);
    grid->clearSortColumn(); // every fill shows the query's order, newest issue first
    // Only the title row stays, so a query without rows leaves an empty list behind its message.
    grid->setListRowCount(1);
    bool marked = false;
    archive_.DBconnect.Close();
    query.Close();
    const ConnectionScope scope(archive_.DBconnect);
    archive_.DBconnect.Open();
    query.Open();
    if (!query.hasRows()) {
        query.Close();
        show_message(empty_message);
        return;
    }
    // Not empty, so that even a first row with an empty name differs from it and gets its mark
    // looked up.
    QString previous = QStringLiteral("$");
    QString mark = kPdfMark;
    for (query.First(); !query.Eof(); query.Next()) {
        // The row count before growing is the new row's number: with only the title row it is 1,
        // and the list then counts 2.
        const int r = grid->listRowCount();
        grid->setListRowCount(r + 1);
        const QString name = query.asText(QStringLiteral("zemlo_naam"));
        if (name != previous) {
            // Decided once per issue, at its first mention.
            mark = kPdfMark;
            previous = name;
            // An issue that is not in the archive's list keeps kPdfMark and stays clickable. Rows
            // of one issue that do not follow each other only repeat this search.
            for (const Issue &issue : archive_.issues())
                if (issue.name == name && !issue.pdf_available) {
                    mark = kNoPdfMark;
                    marked = true;
                }
        }
        // Both marks are three characters long, and data3ButtonClick reads the mark back from this
        // cell, so it must stay at the front.
        grid->setCellText(0, r, cut_cell_text(mark + name));
        grid->setCellText(
            1, r,
            cut_cell_text(forum_page_range(query.asText(QStringLiteral("zemlo_van")),
                                           query.asText(QStringLiteral("zemlo_tot")))));
        cells(grid, r, advances);
        calc_list_row_height(grid, r);
    }
    query.Close();
    // The legend explains the star, so it shows only when at least one row got one.
    legend->setVisible(marked);
}

// The callback reads forum_query itself, which works because it is the same query that
// fill_forum_list is stepping through. The wrap uses the column's width at the time of the fill.
void ForumPage::init_forum() {
    fill_forum_list(
        data3, forum_query, ui_->lb_ok1, tr("GEEN forum-details gevonden"),
        [this](ForumList *grid, int r, const CharAdvances &advances) {
            // Cut before wrapping too: a huge text would otherwise be broken into lines whole.
            grid->setCellText(
                2, r,
                wrap_list_text(cut_cell_text(forum_query.asText(QStringLiteral("zemlo_titel"))),
                               grid->columnWidth(2), advances));
            grid->setCellText(3, r,
                              cut_cell_text(forum_query.asText(QStringLiteral("zemlo_persoon"))));
            grid->setCellText(4, r,
                              cut_cell_text(forum_query.asText(QStringLiteral("zemlo_nick"))));
        });
}

void ForumPage::init_day() {
    fill_forum_list(
        data4, day_query, ui_->lb_ok, tr("GEEN 'shooting-day'-details gevonden"),
        [this](ForumList *grid, int r, const CharAdvances &advances) {
            // The fields for columns 2 to 4, found by col - 2: column 3 takes "zemlo_sd".
            const char *wrapped[] = {"zemlo_titel", "zemlo_sd", "zemlo_day_titel"};
            for (int col = 2; col <= 4; ++col)
                grid->setCellText(col, r,
                                  wrap_list_text(cut_cell_text(day_query.asText(
                                                     QString::fromUtf8(wrapped[col - 2]))),
                                                 grid->columnWidth(col), advances));
            grid->setCellText(5, r,
                              cut_cell_text(day_query.asText(QStringLiteral("zemlo_day_persoon"))));
            grid->setCellText(6, r,
                              cut_cell_text(day_query.asText(QStringLiteral("zemlo_day_nick"))));
        });
}

// Rows marked as having no PDF do nothing. For the others trimmed() takes off the three blanks of
// kPdfMark, leaving the bare issue name for the opener, and the page comes from the range in
// column 1.
void ForumPage::data3ButtonClick(ForumList *sender, int col, int row) {
    if (col != 0 || row < 1) return;
    const QString name_cell = sender->cellText(0, row);
    if (name_cell.startsWith(kNoPdfMark)) return;
    opener_.get_pdf(name_cell.trimmed(), page_of_range(sender->cellText(1, row)));
}

// Defined here because the unique_ptr needs the complete Ui::forum_page, which the header only
// declares.
ForumPage::~ForumPage() = default;

// The forum list is emptied on every change, whichever tab comes up; the shooting-day list keeps
// its rows until its own next fill.
void ForumPage::pagina_digitalChange() {
    data3->setListRowCount(1);
    if (ui_->pagina_digital->currentWidget() == ui_->tab_forum)
        init_forum();
    else if (ui_->pagina_digital->currentWidget() == ui_->tab_day)
        init_day();
}

void ForumPage::clear() {
    data3->setListRowCount(1);
    data4->setListRowCount(1);
}

// This does not measure the rows already there again; the next fill works out their heights with
// the new font.
void ForumPage::set_list_font(const QFont &font) {
    for (ForumList *list : {data3, data4})
        list->setFont(font);
}
