#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qserver {

// A failure of SQLite itself (not of the caller's input).
class DbError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Bytes bound as a BLOB rather than as text.
struct Blob {
    std::string_view bytes;
};

// One execution of a cached prepared statement. Values are only ever bound, never spliced
// into the SQL text. The statement is reset when the query goes out of scope.
class Query {
  public:
    Query(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query(Query&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
    ~Query();

    template <class... Args>
    Query& bindAll(const Args&... args) {
        int index = 1;
        (bindOne(index++, args), ...);
        return *this;
    }

    // Steps once; true while a row is available.
    bool next();

    int64_t i64(int col) const;
    double f64(int col) const;
    std::string text(int col) const;
    // The text in place, valid until the next step or the end of the query.
    std::string_view textView(int col) const;
    std::string blob(int col) const;
    bool isNull(int col) const;
    std::optional<int64_t> optI64(int col) const;
    std::optional<std::string> optText(int col) const;

  private:
    void bindOne(int index, int value);
    void bindOne(int index, int64_t value);
    void bindOne(int index, double value);
    void bindOne(int index, bool value);
    void bindOne(int index, std::string_view value);
    void bindOne(int index, const std::string& value) { bindOne(index, std::string_view(value)); }
    void bindOne(int index, const char* value) { bindOne(index, std::string_view(value)); }
    void bindOne(int index, std::nullptr_t);
    void bindOne(int index, Blob value);
    template <class T>
    void bindOne(int index, const std::optional<T>& value) {
        if (value) {
            bindOne(index, *value);
        } else {
            bindOne(index, nullptr);
        }
    }
    void check(int rc) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// One SQLite connection with a cache of prepared statements. Not thread-safe: one thread uses
// it at a time (Database hands each call a connection of its own).
class Db {
  public:
    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    // Opens the file in WAL mode; durable = false skips syncing (a throwaway file).
    void open(const std::string& path, bool durable = true);
    void execScript(const char* sql);
    // A connection that only reads refuses to write, so a call that writes by mistake fails
    // loudly instead of racing the writers.
    void setQueryOnly(bool on);

    template <class... Args>
    Query query(const char* sql, const Args&... args) {
        Query q(db_, prepare(sql));
        q.bindAll(args...);
        return q;
    }
    // Runs a statement that returns no rows.
    template <class... Args>
    void run(const char* sql, const Args&... args) {
        Query q = query(sql, args...);
        while (q.next()) {
        }
    }
    // First column of the first row, or nothing.
    template <class... Args>
    std::optional<int64_t> scalar(const char* sql, const Args&... args) {
        Query q = query(sql, args...);
        if (!q.next() || q.isNull(0)) return std::nullopt;
        return q.i64(0);
    }

    // Up to length bytes of a BLOB from offset on, read in place (the value is never copied
    // whole); empty past its end or when the row is gone.
    std::string blobPiece(const char* table, const char* column, int64_t rowid, size_t offset,
                          size_t length);

    int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int changes() const { return sqlite3_changes(db_); }

  private:
    sqlite3_stmt* prepare(const char* sql);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
    int queryOnly_ = -1;  // unknown
};

// Runs the body as one transaction: committed when it returns, rolled back when it throws.
class Transaction {
  public:
    explicit Transaction(Db& db, const char* begin = "BEGIN");
    ~Transaction();
    void commit();

  private:
    Db& db_;
    bool done_ = false;
};

}  // namespace qserver
