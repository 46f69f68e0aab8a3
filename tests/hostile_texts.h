#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "platform/error_report.h"

// Texts from outside the program (the archive's database, a PDF's pages, file names) that Qt
// would take for rich text, and how to tell what a tool tip, a label or a message box shows of
// them.
namespace hostile {

struct Text {
    const char *what;
    QString text;
};

// A text of a megabyte, tags all through it.
inline QString megabyte() {
    return QStringLiteral("<b>lang</b> ").repeated((1 << 20) / 12 + 1);
}

// Every one of them is shown as it is written, or Qt reads it as HTML.
inline QList<Text> texts() {
    return {
        {"a local picture", QStringLiteral("<img src=/usr/share/pixmaps/debian-logo.png>")},
        {"a huge picture", QStringLiteral("<img src=x width=20000 height=20000>")},
        {"bold", QStringLiteral("<b>vet</b> en gewoon")},
        {"a link", QStringLiteral("<a href=\"https://example.org/\">klik</a> hier")},
        {"an entity", QStringLiteral("Foto &amp; film")},
        {"a qt tag", QStringLiteral("<qt>Zemlo")},
        {"two lines", QStringLiteral("<i>eerste</i> regel\ntweede regel")},
        {"a megabyte", megabyte()},
    };
}

// What Qt shows of `text` in `format` (a tool tip is always AutoText): rich text is laid out as
// HTML, so tags vanish, pictures are loaded and entities become characters.
inline QString shown(const QString &text, Qt::TextFormat format = Qt::AutoText) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Whether `seen` (what Qt shows) is `text` as written; a text far too long to show whole may be
// cut, to at most ten thousand characters and marked with an ellipsis.
inline testing::AssertionResult literal(const QString &seen, const QString &text) {
    if (seen == text) return testing::AssertionSuccess();
    const QString start = seen.endsWith(QChar(0x2026)) ? seen.chopped(1) : seen;
    if (text.size() > 100'000 && seen.size() <= 10'000 && !start.isEmpty() &&
        text.startsWith(start))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "shows \"" << seen.left(200).toStdString() << "\" (" << seen.size()
           << " characters) for \"" << text.left(200).toStdString() << "\" (" << text.size()
           << " characters)";
}

// Whether `message` shows `text` as written somewhere in it; a text far too long to show whole
// may be cut, the message then ending with an ellipsis within ten thousand characters.
inline testing::AssertionResult shows_within(const QString &message, Qt::TextFormat format,
                                             const QString &text) {
    const QString seen = shown(message, format);
    if (seen.contains(text)) return testing::AssertionSuccess();
    if (text.size() > 100'000 && seen.size() <= 10'000 && seen.endsWith(QChar(0x2026))) {
        const qsizetype at = seen.indexOf(text.left(100));
        if (at >= 0 && text.startsWith(seen.mid(at).chopped(1))) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "\"" << text.left(200).toStdString() << "\" is not shown as written in \""
           << seen.left(300).toStdString() << "\" (" << seen.size() << " characters)";
}

// A message box as it was shown.
struct Box {
    bool shown = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Runs `action` with the message, question, password and error sinks taken away (set them again
// after it), reads the first message box it shows and answers it with its default button (the
// error report's "Doorgaan"), or the first question for a text, which it cancels.
inline Box next_box(const std::function<void()> &action) {
    zemlo::set_message_sink({});
    zemlo::set_choice_answer({});
    zemlo::set_error_sink({});
    zemlo::set_password_answer({});
    Box box;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // A question for a text (the password) shows its words in its one label.
        if (auto *asked = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            asked && asked->isVisible()) {
            look.stop();
            if (auto *label = asked->findChild<QLabel *>())
                box = {true, label->text(), label->textFormat()};
            asked->reject();
            return;
        }
        auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!message || !message->isVisible()) return;
        look.stop();
        box = {true, message->text(), message->textFormat()};
        QAbstractButton *answer = message->defaultButton();
        if (!answer && !message->buttons().isEmpty()) answer = message->buttons().first();
        if (answer) answer->click();
    });
    look.start();
    action();
    look.stop();
    return box;
}

} // namespace hostile
