#pragma once

#include <string>
#include <vector>

// A link ("vellomar://orders/55") split into protocol, domain and path, and matched against a
// pattern in which "?" stands for any protocol, label or path piece.
class LinkModel {
  public:
    explicit LinkModel(std::string raw);

    std::string _modelname = "LinkModel";
    std::string raw;

    // The text before the first "://"; "" when there is none.
    std::string getProtocol() const;
    // The first part after "://" up to the next "/", but only when it holds a "."; else "".
    std::string getDomain() const;
    // The domain's labels from the last to the first; an empty domain gives one empty label.
    std::vector<std::string> getDomainTable() const;
    // The rest after the domain, without its leading "/".
    std::string getPath() const;
    // The path split at "/"; a trailing "/" adds nothing, empty pieces in between stay.
    std::vector<std::string> getPathTable() const;
    // Protocol, domain and path all match ("?" matches anything on either side).
    bool compare(const LinkModel& other) const;
};
