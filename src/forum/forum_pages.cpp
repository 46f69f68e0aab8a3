/*
 * Gives the forum lists their drawing, title sorting and button clicks, and fills two of them for
 * Tzemlo_index_input. Callers count rows from 1 below the title, while the table widget stores
 * them from 0, so the accessors shift by one. A fill clears the sorting, runs its query, adds a
 * row per record and sets the height once the row's cells are there. A click in column 0 comes
 * back as buttonClicked and leads to get_pdf, unless the mark in the cell says there is no PDF.
 */
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/zemlo_index_01.h"
#include "forum/forum_list.h"
#include "forum/forum_logic.h"
#include "grids/cell_text.h"
#include "grids/index_grid.h"
#include "ui/error_report.h"
#include "ui/form_support.h"

using namespace zemlo;

namespace {

// Before a cell is drawn: its text breaks into lines at the cell's width.
void data3PrepareCanvas(QStyleOptionViewItem *option) {
    option->features |= QStyleOptionViewItem::WrapText;
}

// Column 0 is a button with the issue name; every cell's text wraps at its width.
class ForumDelegate : public QStyledItemDelegate {
  public:
    // The list is also the parent: it deletes the delegate, so list_ stays valid as long as the
    // delegate paints.
    explicit ForumDelegate(ForumList *list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (index.column() != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The bevel is drawn without a label and the text goes over it afterwards, which lets a
        // long issue name wrap inside the button.
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (list_->buttonColor.isValid())
            button.palette.setColor(QPalette::Button, list_->buttonColor);
        list_->style()->drawControl(QStyle::CE_PushButtonBevel, &button, painter, list_);
        // The same painter goes on to the next cells, so the font and pen set here are put back.
        painter->save();
        QFont font = option.font;
        painter->setFont(font);
        painter->setPen(Qt::blue);
        painter->drawText(button.rect.adjusted(3, 0, -3, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          index.data().toString());
        painter->restore();
    }

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        data3PrepareCanvas(option);
    }

  private:
    ForumList *list_;
};

struct Column {
    const char *title;
    int width;
};

void set_columns(ForumList *list, std::initializer_list<Column> columns) {
    list->setColumnCount(int(columns.size()));
    int col = 0;
    for (const Column &c : columns) {
        list->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromUtf8(c.title)));
        list->setColumnWidth(col, c.width);
        ++col;
    }
}

} // namespace

ForumList::ForumList(QWidget *parent) : QTableWidget(parent) {
    setItemDelegate(new ForumDelegate(this));
    verticalHeader()->hide();
    // Row heights come from the fills, through setListRowHeight; the user cannot drag them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFont(narrow_font(11));
    QFont title;
    title.setFamilies({QStringLiteral("Segoe UI Light"), QStringLiteral("Liberation Sans")});
    title.setPixelSize(11);
    title.setBold(true);
    title.setUnderline(true);
    horizontalHeader()->setFont(title);
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: red; }"));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    // Points the indicator at no column, so that no title carries an arrow before the first click.
    clearSortColumn();
    // A title click sorts; the view would also select the whole column.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ForumList::sortByTitle);
    // cellClicked gives the row first and counts from 0; buttonClicked gives the column first and
    // counts rows from 1. Table row 4 in column 0 becomes buttonClicked(0, 5).
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 0) emit buttonClicked(col, row + 1);
    });
}

// The title row is not a table row: a count of 5 makes 4 rows, and both 1 and 0 empty the table.
void ForumList::setListRowCount(int count) {
    setRowCount(qMax(0, count - 1));
}

// A cell that was never filled, and the title row 0, read as empty text.
QString ForumList::cellText(int col, int row) const {
    const QTableWidgetItem *it = item(row - 1, col);
    return it ? it->text() : QString();
}

// The table takes ownership of the new item and deletes the one it replaces. The row must exist
// already, which is why the fills raise the row count first.
void ForumList::setCellText(int col, int row, const QString &text) {
    auto *cell = new QTableWidgetItem(text);
    if (col == 0) cell->setForeground(Qt::blue);
    setItem(row - 1, col, cell);
}

int ForumList::defaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

// Rows that are there keep their places; the next click on a title sorts ascending again.
void ForumList::clearSortColumn() {
    sort_column_ = -1;
    sort_order_ = Qt::AscendingOrder;
    horizontalHeader()->setSortIndicator(-1, sort_order_);
}

void ForumList::sortByTitle(int col) {
    // Compares with the column of the previous click, so sort_column_ may change only after this.
    // Three clicks on column 2 give ascending, descending, ascending; a click on column 3 then
    // starts ascending.
    sort_order_ = col == sort_column_ && sort_order_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder;
    sort_column_ = col;
    // The header turns its arrow by itself at a click; setting it here keeps it in step with
    // sort_order_.
    horizontalHeader()->setSortIndicator(col, sort_order_);
    sortItems(col, sort_order_);
}

// Call it once: a second call would connect the buttons again, and a click would then run
// data3ButtonClick twice.
void Tzemlo_index_input::wire_forum() {
    set_columns(data3,
                {{"naam", 70}, {"pag", 40}, {"Titel", 300}, {"Naam", 200}, {"Nicknaam", 200}});
    set_columns(data4, {{"naam", 70},
                        {"pag", 40},
                        {"Titel", 200},
                        {"Shooting Day", 175},
                        {"foto-titel", 200},
                        {"Naam", 200},
                        {"Nicknaam", 200}});
    data4->buttonColor = QColor(216, 216, 216);
    for (ForumList *list : {data3, data4})
        connect(list, &ForumList::buttonClicked, this,
                guarded([this, list](int col, int row) { data3ButtonClick(list, col, row); }));
}

// Counts on line breaks being in the text already, so it needs no column width.
int Tzemlo_index_input::list_cell_text_height(ForumList *grid, int col, int row) {
    return zemlo::cell_text_height(grid->cellText(col, row),
                                   char_advances(grid->font()).lineHeight(),
                                   grid->defaultRowHeight());
}

// The highest need among the row's cells wins: cells that need 17, 34 and 17 give 34 plus
// kRowExtra.
void Tzemlo_index_input::calc_list_row_height(ForumList *grid, int row) {
    int needed = 0;
    for (int col = 0; col < grid->columnCount(); ++col)
        needed = qMax(needed, list_cell_text_height(grid, col, row));
    grid->setListRowHeight(row, needed + kRowExtra);
}

// The shared part of the two lists: `cells` writes one row's columns from the current query row.
void Tzemlo_index_input::fill_forum_list(
    ForumList *grid, DbQuery &query, QLabel *legend, const QString &empty_message,
    const std::function<void(ForumList *, int row, const CharAdvances &)> &cells) {
    const WaitCursor wait;
    // Lines are broken by the character widths of data's font; the row heights use the list's own
    // font.
    const CharAdvances &advances = char_advances(data->font());
    grid->clearSortColumn(); // every fill shows the query's order, newest issue first
    grid->setListRowCount(1);
    bool marked = false;
    DBconnect.Close();
    query.Close();
    // Taken before the connection opens, so that the early return and an exception from the query
    // leave through it too.
    const ConnectionScope scope(DBconnect);
    DBconnect.Open();
    query.Open();
    if (!query.hasRows()) {
        query.Close();
        show_message(empty_message);
        return;
    }
    QString previous = QStringLiteral("$");
    QString mark = kPdfMark;
    for (query.First(); !query.Eof(); query.Next()) {
        const int r = grid->listRowCount();
        grid->setListRowCount(r + 1);
        const QString name = query.asText(QStringLiteral("zemlo_naam"));
        // Mentions of one issue that follow each other share the mark without another search
        // through the names. A name not found among issue_names keeps kPdfMark.
        if (name != previous) {
            // Decided once per issue, at its first mention.
            mark = kPdfMark;
            previous = name;
            for (int i = 0; i < archive_.issue_names.size(); ++i)
                if (archive_.issue_names[i] == name && !archive_.pdf_available.value(i)) {
                    mark = kNoPdfMark;
                    marked = true;
                }
        }
        // The mark is part of the cell's text, so a sort on this column compares it first:
        // ascending, the blanks of kPdfMark come before the star of kNoPdfMark.
        grid->setCellText(0, r, mark + name);
        grid->setCellText(1, r,
                          forum_page_range(query.asText(QStringLiteral("zemlo_van")),
                                           query.asText(QStringLiteral("zemlo_tot"))));
        // The callback must leave the query on its record, as the loop moves it on.
        cells(grid, r, advances);
        calc_list_row_height(grid, r);
    }
    query.Close();
    legend->setVisible(marked);
}

void Tzemlo_index_input::init_forum() {
    fill_forum_list(
        data3, forum_query, lb_ok1, QStringLiteral("GEEN forum-details gevonden"),
        [this](ForumList *grid, int r, const CharAdvances &advances) {
            // The title is wrapped and held to the cell limit by wrap_list_text; the person and
            // the nickname go in as they are.
            grid->setCellText(2, r,
                              wrap_list_text(forum_query.asText(QStringLiteral("zemlo_titel")),
                                             grid->columnWidth(2), advances));
            grid->setCellText(3, r, forum_query.asText(QStringLiteral("zemlo_persoon")));
            grid->setCellText(4, r, forum_query.asText(QStringLiteral("zemlo_nick")));
        });
}

void Tzemlo_index_input::init_day() {
    fill_forum_list(
        data4, day_query, lb_ok, QStringLiteral("GEEN 'shooting-day'-details gevonden"),
        [this](ForumList *grid, int r, const CharAdvances &advances) {
            // Fields for columns 2, 3 and 4, hence the col - 2 below; a field added here needs the
            // loop's end moved too.
            const char *wrapped[] = {"zemlo_titel", "zemlo_sd", "zemlo_day_titel"};
            for (int col = 2; col <= 4; ++col)
                grid->setCellText(
                    col, r,
                    wrap_list_text(day_query.asText(QString::fromUtf8(wrapped[col - 2])),
                                   grid->columnWidth(col), advances));
            grid->setCellText(5, r, day_query.asText(QStringLiteral("zemlo_day_persoon")));
            grid->setCellText(6, r, day_query.asText(QStringLiteral("zemlo_day_nick")));
        });
}

void Tzemlo_index_input::data3ButtonClick(ForumList *sender, int col, int row) {
    // Column 0 alone is a button, and row 0 is the title row, which holds no issue.
    if (col != 0 || row < 1) return;
    const QString name_cell = sender->cellText(0, row);
    // Tested before trimming, as the mark is recognised together with its blanks.
    if (name_cell.startsWith(kNoPdfMark)) return;
    get_pdf(name_cell.trimmed(), page_of_range(sender->cellText(1, row)));
}
