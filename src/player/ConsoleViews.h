#pragma once
// The player's Views: no windows. Log lines go to standard output, one per line without the
// "\r\n"; message boxes go to standard error. The controls that run control reads (run mode, run
// count) are kept in memory, set by the player from the file and the command line.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/Views.h"

namespace xs {

// Where console text goes: a line of UTF-8 without its line end.
class ConsoleOut {
 public:
  virtual ~ConsoleOut() = default;
  virtual void Line(std::string_view utf8) = 0;       // standard output
  virtual void ErrorLine(std::string_view utf8) = 0;  // standard error
};

// Standard output and error through stdio, each line flushed at once: a script reading the
// output through a pipe sees a line when it is logged, not when a buffer fills.
class StdConsoleOut final : public ConsoleOut {
 public:
  void Line(std::string_view utf8) override;
  void ErrorLine(std::string_view utf8) override;
};

class ConsoleViews final : public Views {
 public:
  explicit ConsoleViews(ConsoleOut& out) : out_(out) {}

  std::string Text(Control c) override;
  void SetText(Control c, std::string_view text) override;
  void SetEnabled(Control, bool) override {}
  // No check boxes: the player's options come from the file.
  bool Checked(Control) override { return false; }
  void SetChecked(Control, bool) override {}
  int Selection(Control c) override;
  void SetSelection(Control c, int index) override;
  void SetItems(Control c, const std::vector<std::string>& items) override;
  std::string ItemText(Control c, int index) override;
  std::string Title() override { return title_; }
  void SetTitle(std::string_view title) override { title_ = title; }
  int CurrentPage() override { return 0; }
  void ListRowsChanged(int) override {}
  int ListSelectedRow() override { return -1; }
  void LogReplaceAll(std::string_view text) override { WriteLines(text); }
  void LogAppend(std::string_view text) override { WriteLines(text); }
  // The console keeps no lines, so the log never has any to drop.
  int LogLineCount() override { return 0; }
  void LogRemoveLeadingLines(int) override {}
  void ShowMessage(std::string_view text, MessageIcon icon) override;
  // No list to select in, no macro page, nobody to ask: the player plays one file.
  void ListSelectRow(int) override {}
  void MacroRowsChanged(int) override {}
  int MacroSelectedRow() override { return -1; }
  void MacroSelectRow(int) override {}
  std::optional<std::string> AskText(std::string_view, std::string_view) override { return std::nullopt; }
  bool AskYesNo(std::string_view) override { return false; }
  std::optional<std::string> AskOpenFile() override { return std::nullopt; }
  std::optional<std::string> AskSaveFile(std::string_view) override { return std::nullopt; }

  int MessagesShown() const { return messages_; }
  // Log lines that said the system refused a row's input: the run then failed (exit code 5).
  int RefusalsLogged() const { return refusals_; }

 private:
  struct ControlState {
    std::string text;
    std::vector<std::string> items;
    int selection = -1;
  };
  void WriteLines(std::string_view text);

  ConsoleOut& out_;
  std::map<Control, ControlState> controls_;
  std::string title_;
  int messages_ = 0;
  int refusals_ = 0;
};

}  // namespace xs
