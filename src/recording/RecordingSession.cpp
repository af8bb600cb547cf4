#include "recording/RecordingSession.h"

#include <utility>

#include "recording/Texts.h"
#include "util/TextToInt.h"

namespace xs {

RecordingSession::RecordingSession(InputHooks& hooks, WindowSystem& windows, WindowLocator& locator, Views& views,
                                   StatusLog& log, RunState& state, std::string idleTitle)
    : hooks_(hooks),
      windows_(windows),
      locator_(locator),
      views_(views),
      log_(log),
      state_(state),
      idleTitle_(std::move(idleTitle)) {}

RecordingSession::~RecordingSession() {
  if (!recorder_) return;
  hooks_.Remove();
  Flush();  // what was final is kept; the sink outlives the recording
}

bool RecordingSession::Start(RowSink& sink, const std::string& stopKeyName, std::vector<HotKey> ignoredKeys) {
  // A run would record its own playback (it is injected, so left out) while the user's F4 and
  // clicks went in; and a pass must not begin while the user is showing what to record.
  if (recorder_ || state_.running == 1 || state_.countedRunActive || state_.passActive) return false;
  waiting_.rows.clear();
  recorder_.emplace(RecorderConfig{hooks_.Metrics(), std::move(ignoredKeys)}, windows_, locator_, waiting_);
  if (!hooks_.Install([this](const HookEvent& e) { OnEvent(e); })) {
    recorder_.reset();
    log_.AppendLog(texts::kRecordingHooksRefused);
    return false;
  }
  sink_ = &sink;
  kept_ = 0;
  lastEventMs_ = hooks_.NowMs();
  state_.recording = true;
  views_.SetTitle(idleTitle_ + texts::kRecordingMark);
  log_.AppendLog(std::string(texts::kRecordingStartedPrefix) + stopKeyName + texts::kRecordingStartedSuffix);
  return true;
}

int RecordingSession::Stop() {
  if (!recorder_) return -1;
  // The hooks go first: nothing may come in while the last rows go out.
  hooks_.Remove();
  recorder_->Finish(hooks_.NowMs());
  recorder_.reset();
  Flush();
  const int rows = kept_;
  sink_ = nullptr;
  state_.recording = false;
  views_.SetTitle(idleTitle_);
  log_.AppendLog(std::string(texts::kRecordingEndedPrefix) + IntToText(rows) + texts::kRecordingEndedSuffix);
  return rows;
}

void RecordingSession::OnEvent(const HookEvent& e) {
  if (!recorder_) return;
  if (e.type == HookEventType::HooksLost) {
    EndLost();
    return;
  }
  if (e.type != HookEventType::Tick) lastEventMs_ = e.timeMs;  // injected ones too: the hooks work
  recorder_->OnEvent(e);
  if (e.type != HookEventType::Tick) return;
  Flush();
  if (HooksLost()) EndLost();
}

bool RecordingSession::HooksLost() {
  const auto last = hooks_.LastInputMs();
  if (!last) return false;
  // Modulo 2^32, as the stamps wrap; an input stamped before the last event (the two clocks differ
  // by a few ms under some systems) is no sign of anything.
  const uint32_t after = *last - lastEventMs_;
  return after > kHooksLostAfterMs && after < 0x8000'0000u;
}

void RecordingSession::EndLost() {
  // Said before the count, so the log reads as what happened: the hooks went, the recording ended.
  log_.AppendLog(texts::kRecordingHooksLost);
  Stop();
  if (onEndedItself_) onEndedItself_();
}

void RecordingSession::Flush() {
  if (waiting_.rows.empty() || sink_ == nullptr) return;
  // Taken out first: the sink may pump messages, and a tick inside it must not hand the same rows
  // over again.
  const std::vector<StoredOperation> rows = std::exchange(waiting_.rows, {});
  kept_ += sink_->AddRows(rows);
}

}  // namespace xs
