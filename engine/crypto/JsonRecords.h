#pragma once

// A JSON reply that holds a long list of records (1,000 orders in a reply of 2 MB, 10,000 in
// 13 MB). The reply is read in one pass of the fast reader's on-demand form: each record is
// located and its few named members are read as it goes by, the others skipped unbuilt; the
// rest of a record stays text until it is asked for. Only the text (and those members) is
// kept, not a tree of every value, so a long list costs about its own size in memory.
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
    // Nothing when the text is no JSON object. When the root's listKey is no array the list is
    // empty; elements that are no records are left out. A key that starts with "/" is a JSON
    // pointer into the record ("/order_status/name"), any other names a member. Texts the fast
    // reader refuses (deep nesting, huge numbers) are read the slow way, with the same outcome.
    // The members that are not read are checked only for their structure: a broken word or
    // number among them makes that record null when it is asked for, not the whole text.
    static std::shared_ptr<const RecordList> read(std::string_view text, std::string_view listKey,
                                                  std::vector<std::string> keys);
    ~RecordList();
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    // A member of the root object, built whole; null when absent.
    nlohmann::json rootMember(std::string_view key) const;
    std::size_t size() const;
    // Member keys[key] of record i, as read; null when absent.
    const nlohmann::json& member(std::size_t i, std::size_t key) const;
    // The whole record i.
    nlohmann::json record(std::size_t i) const;

    struct Impl;

  private:
    explicit RecordList(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::json
