/*
 * Turns the outbox's contents into one JSON file in the user's folder and back. Reading starts
 * from empty contents and takes over what it can: a missing file gives an empty outbox, a file
 * that is unusable as a whole is moved aside, and a single bad record or draft is skipped. Writing
 * replaces the whole file each time, so the contents passed in must be complete.
 */
#include "modules/outbox/OutboxFile.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"

namespace outbox {

namespace {

using nlohmann::json;

// A file with any other number is set aside, so raising this leaves existing changes and drafts
// unread unless readContents learns the old form.
constexpr int kVersion = 1;

std::string pathOf(const std::string& folder) {
    return folder + "/" + kFileName;
}

// Moved out of the way because the next writeContents would otherwise replace it.
void setAside(const std::string& folder, const std::string& why) {
    std::error_code ignored;
    std::filesystem::rename(pathOf(folder), folder + "/outbox.unreadable.json", ignored);
    engine::log::line("Outbox: " + why + "; the file is kept as outbox.unreadable.json");
}

}  // namespace

Contents readContents(const std::string& folder) {
    Contents out;
    engine::storage::TextRead file = engine::storage::readTextFile(pathOf(folder));
    if (!file.ok) {
        // A missing file is the normal first start and is not logged.
        if (!file.missing) engine::log::line("Outbox: " + file.error);
        return out;
    }
    engine::json::Decoded decoded = engine::json::decode(file.text);
    if (!decoded.ok || !decoded.value.is_object()) {
        setAside(folder, "the file is not JSON");
        return out;
    }
    const json& root = decoded.value;
    // A file without a version counts as 0 and is set aside too.
    if (root.value("version", 0) != kVersion) {
        setAside(folder, "the file is of another version");
        return out;
    }
    if (auto next = root.find("next_id"); next != root.end() && next->is_number_unsigned())
        out.nextId = next->get<std::uint64_t>();
    if (auto changes = root.find("changes"); changes != root.end() && changes->is_array()) {
        for (const json& record : *changes) {
            if (std::optional<Change> c = changeFromJson(record)) {
                // Keeps new ids above every id read: with next_id 5 and a record numbered 7, the
                // next change gets 8.
                if (c->id >= out.nextId) out.nextId = c->id + 1;
                out.changes.push_back(std::move(*c));
            } else {
                engine::log::line("Outbox: a change this build cannot read was left out");
            }
        }
    }
    if (auto drafts = root.find("drafts"); drafts != root.end() && drafts->is_object()) {
        for (const auto& [key, text] : drafts->items()) {
            if (!text.is_string()) continue;
            // stoll throws for a key that is no number or is too large; that draft is skipped and
            // the others are still read.
            try {
                out.drafts[std::stoll(key)] = text.get<std::string>();
            } catch (const std::exception&) {
            }
        }
    }
    return out;
}

bool writeContents(const std::string& folder, const Contents& contents) {
    json changes = json::array();
    for (const Change& c : contents.changes) changes.push_back(toJson(c));
    json drafts = json::object();
    // JSON object keys are strings, so order 12 is stored under "12" and parsed back when read.
    for (const auto& [order, text] : contents.drafts) drafts[std::to_string(order)] = text;
    const json root = {{"version", kVersion},
                       {"next_id", contents.nextId},
                       {"changes", std::move(changes)},
                       {"drafts", std::move(drafts)}};
    // Readable by this user only: notes and times are the provider's business.
    engine::storage::WriteResult w =
        engine::storage::writeFileAtomically(pathOf(folder), engine::json::encode(root));
    if (!w.ok) engine::log::line("Outbox: " + w.error);
    return w.ok;
}

}  // namespace outbox
