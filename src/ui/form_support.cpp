/*
 * Small helpers for windows: a wait cursor that lasts as long as its object, and a wanted
 * rectangle clamped to a screen before a window takes it.
 */
#include "ui/form_support.h"

#include <QApplication>
#include <QScreen>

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
    // The minimum wins over the screen, so the result can be larger than the available area.
    const int width = qMax(minimum.width(), qMin(wanted.width(), available.width()));
    const int height = qMax(minimum.height(), qMin(wanted.height(), available.height()));
    // Wholly on the screen where it fits there; else its top left corner at the screen's.
    const int left = qMax(available.left(), qMin(wanted.left(), available.right() + 1 - width));
    // QRect's bottom() is top + height - 1, hence the + 1: on a screen from 0 to 1079, a window
    // 400 high wanted at 900 moves up to 1080 - 400 = 680.
    const int top = qMax(available.top(), qMin(wanted.top(), available.bottom() + 1 - height));
    return QRect(left, top, width, height);
}

void restore_geometry(QWidget *window, const QRect &wanted) {
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
    // No screen holds the centre when, say, its monitor is gone.
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect fitted =
        screen ? fit_on_screen(wanted, screen->availableGeometry(), window->minimumSize()) : wanted;
    window->move(fitted.topLeft());
    window->resize(fitted.size());
}

} // namespace zemlo

void DblClickLineEdit::mouseDoubleClickEvent(QMouseEvent *event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
