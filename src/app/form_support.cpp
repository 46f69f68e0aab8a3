/*
 * Small helpers for windows: a wait cursor tied to a scope, a narrow font, placing a window so
 * that it fits a screen, and a line edit that reports double clicks.
 */
#include "app/form_support.h"

#include <QApplication>
#include <QScreen>

#include "app/settings_format.h"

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

// The screen under the wanted rectangle's centre decides; a centre on no screen, as after
// unplugging a monitor, falls back to the window's own screen, then to the primary one.
void restore_geometry(QWidget *window, const QRect &wanted) {
    QScreen *screen = QGuiApplication::screenAt(wanted.center());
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
