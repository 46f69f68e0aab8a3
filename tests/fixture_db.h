/*
 * Makes and inspects SQLite files for tests through the C API, reporting most failures as gtest
 * expectations instead of returning them. A Db keeps one connection for its whole life, and its
 * methods prepare, step and finalize their statements on it. The functions after it stand alone:
 * leaf_pages opens its own read-only connection to learn page numbers, and spoil_page overwrites
 * such a page in the file itself, behind SQLite's back.
 */
#pragma once
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "demo_schema.h"

// Small databases for tests, written with the plain C API.
namespace fixture {

// Db does not run this by itself: a test passes it to exec before it fills the tables.
inline const char *const kSchema = zemlo::demo::kSchema;

class Db {
  public:
    explicit Db(const QString &path) {
        // SQLite creates a missing file but not the folders above it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db_), SQLITE_OK);
    }
    ~Db() { sqlite3_close(db_); }

    void exec(const QString &sql) {
        char *error = nullptr;
        // Runs several statements in one call, stopping at the first that fails, so a whole schema
        // fits in one text.
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
        sqlite3_free(error);
    }

    // The first column of the first row, as text; empty without a row.
    QString scalar(const QString &sql) {
        // Stays null when preparing fails; stepping then gives no row and finalizing does nothing,
        // so the result is empty.
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK)
            << sql.toStdString();
        QString result;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // Ends the life of the column's text, which is why it was copied into result first.
        sqlite3_finalize(stmt);
        return result;
    }

    void addCover(const QString &id, const QString &name, const QByteArray &blob) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db_,
                           "INSERT INTO zemlo_cover (zemlo_id, zemlo_cover, zemlo_naam) "
                           "VALUES (?, ?, ?)",
                           -1, &stmt, nullptr);
        const QByteArray idb = id.toUtf8(), nameb = name.toUtf8();
        sqlite3_bind_text(stmt, 1, idb.constData(), -1, SQLITE_TRANSIENT);
        // A null array stores NULL; an empty array that is not null stores a blob of no bytes.
        if (blob.isNull())
            sqlite3_bind_null(stmt, 2);
        else
            sqlite3_bind_blob(stmt, 2, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, nameb.constData(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    }

  private:
    sqlite3 *db_ = nullptr;
};

// SQLite's own text that ends each reported database message (" (SQLite: text)."), or the whole
// message when it has none.
inline QStringList sqlite_texts(const QStringList &messages) {
    QStringList texts;
    for (const QString &message : messages) {
        const qsizetype at = message.lastIndexOf(QLatin1String(" (SQLite: "));
        // Skips the 10 characters of the marker, then drops ")." or ")": "Mislukt (SQLite: disk
        // full)." gives "disk full".
        texts << (at < 0 ? message : message.mid(at + 10).chopped(message.endsWith(u'.') ? 2 : 1));
    }
    return texts;
}

// A text as an SQL literal.
inline QString quoted(QString text) {
    // Doubling the quotes keeps them inside the literal: foto's becomes 'foto''s'.
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

inline QByteArray jpeg(int width = 110, int height = 150, Qt::GlobalColor color = Qt::red) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// The leaf pages of a table of an SQLite file, in the order of their keys.
inline QList<qint64> leaf_pages(const QString &file, const char *table) {
    QList<qint64> pages;
    sqlite3 *db = nullptr;
    // Nothing here reports a failure: an empty list can also mean that the file did not open or
    // that this SQLite lacks dbstat.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' "
                       "ORDER BY path",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        pages << sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return pages;
}

// Overwrites one page of an SQLite file (1-based, 4,096 bytes) with noise.
inline void spoil_page(const QString &file, qint64 page) {
    QFile damaged(file);
    // ReadWrite keeps the other pages; WriteOnly alone would empty the file.
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    constexpr qint64 kPageSize = 4096;
    // Page 3 starts at byte 8192.
    ASSERT_TRUE(damaged.seek((page - 1) * kPageSize));
    QByteArray noise(kPageSize, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + 7) % 251);
    // The noise is the same on each run and starts with 7, which is no b-tree page type.
    damaged.write(noise);
}

} // namespace fixture
