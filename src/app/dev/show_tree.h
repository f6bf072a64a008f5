// The show's source tree that --dev reads when no DIR is given: the copy an
// installation puts beside the executable, or, for a program still in its
// build tree, the tree it was built from.
#pragma once

#include <string>

namespace velmora {

// The file the build writes beside the executable, holding the source tree's
// path. It is never installed: an installed program finds its own copy.
inline constexpr char kSourceTreeNote[] = "velmora-source-tree";

// Looked up from the executable's folder: BIN/../share/velmora when it holds
// src/shaders, else the tree named in BIN/velmora-source-tree. Empty when
// neither is there; *looked lists the places tried, for the message.
std::string findShowTree(const std::string& executableFolder, std::string* looked);

// Whether DIR has the layout --dev reads (a src/shaders folder).
bool isShowTree(const std::string& dir);

}  // namespace velmora
