/*
 * Wraps SQLite's C calls so that a failed prepare, bind, step or exec ends in the SqlFailure
 * function given by the caller, which throws. A Statement is bound, stepped and read, then reset
 * before it is bound again; a Transaction begins in its constructor and rolls back in its
 * destructor unless commit succeeded. Both keep the connection and a reference to the path, so the
 * two must outlive them.
 */
#include "db/statement.h"

#include <sqlite3.h>

#include "db/db.h"
#include "db/db_messages.h"

namespace zemlo {

// SQLite keeps just the latest error of a connection, so this must run before any other call on
// it. The message speaks of the archive, as no DbFile is passed on; an owner of another kind of
// file passes a SqlFailure of its own.
void throw_sql_failure(const QString &path, sqlite3 *db) {
    const int code = db ? sqlite3_errcode(db) : SQLITE_ERROR;
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    throw DbError(database_message(code, path, text), code, text);
}

Statement::Statement(sqlite3 *db, const QString &path, const char *sql, SqlFailure fail)
    : db_(db), path_(path), fail_(fail) {
    // When fail_ throws here the destructor doesn't run, and needn't: a failed prepare leaves
    // stmt_ null.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail_(path_, db_);
}

Statement::Statement(sqlite3 *db, const QString &path, sqlite3_stmt *kept, SqlFailure fail)
    : db_(db), path_(path), stmt_(kept), owned_(false), fail_(fail) {}

Statement::~Statement() {
    if (owned_) {
        sqlite3_finalize(stmt_);
    } else {
        // Leaves a kept statement ready for its next user, without old values and without a read
        // left open. The result is ignored, since reset repeats the error of the last step and a
        // destructor mustn't throw.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Statement &Statement::text(int i, const QString &value) {
    const QByteArray bytes = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this returns. Parameters
    // count from 1, while the columns read below count from 0.
    check(sqlite3_bind_text(stmt_, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::integer(int i, qint64 value) {
    check(sqlite3_bind_int64(stmt_, i, value));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail_(path_, db_);
    return false; // not reached: fail_ throws
}

// Rows are stepped over and dropped. The bindings are cleared as well, so every value has to be
// bound again before the next run.
void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

bool Statement::is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QByteArray Statement::bytes(int column) const {
    // The pointer is fetched before the size, as fetching it may convert the value and change its
    // length. A NULL gives a null pointer and size 0, hence an empty array.
    const char *data = static_cast<const char *>(sqlite3_column_blob(stmt_, column));
    return QByteArray(data, sqlite3_column_bytes(stmt_, column));
}

QByteArray Statement::raw_bytes(int column) const {
    const char *data = static_cast<const char *>(sqlite3_column_blob(stmt_, column));
    // Not a copy: the array points into SQLite's memory. Reading the same column as text may
    // convert the value and also end its validity.
    return QByteArray::fromRawData(data, sqlite3_column_bytes(stmt_, column));
}

QString Statement::text(int column) const {
    const char *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

void Statement::check(int rc) {
    if (rc != SQLITE_OK) fail_(path_, db_);
}

void exec_sql(sqlite3 *db, const QString &path, const char *sql, SqlFailure fail) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(path, db);
}

qint64 sql_value(sqlite3 *db, const QString &path, const char *sql, SqlFailure fail) {
    Statement s(db, path, sql, fail);
    // A NULL in the first column reads as 0 too, so the caller can't tell it from a missing row.
    return s.step() ? s.integer(0) : 0;
}

Transaction::Transaction(sqlite3 *db, const QString &path, SqlFailure fail)
    : db_(db), path_(path), fail_(fail) {
    // IMMEDIATE takes the write lock at once, so a file in use by another writer fails here and
    // not halfway through the work.
    exec_sql(db, path, "BEGIN IMMEDIATE", fail);
}

Transaction::~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    exec_sql(db_, path_, "COMMIT", fail_);
    // Set after COMMIT succeeded: when that throws, the destructor still rolls back.
    done_ = true;
}

} // namespace zemlo
