/*
 * Pins ParsePlayerArgs with a table of argument lists, each expecting either the parsed fields or
 * a fragment of the error. Success cases compare file, count, loop, speed and the dry-run flag
 * exactly. Failure cases check only that no options came back and that the message contains the
 * fragment, so the wording around it may change. The speed cases fix the accepted form: inclusive
 * bounds 0.1 and 10, plain decimals only, and no sign, exponent, "nan" or lone dot.
 */
#include "player/PlayerArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xs {
namespace {

// The name is also the gtest parameter name, so it must stay unique and made of letters, digits
// and underscores.
struct ArgsCase {
  const char* name;
  std::vector<std::string> args;
  // Expected on success (error empty), or a part of the error.
  std::string file;
  std::optional<int32_t> count, loopMs;
  std::optional<double> speed;
  bool dryRun = false;
  // Non-null marks an expected failure, and the expected fields above are then ignored.
  const char* errorPart = nullptr;
};

class PlayerArgsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(PlayerArgsTest, ParsesOrSaysWhatIsWrong) {
  const ArgsCase& c = GetParam();
  const PlayerArgsResult r = ParsePlayerArgs(c.args);
  if (c.errorPart) {
    ASSERT_FALSE(r.options.has_value());
    // The full error is streamed on a mismatch so the actual wording shows in the failure.
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    return;
  }
  ASSERT_TRUE(r.options.has_value()) << r.error;
  EXPECT_EQ(r.options->file, c.file);
  EXPECT_EQ(r.options->count, c.count);
  EXPECT_EQ(r.options->loopMs, c.loopMs);
  EXPECT_EQ(r.options->speed, c.speed);
  EXPECT_EQ(r.options->dryRun, c.dryRun);
}

// Count cases straddle the int32 top: 2147483647 parses and 2147483648 does not. "--count=-2"
// shows that a value joined by "=" goes through the same digit check, and "--loop=" gives an empty
// value that is rejected rather than taken from the next argument.
INSTANTIATE_TEST_SUITE_P(
    Args, PlayerArgsTest,
    ::testing::Values(
        ArgsCase{"FileAlone", {"宏.json"}, "宏.json", {}, {}, {}, false, nullptr},
        ArgsCase{"CountAfterTheFile", {"m.json", "--count", "3"}, "m.json", 3, {}, {}, false, nullptr},
        ArgsCase{"OptionsBeforeTheFileWithEquals", {"--loop=250", "--speed=0.5", "--dry-run", "m.json"}, "m.json",
                 std::nullopt, 250, 0.5, true, nullptr},
        ArgsCase{"SpeedBounds", {"m", "--speed", "10"}, "m", std::nullopt, std::nullopt, 10.0, false, nullptr},
        ArgsCase{"SpeedLowestBound", {"m", "--speed", "0.1"}, "m", std::nullopt, std::nullopt, 0.1, false, nullptr},
        ArgsCase{"DashAloneIsAFileName", {"-"}, "-", {}, {}, {}, false, nullptr},
        ArgsCase{"AfterDoubleDashEverythingIsAFile", {"--", "--count"}, "--count", {}, {}, {}, false, nullptr},
        ArgsCase{"LargestCount", {"m", "--count", "2147483647"}, "m", 2147483647, {}, {}, false, nullptr},
        ArgsCase{"NoFile", {"--count", "2"}, "", {}, {}, {}, false, "缺少宏文件"},
        ArgsCase{"TwoFiles", {"a.json", "b.json"}, "", {}, {}, {}, false, "“a.json”和“b.json”"},
        ArgsCase{"UnknownOption", {"m", "--fast"}, "", {}, {}, {}, false, "“--fast”"},
        ArgsCase{"MissingValue", {"m", "--count"}, "", {}, {}, {}, false, "--count缺少取值"},
        ArgsCase{"CountZero", {"m", "--count", "0"}, "", {}, {}, {}, false, "而不是“0”"},
        ArgsCase{"CountNegative", {"m", "--count=-2"}, "", {}, {}, {}, false, "而不是“-2”"},
        ArgsCase{"CountBeyond32Bits", {"m", "--count", "2147483648"}, "", {}, {}, {}, false, "--count"},
        ArgsCase{"CountWithLetters", {"m", "--count", "3x"}, "", {}, {}, {}, false, "--count"},
        ArgsCase{"CountFullWidth", {"m", "--count", "３"}, "", {}, {}, {}, false, "--count"},
        ArgsCase{"LoopEmpty", {"m", "--loop="}, "", {}, {}, {}, false, "--loop"},
        ArgsCase{"CountAndLoop", {"m", "--count", "2", "--loop", "100"}, "", {}, {}, {}, false, "只能选一个"},
        ArgsCase{"CountTwice", {"m", "--count", "2", "--count", "3"}, "", {}, {}, {}, false, "给了两次"},
        ArgsCase{"SpeedTooHigh", {"m", "--speed", "10.5"}, "", {}, {}, {}, false, "--speed"},
        ArgsCase{"SpeedTooLow", {"m", "--speed", "0.09"}, "", {}, {}, {}, false, "--speed"},
        ArgsCase{"SpeedAHairUnderTheLeast", {"m", "--speed", "0.0999999999"}, "", {}, {}, {}, false, "--speed"},
        ArgsCase{"SpeedAHairOverTheMost", {"m", "--speed", "10.000000001"}, "", {}, {}, {}, false, "--speed"},
        ArgsCase{"SpeedExponent", {"m", "--speed", "1e0"}, "", {}, {}, {}, false, "--speed"},
        ArgsCase{"SpeedNotANumber", {"m", "--speed", "nan"}, "", {}, {}, {}, false, "--speed"},
        ArgsCase{"SpeedSigned", {"m", "--speed", "+2"}, "", {}, {}, {}, false, "--speed"},
        ArgsCase{"SpeedLoneDot", {"m", "--speed", "."}, "", {}, {}, {}, false, "--speed"}),
    [](const ::testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.name); });

// Help skips the file check, and the table has no field for the help flag, so this case stands
// alone.
TEST(PlayerArgs, HelpNeedsNoFile) {
  const std::vector<std::string> args{"--help"};
  const PlayerArgsResult r = ParsePlayerArgs(args);
  ASSERT_TRUE(r.options.has_value());
  EXPECT_TRUE(r.options->help);
}

}  // namespace
}  // namespace xs
