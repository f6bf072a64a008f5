// The song source's own copy of the phoneme names matches the speech filter's
// table, so its warnings name exactly the letters the filter plays as pauses.
#include "formats/song_source_checks.h"

#include <gtest/gtest.h>

#include "speech/phoneme_table.h"

namespace velmora {
namespace {

TEST(SongSourceChecks, PhonemeNamesAreTheSpeechFiltersInItsOrder) {
    std::vector<std::string> filter;
    for (int i = 0; i < speech::kNamedPhonemeCount; ++i)
        filter.push_back(speech::kPhonemes[i].name);
    EXPECT_EQ(speechPhonemeNames(), filter);
}

// Every letter the check calls a pause is one the filter matches to no phoneme.
TEST(SongSourceChecks, TheLettersSaidAreThoseTheFilterPlaysAsPauses) {
    const std::string text = "!hEH_lOW wxrld cue 3ae";
    EXPECT_NE(speechTextProblem(text).find("('x' at 11, 'c' at 16, 'u' at 17, 'e' at 18)"),
              std::string::npos)
        << speechTextProblem(text);
    EXPECT_EQ(speechTextProblem("!DHAX_ !dAA_g sil 2aa"), "");
}

}  // namespace
}  // namespace velmora
