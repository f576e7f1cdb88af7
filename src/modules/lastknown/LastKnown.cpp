/*
 * Keeps the text of answers on disk by key, within a limit of bytes. An in-memory index, read from
 * index.json at first use, names the file, time and size of each answer. Changes go to the index
 * at once and to the disk through a queue that one writer thread empties in order; recall() waits
 * for that queue before it reads. The mutex guards the queue and its flags but not the index, so
 * the methods that use the index must not run at the same time.
 */
#include "modules/lastknown/LastKnown.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "Services/FormCodec.h"
#include "core/DateText.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"

namespace {

using nlohmann::json;

constexpr const char* kIndex = "index.json";

}  // namespace

LastKnown::LastKnown(std::string folder, std::size_t capBytes)
    : folder_(std::move(folder)), cap_(capBytes) {}

// The flag is set under the lock so that the writer cannot miss it between its test and its wait.
// Joining waits until the queued writes are done.
LastKnown::~LastKnown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

std::string LastKnown::carryOut(const Write& w) {
    if (w.remove) {
        std::error_code ignored;
        std::filesystem::remove(w.path, ignored);
        return "";
    }
    engine::storage::WriteResult r = engine::storage::writeFileAtomically(w.path, w.bytes);
    return r.ok ? "" : r.error;
}

// The writer starts with the first write. If no thread can be had, the queue is emptied on the
// caller's thread in the same order, and the next write tries for a thread again.
void LastKnown::queue(Write write) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writes_.push_back(std::move(write));
    }
    if (!writer_.joinable()) {
        writer_ = engine::threadOrNone([this] { writeLoop(); });
        if (!writer_.joinable()) {
            // No thread to be had: the writes are done here.
            std::deque<Write> now;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                now.swap(writes_);
            }
            for (const Write& w : now)
                if (std::string error = carryOut(w); !error.empty())
                    engine::log::line("Last-known answers: " + error);
            return;
        }
    }
    wake_.notify_one();
}

void LastKnown::writeLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !writes_.empty(); });
        // The queue is looked at before the end is accepted, so writes still waiting at
        // destruction are carried out.
        if (writes_.empty()) return;  // ending, nothing left
        Write w = std::move(writes_.front());
        writes_.pop_front();
        // Marks a write that has left the queue but is not yet on the disk; without it flush()
        // would take the empty queue for finished work. The lock is released meanwhile so that
        // queue() need not wait for the disk.
        busy_ = true;
        lock.unlock();
        const std::string error = carryOut(w);
        lock.lock();
        busy_ = false;
        if (writes_.empty()) drained_.notify_all();
        if (!error.empty()) {
            lock.unlock();
            engine::log::line("Last-known answers: " + error);
            lock.lock();
        }
    }
}

void LastKnown::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Without a writer nothing is pending, because queue() has then done the work itself.
    if (!writer_.joinable()) return;
    drained_.wait(lock, [this] { return writes_.empty() && !busy_; });
}

std::string LastKnown::key(const std::string& path, const json& fields) {
    // The form body's own encoding: fields in name order, nulls left out.
    return path + "?" + formBody(fields.is_object() ? fields : json::object());
}

void LastKnown::load() const {
    if (loaded_) return;
    // Set before reading, so a missing or damaged index counts as empty and is not read again.
    loaded_ = true;
    engine::storage::TextRead file = engine::storage::readTextFile(folder_ + "/" + kIndex);
    if (!file.ok) return;
    engine::json::Decoded index = engine::json::decode(file.text);
    if (!index.ok || !index.value.is_object()) return;
    for (const auto& [key, e] : index.value.items()) {
        if (!e.is_object()) continue;
        Entry entry;
        entry.file = e.value("file", std::string());
        entry.savedAt = e.value("at", 0.0);
        entry.bytes = e.value("bytes", std::size_t{0});
        // The name is joined to the folder and later read or removed, so an entry with an unsafe
        // name is left out.
        if (engine::storage::isSafeName(entry.file)) index_[key] = entry;
    }
}

void LastKnown::saveIndex() const {
    json index = json::object();
    for (const auto& [key, e] : index_)
        index[key] = {{"file", e.file}, {"at", e.savedAt}, {"bytes", e.bytes}};
    const_cast<LastKnown*>(this)->queue({folder_ + "/" + kIndex, engine::json::encode(index)});
}

std::optional<LastKnown::Answer> LastKnown::recall(const std::string& key) const {
    load();
    // An answer still on its way to the disk is read once it is there.
    const_cast<LastKnown*>(this)->flush();
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    engine::storage::TextRead file = engine::storage::readTextFile(folder_ + "/" + it->second.file);
    // A file that went (or changed size behind our back) is not an answer.
    if (!file.ok || file.text.size() != it->second.bytes) return std::nullopt;
    return Answer{std::move(file.text), it->second.savedAt};
}

void LastKnown::keep(const std::string& key, const std::string& text) {
    load();
    // With a limit of 1000 bytes, a text of 500 is kept and one of 501 is not. An accepted text
    // therefore always fits once the others are gone.
    if (text.size() > cap_ / 2) {
        // Too large to be worth the room; an older one of the key would mislead.
        if (index_.erase(key)) saveIndex();
        return;
    }
    // Hashing the key gives a valid file name whatever the key contains, and the same key
    // overwrites its own file.
    Entry entry{engine::crypto::sha1Hex(key) + ".json", wallClockNow(), text.size()};
    // The answer's file first, then the index that names it.
    queue({folder_ + "/" + entry.file, text});
    index_[key] = entry;
    // The oldest go first until the rest fit.
    while (bytes() > cap_) {
        auto oldest = index_.end();
        // The key just kept is passed over. With a limit of 1000, older answers of 400 and 450
        // bytes and a new one of 300 make 1150; dropping the oldest, 400, leaves 750 and the loop
        // ends.
        for (auto it = index_.begin(); it != index_.end(); ++it)
            if (it->first != key &&
                (oldest == index_.end() || it->second.savedAt < oldest->second.savedAt))
                oldest = it;
        if (oldest == index_.end()) break;
        // Removal goes through the queue too, so it cannot overtake an earlier write of the same
        // file.
        queue({folder_ + "/" + oldest->second.file, {}, true});
        index_.erase(oldest);
    }
    saveIndex();
}

std::size_t LastKnown::bytes() const {
    load();
    std::size_t total = 0;
    for (const auto& [key, e] : index_) total += e.bytes;
    return total;
}

void LastKnown::clear() {
    // Waiting first keeps a pending write from landing in the folder after it is removed.
    flush();
    index_.clear();
    loaded_ = true;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
