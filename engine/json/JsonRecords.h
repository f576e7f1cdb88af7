#pragma once

// A JSON reply that holds a long list of records (1,000 orders in a reply of 2 MB, 10,000 in
// 13 MB). The reply is read record by record: a light scan finds where each value of the root
// and each element of the list ends, and each is then parsed whole by the fast reader (one
// parser, reused, sized for one record rather than for the reply), which checks it is JSON and
// gives the few named members of a record. Only the records' text and those members are kept;
// the rest of a record stays text until it is asked for. So a long list costs about its own
// size in memory, and no index or padded copy of the whole reply is ever made.
//
//   auto list = RecordList::read(text, "result", {"order_id", "/order_status/name"});
//   list->rootMember("status");   // "ok"
//   list->member(7, 1);           // record 7's order_status name, or null
//   list->record(7);              // the whole record 7

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

class RecordList {
  public:
    // Nothing when the text is not JSON or its root is no object: a broken value anywhere, even
    // in a member no one reads, refuses the whole reply, as decode() would (a leading UTF-8 byte
    // order mark is let through, as there). When the root's listKey is no array the list is
    // empty; elements that are no records are left out. Of repeated keys the last counts. A key
    // that starts with "/" is a JSON pointer into the record ("/order_status/name"), any other
    // names a member. Values the fast reader cannot hold (nesting deeper than 1,024, integers
    // past 64 bits) are read the slow way, with the outcome nlohmann-json gives.
    // Records::dropped checks every record and reads its members but keeps no record's text,
    // for a list that needs nothing of a record besides those members (its size saved).
    enum class Records { kept, dropped };
    static std::shared_ptr<RecordList> read(std::string_view text, std::string_view listKey,
                                            std::vector<std::string> keys,
                                            Records records = Records::kept);
    ~RecordList();
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    // A member of the root object, built whole; null when absent.
    nlohmann::json rootMember(std::string_view key) const;
    std::size_t size() const;
    // Member keys[key] of record i, as read; null when absent.
    const nlohmann::json& member(std::size_t i, std::size_t key) const;
    // Frees what was read for keys[key] of every record (read once into something else):
    // member() then gives null for it.
    void dropMember(std::size_t key);
    // The whole record i; a usage error when the records were not kept.
    nlohmann::json record(std::size_t i) const;

    struct Impl;

  private:
    explicit RecordList(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::json
