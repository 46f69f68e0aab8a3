/*
 * Keeps a grid of texts, row heights and cell spans in a model and brings a table view up to date
 * with it in batches. Setters change the model and mark what is stale; the outermost endUpdate()
 * then hands it to the view, either as one model reset when rows or columns changed or as the few
 * parts that did. Program row 0 is drawn by the header and view row n is program row n + 1, so
 * index conversions add or subtract one throughout. Painting and measuring of body and header
 * cells meet in paintCell() and measureCell(), which call the installed hooks or fall back to the
 * one shared painter.
 */
#include "grids/index_grid.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <cmath>

#include "platform/form_support.h"
#include "platform/plain_text.h"

using namespace zemlo;

namespace {

// Every cell goes through the grid's draw and measure handlers.
class IndexGridDelegate : public QAbstractItemDelegate {
  public:
    explicit IndexGridDelegate(IndexGrid *grid) : QAbstractItemDelegate(grid), grid_(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        int state = 0;
        if (option.state & QStyle::State_Selected) state |= IndexGrid::Selected;
        if (option.state & QStyle::State_HasFocus) state |= IndexGrid::Focused;
        grid_->paintCell(index.column(), index.row() + 1, option.rect, state, *painter);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override {
        return grid_->measureCell(index.column(), index.row() + 1);
    }

  private:
    IndexGrid *grid_;
};

// The header is the grid's fixed row 0, painted by the same handlers as the other cells.
class IndexGridHeader : public QHeaderView {
  public:
    explicit IndexGridHeader(IndexGrid *grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

  protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        // The cell gets a rectangle one pixel short at the right and bottom; the two lines drawn
        // below fill exactly those pixels, so the cell's background does not cover them.
        grid_->paintCell(logicalIndex, 0, rect.adjusted(0, 0, -1, -1), IndexGrid::Fixed, *painter);
        painter->save();
        painter->setPen(IndexGrid::kLineColor);
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

  private:
    IndexGrid *grid_;
};

} // namespace

// --- model -----------------------------------------------------------------------------------

int IndexGridModel::rowCount(const QModelIndex &parent) const {
    // Row 0 is not a view row, so 2 program rows give 1 view row; both 1 and 0 give none, where a
    // plain subtraction would give -1 for an empty grid.
    return parent.isValid() ? 0 : qMax(0, row_count_ - 1);
}

int IndexGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : col_count_;
}

QVariant IndexGridModel::data(const QModelIndex &index, int role) const {
    // A cell cut short shows its whole text on pointing at it; both roles serve screen readers.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() ||
        index.row() + 1 >= row_count_ || index.column() >= col_count_)
        return {};
    // Skips the caption row: with 8 columns, view row 1, column 3 is program row 2 and reads
    // cells_[2 * 8 + 3], which is entry 19.
    const QString &text = cells_[qsizetype(index.row() + 1) * col_count_ + index.column()];
    if (role != Qt::ToolTipRole) return text;
    if (text.trimmed().isEmpty()) return {};
    return plain_tooltip(text);
}

QVariant IndexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // With no rows cells_ is empty even when columns exist, so the row count has to be checked
    // before a caption is read.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= col_count_ || row_count_ == 0)
        return {};
    return cells_[section];
}

void IndexGridModel::beginReset() {
    beginResetModel();
}
void IndexGridModel::endReset() {
    endResetModel();
}

// Tells the view that texts may differ while the shape stays the same. With one program row there
// is only the header to announce, and without columns the last column would be -1.
void IndexGridModel::allChanged() {
    if (col_count_ == 0) return;
    if (row_count_ > 1) emit dataChanged(index(0, 0), index(row_count_ - 2, col_count_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, col_count_ - 1);
}

// --- cell painter --------------------------------------------------------------------------

void GridCellPainter::DefaultDraw(QPainter &painter, const QRect &rect, int state) const {
    const bool fixed = state & IndexGrid::Fixed;
    // Fixed wins over Selected, so a header cell keeps its own ground whatever else is set in
    // state.
    const bool selected = !fixed && (state & IndexGrid::Selected);
    painter.fillRect(rect, fixed      ? IndexGrid::kFixedColor
                           : selected ? IndexGrid::kFocusedColor
                                      : IndexGrid::kCellColor);
    const QRect box = rect.adjusted(HPadding, VPadding, -HPadding, -VPadding);
    if (Text.isEmpty() || box.width() <= 0 || box.height() <= 0) return;
    painter.setPen(selected ? QColor(Qt::darkBlue) : QColor(Qt::black));
    painter.setFont(grid_->font());
    const QFontMetrics metrics(grid_->font());
    const CharAdvances &advances = grid_->advances();
    bool cut = false;
    const QStringList lines =
        shown_cell_lines(Text, box.width(), box.height(), Attributes & WordBreak,
                         Attributes & LineBreak, Attributes & EndEllipsis, advances, &cut);
    const int line_height = advances.lineHeight();
    // With a line height of 15 and a box 21 high, one line starts 3 pixels down. Two lines would
    // need 30, so only the first is shown, cut is set and it starts at the top. A single line
    // taller than the box also starts at the top.
    const int total = line_height * int(lines.size());
    // A text that fits is centred; one that was cut starts at the top.
    int y = !cut && total <= box.height() ? box.top() + (box.height() - total) / 2 : box.top();
    // Carried from line to line so that a wording which occurs twice in the text is matched at its
    // own place and not at the first one again.
    qsizetype from = 0; // where the next shown line is looked for in Text
    for (const QString &line : lines) {
        // The marks are filled rectangles, so they must be drawn before the text or they would
        // cover it.
        if (!Marks.isEmpty()) from = draw_marks(painter, line, from, box.left(), y, line_height);
        painter.drawText(QPoint(box.left(), y + metrics.ascent()), line);
        y += line_height;
    }
}

// Finds the shown line in Text from the given position, then fills the part of each mark that
// falls inside it. Returns the end of the line as the next starting point, or -1 when the line is
// not found as written; a -1 passed in comes straight back, so the remaining lines of that cell
// get no marks.
qsizetype GridCellPainter::draw_marks(QPainter &painter, const QString &line, qsizetype from, int x,
                                      int y, int height) const {
    if (from < 0) return from;
    // A cut line ends in an ellipsis that Text does not hold.
    QStringView shown(line);
    if (shown.endsWith(u'\u2026')) shown.chop(1);
    // An empty line matches where the search stands and has no length, so it draws nothing and
    // does not move the position.
    const qsizetype start = shown.isEmpty() ? from : QStringView(Text).indexOf(shown, from);
    if (start < 0) return -1;
    const qsizetype end = start + shown.size();
    const QFontMetricsF metrics(grid_->font());
    for (const auto &[mark, length] : Marks) {
        // Cuts the mark to this line. For a line at 10 to 20 and a mark of length 5 at 18,
        // characters 18 and 19 are filled here; if the next line starts at 21, it fills 21 and 22.
        const qsizetype a = qMax<qsizetype>(mark, start), b = qMin<qsizetype>(mark + length, end);
        if (a >= b) continue;
        const qreal left = metrics.horizontalAdvance(line.left(a - start));
        const qreal width = metrics.horizontalAdvance(line.mid(a - start, b - a));
        painter.fillRect(QRectF(x + left, y, width, height), kMarkColor);
    }
    return end;
}

QSize GridCellPainter::CellTextExtent() const {
    const CharAdvances &advances = grid_->advances();
    const TextExtent extent = text_extent(Text, Attributes & LineBreak, advances);
    // The width is rounded up, since a box even a fraction narrower than the text would make
    // DefaultDraw() shorten it. A text 40.2 wide with a padding of 2 needs 41 + 4 = 45.
    return {int(std::ceil(extent.width)) + 2 * HPadding,
            extent.lines * advances.lineHeight() + 2 * VPadding};
}

// --- grid ------------------------------------------------------------------------------------

IndexGrid::IndexGrid(QWidget *parent) : QTableView(parent) {
    // The header is replaced before anything is set on it; horizontalHeader() below must already
    // return the new one.
    setHorizontalHeader(new IndexGridHeader(this));
    setModel(&model_);
    setItemDelegate(new IndexGridDelegate(this));

    QHeaderView *columns = horizontalHeader();
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    // Hidden columns are sections of width zero, which a larger minimum would not allow.
    columns->setMinimumSectionSize(0);
    columns->setDefaultSectionSize(64);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(kDefaultRowHeight);
    // Fixed only stops the user from dragging row edges; resizeSection() still works for the
    // program.
    rows->setSectionResizeMode(QHeaderView::Fixed);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(true);
    setStyleSheet(QStringLiteral("IndexGrid { gridline-color: gray; }"));
    // Without tracking, move events arrive only while a button is held, and mouseMoved would stay
    // silent during plain hovering.
    setMouseTracking(true);
    setFont(narrow_font(11));

    connect(columns, &QHeaderView::sectionResized, this, &IndexGrid::columnResized);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit cellDoubleClicked(index.column(), index.row() + 1);
    });

    setColCount(8);
    setRowCount(2);
    // Comes after setRowCount(), because the header's height is kept in row 0 and setRowHeight()
    // ignores a row that does not exist.
    updateHeaderHeight();
}

void IndexGrid::beginUpdate() {
    ++update_depth_;
}

void IndexGrid::endUpdate() {
    // An unmatched call is ignored, and an inner one only lowers the depth: with two locks held,
    // the first release goes from 2 to 1 and leaves the view alone.
    if (update_depth_ == 0 || --update_depth_ > 0) return;
    applyToView();
}

// Opens the model reset at most once per batch, since beginResetModel() and endResetModel() must
// pair. Call it while an update is open and before the first change to the counts; the outermost
// endUpdate() closes the reset.
void IndexGrid::beginStructureChange() {
    if (!in_reset_) {
        model_.beginReset();
        in_reset_ = true;
    }
}

// Runs when the last lock is released. A reset already makes the view read all texts again, so
// allChanged() is needed only on the other path, where just the stale parts are passed on.
void IndexGrid::applyToView() {
    if (in_reset_) {
        in_reset_ = false;
        model_.endReset();
        // The view keeps spans and row heights apart from the model: set them again.
        applySpans();
        applyRowHeights();
    } else {
        if (cells_dirty_) model_.allChanged();
        if (spans_dirty_) applySpans();
        if (heights_dirty_) applyRowHeights();
    }
    cells_dirty_ = heights_dirty_ = spans_dirty_ = false;
}

void IndexGrid::applyRowHeights() {
    // With updates off and the view not told of each one, setting a section size is constant
    // time; otherwise every call is linear in the row count.
    QHeaderView *rows = verticalHeader();
    {
        const QSignalBlocker quiet(rows);
        rows->setUpdatesEnabled(false);
        for (int r = 1; r < model_.row_count_; ++r) {
            const int height = model_.heights_[r];
            // Sizes that already agree are skipped. The loop starts at program row 1, which is
            // section 0; row 0 has its height set on the horizontal header.
            if (rows->sectionSize(r - 1) != height) rows->resizeSection(r - 1, height);
        }
        rows->setUpdatesEnabled(true);
    }
    // The view did not hear the blocked size signals, so scroll ranges and the picture have to be
    // refreshed by hand.
    updateGeometries();
    viewport()->update();
}

void IndexGrid::applySpans() {
    clearSpans();
    for (auto it = model_.spans_.cbegin(); it != model_.spans_.cend(); ++it) {
        const int row = int(it.key() >> 32);
        const int col = int(it.key() & 0xffffffff);
        // Spans are stored as they were asked for and cut to the grid only here: an anchor in row
        // 8 of 10 rows with a row span of 5 covers 2. One that shrinks to a single cell is not set
        // at all.
        const int row_span = qMin(it->height(), model_.row_count_ - row);
        const int col_span = qMin(it->width(), model_.col_count_ - col);
        if (row_span > 1 || col_span > 1) setSpan(row - 1, col, row_span, col_span);
    }
}

void IndexGrid::setColCount(int count) {
    count = qMax(0, count);
    if (count == model_.col_count_) return;
    UpdateLock lock(this);
    beginStructureChange();
    // The texts lie row by row, so another column count moves nearly all of them. Going from 8 to
    // 6 columns, row 2, column 3 moves from entry 19 to entry 15.
    QVector<QString> cells(qsizetype(model_.row_count_) * count);
    const int kept = qMin(count, model_.col_count_);
    for (int r = 0; r < model_.row_count_; ++r)
        for (int c = 0; c < kept; ++c)
            cells[qsizetype(r) * count + c] =
                std::move(model_.cells_[qsizetype(r) * model_.col_count_ + c]);
    model_.cells_ = std::move(cells);
    // Line counts are not moved along; -1 makes lineCount() count each text again when it is next
    // asked for.
    model_.lines_ = QVector<qint16>(model_.cells_.size(), -1);
    QHash<qsizetype, QString> originals;
    for (auto it = model_.originals_.cbegin(); it != model_.originals_.cend(); ++it) {
        // The keys are taken apart with the old column count, so this must happen before
        // col_count_ is changed below.
        const qsizetype row = it.key() / model_.col_count_, col = it.key() % model_.col_count_;
        if (col < count) originals.insert(row * count + col, *it);
    }
    model_.originals_ = std::move(originals);
    model_.col_count_ = count;
    for (auto it = model_.spans_.begin(); it != model_.spans_.end();)
        it = int(it.key() & 0xffffffff) >= count ? model_.spans_.erase(it) : std::next(it);
}

void IndexGrid::setRowCount(int count) {
    count = qMax(0, count);
    if (count == model_.row_count_) return;
    UpdateLock lock(this);
    beginStructureChange();
    const int old = model_.row_count_;
    // Rows are stored one after another, so resizing adds or drops them at the end and the cells
    // that stay keep their places, as do the keys of their originals.
    model_.cells_.resize(qsizetype(count) * model_.col_count_);
    model_.lines_.resize(qsizetype(count) * model_.col_count_, -1);
    model_.heights_.resize(count);
    for (int r = old; r < count; ++r)
        model_.heights_[r] = defaultRowHeight();
    model_.row_count_ = count;
    if (count < old) {
        for (auto it = model_.spans_.begin(); it != model_.spans_.end();)
            it = int(it.key() >> 32) >= count ? model_.spans_.erase(it) : std::next(it);
        // Keys at or beyond the new cell count belong to dropped rows. Left in place, they would
        // attach to new cells when the grid grows again.
        const qsizetype cells = model_.cells_.size();
        model_.originals_.removeIf(
            [cells](QHash<qsizetype, QString>::iterator it) { return it.key() >= cells; });
    }
}

// The containers are Qt's implicitly shared ones, so this takes no deep copy; the data is copied
// only when one side is changed later.
IndexGridContents IndexGrid::contents() const {
    IndexGridContents c;
    c.cols = model_.col_count_;
    c.rows = model_.row_count_;
    c.cells = model_.cells_;
    c.lines = model_.lines_;
    c.heights = model_.heights_;
    c.spans = model_.spans_;
    c.originals = model_.originals_;
    c.rowIssue = rowIssue;
    c.tag = Tag;
    return c;
}

// Compares the heights by storage and not by value, which takes constant time. Writing a height
// detaches a shared vector, so a changed row is noticed; equal heights in separate storage merely
// lead to a full reset.
bool IndexGrid::sameRowsAs(const IndexGridContents &c) const {
    return model_.col_count_ == c.cols && model_.row_count_ == c.rows &&
           model_.heights_.constData() == c.heights.constData();
}

void IndexGrid::changeContentsOnly() {
    // The rows stay as the view has them: a reset and setting every row's height again would
    // cost more than all else at half a million rows.
    cells_dirty_ = spans_dirty_ = true;
    selectionModel()->clear(); // as a reset clears it
}

void IndexGrid::shareRowsOf(const IndexGridContents &c) {
    // The comparison and the start of the reset both need the grid's old state, so they come
    // before the assignments.
    if (sameRowsAs(c))
        changeContentsOnly();
    else
        beginStructureChange();
    model_.col_count_ = c.cols;
    model_.row_count_ = c.rows;
    model_.cells_ = c.cells;
    model_.lines_ = c.lines;
    model_.heights_ = c.heights;
    model_.originals_ = c.originals;
}

void IndexGrid::setContents(const IndexGridContents &c) {
    UpdateLock lock(this);
    shareRowsOf(c);
    model_.spans_ = c.spans;
    rowIssue = c.rowIssue;
    Tag = c.tag;
}

void IndexGrid::setRowsOf(const IndexGridContents &c, const QVector<int> &rows) {
    UpdateLock lock(this);
    // True only when rows is exactly 2, 3 and so on up to the last row: for 5 rows in all, the
    // list 2, 3, 4.
    bool every_row = c.rows >= 2 && rows.size() == c.rows - 2;
    for (qsizetype i = 0; every_row && i < rows.size(); ++i)
        every_row = rows[i] == i + 2;
    if (every_row) {
        // All rows in their order: the texts are shared, not copied.
        shareRowsOf(c);
        model_.spans_.clear();
        rowIssue = QVector<int>(c.rows, -1);
        // Tag 0 means cover mode, which a selection of rows must not be in, so it is replaced;
        // other tags are kept.
        Tag = c.tag == 0 ? 10 : c.tag;
        return;
    }
    beginStructureChange();
    const int cols = c.cols;
    // An upper limit: row numbers out of range are skipped while copying, and the containers are
    // trimmed to the rows really copied at the end.
    const int count = int(qMin<qsizetype>(2, c.rows) + rows.size());
    model_.col_count_ = cols;
    model_.row_count_ = count;
    // Fresh storage: what the grid showed is often shared with `c`, and resizing it would copy
    // all of it first.
    model_.cells_ = QVector<QString>(qsizetype(count) * cols);
    model_.lines_ = QVector<qint16>(qsizetype(count) * cols);
    model_.heights_ = QVector<int>(count);
    model_.spans_.clear();
    model_.originals_.clear();
    rowIssue = QVector<int>(count, -1);
    Tag = c.tag == 0 ? 10 : c.tag;
    int to = 0;
    // Maps a source row to its new row, with -1 for rows left out; the originals are moved by it
    // below.
    QVector<int> new_row(c.rows, -1);
    const auto copy = [&](int from) {
        for (int col = 0; col < cols; ++col) {
            const qsizetype a = qsizetype(from) * cols + col, b = qsizetype(to) * cols + col;
            model_.cells_[b] = c.cells[a];
            model_.lines_[b] = c.lines[a];
        }
        model_.heights_[to] = c.heights[from];
        new_row[from] = to++;
    };
    for (int row = 0; row < qMin(2, c.rows); ++row)
        copy(row);
    for (int row : rows)
        if (row >= 2 && row < c.rows) copy(row);
    // Few cells keep an original: look them up from that side.
    for (auto it = c.originals.cbegin(); it != c.originals.cend(); ++it) {
        const int row = cols > 0 ? int(it.key() / cols) : -1;
        // With 8 columns, an original under key 43 belongs to row 5, column 3. If that row became
        // row 2, it is stored under 2 * 8 + 3 = 19.
        if (row >= 0 && row < c.rows && new_row[row] >= 0)
            model_.originals_.insert(qsizetype(new_row[row]) * cols + it.key() % cols, *it);
    }
    model_.row_count_ = to;
    model_.cells_.resize(qsizetype(to) * cols);
    model_.lines_.resize(qsizetype(to) * cols);
    model_.heights_.resize(to);
    rowIssue.resize(to);
}

void IndexGrid::setCell(int col, int row, QString text) {
    setCell(col, row, std::move(text), -1);
}

void IndexGrid::setCell(int col, int row, QString text, int lines) {
    if (row < 0 || row >= model_.row_count_ || col < 0 || col >= model_.col_count_) return;
    UpdateLock lock(this);
    const qsizetype at = qsizetype(row) * model_.col_count_ + col;
    model_.cells_[at] = std::move(text);
    // Counts are kept in 16 bits, so 40000 lines are stored as 32767; -1 stays as the sign for not
    // counted yet.
    model_.lines_[at] = qint16(qBound(-1, lines, 0x7fff));
    if (!model_.originals_.isEmpty()) model_.originals_.remove(at); // a new text is its own
    cells_dirty_ = true;
}

void IndexGrid::setWrappedCell(int col, int row, QString text, int lines, QString original) {
    // Must come first: setCell() removes the cell's original, so one inserted before it would be
    // lost.
    setCell(col, row, std::move(text), lines);
    // setCell() ignores a cell outside the grid without saying so, so the range is checked again
    // before a key is made. The test is for null, not empty, because only null says that no
    // original is needed.
    if (original.isNull() || row < 0 || row >= model_.row_count_ || col < 0 ||
        col >= model_.col_count_)
        return;
    model_.originals_.insert(qsizetype(row) * model_.col_count_ + col, std::move(original));
}

// The result refers to the model's own storage, so it must not be held across a change to the
// grid. Outside the grid it is the empty text that cell() returns.
const QString &IndexGrid::wrapSource(int col, int row) const {
    if (!model_.originals_.isEmpty() && row >= 0 && row < model_.row_count_ && col >= 0 &&
        col < model_.col_count_) {
        const auto it = model_.originals_.constFind(qsizetype(row) * model_.col_count_ + col);
        if (it != model_.originals_.cend()) return *it;
    }
    return cell(col, row);
}

// Fills the count on first use, from a const method, which is why lines_ is mutable. It has the
// same upper limit as setCell().
int IndexGrid::countLines(qsizetype at) const {
    qint16 &lines = model_.lines_[at];
    lines = qint16(qMin(text_line_count(model_.cells_[at]), 0x7fff));
    return lines;
}

int IndexGrid::colWidth(int col) const {
    return horizontalHeader()->sectionSize(col);
}

void IndexGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= model_.col_count_) return;
    // The header reports the new size from within resizeSection(); the raised counter lets
    // columnResized() tell this from a drag by the user. A width of 9 becomes 0, while 10 is kept.
    ++setting_width_;
    horizontalHeader()->resizeSection(col, width < kMinimumColWidth ? 0 : width);
    --setting_width_;
}

void IndexGrid::columnResized(int col, int, int new_width) {
    if (setting_width_ > 0) return;
    // A drag below the minimum snaps the column shut. The nested resize returns at the check
    // above, so colWidthsChanged is still sent once.
    if (new_width > 0 && new_width < kMinimumColWidth) setColWidth(col, 0);
    emit colWidthsChanged();
}

void IndexGrid::setRowHeight(int row, int height) {
    if (row < 0 || row >= model_.row_count_) return;
    height = qBound(0, height, zemlo::kMaxRowHeight);
    if (model_.heights_[row] == height) return;
    model_.heights_[row] = height;
    // The header is not part of the batch: its height takes effect at once, even while updates are
    // held back.
    if (row == 0) {
        horizontalHeader()->setFixedHeight(height);
        return;
    }
    // Outside a batch a single row is resized directly. Within one, the flag leaves all rows to
    // applyRowHeights(), which goes through them once.
    if (update_depth_ > 0)
        heights_dirty_ = true;
    else
        verticalHeader()->resizeSection(row - 1, height);
}

void IndexGrid::updateHeaderHeight() {
    setRowHeight(0, qMax(kDefaultRowHeight, advances().lineHeight() + 2 * kCellMargin));
    // Set again here because setRowHeight() returns early when row 0 already has this height, as a
    // new row does at 21, and the header widget would then never be given it.
    horizontalHeader()->setFixedHeight(rowHeight(0));
}

QSize IndexGrid::cellSpan(int col, int row) const {
    return model_.spans_.value(spanKey(col, row), QSize(1, 1));
}

void IndexGrid::setCellSpan(int col, int row, int col_span, int row_span) {
    // Row 0 is the header: it has no spans.
    if (row < 1 || row >= model_.row_count_ || col < 0 || col >= model_.col_count_) return;
    UpdateLock lock(this);
    if (col_span <= 1 && row_span <= 1)
        model_.spans_.remove(spanKey(col, row));
    else
        model_.spans_.insert(spanKey(col, row), QSize(qMax(1, col_span), qMax(1, row_span)));
    spans_dirty_ = true;
}

void IndexGrid::clearCellSpans() {
    if (model_.spans_.isEmpty()) return;
    UpdateLock lock(this);
    model_.spans_.clear();
    spans_dirty_ = true;
}

bool IndexGrid::cellAt(const QPoint &pos, int &col, int &row) const {
    const QModelIndex index = indexAt(pos);
    // col and row keep their former values when no cell is there.
    if (!index.isValid()) return false;
    col = index.column();
    row = index.row() + 1;
    return true;
}

QRect IndexGrid::cellRect(int col, int row) const {
    // The captions have no model index, so their rectangle is put together from the header's
    // section.
    if (row == 0) {
        const QHeaderView *header = horizontalHeader();
        return {header->sectionViewportPosition(col), 0, header->sectionSize(col),
                header->height()};
    }
    return visualRect(model_.index(row - 1, col));
}

QSize IndexGrid::measureCell(int col, int row) {
    return measureCell(col, row, colWidth(col));
}

QSize IndexGrid::measureCell(int col, int row, int col_width) {
    const QRect rect(0, 0, col_width, rowHeight(row));
    const int state = row == 0 ? Fixed : 0;
    if (onMeasureCell) return onMeasureCell(this, col, row, rect, state);
    // The painter is shared by all cells and by the handlers, so text and attributes are set anew
    // before each use. Without LineBreak the text is measured as one line.
    painter_.Text = cell(col, row);
    painter_.Attributes = GridCellPainter::EndEllipsis;
    return painter_.CellTextExtent();
}

void IndexGrid::autoSizeCol(int col) {
    if (col < 0 || col >= model_.col_count_) return;
    setColWidth(col, sizeHintForColumn(col));
}

void IndexGrid::paintCell(int col, int row, const QRect &rect, int state, QPainter &painter) {
    painter.save();
    // The clip is narrowed, not replaced, so the area the view is repainting still holds. Saving
    // and restoring keeps a handler's pen, font and clip from reaching the next cell.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (onDrawCell) {
        onDrawCell(this, col, row, rect, state, painter);
    } else {
        painter_.Text = cell(col, row);
        painter_.Attributes = GridCellPainter::EndEllipsis;
        painter_.DefaultDraw(painter, rect, state);
    }
    painter.restore();
}

bool IndexGrid::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::MouseMove)
        emit mouseMoved(static_cast<QMouseEvent *>(event)->position().toPoint());
    return QTableView::viewportEvent(event);
}

void IndexGrid::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) {
        // Must precede the header update, which asks advances() for the line height and would
        // otherwise get that of the old font.
        advances_ = nullptr;
        updateHeaderHeight();
    }
    QTableView::changeEvent(event);
}

void IndexGrid::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl+Enter opens the entry, as a double click does.
    if (enter && event->modifiers() == Qt::ControlModifier) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) emit cellDoubleClicked(current.column(), current.row() + 1);
        event->accept();
        return;
    }
    // Enter moves on to the next cell, as Tab does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        const QModelIndex next = moveCursor(MoveNext, event->modifiers());
        if (next.isValid()) setCurrentIndex(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

int IndexGrid::sizeHintForColumn(int column) const {
    // Fitting by the user (a double click on a column's edge) measures as the program does.
    auto *self = const_cast<IndexGrid *>(this);
    const int col_width = colWidth(column);
    int width = 0;
    // Starts at 0 so that the caption counts too, and goes through all rows, not just those in
    // view; its time therefore grows with the row count.
    for (int row = 0; row < model_.row_count_; ++row)
        width = qMax(width, self->measureCell(column, row, col_width).width());
    return width;
}

int IndexGrid::sizeHintForRow(int row) const {
    return rowHeight(row + 1);
}

void zemlo::draw_cover_centred(QPainter &painter, const QRect &rect, const QPixmap &cover) {
    if (cover.isNull()) return;
    // One past the rectangle's last pixel, unlike QRect::right(). For a rectangle from 0 with
    // width 101 and a cover 50 wide, the cover starts at (0 + 101 - 50) / 2 = 25. A cover larger
    // than the rectangle sticks out on both sides, as nothing is clipped here.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    painter.drawPixmap((rect.left() + right - cover.width()) / 2,
                       (rect.top() + bottom - cover.height()) / 2, cover);
}
