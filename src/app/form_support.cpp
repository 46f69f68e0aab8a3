#include "app/form_support.h"

#include <QApplication>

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

} // namespace zemlo

void DblClickLineEdit::mouseDoubleClickEvent(QMouseEvent *event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
