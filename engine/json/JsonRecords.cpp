#include "engine/json/JsonRecords.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Threads.h"
#include "engine/core/UsageError.h"
#include "engine/json/JsonScan.h"
#include "engine/json/SimdjsonTree.h"

namespace engine::json {

namespace {

// A piece of the kept text.
struct Span {
    std::size_t at = 0, size = 0;
};

}  // namespace

// The records' text (when kept) with the places of the records and of the root's other
// members; the members read.
struct RecordList::Impl {
    std::vector<std::string> keys;
    bool keepRecords = true;
    // The root members and the records kept, one after another, then the parser's padding:
    // every piece is read where it lies.
    std::string text;
    std::size_t count = 0;      // records
    std::vector<Span> records;  // when kept
    std::map<std::string, Span, std::less<>> root;
    std::vector<std::vector<nlohmann::json>> columns;  // one for each key, one value a record

    void clearRecords() {
        count = 0;
        records.clear();
        for (auto& column : columns) column.clear();
    }
};

namespace {

using scan::kNone;

// "/a/b": a JSON pointer into the record; anything else names a member.
bool isPointer(const std::string& key) {
    return !key.empty() && key.front() == '/';
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::size_t skipSpace(std::string_view t, std::size_t p) {
    while (p < t.size() && isSpace(t[p])) ++p;
    return p;
}

using scan::stringEnd;
using scan::valueEnd;

// --- Members of a parsed record.

// A member of an object as the tree has it: of repeated keys the last one counts.
bool lastMember(simdjson::dom::element object, std::string_view key,
                simdjson::dom::element& found) {
    simdjson::dom::object fields;
    if (object.get(fields) != simdjson::SUCCESS) return false;
    bool any = false;
    for (auto [name, value] : fields) {
        if (name != key) continue;
        found = value;
        any = true;
    }
    return any;
}

// A JSON pointer ("/customer/firstname", "/items/0") walked the same way.
bool pointed(simdjson::dom::element at, std::string_view pointer, simdjson::dom::element& found) {
    while (!pointer.empty()) {
        pointer.remove_prefix(1);  // the "/"
        const std::size_t end = std::min(pointer.find('/'), pointer.size());
        std::string segment(pointer.substr(0, end));
        pointer.remove_prefix(end);
        for (std::size_t i; (i = segment.find("~1")) != std::string::npos;)
            segment.replace(i, 2, "/");
        for (std::size_t i; (i = segment.find("~0")) != std::string::npos;)
            segment.replace(i, 2, "~");
        simdjson::dom::array items;
        if (at.get(items) == simdjson::SUCCESS) {
            if (segment.empty() || segment.find_first_not_of("0123456789") != std::string::npos)
                return false;
            if (items.at(std::stoul(segment)).get(at) != simdjson::SUCCESS) return false;
        } else if (!lastMember(at, segment, at)) {
            return false;
        }
    }
    found = at;
    return true;
}

// The same read from nlohmann values (a record the fast reader could not hold).
nlohmann::json memberOf(const nlohmann::json& record, const std::string& key) {
    if (!isPointer(key)) {
        auto it = record.find(key);
        return it == record.end() ? nlohmann::json() : *it;
    }
    try {
        const nlohmann::json::json_pointer pointer(key);
        return record.contains(pointer) ? record.at(pointer) : nlohmann::json();
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

// What a record's member gives each key: the member itself (a name) or a place inside it (a
// pointer, by its first segment).
struct KeyPlan {
    std::string name;  // the member, unescaped
    bool pointer = false;
    std::string rest;  // the pointer past its first segment
};

std::vector<KeyPlan> planKeys(const std::vector<std::string>& keys) {
    std::vector<KeyPlan> plans;
    for (const std::string& key : keys) {
        KeyPlan plan;
        if (!isPointer(key)) {
            plan.name = key;
        } else {
            const std::size_t end = std::min(key.find('/', 1), key.size());
            plan.name = key.substr(1, end - 1);
            for (std::size_t i; (i = plan.name.find("~1")) != std::string::npos;)
                plan.name.replace(i, 2, "/");
            for (std::size_t i; (i = plan.name.find("~0")) != std::string::npos;)
                plan.name.replace(i, 2, "~");
            plan.pointer = true;
            plan.rest = key.substr(end);
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

// The members the keys read, by name: each name once, with the keys it gives.
struct MemberPlan {
    std::string name;
    std::vector<std::size_t> keys;
};

std::vector<MemberPlan> planMembers(const std::vector<KeyPlan>& plans) {
    std::vector<MemberPlan> members;
    for (std::size_t k = 0; k < plans.size(); ++k) {
        auto it = std::find_if(members.begin(), members.end(),
                               [&](const MemberPlan& m) { return m.name == plans[k].name; });
        if (it == members.end()) it = members.insert(members.end(), {plans[k].name, {}});
        it->keys.push_back(k);
    }
    return members;
}

// Most of a record's members are read by no key: they are told apart by length and first byte
// before any comparison of the whole name.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

// The keys' members of one parsed record, the last record of the columns; of repeated members
// the last counts.
void readMembers(simdjson::dom::object record, const std::vector<KeyPlan>& plans,
                 const std::vector<MemberPlan>& members,
                 std::vector<std::vector<nlohmann::json>>& columns) {
    for (auto [name, value] : record) {
        for (const MemberPlan& member : members) {
            if (!sameName(member.name, name)) continue;
            for (const std::size_t k : member.keys) {
                simdjson::dom::element found = value;
                const bool at = !plans[k].pointer || pointed(value, plans[k].rest, found);
                columns[k].back() = at ? toTree(found) : nlohmann::json();
            }
            break;
        }
    }
}

// --- The list's elements, read by up to four threads.

// Parses a piece of the text whole; false when it is no JSON value.
bool parsePiece(std::string_view t, Span piece, std::unique_ptr<simdjson::dom::parser>& own,
                simdjson::dom::element& value) {
    const bool padded = piece.at + piece.size + simdjson::SIMDJSON_PADDING <= t.size();
    return parseText(t.substr(piece.at, piece.size), padded, own, value) == simdjson::SUCCESS;
}

// What the fast reader refuses may still be JSON it cannot hold (deep nesting, integers past
// 64 bits): nlohmann-json has the last word, as in decode().
std::optional<nlohmann::json> readSlowly(std::string_view t, Span piece) {
    const auto from = t.begin() + static_cast<std::ptrdiff_t>(piece.at);
    nlohmann::json value =
        nlohmann::json::parse(from, from + static_cast<std::ptrdiff_t>(piece.size), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// What the keys ask of a record.
struct Plans {
    const std::vector<std::string>& keys;
    std::vector<KeyPlan> byKey;
    std::vector<MemberPlan> byMember;
};

// One thread's share of the elements, in order: the records among them (places in the text)
// and the keys' members of each; not ok when an element is no JSON.
struct Share {
    std::size_t first = 0, end = 0;
    std::vector<Span> records;
    std::vector<std::vector<nlohmann::json>> columns;
    bool ok = true;
};

void readShare(std::string_view t, const std::vector<Span>& elements, const Plans& plans,
               Share& share) {
    std::unique_ptr<simdjson::dom::parser> own;
    share.columns.resize(plans.keys.size());
    const auto addRecord = [&](Span element) {
        share.records.push_back(element);
        for (auto& column : share.columns) column.emplace_back();
    };
    try {
        for (std::size_t i = share.first; i < share.end; ++i) {
            simdjson::dom::element value;
            if (parsePiece(t, elements[i], own, value)) {
                simdjson::dom::object record;
                if (value.get(record) != simdjson::SUCCESS) continue;  // no record
                addRecord(elements[i]);
                readMembers(record, plans.byKey, plans.byMember, share.columns);
                continue;
            }
            const std::optional<nlohmann::json> slow = readSlowly(t, elements[i]);
            if (!slow) {
                share.ok = false;
                return;
            }
            if (!slow->is_object()) continue;
            addRecord(elements[i]);
            for (std::size_t k = 0; k < plans.keys.size(); ++k)
                share.columns[k].back() = memberOf(*slow, plans.keys[k]);
        }
    } catch (const std::bad_alloc&) {
        share.ok = false;
    }
}

// A list this long is shared among threads: each parses about 1,000 orders a millisecond, and
// starting one costs tens of microseconds.
constexpr std::size_t kSharedListBytes = 512 * 1024;
constexpr std::size_t kMostThreads = 4;

// --- The reply.

class Reader {
  public:
    Reader(RecordList::Impl& impl, std::string_view text)
        : impl_(impl), t_(text), plans_{impl.keys, planKeys(impl.keys), {}} {
        plans_.byMember = planMembers(plans_.byKey);
    }

    // The whole text: one object, and nothing but space after it.
    bool readRoot(std::string_view listKey) {
        std::size_t p = 0;
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") p = 3;  // as decode() lets it through
        p = skipSpace(t_, p);
        if (p >= t_.size() || t_[p] != '{') return false;
        p = skipSpace(t_, p + 1);
        if (p < t_.size() && t_[p] == '}') return skipSpace(t_, p + 1) == t_.size();
        for (;;) {
            if (p >= t_.size() || t_[p] != '"') return false;
            const std::size_t keyEnd = stringEnd(t_, p);
            std::string key;
            if (keyEnd == kNone || !textValue(p, keyEnd, key)) return false;
            p = skipSpace(t_, keyEnd);
            if (p >= t_.size() || t_[p] != ':') return false;
            p = skipSpace(t_, p + 1);
            if (p >= t_.size()) return false;
            if (key == listKey && t_[p] == '[') {
                // Of repeated list keys the last counts, as for any key.
                impl_.clearRecords();
                impl_.root.erase(key);
                p = readList(p);
            } else {
                if (key == listKey) impl_.clearRecords();
                Span kept;
                p = checkedValue(p, &kept);
                impl_.root[key] = kept;
            }
            if (p == kNone) return false;
            p = skipSpace(t_, p);
            if (p < t_.size() && t_[p] == ',') {
                p = skipSpace(t_, p + 1);
                continue;
            }
            if (p < t_.size() && t_[p] == '}') return skipSpace(t_, p + 1) == t_.size();
            return false;
        }
    }

  private:
    bool parse(std::size_t from, std::size_t to, simdjson::dom::element& value) {
        return parsePiece(t_, Span{from, to - from}, own_, value);
    }

    // A string's text, unescaped.
    bool textValue(std::size_t from, std::size_t to, std::string& out) {
        simdjson::dom::element value;
        std::string_view text;
        if (!parse(from, to, value) || value.get(text) != simdjson::SUCCESS) return false;
        out = std::string(text);
        return true;
    }

    // Past the value at p, checked; kept in the list's text when `kept` is given.
    std::size_t checkedValue(std::size_t p, Span* kept) {
        const std::size_t end = valueEnd(t_, p);
        if (end == kNone || end == p) return kNone;
        simdjson::dom::element value;
        if (!parse(p, end, value) && !readSlowly(t_, Span{p, end - p}).has_value()) return kNone;
        if (kept) *kept = keep(p, end);
        return end;
    }

    // Past the list that opens at p; its records read. The elements are found first, then
    // parsed, a long list by several threads.
    std::size_t readList(std::size_t p) {
        const std::size_t open = p;
        std::vector<Span> elements;
        p = skipSpace(t_, p + 1);
        if (p < t_.size() && t_[p] == ']') return p + 1;
        for (;;) {
            if (p >= t_.size()) return kNone;
            const std::size_t end = valueEnd(t_, p);
            if (end == kNone || end == p) return kNone;
            elements.push_back({p, end - p});
            p = skipSpace(t_, end);
            if (p < t_.size() && t_[p] == ',') {
                p = skipSpace(t_, p + 1);
                continue;
            }
            if (p < t_.size() && t_[p] == ']') break;
            return kNone;
        }
        return readElements(elements, p - open) ? p + 1 : kNone;
    }

    bool readElements(const std::vector<Span>& elements, std::size_t listBytes) {
        std::size_t threads = 1;
        if (listBytes >= kSharedListBytes)
            threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
        threads = std::min(threads, elements.size());
        std::vector<Share> shares(threads);
        for (std::size_t k = 0; k < threads; ++k) {
            shares[k].first = elements.size() * k / threads;
            shares[k].end = elements.size() * (k + 1) / threads;
        }
        std::vector<std::thread> helpers;
        for (std::size_t k = 1; k < threads; ++k) {
            const auto read = [this, &elements, &shares, k] {
                readShare(t_, elements, plans_, shares[k]);
            };
            std::thread helper = threadOrNone(read);
            if (helper.joinable())
                helpers.push_back(std::move(helper));
            else
                read();
        }
        if (!shares.empty()) readShare(t_, elements, plans_, shares[0]);
        for (std::thread& helper : helpers) helper.join();
        for (const Share& share : shares)
            if (!share.ok) return false;
        for (Share& share : shares) {
            impl_.count += share.records.size();
            if (impl_.keepRecords)
                for (const Span& r : share.records)
                    impl_.records.push_back(keep(r.at, r.at + r.size));
            for (std::size_t k = 0; k < share.columns.size(); ++k) {
                auto& into = impl_.columns[k];
                auto& from = share.columns[k];
                if (into.empty()) {
                    into = std::move(from);
                } else {
                    into.insert(into.end(), std::make_move_iterator(from.begin()),
                                std::make_move_iterator(from.end()));
                }
            }
        }
        return true;
    }

    Span keep(std::size_t from, std::size_t to) {
        Span span{impl_.text.size(), to - from};
        impl_.text.append(t_.data() + from, to - from);
        return span;
    }

    RecordList::Impl& impl_;
    std::string_view t_;
    Plans plans_;
    std::unique_ptr<simdjson::dom::parser> own_;  // for a value too long for the kept parser
};

// One kept value as nlohmann values.
nlohmann::json decodeSpan(const std::string& text, Span span) {
    std::unique_ptr<simdjson::dom::parser> own;
    simdjson::dom::element value;
    const std::string_view piece(text.data() + span.at, span.size);
    if (parseText(piece, true, own, value) == simdjson::SUCCESS) return toTree(value);
    nlohmann::json slow = nlohmann::json::parse(piece.begin(), piece.end(), nullptr, false);
    return slow.is_discarded() ? nlohmann::json() : slow;
}

}  // namespace

RecordList::RecordList(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordList::~RecordList() = default;

std::shared_ptr<RecordList> RecordList::read(std::string_view text, std::string_view listKey,
                                             std::vector<std::string> keys, Records records) {
    auto impl = std::make_unique<Impl>();
    impl->keys = std::move(keys);
    impl->columns.resize(impl->keys.size());
    impl->keepRecords = records == Records::kept;
    if (impl->keepRecords) impl->text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    if (!Reader(*impl, text).readRoot(listKey)) return nullptr;
    impl->text.append(simdjson::SIMDJSON_PADDING, ' ');
    // Most of a list reply is its records; a copy to save the rest pays only when it is large.
    if (impl->text.capacity() - impl->text.size() > impl->text.size() / 8)
        impl->text.shrink_to_fit();
    for (auto& column : impl->columns) column.shrink_to_fit();
    return std::shared_ptr<RecordList>(new RecordList(std::move(impl)));
}

nlohmann::json RecordList::rootMember(std::string_view key) const {
    auto it = impl_->root.find(key);
    return it == impl_->root.end() ? nlohmann::json() : decodeSpan(impl_->text, it->second);
}

std::size_t RecordList::size() const {
    return impl_->count;
}

const nlohmann::json& RecordList::member(std::size_t i, std::size_t key) const {
    static const nlohmann::json none;
    if (key >= impl_->columns.size()) return none;
    const auto& column = impl_->columns[key];
    return i < column.size() ? column[i] : none;
}

void RecordList::dropMember(std::size_t key) {
    if (key < impl_->columns.size()) std::vector<nlohmann::json>().swap(impl_->columns[key]);
}

nlohmann::json RecordList::record(std::size_t i) const {
    if (!impl_->keepRecords) throw UsageError("RecordList: the records were not kept");
    if (i >= size()) return nullptr;
    return decodeSpan(impl_->text, impl_->records[i]);
}

}  // namespace engine::json
