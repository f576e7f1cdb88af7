/*
 * Cuts a link's text into protocol, domain and path on demand and compares two links piece by
 * piece. Nothing is cached: each getter works again from raw, so a change to raw shows at once.
 * The path depends on the domain, since a first part without a dot is not a domain and stays in
 * the path.
 */
#include "models/LinkModel.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kSeparator = "://";

size_t afterProtocol(const std::string& raw) {
    const size_t pos = raw.find(kSeparator);
    return pos == std::string::npos ? 0 : pos + kSeparator.size();
}

// Keeps empty pieces: "a//b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool piecesMatch(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && a[i] != "?" && b[i] != "?") return false;
    }
    return true;
}

}  // namespace

LinkModel::LinkModel(std::string text) : raw(std::move(text)) {}

std::string LinkModel::getProtocol() const {
    const size_t pos = raw.find(kSeparator);
    return pos == std::string::npos ? "" : raw.substr(0, pos);
}

std::string LinkModel::getDomain() const {
    const size_t start = afterProtocol(raw);
    const size_t end = raw.find('/', start);
    std::string domain =
        raw.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return domain.find('.') == std::string::npos ? "" : domain;
}

std::vector<std::string> LinkModel::getDomainTable() const {
    std::vector<std::string> labels = split(getDomain(), '.');
    // Puts the most general label first: "a.b.c" becomes "c", "b", "a".
    std::reverse(labels.begin(), labels.end());
    return labels;
}

std::string LinkModel::getPath() const {
    size_t pos = afterProtocol(raw);
    const std::string domain = getDomain();
    if (!domain.empty()) {
        const size_t found = raw.find(domain, pos);
        if (found != std::string::npos) pos = found + domain.size();
    }
    if (pos < raw.size() && raw[pos] == '/') ++pos;
    return raw.substr(std::min(pos, raw.size()));
}

std::vector<std::string> LinkModel::getPathTable() const {
    const std::string path = getPath();
    // Without this check split would return one empty piece for an empty path.
    if (path.empty()) return {};
    std::vector<std::string> pieces = split(path, '/');
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    return pieces;
}

bool LinkModel::compare(const LinkModel& other) const {
    const std::string protocol = getProtocol();
    const std::string otherProtocol = other.getProtocol();
    if (protocol != otherProtocol && protocol != "?" && otherProtocol != "?") return false;
    if (!piecesMatch(getDomainTable(), other.getDomainTable())) return false;
    // A path that is just "?" matches a path of any length, even an empty one. Inside a longer
    // path "?" stands for exactly one piece, so "orders/?" matches "orders/55" but not
    // "orders/55/items".
    if (getPath() == "?" || other.getPath() == "?") return true;
    return piecesMatch(getPathTable(), other.getPathTable());
}
