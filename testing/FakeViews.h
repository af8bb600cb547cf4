#pragma once
// In-memory Views: every control's text, enabled state, items and selection; the log as a string;
// message boxes recorded (and answered at once).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ports/Views.h"

namespace xs::testing {

// A list of the core's texts (combo entries) as the items a combo box holds.
inline std::vector<std::string> Items(std::span<const char* const> texts) { return {texts.begin(), texts.end()}; }

struct ShownMessage {
  std::string text;
  MessageIcon icon;
};

class FakeViews : public Views {
 public:
  struct ControlState {
    std::string text;
    bool enabled = true;
    std::vector<std::string> items;
    int selection = -1;
    HotKey hotKey;
    bool checked = false;
  };

  std::string Text(Control c) override;
  void SetText(Control c, std::string_view text) override;
  void SetEnabled(Control c, bool enabled) override;
  HotKey HotKeyOf(Control c) override { return controls[c].hotKey; }
  void SetHotKey(Control c, const HotKey& key) override { controls[c].hotKey = key; }
  void ShowImage(Control c, const Image& image) override { images[c] = image; }
  bool Checked(Control c) override { return controls[c].checked; }
  void SetChecked(Control c, bool checked) override { controls[c].checked = checked; }
  int Selection(Control c) override;
  void SetSelection(Control c, int index) override;
  void SetItems(Control c, const std::vector<std::string>& items) override;
  std::string ItemText(Control c, int index) override;
  std::string Title() override { return title; }
  void SetTitle(std::string_view t) override { title = t; }
  int CurrentPage() override { return page; }
  void ShowPage(int p) override { page = p; }
  void ListRowsChanged(int rowCount) override;
  int ListSelectedRow() override { return listSelection; }
  void LogReplaceAll(std::string_view text) override;
  void LogAppend(std::string_view text) override;
  int LogLineCount() override;
  void LogRemoveLeadingLines(int count) override;
  void HoldLogPaint(bool hold) override;
  void ShowMessage(std::string_view text, MessageIcon icon) override;
  void ListSelectRow(int row) override { listSelection = row; }
  void ListMarkChanged(int oldRow, int newRow) override;
  void MacroRowsChanged(int rowCount) override;
  int MacroSelectedRow() override { return macroSelection; }
  void MacroSelectRow(int row) override { macroSelection = row; }
  std::optional<std::string> AskText(std::string_view prompt, std::string_view initial) override;
  bool AskYesNo(std::string_view question) override;
  std::optional<std::string> AskOpenFile() override;
  std::optional<std::string> AskSaveFile(std::string_view defaultName) override;

  ControlState& At(Control c) { return controls[c]; }
  bool Enabled(Control c) { return controls[c].enabled; }
  // Selects a combo entry as the user would, by its text; false when absent.
  bool Pick(Control c, std::string_view item);
  // Log lines split at "\r\n" (the last, unterminated piece included when not empty).
  std::vector<std::string> LogLines() const;

  std::map<Control, ControlState> controls;
  std::map<Control, Image> images;  // what each picture control shows
  std::string title;
  int page = 0;
  int listRowCount = 0;
  int listChanges = 0;
  int listSelection = -1;
  // The row the view shows as being played, and each change as the view heard of it, with
  // whether the log was held at that moment.
  int listMarked = -1;
  struct MarkChange {
    int oldRow, row;
    bool logHeld;
  };
  std::vector<MarkChange> markChanges;
  std::string log;
  int logWrites = 0;
  bool logPaintHeld = false;
  int logPaintHoldChanges = 0;  // calls of HoldLogPaint, each a change
  std::vector<ShownMessage> messages;
  // Runs inside ShowMessage, as the box's own message loop would run handlers.
  std::function<void()> duringMessage;

  int macroRowCount = 0;
  int macroChanges = 0;
  int macroSelection = -1;
  // The questions asked, and the answers given in turn (a question with no answer left is
  // cancelled, or answered No).
  struct Asked {
    std::string prompt;
    std::string initial;
  };
  std::vector<Asked> textsAsked;
  std::deque<std::optional<std::string>> textAnswers;
  std::vector<std::string> questions;
  std::deque<bool> yesNoAnswers;
  std::optional<std::string> openFile;  // the answer of every open dialog
  std::optional<std::string> saveFile;  // the answer of every save dialog
  std::vector<std::string> saveNames;   // the names the save dialogs offered
};

}  // namespace xs::testing
