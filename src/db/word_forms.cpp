/*
 * Provides an FTS5 tokenizer that stems Dutch words, and WordForms, which runs the same tokenizer
 * outside a table. Text passes through unicode61, which splits and folds it, and each word then
 * reaches each_word, which hands on the stem, the word behind kExactMark, or both. Documents get
 * both, so that a query can look for either. WordForms registers the tokenizer on a connection in
 * memory and keeps one instance until it is destroyed.
 */
#include "db/word_forms.h"

#include <libstemmer.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace zemlo {

// FTS5 hands out its API through SQL: the function fts5() writes it to the pointer bound here. The
// result is null when the connection has no FTS5, as the prepare then fails.
fts5_api *fts5_of(sqlite3 *db) {
    fts5_api *api = nullptr;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
    sqlite3_bind_pointer(stmt, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return api;
}

namespace {

// One tokenizer: unicode61 folding the words, Snowball stemming them.
struct Forms {
    fts5_tokenizer unicode61{};
    Fts5Tokenizer *words = nullptr;
    sb_stemmer *stemmer = nullptr;
    // Reused for every word, as is the stemmer's own output, so one Forms can't serve two threads
    // at once.
    std::string buffer; // a token behind kExactMark

    ~Forms() {
        if (words) unicode61.xDelete(words);
        if (stemmer) sb_stemmer_delete(stemmer);
    }
};

// `context` is the API pointer that register_word_forms passed along. On an early return the
// unique_ptr frees what was made so far; on success FTS5 holds the object until it calls destroy.
int create(void *context, const char **, int, Fts5Tokenizer **out) {
    auto *api = static_cast<fts5_api *>(context);
    auto forms = std::make_unique<Forms>();
    void *unicode_context = nullptr;
    int rc = api->xFindTokenizer(api, "unicode61", &unicode_context, &forms->unicode61);
    if (rc != SQLITE_OK) return rc;
    const char *arguments[] = {"remove_diacritics", "2"};
    rc = forms->unicode61.xCreate(unicode_context, arguments, 2, &forms->words);
    if (rc != SQLITE_OK) {
        // Nothing was created, so ~Forms must not pass this to xDelete.
        forms->words = nullptr;
        return rc;
    }
    forms->stemmer = sb_stemmer_new("dutch", "UTF_8");
    if (!forms->stemmer) return SQLITE_NOMEM;
    *out = reinterpret_cast<Fts5Tokenizer *>(forms.release());
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer *tokenizer) {
    delete reinterpret_cast<Forms *>(tokenizer);
}

// Travels through unicode61 as its context pointer and lives for one tokenize call. `document` and
// `as_written` are never both true.
struct Call {
    Forms *forms;
    void *context;
    int (*token)(void *, int, const char *, int, int, int);
    bool document, as_written;
};

// For the document word "fietsen" this emits the stem "fiets" and then the mark followed by
// "fietsen". A query gets one of the two: the stem, or the marked word when as_written is set. If
// stemming fails, the folded word takes the stem's place.
int each_word(void *c, int, const char *word, int size, int start, int end) {
    Call &call = *static_cast<Call *>(c);
    Forms &forms = *call.forms;
    if (!call.as_written) {
        const sb_symbol *stem =
            sb_stemmer_stem(forms.stemmer, reinterpret_cast<const sb_symbol *>(word), size);
        const int rc = stem ? call.token(call.context, 0, reinterpret_cast<const char *>(stem),
                                         sb_stemmer_length(forms.stemmer), start, end)
                            : call.token(call.context, 0, word, size, start, end);
        // A result other than SQLITE_OK is passed back at once, so that the receiver can stop the
        // tokenizing.
        if (rc != SQLITE_OK || !call.document) return rc;
    }
    forms.buffer.assign(1, kExactMark);
    forms.buffer.append(word, size_t(size));
    // COLOCATED puts the marked word at the same position as its stem, so a document's word
    // positions aren't shifted and phrases still match. In a query it is the sole token and takes
    // a position of its own.
    return call.token(call.context, call.document ? FTS5_TOKEN_COLOCATED : 0, forms.buffer.data(),
                      int(forms.buffer.size()), start, end);
}

int tokenize(Fts5Tokenizer *tokenizer, void *context, int flags, const char *text, int size,
             int (*token)(void *, int, const char *, int, int, int)) {
    auto *forms = reinterpret_cast<Forms *>(tokenizer);
    // A query's words are stemmed unless written behind the mark, or the start of words.
    const bool query = (flags & FTS5_TOKENIZE_QUERY) != 0;
    // The start of a word isn't a whole word, so stemming could cut off letters the user typed; it
    // is compared with the marked words instead. The size is tested before the first byte is read.
    const bool as_written =
        query && ((flags & FTS5_TOKENIZE_PREFIX) != 0 || (size > 0 && text[0] == kExactMark));
    Call call{forms, context, token, !query, as_written};
    return forms->unicode61.xTokenize(forms->words, &call, flags, text, size, each_word);
}

} // namespace

bool register_word_forms(sqlite3 *db) {
    fts5_api *api = fts5_of(db);
    if (!api) return false;
    fts5_tokenizer tokenizer{create, destroy, tokenize};
    // The API pointer is passed twice: once for the call itself, once as the context that create()
    // receives.
    return api->xCreateTokenizer(api, kWordFormsTokenizer, api, &tokenizer, nullptr) == SQLITE_OK;
}

struct WordForms::Private {
    sqlite3 *db = nullptr;
    fts5_tokenizer methods{};
    Fts5Tokenizer *tokenizer = nullptr;
};

// Failure doesn't throw: the tokenizer stays null, valid() gives false and tokenize does nothing.
// NOMUTEX leaves out SQLite's own locking, so an instance may be used by one thread at a time.
WordForms::WordForms() : d(std::make_unique<Private>()) {
    // A connection of its own only lends FTS5's tokenizers.
    if (sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        !register_word_forms(d->db))
        return;
    fts5_api *api = fts5_of(d->db);
    void *context = nullptr;
    if (!api || api->xFindTokenizer(api, kWordFormsTokenizer, &context, &d->methods) != SQLITE_OK ||
        d->methods.xCreate(context, nullptr, 0, &d->tokenizer) != SQLITE_OK)
        d->tokenizer = nullptr;
}

WordForms::~WordForms() {
    // Before the connection is closed, as the tokenizer and its methods come from there.
    if (d->tokenizer) d->methods.xDelete(d->tokenizer);
    sqlite3_close(d->db);
}

bool WordForms::valid() const {
    return d->tokenizer != nullptr;
}

void WordForms::tokenize(const QByteArray &utf8, Mode mode, const Sink &sink) const {
    if (!d->tokenizer) return;
    const int flags = mode == Mode::Document ? FTS5_TOKENIZE_DOCUMENT
                      : mode == Mode::Prefix ? FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX
                                             : FTS5_TOKENIZE_QUERY;
    // The sink travels as the void pointer, since FTS5 takes a plain function and a lambda that
    // captures can't become one. The token isn't copied, so a sink that keeps it has to copy it.
    // Start and end are byte offsets in `utf8`, and a sink that returns false ends the run through
    // SQLITE_DONE.
    d->methods.xTokenize(
        d->tokenizer, const_cast<Sink *>(&sink), flags, utf8.constData(), int(utf8.size()),
        [](void *s, int token_flags, const char *token, int size, int start, int end) {
            const Sink &to = *static_cast<const Sink *>(s);
            return to(QByteArray::fromRawData(token, size), start, end,
                      (token_flags & FTS5_TOKEN_COLOCATED) != 0)
                       ? SQLITE_OK
                       : SQLITE_DONE;
        });
}

} // namespace zemlo
