/*
 * Runs the filter window, where the user builds a filter from words, tags and authors. Each choice
 * is added to one of three group texts, and update_samenvatting() rebuilds the summary and the
 * expression from those texts and the radio buttons. To apply the filter, test_filter() has the
 * expression translated into a WHERE line and tries it on the database; only a line that finds
 * records goes out through filterApplied. The owner window is disabled while this one is shown and
 * enabled again when it hides. Place and size are kept in a layout file of the archive.
 */
#include "filter/zemlo_index_03.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QShowEvent>
#include <algorithm>

#include "archive/archive.h"
#include "archive/settings_format.h"
#include "db/db_messages.h"
#include "db/sql_lines.h"
#include "filter/filter_logic.h"
#include "grids/cell_text.h"
#include "platform/error_report.h"
#include "platform/form_support.h"
#include "ui_zemlo_index_03.h"

using namespace zemlo;

namespace {

// The index follows the order of layout_values(): 0 top, 1 left, 2 width, 3 height. Any other
// index is ignored.
void set_layout_value(QWidget *w, int index, int value) {
    switch (index) {
    case 0:
        w->move(w->x(), value);
        break;
    case 1:
        w->move(value, w->y());
        break;
    case 2:
        w->resize(value, w->height());
        break;
    case 3:
        w->resize(w->width(), value);
        break;
    default:
        break;
    }
}

} // namespace

// No title-bar buttons: "Sluit  filter" and "Pas  filter  toe" are the ways out.
Tfilterform::Tfilterform(Archive &archive, QWidget *owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::zemlo_index_03>()), archive_(archive), owner_(owner) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("filterform"));
    // Closing this window hides it; only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Comes after setupUi(), as do the steps below, because they work on the controls it makes.
    allow_scrolling(this); // on a screen smaller than the design
    wire();
    guarded([this] { FormCreate(); })();
    name_controls(this);
}

// Defined here, where the included ui header makes the Ui type complete, as deleting it through a
// unique_ptr requires.
Tfilterform::~Tfilterform() = default;

void Tfilterform::wire() {
    connect(ui->uitvoer_filter, &QPushButton::clicked, this,
            guarded([this] { uitvoer_filterClick(); }));
    connect(ui->wis_filter, &QPushButton::clicked, this, guarded([this] { wis_filterClick(); }));
    connect(ui->sluit_filter, &QPushButton::clicked, this,
            guarded([this] { sluit_filterClick(); }));
    connect(ui->test_sql, &QPushButton::clicked, this, guarded([this] { test_sqlClick(); }));
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this,
            guarded([this] { ListBox1DblClick(); }));
    connect(ui->ListBox2, &QListWidget::itemDoubleClicked, this,
            guarded([this] { ListBox2DblClick(); }));
    connect(ui->voegwoordtoe, &QPushButton::clicked, this,
            guarded([this] { voegwoordtoeClick(); }));
    connect(ui->wis_woord, &QPushButton::clicked, this, guarded([this] { memo_woordDblClick(); }));
    connect(ui->wis_tag, &QPushButton::clicked, this, guarded([this] { memo_tagDblClick(); }));
    connect(ui->wis_auteur, &QPushButton::clicked, this,
            guarded([this] { memo_auteurDblClick(); }));
    // Of the three memos only this one rebuilds the summary on a change of text. Code that changes
    // memo_tag or memo_auteur has to call update_samenvatting() itself.
    connect(ui->memo_woord, &QPlainTextEdit::textChanged, this,
            guarded([this] { memo_woordChange(); }));
    // The signal is clicked, not toggled: setChecked() in code does not emit it, so
    // wis_filterClick() can reset the buttons without a rebuild for each.
    for (QRadioButton *r : {ui->rb0_of, ui->rb0_en, ui->rb1_of, ui->rb1_en})
        connect(r, &QRadioButton::clicked, this, guarded([this] { memo_woordChange(); }));
    // Enter adds what the field or list holds; Escape leaves as "Sluit  filter" does.
    connect(ui->woord, &QLineEdit::returnPressed, this, guarded([this] { voegwoordtoeClick(); }));
    for (QListWidget *list : {ui->ListBox1, ui->ListBox2})
        list->installEventFilter(this);
    auto *leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through the button's own click, so Escape and the button share one path, filterCleared
    // included.
    connect(leave, &QShortcut::activated, ui->sluit_filter, &QPushButton::click);
    // The memos have no click signals of their own.
    for (QPlainTextEdit *memo : {ui->memo_woord, ui->memo_tag, ui->memo_auteur})
        memo->viewport()->installEventFilter(this);
}

// Keys arrive at the list itself but mouse events at a memo's viewport, which is why the two are
// compared differently.
bool Tfilterform::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress && (watched == ui->ListBox1 || watched == ui->ListBox2)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ui->ListBox1)
                guarded([this] { ListBox1DblClick(); })();
            else
                guarded([this] { ListBox2DblClick(); })();
            // The key is used up here, so the list does not handle it as well. The mouse cases
            // below fall through to the base class.
            return true;
        }
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (watched == ui->memo_woord->viewport())
            guarded([this] { memo_woordDblClick(); })();
        else if (watched == ui->memo_tag->viewport())
            guarded([this] { memo_tagDblClick(); })();
        else if (watched == ui->memo_auteur->viewport())
            guarded([this] { memo_auteurDblClick(); })();
    } else if (type == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
               (watched == ui->memo_tag->viewport() || watched == ui->memo_auteur->viewport())) {
        // A left click in the tag or author memo rebuilds the summary and the expression from the
        // groups as they stand.
        guarded([this] { memo_woordChange(); })();
    }
    return QWidget::eventFilter(watched, event);
}

void Tfilterform::FormCreate() {
    ui->sql_haakjes->setText(filter::translated(filter::kHint));
    move(423, 119);
    // One tab stop at 90 dialog units, a unit being a quarter of the average character width.
    ui->Memo_filter->setTabStopDistance(
        90.0 * QFontMetricsF(ui->Memo_filter->font()).averageCharWidth() / 4.0);
    apply_layout_file();
    // Shown cut: measuring and drawing an item of megabytes would stall the window.
    const auto shown = [](const QStringList &items) {
        QStringList cut;
        cut.reserve(items.size());
        for (const QString &item : items)
            cut << cut_cell_text(item);
        return cut;
    };
    ui->ListBox1->clear();
    ui->ListBox1->addItems(shown(archive_.tag_list()));
    ui->ListBox2->clear();
    ui->ListBox2->addItems(shown(archive_.author_list()));
    // The widest item plus 50, plus 20 for the panel: an item of 120 pixels gives 190. The items
    // must be in the list before this is measured.
    ui->panel_tag->setFixedWidth(calc_listwidth(ui->ListBox1, 50) + 20);
    ui->panel_auteur->setFixedWidth(calc_listwidth(ui->ListBox2, 50) + 20);
    ui->Memo_filter->setPlainText(filter::default_summary().join(u'\n'));
    filter_sql.clear();
    // Called for its side effect: the query object is made now instead of at the first test.
    trial_query();
}

// Takes at most four values; with fewer, the remaining properties keep what they have.
void Tfilterform::apply_layout_values(const QList<int> &values) {
    for (int i = 0; i < std::min<int>(4, int(values.size())); ++i)
        set_layout_value(this, i, values[i]);
}

// Top comes before left here, and the layout file uses the same order.
QList<int> Tfilterform::layout_values() const {
    const QRect place = kept_place(this); // as while shown: a hidden window may forget its frame
    return {place.top(), place.left(), place.width(), place.height()};
}

// A damaged file stops at its first bad line; what was read before it stays applied.
void Tfilterform::apply_layout_file() {
    const QString path = archive_.settings_file(kFilterLayoutEnding);
    if (!QFileInfo::exists(path)) {
        // The designed place and size, on a screen that may be smaller than the design.
        restore_geometry(this, QRect(pos(), size()));
        return;
    }
    // Starts from the window's present values, so a line that is not read leaves its property as
    // it is.
    read_settings(path, [this](const QStringList &lines) {
        QList<int> values = layout_values();
        int read = 0;
        const auto apply = [&] {
            // layout_rect() is given left before top, hence values[1] ahead of values[0]. When
            // nothing was read the window is left alone.
            if (read > 0)
                restore_geometry(this, layout_rect(values[1], values[0], values[2], values[3]));
        };
        try {
            read_int_lines(lines, values, read);
        } catch (const SettingsError &) {
            // Applies the good lines before the error goes on to the caller. If the third line is
            // bad, top and left are taken from the file while width and height stay as they were.
            apply();
            throw;
        }
        apply();
    });
}

void Tfilterform::write_layout_file() {
    QList<int> values = layout_values();
    // Only top and left are adjusted; width and height are written as they are.
    values[0] = on_screen_position(values[0]);
    values[1] = on_screen_position(values[1]);
    apply_layout_values(values);
    // What was set is written, not read back: a window system may move a window later.
    write_settings_file_or_skip(archive_.settings_file(kFilterLayoutEnding), int_lines(values));
}

// Besides measuring, this empties the three group memos, so it must not be called once the user
// has started a filter.
int Tfilterform::calc_listwidth(QListWidget *list, int margin) {
    ui->memo_tag->clear();
    ui->memo_auteur->clear();
    ui->memo_woord->clear();
    // Without items there is nothing to measure, so the present width is returned, without the
    // margin.
    if (list->count() == 0) return list->width();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    return widest + margin;
}

// Disabling the owner makes this window act as a modal one; hideEvent() undoes it.
void Tfilterform::FormShow() {
    if (owner_) owner_->setEnabled(false);
}

void Tfilterform::enable_owner() {
    if (owner_) {
        owner_->setEnabled(true);
        owner_->activateWindow();
    }
}

void Tfilterform::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    guarded([this] { FormShow(); })();
}

// However the window goes away, the main window must not stay disabled.
void Tfilterform::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimizing. The window is
    // then still in use, so the owner stays disabled.
    if (!event->spontaneous() && owner_) owner_->setEnabled(true);
}

// Replaces the whole group text by the one with the item added, since with EN the part before it
// gets parentheses too. For memo_woord this also sets off its change signal.
void Tfilterform::add_to_group(QPlainTextEdit *memo, const QString &item, bool with_en) {
    memo->setPlainText(filter::add_item(memo->toPlainText(), item, with_en));
}

void Tfilterform::ListBox1DblClick() {
    QListWidgetItem *item = ui->ListBox1->currentItem();
    // An item can be current without being selected, for instance when the keyboard focus is on
    // it; Enter then adds nothing.
    if (!item || !item->isSelected()) return;
    ui->wis_tag->setVisible(true);
    add_to_group(ui->memo_tag, item->text(), ui->r_tag_en->isChecked());
    update_samenvatting();
}

void Tfilterform::ListBox2DblClick() {
    QListWidgetItem *item = ui->ListBox2->currentItem();
    if (!item || !item->isSelected()) return;
    ui->wis_auteur->setVisible(true);
    add_to_group(ui->memo_auteur, item->text(), ui->r_auteur_en->isChecked());
    update_samenvatting();
}

void Tfilterform::voegwoordtoeClick() {
    ui->woord->setText(filter::trim_ctl(ui->woord->text()));
    const std::optional<QString> item = filter::clean_word_part(ui->woord->text());
    // Blank input leaves the group and the summary untouched.
    if (!item) return;
    ui->woord->setText(*item);
    ui->wis_woord->setVisible(true);
    add_to_group(ui->memo_woord, *item, ui->r_woord_en->isChecked());
    ui->woord->clear();
    update_samenvatting();
}

void Tfilterform::memo_woordDblClick() {
    ui->memo_woord->clear();
    ui->wis_woord->setVisible(false);
    update_samenvatting();
}

void Tfilterform::memo_tagDblClick() {
    ui->memo_tag->clear();
    ui->wis_tag->setVisible(false);
    // Needed because clearing memo_tag sets off no rebuild by itself; the same holds for
    // memo_auteur below.
    update_samenvatting();
}

void Tfilterform::memo_auteurDblClick() {
    ui->memo_auteur->clear();
    ui->wis_auteur->setVisible(false);
    update_samenvatting();
}

void Tfilterform::memo_woordChange() {
    update_samenvatting();
}

// Everything is derived afresh from the controls, so it may be called at any time and as often as
// needed. It also overwrites memo_sql, and with it whatever was typed there by hand.
void Tfilterform::update_samenvatting() {
    const filter::Summary s = filter::build_summary(
        ui->memo_woord->toPlainText(), ui->memo_tag->toPlainText(), ui->memo_auteur->toPlainText(),
        ui->rb0_en->isChecked(), ui->rb1_en->isChecked());
    ui->Memo_filter->setPlainText(s.lines.join(u'\n'));
    ui->memo_sql->setPlainText(s.expression);
    ui->grp_woord->setVisible(s.show_grp_woord);
    ui->grp_tag->setVisible(s.show_grp_tag);
    ui->sql_haakjes->setVisible(s.show_hint);
    // The expression can be edited only while the hint about parentheses is shown.
    ui->memo_sql->setReadOnly(!s.show_hint);
}

void Tfilterform::wis_filterClick() {
    for (QRadioButton *r : {ui->r_tag_of, ui->r_auteur_of, ui->r_woord_of, ui->rb0_of, ui->rb1_of})
        r->setChecked(true);
    ui->woord->clear();
    ui->memo_tag->clear();
    ui->memo_auteur->clear();
    ui->memo_woord->clear();
    ui->Memo_filter->clear();
    // Must come after memo_woord is cleared: that change runs update_samenvatting(), which fills
    // Memo_filter and memo_sql again.
    ui->memo_sql->clear();
    ui->memo_sql->setReadOnly(true);
    ui->sql_haakjes->setVisible(false);
    // Nothing is left for the between-group choices and the clear buttons to act on.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->grp_woord, ui->grp_tag, ui->wis_woord,
                                                       ui->wis_tag, ui->wis_auteur})
        w->setVisible(false);
    emit filterCleared();
    ui->Memo_filter->setPlainText(filter::default_summary().join(u'\n'));
    ui->Memo_filter->viewport()->update();
}

void Tfilterform::sluit_filterClick() {
    emit filterCleared();
    // The owner is enabled and activated while this window is still there, so that the focus can
    // pass to it on closing.
    enable_owner();
    close();
}

DbQuery &Tfilterform::trial_query() {
    if (!test_Query) {
        test_Query = std::make_unique<DbQuery>(archive_.DBconnect);
        test_Query->SQL = sql::test_lines();
    }
    return *test_Query;
}

// True only when the trial finds at least one row. `quiet` holds back just the message of success;
// an empty result and errors are still shown. Afterwards filter_sql holds the WHERE line, or the
// plain expression when no line could be built.
bool Tfilterform::test_filter(bool quiet) {
    filter_sql = ui->memo_sql->toPlainText();
    const filter::WhereResult where =
        filter::build_where_line(filter_sql, ui->memo_woord->toPlainText(),
                                 ui->memo_tag->toPlainText(), ui->memo_auteur->toPlainText());
    if (!where.message.isEmpty()) {
        show_message(where.message);
        return false;
    }
    filter_sql = where.line;

    DbQuery &query = trial_query();
    DbConnection &connection = archive_.DBconnect;
    bool found = false;
    QString message;
    try {
        // Lives as long as the try block, so the wait cursor is gone before a message is shown.
        const WaitCursor wait;
        connection.Open();
        // The query is closed before its SQL changes. This also clears up after a trial that
        // failed between Open() and the Close() further down.
        query.Close();
        query.SQL[1] = filter_sql;
        query.Open();
        found = query.hasRows();
        if (!found)
            message = filter::translated(filter::kMsgNotFound);
        else if (!quiet)
            message = filter::translated(filter::kMsgFound);
        query.Close();
        query.SQL[1] = sql::kWhereAll;
    } catch (const DbError &error) {
        found = false;
        // A filter SQLite cannot read is the user's to mend; any other failure is the file's.
        message = (statement_error(error.code(), error.sqlite_text())
                       ? tr("Het filter kan niet uitgevoerd worden: de database begrijpt de "
                            "opdracht niet. Verbeter het filter (kijk vooral naar de haakjes).") +
                             sqlite_tail(error.sqlite_text())
                       : QString::fromUtf8(error.what())) +
                  u'\n' + filter_sql;
    } catch (const std::exception &error) {
        found = false;
        message = QString::fromUtf8(error.what()) + u'\n' + filter_sql;
    }
    // Reached after success and after both kinds of failure. The connection is closed before the
    // message, so it is not held open while the user reads.
    connection.Close();
    if (!message.isEmpty()) show_message(message);
    return found;
}

void Tfilterform::test_sqlClick() {
    test_filter(false);
}

void Tfilterform::uitvoer_filterClick() {
    // test_filter() has already told the reason; this second message says that the filter was not
    // applied, and the window stays open.
    if (!test_filter(true)) {
        show_message(filter::translated(filter::kMsgNotApplied));
        return;
    }
    // The index page is filled with the result before this window goes.
    emit filterApplied(filter_sql);
    // No call to enable_owner() is needed here, as hideEvent() enables the owner when the window
    // closes.
    close();
}
