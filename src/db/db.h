#pragma once
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace zemlo {

// Every database failure. what() is the message for the user: in Dutch, naming the file, with
// SQLite's own text last (db_messages.h); the code and that text are kept apart as well.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString &message, int code = 0, const QString &sqlite_text = {});
    int code() const { return code_; } // SQLite's result code; 0 for the program's own
    const QString &sqlite_text() const { return sqlite_text_; }

  private:
    int code_ = 0;
    QString sqlite_text_;
};

class DbQuery;

// One SQLite connection, opened for a single operation and closed after it.
// It only ever reads: an authorizer refuses everything but SELECT, so no text that reaches
// a query (a filter line, an issue name) can change the file.
class DbConnection {
  public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    QString DatabaseName;
    // The most work one query may do, counted in SQLite's progress calls (one per 1,000 virtual
    // machine steps): the largest query of a 100,000-entry archive makes about 3.5 million, so
    // only a crafted file (a huge join, say) reaches it, and it then ends with an error.
    static constexpr long long kDefaultWorkBudget = 100'000'000;
    long long WorkBudget = kDefaultWorkBudget;

    void Open();
    void Close(); // closes every query open on it
    bool Connected() const { return db_ != nullptr; }
    sqlite3 *handle() const { return db_; }

  private:
    friend class DbQuery;
    static int count_work(void *connection);
    sqlite3 *db_ = nullptr;
    long long work_done_ = 0;
    QSet<DbQuery *> open_queries_;
};

// Closes the connection when an operation ends, also when it ends with an error.
class ConnectionScope {
  public:
    explicit ConnectionScope(DbConnection &connection) : connection_(connection) {}
    ~ConnectionScope() { connection_.Close(); }
    ConnectionScope(const ConnectionScope &) = delete;
    ConnectionScope &operator=(const ConnectionScope &) = delete;

  private:
    DbConnection &connection_;
};

// Nothing is ever written, so commit only has work when a transaction was left open.
class DbTransaction {
  public:
    explicit DbTransaction(DbConnection &connection) : connection_(connection) {}
    void Commit();

  private:
    DbConnection &connection_;
};

// A statement held as replaceable lines (joined with line feeds when opened), with named
// text parameters such as NAAM, read row by row with columns looked up by name.
class DbQuery {
  public:
    explicit DbQuery(DbConnection &connection) : connection_(connection) {}
    ~DbQuery();
    DbQuery(const DbQuery &) = delete;
    DbQuery &operator=(const DbQuery &) = delete;

    QStringList SQL;
    void setParam(const QString &name, const QString &value) { params_[name] = value; }
    QString param(const QString &name) const { return params_.value(name); }

    void Open();
    void Close();
    bool Active() const { return stmt_ != nullptr; }
    bool hasRows() const { return has_rows_; }
    void First();
    void Next();
    bool Eof() const { return eof_; }

    // -1 when the result has no such column.
    int fieldIndex(const QString &name) const;
    // Throws DbError when the result has no such column.
    int requireField(const QString &name) const;

    QString asText(int column) const;
    qint64 asInt(int column) const;
    QByteArray asBlob(int column) const;
    QString asText(const QString &name) const { return asText(requireField(name)); }
    qint64 asInt(const QString &name) const { return asInt(requireField(name)); }
    QByteArray asBlob(const QString &name) const { return asBlob(requireField(name)); }

  private:
    void step();
    void checkRow(int column) const;

    DbConnection &connection_;
    QMap<QString, QString> params_;
    sqlite3_stmt *stmt_ = nullptr;
    QHash<QString, int> columns_; // lower-case name -> index
    bool has_rows_ = false;
    bool eof_ = true;
    bool at_first_ = false;
};

} // namespace zemlo
