#pragma once
// Macros with labels, jumps and calls written one row per text, for the tests of the checks and of
// the pass: "A: key 65" (label A on a key row), "key 65", "delay 100", "move 5 6", "jump A 3",
// "call M", "wait A 500" (a window wait of 500 ms that jumps to A when it runs out).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/FlowRows.h"
#include "operations/Labels.h"
#include "operations/Texts.h"

namespace xs::testing {

inline std::vector<std::string> SketchWords(const std::string& text) {
  std::vector<std::string> w;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    w.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return w;
}

inline StoredOperation SketchRow(const std::string& sketch) {
  std::string text = sketch, label;
  if (const size_t colon = text.find(": "); colon != std::string::npos) {
    label = text.substr(0, colon);
    text = text.substr(colon + 2);
  }
  const std::vector<std::string> words = SketchWords(text);
  const auto word = [&](size_t i, const char* otherwise) { return i < words.size() ? words[i] : otherwise; };
  WaitRowFields f;
  if (words[0] == "jump") {
    f = FormatJump({words[1], std::stoi(word(2, "0"))});
  } else if (words[0] == "call") {
    f = FormatCall(words[1]);
  } else if (words[0] == "wait") {
    WaitSpec w;
    w.kind = WaitKind::Window;
    w.process = "nowhere.exe";
    w.timeoutMs = std::stoi(word(2, "500"));
    w.onTimeout = WaitTimeout::Jump;
    w.jumpTo = words[1];
    f = FormatWait(w);
  } else if (words[0] == "delay") {
    f = {texts::kKindDelay, "0", "0", "0", "0", "0", words[1]};
  } else if (words[0] == "move") {
    f = {texts::kKindMove, words[1], words[2], "0", "0", "0", "0"};
  } else {
    f = {texts::kKindKeys, "0", "0", word(1, "65"), "0", "0", "0"};
  }
  StoredOperation row{0, f.kind, f.x, f.y, f.param1, f.param2, f.param3, f.delay};
  row.label = label;
  return row;
}

inline std::shared_ptr<StoredRows> SketchRows(const std::vector<std::string>& sketch) {
  std::vector<StoredOperation> rows;
  for (const auto& s : sketch) rows.push_back(SketchRow(s));
  return std::make_shared<StoredRows>(std::move(rows));
}

// The book of macros a sketch calls, each with the settings it plays with.
class SketchCalls final : public MacroCalls {
 public:
  std::map<std::string, std::vector<std::string>> macros;
  std::map<std::string, MacroSettings> settings;
  std::optional<CalledMacro> Find(std::string_view name) override {
    for (const auto& [n, rows] : macros) {
      if (!SameLabel(n, name)) continue;
      const auto s = settings.find(n);
      return CalledMacro{n, SketchRows(rows), s == settings.end() ? MacroSettings{} : s->second};
    }
    return std::nullopt;
  }
};

// A chain of calls: "m1" calls "m2" … down to "mN"; macro mi presses key i.
inline std::map<std::string, std::vector<std::string>> SketchChain(int n) {
  std::map<std::string, std::vector<std::string>> macros;
  // Names built by appending (GCC 12 warns wrongly of overlapping copies for "m" + std::string).
  const auto name = [](int i) {
    std::string s = "m";
    s += std::to_string(i);
    return s;
  };
  for (int i = 1; i <= n; ++i) {
    std::vector<std::string> rows = {"key " + std::to_string(i)};
    if (i < n) rows.push_back("call " + name(i + 1));
    macros[name(i)] = rows;
  }
  return macros;
}

}  // namespace xs::testing
