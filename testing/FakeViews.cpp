/*
 * Backs each Views call with FakeViews' public fields. Controls are created on first touch through
 * operator[], the log is one string, and the ask calls take their answers from queues the test
 * fills. A combo's text and selection are tied: choosing an item clears the typed text, and Text
 * falls back to the selected item while no text is set.
 */
#include "FakeViews.h"

#include <algorithm>

namespace xs::testing {

std::string FakeViews::Text(Control c) {
  auto& s = controls[c];
  // For example, items {a, b}, selection 1 and no text gives "b"; once SetText stores text, that
  // text is returned instead.
  if (!s.items.empty() && s.text.empty() && s.selection >= 0 && s.selection < static_cast<int>(s.items.size()))
    return s.items[static_cast<size_t>(s.selection)];
  return s.text;
}
void FakeViews::SetText(Control c, std::string_view text) { controls[c].text = text; }
void FakeViews::SetEnabled(Control c, bool enabled) { controls[c].enabled = enabled; }
int FakeViews::Selection(Control c) { return controls[c].selection; }
void FakeViews::SetSelection(Control c, int index) {
  auto& s = controls[c];
  s.selection = index;
  s.text.clear();
}
void FakeViews::SetItems(Control c, const std::vector<std::string>& items) {
  auto& s = controls[c];
  s.items = items;
  s.selection = -1;
  s.text.clear();
}
std::string FakeViews::ItemText(Control c, int index) {
  auto& s = controls[c];
  if (index < 0 || index >= static_cast<int>(s.items.size())) return {};
  return s.items[static_cast<size_t>(index)];
}
bool FakeViews::Pick(Control c, std::string_view item) {
  auto& s = controls[c];
  auto it = std::find(s.items.begin(), s.items.end(), item);
  if (it == s.items.end()) return false;
  SetSelection(c, static_cast<int>(it - s.items.begin()));
  return true;
}
void FakeViews::ListRowsChanged(int rowCount) {
  // As the real list: an append keeps the selection, a rebuild or a clear drops it.
  if (rowCount <= listRowCount) listSelection = -1;
  listRowCount = rowCount;
  ++listChanges;
}
void FakeViews::ListMarkChanged(int oldRow, int newRow) {
  markChanges.push_back({oldRow, newRow, logPaintHeld});
  listMarked = newRow;
}
void FakeViews::LogReplaceAll(std::string_view text) {
  log = text;
  ++logWrites;
}
void FakeViews::LogAppend(std::string_view text) {
  log += text;
  ++logWrites;
}
// Counts '\n' characters, so a last line without one is not counted: "a\r\nb" gives 1.
int FakeViews::LogLineCount() { return static_cast<int>(std::count(log.begin(), log.end(), '\n')); }
void FakeViews::LogRemoveLeadingLines(int count) {
  size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    const size_t nl = log.find('\n', pos);
    // Asking to remove more lines than there are empties the whole log, including an unterminated
    // tail.
    if (nl == std::string::npos) { pos = log.size(); break; }
    pos = nl + 1;
  }
  log.erase(0, pos);
}
void FakeViews::HoldLogPaint(bool hold) {
  logPaintHeld = hold;
  ++logPaintHoldChanges;
}
void FakeViews::ShowMessage(std::string_view text, MessageIcon icon) {
  messages.push_back({std::string(text), icon});
  if (duringMessage) {
    // The handler is cleared before it runs, so it fires for one message only; a ShowMessage it
    // triggers does not run it again, and it may set a new one.
    auto f = std::move(duringMessage);
    duringMessage = nullptr;
    f();
  }
}
void FakeViews::MacroRowsChanged(int rowCount) {
  // Unlike the operation list, the macro list keeps its selection unless that row no longer
  // exists.
  if (macroSelection >= rowCount) macroSelection = -1;
  macroRowCount = rowCount;
  ++macroChanges;
}

std::optional<std::string> FakeViews::AskText(std::string_view prompt, std::string_view initial) {
  textsAsked.push_back({std::string(prompt), std::string(initial)});
  // An empty queue gives nullopt, as a cancelled prompt would; an answer queued as nullopt is a
  // cancel too.
  if (textAnswers.empty()) return std::nullopt;
  auto answer = std::move(textAnswers.front());
  textAnswers.pop_front();
  return answer;
}

bool FakeViews::AskYesNo(std::string_view question) {
  questions.emplace_back(question);
  if (yesNoAnswers.empty()) return false;
  const bool yes = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return yes;
}

std::optional<std::string> FakeViews::AskOpenFile() { return openFile; }

std::optional<std::string> FakeViews::AskSaveFile(std::string_view defaultName) {
  saveNames.emplace_back(defaultName);
  return saveFile;
}

std::vector<std::string> FakeViews::LogLines() const {
  std::vector<std::string> lines;
  size_t pos = 0;
  // Splits only on "\r\n", so a bare '\n' stays inside a line. A trailing "\r\n" adds no empty
  // line, because the loop stops once pos reaches the end.
  while (pos < log.size()) {
    const size_t end = log.find("\r\n", pos);
    if (end == std::string::npos) { lines.push_back(log.substr(pos)); break; }
    lines.push_back(log.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

}  // namespace xs::testing
