#pragma once

// The last good answers of the calls a screen loads (my orders, new orders, an order, the
// wallet, the availability, the profile) for one user, kept in that user's folder so that a
// screen can show them at once while its fresh load runs, and keep them, marked with their
// time, when the load fails.
//
// An answer is kept under a key naming the call and what it asked for (key()); each is one
// file, named by the key's SHA-1, beside an index of keys, times and sizes. Together they stay
// under capBytes: the oldest answers go first, and an answer larger than half the cap is not
// kept. The index is read at the first use, so a start that shows nothing cached reads nothing.
// The files are written on a thread of their own, in order, so a screen's answer is drawn
// without waiting for the disk (1,000 orders are 1.3 MB: about 12 ms of the reply's handling
// when written in place); recall waits for the writes still under way, and checks the file's
// size against the index.
//
//   LastKnown answers(folder);
//   answers.keep(LastKnown::key("orders/byprovider", {{"provider_id", 7}}), replyText);
//   if (auto a = answers.recall(LastKnown::key("orders/byprovider", {{"provider_id", 7}})))
//       show(a->text), markedAsOf(a->savedAt);

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

class LastKnown {
  public:
    struct Answer {
        std::string text;
        double savedAt = 0;  // wall-clock Unix seconds
    };

    static constexpr std::size_t kCapBytes = 16 * 1024 * 1024;

    explicit LastKnown(std::string folder, std::size_t capBytes = kCapBytes);
    // Waits for the writes under way.
    ~LastKnown();
    LastKnown(const LastKnown&) = delete;
    LastKnown& operator=(const LastKnown&) = delete;

    // "orders/byprovider?provider_id=7": the call's path and its fields, sorted by name.
    static std::string key(const std::string& path, const nlohmann::json& fields);

    std::optional<Answer> recall(const std::string& key) const;
    // Replaces the answer of that key. A failure to write only loses the cache (one log line).
    void keep(const std::string& key, const std::string& text);
    // Everything goes, the folder too.
    void clear();

    std::size_t bytes() const;
    // Returns once every write asked for so far is on disk.
    void flush();

  private:
    struct Write {
        std::string path;
        std::string bytes;  // empty with remove: the file goes
        bool remove = false;
    };
    // Writes or removes the file; the error, or "" when done.
    static std::string carryOut(const Write& w);
    void queue(Write write);
    void writeLoop();
    struct Entry {
        std::string file;
        double savedAt = 0;
        std::size_t bytes = 0;
    };
    void load() const;
    void saveIndex() const;

    std::string folder_;
    std::size_t cap_;
    mutable bool loaded_ = false;
    mutable std::map<std::string, Entry> index_;

    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<Write> writes_;
    bool busy_ = false, ending_ = false;
    std::thread writer_;
};
