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
  if (recorder_) hooks_.Remove();
}

bool RecordingSession::Start(RowSink& sink, const std::string& stopKeyName, std::vector<int> ignoredKeys) {
  // A run would record its own playback (it is injected, so left out) while the user's F4 and
  // clicks went in; and a pass must not begin while the user is showing what to record.
  if (recorder_ || state_.running == 1 || state_.countedRunActive || state_.passActive) return false;
  recorder_.emplace(RecorderConfig{hooks_.Metrics(), std::move(ignoredKeys)}, windows_, locator_, sink);
  if (!hooks_.Install([this](const HookEvent& e) {
        if (recorder_) recorder_->OnEvent(e);
      })) {
    recorder_.reset();
    log_.AppendLog(texts::kRecordingHooksRefused);
    return false;
  }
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
  const int rows = recorder_->RowsAdded();
  recorder_.reset();
  state_.recording = false;
  views_.SetTitle(idleTitle_);
  log_.AppendLog(std::string(texts::kRecordingEndedPrefix) + IntToText(rows) + texts::kRecordingEndedSuffix);
  return rows;
}

}  // namespace xs
