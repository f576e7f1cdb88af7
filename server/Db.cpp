/*
 * Wraps SQLite's C calls so that results come back as C++ values and failed binds, steps and opens
 * are thrown as DbError. Db::prepare hands out one cached statement per SQL text; a Query borrows
 * it, binds values, steps through the rows and resets it when it ends. Transaction runs its BEGIN,
 * COMMIT and ROLLBACK through that same path. Because the cache owns the statements, each Query
 * must end before its Db does.
 */
#include "server/Db.h"

#include <algorithm>

namespace qserver {

// The statement is reset, not finalized, since the cache keeps it for the next use. A moved-from
// Query holds null and leaves it alone.
Query::~Query() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void Query::check(int rc) const {
    if (rc != SQLITE_OK) throw DbError(sqlite3_errmsg(db_));
}

void Query::bindOne(int index, int value) {
    check(sqlite3_bind_int64(stmt_, index, value));
}
void Query::bindOne(int index, int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
}
void Query::bindOne(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
}
void Query::bindOne(int index, bool value) {
    check(sqlite3_bind_int(stmt_, index, value ? 1 : 0));
}
// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer need not
// outlive the bind.
void Query::bindOne(int index, std::string_view value) {
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
}
void Query::bindOne(int index, std::nullptr_t) {
    check(sqlite3_bind_null(stmt_, index));
}
void Query::bindOne(int index, Blob value) {
    check(sqlite3_bind_blob(stmt_, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                            SQLITE_TRANSIENT));
}

bool Query::next() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(sqlite3_errmsg(db_));
}

int64_t Query::i64(int col) const {
    return sqlite3_column_int64(stmt_, col);
}
double Query::f64(int col) const {
    return sqlite3_column_double(stmt_, col);
}
bool Query::isNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

// The text is fetched before its size, because fetching may convert the value and change its byte
// count. NULL reads as an empty string; optText tells the two apart.
std::string Query::text(int col) const {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    if (!p) return {};
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

std::string_view Query::textView(int col) const {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    if (!p) return {};
    return std::string_view(reinterpret_cast<const char*>(p),
                            static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

std::string Query::blob(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    if (!p) return {};
    return std::string(static_cast<const char*>(p),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

std::optional<int64_t> Query::optI64(int col) const {
    if (isNull(col)) return std::nullopt;
    return i64(col);
}

std::optional<std::string> Query::optText(int col) const {
    if (isNull(col)) return std::nullopt;
    return text(col);
}

Db::~Db() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    if (db_) sqlite3_close(db_);
}

void Db::open(const std::string& path, bool durable) {
    // One thread uses a connection at a time, so SQLite's own mutex is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "cannot open database";
        throw DbError(message);
    }
    // A statement that meets another connection's lock retries for up to 5 seconds before it
    // fails.
    sqlite3_busy_timeout(db_, 5000);
    execScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
    execScript(durable ? "PRAGMA synchronous = NORMAL;" : "PRAGMA synchronous = OFF;");
}

void Db::setQueryOnly(bool on) {
    if (queryOnly_ == static_cast<int>(on)) return;
    execScript(on ? "PRAGMA query_only = 1;" : "PRAGMA query_only = 0;");
    queryOnly_ = on;
}

void Db::execScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw DbError(message);
    }
}

std::string Db::blobPiece(const char* table, const char* column, int64_t rowid, size_t offset,
                          size_t length) {
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(db_, "main", table, column, rowid, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return {};
    }
    const size_t size = static_cast<size_t>(sqlite3_blob_bytes(blob));
    std::string piece;
    if (offset < size) {
        // The piece is cut at the end of the value: with size 10, offset 8 and length 5, it is
        // min(5, 2) = 2 bytes.
        piece.resize(std::min(length, size - offset));
        if (sqlite3_blob_read(blob, piece.data(), static_cast<int>(piece.size()),
                              static_cast<int>(offset)) != SQLITE_OK) {
            piece.clear();
        }
    }
    sqlite3_blob_close(blob);
    return piece;
}

// Two live queries with the same SQL text would share one statement and disturb each other's rows,
// so finish one before starting the next.
sqlite3_stmt* Db::prepare(const char* sql) {
    auto it = cache_.find(std::string_view(sql));
    if (it != cache_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        throw DbError(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    }
    cache_.emplace(sql, stmt);
    return stmt;
}

Transaction::Transaction(Db& db, const char* begin) : db_(db) {
    db_.run(begin);
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.run("ROLLBACK");
        } catch (const DbError&) {
            // The connection already rolled back (for example after a constraint failure).
        }
    }
}

void Transaction::commit() {
    db_.run("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still tries to roll back.
    done_ = true;
}

}  // namespace qserver
