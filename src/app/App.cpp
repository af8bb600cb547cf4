/*
 * Builds the core from the ports, wires its subsystems to one another, and runs the start-up and
 * shutdown sequences. It then routes window, hot-key, launch, tray and row-editing events to the
 * right subsystem. The constructor relies on the member order in App.h, so each subsystem gets
 * references to members that already exist. The callbacks installed here capture this and call
 * back into App, its own members and ports_. OnMainWindowCreated must succeed before launch
 * requests are accepted. requested_ and requestedId_ carry a Playing answer from OnLaunchRequest
 * over to PlayRequested.
 */
#include "app/App.h"

#include <algorithm>
#include <utility>

#include "app/DateTimeText.h"
#include "app/Texts.h"
#include "schedule/Schedule.h"
#include "macros/MacroNames.h"
#include "macros/Texts.h"
#include "operations/Texts.h"

namespace xs {

// Members are built in their declaration order, not in the order of this list; that order puts
// store_, list_, log_ and state_ before every subsystem that takes them by reference. One
// ownHotKeys_ is shared by hotKeys_, triggers_ and the input synth.
App::App(const Ports& ports, std::string storePath)
    : ports_(ports),
      ownHotKeys_(ports.hotKeys),
      storePath_(std::move(storePath)),
      log_(ports.views),
      list_(store_, ports.views, log_),
      mouseEditor_(list_, store_, ports.views, log_, ports.input),
      keyEditor_(list_, store_, ports.views, log_),
      delayEditor_(list_, store_, ports.views, log_),
      playback_(list_, log_, state_, ports.input, ports.loop, ports.views, texts::kTitle),
      locator_(ports.windows, ports.views),
      positions_(store_, ports.views, locator_, ports.windows),
      settings_(store_, ports.views, log_, state_),
      placer_(locator_, positions_, ports.loop),
      placeEditor_(list_, store_, ports.views, log_, locator_),
      screenWaits_(list_, store_, ports.views, log_, ports.input),
      windowWaits_(list_, store_, ports.views, log_, locator_),
      macros_(store_, ports.views, log_, state_, list_, settings_),
      hotKeys_(store_, ports.views, log_, state_, ownHotKeys_),
      triggers_(store_, ports.views, log_, state_, ownHotKeys_, ports.loop, ports.clock, hotKeys_),
      recordSink_(store_, list_),
      recording_(ports.hooks, ports.windows, locator_, ports.views, log_, state_, texts::kTitle) {
  playback_.pass.SetWindowPlacer(&placer_);
  playback_.pass.SetWindowSystem(&ports.windows);
  // The lambda reads list_.MacroId() each time it is called, so it sees whichever macro is current
  // at that moment.
  playback_.pass.SetMacroCalls(&calls_, [this] { return calls_.NameOf(list_.MacroId()); });
  playback_.synth.SetOwnHotKeys(&ownHotKeys_);
  // When a registered key is lost, one log line names it between the prefix and the suffix texts.
  ownHotKeys_.SetOnLost([this](const HotKey& key) {
    log_.AppendLog(std::string(texts::kHotKeyLostPrefix) + HotKeyName(key) + texts::kHotKeyLostSuffix);
  });
  recording_.SetOnEndedItself([this] { macros_.OnTabPageChanged(); });  // the row count on page "宏管理"
  // Store stamps follow the same ports clock the rest of the core reads, so a fixed clock gives
  // fixed stamps.
  store_.SetTimeSource([this] { return StampText(ports_.clock.Now()); });
  macros_.SetTriggers(&triggers_);
  // Triggers start nothing themselves; every play goes through PlayMacro and its refusals.
  triggers_.SetPlayer([this](int64_t macroId, std::optional<int64_t> dueSecond) { PlayMacro(macroId, dueSecond); });
  triggers_.SetOnSchedulesChanged([this] { macros_.OnTabPageChanged(); });  // the captions on page "宏管理"
  // Only a counted run that ends is announced. The balloon names the stored macro it played, or
  // the current macro when it played the list.
  playback_.runs.SetOnCountedRunDone([this] {
    const std::string* stored = playback_.runs.StoredName();
    balloon_ = RunDoneBalloon(stored ? *stored : macros_.CurrentName());
  });
}

namespace {
// Key of the tray choice in the store's options; it is read at start-up and written on each click.
constexpr char kHideToTrayOption[] = "运行时隐藏到托盘";
}  // namespace

TrayStatus App::Tray() {
  const std::string* stored = playback_.runs.StoredName();
  TrayStatus status = TrayStatusOf(macros_.CurrentName(), state_, stored ? *stored : std::string());
  // An active recording overrides whatever look the run state gives.
  if (recording_.Active()) status.look = TrayLook::Recording;
  return status;
}

// std::exchange returns the balloon and leaves nullopt, so each balloon is taken at most once.
std::optional<std::string> App::TakeBalloon() { return std::exchange(balloon_, std::nullopt); }

void App::OnHideToTrayClicked() {
  const bool wanted = ports_.views.Checked(Control::HideToTray);
  const std::pair<std::string_view, int64_t> value[] = {{kHideToTrayOption, wanted ? 1 : 0}};
  // On a failed write the box is set back to the last stored value, so the box and the store keep
  // agreeing.
  if (!store_.SetOptions(value)) {
    ports_.views.SetChecked(Control::HideToTray, hideToTray_);
    ports_.views.ShowMessage(texts::kMacroStoreFailed, MessageIcon::Error);
    return;
  }
  hideToTray_ = wanted;
}

void App::PlayMacro(int64_t macroId, std::optional<int64_t> dueSecond) {
  // Refused silently while a launch request is waiting, a run is busy or a recording is on.
  if (requested_ || playback_.runs.Busy() || recording_.Active()) return;
  // The second on the loop's clock; 1 ms more, since both clocks count whole milliseconds.
  const int64_t notBefore =
      dueSecond ? ports_.loop.NowMs() + std::max<int64_t>(0, *dueSecond * 1000 - CivilMs(ports_.clock.Now())) + 1 : 0;
  if (macroId == macros_.CurrentMacro()) {
    playback_.runs.Start(notBefore);
    return;
  }
  // Another macro plays as it is stored, and the one the user is working on stays in the list.
  if (auto macro = calls_.FindId(macroId)) playback_.runs.StartStored(std::move(*macro), std::nullopt, notBefore);
}

bool App::OnMainWindowCreated() {
  log_.WriteFirstLine(std::string(texts::kRunDatePrefix) + DateTimeText(ports_.clock.Now()) + "\r\n");
  log_.AppendLog(texts::kInitialising);
  Store::CreateIfMissing(storePath_);  // a failed write shows up as a failed Connect
  ConnectError why = ConnectError::None;
  // why chooses the message: NewerVersion and UpgradeFailed each have their own, and every other
  // failure, a file that is not a store included, shows kStoreMissing.
  if (!store_.Connect(storePath_, &why)) {
    const char* message = why == ConnectError::NewerVersion    ? texts::kStoreNewer
                           : why == ConnectError::UpgradeFailed ? texts::kStoreUpgradeFailed
                                                                : texts::kStoreMissing;
    ports_.views.ShowMessage(message, MessageIcon::Error);
    // started_ stays false, so later launch requests are answered NotReady.
    return false;
  }
  // The keys are the stored choice, so they are registered once the store is open.
  hotKeys_.LoadAtStartup();
  macros_.LoadAtStartup();
  triggers_.LoadAtStartup();
  // A missing option reads as 0, so the box starts unchecked.
  hideToTray_ = store_.ReadOption(kHideToTrayOption).value_or(0) == 1;
  ports_.views.SetChecked(Control::HideToTray, hideToTray_);
  windowWaits_.OnOpened();
  log_.AppendLog(texts::kInitialised);
  // Taken-key lines come after the success line. started_ is set before the trigger lines are
  // logged.
  hotKeys_.LogTakenKeys();
  started_ = true;
  triggers_.LogStartupLines();
  return true;
}

void App::OnMainWindowDestroying() {
  // Cleared first, so a request arriving during shutdown gets NotReady; a request answered but not
  // yet begun is dropped.
  started_ = false;
  requested_.reset();
  // The hooks go and the last rows are kept while the store is still open.
  recording_.Stop();
  playback_.runs.OnClosing();
  // Skipped after a failed start-up, when the store never connected.
  if (store_.IsConnected()) triggers_.OnClosing();
  store_.Disconnect();
}

void App::OnHotKey(int systemId) {
  const int id = ownHotKeys_.IdOf(systemId);
  // 0: the system id is not one of ours.
  if (id == 0) return;
  // The capture key is checked first, then the macro triggers. A key claimed by a trigger never
  // reaches the record, stop or run handling.
  if (id == captureKeyId_) {
    screenWaits_.OnCapture();
    return;
  }
  if (triggers_.OnHotKey(id)) return;
  if (id == state_.recordHotKeyId) {
    ToggleRecording();
  } else if (id == state_.stopHotKeyId && recording_.Active()) {
    recording_.Stop();
  } else {
    playback_.runs.OnHotKey(id);
  }
}

void App::OnCancel() {
  if (recording_.Active()) {
    recording_.Stop();
  } else {
    playback_.runs.Stop();
  }
}

void App::ToggleRecording() {
  if (recording_.Active()) {
    recording_.Stop();
    macros_.OnTabPageChanged();  // the row count on page "宏管理"
    return;
  }
  // No message: a new recording is quietly refused during a run, a counted run or a pass.
  if (state_.running == 1 || state_.countedRunActive || state_.passActive) return;
  const int64_t previous = macros_.CurrentMacro();
  MacroSettings settings;
  settings.loop = false;
  settings.count = 1;
  settings.pauseAfterMoveClickMs = 0;
  // UniqueName is given every stored macro, so the stamped name does not clash with one already
  // there.
  const std::string name = UniqueName(texts::kRecordedMacroPrefix + StampText(ports_.clock.Now()), store_.ReadMacros());
  const auto id = store_.CreateMacro(name, settings, {});
  if (!id) {
    ports_.views.ShowMessage(texts::kMacroStoreFailed, MessageIcon::Error);
    return;
  }
  // If the switch fails, the new empty macro is deleted and the previous one stays current.
  if (!macros_.SwitchTo(*id)) {
    store_.DeleteMacro(*id);
    return;
  }
  recordSink_.SetMacro(*id);
  // If the recording cannot start, the state before is restored: previous macro current, the new
  // one deleted, and the macro page refreshed so its row count drops back.
  if (!recording_.Start(recordSink_, HotKeyName(hotKeys_.Choice().record), hotKeys_.Keys())) {
    macros_.SwitchTo(previous);
    store_.DeleteMacro(*id);
    macros_.OnTabPageChanged();
  }
}

LaunchReply App::OnLaunchRequest(const LaunchRequest& request) {
  // Before start-up completes, and from shutdown on, every request is NotReady, Show included.
  if (!started_) return LaunchReply::NotReady;
  if (request.kind == LaunchRequest::Kind::Show) return LaunchReply::Shown;
  const auto refuse = [&](LaunchReply reply) {
    log_.AppendLog(texts::kLaunchLogPrefix + LaunchRefusalText(reply, request.name) + "....\r\n");
    return reply;
  };
  const auto macros = store_.ReadMacros();
  const auto macro = std::find_if(macros.begin(), macros.end(), [&](const StoredMacro& m) {
    // The request's name is cleaned first and then compared with each stored name through
    // SameName.
    return SameName(m.name, CleanName(request.name));
  });
  if (macro == macros.end()) return refuse(LaunchReply::UnknownName);
  // A request already answered and not yet begun counts as a run on.
  if (requested_ || playback_.runs.Busy() || recording_.Active()) return refuse(LaunchReply::Busy);
  // Only an uncounted request checks settings. A stored macro with loop on and loopIntervalMs 0,
  // or loop off and count 0, or with no readable settings, is refused.
  if (!request.count) {
    // The current macro plays with what its page shows; another with what it has stored.
    const auto settings = store_.ReadMacroSettings(macro->id);
    const bool bad = macro->id == macros_.CurrentMacro()
                         ? playback_.runs.StartRefusal() != nullptr
                         : !settings || (settings->loop ? settings->loopIntervalMs <= 0 : settings->count <= 0);
    if (bad) return refuse(LaunchReply::BadSettings);
  }
  // Nothing starts here; the request waits for PlayRequested, so the sender gets its answer before
  // a counted run blocks.
  log_.AppendLog(texts::kLaunchPlayingPrefix + macro->name + texts::kLaunchPlayingSuffix);
  requested_ = request;
  requestedId_ = macro->id;
  return LaunchReply::Playing;
}

void App::PlayRequested() {
  if (!requested_) return;
  // The request is taken out first, so a second call does nothing.
  const LaunchRequest request = *std::exchange(requested_, std::nullopt);
  // Something may have begun between the answer and now: then this start does nothing, as F3.
  if (requestedId_ != macros_.CurrentMacro()) {
    if (auto macro = calls_.FindId(requestedId_)) playback_.runs.StartStored(std::move(*macro), request.count);
  } else if (request.count) {
    playback_.runs.StartCounted(*request.count);
  } else if (!playback_.runs.StartRefusal()) {
    playback_.runs.Start();
  }
}

void App::ShowAbout() { ports_.views.ShowMessage(texts::kAbout, MessageIcon::None); }

std::optional<RowKind> App::EditorForSelectedRow() {
  const int row = list_.SelectedRow();
  // Out of range, including -1 for no selection: nullopt with no message.
  if (row < 0 || row >= list_.RowCount()) return std::nullopt;
  const RowKind kind = list_.KindOfRow(row);
  if (kind == RowKind::Other) {
    ports_.views.ShowMessage(texts::kKindNotEditable, MessageIcon::Error);
    return std::nullopt;
  }
  // A wait row whose cells do not read as a wait would fill no box.
  if (kind == RowKind::Wait && !list_.WaitOf(row)) {
    ports_.views.ShowMessage(texts::kWaitNotEditable, MessageIcon::Error);
    return std::nullopt;
  }
  return kind;
}

bool App::SelectedRowEditedOnSettingsPage() {
  const int row = list_.SelectedRow();
  // Place rows and window waits are edited on the settings page; colour and image waits and every
  // other kind are not.
  if (row < 0 || row >= list_.RowCount()) return false;
  if (list_.KindOfRow(row) == RowKind::Place) return true;
  const auto wait = list_.WaitOf(row);
  return wait && wait->kind == WaitKind::Window;
}

void App::BeginEditSelectedRow() {
  const int row = list_.SelectedRow();
  // Other rows are left alone here; EditorForSelectedRow is what tells the user.
  if (row < 0 || row >= list_.RowCount() || list_.KindOfRow(row) == RowKind::Other) return;
  const RowKind kind = list_.KindOfRow(row);
  if (SelectedRowEditedOnSettingsPage()) {
    // Its editor is the settings page: shown first, since leaving a page ends an edit. One row at
    // a time is edited there.
    ports_.views.ShowPage(kSettingsPage);
    // The core's page change is passed on like a user's, so the other pages refresh too.
    OnTabPageChanged();
    // Each branch first ends the other settings-page editor, so that only one row is being edited
    // there.
    if (kind == RowKind::Place) {
      windowWaits_.CancelEdit();
      placeEditor_.BeginEdit(row);
    } else {
      placeEditor_.CancelEdit();
      windowWaits_.BeginEdit(row);
    }
    return;
  }
  // The mouse editor makes mouse rows and colour and image waits: one of its rows at a time.
  if (kind == RowKind::Wait) {
    mouseEditor_.CancelEdit();
    screenWaits_.BeginEdit(row);
    return;
  }
  // Key and delay rows leave a screen-wait edit running; a mouse row ends it.
  if (kind == RowKind::Mouse) screenWaits_.CancelEdit();
  Editor(kind).BeginEdit(row);
}

void App::OnTabPageChanged() {
  // Every page refreshes; edits on the settings page end only when that page is left.
  settings_.OnTabPageChanged();
  macros_.OnTabPageChanged();
  hotKeys_.OnTabPageChanged();
  if (ports_.views.CurrentPage() != kSettingsPage) {
    placeEditor_.CancelEdit();
    windowWaits_.CancelEdit();
  }
}

void App::OnMouseEditorOpened() {
  mouseEditor_.OnOpened();
  screenWaits_.OnOpened();
  OnMouseEditorClosed();  // a key still held from before is given back first
  // F6 unless another program holds it or it is one of ours; then the next free one up to F12.
  constexpr int kF6 = 117, kF12 = 123;
  const std::vector<HotKey> programKeys = hotKeys_.Keys();
  // For example, if F6 is one of the program's keys and F7 a macro's trigger, F8 is tried. If
  // another program holds F8, Register returns 0 and F9 is next. The first nonzero id ends the
  // loop.
  for (int key = kF6; key <= kF12 && captureKeyId_ == 0; ++key) {
    const HotKey bare{key, 0};
    if (std::find(programKeys.begin(), programKeys.end(), bare) != programKeys.end() || triggers_.MacroOfKey(bare))
      continue;
    captureKeyId_ = ownHotKeys_.Register(key);
    if (captureKeyId_ != 0) captureKeyName_ = HotKeyName(bare);
  }
  // All seven keys were skipped or refused.
  if (captureKeyId_ == 0) log_.AppendLog(texts::kCaptureKeyNoneLine);
  ports_.views.SetText(Control::WaitCaptureKey,
                       captureKeyId_ != 0 ? texts::kCaptureKeyPrefix + captureKeyName_ : std::string(texts::kCaptureKeyNone));
}

void App::OnMouseEditorClosed() {
  // With no key held, this only clears the id and the name.
  if (captureKeyId_ != 0) ownHotKeys_.Unregister(captureKeyId_);
  captureKeyId_ = 0;
  captureKeyName_.clear();
}

// Mouse, Wait and Other fall through to the mouse editor. BeginEditSelectedRow calls this only for
// kinds other than Wait and Other.
RowEditor& App::Editor(RowKind kind) {
  switch (kind) {
    case RowKind::Keys:
    case RowKind::Text:
    case RowKind::KeyDown:
    case RowKind::KeyUp: return keyEditor_;
    case RowKind::Delay: return delayEditor_;
    case RowKind::Place: return placeEditor_;
    case RowKind::Mouse:
    case RowKind::Wait:
    case RowKind::Other: break;
  }
  return mouseEditor_;
}

}  // namespace xs
