// The text reader's answers and the typed search: arbitrary bytes fed to the answer decoder, in
// pieces, are accepted as whole answers that encode back to the same bytes or rejected for good,
// never read past; the same bytes as an answer of form fields give fields on their pages, within
// the pictures' budget, or nothing; the same bytes typed as a search give an FTS5 query that an
// FTS5 table accepts (no SQL error), or a message and no query; and a page's text cleaned holds no
// control characters and stays as it is when cleaned again.
#include <sqlite3.h>

#include "fulltext/form_fields.h"
#include "fulltext/page_text.h"
#include "fulltext/text_index.h"
#include "fuzz_input.h"

using namespace zemlo::fulltext;

namespace {

sqlite3 *fts_table() {
    static sqlite3 *db = [] {
        sqlite3 *made = nullptr;
        FUZZ_CHECK(sqlite3_open(":memory:", &made) == SQLITE_OK);
        FUZZ_CHECK(sqlite3_exec(made,
                                "CREATE VIRTUAL TABLE t USING fts5(text, tokenize = 'unicode61 "
                                "remove_diacritics 2'); INSERT INTO t VALUES ('near or and not "
                                "caf\xC3\xA9 licht'), ('een \"twee\" drie');",
                                nullptr, nullptr, nullptr) == SQLITE_OK);
        return made;
    }();
    return db;
}

void check_answers(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Pieces as a pipe might hand them over: the first byte sets their size.
    const qsizetype piece = size > 0 ? 1 + data[0] % 64 : 1;
    AnswerDecoder decoder;
    QByteArray accepted;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        decoder.feed(bytes.mid(at, piece));
        while (std::optional<PdfText> answer = decoder.next()) {
            FUZZ_CHECK((answer->problem == TextProblem::None) != answer->pages.isEmpty());
            for (qsizetype p = 0; p < answer->pages.size(); ++p)
                FUZZ_CHECK(answer->pages[p].page == p + 1);
            accepted += encode_answer(*answer);
        }
        FUZZ_CHECK(decoder.pending() >= 0 && decoder.pending() <= bytes.size());
    }
    // What was accepted is the stream's beginning, unless text that is no UTF-8 was mended.
    if (!decoder.broken() && accepted.size() + decoder.pending() == bytes.size()) {
        AnswerDecoder again;
        again.feed(accepted);
        while (again.next()) {
        }
        FUZZ_CHECK(!again.broken() && again.pending() == 0);
    }
    if (decoder.broken()) {
        decoder.feed(encode_answer(PdfText{TextProblem::Damaged, {}}));
        FUZZ_CHECK(!decoder.next());
    }
    if (size >= 4) decode_answer_body(bytes.constData() + 4, bytes.size() - 4);
}

void check_fields(const uint8_t *data, size_t size) {
    const std::optional<QVector<FieldPicture>> fields =
        decode_fields_body(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!fields) return;
    qint64 pixels = 0;
    for (const FieldPicture &field : *fields) {
        FUZZ_CHECK(!field.picture.isNull() && !field.place.isEmpty());
        FUZZ_CHECK(field.place.left() >= 0 && field.place.top() >= 0 &&
                   field.place.right() <= 1 + 1e-9 && field.place.bottom() <= 1 + 1e-9);
        pixels += qint64(field.picture.width()) * field.picture.height();
    }
    FUZZ_CHECK(pixels <= kFieldPixels);
    const QByteArray again = encode_fields(*fields);
    const auto decoded = decode_fields_body(again.constData() + 4, again.size() - 4);
    FUZZ_CHECK(decoded && decoded->size() == fields->size());
}

void check_query(const QString &typed) {
    const FtsQuery query = fts_query(typed);
    FUZZ_CHECK(query.expression.isEmpty() != query.problem.isEmpty());
    if (query.expression.isEmpty()) return;
    sqlite3 *db = fts_table();
    sqlite3_stmt *stmt = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE t MATCH ?", -1, &stmt, nullptr) ==
               SQLITE_OK);
    const QByteArray expression = query.expression.toUtf8();
    sqlite3_bind_text(stmt, 1, expression.constData(), int(expression.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        std::fprintf(stderr, "FTS5 refused %s: %s\n", expression.constData(), sqlite3_errmsg(db));
    FUZZ_CHECK(rc == SQLITE_DONE);
    sqlite3_finalize(stmt);
}

void check_cleaning(const QString &raw) {
    const QString clean = clean_page_text(raw);
    for (const QChar c : clean)
        FUZZ_CHECK(c.category() != QChar::Other_Control && c != QChar(kMarkStart));
    FUZZ_CHECK(!clean.startsWith(u' ') && !clean.endsWith(u' '));
    FUZZ_CHECK(clean_page_text(clean) == clean);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    check_answers(data, size);
    check_fields(data, size);
    const QString typed = fuzz_parts(data, size, 1)[0];
    check_query(typed);
    // UTF-8 cannot carry half a pair or PDFium's U+FFFE mark: bytes 3 and 4 stand for them.
    QString raw = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    raw.replace(QChar(3), QChar(0xD83D)).replace(QChar(4), QChar(0xFFFE));
    check_cleaning(raw);
    return 0;
}
