/*
 * Drives the window-wait form. OnOpened resets the controls. OnAdd reads them, together with the
 * locator's chosen process, into a WaitSpec and passes it to the shared editor_ to save. BeginEdit
 * loads an existing window-wait row back into the controls and switches the button caption to edit
 * mode. The button caption is restored whenever editor_ stops editing.
 */
#include "operations/WindowWaitEditor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "operations/Texts.h"
#include "util/TextToInt.h"

namespace xs {
namespace {

constexpr char kDefaultTimeoutMs[] = "10000";

// Places in texts::kWindowWaitStates.
constexpr int kStateAppears = 0, kStateActive = 1, kStateGone = 2;
// Fails the build if the order of texts::kWindowWaitStates stops matching these indices, which the
// state combo box depends on.
static_assert(texts::kWindowWaitStates[kStateAppears] == texts::kWaitAppears &&
              texts::kWindowWaitStates[kStateActive] == texts::kWaitActive &&
              texts::kWindowWaitStates[kStateGone] == texts::kWaitGone);

int StateIndex(WaitState s) {
  switch (s) {
    case WaitState::Appears: return kStateAppears;
    case WaitState::Active: return kStateActive;
    case WaitState::Gone: return kStateGone;
  }
  return kStateAppears;
}

}  // namespace

WindowWaitEditor::WindowWaitEditor(OperationList& list, Store& store, Views& views, StatusLog& log,
                                   WindowLocator& locator)
    : list_(list), views_(views), locator_(locator), editor_(list, store, views, log) {}

// Cancels any edit first, so the button goes back to its add caption before the fields are reset;
// the process combo is left as it is.
void WindowWaitEditor::OnOpened() {
  CancelEdit();
  views_.SetText(Control::WindowWaitTitle, "");
  views_.SetSelection(Control::WindowWaitState, kStateAppears);
  views_.SetText(Control::WindowWaitTimeoutMs, kDefaultTimeoutMs);
  views_.SetSelection(Control::WindowWaitOnTimeout, 0);
}

void WindowWaitEditor::CancelEdit() {
  editor_.CancelEdit();
  views_.SetText(Control::WindowWaitAdd, texts::kAddWindowWaitCaption);
}

void WindowWaitEditor::OnAdd() {
  WaitSpec wait;
  wait.kind = WaitKind::Window;
  wait.process = locator_.ChosenProcessName();
  wait.title = views_.Text(Control::WindowWaitTitle);
  const int state = views_.Selection(Control::WindowWaitState);
  // Any selection other than 1 or 2, including none, is taken as 出现.
  wait.state = state == kStateActive ? WaitState::Active : state == kStateGone ? WaitState::Gone : WaitState::Appears;
  // Only index 1 gives Skip, and every other selection gives Stop; this form offers no Jump.
  wait.onTimeout = views_.Selection(Control::WindowWaitOnTimeout) == 1 ? WaitTimeout::Skip : WaitTimeout::Stop;
  // Only a text that does not read as a number is refused here, with a message and nothing saved.
  const auto timeout = ParseInt32(views_.Text(Control::WindowWaitTimeoutMs));
  if (!timeout) {
    views_.ShowMessage(texts::kWaitBadTimeout, MessageIcon::Error);
    return;
  }
  wait.timeoutMs = *timeout;
  editor_.Save(wait, {});
  // Saved, or the edited row is gone: the button adds again; refused: still editing, to try again.
  if (!editor_.IsEditing()) views_.SetText(Control::WindowWaitAdd, texts::kAddWindowWaitCaption);
}

bool WindowWaitEditor::BeginEdit(int row) {
  const auto wait = list_.WaitOf(row);
  // Leaves the form untouched and returns false when the row is not a window wait or editor_
  // refuses to start the edit.
  if (!wait || wait->kind != WaitKind::Window || !editor_.BeginEdit(row)) return false;
  // The row's process is chosen even when it is not running now (the list then holds it too).
  std::vector<std::string> names = locator_.ListProcessNames();
  auto at = std::find(names.begin(), names.end(), wait->process);
  // The process name is appended when it is not in the list, so the combo can still show it.
  if (at == names.end()) at = names.insert(names.end(), wait->process);
  // Taken after a possible insert, so it points to the row's process whether that name was found
  // or appended.
  const int index = static_cast<int>(at - names.begin());
  views_.SetItems(Control::ProcessCombo, names);
  views_.SetSelection(Control::ProcessCombo, index);
  views_.SetText(Control::WindowWaitTitle, wait->title);
  views_.SetSelection(Control::WindowWaitState, StateIndex(wait->state));
  views_.SetText(Control::WindowWaitTimeoutMs, IntToText(wait->timeoutMs));
  // Skip maps to index 1, and Stop or Jump both show as index 0.
  views_.SetSelection(Control::WindowWaitOnTimeout, wait->onTimeout == WaitTimeout::Skip ? 1 : 0);
  views_.SetText(Control::WindowWaitAdd, texts::kEditWindowWaitCaption);
  return true;
}

}  // namespace xs
