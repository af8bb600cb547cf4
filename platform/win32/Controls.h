/*
 * Every wrapper passes its HWND straight to the control with no check and no error report, except
 * the two Ctl_ functions, which treat a null HWND as no text. The text readers size a buffer from
 * the control's reported length plus one for the terminator, then trim it to the count actually
 * copied. The list-view readers are the exception: ListCtl_ItemText uses a fixed buffer and
 * ListCtl_Column writes into the caller's.
 */
#pragma once
// Typed wrappers over SendMessageW for the controls our windows use, so the compiler checks what
// goes into wParam and lParam. Their prefixes (Ctl_, EditCtl_, ComboCtl_, TabCtl_, ListCtl_) are
// our own, so this header and <windowsx.h> can be included together. Texts cross here as UTF-16;
// callers convert with Widen/Narrow.
#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <string>
#include <string_view>

namespace xs::win {

// Window text, any control.
inline std::wstring Ctl_GetText(HWND w) {
  if (!w) return {};
  const int n = GetWindowTextLengthW(w);
  if (n <= 0) return {};
  // The extra character holds the terminator that GetWindowTextW writes within the n + 1 it is
  // allowed.
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  const int got = GetWindowTextW(w, s.data(), n + 1);
  // The reported length can exceed what is copied, and a failed copy returns 0, so the string
  // keeps only the characters received; a failure gives an empty string.
  s.resize(static_cast<size_t>(got > 0 ? got : 0));
  return s;
}
inline void Ctl_SetText(HWND w, const std::wstring& s) {
  if (w) SetWindowTextW(w, s.c_str());
}

// Edit boxes.
inline int EditCtl_TextLength(HWND w) { return GetWindowTextLengthW(w); }
inline void EditCtl_Select(HWND w, int start, int end) {
  SendMessageW(w, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}
inline void EditCtl_Replace(HWND w, const std::wstring& s) {
  SendMessageW(w, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(s.c_str()));  // no undo copy
}
inline void EditCtl_ScrollCaret(HWND w) { SendMessageW(w, EM_SCROLLCARET, 0, 0); }
inline void EditCtl_SetLimit(HWND w, int chars) { SendMessageW(w, EM_SETLIMITTEXT, static_cast<WPARAM>(chars), 0); }
// Selecting the empty range n..n puts the caret after the last character, so the next
// EditCtl_Replace appends, and the scroll brings that end into view.
inline void EditCtl_SetCaretToEnd(HWND w) {
  const int n = EditCtl_TextLength(w);
  EditCtl_Select(w, n, n);
  EditCtl_ScrollCaret(w);
}

// Combo boxes.
inline int ComboCtl_Count(HWND w) { return static_cast<int>(SendMessageW(w, CB_GETCOUNT, 0, 0)); }
inline int ComboCtl_Selection(HWND w) { return static_cast<int>(SendMessageW(w, CB_GETCURSEL, 0, 0)); }
inline void ComboCtl_Select(HWND w, int index) { SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
inline void ComboCtl_Clear(HWND w) { SendMessageW(w, CB_RESETCONTENT, 0, 0); }
inline void ComboCtl_Add(HWND w, const std::wstring& s) {
  SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
}
inline int ComboCtl_FindExact(HWND w, const std::wstring& s) {
  // Start index -1 searches the whole list from its first item; the result is CB_ERR (-1) when no
  // item matches.
  return static_cast<int>(SendMessageW(w, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.c_str())));
}
inline std::wstring ComboCtl_ItemText(HWND w, int index) {
  // The range check keeps CB_GETLBTEXT from being sent for an index that does not exist, so a bad
  // or -1 index yields an empty string.
  if (index < 0 || index >= ComboCtl_Count(w)) return {};
  const LRESULT n = SendMessageW(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n <= 0) return {};
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  const LRESULT got = SendMessageW(w, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  // CB_GETLBTEXT returns the length without the terminator, or CB_ERR, which is trimmed to empty.
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

// Tab control.
inline int TabCtl_Current(HWND w) { return static_cast<int>(SendMessageW(w, TCM_GETCURSEL, 0, 0)); }
inline void TabCtl_Select(HWND w, int index) { SendMessageW(w, TCM_SETCURSEL, static_cast<WPARAM>(index), 0); }
inline void TabCtl_Insert(HWND w, int index, const wchar_t* caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption);
  SendMessageW(w, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// List view.
inline void ListCtl_SetExtendedStyle(HWND w, DWORD style) {
  // The style goes in as both the mask and the value, so those bits are turned on and all other
  // extended styles stay as they were.
  SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, style, style);
}
inline void ListCtl_InsertColumn(HWND w, int index, const wchar_t* title, int width, int format) {
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  col.fmt = format;
  col.cx = width;
  col.pszText = const_cast<wchar_t*>(title);
  col.iSubItem = index;
  SendMessageW(w, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&col));
}
inline void ListCtl_SetColumnWidth(HWND w, int index, int width) {
  SendMessageW(w, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0));
}
inline void ListCtl_SetItemCount(HWND w, int count) {
  SendMessageW(w, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
}
inline int ListCtl_ItemCount(HWND w) { return static_cast<int>(SendMessageW(w, LVM_GETITEMCOUNT, 0, 0)); }
inline int ListCtl_Selected(HWND w) {
  // Searching from -1 starts at the first item, so this returns the lowest selected index, or -1
  // when nothing is selected.
  return static_cast<int>(SendMessageW(w, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
}
inline void ListCtl_SetState(HWND w, int item, UINT state, UINT mask) {
  LVITEMW it{};
  // Only bits set in mask change. For example, state 0 with mask LVIS_SELECTED clears the
  // selection and leaves focus alone.
  it.stateMask = mask;
  it.state = state;
  SendMessageW(w, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
}
inline std::wstring ListCtl_ItemText(HWND w, int item, int column) {
  // Longer item texts come back cut to what fits in these 512 characters, terminator included. The
  // reply is the count copied.
  wchar_t buf[512] = {};
  LVITEMW it{};
  it.iSubItem = column;
  it.pszText = buf;
  it.cchTextMax = static_cast<int>(std::size(buf));
  const LRESULT n = SendMessageW(w, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return std::wstring(buf, n > 0 ? static_cast<size_t>(n) : 0);
}
inline int ListCtl_ColumnCount(HWND w) {
  // The column count comes from the list view's header control; with no header the result is 0.
  const HWND header = reinterpret_cast<HWND>(SendMessageW(w, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}
// The returned pszText points into titleBuf, so the caller must keep that buffer alive while using
// the title.
inline LVCOLUMNW ListCtl_Column(HWND w, int index, wchar_t* titleBuf, int titleLen) {
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.pszText = titleBuf;
  col.cchTextMax = titleLen;
  SendMessageW(w, LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&col));
  return col;
}

// Any control.
inline void Ctl_SetFont(HWND w, HFONT font) { SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

}  // namespace xs::win
