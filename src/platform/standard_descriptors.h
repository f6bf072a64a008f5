// Standard input, output and error that a parent left closed are opened on the
// null device before anything else is opened: otherwise the next file, socket
// or display connection takes descriptor 0, 1 or 2, and every message or
// statistics line would be written into it (a display connection fed text
// hangs the program).
#pragma once

namespace velmora {

// Call first thing in main. Descriptors that are open stay as they are.
void openClosedStandardDescriptors();

}  // namespace velmora
