#include "server/Database.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qserver {

namespace {

constexpr const char* kFolderPrefix = "quillora-server-memory-";
constexpr const char* kFileName = "/data.sqlite";

std::string temporaryRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

void removeFolder(const std::string& folder) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::remove((folder + kFileName + suffix).c_str());
    }
    ::rmdir(folder.c_str());
}

// Folders are named quillora-server-PID-XXXXXX; those of processes that are gone were left by
// a server that was killed.
void removeAbandonedFolders(const std::string& root) {
    DIR* dir = ::opendir(root.c_str());
    if (!dir) return;
    const size_t prefix = std::strlen(kFolderPrefix);
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix, kFolderPrefix) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix, nullptr, 10);
        if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            removeFolder(root + "/" + name);
        }
    }
    ::closedir(dir);
}

// Whether this thread holds a connection.
thread_local bool holding = false;

}  // namespace

Database::~Database() {
    close();
}

void Database::open(const std::string& path, int maxConnections) {
    close();
    maxConnections_ = std::max(1, maxConnections);
    if (path == ":memory:") {
        const std::string root = temporaryRoot();
        removeAbandonedFolders(root);
        std::string folder = root + "/" + kFolderPrefix + std::to_string(::getpid()) + "-XXXXXX";
        if (!::mkdtemp(folder.data())) {
            throw DbError("cannot create a temporary folder in " + root + ": " +
                          std::strerror(errno));
        }
        temporaryFolder_ = folder;
        path_ = folder + kFileName;
    } else {
        path_ = path;
    }
    giveBack(take());  // opens the file now, so a bad path fails the start
}

void Database::discardTemporaryFile() {
    if (!temporaryFolder_.empty()) removeFolder(temporaryFolder_);
}

std::unique_ptr<Db> Database::connect() {
    // SQLite's memory statistics take one global mutex on every allocation of every
    // connection; nothing here reads them. (Refused harmlessly once SQLite is running.)
    static const bool quietAllocations = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)quietAllocations;
    auto db = std::make_unique<Db>();
    db->open(path_, temporaryFolder_.empty());
    return db;
}

std::unique_ptr<Db> Database::take() {
    if (holding) throw std::logic_error("a call took a second database connection");
    holding = true;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        returned_.wait(lock, [&] { return !idle_.empty() || open_ < maxConnections_; });
        if (!idle_.empty()) {
            std::unique_ptr<Db> db = std::move(idle_.back());
            idle_.pop_back();
            return db;
        }
        ++open_;
    }
    try {
        return connect();
    } catch (...) {
        holding = false;
        std::lock_guard<std::mutex> lock(mutex_);
        --open_;
        returned_.notify_one();
        throw;
    }
}

void Database::giveBack(std::unique_ptr<Db> db) {
    holding = false;
    std::lock_guard<std::mutex> lock(mutex_);
    // The most recently used connection is handed out first: its cache is warm, and a light
    // load keeps few connections busy.
    idle_.push_back(std::move(db));
    returned_.notify_one();
}

void Database::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.clear();
        open_ = 0;
    }
    discardTemporaryFile();
    temporaryFolder_.clear();
}

}  // namespace qserver
