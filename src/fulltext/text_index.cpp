#include "fulltext/text_index.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_messages.h"
#include "db/statement.h"
#include "db/word_forms.h"
#include "db/word_marks.h"
#include "fulltext/page_text.h"
#include "grids/search_logic.h"

namespace zemlo::fulltext {

// --- typed queries --------------------------------------------------------------------------

namespace {

bool is_line_break(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Blanks within a line: a hyphen and its line break may be apart by some.
bool is_line_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0xA0;
}

// Letters written as ligatures or in full width, and letters followed by a combining accent,
// are written as their plain letters, so that the index's tokenizer sees the word the reader
// sees ("ﬁlm" is "film", "e" plus accent is "é").
bool needs_compatibility_form(char16_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0xFB00 && c <= 0xFB06) ||
           (c >= 0xFF01 && c <= 0xFF5E);
}

bool is_hyphen(char16_t c) {
    // PDFium writes U+FFFE for a hyphen that ends a line, and joins the lines itself.
    return c == u'-' || c == 0x2010 || c == 0x00AD || c == 0xFFFE;
}

bool drop_as_blank(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return true; // control characters
    if (c >= 0xFDD0 && c <= 0xFDEF) return true;          // noncharacters
    if ((c & 0xFFFE) == 0xFFFE) return true;
    return QChar::isSpace(c);
}

// A word of a query: a letter or a figure in it makes it something the index can find.
bool has_word_character(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isLetterOrNumber(c)) return true;
    }
    return false;
}

QString quoted(const QString &word, bool prefix) {
    QString out = u'"' + QString(word).replace(u'"', QStringLiteral("\"\"")) + u'"';
    if (prefix) out += QStringLiteral(" *");
    return out;
}

QString joined(const QStringList &parts, const char *op) {
    if (parts.size() == 1) return parts.first();
    return u'(' + parts.join(QLatin1String(op)) + u')';
}

} // namespace

QString clean_page_text(const QString &raw) {
    QString out;
    out.reserve(raw.size());
    const qsizetype n = raw.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(raw.constData());
    bool blank = false;
    bool compatibility = false;
    auto put = [&](QChar c) {
        if (blank && !out.isEmpty()) out += u' ';
        blank = false;
        out += c;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (is_hyphen(c)) {
            // Past blanks to a line break, past it and the blanks after it.
            qsizetype j = i + 1;
            while (j < n && is_line_blank(s[j]))
                ++j;
            bool line_end = c == 0xFFFE;
            if (j < n && is_line_break(s[j])) {
                line_end = true;
                j += (s[j] == u'\r' && j + 1 < n && s[j + 1] == u'\n') ? 2 : 1;
                while (j < n && is_line_blank(s[j]))
                    ++j;
            } else if (c != 0xFFFE) {
                j = i + 1; // the blanks stay, as in "natuur- en cultuur"
            }
            const bool after_letter = !blank && !out.isEmpty() && out.back().isLetter();
            const bool before_letter = j < n && QChar(s[j]).isLetter();
            if (c == 0x00AD) {
                // A soft hyphen is never seen: the word goes on after it.
                if (line_end) i = j - 1;
                continue;
            }
            if (line_end && after_letter && before_letter) {
                // "foto-" at a line's end and "grafie" on the next: one word. A capital goes on
                // a word written with its hyphen ("Noord-Holland").
                if (!QChar(s[j]).isLower()) put(u'-');
                i = j - 1;
                continue;
            }
            put(u'-');
            if (line_end && c != 0xFFFE) blank = true;
            if (line_end) i = j - 1;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t code = QChar::surrogateToUcs4(c, s[i + 1]);
            if (drop_as_blank(code)) {
                blank = true;
            } else {
                put(QChar(c));
                out += QChar(s[i + 1]);
            }
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c)) {
            put(QChar(QChar::ReplacementCharacter));
            continue;
        }
        if (drop_as_blank(c)) {
            blank = true;
            continue;
        }
        compatibility = compatibility || needs_compatibility_form(c);
        put(QChar(c));
    }
    if (compatibility) {
        // Only the ligatures and full-width letters take their plain form, then accents join
        // their letters: other signs ("m²", "½") stay as written, whatever else the page holds,
        // so that a text cleaned twice is the same.
        QString plain;
        plain.reserve(out.size());
        for (const QChar ch : std::as_const(out)) {
            const char16_t u = ch.unicode();
            if (needs_compatibility_form(u) && !(u >= 0x0300 && u <= 0x036F))
                plain += QString(ch).normalized(QString::NormalizationForm_KC);
            else
                plain += ch;
        }
        return plain.normalized(QString::NormalizationForm_C);
    }
    return out;
}

FtsQuery fts_query(const QString &typed) {
    FtsQuery query;
    QStringList positive, excluded;
    TypedQueryRules rules;
    rules.stars_mark_prefix = true;
    rules.control_parts_words = true;
    for (const TypedTerm &term : split_typed_query(typed, rules)) {
        const QString word = clean_page_text(term.phrase ? term.text.simplified() : term.text);
        if (!has_word_character(word)) continue;
        // In double quotes the words as written, not their other forms.
        const QString asked = term.phrase ? QChar(kExactMark) + word : word;
        if (term.exclude) {
            excluded << quoted(asked, term.prefix);
        } else {
            positive << quoted(asked, term.prefix);
            query.words << word;
        }
    }
    if (positive.isEmpty()) {
        query.words.clear();
        query.problem =
            excluded.isEmpty()
                ? QCoreApplication::translate("TextIndex", "Typ een woord om naar te zoeken.")
                : QCoreApplication::translate("TextIndex",
                                              "Alleen woorden met een minteken: typ ook een "
                                              "woord om naar te zoeken.");
        return query;
    }
    query.positive = joined(positive, " AND ");
    query.expression = query.positive;
    if (!excluded.isEmpty()) {
        query.excluded = joined(excluded, " OR ");
        query.expression += QStringLiteral(" NOT ") + query.excluded;
    }
    return query;
}

// --- the folder -----------------------------------------------------------------------------

namespace {

QString left_out_reason(const char *text) {
    return QCoreApplication::translate("TextIndex", text);
}

bool is_pdf_name(const QString &name) {
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// Sorts what a folder listing found by name, as the index lists files.
void sort_listing(FolderListing &listing) {
    std::sort(listing.files.begin(), listing.files.end(),
              [](const FileStamp &a, const FileStamp &b) { return a.name < b.name; });
    std::sort(listing.left_out.begin(), listing.left_out.end(),
              [](const FailedFile &a, const FailedFile &b) { return a.name < b.name; });
}

// One entry of the folder: read as a file (a link as the file it leads to), or left out with why.
void take_entry(FolderListing &listing, const QString &folder, const QString &name) {
    const QFileInfo info(QDir(folder).filePath(name));
    if (info.isSymLink()) {
        // The file a chain of links ends at; none for a loop or a link to nothing.
        const QString target = info.canonicalFilePath();
        const QFileInfo end(target);
        if (target.isEmpty() || !end.exists()) {
            listing.left_out.append(
                {name, left_out_reason(QT_TRANSLATE_NOOP(
                           "TextIndex", "een koppeling naar een bestand dat er niet is"))});
        } else if (end.isDir()) {
            listing.left_out.append(
                {name, left_out_reason(QT_TRANSLATE_NOOP(
                           "TextIndex", "een koppeling naar een map, niet naar een PDF-bestand"))});
        } else if (!end.isFile()) {
            listing.left_out.append(
                {name, left_out_reason(QT_TRANSLATE_NOOP("TextIndex", "geen gewoon bestand"))});
        } else {
            listing.files.append({name, end.size(), end.lastModified().toMSecsSinceEpoch()});
            listing.targets.insert(name, target);
        }
        return;
    }
    if (info.isDir())
        listing.left_out.append(
            {name, left_out_reason(QT_TRANSLATE_NOOP("TextIndex", "een map, geen PDF-bestand"))});
    else if (!info.isFile())
        listing.left_out.append(
            {name, left_out_reason(QT_TRANSLATE_NOOP("TextIndex", "geen gewoon bestand"))});
    else
        listing.files.append({name, info.size(), info.lastModified().toMSecsSinceEpoch()});
}

} // namespace

FolderListing list_pdf_folder(const QString &folder) {
    FolderListing listing;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return listing;
#ifdef Q_OS_UNIX
    // The names as the folder holds them: one that is no UTF-8 cannot be named to open it.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return listing;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..") continue;
        const QString name = QFile::decodeName(raw);
        if (!is_pdf_name(name)) continue;
        if (QFile::encodeName(name) != raw) {
            listing.left_out.append(
                {name, left_out_reason(QT_TRANSLATE_NOOP(
                           "TextIndex", "de naam is geen geldige tekst (UTF-8); geef het "
                                        "bestand een andere naam"))});
            continue;
        }
        take_entry(listing, folder, name);
    }
    ::closedir(dir);
#else
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        if (is_pdf_name(name)) take_entry(listing, folder, name);
#endif
    sort_listing(listing);
    return listing;
}

QVector<FileStamp> pdf_files_in(const QString &folder) {
    return list_pdf_folder(folder).files;
}

UpdatePlan plan_update(const QVector<KnownFile> &known, const FolderListing &folder,
                       bool reread_failed) {
    QHash<QString, const KnownFile *> known_by_name;
    for (const KnownFile &k : known)
        known_by_name.insert(k.stamp.name, &k);
    QSet<QString> present;
    UpdatePlan plan;
    for (const FileStamp &f : folder.files) {
        present.insert(f.name);
        const KnownFile *k = known_by_name.value(f.name);
        const bool again = k && k->failed && (k->passing || k->left_out || reread_failed);
        if (!k || !(k->stamp == f) || again) plan.to_read.append(f);
    }
    for (const FailedFile &f : folder.left_out) {
        present.insert(f.name);
        plan.left_out.append(f);
    }
    for (const KnownFile &k : known)
        if (!present.contains(k.stamp.name)) plan.to_remove.append(k.stamp.name);
    std::sort(plan.to_read.begin(), plan.to_read.end(),
              [](const FileStamp &a, const FileStamp &b) { return a.name < b.name; });
    plan.to_remove.sort();
    plan.to_remove.removeDuplicates();
    return plan;
}

// --- the index file -------------------------------------------------------------------------

namespace {

// 2: files tells why a failure happened (passing, left out); 3: the words' Dutch forms.
constexpr int kSchemaVersion = 3;
constexpr int kApplicationId = 0x5A4C5458; // "ZLTX"
constexpr qint64 kPageMask = (qint64(1) << kPageBits) - 1;

[[noreturn]] void fail(const QString &message) {
    throw IndexError(message.toStdString());
}

[[noreturn]] void fail_not_an_index(const QString &path) {
    throw IndexError(
        QCoreApplication::translate("TextIndex",
                                    "Het bestand \"%1\" is geen tekstindex van Zemlo Index (het is "
                                    "beschadigd of van een ander programma).")
            .arg(QDir::toNativeSeparators(path))
            .toStdString(),
        IndexError::Kind::Damaged);
}

[[noreturn]] void fail_outdated(const QString &path) {
    throw IndexError(QCoreApplication::translate("TextIndex",
                                                 "De tekstindex \"%1\" is gemaakt door een vorige "
                                                 "versie van Zemlo Index en wordt opnieuw gemaakt.")
                         .arg(QDir::toNativeSeparators(path))
                         .toStdString(),
                     IndexError::Kind::Outdated);
}

[[noreturn]] void fail_damaged(const QString &path, const QString &sqlite_text) {
    throw IndexError(
        database_message(SQLITE_CORRUPT, path, sqlite_text, DbFile::TextIndex).toStdString(),
        IndexError::Kind::Damaged);
}

[[noreturn]] void fail_sql(const QString &path, sqlite3 *db) {
    const int code = db ? sqlite3_errcode(db) : SQLITE_ERROR;
    if (code == SQLITE_NOTADB) fail_not_an_index(path);
    if (code == SQLITE_CORRUPT)
        fail_damaged(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
    fail(database_message(code, path,
                          QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)),
                          DbFile::TextIndex));
}

// Every failure on the index file is an IndexError naming it.
struct Statement : zemlo::Statement {
    Statement(sqlite3 *db, const QString &path, const char *sql)
        : zemlo::Statement(db, path, sql, &fail_sql) {}
    Statement(sqlite3 *db, const QString &path, sqlite3_stmt *kept)
        : zemlo::Statement(db, path, kept, &fail_sql) {}
};

struct Transaction : zemlo::Transaction {
    Transaction(sqlite3 *db, const QString &path) : zemlo::Transaction(db, path, &fail_sql) {}
};

void exec(sqlite3 *db, const QString &path, const char *sql) {
    exec_sql(db, path, sql, &fail_sql);
}

qint64 pragma_value(sqlite3 *db, const QString &path, const char *sql) {
    return sql_value(db, path, sql, &fail_sql);
}

const char *const kSchema =
    "CREATE TABLE IF NOT EXISTS files (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
    "  size INTEGER NOT NULL, modified INTEGER NOT NULL, pages INTEGER NOT NULL DEFAULT 0, "
    "  failure TEXT, passing INTEGER NOT NULL DEFAULT 0, left_out INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS state (key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
    "CREATE VIRTUAL TABLE IF NOT EXISTS page_text USING fts5(text, tokenize = 'zemlo_nl');";

// A transaction that fails (a full disk, say) is rolled back and leaves no log behind, as a
// write-ahead log that cannot be copied back into a full disk's file would stay.
const char *const kJournalMode = "PRAGMA journal_mode = DELETE";

// Damage found cheaply: the first and the last rows of every table, the tree of each read from its
// root down, and FTS5's own records of the index.
void look_at_every_table(sqlite3 *db, const QString &path) {
    static const char *const probes[] = {
        "SELECT count(*) FROM files",
        "SELECT count(*) FROM state",
        "SELECT count(*) FROM page_text_data WHERE id IN (1, 10)",
        "SELECT (SELECT max(id) FROM page_text_data), (SELECT min(id) FROM page_text_docsize), "
        "  (SELECT max(id) FROM page_text_docsize), (SELECT min(id) FROM page_text_content), "
        "  (SELECT max(id) FROM page_text_content), (SELECT count(*) FROM page_text_config)",
        "SELECT segid FROM page_text_idx ORDER BY segid, term LIMIT 1",
        "SELECT segid FROM page_text_idx ORDER BY segid DESC, term DESC LIMIT 1",
    };
    for (const char *sql : probes)
        pragma_value(db, path, sql);
}

// The version of the word forms an index was made with; 0 before they were recorded.
qint64 word_forms_of(sqlite3 *db, const QString &path) {
    return pragma_value(db, path, "SELECT value FROM state WHERE key = 'word_forms'");
}

bool is_sqlite_file(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

qint64 first_rowid(qint64 file_id) {
    return file_id << kPageBits;
}

} // namespace

// The file names by id, read again when another connection (the builder's) wrote the file; and
// the index's own word forms, for the snippets.
struct TextIndex::Cache {
    qint64 data_version = -1;
    QHash<qint64, QString> names;
    QHash<QString, qint64> ids; // the same, by name
    WordForms forms;
    // Each page's length in tokens, as FTS5 keeps it, for the relevance; read with the names.
    // By rowid, which is the order FTS5 gives its rows in.
    std::vector<std::pair<qint64, int>> lengths;
    bool ranking = false; // zemlo_rank() and zemlo_collect() are there

    // What zemlo_collect() gathers: every page matching a query of one phrase, with the number
    // of times the phrase is on it, and the index's totals.
    struct Found {
        qint64 rowid;
        int frequency;
    };
    std::vector<Found> collected;
    bool collecting = false;
    qint64 total_rows = 0, total_tokens = 0;

    // The searches' statements, prepared once; finalized before the connection closes.
    std::map<std::string_view, sqlite3_stmt *> statements;

    sqlite3_stmt *prepared(sqlite3 *db, const QString &path, std::string_view sql) {
        sqlite3_stmt *&stmt = statements[sql];
        if (!stmt && sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                        &stmt, nullptr) != SQLITE_OK) {
            statements.erase(sql);
            fail_sql(path, db);
        }
        return stmt;
    }
    void finalize() {
        for (const auto &[sql, stmt] : statements)
            sqlite3_finalize(stmt);
        statements.clear();
    }
    // The page's length; `cursor` walks the lengths along with rowids that only grow.
    int length_of(qint64 rowid, size_t &cursor, int otherwise) const {
        while (cursor < lengths.size() && lengths[cursor].first < rowid)
            ++cursor;
        if (cursor < lengths.size() && lengths[cursor].first == rowid)
            return lengths[cursor].second;
        // Out of order after all: looked up.
        const auto at =
            std::lower_bound(lengths.begin(), lengths.end(), rowid,
                             [](const std::pair<qint64, int> &l, qint64 r) { return l.first < r; });
        if (at != lengths.end() && at->first == rowid) {
            cursor = size_t(at - lengths.begin());
            return at->second;
        }
        return otherwise;
    }
};

namespace {

// FTS5's bm25 (k1 1.2, b 0.75) of a query of several phrases, the same figures, but with each
// page's length from memory instead of a look-up per page. The pages holding each phrase are
// counted at the first row, as FTS5's own bm25 does. (A query of one phrase is ranked by
// zemlo_collect.)
struct RankQuery {
    double average_length = 1;
    std::vector<double> idf; // per phrase
    size_t cursor = 0;       // in the page lengths
};

constexpr double kK1 = 1.2, kB = 0.75;

// bm25 of one phrase without its weight; lower is more relevant.
double phrase_score(int frequency, int length, double average_length) {
    const double norm = kK1 * (1 - kB + kB * double(length) / average_length);
    return frequency * (kK1 + 1) / (frequency + norm);
}

// The weight of a phrase on `hits` of `rows` pages, as FTS5's bm25 gives it.
double phrase_weight(double rows, double hits) {
    const double idf = std::log((rows - hits + 0.5) / (hits + 0.5));
    return idf <= 0.0 ? 1e-6 : idf;
}

int phrase_frequency(const Fts5ExtensionApi *api, Fts5Context *fts, int phrase) {
    Fts5PhraseIter iter;
    int column = 0, offset = 0;
    int frequency = 0;
    if (api->xPhraseFirst(fts, phrase, &iter, &column, &offset) != SQLITE_OK) return 0;
    for (; column >= 0; api->xPhraseNext(fts, &iter, &column, &offset))
        ++frequency;
    return frequency;
}

// The index's pages and tokens; false, with the call's error set, when FTS5 cannot tell.
bool index_totals(const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *result,
                  sqlite3_int64 &rows, sqlite3_int64 &tokens) {
    if (api->xRowCount(fts, &rows) == SQLITE_OK &&
        api->xColumnTotalSize(fts, -1, &tokens) == SQLITE_OK)
        return true;
    sqlite3_result_error(result, "zemlo: no totals", -1);
    return false;
}

void rank_function(const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *result, int,
                   sqlite3_value **) {
    auto *cache = static_cast<TextIndex::Cache *>(api->xUserData(fts));
    auto *query = static_cast<RankQuery *>(api->xGetAuxdata(fts, 0));
    const int phrases = api->xPhraseCount(fts);
    if (!query) {
        auto made = std::make_unique<RankQuery>();
        sqlite3_int64 rows = 0, tokens = 0;
        if (!index_totals(api, fts, result, rows, tokens)) return;
        made->average_length = rows > 0 ? std::max(1.0, double(tokens) / double(rows)) : 1.0;
        for (int p = 0; p < phrases; ++p) {
            sqlite3_int64 hits = 0;
            api->xQueryPhrase(fts, p, &hits,
                              [](const Fts5ExtensionApi *, Fts5Context *, void *count) {
                                  ++*static_cast<sqlite3_int64 *>(count);
                                  return SQLITE_OK;
                              });
            made->idf.push_back(phrase_weight(double(rows), double(hits)));
        }
        query = made.get();
        if (api->xSetAuxdata(fts, made.release(),
                             [](void *p) { delete static_cast<RankQuery *>(p); }) != SQLITE_OK) {
            sqlite3_result_error(result, "zemlo_rank: no memory", -1);
            return;
        }
    }
    const int length =
        cache->length_of(api->xRowid(fts), query->cursor, int(query->average_length));
    double score = 0;
    for (int p = 0; p < phrases; ++p) {
        const double weight = query->idf[size_t(p)];
        score +=
            weight * phrase_score(phrase_frequency(api, fts, p), length, query->average_length);
    }
    sqlite3_result_double(result, -score);
}

// Called on the first page a query of one phrase matches: walks every page the phrase is on, in
// one go, which costs far less than a call for each. Answers 0 for a query of more phrases.
void collect_function(const Fts5ExtensionApi *api, Fts5Context *fts, sqlite3_context *result, int,
                      sqlite3_value **) {
    auto *cache = static_cast<TextIndex::Cache *>(api->xUserData(fts));
    if (!cache->collecting || api->xPhraseCount(fts) != 1) {
        sqlite3_result_int(result, 0);
        return;
    }
    sqlite3_int64 rows = 0, tokens = 0;
    if (!index_totals(api, fts, result, rows, tokens)) return;
    cache->total_rows = rows;
    cache->total_tokens = tokens;
    cache->collected.clear();
    const int rc = api->xQueryPhrase(
        fts, 0, cache, [](const Fts5ExtensionApi *api, Fts5Context *page, void *user) {
            auto *c = static_cast<TextIndex::Cache *>(user);
            c->collected.push_back({api->xRowid(page), phrase_frequency(api, page, 0)});
            return SQLITE_OK;
        });
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(result, rc);
        return;
    }
    sqlite3_result_int(result, 1);
}

// The index's tokenizer and its ranking functions; none when the library lacks FTS5.
void load_functions(sqlite3 *db, TextIndex::Cache *cache) {
    fts5_api *api = fts5_of(db);
    if (!api) return;
    cache->ranking =
        api->xCreateFunction(api, "zemlo_rank", cache, rank_function, nullptr) == SQLITE_OK &&
        api->xCreateFunction(api, "zemlo_collect", cache, collect_function, nullptr) == SQLITE_OK;
}

} // namespace

TextIndex::TextIndex(const QString &path) : path_(path), cache_(std::make_unique<Cache>()) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        fail(QCoreApplication::translate("TextIndex", "De tekstindex \"%1\" is geen bestand.")
                 .arg(QDir::toNativeSeparators(path)));
    const bool fresh = !info.exists() || info.size() == 0;
    if (!fresh && !is_sqlite_file(path)) fail_not_an_index(path);
    if (fresh && !QDir().mkpath(info.absolutePath()))
        fail(QCoreApplication::translate("TextIndex",
                                         "De map van de tekstindex \"%1\" kan niet gemaakt worden.")
                 .arg(QDir::toNativeSeparators(path)));
    // A connection is only ever used by the thread that made it: no locking on each call.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (fresh ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                : QCoreApplication::translate("TextIndex", "geen geheugen");
        sqlite3_close(db_);
        db_ = nullptr;
        fail(QCoreApplication::translate("TextIndex",
                                         "De tekstindex \"%1\" kan niet geopend worden: %2")
                 .arg(QDir::toNativeSeparators(path), why));
    }
    try {
        sqlite3_extended_result_codes(db_, 0);
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        register_word_forms(db_);
        // Another program's database holds none of our tables, or has its own id.
        const qint64 application = pragma_value(db_, path_, "PRAGMA application_id");
        const qint64 version = pragma_value(db_, path_, "PRAGMA user_version");
        const qint64 tables =
            pragma_value(db_, path_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'");
        if (tables == 0 && application == 0 && version == 0) {
            // Empty: made ours. Two openers at once both get here; the lock and the IF NOT
            // EXISTS let the second find the first one's tables.
            exec(db_, path_, kJournalMode);
            Transaction t(db_, path_);
            exec(db_, path_, kSchema);
            exec(db_, path_,
                 QStringLiteral("INSERT OR REPLACE INTO state (key, value) VALUES ('word_forms', "
                                "%1); PRAGMA application_id = %2; PRAGMA user_version = %3")
                     .arg(kWordFormsVersion)
                     .arg(kApplicationId)
                     .arg(kSchemaVersion)
                     .toUtf8()
                     .constData());
            t.commit();
        } else {
            if (application != kApplicationId) fail_not_an_index(path_);
            if (version > kSchemaVersion)
                fail(QCoreApplication::translate(
                         "TextIndex",
                         "De tekstindex \"%1\" is gemaakt door een nieuwere versie van "
                         "Zemlo Index.")
                         .arg(QDir::toNativeSeparators(path_)));
            if (version < 1 ||
                pragma_value(db_, path_,
                             "SELECT count(*) FROM sqlite_schema WHERE name IN ('files', 'state', "
                             "'page_text')") != 3)
                fail_not_an_index(path_);
            exec(db_, path_, kJournalMode);
            // An index of other words than this version's would answer wrongly.
            if (version < kSchemaVersion || word_forms_of(db_, path_) != kWordFormsVersion)
                fail_outdated(path_);
            look_at_every_table(db_, path_);
        }
        exec(db_, path_, "PRAGMA synchronous = NORMAL");
        load_functions(db_, cache_.get());
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

TextIndex::~TextIndex() {
    cache_->finalize();
    sqlite3_close(db_);
}

bool TextIndex::is_built() const {
    Statement s(db_, path_, "SELECT value FROM state WHERE key = 'built'");
    return s.step() && s.integer(0) == 1;
}

void TextIndex::mark_built() {
    Statement(db_, path_, "INSERT OR REPLACE INTO state (key, value) VALUES ('built', 1)").run();
}

QVector<FileStamp> TextIndex::files() const {
    QVector<FileStamp> out;
    Statement s(db_, path_, "SELECT name, size, modified FROM files ORDER BY name");
    while (s.step())
        out.append({s.text(0), s.integer(1), s.integer(2)});
    return out;
}

QVector<KnownFile> TextIndex::known_files() const {
    QVector<KnownFile> out;
    Statement s(db_, path_,
                "SELECT name, size, modified, failure IS NOT NULL, passing, left_out FROM files "
                "ORDER BY name");
    while (s.step())
        out.append({{s.text(0), s.integer(1), s.integer(2)},
                    s.integer(3) != 0,
                    s.integer(4) != 0,
                    s.integer(5) != 0});
    return out;
}

IndexCounts TextIndex::counts() const {
    Statement s(db_, path_,
                "SELECT count(*) FILTER (WHERE pages > 0), count(*) FILTER (WHERE failure IS NOT "
                "NULL) FROM files");
    IndexCounts counts;
    if (s.step()) {
        counts.searchable = int(s.integer(0));
        counts.failed = int(s.integer(1));
    }
    return counts;
}

QVector<FailedFile> TextIndex::failed_files() const {
    QVector<FailedFile> out;
    Statement s(db_, path_,
                "SELECT name, failure FROM files WHERE failure IS NOT NULL ORDER BY name");
    while (s.step())
        out.append({s.text(0), s.text(1)});
    return out;
}

namespace {

// The file's row, made when new, its pages gone; returns its id.
qint64 clear_file(sqlite3 *db, const QString &path, const FileStamp &file) {
    Statement find(db, path, "SELECT id FROM files WHERE name = ?");
    find.text(1, file.name);
    qint64 id = 0;
    if (find.step()) {
        id = find.integer(0);
        Statement remove(db, path, "DELETE FROM page_text WHERE rowid BETWEEN ? AND ?");
        remove.integer(1, first_rowid(id)).integer(2, first_rowid(id) | kPageMask).run();
    } else {
        Statement add(db, path, "INSERT INTO files (name, size, modified) VALUES (?, ?, ?)");
        add.text(1, file.name).integer(2, file.size).integer(3, file.modified).run();
        id = sqlite3_last_insert_rowid(db);
    }
    return id;
}

} // namespace

void TextIndex::store_pages(const FileStamp &file, const QVector<PageText> &pages) {
    Transaction t(db_, path_);
    const qint64 id = clear_file(db_, path_, file);
    Statement insert(db_, path_, "INSERT INTO page_text (rowid, text) VALUES (?, ?)");
    int count = 0;
    for (const PageText &page : pages) {
        if (page.page < 1 || page.page > kPageMask) continue;
        count = std::max(count, page.page);
        const QString text = clean_page_text(page.text);
        if (text.isEmpty()) continue; // a picture only: nothing to find
        insert.integer(1, first_rowid(id) | page.page).text(2, text).run();
    }
    Statement update(db_, path_,
                     "UPDATE files SET size = ?, modified = ?, pages = ?, failure = NULL, "
                     "passing = 0, left_out = 0 WHERE id = ?");
    update.integer(1, file.size).integer(2, file.modified).integer(3, count).integer(4, id).run();
    t.commit();
    cache_->data_version = -1;
}

void TextIndex::store_failure(const FileStamp &file, const QString &reason, bool passing) {
    Transaction t(db_, path_);
    // The pages it had stay searchable until a reading succeeds.
    Statement add(db_, path_,
                  "INSERT OR IGNORE INTO files (name, size, modified) VALUES (?, ?, ?)");
    add.text(1, file.name).integer(2, file.size).integer(3, file.modified).run();
    Statement update(db_, path_,
                     "UPDATE files SET size = ?, modified = ?, failure = ?, passing = ?, "
                     "left_out = 0 WHERE name = ?");
    update.integer(1, file.size)
        .integer(2, file.modified)
        .text(3, reason)
        .integer(4, passing ? 1 : 0)
        .text(5, file.name)
        .run();
    t.commit();
    cache_->data_version = -1;
}

void TextIndex::store_left_out(const QVector<FailedFile> &left_out) {
    Transaction t(db_, path_);
    for (const FailedFile &f : left_out) {
        Statement add(db_, path_,
                      "INSERT OR IGNORE INTO files (name, size, modified) VALUES (?, 0, 0)");
        add.text(1, f.name).run();
        Statement update(db_, path_,
                         "UPDATE files SET failure = ?, passing = 0, left_out = 1 WHERE name = ?");
        update.text(1, f.reason).text(2, f.name).run();
    }
    t.commit();
    cache_->data_version = -1;
}

void TextIndex::remove_file(const QString &name) {
    Transaction t(db_, path_);
    Statement find(db_, path_, "SELECT id FROM files WHERE name = ?");
    find.text(1, name);
    if (find.step()) {
        const qint64 id = find.integer(0);
        Statement pages(db_, path_, "DELETE FROM page_text WHERE rowid BETWEEN ? AND ?");
        pages.integer(1, first_rowid(id)).integer(2, first_rowid(id) | kPageMask).run();
        Statement row(db_, path_, "DELETE FROM files WHERE id = ?");
        row.integer(1, id).run();
    }
    t.commit();
    cache_->data_version = -1;
}

void TextIndex::start_over(const QString &path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        fail(QCoreApplication::translate("TextIndex", "De tekstindex \"%1\" is geen bestand.")
                 .arg(QDir::toNativeSeparators(path)));
    for (const char *ending : {"", "-wal", "-shm", "-journal"}) {
        const QString file = path + QLatin1String(ending);
        if (QFileInfo(file).isFile() && !QFile::remove(file))
            fail(QCoreApplication::translate("TextIndex",
                                             "De tekstindex \"%1\" kan niet verwijderd worden.")
                     .arg(QDir::toNativeSeparators(file)));
    }
    TextIndex fresh(path);
}

// --- searching ------------------------------------------------------------------------------

namespace {

struct Candidate {
    qint64 rowid;
    double rank;
    int position; // of the file in the order asked for; INT_MAX when not in it
};

// One snapshot for every statement of a search, and its locks taken once; the file names and
// page lengths read again when another connection (the builder's) wrote the index.
class ReadSnapshot {
  public:
    ReadSnapshot(sqlite3 *db, const QString &path, TextIndex::Cache &cache)
        : db_(db), path_(path), cache_(cache), end_(kept("COMMIT")) {
        Statement(db_, path_, kept("BEGIN")).run();
        try {
            Statement data_version(db_, path_, kept("PRAGMA data_version"));
            const qint64 version = data_version.step() ? data_version.integer(0) : -1;
            if (version != cache_.data_version) {
                read_names();
                cache_.data_version = version;
            }
        } catch (...) {
            end(); // the next search begins its own
            throw;
        }
    }
    ~ReadSnapshot() { end(); }
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    sqlite3_stmt *kept(std::string_view sql) { return cache_.prepared(db_, path_, sql); }

  private:
    void end() {
        sqlite3_step(end_);
        sqlite3_reset(end_);
    }
    void read_names() {
        cache_.names.clear();
        cache_.ids.clear();
        cache_.lengths.clear();
        cache_.data_version = -1;
        Statement s(db_, path_, "SELECT id, name FROM files");
        while (s.step()) {
            cache_.names.insert(s.integer(0), s.text(1));
            cache_.ids.insert(s.text(1), s.integer(0));
        }
        if (!cache_.ranking) return;
        // One varint a column, and there is one column.
        Statement sizes(db_, path_, "SELECT id, sz FROM page_text_docsize ORDER BY id");
        while (sizes.step()) {
            const QByteArray sz = sizes.raw_bytes(1);
            quint64 value = 0;
            for (qsizetype i = 0; i < sz.size() && i < 9; ++i) {
                const quint8 byte = quint8(sz[i]);
                if (i == 8) {
                    value = (value << 8) | byte;
                    break;
                }
                value = (value << 7) | (byte & 0x7F);
                if (!(byte & 0x80)) break;
            }
            cache_.lengths.emplace_back(sizes.integer(0), int(std::min<quint64>(value, INT_MAX)));
        }
    }

    sqlite3 *db_;
    const QString &path_;
    TextIndex::Cache &cache_;
    sqlite3_stmt *end_;
};

// The snippets of hits[from, to) that have none, from the pages as the index holds them now.
void fill_snippets(sqlite3 *db, const QString &path, ReadSnapshot &read, TextIndex::Cache &cache,
                   const QString &expression, QVector<Hit> &hits, qsizetype from, qsizetype to) {
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, hits.size());
    if (from >= to) return;
    const QHash<QString, qint64> &ids = cache.ids;
    const WordMarks marks(cache.forms, expression);
    if (marks.valid()) {
        Statement content(db, path, read.kept("SELECT c0 FROM page_text_content WHERE id = ?"));
        for (qsizetype i = from; i < to; ++i) {
            Hit &hit = hits[i];
            const auto id = ids.constFind(hit.file);
            if (!hit.snippet.isNull()) continue;
            if (id != ids.cend()) {
                content.integer(1, first_rowid(*id) | hit.page);
                if (content.step()) hit.snippet = marks.snippet(content.raw_bytes(0));
                content.reset();
            }
            if (hit.snippet.isNull()) hit.snippet = QLatin1String(""); // asked once
        }
        return;
    }
    Statement fallback(db, path,
                       "SELECT snippet(page_text, 0, char(1), char(2), '\u2026', 24) FROM "
                       "page_text WHERE page_text MATCH ? AND rowid BETWEEN ?2 AND ?2");
    for (qsizetype i = from; i < to; ++i) {
        Hit &hit = hits[i];
        const auto id = ids.constFind(hit.file);
        if (!hit.snippet.isNull()) continue;
        if (id != ids.cend()) {
            fallback.text(1, expression).integer(2, first_rowid(*id) | hit.page);
            if (fallback.step()) hit.snippet = fallback.text(0);
            fallback.reset();
        }
        if (hit.snippet.isNull()) hit.snippet = QLatin1String("");
    }
}

} // namespace

SearchResult TextIndex::search(const FtsQuery &query, const SearchOptions &options) const {
    SearchResult result;
    if (query.expression.isEmpty()) return result;
    ReadSnapshot read(db_, path_, *cache_);
    const auto kept = [&read](std::string_view sql) { return read.kept(sql); };

    const bool by_rank = options.file_order.isEmpty();
    std::vector<Candidate> found;
    bool collected = false;
    if (by_rank && cache_->ranking) {
        // A query of one phrase: its pages and their relevance in one call.
        Statement collect(db_, path_,
                          kept("SELECT zemlo_collect(page_text) FROM page_text WHERE page_text "
                               "MATCH ? LIMIT 1"));
        collect.text(1, query.expression);
        cache_->collecting = true;
        cache_->collected.clear();
        try {
            collected = !collect.step() || collect.integer(0) == 1;
        } catch (...) {
            cache_->collecting = false;
            throw;
        }
        cache_->collecting = false;
        if (collected && !cache_->collected.empty()) {
            const double rows = double(std::max<qint64>(cache_->total_rows, 1));
            const double average = std::max(1.0, double(cache_->total_tokens) / rows);
            const double weight = phrase_weight(rows, double(cache_->collected.size()));
            found.reserve(cache_->collected.size());
            size_t cursor = 0;
            for (const Cache::Found &f : cache_->collected) {
                const int length = cache_->length_of(f.rowid, cursor, int(average));
                found.push_back(
                    {f.rowid, -weight * phrase_score(f.frequency, length, average), INT_MAX});
            }
        }
        cache_->collected = {};
    }
    if (!collected) {
        // One pass over every matching page: the order of the pages, and their relevance.
        Statement match(db_, path_,
                        kept(!by_rank ? "SELECT rowid FROM page_text WHERE page_text MATCH ? "
                                        "ORDER BY rowid"
                             : cache_->ranking ? "SELECT rowid, zemlo_rank(page_text) FROM "
                                                 "page_text WHERE page_text MATCH ? ORDER BY rowid"
                                               : "SELECT rowid, bm25(page_text) FROM page_text "
                                                 "WHERE page_text MATCH ? ORDER BY rowid"));
        match.text(1, query.expression);
        while (match.step())
            found.push_back({match.integer(0), by_rank ? match.real(1) : 0.0, INT_MAX});
    }
    // The counts, and each file's place in the order asked for.
    result.hit_count = int(found.size());
    qint64 last_file = -1;
    int position = INT_MAX;
    for (Candidate &c : found) {
        const qint64 file = c.rowid >> kPageBits;
        if (file != last_file) {
            ++result.file_count;
            last_file = file;
            if (!by_rank) position = options.file_order.value(cache_->names.value(file), INT_MAX);
        }
        c.position = position;
    }

    const auto by_relevance = [](const Candidate &a, const Candidate &b) {
        return a.rank != b.rank ? a.rank < b.rank : a.rowid < b.rowid;
    };
    const auto by_files = [this](const Candidate &a, const Candidate &b) {
        if (a.position != b.position) return a.position < b.position;
        const qint64 fa = a.rowid >> kPageBits, fb = b.rowid >> kPageBits;
        if (fa != fb && a.position == INT_MAX) {
            // Files not in the order come last, by name.
            const QString &na = cache_->names[fa], &nb = cache_->names[fb];
            if (na != nb) return na < nb;
        }
        return a.rowid < b.rowid;
    };
    const size_t shown = size_t(std::clamp<qint64>(options.limit, 0, qint64(found.size())));
    const auto first = [&](const auto &before) {
        if (shown < found.size())
            std::nth_element(found.begin(), found.begin() + shown, found.end(), before);
        std::sort(found.begin(), found.begin() + shown, before);
    };
    if (by_rank)
        first(by_relevance);
    else
        first(by_files);

    result.hits.reserve(qsizetype(shown));
    for (size_t i = 0; i < shown; ++i) {
        const Candidate &c = found[i];
        Hit hit;
        hit.file = cache_->names.value(c.rowid >> kPageBits);
        hit.page = int(c.rowid & kPageMask);
        hit.rank = c.rank;
        result.hits.append(hit);
    }
    // Snippets for the first hits only: the rest get theirs as they are shown.
    fill_snippets(db_, path_, read, *cache_, query.expression, result.hits, 0, options.snippets);
    return result;
}

void TextIndex::add_snippets(const FtsQuery &query, QVector<Hit> &hits, qsizetype from,
                             qsizetype to) const {
    if (query.expression.isEmpty()) return;
    ReadSnapshot read(db_, path_, *cache_);
    fill_snippets(db_, path_, read, *cache_, query.expression, hits, from, to);
}

} // namespace zemlo::fulltext
