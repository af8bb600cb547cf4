#pragma once
// The three editor windows (mouse, keyboard, delay): top-level, modeless, one of each at a time.
// They route their events to the core's editors; the core reaches their controls through Views.
#include <windows.h>

#include <array>

#include "Layout.h"
#include "Win32Views.h"
#include "app/App.h"

namespace xs::win {

enum class EditorKind { Mouse = 0, Keys = 1, Delay = 2 };

inline constexpr wchar_t kMouseEditorClass[] = L"XsMouseEditor";
inline constexpr wchar_t kKeyEditorClass[] = L"XsKeyEditor";
inline constexpr wchar_t kDelayEditorClass[] = L"XsDelayEditor";

// How often the mouse editor shows the pointer position: fast enough to follow the hand, without
// waking the thread a thousand times a second.
inline constexpr UINT kPointerTickMs = 30;

// The mouse editor's picture: drawn as large as the box holds it without changing its shape, each
// pixel a block (no smoothing: the user sees the pixels a wait compares), on the face colour.
void DrawPicture(HDC dc, const RECT& box, const Image& picture);

class EditorWindows {
 public:
  EditorWindows(App& app, Win32Views& views);
  ~EditorWindows();
  EditorWindows(const EditorWindows&) = delete;
  EditorWindows& operator=(const EditorWindows&) = delete;

  // "添加…": opens the editor in its initial state; an open one is restored if minimised and
  // brought to the front with its values unchanged, except that a row it was editing is left as
  // it was and the editor adds again.
  void Open(EditorKind kind);
  // "修改": opens the editor of the selected row's kind (or brings it up) and lets the core fill
  // it from the row. Nothing when no row is selected or its kind has no editor (said).
  void OpenToEditSelectedRow();
  [[nodiscard]] HWND Window(EditorKind kind) const { return slots_[static_cast<size_t>(kind)].hwnd; }

 private:
  struct Slot {
    EditorWindows* owner = nullptr;
    EditorKind kind = EditorKind::Mouse;
    HWND hwnd = nullptr;
    UniqueFont font;
  };

  // Makes the window, or restores and raises the one there is; false when it was there already.
  bool Show(EditorKind kind);
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(Slot& slot, UINT msg, WPARAM wp, LPARAM lp);
  void OnCommand(EditorKind kind, int id, int code);

  App& app_;
  Win32Views& views_;
  std::array<Slot, 3> slots_;
};

}  // namespace xs::win
