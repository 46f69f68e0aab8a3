// Group texts and a hand-edited expression: either one of the filter's messages, or a WHERE line
// that, after the trial query's select, prepares as one read-only statement reading only the
// text columns, with LIKE as its only function.
#include <QTemporaryDir>
#include <sqlite3.h>

#include "filter/filter_logic.h"
#include "filter_watch.h"
#include "fuzz_input.h"

namespace {

sqlite3 *database() {
    static sqlite3 *db = [] {
        sqlite3 *made = nullptr;
        sqlite3_open(":memory:", &made);
        sqlite3_exec(made,
                     "CREATE TABLE zemlo_inhoud (id_nr INTEGER PRIMARY KEY, zemlo_sub TEXT, "
                     "zemlo_titel TEXT, zemlo_desc TEXT, zemlo_tag TEXT, zemlo_auteur TEXT);",
                     nullptr, nullptr, nullptr);
        return made;
    }();
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList parts = fuzz_parts(data, size, 4);
    const zemlo::filter::WhereResult r =
        zemlo::filter::build_where_line(parts[0], parts[1], parts[2], parts[3]);
    if (!r.message.isEmpty()) {
        FUZZ_CHECK(r.line.isEmpty() || r.line == QString());
        return 0;
    }
    FUZZ_CHECK(r.line.startsWith(QStringLiteral(" WHERE ")));
    sqlite3 *db = database();
    FilterWatch seen;
    sqlite3_set_authorizer(db, &FilterWatch::check, &seen);
    const QByteArray statement = ("SELECT id_nr FROM zemlo_inhoud" + r.line).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &stmt, &tail);
    if (rc == SQLITE_OK && stmt) {
        FUZZ_CHECK(sqlite3_stmt_readonly(stmt));
        // one statement: nothing but blanks may follow it
        for (const char *p = tail; p && *p; ++p)
            FUZZ_CHECK(*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r');
    }
    FUZZ_CHECK(seen.only_allowed);
    sqlite3_finalize(stmt);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return 0;
}
