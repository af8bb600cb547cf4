// The hot keys the user chooses in group "热键": stored, registered again at once, and named by
// the captions and the log lines; the choices that are refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "ListBuilder.h"
#include "app/App.h"
#include "settings/HotKeySettings.h"

namespace xs {
namespace {

using ::xs::testing::AppFixture;

// The numbering follows the KeyNames cases, where 112 is F1 and 135 is F24, so 113 to 115 are F2
// to F4 and 120 and 121 are F9 and F10.
constexpr int kF2 = 113, kF3 = 114, kF4 = 115, kF9 = 120, kF10 = 121;
const HotKey kCtrlF9{kF9, HotKey::kCtrl};

// The three button texts compared as one value, so a failing EXPECT_EQ prints all three through
// operator<<.
struct Captions {
  std::string start, stop, record;
  friend bool operator==(const Captions&, const Captions&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Captions& c) {
    return o << c.start << " | " << c.stop << " | " << c.record;
  }
};
// Reads in start, stop, record order, which differs from the record, start, stop argument order of
// Choose and HotKeyChoice.
Captions CaptionsOf(AppFixture& f) {
  return {f.views.Text(Control::StartButton), f.views.Text(Control::StopButton), f.views.Text(Control::RecordButton)};
}

// The user presses keys in the three controls and "保存热键".
void Choose(AppFixture& f, HotKey record, HotKey start, HotKey stop) {
  f.views.SetHotKey(Control::RecordHotKey, record);
  f.views.SetHotKey(Control::StartHotKey, start);
  f.views.SetHotKey(Control::StopHotKey, stop);
  // Only OnSave reads the three controls; until then the keys set above are an unsaved edit (see
  // AnUnsavedEditIsDroppedWhenThePageChanges).
  f.app->HotKeyOptions().OnSave();
}

TEST(HotKeyChoice, DefaultsAreF2F3F4WithTodaysCaptions) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  EXPECT_EQ(CaptionsOf(f), (Captions{"启动/F3", "取消/F4", "录制/F2"}));
  EXPECT_EQ(f.views.HotKeyOf(Control::RecordHotKey), (HotKey{kF2, 0}));
  EXPECT_EQ(f.views.HotKeyOf(Control::StartHotKey), (HotKey{kF3, 0}));
  EXPECT_EQ(f.views.HotKeyOf(Control::StopHotKey), (HotKey{kF4, 0}));
  // At start the keys are registered in start, stop, record order: F3, F4, F2.
  EXPECT_EQ(f.hotKeys.registered, (std::vector<int>{kF3, kF4, kF2}));
  EXPECT_FALSE(f.app->GetStore().ReadOption("启动热键")) << "nothing is stored until the user saves";
}

TEST(HotKeyChoice, ASavedChoiceIsRegisteredAtOnceNamedEverywhereAndKeptAcrossStarts) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  // Saving unregisters every old id and registers again under new ids, so this id is kept to show
  // it no longer acts.
  const int oldStart = f.app->State().startHotKeyId;
  Choose(f, kCtrlF9, {kF10, 0}, {kF4, HotKey::kShift | HotKey::kAlt});
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：热键保存成功....");
  EXPECT_EQ(CaptionsOf(f), (Captions{"启动/F10", "取消/Shift+Alt+F4", "录制/Ctrl+F9"}));
  // All three start-up ids, 1 to 3, are freed, even the stop key's F4, which comes back with Shift
  // and Alt added.
  EXPECT_EQ(f.hotKeys.unregistered, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.hotKeys.live.size(), 3u);
  // live maps each system id to the key registered under it.
  EXPECT_EQ(f.hotKeys.live[f.app->State().recordHotKeyId], kCtrlF9);

  // The old start key's id no longer starts; the new one does (a counted run of one pass).
  f.views.SetSelection(Control::RunMode, 1);
  // With a count of 1 the run ends within OnHotKey and logs lines, so the last log line shows
  // whether a key did anything.
  f.views.SetText(Control::RunCount, "1");
  f.app->OnHotKey(oldStart);
  // The old id did nothing: the save line is still last.
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：热键保存成功....");
  f.app->OnHotKey(f.app->State().startHotKeyId);
  EXPECT_NE(f.views.LogLines().back(), "系统提示：热键保存成功....");

  // The record key starts a recording whose line names it, and ends it.
  f.app->OnHotKey(f.app->State().recordHotKeyId);
  ASSERT_TRUE(f.app->Recording());
  // The recording line names the record key as HotKeyName writes it.
  EXPECT_EQ(f.views.LogLines().back(), "系统提示：开始录制，按Ctrl+F9结束....");
  f.app->OnHotKey(f.app->State().recordHotKeyId);
  EXPECT_FALSE(f.app->Recording());

  // Restart reads the stored choice back, so captions, control and Choice show it without another
  // save.
  ASSERT_TRUE(f.Restart());
  EXPECT_EQ(CaptionsOf(f), (Captions{"启动/F10", "取消/Shift+Alt+F4", "录制/Ctrl+F9"}));
  EXPECT_EQ(f.views.HotKeyOf(Control::RecordHotKey), kCtrlF9);
  // HotKeyChoice lists record, start, stop.
  EXPECT_EQ(f.app->HotKeyOptions().Choice(), (HotKeyChoice{kCtrlF9, {kF10, 0}, {kF4, HotKey::kShift | HotKey::kAlt}}));
}

TEST(HotKeyChoice, SwappingTwoKeysFindsBothFree) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  Choose(f, {kF2, 0}, {kF4, 0}, {kF3, 0});
  EXPECT_EQ(CaptionsOf(f), (Captions{"启动/F4", "取消/F3", "录制/F2"}));
  // An id of 0 means the key was not registered (see ATakenKeyIsSaid…), so both swapped keys were
  // found free rather than still held by the other action.
  EXPECT_NE(f.app->State().startHotKeyId, 0);
  EXPECT_NE(f.app->State().stopHotKeyId, 0);
  EXPECT_EQ(f.hotKeys.live[f.app->State().startHotKeyId], (HotKey{kF4, 0}));
}

TEST(HotKeyChoice, RefusedChoicesChangeNothing) {
  struct Case {
    const char* name;
    HotKey record, start, stop;
    const char* message;
  };
  const Case cases[] = {
      {"an empty record key", {}, {kF3, 0}, {kF4, 0}, "热键不能为空：请在录制、启动、取消三个框中各按一个键"},
      {"an empty start key", {kF2, 0}, {}, {kF4, 0}, "热键不能为空：请在录制、启动、取消三个框中各按一个键"},
      {"an empty stop key", {kF2, 0}, {kF3, 0}, {}, "热键不能为空：请在录制、启动、取消三个框中各按一个键"},
      {"record and start on one key", {kF9, 0}, {kF9, 0}, {kF4, 0},
       "两个操作不能使用同一个热键：请为录制、启动、取消各选一个不同的键"},
      {"start and stop on one chord", {kF2, 0}, kCtrlF9, kCtrlF9,
       "两个操作不能使用同一个热键：请为录制、启动、取消各选一个不同的键"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case, so one refused save cannot affect the next case.
    AppFixture f;
    ASSERT_TRUE(f.Start());
    // A copy of the log before saving; equality afterwards proves no line was added.
    const std::string log = f.views.log;
    Choose(f, c.record, c.start, c.stop);
    ASSERT_EQ(f.views.messages.size(), 1u);
    EXPECT_EQ(f.views.messages[0].text, c.message);
    EXPECT_EQ(f.views.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(f.views.log, log);
    EXPECT_TRUE(f.hotKeys.unregistered.empty());
    // Nothing was stored: ReadOption yields no value.
    EXPECT_FALSE(f.app->GetStore().ReadOption("录制热键"));
    EXPECT_EQ(CaptionsOf(f), (Captions{"启动/F3", "取消/F4", "录制/F2"}));
  }
}

TEST(HotKeyChoice, AKeyPeopleTypeOrAnEverydayShortcutIsRefusedWithWhy) {
  const std::pair<HotKeyChoice, const char*> cases[] = {
      {{{'A', 0}, {kF3, 0}, {kF4, 0}}, "不能用A作热键：它是打字用的键"},
      {{{kF2, 0}, {'C', HotKey::kCtrl}, {kF4, 0}}, "不能用Ctrl+C作热键：它是各个程序都在用的"},
      {{{kF2, 0}, {kF3, 0}, {'Q', HotKey::kCtrl | HotKey::kAlt}}, "不能用Ctrl+Alt+Q作热键：Ctrl 和 Alt 同按"},
  };
  for (const auto& [choice, message] : cases) {
    SCOPED_TRACE(message);
    AppFixture f;
    ASSERT_TRUE(f.Start());
    const std::string log = f.views.log;
    Choose(f, choice.record, choice.start, choice.stop);
    ASSERT_EQ(f.views.messages.size(), 1u);
    // rfind from position 0 is a starts-with test; the message may go on after the reason.
    EXPECT_EQ(f.views.messages[0].text.rfind(message, 0), 0u) << f.views.messages[0].text;
    EXPECT_EQ(f.views.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(f.views.log, log) << "no success line";
    EXPECT_TRUE(f.hotKeys.unregistered.empty());
    EXPECT_FALSE(f.app->GetStore().ReadOption("录制热键"));
    EXPECT_EQ(CaptionsOf(f), (Captions{"启动/F3", "取消/F4", "录制/F2"}));
  }
}

TEST(HotKeyChoice, AStoredKeyThatBreaksTheRuleIsNotRegisteredAndTheDefaultTakesItsPlace) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  // As an earlier release stored them: "A" for stop, Ctrl+F9 (allowed) for start.
  const std::pair<std::string_view, int64_t> stored[] = {{"取消热键", 'A'}, {"启动热键", kF9 | (HotKey::kCtrl << 8)}};
  ASSERT_TRUE(f.app->GetStore().SetOptions(stored));
  ASSERT_TRUE(f.Restart());
  // Only the refused stop key falls back to its default F4; the allowed Ctrl+F9 start key is kept.
  EXPECT_EQ(f.app->HotKeyOptions().Choice(), (HotKeyChoice{{kF2, 0}, kCtrlF9, {kF4, 0}}));
  EXPECT_EQ(CaptionsOf(f), (Captions{"启动/Ctrl+F9", "取消/F4", "录制/F2"}));
  for (const auto& [id, key] : f.hotKeys.live) EXPECT_NE(key.key, 'A') << "never registered";
  const auto lines = f.views.LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "系统提示：软件初始化成功...");
  // The warning is logged right after the start-up line and names both the refused key and the
  // default used instead.
  EXPECT_EQ(lines[3], "系统提示：保存的取消热键A不适合作全局热键，未注册，改用默认的F4，请在“宏管理”页重新设置....");
}

// The system as it is: a registered hot key fires on synthetic input too, and takes the key.
void HotKeysTakeTheirKeys(AppFixture& f) {
  // Makes the fake input treat a key as taken when a live hot key with no modifiers has its
  // virtual key. The hot key's action is posted to the loop rather than called, so it runs later
  // as a system message would, and returning true swallows the key.
  f.input.hotKeyTakes = [&f](const KeyEvent& e) {
    for (const auto& [systemId, key] : f.hotKeys.live) {
      if (key.key != e.virtualKey || key.modifiers != 0) continue;
      // The system id is copied into the task, because live can change before the loop runs it.
      f.loop.Post([&f, id = systemId] { f.app->OnHotKey(id); });
      return true;
    }
    return false;
  };
}

TEST(HotKeyChoice, AMacrosKeyRowsReachTheTargetAndNeverWorkTheTool) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  HotKeysTakeTheirKeys(f);
  ::xs::testing::ListBuilder(f.app->List(), &f.app->GetStore()).Keys("114").Keys("115").Keys("113").Delay("10");
  f.views.SetSelection(Control::RunMode, 1);
  f.views.SetText(Control::RunCount, "2");
  f.app->OnHotKey(f.app->State().startHotKeyId);
  const std::vector<std::string> pass = {"keys 114+ 114-", "keys 115+ 115-", "keys 113+ 113-"};
  std::vector<std::string> expected = pass;
  expected.insert(expected.end(), pass.begin(), pass.end());
  // All six presses of the two passes reach the target, so none of them was swallowed by one of
  // our hot keys during the run.
  EXPECT_EQ(f.input.calls, expected) << "no key taken by a hot key of ours";
  const auto lines = f.views.LogLines();
  EXPECT_EQ(lines.back(), "系统提示：代码执行次数为：2") << "the run went on to its end";
  // No cancel line: the F4 inside the macro did not stop the run.
  for (const auto& line : lines) EXPECT_EQ(line.find("取消运行成功"), std::string::npos) << line;
  EXPECT_FALSE(f.app->Recording());
  // Every key is ours again, and the ids the core keeps still work: F4 stops a run.
  EXPECT_EQ(f.hotKeys.live.size(), 3u);
  f.views.SetSelection(Control::RunMode, 0);
  // Loop mode (selection 0) with an interval keeps the run going, so a stop can be tried.
  f.app->State().loopInterval = 1000;
  f.app->OnHotKey(f.app->State().startHotKeyId);
  ASSERT_EQ(f.app->State().running, 1);
  int stopSystemId = 0;  // what the system reports for F4 now
  for (const auto& [systemId, key] : f.hotKeys.live)
    if (key.key == kF4) stopSystemId = systemId;
  // After the run F4 is registered under a new system id that differs from stopHotKeyId, yet
  // OnHotKey with that new id still stops the run.
  ASSERT_NE(stopSystemId, f.app->State().stopHotKeyId) << "F4 was registered again";
  f.app->OnHotKey(stopSystemId);
  EXPECT_EQ(f.app->State().running, 0);
}

TEST(HotKeyChoice, OneKeyWithAndWithoutAModifierAreTwoKeys) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  Choose(f, {kF9, 0}, kCtrlF9, {kF4, 0});
  // No error box: F9 and Ctrl+F9 are accepted side by side.
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(CaptionsOf(f), (Captions{"启动/Ctrl+F9", "取消/F4", "录制/F9"}));
}

TEST(HotKeyChoice, NoChangeWhileRecording) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  f.app->ToggleRecording();
  ASSERT_TRUE(f.app->Recording());
  Choose(f, {kF9, 0}, {kF3, 0}, {kF4, 0});
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "正在录制，不能修改热键：请先结束录制");
  // Refused while recording: nothing is unregistered.
  EXPECT_TRUE(f.hotKeys.unregistered.empty());
}

TEST(HotKeyChoice, AFailedStoreWriteIsSaidAndKeepsTheOldKeys) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  // With the store disconnected the write fails, so the old keys stay registered and the captions
  // unchanged.
  f.app->GetStore().Disconnect();
  Choose(f, {kF9, 0}, {kF3, 0}, {kF4, 0});
  ASSERT_EQ(f.views.messages.size(), 1u);
  EXPECT_EQ(f.views.messages[0].text, "热键保存失败，请稍后再试");
  EXPECT_TRUE(f.hotKeys.unregistered.empty());
  EXPECT_EQ(f.views.Text(Control::RecordButton), "录制/F2");
}

TEST(HotKeyChoice, ATakenKeyIsSaidNamingItOnSaveAndAtTheNextStart) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  // taken lists plain keys whose registration the fake refuses; takenChords below does the same
  // for keys with modifiers.
  f.hotKeys.taken = {kF10};
  Choose(f, {kF2, 0}, {kF10, 0}, {kF4, 0});
  EXPECT_EQ(f.app->State().startHotKeyId, 0);
  EXPECT_NE(f.app->State().stopHotKeyId, 0);
  auto lines = f.views.LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "系统提示：热键保存成功....");
  EXPECT_EQ(lines.back(), "系统提示：热键F10已被其他程序占用，请用按钮启动....");
  // The refused key stays in the choice and its caption, even though startHotKeyId is 0.
  EXPECT_EQ(f.views.Text(Control::StartButton), "启动/F10") << "the key stays chosen: the button still starts";

  f.hotKeys.takenChords = {{kF9, HotKey::kCtrl}};
  ASSERT_TRUE(f.Restart());
  // F10 is still in taken from above, now chosen for stop, and Ctrl+F9 for record hits
  // takenChords: two warnings, stop's first.
  Choose(f, kCtrlF9, {kF3, 0}, {kF10, 0});
  lines = f.views.LogLines();
  EXPECT_EQ(lines[lines.size() - 2], "系统提示：热键F10已被其他程序占用，请用按钮取消....");
  EXPECT_EQ(lines.back(), "系统提示：热键Ctrl+F9已被其他程序占用，请用按钮录制....");
  ASSERT_TRUE(f.Restart());
  lines = f.views.LogLines();
  // At the next start the stored keys are registered again and fail again, so both warnings follow
  // the start-up line.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "系统提示：软件初始化成功...");
  EXPECT_EQ(lines[3], "系统提示：热键F10已被其他程序占用，请用按钮取消....");
  EXPECT_EQ(lines[4], "系统提示：热键Ctrl+F9已被其他程序占用，请用按钮录制....");
}

TEST(HotKeyChoice, StoredValuesThatNameNoKeyOrOneKeyTwiceGiveTheDefaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string_view, int64_t>> stored;
    HotKeyChoice expected;
  };
  const Case cases[] = {
      {"no key", {{"启动热键", 0x0200}}, {}},
      {"an unknown modifier", {{"启动热键", 0x0800 | kF9}}, {}},
      {"out of range", {{"启动热键", 0x10000 | kF9}}, {}},
      {"negative", {{"启动热键", -1}}, {}},
      {"one key for two actions", {{"启动热键", kF2}}, {}},
      {"a good value next to a bad one", {{"启动热键", kF9}, {"取消热键", -5}}, {{kF2, 0}, {kF9, 0}, {kF4, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.app->GetStore().SetOptions(c.stored));
    ASSERT_TRUE(f.Restart());
    EXPECT_EQ(f.app->HotKeyOptions().Choice(), c.expected);
  }
}

TEST(HotKeyChoice, AnUnsavedEditIsDroppedWhenThePageChanges) {
  AppFixture f;
  ASSERT_TRUE(f.Start());
  f.views.SetHotKey(Control::StartHotKey, {kF9, 0});
  // Changing the page reloads the controls from the saved choice, dropping the unsaved F9.
  f.app->HotKeyOptions().OnTabPageChanged();
  EXPECT_EQ(f.views.HotKeyOf(Control::StartHotKey), (HotKey{kF3, 0}));
}

TEST(HotKeyChoice, KeyNames) {
  const std::pair<HotKey, const char*> cases[] = {
      {{112, 0}, "F1"},
      {{135, 0}, "F24"},
      {{'A', 0}, "A"},
      {{'7', 0}, "7"},
      {{0x65, 0}, "Num5"},
      {{0x20, 0}, "Space"},
      {{0xBC, 0}, ","},
      {{kF9, HotKey::kCtrl | HotKey::kShift | HotKey::kAlt}, "Ctrl+Shift+Alt+F9"},
      {{0xFF, HotKey::kAlt}, "Alt+键255"},
  };
  // Modifiers come first in Ctrl, Shift, Alt order, joined by "+"; a code without a name is
  // written as 键 plus its number, e.g. 255 gives "键255".
  for (const auto& [key, name] : cases) EXPECT_EQ(HotKeyName(key), name);
}

}  // namespace
}  // namespace xs
