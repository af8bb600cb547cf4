#pragma once
// Views over the real controls of the main window and the editors: each Control is a child of one
// of our windows, found by its id. A control whose window is closed reads as empty and ignores
// writes.
#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ports/Views.h"

namespace xs::win {

enum class Surface { Main, MouseEditor, KeyEditor, DelayEditor };

class Win32Views final : public xs::Views {
 public:
  // The window that now stands for a surface; nullptr once it is destroyed.
  void Attach(Surface s, HWND window);
  [[nodiscard]] HWND Window(Surface s) const { return windows_[static_cast<size_t>(s)]; }
  // The main window makes the controls of its hidden tab pages after its first paint. Until
  // `HiddenControlsMade`, writes to them are kept in their order and made on them then; a read
  // of one calls `make` at once (which makes them and calls `HiddenControlsMade`).
  void HoldHiddenControls(std::function<void()> make);
  void HiddenControlsMade();

  std::string Text(Control c) override;
  void SetText(Control c, std::string_view text) override;
  void SetEnabled(Control c, bool enabled) override;
  HotKey HotKeyOf(Control c) override;
  void SetHotKey(Control c, const HotKey& key) override;
  bool Checked(Control c) override;
  void SetChecked(Control c, bool checked) override;
  void ShowImage(Control c, const Image& image) override;
  // What a picture control shows (empty when nothing), for its window to draw.
  [[nodiscard]] const Image& ImageOf(Control c) const;
  int Selection(Control c) override;
  void SetSelection(Control c, int index) override;
  void SetItems(Control c, const std::vector<std::string>& items) override;
  std::string ItemText(Control c, int index) override;
  std::string Title() override;
  void SetTitle(std::string_view title) override;
  int CurrentPage() override;
  void ShowPage(int page) override;
  void ListRowsChanged(int rowCount) override;
  int ListSelectedRow() override;
  void LogReplaceAll(std::string_view text) override;
  void LogAppend(std::string_view text) override;
  int LogLineCount() override { return logLines_; }
  void LogRemoveLeadingLines(int count) override;
  void HoldLogPaint(bool hold) override;
  void ShowMessage(std::string_view text, MessageIcon icon) override;
  void ListSelectRow(int row) override;
  void ListMarkChanged(int oldRow, int newRow) override;
  void MacroRowsChanged(int rowCount) override;
  int MacroSelectedRow() override;
  void MacroSelectRow(int row) override;
  std::optional<std::string> AskText(std::string_view prompt, std::string_view initial) override;
  bool AskYesNo(std::string_view question) override;
  std::optional<std::string> AskOpenFile() override;
  std::optional<std::string> AskSaveFile(std::string_view defaultName) override;

 private:
  // Both make the hidden controls first when the one asked for is among them.
  [[nodiscard]] HWND MainItem(int id);
  [[nodiscard]] HWND Find(Control c);
  [[nodiscard]] bool StillToMake(Surface s, int id) const;
  void MakeIfStillToMake(Surface s, int id);
  void MakeHiddenNow();
  // True when the write was kept for a control still to be made.
  bool Kept(Control c, std::function<void()> write);
  bool Kept(int mainId, std::function<void()> write);
  static void AppendToLogBox(HWND log, const std::wstring& text);
  void WriteHeldLogText(HWND log);

  std::array<HWND, 4> windows_{};
  std::map<Control, Image> images_;
  // Lines the program wrote into the log ("\n" counted); EM_GETLINECOUNT would count the lines
  // the box wraps, which change with its width.
  int logLines_ = 0;
  // While the log's painting is held, appended lines wait here and go into the box in one piece:
  // under wine each insertion costs milliseconds (the box's scroll bar is redrawn at once), a
  // whole block costs about as much as one line.
  bool logPaintHeld_ = false;
  std::wstring logHeldText_;
  std::function<void()> makeHidden_;
  std::vector<std::function<void()>> keptWrites_;
};

}  // namespace xs::win
