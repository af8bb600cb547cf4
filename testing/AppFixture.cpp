/*
 * Sets up the fakes an App runs on: PrepareControls fills the combo boxes and title as the
 * windows' layouts would, the constructor routes the fake loop's ticks and alarms to whichever App
 * exists, and Start and Restart build a new App over the same fakes and store path.
 */
#include "AppFixture.h"

#include "app/Texts.h"
#include "operations/Texts.h"
#include "settings/Texts.h"

namespace xs::testing {

void PrepareControls(FakeViews& v) {
  FillRunModes(v);
  v.SetEnabled(Control::RunCount, false);
  v.SetItems(Control::MouseType, Items(texts::kMouseTypes));
  v.SetItems(Control::MouseButton, Items(texts::kMouseButtons));
  v.SetItems(Control::MouseAction, Items(texts::kMouseActions));
  v.SetItems(Control::WaitState, Items(texts::kScreenWaitStates));
  v.SetItems(Control::WaitOnTimeout, Items(texts::kWaitOutcomes));
  v.SetItems(Control::WindowWaitState, Items(texts::kWindowWaitStates));
  v.SetItems(Control::WindowWaitOnTimeout, Items(texts::kWaitOutcomesShort));
  v.title = texts::kTitle;
}

void FillRunModes(FakeViews& v) {
  v.SetItems(Control::RunMode, Items(texts::kRunModes));
  v.SetSelection(Control::RunMode, 0);
}

AppFixture::AppFixture() {
  PrepareControls(views);
  // Both handlers check app, since the loop may fire before Start or while Restart has none.
  loop.SetTickHandler([this] {
    if (app) app->Runs().OnTimerTick();
  });
  loop.SetAlarmHandler([this] {
    if (app) app->OnAlarm();
  });
}

bool AppFixture::Start() {
  app = std::make_unique<App>(Ports{views, hotKeys, loop, input, windows, clock, hooks}, StorePath());
  return app->OnMainWindowCreated();
}

bool AppFixture::Restart() {
  // The old App is told its window is closing before it is destroyed.
  if (app) app->OnMainWindowDestroying();
  app.reset();
  // Only the views are renewed; every other fake and the store file carry over to the new App.
  views = FakeViews{};
  PrepareControls(views);
  return Start();
}

}  // namespace xs::testing
