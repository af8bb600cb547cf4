#include "player/ConsoleViews.h"

#include <cstdio>

#include "playback/Texts.h"

namespace xs {
namespace {

void WriteLine(std::FILE* f, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

// Calls fn with each line of text: split at "\r\n" (or a lone "\n"), the terminator dropped; a
// last piece without one is a line too.
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    if (end > pos && text[end - 1] == '\r') --end;
    fn(text.substr(pos, end - pos));
    pos = next;
  }
}

}  // namespace

void StdConsoleOut::Line(std::string_view utf8) { WriteLine(stdout, utf8); }
void StdConsoleOut::ErrorLine(std::string_view utf8) { WriteLine(stderr, utf8); }

std::string ConsoleViews::Text(Control c) {
  const ControlState& s = controls_[c];
  // A combo box reads as the text of its selected entry.
  if (s.text.empty() && s.selection >= 0 && s.selection < static_cast<int>(s.items.size()))
    return s.items[static_cast<size_t>(s.selection)];
  return s.text;
}

void ConsoleViews::SetText(Control c, std::string_view text) { controls_[c].text = text; }

int ConsoleViews::Selection(Control c) { return controls_[c].selection; }

void ConsoleViews::SetSelection(Control c, int index) {
  ControlState& s = controls_[c];
  s.selection = index;
  s.text.clear();
}

void ConsoleViews::SetItems(Control c, const std::vector<std::string>& items) {
  ControlState& s = controls_[c];
  s.items = items;
  s.selection = -1;
  s.text.clear();
}

std::string ConsoleViews::ItemText(Control c, int index) {
  const ControlState& s = controls_[c];
  if (index < 0 || index >= static_cast<int>(s.items.size())) return {};
  return s.items[static_cast<size_t>(index)];
}

void ConsoleViews::ShowMessage(std::string_view text, MessageIcon) {
  ++messages_;
  ForEachLine(text, [this](std::string_view line) { out_.ErrorLine(line); });
}

void ConsoleViews::WriteLines(std::string_view text) {
  ForEachLine(text, [this](std::string_view line) {
    // The pass says a refusal in its log and goes on; these lines are where the player learns of
    // it (held lines come several in one text, so each line is looked at).
    for (const std::string_view refused : {texts::kMouseRefused, texts::kKeysRefused, texts::kCursorMoveRefused})
      if (refused.substr(0, refused.size() - 2) == line) ++refusals_;
    out_.Line(line);
  });
}

}  // namespace xs
