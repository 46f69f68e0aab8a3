#pragma once
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The filter's text work, free of windows: group texts of tokens, the summary and expression
// line, and the translation of the expression into the WHERE line of the index query.
namespace zemlo::filter {

// A token is kTokenOpen + item + kTokenClose; keyword and author lists separate items by kSplit.
inline const QString kTokenOpen = QStringLiteral("[");
inline const QString kTokenClose = QStringLiteral("]");
inline const QString kSplit = QStringLiteral("&");

inline const QString kWordTemplate =
    QStringLiteral("((zemlo_sub || zemlo_titel || zemlo_desc) like '%_SPLIT__VELD__SPLIT_%')");
inline const QString kTagTemplate = QStringLiteral("zemlo_tag like '%_SPLIT__VELD__SPLIT_%'");
inline const QString kAuthorTemplate = QStringLiteral("zemlo_auteur like '%_SPLIT__VELD__SPLIT_%'");

// The messages in Dutch, as written; shown through translated(), so Linguist can correct them.
inline const char *const kMsgFilterError =
    QT_TRANSLATE_NOOP("FilterLogic", "Fout in SQL-filter\nHermaak eventueel je filter");
inline const char *const kMsgNoFilter =
    QT_TRANSLATE_NOOP("FilterLogic", "Er is GEEN filter opgesteld");
inline const char *const kMsgFound = QT_TRANSLATE_NOOP("FilterLogic", "Er zijn records gevonden.");
inline const char *const kMsgNotFound = QT_TRANSLATE_NOOP(
    "FilterLogic",
    "Er zijn GEEN records gevonden.\nStel een nieuwe filter op of sluit filter-opdracht af");
inline const char *const kMsgNotApplied = QT_TRANSLATE_NOOP(
    "FilterLogic", "Ofwel geen records en filter AFSLUITEN\nOfwel heropbouw filter");
inline const char *const kHint = QT_TRANSLATE_NOOP(
    "FilterLogic",
    "\"EN\"-voorwaarde werd gebruikt.\r\nPlaats haakjes \"()\" op de goede plaats  ");

// One of the texts above as the user reads it.
inline QString translated(const char *text) {
    return QCoreApplication::translate("FilterLogic", text);
}

// The summary's lines when no group is present.
QStringList default_summary();

// Removes spaces and control characters at both ends, as the form's texts are trimmed.
QString trim_ctl(const QString &text);

// A group counts as present when it holds more than blanks and control characters.
bool is_present(const QString &group_text);

QString make_token(const QString &item);

// The word part as it becomes an item: trimmed, without spaces and apostrophes. Nothing when the
// typed text is blank.
std::optional<QString> clean_word_part(const QString &typed);

// Appends one item to a group text: alone when the group is empty, else after " of ", or with EN
// parenthesising everything before it.
QString add_item(const QString &group_text, const QString &item, bool with_en);

struct Summary {
    QStringList lines;  // always five
    QString expression; // the expression line
    bool show_grp_woord = false;
    bool show_grp_tag = false;
    bool show_hint = false; // some EN was used; the expression may then be edited by hand
};

// Rebuilds summary and expression from the three group texts as they stand and the two
// between-group choices.
Summary build_summary(const QString &words, const QString &tags, const QString &authors,
                      bool words_tags_en, bool authors_en);

// Result codes of the token scan.
inline constexpr int kTokenFound = 0;
inline constexpr int kGroupDone = 1;
inline constexpr int kGroupMalformed = 2;

// Positions counted from 1 (0: absent) of the first "[" and the first "]" still to scan.
int check_tokens(int open_pos, int close_pos);

struct TokenCondition {
    QString token;     // as it stands in the group text, brackets included
    QString condition; // the template filled with the separator and the literal value
};

// The template with every _SPLIT_ replaced by the separator and every _VELD_ by the value, the
// value's apostrophes doubled so that it stays one literal.
QString make_condition(const QString &templ, const QString &separator, const QString &value);

// Scans one group text for its tokens in order, appending each token's condition to out.
// Gives kGroupDone, or kGroupMalformed for a lone or misplaced bracket.
int expand_tokens(const QString &group_text, const QString &separator, const QString &templ,
                  QVector<TokenCondition> &out);

struct WhereResult {
    QString line;    // " WHERE " + the translated expression, when message is empty
    QString message; // one of the filter's messages when no line can be built
};

// Turns the expression line into the WHERE line: each token of the three groups becomes its
// condition, and only the text between the conditions (which may hold nothing but blanks,
// parentheses and the connectives en / of) is translated to OR and AND.
WhereResult build_where_line(const QString &expression, const QString &words, const QString &tags,
                             const QString &authors);

} // namespace zemlo::filter
