// The naming of an output's temporary files, the same on every OS, so that only
// files of that naming are ever judged stale.
#include "platform/stale_temporaries.h"

#include <cctype>

namespace velmora {

bool isTemporaryNameFor(const std::string& candidate, const std::string& stem,
                        const std::string& extension) {
    constexpr size_t kSuffix = 6;
    const std::string head = "." + stem + "-";
    if (candidate.size() != head.size() + kSuffix + extension.size()) return false;
    if (candidate.compare(0, head.size(), head) != 0) return false;
    if (candidate.compare(head.size() + kSuffix, extension.size(), extension) != 0) return false;
    for (size_t i = head.size(); i < head.size() + kSuffix; ++i) {
        const unsigned char c = static_cast<unsigned char>(candidate[i]);
        if (!std::islower(c) && !std::isdigit(c)) return false;
    }
    return true;
}

}  // namespace velmora
