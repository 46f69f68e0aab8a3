#pragma once
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace zemlo {

// The one place every uncaught error ends up: shows the message (with a full stop added when it
// has none) and lets the user continue or end the program.
void report_error(const QString &message);
void report_error(const std::exception &error);
QString error_report_text(const QString &message);

// Every information message of the program: one OK button.
void show_message(const QString &text);

// A question with a button for each answer; the index of the answer, -1 when the box is closed.
int ask_choice(const QString &text, const QStringList &answers);

// A password asked for with the text above the field; nullopt when cancelled.
std::optional<QString> ask_password(const QString &text);

// Seams for tests: when set, they receive the text instead of a dialog being shown.
void set_error_sink(std::function<void(const QString &)> sink);
void set_message_sink(std::function<void(const QString &)> sink);
void set_choice_answer(std::function<int(const QString &, const QStringList &)> answer);
void set_password_answer(std::function<std::optional<QString>(const QString &)> answer);

// Qt lets no exception cross a slot, so every handler is connected through this wrapper: an error
// stops the handler where it was raised, reaches the report, and the program goes on.
template <class F> auto guarded(F handler) {
    return [handler = std::move(handler)](auto &&...args) {
        try {
            // Handlers that need none of a signal's arguments take none.
            if constexpr (std::is_invocable_v<const F &, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (const std::exception &error) {
            report_error(error);
        } catch (...) {
            report_error(QCoreApplication::translate("ErrorReport", "Onbekende fout"));
        }
    };
}

} // namespace zemlo
