/*
 * Runs SELECT statements against an SQLite file and reports failures as DbError. DbQuery::Open
 * opens its connection when needed, prepares the joined lines, binds the parameters and steps to
 * the first row; Next moves on, and the as... methods read the current row. The connection keeps a
 * set of its open queries, because their statements must be finalized before the handle can close.
 * Queries on one connection also share its work counter.
 */
#include "db/db.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include "db/db_messages.h"

namespace zemlo {

DbError::DbError(const QString &message, int code, const QString &sqlite_text)
    : std::runtime_error(message.toStdString()), code_(code), sqlite_text_(sqlite_text) {}

static QString sqlite_message(sqlite3 *db, int rc) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

[[noreturn]] static void fail(const QString &database, int rc, const QString &sqlite_text) {
    throw DbError(database_message(rc, database, sqlite_text), rc, sqlite_text);
}

static int read_only_authorizer(void *, int action, const char *, const char *, const char *,
                                const char *) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

DbConnection::~DbConnection() {
    Close();
}

void DbConnection::Open() {
    if (db_) return;
    // SQLite would open a private temporary database for an empty name.
    if (DatabaseName.isEmpty())
        throw DbError(QCoreApplication::translate("DbMessages", "Er is geen archief geopend."));
    sqlite3 *db = nullptr;
    const QByteArray name = DatabaseName.toUtf8();
    // Used from the GUI thread only, so SQLite need not lock around every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The text belongs to the handle, which SQLite can return even from a failed open: read it
        // first, then close.
        const QString message = sqlite_message(db, rc);
        sqlite3_close(db);
        fail(DatabaseName, rc, message);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(db, read_only_authorizer, nullptr);
    // The file is only read: closing must not checkpoint a WAL file into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_progress_handler(db, 1000, &DbConnection::count_work, this);
    // Set last, so Connected() stays false until the settings above have been applied.
    db_ = db;
}

int DbConnection::count_work(void *connection) {
    auto *self = static_cast<DbConnection *>(connection);
    // A result other than 0 interrupts the running statement: with a budget of 3, the fourth call
    // does so.
    return ++self->work_done_ > self->WorkBudget ? 1 : 0;
}

void DbConnection::Close() {
    // A copy, since q->Close() removes the query from open_queries_ during the loop.
    const auto queries = open_queries_;
    for (DbQuery *q : queries)
        q->Close();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void DbTransaction::Commit() {
    sqlite3 *db = connection_.handle();
    // Autocommit is on while no transaction is open, so there is nothing to commit then.
    if (!db || sqlite3_get_autocommit(db)) return;
    char *error = nullptr;
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "COMMIT failed");
        sqlite3_free(error);
        fail(connection_.DatabaseName, rc, message);
    }
}

DbQuery::~DbQuery() {
    Close();
}

void DbQuery::Open() {
    Close();
    connection_.Open();
    sqlite3 *db = connection_.handle();
    const QByteArray text = SQL.join(u'\n').toUtf8();
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(connection_.DatabaseName, rc, sqlite_message(db, rc));
    if (!stmt) // only blanks or comments
        throw DbError(QStringLiteral("no SQL statement to run"));
    if (!sqlite3_stmt_readonly(stmt)) {
        sqlite3_finalize(stmt);
        fail(connection_.DatabaseName, SQLITE_AUTH, QStringLiteral("not authorized"));
    }
    // Keys are stored without the colon: NAAM is bound to :NAAM. A parameter the statement does
    // not name is skipped.
    for (auto it = params_.cbegin(); it != params_.cend(); ++it) {
        const QByteArray key = (u':' + it.key()).toUtf8();
        const int index = sqlite3_bind_parameter_index(stmt, key.constData());
        if (index > 0) {
            const QByteArray value = it.value().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, as value ends with this block.
            sqlite3_bind_text(stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
    }
    // Stored and registered before the first step, so Close can finalize the statement if that
    // step throws.
    stmt_ = stmt;
    connection_.open_queries_.insert(this);
    connection_.work_done_ = 0;
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i)).toLower();
        if (!columns_.contains(name)) columns_.insert(name, i);
    }
    step();
    // Kept from the first step: hasRows() stays true after Next has passed the last row.
    has_rows_ = !eof_;
    at_first_ = true;
}

void DbQuery::Close() {
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        connection_.open_queries_.remove(this);
    }
    columns_.clear();
    has_rows_ = false;
    eof_ = true;
    at_first_ = false;
}

void DbQuery::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        eof_ = false;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
    } else {
        eof_ = true;
        // An interrupt comes from the work budget alone; its message says so.
        fail(connection_.DatabaseName, rc, sqlite_message(connection_.handle(), rc));
    }
}

void DbQuery::First() {
    if (!stmt_ || at_first_) return;
    // A reset keeps the bound parameters, so the same statement runs again from its start.
    sqlite3_reset(stmt_);
    step();
    at_first_ = true;
}

void DbQuery::Next() {
    if (!stmt_ || eof_) return;
    at_first_ = false;
    step();
}

int DbQuery::fieldIndex(const QString &name) const {
    return columns_.value(name.toLower(), -1);
}

int DbQuery::requireField(const QString &name) const {
    const int index = fieldIndex(name);
    if (index < 0) throw DbError(missing_column_message(connection_.DatabaseName, name));
    return index;
}

// SQLite leaves reading without a row or outside the columns undefined, so the as... methods come
// here first.
void DbQuery::checkRow(int column) const {
    if (!stmt_ || eof_) throw DbError(QStringLiteral("No current row"));
    if (column < 0 || column >= sqlite3_column_count(stmt_))
        throw DbError(QStringLiteral("Column index out of range"));
}

QString DbQuery::asText(int column) const {
    checkRow(column);
    // Text first, then its length: sqlite3_column_text may convert the value, and the byte count
    // must be that of the converted text. NULL gives a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

qint64 DbQuery::asInt(int column) const {
    checkRow(column);
    // NULL reads as 0.
    return sqlite3_column_int64(stmt_, column);
}

QByteArray DbQuery::asBlob(int column) const {
    checkRow(column);
    const void *data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    // Copied, because SQLite's buffer lasts no longer than the next step or Close. A blob of zero
    // length also comes back as a null pointer and gives an empty array.
    return data ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
}

} // namespace zemlo
