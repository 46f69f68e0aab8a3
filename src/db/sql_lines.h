/*
 * Supplies the SQL text that DbQuery joins and runs. Each function builds a new list, so a line
 * replaced in one query object leaves the text of the next call as it was. The constants include
 * lines to swap in, such as kWhereNaam for kWhereAll; kParamNaam names its parameter without the
 * colon, which DbQuery adds when it binds.
 */
#pragma once
#include <QString>
#include <QStringList>

// The statements of the program's query objects, line by line. Callers replace single lines by
// position: line 0 is the select line; where there is a WHERE line it is line 1 and the ORDER BY
// line is line 2.
namespace zemlo::sql {

inline const QString kDatabaseName = QStringLiteral("zemlo_db/zemlo_db.db");

inline const QString kWhereAll = QStringLiteral("WHERE 1");
inline const QString kWhereNaam = QStringLiteral("WHERE zemlo_naam = :NAAM");
inline const QString kParamNaam = QStringLiteral("NAAM");
inline const QString kOrderDesc = QStringLiteral("ORDER BY zemlo_id DESC, zemlo_van ASC");
inline const QString kOrderAsc = QStringLiteral("ORDER BY zemlo_id ASC, zemlo_van ASC");

inline QStringList cover_lines() {
    return {QStringLiteral("SELECT * FROM zemlo_cover "), QStringLiteral("ORDER BY zemlo_id DESC")};
}
inline QStringList auteur_lines() {
    return {QStringLiteral("SELECT * FROM zemlo_auteur "),
            QStringLiteral("ORDER BY zemlo_auteur ASC")};
}
inline QStringList tag_lines() {
    return {QStringLiteral("SELECT * FROM zemlo_tag"), QStringLiteral("ORDER BY zemlo_tag ASC")};
}
inline QStringList zemlo_lines() {
    return {QStringLiteral("SELECT * FROM zemlo_inhoud"), kWhereAll, kOrderDesc};
}
inline QStringList index_lines() {
    return {QStringLiteral("SELECT * FROM zemlo_inhoud"), kWhereAll,
            QStringLiteral("ORDER BY zemlo_van ASC")};
}
inline QStringList forum_lines() {
    return {QStringLiteral("SELECT zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot,"),
            QStringLiteral("zemlo_titel, zemlo_persoon, zemlo_nick"),
            QStringLiteral(" FROM zemlo_forum"),
            QStringLiteral("INNER JOIN zemlo_inhoud USING (zemlo_nr)"),
            QStringLiteral("ORDER BY zemlo_id DESC")};
}
inline QStringList day_lines() {
    return {
        QStringLiteral("SELECT zemlo_id, zemlo_naam, zemlo_nr, zemlo_van, zemlo_tot,"),
        QStringLiteral("zemlo_titel, zemlo_day_persoon, zemlo_day_nick, zemlo_sd, zemlo_day_titel"),
        QStringLiteral(" FROM zemlo_day"),
        QStringLiteral("INNER JOIN zemlo_inhoud USING (zemlo_nr)"),
        QStringLiteral("ORDER BY zemlo_id DESC")};
}
inline QStringList test_lines() {
    return {QStringLiteral("SELECT * FROM zemlo_inhoud"), kWhereAll};
}

} // namespace zemlo::sql
