/*
 * Builds the filter as text in two steps. Group texts, made of bracketed tokens joined by "en" and
 * "of", are first combined into a summary and one expression; that expression is later read back
 * and rewritten as SQL. The expression does not tell which group a token came from, so
 * build_where_line scans the group texts again and uses their tokens as a lookup from token to
 * condition. The functions keep no state between calls: everything passes through arguments and
 * results.
 */
#include "filter/filter_logic.h"

namespace zemlo::filter {

namespace {

// The summary's captions; the connectives " en " and " of " are the expression's own words and
// stay as they are, since the expression is read back.
QString word_label() {
    return translated(QT_TRANSLATE_NOOP("FilterLogic", "onderwerp/titel/kortbesch bevat:")) + u'\t';
}
QString word_label_empty() {
    return translated(QT_TRANSLATE_NOOP("FilterLogic", "titel/kortbeschrijving bevat:"));
}
QString join_label() {
    return translated(QT_TRANSLATE_NOOP("FilterLogic", "en/of:"));
}
QString tag_label() {
    return translated(QT_TRANSLATE_NOOP("FilterLogic", "trefwoorden:"));
}
QString author_label() {
    return translated(QT_TRANSLATE_NOOP("FilterLogic", "auteur(s):"));
}

// Tabs and line breaks count too, being below the blank; a no-break space (U+00A0) does not.
bool is_ctl(QChar c) {
    return c.unicode() <= u' ';
}

// One between-group step: the expression so far joined to the next group text.
void join_group(QString &expr, QStringList &lines, const QString &group, bool has_before,
                bool with_en, bool suffix_inside_trim) {
    // With "[a]" before and "[b]" to add, EN gives "( [a] )   en  ( [b] )" and OF gives "[a]   of
    // [b]". EN needs the parentheses because AND binds tighter than OR in SQL and would otherwise
    // tear apart a group that holds "of".
    QString prefix, suffix;
    if (has_before) {
        const QString connective = with_en ? QStringLiteral(" en ") : QStringLiteral(" of ");
        if (with_en) {
            prefix = QStringLiteral("( ");
            suffix = QStringLiteral(" )");
        }
        lines << join_label() + u'\t' + connective;
        expr = prefix + trim_ctl(expr + suffix + QStringLiteral("  ") + connective);
    } else {
        lines << join_label();
    }
    // The flag only decides whether blanks at the end of the group are dropped before the closing
    // " )" or stay in front of it; with an empty suffix both ways give the same text.
    if (suffix_inside_trim)
        expr = trim_ctl(expr + QStringLiteral("  ") + prefix + group + suffix);
    else
        expr = trim_ctl(expr + QStringLiteral("  ") + prefix + group) + suffix;
}

// A tab is no separator, although is_ctl counts it: it stays part of a word, which then no longer
// equals "en" or "of".
bool is_separator(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'(' || c == u')';
}

// The words of a text between blanks, line breaks and parentheses.
QStringList words_of(const QString &text) {
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (is_separator(c)) {
            if (!word.isEmpty()) words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words << word;
    return words;
}

// A stretch of the expression: connective text, or a finished condition that later replacements
// must skip, so that a keyword like "Jip en Janneke" keeps its "en".
struct Piece {
    QString text;
    bool condition = false;
};

} // namespace

QStringList default_summary() {
    return {word_label_empty(), join_label(), tag_label(), join_label(), author_label()};
}

QString trim_ctl(const QString &text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && is_ctl(text[begin]))
        ++begin;
    while (end > begin && is_ctl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool is_present(const QString &group_text) {
    return !trim_ctl(group_text).isEmpty();
}

QString make_token(const QString &item) {
    return kTokenOpen + item + kTokenClose;
}

// "auto's rood" becomes "autosrood". The text is trimmed again after each removal, since taking
// away a blank or an apostrophe can leave a control character at the end.
std::optional<QString> clean_word_part(const QString &typed) {
    QString text = trim_ctl(typed);
    if (text.isEmpty()) return std::nullopt;
    text = trim_ctl(text.remove(u' '));
    return trim_ctl(text.remove(u'\''));
}

// With EN, "[a]" plus b gives "( [a] ) en ( [b] )"; adding c with OF then gives "( [a] ) en ( [b]
// ) of [c]". The existing text is kept whole, so the order of adding decides the nesting.
QString add_item(const QString &group_text, const QString &item, bool with_en) {
    const QString token = make_token(item);
    if (!is_present(group_text)) return token;
    if (!with_en) return group_text + QStringLiteral(" of ") + token;
    return QStringLiteral("( ") + group_text + QStringLiteral(" )") + QStringLiteral(" en ") +
           QStringLiteral("( ") + token + QStringLiteral(" )");
}

Summary build_summary(const QString &words, const QString &tags, const QString &authors,
                      bool words_tags_en, bool authors_en) {
    const bool has_w = is_present(words), has_t = is_present(tags), has_a = is_present(authors);
    Summary s;
    // A choice is offered only where two present parts meet: words with tags, and authors with
    // whatever stands before them.
    s.show_grp_woord = has_w && has_t;
    s.show_grp_tag = has_a && (has_w || has_t);
    QString &expr = s.expression;

    // An absent group still adds its captions: one line for words, two each for tags and authors.
    // This keeps each caption in its place.
    if (has_w) {
        s.lines << word_label() + words;
        expr = trim_ctl(expr + QStringLiteral("  ") + words);
    } else {
        s.lines << word_label_empty();
    }

    if (has_t) {
        join_group(expr, s.lines, tags, has_w, words_tags_en, false);
        s.lines << tag_label() + u'\t' + tags;
    } else {
        s.lines << join_label() << tag_label();
    }

    if (has_a) {
        join_group(expr, s.lines, authors, has_w || has_t, authors_en, true);
        s.lines << author_label() + u'\t' + authors;
    } else {
        s.lines << join_label() << author_label();
    }

    s.show_hint = expr.contains(QStringLiteral(" en "), Qt::CaseSensitive);
    return s;
}

// "[a]" gives 1 and 3, a token; text without brackets gives 0 and 0, done; "a]" gives 0 and 2, and
// "][" gives 2 and 1, both malformed.
int check_tokens(int open_pos, int close_pos) {
    if (open_pos > 0 && close_pos > open_pos) return kTokenFound;
    if (open_pos == 0 && close_pos == 0) return kGroupDone;
    return kGroupMalformed;
}

// With separator "&" and value "kat" the tag template becomes zemlo_tag like '%&kat&%'. The
// separator goes in before the value, so a value that happens to contain "_SPLIT_" is left as it
// is.
QString make_condition(const QString &templ, const QString &separator, const QString &value) {
    QString literal = value;
    literal.replace(u'\'', QStringLiteral("''"));
    QString condition = templ;
    condition.replace(QStringLiteral("_SPLIT_"), separator, Qt::CaseInsensitive);
    condition.replace(QStringLiteral("_VELD_"), literal, Qt::CaseInsensitive);
    return condition;
}

// Text between the tokens is skipped without a check; build_where_line judges it in the
// expression. Tokens found before a malformed bracket have already been appended to out.
int expand_tokens(const QString &group_text, const QString &separator, const QString &templ,
                  QVector<TokenCondition> &out) {
    if (group_text.isEmpty()) return kGroupDone;
    QString rest = group_text;
    qsizetype open = rest.indexOf(kTokenOpen), close = rest.indexOf(kTokenClose);
    int result = check_tokens(int(open + 1), int(close + 1));
    while (result == kTokenFound) {
        const QString token = rest.mid(open, close - open + 1);
        out.append({token, make_condition(templ, separator, token.mid(1, token.size() - 2))});
        rest = rest.mid(close + 1);
        open = rest.indexOf(kTokenOpen);
        close = rest.indexOf(kTokenClose);
        result = check_tokens(int(open + 1), int(close + 1));
    }
    return result;
}

WhereResult build_where_line(const QString &expression, const QString &words, const QString &tags,
                             const QString &authors) {
    QVector<TokenCondition> conditions;
    int result = expand_tokens(trim_ctl(words), QString(), kWordTemplate, conditions);
    // The codes are ordered, so "less than malformed" means the scan went well; the first
    // malformed group stops the ones after it.
    if (result < kGroupMalformed)
        result = expand_tokens(trim_ctl(tags), kSplit, kTagTemplate, conditions);
    if (result < kGroupMalformed)
        result = expand_tokens(trim_ctl(authors), kSplit, kAuthorTemplate, conditions);
    if (result == kGroupMalformed) return {{}, translated(kMsgFilterError)};

    // Cut the expression into conditions and the text between them; a token matches with
    // letter case ignored, the earliest group first.
    QVector<Piece> pieces{Piece{}};
    const QStringView expr(expression);
    // pieces starts and ends with a text piece, and each condition stands between two of them, so
    // pieces.last() can always take a character. "[kat] of [hond]" becomes "", condition, " of ",
    // condition, "".
    for (qsizetype i = 0; i < expr.size();) {
        const TokenCondition *hit = nullptr;
        // A token ends at its first "]", so no token is the beginning of a longer one and a match
        // is always a whole token.
        if (expr[i] == kTokenOpen[0])
            for (const TokenCondition &c : conditions)
                if (expr.mid(i).startsWith(c.token, Qt::CaseInsensitive)) {
                    hit = &c;
                    break;
                }
        if (hit) {
            pieces.append({hit->condition, true});
            pieces.append(Piece{});
            i += hit->token.size();
        } else {
            // A bracketed text that is in none of the groups also lands here, and the word check
            // below refuses it.
            pieces.last().text += expr[i];
            ++i;
        }
    }

    // Besides the tokens only blanks, line breaks, parentheses, en and of may stand there.
    QString between;
    // The texts are joined across the conditions, so "e[kat]n" passes here as "en"; the check per
    // piece at the end refuses it.
    for (const Piece &p : pieces)
        if (!p.condition) between += p.text;
    for (const QString &word : words_of(between))
        if (word.compare(QStringLiteral("en"), Qt::CaseInsensitive) != 0 &&
            word.compare(QStringLiteral("of"), Qt::CaseInsensitive) != 0)
            return {{}, translated(kMsgFilterError)};

    // The connectives are translated between the conditions only, never inside a value.
    auto between_pieces = [&pieces](auto &&apply) {
        for (Piece &p : pieces)
            if (!p.condition) apply(p.text);
    };
    // Trims only the outer ends. " en [kat]" loses its first blank, so " en " no longer matches
    // and a connective with nothing before it is refused at the end.
    auto trim_front_back = [&pieces] {
        for (Piece &p : pieces) {
            if (p.condition) break;
            qsizetype n = 0;
            while (n < p.text.size() && is_ctl(p.text[n]))
                ++n;
            p.text.remove(0, n);
            if (!p.text.isEmpty()) break;
        }
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            if (it->condition) break;
            qsizetype n = it->text.size();
            while (n > 0 && is_ctl(it->text[n - 1]))
                --n;
            it->text.truncate(n);
            if (!it->text.isEmpty()) break;
        }
    };

    // Connectives are looked for with a blank on both sides, so line breaks must become blanks
    // first.
    between_pieces([](QString &t) { t.replace(u'\n', u' ').replace(u'\r', u' '); });
    trim_front_back();
    between_pieces([](QString &t) {
        t.replace(QStringLiteral(" of "), QStringLiteral(" OR "), Qt::CaseInsensitive);
    });
    trim_front_back();

    // A condition is never empty text, so this holds only for a blank expression without tokens.
    bool empty = true;
    for (const Piece &p : pieces)
        empty = empty && p.text.isEmpty();
    if (empty) return {{}, translated(kMsgNoFilter)};

    between_pieces([](QString &t) {
        t.replace(QStringLiteral(" en "), QStringLiteral(" AND "), Qt::CaseInsensitive);
    });

    // A connective glued to a token or a parenthesis stays untranslated; it would reach the
    // database as a bare word, so the expression is refused instead.
    QString line = QStringLiteral(" WHERE ");
    for (const Piece &p : pieces) {
        if (!p.condition)
            for (const QString &word : words_of(p.text))
                if (word != QStringLiteral("OR") && word != QStringLiteral("AND"))
                    return {{}, translated(kMsgFilterError)};
        line += p.text;
    }
    return {line, {}};
}

} // namespace zemlo::filter
