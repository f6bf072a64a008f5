// The guard around main: whatever escapes a mode ends as a message and status 1,
// and output that does not reach standard output is an error.
#include "platform/exit_status.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(RunGuarded, AnEscapingExceptionBecomesAMessageAndStatusOne) {
    struct Case {
        const char* label;
        int (*body)();
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"status passes through", [] { return 2; }, 2, ""},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, 1, "velmora: out of memory"},
        {"standard exception", []() -> int { throw std::runtime_error("disk on fire"); }, 1,
         "velmora: unexpected error: disk on fire"},
        {"anything else", []() -> int { throw 42; }, 1, "velmora: unexpected error"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        const int status = runGuarded("velmora", c.body);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.label;
        EXPECT_EQ(printed.find(c.message), 0u) << c.label << ": " << printed;
    }
}

}  // namespace
}  // namespace velmora
