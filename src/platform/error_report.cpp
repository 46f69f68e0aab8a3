/*
 * Puts errors, messages, questions and password requests before the user in modal boxes, each call
 * returning once it is answered. Every kind has its own replaceable function, kept in a local
 * static and looked at before a widget is built, so that a set one takes the call instead.
 * Exceptions caught by the guarded wrapper arrive at report_error, which either returns, letting
 * the event loop go on, or ends the process.
 */
#include "platform/error_report.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/plain_text.h"

namespace zemlo {

// Not the application's display name: Qt would add that to every window title.
static QString message_title() {
    return QCoreApplication::translate("ErrorReport", "Zemlo Index");
}

static std::function<void(const QString &)> &error_sink() {
    static std::function<void(const QString &)> sink;
    return sink;
}

static std::function<void(const QString &)> &message_sink() {
    static std::function<void(const QString &)> sink;
    return sink;
}

static std::function<int(const QString &, const QStringList &)> &choice_answer() {
    static std::function<int(const QString &, const QStringList &)> answer;
    return answer;
}

void set_choice_answer(std::function<int(const QString &, const QStringList &)> answer) {
    choice_answer() = std::move(answer);
}

static std::function<std::optional<QString>(const QString &)> &password_answer() {
    static std::function<std::optional<QString>(const QString &)> answer;
    return answer;
}

void set_password_answer(std::function<std::optional<QString>(const QString &)> answer) {
    password_answer() = std::move(answer);
}

void set_error_sink(std::function<void(const QString &)> sink) {
    error_sink() = std::move(sink);
}
void set_message_sink(std::function<void(const QString &)> sink) {
    message_sink() = std::move(sink);
}

// Surrounding white space goes first, so that a trailing newline doesn't hide a full stop: " Fout
// \n" becomes "Fout.", and "Fout." stays as it is. A blank message stays empty rather than turning
// into a lone stop.
QString error_report_text(const QString &message) {
    const QString text = message.trimmed();
    if (text.isEmpty() || text.endsWith(u'.')) return text;
    return text + u'.';
}

void report_error(const QString &message) {
    const QString text = error_report_text(message);
    // The sink gets the whole text with its full stop, not the shown_part that the box displays.
    // Returning here counts as continuing.
    if (error_sink()) {
        error_sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("ErrorReport", "Fout"),
                    shown_part(text));
    // Messages carry names and texts from the archive and from files: never read as HTML.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QCoreApplication::translate(
        "ErrorReport",
        "Kies Doorgaan om verder te werken, of Stoppen om het programma te beëindigen."));
    QPushButton *go_on = box.addButton(QCoreApplication::translate("ErrorReport", "Doorgaan"),
                                       QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("ErrorReport", "Stoppen"),
                  QMessageBox::DestructiveRole);
    // Enter continues, so a key pressed by habit doesn't end the program.
    box.setDefaultButton(go_on);
    box.exec();
    // Whatever was clicked other than go_on ends the process with status 1. std::exit does not
    // unwind the stack, so destructors of the callers' local objects don't run.
    if (box.clickedButton() != go_on) std::exit(1);
}

void report_error(const std::exception &error) {
    // The bytes of what() are read as UTF-8, so code that throws with a name or path in the
    // message must encode it that way.
    report_error(QString::fromUtf8(error.what()));
}

void show_message(const QString &text) {
    if (message_sink()) {
        message_sink()(text);
        return;
    }
    // The active window becomes the parent, which keeps the box above it; without one the box
    // stands alone.
    QMessageBox box(QMessageBox::Information, message_title(), shown_part(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The result is a position in answers, found by button and not by text, so two equal answers stay
// distinct. With "Ja" and "Nee", clicking "Nee" gives 1.
int ask_choice(const QString &text, const QStringList &answers) {
    if (choice_answer()) return choice_answer()(text, answers);
    QMessageBox box(QMessageBox::Question, message_title(), shown_part(text));
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> buttons;
    for (const QString &answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    // The first answer is the one Enter gives, so callers choose it by their order. An empty list
    // has no first button to take.
    if (!buttons.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

std::optional<QString> ask_password(const QString &text) {
    if (password_answer()) return password_answer()(text);
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(message_title());
    // Set before the labels are looked up below, so that the label carrying this text is among
    // those found.
    dialog.setLabelText(shown_part(text));
    dialog.setTextEchoMode(QLineEdit::Password);
    // The question names a file, which is shown as written, never read as rich text.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Accepting an empty field gives an empty string, which differs from the nullopt of a
    // cancelled dialog; callers test has_value, not the text, to tell them apart.
    return dialog.textValue();
}

} // namespace zemlo
