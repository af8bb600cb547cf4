#include "macros/MacroBook.h"

#include <algorithm>
#include <utility>

#include "macros/MacroNames.h"
#include "macros/MacroTriggers.h"
#include "macros/Texts.h"
#include "playback/OwnSettings.h"
#include "schedule/Schedule.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

// A stored value that the settings page would refuse (only another tool can store one) is
// exported as the default, so the file can be imported again.
MacroSettings Exportable(MacroSettings s) {
  const MacroSettings defaults;
  if (s.loopIntervalMs < 1) s.loopIntervalMs = defaults.loopIntervalMs;
  if (s.count < 1) s.count = defaults.count;
  if (s.pauseAfterMoveClickMs < 0) s.pauseAfterMoveClickMs = defaults.pauseAfterMoveClickMs;
  return s;
}

// The value; or, when there is none, nothing after a message box with the refusal.
template <typename T>
std::optional<T> OrSay(Views& views, std::optional<T> value, const char* refusal) {
  if (!value) views.ShowMessage(refusal, MessageIcon::Error);
  return value;
}

// A whole number of at least 0, as the pause and jitter boxes hold.
std::optional<int32_t> NonNegative(const std::string& text) {
  const auto v = ParseInt32(text);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

}  // namespace

MacroBook::MacroBook(Store& store, Views& views, StatusLog& log, RunState& state, OperationList& list,
                     RunSettings& settings)
    : store_(store), views_(views), log_(log), state_(state), list_(list), settings_(settings) {}

void MacroBook::LoadAtStartup() {
  macros_ = store_.ReadMacros();
  const auto stored = store_.ReadCurrentMacro();
  const bool known = stored && std::any_of(macros_.begin(), macros_.end(),
                                           [&](const StoredMacro& m) { return m.id == *stored; });
  const int64_t id = known ? *stored : (macros_.empty() ? kFirstMacroId : macros_.front().id);
  if (!known) store_.SetCurrentMacro(id);  // the one chosen last time is gone
  Show(id);
  ShowMacros(id, std::move(macros_));
}

const std::string& MacroBook::CellText(int row, int column) const {
  static const std::string kEmpty;
  if (row < 0 || row >= RowCount() || column < 0 || column >= kMacroColumnCount) return kEmpty;
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void MacroBook::OnTabPageChanged() {
  if (views_.CurrentPage() == 2) Reload(std::nullopt);
}

// A recording counts too: its rows go into the macro current when it began.
bool MacroBook::RunActive() const {
  return state_.running == 1 || state_.countedRunActive || state_.passActive || state_.recording;
}

void MacroBook::Show(int64_t macroId) {
  current_ = macroId;
  // The settings first: a pass started from the list's reload would use them.
  settings_.ShowMacro(macroId);
  const MacroSettings options = store_.ReadMacroSettings(macroId).value_or(MacroSettings{});
  state_.pauseAfterMoveClickMs = options.pauseAfterMoveClickMs;
  state_.options = PlaybackOptionsOf(options);
  views_.SetText(Control::PauseAfterMoveClick, IntToText(options.pauseAfterMoveClickMs));
  views_.SetText(Control::Speed, SpeedText(options.speed));
  views_.SetText(Control::JitterMs, IntToText(options.jitterMs));
  views_.SetText(Control::JitterPx, IntToText(options.jitterPx));
  views_.SetChecked(Control::StopOnMouseMove, options.stopOnMouseMove);
  list_.ShowMacro(macroId);
}

void MacroBook::Reload(std::optional<int64_t> select) {
  if (!select) {
    const int row = views_.MacroSelectedRow();
    if (row >= 0 && row < RowCount()) select = macros_[static_cast<size_t>(row)].id;
  }
  ShowMacros(select, store_.ReadMacros());
}

void MacroBook::ShowMacros(std::optional<int64_t> select, std::vector<StoredMacro> macros) {
  macros_ = std::move(macros);
  cells_.clear();
  cells_.reserve(macros_.size());
  int selectRow = -1;
  for (const StoredMacro& m : macros_) {
    if (select && m.id == *select) selectRow = static_cast<int>(cells_.size());
    const auto settings = store_.ReadMacroSettings(m.id);
    cells_.push_back({m.id == current_ ? texts::kCurrentMark + m.name : m.name, IntToText(m.rowCount), m.modified,
                      settings ? ScheduleCaption(settings->schedule) : std::string()});
  }
  views_.MacroRowsChanged(RowCount());
  views_.MacroSelectRow(selectRow);
  // The row just selected, not read back: at start-up the list may not be made yet.
  ShowTriggersOf(selectRow);
}

std::string MacroBook::CurrentName() const {
  for (const StoredMacro& m : macros_)
    if (m.id == current_) return m.name;
  return {};
}

void MacroBook::OnMacroSelected() { ShowTriggersOf(views_.MacroSelectedRow()); }

void MacroBook::ShowTriggersOf(int row) {
  if (!triggers_ || row < 0 || row >= RowCount()) return;
  triggers_->ShowFor(macros_[static_cast<size_t>(row)].id);
}

void MacroBook::OnSavePlayKey() {
  const auto row = SelectedOrSay();
  if (!row || !triggers_) return;
  const int64_t id = macros_[*row].id;
  triggers_->OnSavePlayKey(id);
  Reload(id);
}

void MacroBook::OnSaveSchedule() {
  const auto row = SelectedOrSay();
  if (!row || !triggers_) return;
  const int64_t id = macros_[*row].id;
  triggers_->OnSaveSchedule(id);
  Reload(id);
}

std::optional<size_t> MacroBook::SelectedOrSay() {
  const int row = views_.MacroSelectedRow();
  if (row < 0 || row >= RowCount()) {
    views_.ShowMessage(texts::kNoMacroSelected, MessageIcon::Error);
    return std::nullopt;
  }
  return static_cast<size_t>(row);
}

void MacroBook::SayStoreFailed() { views_.ShowMessage(texts::kMacroStoreFailed, MessageIcon::Error); }

std::optional<std::string> MacroBook::AskName(const char* prompt, const std::string& initial, int64_t self) {
  std::string typed = initial;
  for (;;) {
    const auto answer = views_.AskText(prompt, typed);
    if (!answer) return std::nullopt;
    typed = *answer;
    std::string name = CleanName(typed);
    switch (CheckName(name, store_.ReadMacros(), self)) {
      case NameCheck::Ok: return name;
      case NameCheck::Empty: views_.ShowMessage(texts::kNameEmpty, MessageIcon::Error); break;
      case NameCheck::TooLong: views_.ShowMessage(texts::kNameTooLong, MessageIcon::Error); break;
      case NameCheck::Taken:
        views_.ShowMessage(std::string(texts::kNameTakenPrefix) + name + texts::kNameTakenSuffix, MessageIcon::Error);
        break;
    }
    // Asked again with what was typed, so a long name needs only a small change.
  }
}

void MacroBook::OnNew() {
  const auto name = AskName(texts::kNewPrompt, UniqueName(texts::kNewMacroName, store_.ReadMacros()), 0);
  if (!name) return;
  const auto id = store_.CreateMacro(*name, MacroSettings{}, {});
  if (!id) {
    SayStoreFailed();
    return;
  }
  Reload(*id);
  log_.AppendLog(texts::kMacroCreated);
}

void MacroBook::OnRename() {
  const auto row = SelectedOrSay();
  if (!row) return;
  const StoredMacro macro = macros_[*row];
  const auto name = AskName(texts::kRenamePrompt, macro.name, macro.id);
  if (!name) return;
  if (!store_.RenameMacro(macro.id, *name)) {
    SayStoreFailed();
    return;
  }
  Reload(macro.id);
  // The calls to it were renamed with it: the current macro's rows show them as stored. Never
  // during a pass, which reads the rows it plays.
  if (!state_.passActive) list_.Reload();
  log_.AppendLog(texts::kMacroRenamed);
}

void MacroBook::OnCopy() {
  const auto row = SelectedOrSay();
  if (!row) return;
  const auto document = DocumentOf(macros_[*row].id);
  if (!document || !AddDocument(*document)) {
    SayStoreFailed();
    return;
  }
  log_.AppendLog(texts::kMacroCopied);
}

void MacroBook::OnDelete() {
  const auto row = SelectedOrSay();
  if (!row) return;
  const StoredMacro macro = macros_[*row];
  if (macros_.size() == 1) {
    views_.ShowMessage(texts::kCannotDeleteLast, MessageIcon::Error);
    return;
  }
  // Its settings are the older tables', which a row inserted by another tool also belongs to.
  if (macro.id == kFirstMacroId) {
    views_.ShowMessage(texts::kCannotDeleteFirst, MessageIcon::Error);
    return;
  }
  const bool wasCurrent = macro.id == current_;
  if (wasCurrent && RunActive()) {
    views_.ShowMessage(texts::kSwitchDuringRun, MessageIcon::Error);
    return;
  }
  std::string question = std::string(texts::kDeleteQuestionPrefix) + macro.name + texts::kDeleteQuestionSuffix;
  // Macros that play it would no longer start: the question names them.
  if (const auto callers = store_.MacrosCalling(macro.id); !callers.empty()) {
    question += texts::kDeleteCalledByPrefix;
    for (size_t i = 0; i < callers.size(); ++i) question += (i ? "、“" : "“") + callers[i] + "”";
    question += texts::kDeleteCalledBySuffix;
  }
  if (!views_.AskYesNo(question)) return;
  // The box runs a message loop: a run may have started meanwhile.
  if (wasCurrent && RunActive()) {
    views_.ShowMessage(texts::kSwitchDuringRun, MessageIcon::Error);
    return;
  }
  if (!store_.DeleteMacro(macro.id)) {
    SayStoreFailed();
    return;
  }
  log_.AppendLog(texts::kMacroDeleted);
  if (triggers_) triggers_->Reload();
  const auto left = store_.ReadMacros();
  if (left.empty()) {
    // Deleted, but the list could not be read back: the first macro, never deleted, is current.
    if (wasCurrent) {
      store_.SetCurrentMacro(kFirstMacroId);
      Show(kFirstMacroId);
    }
    Reload(std::nullopt);
    SayStoreFailed();
    return;
  }
  // The row below takes the deleted one's place in the list, or the one above at the end.
  const size_t next = std::min(*row, left.size() - 1);
  if (wasCurrent) {
    const StoredMacro& first = left.front();
    store_.SetCurrentMacro(first.id);
    Show(first.id);
    log_.AppendLog(std::string(texts::kMacroSwitchedPrefix) + first.name + "....\r\n");
  }
  Reload(left[next].id);
}

void MacroBook::OnMakeCurrent() {
  const auto row = SelectedOrSay();
  if (!row) return;
  if (macros_[*row].id == current_) {
    views_.ShowMessage(texts::kAlreadyCurrent, MessageIcon::None);
    return;
  }
  SwitchTo(macros_[*row].id);
}

bool MacroBook::SwitchTo(int64_t macroId) {
  if (RunActive()) {
    views_.ShowMessage(texts::kSwitchDuringRun, MessageIcon::Error);
    return false;
  }
  // Its rows are counted as the list reads them: counting them in the store first would walk a
  // long macro twice.
  auto macros = store_.ReadMacros(macroId);
  const auto macro = std::find_if(macros.begin(), macros.end(), [&](const StoredMacro& m) { return m.id == macroId; });
  if (macro == macros.end() || !store_.SetCurrentMacro(macroId)) {
    SayStoreFailed();
    return false;
  }
  const std::string name = macro->name;
  Show(macroId);
  macro->rowCount = list_.RowCount();
  ShowMacros(macroId, std::move(macros));  // nothing the counts show has changed since they were read
  log_.AppendLog(std::string(texts::kMacroSwitchedPrefix) + name + "....\r\n");
  return true;
}

void MacroBook::OnImport() {
  if (RunActive()) {
    views_.ShowMessage(texts::kImportDuringRun, MessageIcon::Error);
    return;
  }
  if (const auto path = views_.AskOpenFile()) ImportFile(*path);
}

void MacroBook::ImportFile(const std::string& path) {
  // Checked before the file is read: a refused import reads nothing.
  if (RunActive()) {
    views_.ShowMessage(texts::kImportDuringRun, MessageIcon::Error);
    return;
  }
  const MacroReadResult read = ReadMacroFile(path);
  if (!read.macro) {
    views_.ShowMessage(texts::kImportFailedPrefix + read.error, MessageIcon::Error);
    return;
  }
  const auto id = AddDocument(*read.macro);
  if (!id) {
    views_.ShowMessage(std::string(texts::kImportFailedPrefix) + texts::kMacroStoreFailed, MessageIcon::Error);
    return;
  }
  log_.AppendLog(texts::kMacroImported);
  SwitchTo(*id);
}

void MacroBook::OnExport() {
  const auto row = SelectedOrSay();
  if (!row) return;
  const StoredMacro macro = macros_[*row];
  const auto path = views_.AskSaveFile(FileNameFor(macro.name));
  if (!path) return;
  // Read once the dialog has closed: the file holds the macro as it is when written.
  const auto document = DocumentOf(macro.id);
  if (!document) {
    SayStoreFailed();
    return;
  }
  std::string error;
  if (!WriteMacroFile(*path, *document, &error)) {
    views_.ShowMessage(texts::kExportFailedPrefix + error, MessageIcon::Error);
    return;
  }
  log_.AppendLog(texts::kMacroExported);
}

void MacroBook::OnSaveOptions() {
  const std::string text = views_.Text(Control::PauseAfterMoveClick);
  if (text.empty()) {
    views_.ShowMessage(texts::kPauseEmpty, MessageIcon::Error);
    return;
  }
  // Checked in the order of the boxes; the first refusal is said and nothing is stored.
  const auto pause = OrSay(views_, NonNegative(text), texts::kPauseInvalid);
  if (!pause) return;
  const auto speed = OrSay(views_, ParseSpeed(views_.Text(Control::Speed)), texts::kSpeedInvalid);
  if (!speed) return;
  const auto jitterMs = OrSay(views_, NonNegative(views_.Text(Control::JitterMs)), texts::kJitterMsInvalid);
  if (!jitterMs) return;
  const auto jitterPx = OrSay(views_, NonNegative(views_.Text(Control::JitterPx)), texts::kJitterPxInvalid);
  if (!jitterPx) return;
  // Read again: the seed, which no box shows, is kept as the macro has it.
  auto options = store_.ReadMacroSettings(current_);
  if (!options) {
    views_.ShowMessage(texts::kOptionsStoreFailed, MessageIcon::Error);
    return;
  }
  options->pauseAfterMoveClickMs = *pause;
  options->speed = *speed;
  options->jitterMs = *jitterMs;
  options->jitterPx = *jitterPx;
  options->stopOnMouseMove = views_.Checked(Control::StopOnMouseMove);
  if (!store_.SetMacroOptions(current_, *options)) {
    views_.ShowMessage(texts::kOptionsStoreFailed, MessageIcon::Error);
    return;
  }
  // Memory takes what the store holds; a run going on plays its next delays with them.
  state_.pauseAfterMoveClickMs = *pause;
  state_.options = PlaybackOptionsOf(*options);
  log_.AppendLog(texts::kOptionsSaved);
}

std::optional<int64_t> MacroBook::AddDocument(const MacroDocument& document) {
  std::string name = CleanName(document.name);
  if (name.empty()) name = texts::kUnnamedMacro;
  name = UniqueName(name, store_.ReadMacros());
  MacroSettings settings = document.settings;
  if (triggers_) triggers_->Admit(settings, name);
  const auto id = store_.CreateMacro(name, settings, document.rows);
  if (id && triggers_) triggers_->Reload();
  if (id) Reload(*id);
  return id;
}

std::optional<MacroDocument> MacroBook::DocumentOf(int64_t macroId) {
  const auto macros = store_.ReadMacros();
  const auto macro = std::find_if(macros.begin(), macros.end(), [&](const StoredMacro& m) { return m.id == macroId; });
  if (macro == macros.end()) return std::nullopt;
  const auto settings = store_.ReadMacroSettings(macroId);
  if (!settings) return std::nullopt;
  return MacroDocument{macro->name, Exportable(*settings), store_.ReadOperations(macroId)};
}

}  // namespace xs
