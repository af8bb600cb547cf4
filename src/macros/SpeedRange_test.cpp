// A speed has one range everywhere: what the box and the player's --speed take (ParseSpeed), what
// an imported file may hold and what the store keeps are the same set, edges included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FakeSystem.h"
#include "macrofile/MacroFile.h"
#include "store/Store.h"
#include "util/Speed.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

struct SpeedCase {
  const char* text;
  bool inRange;
};

const SpeedCase kSpeeds[] = {
    {"0.1", true},
    {"10", true},
    {"10.0", true},
    {"1", true},
    {"0.0999999999", false},   // a hair under: the box once took it and the store refused it
    {"10.000000001", false},   // a hair over
    {"0.09999999999999999", false},
    {"9.999999999999999999", true},  // the nearest double is 10 itself
    {"0.09", false},
    {"11", false},
};

TEST(SpeedRange, BoxesFilesAndTheStoreAgreeAtTheEdges) {
  ::xs::testing::TempDir dir;
  const std::string path = dir.Path("NBDA.rdb");
  ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
  Store store;
  ASSERT_TRUE(store.Connect(path));
  const auto first = store.ReadCurrentMacro();
  ASSERT_TRUE(first);
  for (const SpeedCase& c : kSpeeds) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseSpeed(c.text).has_value(), c.inRange) << "box and --speed";
    const auto file = ParseMacroJson(std::string(R"({"format": "xingsuo-macro", "version": 1, "name": "a", )") +
                                     R"("settings": {"speed": )" + c.text + R"(}, "rows": []})");
    EXPECT_EQ(file.macro.has_value(), c.inRange) << "file: " << file.error;
    auto settings = store.ReadMacroSettings(*first);
    ASSERT_TRUE(settings);
    settings->speed = std::strtod(c.text, nullptr);
    EXPECT_EQ(store.SetMacroOptions(*first, *settings), c.inRange) << "store";
  }
}

}  // namespace
}  // namespace xs
