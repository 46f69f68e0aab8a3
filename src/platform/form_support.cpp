#include "platform/form_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

namespace zemlo {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

QFont narrow_font(int pixel_size, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")});
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

QRect fit_on_screen(const QRect &wanted, const QRect &available, const QSize &minimum) {
    // In 64 bits: the corners of a rectangle read from a file may lie an int's width apart.
    const auto extent = [](int first, int last) { return qint64(last) - first + 1; };
    const qint64 width = qMax<qint64>(
        minimum.width(), qMin(extent(wanted.left(), wanted.right()), qint64(available.width())));
    const qint64 height = qMax<qint64>(
        minimum.height(), qMin(extent(wanted.top(), wanted.bottom()), qint64(available.height())));
    // Wholly on the screen where it fits there; else its top left corner at the screen's.
    const qint64 left = qMax<qint64>(
        available.left(), qMin<qint64>(wanted.left(), qint64(available.right()) + 1 - width));
    const qint64 top = qMax<qint64>(
        available.top(), qMin<qint64>(wanted.top(), qint64(available.bottom()) + 1 - height));
    return QRect(int(left), int(top), int(width), int(height));
}

// Far more than any desktop, and far from where an int runs out.
constexpr qint64 kFar = 1 << 20;

QRect layout_rect(qint64 left, qint64 top, qint64 width, qint64 height) {
    const auto place = [](qint64 v) { return int(qBound(-kFar, v, kFar)); };
    const auto size = [](qint64 v) { return int(qBound(qint64(0), v, kFar)); };
    return QRect(place(left), place(top), size(width), size(height));
}

void restore_geometry(QWidget *window, const QRect &wanted) {
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect fitted =
        screen ? fit_on_screen(wanted, screen->availableGeometry(), window->minimumSize()) : wanted;
    window->move(fitted.topLeft());
    window->resize(fitted.size());
}

namespace {

QString plain_caption(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.replace(QStringLiteral("&&"), QStringLiteral("&")).remove(u':').simplified();
}

// A label of the same parent that stands just left of the control on its line, or just above it.
QString nearby_label(const QWidget *control) {
    const QWidget *parent = control->parentWidget();
    if (!parent) return {};
    const QRect box = control->geometry();
    const QLabel *best = nullptr;
    int best_gap = 0;
    for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) continue;
        const QRect at = label->geometry();
        int gap = -1;
        if (at.right() <= box.left() && at.bottom() >= box.top() && at.top() <= box.bottom())
            gap = box.left() - at.right();
        else if (at.bottom() <= box.top() && at.left() < box.right() && at.right() > box.left())
            gap = box.top() - at.bottom() + 20; // a label on the line wins over one above
        if (gap < 0 || gap > 80) continue;
        if (!best || gap < best_gap) best = label, best_gap = gap;
    }
    return best ? plain_caption(best->text()) : QString();
}

QString derived_name(const QWidget *control) {
    if (!control->toolTip().isEmpty()) return plain_caption(control->toolTip());
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        if (!box->title().isEmpty()) return plain_caption(box->title());
    const QWidget *window = control->window();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == control && !label->text().isEmpty())
            return plain_caption(label->text());
    QString name = nearby_label(control);
    if (name.isEmpty())
        if (const auto *edit = qobject_cast<const QLineEdit *>(control))
            name = edit->placeholderText();
    if (name.isEmpty()) name = control->objectName();
    return name;
}

} // namespace

bool is_control(const QWidget *widget) {
    // The parts of composite controls are named by the control they belong to.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up) ||
            qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QLineEdit *>(up))
            return false;
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QHeaderView *>(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QProgressBar *>(widget) ||
           qobject_cast<const QTabBar *>(widget);
}

void name_controls(QWidget *window) {
    // Labels are found by where they stand, so the layouts must have placed them.
    // Every widget's layout places its own children; parents come before their children.
    if (window->layout()) window->layout()->activate();
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->layout()) widget->layout()->activate();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!is_control(widget) || !widget->accessibleName().isEmpty()) continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // A button says its own text; a field says only what is typed in it, so it is named.
        const bool names_itself = qobject_cast<QAbstractButton *>(widget) && face &&
                                  !face->text(QAccessible::Name).trimmed().isEmpty();
        if (names_itself) continue;
        const QString name = derived_name(widget);
        if (!name.isEmpty()) widget->setAccessibleName(name);
    }
}

} // namespace zemlo

void DblClickLineEdit::mouseDoubleClickEvent(QMouseEvent *event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
