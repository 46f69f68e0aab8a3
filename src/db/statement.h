#pragma once
#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The program's own SQLite files (the text index), which it writes: a statement and a transaction
// that clean up after themselves, every failure thrown by the file's owner so that it can name
// the file in its own words.
namespace zemlo {

// Throws; never returns. Given the file's path and its connection (null when there is none).
using SqlFailure = void (*)(const QString &path, sqlite3 *db);
// The default: DbError with the database's message in Dutch, SQLite's own text after it.
[[noreturn]] void throw_sql_failure(const QString &path, sqlite3 *db);

// One prepared statement.
class Statement {
  public:
    Statement(sqlite3 *db, const QString &path, const char *sql,
              SqlFailure fail = &throw_sql_failure);
    // One kept by the connection's owner: reset, not finalized, when done.
    Statement(sqlite3 *db, const QString &path, sqlite3_stmt *kept,
              SqlFailure fail = &throw_sql_failure);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &text(int i, const QString &value);
    Statement &integer(int i, qint64 value);
    // True while there is a row.
    bool step();
    void run();
    void reset();
    qint64 integer(int column) const;
    double real(int column) const;
    bool is_null(int column) const;
    QByteArray bytes(int column) const;
    // Valid until the next step or reset.
    QByteArray raw_bytes(int column) const;
    QString text(int column) const;

  private:
    void check(int rc);
    sqlite3 *db_;
    const QString &path_;
    sqlite3_stmt *stmt_ = nullptr;
    bool owned_ = true;
    SqlFailure fail_;
};

// Runs SQL that returns no rows.
void exec_sql(sqlite3 *db, const QString &path, const char *sql,
              SqlFailure fail = &throw_sql_failure);
// The first column of the first row, 0 when there is none.
qint64 sql_value(sqlite3 *db, const QString &path, const char *sql,
                 SqlFailure fail = &throw_sql_failure);

// A write transaction that rolls back unless committed, so an error leaves the file as it was.
class Transaction {
  public:
    Transaction(sqlite3 *db, const QString &path, SqlFailure fail = &throw_sql_failure);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

  private:
    sqlite3 *db_;
    const QString &path_;
    SqlFailure fail_;
    bool done_ = false;
};

} // namespace zemlo
