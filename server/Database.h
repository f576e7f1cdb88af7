#pragma once

// One SQLite database in WAL mode shared by every worker thread. A call takes a connection of
// its own for the length of one transaction: readers run side by side on their snapshots and
// never wait for one another or for a writer; writers take turns behind one lock, so a read
// followed by a write (a balance, then the cash-out) sees no other writer in between.
//
//   db.read([&](Db& c) { return orderRecord(c, ...); });     // consistent snapshot
//   db.write([&](Db& c) { c.run("UPDATE ..."); });           // committed when fn returns
//
// Either rolls back when fn throws. A call holds one connection at a time (a second one taken
// while it holds one is refused: with every connection taken it could wait for ever). The
// default in-memory database is a file in a private
// temporary folder instead (connections of one process cannot share a plain in-memory
// database with WAL), removed when the database closes; folders left by a killed server are
// removed by the next start.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "server/Db.h"

namespace qserver {

class Database {
  public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Opens the file (":memory:" for a temporary one); at most maxConnections are open at once
    // (more calls than that wait for one). Each keeps a page cache of its own, so a few more
    // than there are cores run every core and keep the memory bounded.
    void open(const std::string& path, int maxConnections);
    // The file in use (the temporary one for ":memory:").
    const std::string& path() const { return path_; }
    // Removes the temporary file now (the process is about to end without destructors).
    void discardTemporaryFile();

    template <class F>
    auto read(F&& fn) {
        Lease lease(*this);
        lease.db().setQueryOnly(true);
        return inTransaction(lease.db(), "BEGIN", fn);
    }

    template <class F>
    auto write(F&& fn) {
        // The turn first: writers waiting for it hold no connection a reader could use.
        std::lock_guard<std::mutex> lock(writeLock_);
        Lease lease(*this);
        lease.db().setQueryOnly(false);
        return inTransaction(lease.db(), "BEGIN IMMEDIATE", fn);
    }

  private:
    // A connection taken from the idle ones (or opened) and given back when it ends.
    class Lease {
      public:
        explicit Lease(Database& owner) : owner_(owner), db_(owner.take()) {}
        ~Lease() { owner_.giveBack(std::move(db_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Db& db() { return *db_; }

      private:
        Database& owner_;
        std::unique_ptr<Db> db_;
    };

    template <class F>
    static auto inTransaction(Db& db, const char* begin, F& fn) {
        Transaction tx(db, begin);
        if constexpr (std::is_void_v<decltype(fn(db))>) {
            fn(db);
            tx.commit();
        } else {
            auto result = fn(db);
            tx.commit();
            return result;
        }
    }

    std::unique_ptr<Db> connect();
    std::unique_ptr<Db> take();
    void giveBack(std::unique_ptr<Db> db);
    void close();

    std::string path_;
    std::string temporaryFolder_;
    int maxConnections_ = 1;
    int open_ = 0;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Db>> idle_;
    std::mutex writeLock_;
};

}  // namespace qserver
