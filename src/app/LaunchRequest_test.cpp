// The command line (`--play NAME [--count N]`), the request as the copies pass it, and the
// running copy's answer: played by name without a box, or refused with the reason in the log.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/App.h"
#include "app/LaunchRequest.h"

namespace xs {
namespace {

using ::xs::testing::AppFixture;
using Kind = LaunchRequest::Kind;

// A Play request; no count means the macro's own mode.
LaunchRequest Play(std::string name, std::optional<int32_t> count = std::nullopt) {
  return {Kind::Play, std::move(name), count};
}

TEST(LaunchArgs, WhatACommandLineAsksFor) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::optional<LaunchRequest> request;
    const char* error;  // the start of the refusal
  };
  // error is a prefix, and an empty prefix matches any error text.
  const Case cases[] = {
      {"nothing: the window", {}, LaunchRequest{}, ""},
      {"a play", {"--play", "Macro 1"}, Play("Macro 1"), ""},
      {"a counted play", {"--play", "宏", "--count", "3"}, Play("宏", 3), ""},
      {"the count first", {"--count", "3", "--play", "x"}, Play("x", 3), ""},
      {"no name", {"--play"}, std::nullopt, "--play 后面要跟宏的名称"},
      {"an empty name", {"--play", ""}, std::nullopt, "--play 后面要跟宏的名称"},
      {"a count alone", {"--count", "2"}, std::nullopt, "--play 后面要跟宏的名称"},
      {"a count of 0", {"--play", "x", "--count", "0"}, std::nullopt, "--count 后面要跟大于0的整数"},
      {"a count that is no number", {"--play", "x", "--count", "3x"}, std::nullopt, "--count 后面要跟大于0的整数"},
      {"a count beyond 32 bits", {"--play", "x", "--count", "4294967296"}, std::nullopt, "--count 后面要跟大于0的整数"},
      {"no count after --count", {"--play", "x", "--count"}, std::nullopt, "--count 后面要跟大于0的整数"},
      {"two names", {"--play", "a", "--play", "b"}, std::nullopt, "不认识的参数：--play"},
      {"an unknown argument", {"/play", "a"}, std::nullopt, "不认识的参数：/play"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LaunchArgs parsed = ParseLaunchArgs(c.args);
    EXPECT_EQ(parsed.request, c.request);
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    if (!c.request) {
      // Every refusal carries the usage after its reason.
      EXPECT_NE(parsed.error.find("用法：xingsuo.exe"), std::string::npos);
    }
  }
}

TEST(LaunchArgs, ARequestReadsBackAsItWasAndAForeignTextIsNone) {
  // A name with spaces, CJK or a newline reads back whole, because the name comes last in the
  // text.
  for (const LaunchRequest& r : {LaunchRequest{}, Play("Macro"), Play("宏 (2)", 7), Play("a\nb")}) {
    EXPECT_EQ(DecodeLaunchRequest(EncodeLaunchRequest(r)), r) << EncodeLaunchRequest(r);
  }
  // Each text breaks one rule: no "play\n" prefix (and the prefix is case-sensitive), no second
  // newline, an empty name, a count of 0, or a count that is no number.
  for (const char* text : {"", "shows", "play", "play\n", "play\n\n", "play\n0\nx", "play\nx\ny", "PLAY\n\nx"}) {
    EXPECT_EQ(DecodeLaunchRequest(text), std::nullopt) << text;
  }
}

struct LaunchFixture : AppFixture {
  LaunchFixture() {
    EXPECT_TRUE(Start());
    MacroSettings counted;
    counted.loop = false;
    counted.count = 2;
    const StoredOperation row{0, "延迟", "0", "0", "0", "0", "0", "5"};
    // other keeps the id CreateMacro returns for "Other", a counted macro of 2 passes with a
    // single row.
    other = *app->GetStore().CreateMacro("Other", counted, std::span(&row, 1));
  }
  std::string LastLine() { return views.LogLines().back(); }
  // The count lines ("代码执行次数为：n") logged so far.
  size_t Passes() {
    size_t n = 0;
    // Counts the lines that start with the count prefix.
    for (const auto& line : views.LogLines()) n += line.rfind("系统提示：代码执行次数为：", 0) == 0 ? 1 : 0;
    return n;
  }
  int64_t other = 0;
};

TEST(LaunchRequestInApp, APlayAnswersAtOnceAndRunsTheMacroWithItsSettingsAfterLeavingTheCurrentOne) {
  LaunchFixture f;
  EXPECT_EQ(f.app->OnLaunchRequest(Play("oTHER")), LaunchReply::Playing) << "names match without regard to case";
  EXPECT_EQ(f.app->Macros().CurrentMacro(), 1);
  EXPECT_EQ(f.LastLine(), "系统提示：命令行启动宏“Other”....");
  // OnLaunchRequest only answers; the macro plays in PlayRequested, so passCount is still 0 here.
  EXPECT_EQ(f.app->State().passCount, 0) << "nothing plays before the answer has gone";
  f.app->PlayRequested();
  EXPECT_EQ(f.Passes(), 2u) << "its own mode: counted, 2 passes";
  f.app->PlayRequested();
  // The first PlayRequested used up the request, so a second call plays nothing.
  EXPECT_EQ(f.Passes(), 2u) << "one request, one run";

  EXPECT_EQ(f.app->OnLaunchRequest(Play("Other", 3)), LaunchReply::Playing);
  f.app->PlayRequested();
  // 2 earlier passes plus the 3 that --count asks for make 5.
  EXPECT_EQ(f.Passes(), 5u) << "--count makes a counted run";
  EXPECT_TRUE(f.views.messages.empty());
  EXPECT_EQ(f.app->Macros().CurrentMacro(), 1);
  EXPECT_EQ(f.app->TakeBalloon(), "宏Other运行完成") << "named after the macro that ran";

  // The current macro plays as F3 plays it: with what its page shows.
  f.views.SetSelection(Control::RunMode, 1);
  f.views.SetText(Control::RunCount, "4");
  EXPECT_EQ(f.app->OnLaunchRequest(Play("默认宏")), LaunchReply::Playing);
  f.app->PlayRequested();
  // 5 + 4: the current macro runs with the page's count of 4, not its stored settings.
  EXPECT_EQ(f.Passes(), 9u);
}

TEST(LaunchRequestInApp, RefusalsAreAnsweredAndLoggedNeverShownInABox) {
  LaunchFixture f;
  // The settings shown would not start: the box F3 would show is not shown.
  f.views.SetSelection(Control::RunMode, 1);
  // A count of 0 in counted mode is invalid, so the request is refused as BadSettings.
  f.views.SetText(Control::RunCount, "0");
  EXPECT_EQ(f.app->OnLaunchRequest(Play("默认宏")), LaunchReply::BadSettings);
  EXPECT_EQ(f.LastLine(), "系统提示：命令行请求：宏“默认宏”的运行设置无效（运行时间或运行次数），未启动....");
  f.views.SetSelection(Control::RunMode, 0);
  EXPECT_EQ(f.app->OnLaunchRequest(Play("Nobody")), LaunchReply::UnknownName);
  EXPECT_EQ(f.LastLine(), "系统提示：命令行请求：没有这个名称的宏：“Nobody”....");
  EXPECT_EQ(f.app->Macros().CurrentMacro(), 1);

  // A loop is on (the first macro's own mode).
  f.app->State().loopInterval = 1000;
  f.app->Runs().Start();
  ASSERT_EQ(f.app->State().running, 1);
  EXPECT_EQ(f.app->OnLaunchRequest(Play("Other")), LaunchReply::Busy);
  EXPECT_EQ(f.LastLine(), "系统提示：命令行请求：正在运行或录制，宏“Other”未启动....");
  EXPECT_EQ(f.app->Macros().CurrentMacro(), 1) << "a run's macro stays current";
  // The unknown name is reported before the busy state.
  EXPECT_EQ(f.app->OnLaunchRequest(Play("Nobody")), LaunchReply::UnknownName) << "the name is told first";
  f.app->Runs().Stop();

  // A request answered and not yet begun counts as a run.
  EXPECT_EQ(f.app->OnLaunchRequest(Play("Other")), LaunchReply::Playing);
  // The first request is answered but not yet played, and it already makes a second request Busy.
  EXPECT_EQ(f.app->OnLaunchRequest(Play("Other")), LaunchReply::Busy);
  f.app->PlayRequested();

  // A recording is on.
  f.app->ToggleRecording();
  ASSERT_TRUE(f.app->Recording());
  EXPECT_EQ(f.app->OnLaunchRequest(Play("Other")), LaunchReply::Busy);
  f.app->ToggleRecording();

  EXPECT_TRUE(f.views.messages.empty());
}

TEST(LaunchRequestInApp, BeforeStartUpAndAfterShutdownTheCopyIsNotReady) {
  AppFixture f;
  // An App built without OnMainWindowCreated is not started, so it answers NotReady.
  f.app = std::make_unique<App>(Ports{f.views, f.hotKeys, f.loop, f.input, f.windows, f.clock, f.hooks}, f.StorePath());
  EXPECT_EQ(f.app->OnLaunchRequest({}), LaunchReply::NotReady);
  ASSERT_TRUE(f.app->OnMainWindowCreated());
  EXPECT_EQ(f.app->OnLaunchRequest({}), LaunchReply::Shown);
  f.app->OnMainWindowDestroying();
  EXPECT_EQ(f.app->OnLaunchRequest(Play("默认宏")), LaunchReply::NotReady);
}

TEST(LaunchRequestInApp, ExitCodesAndTheTextsOfStandardError) {
  EXPECT_EQ(ExitCodeOf(LaunchReply::Shown), 0);
  EXPECT_EQ(ExitCodeOf(LaunchReply::Playing), 0);
  for (const auto r : {LaunchReply::UnknownName, LaunchReply::Busy, LaunchReply::BadSettings, LaunchReply::NotReady}) {
    EXPECT_EQ(ExitCodeOf(r), 1);
    // Every refused reply has a non-empty text for standard error.
    EXPECT_FALSE(LaunchRefusalText(r, "x").empty());
  }
  EXPECT_EQ(LaunchRefusalText(LaunchReply::Playing, "x"), "");
}

}  // namespace
}  // namespace xs
