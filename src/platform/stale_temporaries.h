// Temporary files that an output killed outright (SIGKILL, a power cut) left
// beside its target, removed when the same target is written again. Only files
// of the output's own naming for that target are candidates, and only when
// nobody writes them: no lock held on them and untouched for a while.
#pragma once

#include <string>

namespace velmora {

// How long a temporary file must be untouched to count as abandoned.
inline constexpr long kStaleTemporarySeconds = 10 * 60;

// The hidden name beside target `name` that a writer uses: "." + stem + "-" +
// six letters or digits + extension.
bool isTemporaryNameFor(const std::string& candidate, const std::string& stem,
                        const std::string& extension);

// Removes abandoned temporary files for target `name` in `folder` (stem and
// extension as the writer derives them). Quiet: a file it cannot judge stays.
void removeStaleTemporaries(const std::string& folder, const std::string& stem,
                            const std::string& extension);

// Marks a temporary file as being written, for as long as fd (or a copy of it
// handed to another program) stays open.
void holdTemporary(int fd);

}  // namespace velmora
