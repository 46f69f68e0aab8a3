#include "platform/plain_text.h"

namespace zemlo {

QString shown_part(const QString &text) {
    if (text.size() <= kShownTextLimit) return text;
    qsizetype cut = kShownTextLimit - 1;
    if (text[cut - 1].isHighSurrogate()) --cut;
    return text.left(cut) + QChar(0x2026);
}

QString plain_tooltip(const QString &text) {
    if (text.isEmpty()) return {};
    // A tool tip is always read as rich text when it looks like it; escaped, it never does. The
    // paragraph makes it rich on purpose: Qt wraps only a rich tip, and pre-wrap keeps the text's
    // own line breaks and spaces.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + shown_part(text).toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace zemlo
