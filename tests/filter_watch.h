#pragma once
#include <QSet>
#include <QString>
#include <sqlite3.h>

// An authorizer that records whether a statement does more than a filter may: select, read the
// entries' text columns, call LIKE. It allows everything, so the statement still prepares and
// the test sees all that it does.
struct FilterWatch {
    bool only_allowed = true;
    QString what;

    static int check(void *data, int action, const char *a3, const char *a4, const char *,
                     const char *) {
        auto *seen = static_cast<FilterWatch *>(data);
        const QString table = QString::fromUtf8(a3 ? a3 : "");
        const QString column = QString::fromUtf8(a4 ? a4 : "");
        static const QSet<QString> columns = {"id_nr",      "zemlo_sub", "zemlo_titel",
                                              "zemlo_desc", "zemlo_tag", "zemlo_auteur"};
        bool ok = false;
        if (action == SQLITE_SELECT)
            ok = true;
        else if (action == SQLITE_READ)
            ok = table == "zemlo_inhoud" && columns.contains(column);
        else if (action == SQLITE_FUNCTION)
            ok = column.compare("like", Qt::CaseInsensitive) == 0;
        if (!ok) {
            seen->only_allowed = false;
            seen->what += QString::number(action) + " " + table + "." + column + "; ";
        }
        return SQLITE_OK;
    }
};
