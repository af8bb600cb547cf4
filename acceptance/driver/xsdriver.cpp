// xsdriver: reads and works the windows of another program from outside, the way the acceptance
// scenarios need it. Every subcommand prints UTF-8 to stdout and exits 0 on success, 1 when the
// window or control is missing or a wait ran out, 2 on bad usage. Every wait is bounded.
//
// A window is named by a selector (only visible top-level windows count, except for hwnd:):
//   ids:N,M,...     a window that has child controls with all these ids (our windows have no
//                   class names or titles to tell them apart; acceptance/lib.sh knows their ids)
//   msgbox          a message box captioned "信息："
//   menu            a popup menu (class #32768)
//   filedialog      the system's open or save dialog (a #32770 with a file name box)
//   target          the XsTarget window
//   title:T  prefix:T  class:C  hwnd:N  pid:N      anything else is an exact title
// A control is named by its numeric id (the ids of platform/win32/Layout.h).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Bounds every SendMessageTimeoutW made through Send. A window that is hung or busy makes the send
// fail after 3 s, so a query never holds the driver longer than that.
constexpr UINT kSendTimeoutMs = 3000;
// The file name box of the common file dialogs: a combo box (cmb13) in the Explorer style, an
// edit box (edt1) in the older one.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

// ---- output ----------------------------------------------------------------------------------

std::string Narrow(std::wstring_view w) {
  // Converts to UTF-8 in two passes. The first call, given no buffer, returns the byte count n,
  // and the second fills a string of exactly that size. Because the length is passed explicitly,
  // no trailing NUL is copied. For example, L"信息：" (3 wide chars) becomes 9 bytes. Empty input
  // returns at once, so the API is never asked to convert zero characters.
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// Straight to the handle: the C runtime's text mode would turn "\n" into "\r\n".
void Out(std::string_view s) {
  // WriteFile to a pipe may take fewer bytes than offered, so the loop drops what was written and
  // retries the rest. It stops silently on an error or a zero-byte write, so it cannot spin
  // forever.
  const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD done = 0;
  while (!s.empty()) {
    if (!WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &done, nullptr) || done == 0) return;
    s.remove_prefix(done);
  }
}
void OutLine(std::wstring_view w) { Out(Narrow(w) + "\n"); }
void OutLine(const std::string& s) { Out(s + "\n"); }

// Reports on stderr with a "xsdriver: " prefix and always returns 1, so a command can report and
// set the exit code in one `return Fail(...)`.
int Fail(const std::string& why) {
  const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  const std::string line = "xsdriver: " + why + "\n";
  DWORD done = 0;
  WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
  return 1;
}

// A "0x"/"0X" prefix is read as unsigned hex and cast; anything else is signed decimal. Trailing
// junk is ignored, and text with no digits gives 0. Examples: L"0x1A" gives 26, L"12ab" gives 12,
// L"abc" gives 0.
long long ToNumber(const std::wstring& s) {
  if (s.starts_with(L"0x") || s.starts_with(L"0X")) return static_cast<long long>(wcstoull(s.c_str() + 2, nullptr, 16));
  return wcstoll(s.c_str(), nullptr, 10);
}
std::string Dec(long long v) { return std::to_string(v); }

// ---- windows -------------------------------------------------------------------------------

std::wstring ClassOf(HWND w) {
  // Names longer than the buffer are cut. If the call fails, the zeroed buffer yields an empty
  // string.
  wchar_t buf[256] = {};
  GetClassNameW(w, buf, 256);
  return buf;
}

// Sends with SMTO_ABORTIFHUNG|SMTO_BLOCK and returns false on timeout or failure. *result is
// written either way, so callers test the return value before trusting it.
bool Send(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result = nullptr) {
  DWORD_PTR r = 0;
  const LRESULT ok = SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &r);
  if (result) *result = static_cast<LRESULT>(r);
  return ok != 0;
}

// Sends WM_GETTEXT rather than calling GetWindowTextW, because the latter does not ask a window of
// another process for its text. The length is asked first: zero or no answer gives "". The buffer
// holds n+1 chars for the NUL. The copied count trims the result, since the text may have shrunk
// between the two sends.
std::wstring TextOf(HWND w) {
  LRESULT n = 0;
  if (!Send(w, WM_GETTEXTLENGTH, 0, 0, &n) || n <= 0) return {};
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  LRESULT got = 0;
  if (!Send(w, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(s.data()), &got)) return {};
  s.resize(static_cast<size_t>(got > 0 ? got : 0));
  return s;
}

DWORD PidOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

// Walks a comma-separated list of decimal ids, and each must parse and name a child of w. For
// example, "1001,1002" checks 1001 and then 1002. A separator other than a comma makes the next
// parse fail. The final test makes an empty list match nothing.
bool HasChildren(HWND w, const std::wstring& ids) {
  const wchar_t* p = ids.c_str();
  while (*p) {
    wchar_t* end = nullptr;
    const long id = wcstol(p, &end, 10);
    if (end == p || !GetDlgItem(w, static_cast<int>(id))) return false;
    p = *end == L',' ? end + 1 : end;
  }
  return !ids.empty();
}

// kind is one of the prefix words, or "alias" when no prefix matched. value is the text after the
// colon, or the whole string.
struct Selector {
  std::wstring kind;
  std::wstring value;
};

// The first matching prefix wins, and the match is case-sensitive. "ids:1001,1002" gives {ids,
// "1001,1002"}. "msgbox" and "Title:X" both become aliases, the latter then compared as an exact
// title.
Selector Parse(const std::wstring& s) {
  for (const wchar_t* k : {L"title", L"prefix", L"class", L"hwnd", L"pid", L"ids"}) {
    const std::wstring p = std::wstring(k) + L":";
    if (s.starts_with(p)) return {k, s.substr(p.size())};
  }
  return {L"alias", s};
}

// Apart from hwnd, a window must be visible before any other test. Aliases are checked against the
// fixed names first, so a window titled exactly "menu" can only be reached with title:menu.
bool Matches(HWND w, const Selector& sel) {
  if (sel.kind == L"hwnd") return true;  // checked by the caller
  if (!IsWindowVisible(w)) return false;
  if (sel.kind == L"title") return TextOf(w) == sel.value;
  if (sel.kind == L"prefix") return TextOf(w).starts_with(sel.value);
  if (sel.kind == L"class") return ClassOf(w) == sel.value;
  if (sel.kind == L"pid") return PidOf(w) == static_cast<DWORD>(ToNumber(sel.value));
  if (sel.kind == L"ids") return HasChildren(w, sel.value);
  const std::wstring& a = sel.value;
  // Both class and caption must match, so other #32770 dialogs are not taken for the message box.
  if (a == L"msgbox") return ClassOf(w) == L"#32770" && TextOf(w) == L"信息：";
  if (a == L"menu") return ClassOf(w) == L"#32768";
  // A message box is a #32770 too, but it has neither file name box, so it does not pass as a file
  // dialog.
  if (a == L"filedialog") return ClassOf(w) == L"#32770" && (GetDlgItem(w, kFileNameCombo) || GetDlgItem(w, kFileNameEdit));
  if (a == L"target") return TextOf(w) == L"XsTarget";
  return TextOf(w) == a;
}

// Every matching window, topmost first.
std::vector<HWND> FindAll(const std::wstring& pattern) {
  const Selector sel = Parse(pattern);
  // hwnd: skips enumeration and the visibility test, so a hidden window or a child can be named
  // this way, as long as it still exists.
  if (sel.kind == L"hwnd") {
    const HWND w = reinterpret_cast<HWND>(static_cast<INT_PTR>(ToNumber(sel.value)));
    return IsWindow(w) ? std::vector<HWND>{w} : std::vector<HWND>{};
  }
  // The callback is a captureless lambda turned into a function pointer, so the selector goes in,
  // and the results come out, through this struct passed as LPARAM.
  struct Ctx {
    const Selector* sel;
    std::vector<HWND> found;
  } ctx{&sel, {}};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        if (Matches(w, *c->sel)) c->found.push_back(w);
        // Returning TRUE keeps enumerating, so count sees every match and not just the first.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

// Takes the first, topmost match, or nullptr when nothing matches.
HWND FindTop(const std::wstring& pattern) {
  const std::vector<HWND> all = FindAll(pattern);
  return all.empty() ? nullptr : all.front();
}

// Polls for the window; 0 ms looks once.
HWND WaitTop(const std::wstring& pattern, DWORD timeoutMs) {
  // The deadline is fixed once, and a search runs before each deadline test. The real wait can
  // overrun by one 25 ms sleep plus one search. With 100 ms, about five searches are made.
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (const HWND w = FindTop(pattern)) return w;
    if (GetTickCount64() >= end) return nullptr;
    Sleep(25);
  }
}

// The default wait for a window named by a command that acts on it: it may be just opening.
constexpr DWORD kFindMs = 3000;

// The id goes through ToNumber, so "0x3E9" and "1001" name the same control, and an unparsable id
// becomes 0.
HWND Control(HWND top, const std::wstring& id) { return GetDlgItem(top, static_cast<int>(ToNumber(id))); }

// ---- memory in the other process (list views and tab controls hand back structs) --------------

class RemoteBuffer {
 public:
  // Opens the process owning w with VM rights and commits size bytes inside it. ok() is false if
  // either step fails. Controls of that process are handed at() addresses and write into their own
  // memory there; Read and Write copy across. Copying is deleted so the memory and handle are
  // freed once, in reverse order.
  RemoteBuffer(HWND w, size_t size) : size_(size) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                           FALSE, PidOf(w));
    if (process_) mem_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (mem_) VirtualFreeEx(process_, mem_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool ok() const { return mem_ != nullptr; }
  // Returns an address in the other process. It is only passed in messages or to Read/Write, never
  // dereferenced here.
  char* at(size_t offset) const { return static_cast<char*>(mem_) + offset; }
  // The bounds check rejects any range past size_, and a partial copy also counts as failure.
  bool Write(size_t offset, const void* data, size_t n) const {
    SIZE_T done = 0;
    return offset + n <= size_ && WriteProcessMemory(process_, at(offset), data, n, &done) && done == n;
  }
  bool Read(size_t offset, void* data, size_t n) const {
    SIZE_T done = 0;
    return offset + n <= size_ && ReadProcessMemory(process_, at(offset), data, n, &done) && done == n;
  }

 private:
  HANDLE process_ = nullptr;
  void* mem_ = nullptr;
  size_t size_;
};

// The most characters read from one list cell. The remote block for a cell is sizeof(LVITEMW) plus
// 2048 bytes of text space.
constexpr int kCellChars = 1024;

// Lays out an LVITEMW at offset 0 and its text buffer right after it, with pszText pointing into
// the remote block so the list writes the text there. buf must be at least sizeof(LVITEMW) +
// kCellChars wide chars. The length the list returns is unused: the whole buffer is read back and
// cut at the first NUL.
bool ListCell(HWND list, const RemoteBuffer& buf, int row, int column, std::wstring* out) {
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = kCellChars;
  item.pszText = reinterpret_cast<LPWSTR>(buf.at(sizeof(LVITEMW)));
  if (!buf.Write(0, &item, sizeof item)) return false;
  LRESULT n = 0;
  if (!Send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buf.at(0)), &n)) return false;
  std::wstring text(kCellChars, L'\0');
  if (!buf.Read(sizeof(LVITEMW), text.data(), kCellChars * sizeof(wchar_t))) return false;
  text.resize(wcsnlen(text.c_str(), kCellChars));
  *out = text;
  return true;
}

// Counts the columns through the list's header control. No header, or no answer, gives 0, which
// CmdListRows treats as one column.
int ListColumns(HWND list) {
  LRESULT header = 0, n = 0;
  if (!Send(list, LVM_GETHEADER, 0, 0, &header) || !header) return 0;
  if (!Send(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, &n)) return 0;
  return static_cast<int>(n);
}

// Returns -1 when the list does not answer; otherwise it returns the control's own count.
int ListCount(HWND list) {
  LRESULT n = -1;
  return Send(list, LVM_GETITEMCOUNT, 0, 0, &n) ? static_cast<int>(n) : -1;
}

// A rectangle the other process fills at buf[0], moved to screen coordinates of `w`.
bool RemoteRect(HWND w, UINT msg, WPARAM wp, LONG firstField, RECT* out) {
  // LVM_GETITEMRECT reads left as which part to measure, so firstField is written there first; the
  // tab call passes 0. A zero result means no such item. MapWindowPoints turns both corners from
  // client to screen. For example, 10,20,110,40 in a list whose client origin is at 300,200 gives
  // 310,220,410,240.
  RemoteBuffer buf(w, sizeof(RECT));
  if (!buf.ok()) return false;
  RECT r{firstField, 0, 0, 0};
  LRESULT ok = 0;
  if (!buf.Write(0, &r, sizeof r) || !Send(w, msg, wp, reinterpret_cast<LPARAM>(buf.at(0)), &ok) || !ok) return false;
  if (!buf.Read(0, &r, sizeof r)) return false;
  MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
  *out = r;
  return true;
}

// Gives "left top right bottom", separated by spaces.
std::string RectText(const RECT& r) {
  return Dec(r.left) + " " + Dec(r.top) + " " + Dec(r.right) + " " + Dec(r.bottom);
}
// Uses integer midpoints, rounded toward zero. For example, 310..410 by 220..240 gives "360 230".
std::string CentreText(const RECT& r) { return Dec((r.left + r.right) / 2) + " " + Dec((r.top + r.bottom) / 2); }

// ---- message boxes ---------------------------------------------------------------------------

struct BoxParts {
  std::wstring text;
  bool icon = false;
};

// EnumChildWindows visits every descendant, but only Static controls count (class compared
// case-insensitively). A visible icon static that holds an icon sets icon. Text statics are joined
// with "\n" in enumeration order, and empty ones are skipped. Buttons are not Static, so their
// captions never appear.
BoxParts ReadBox(HWND box) {
  struct Ctx {
    BoxParts parts;
  } ctx;
  EnumChildWindows(
      box,
      [](HWND c, LPARAM lp) -> BOOL {
        auto* x = reinterpret_cast<Ctx*>(lp);
        if (_wcsicmp(ClassOf(c).c_str(), L"Static") != 0) return TRUE;
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON) {
          LRESULT icon = 0;
          if (IsWindowVisible(c) && Send(c, STM_GETICON, 0, 0, &icon) && icon) x->parts.icon = true;
          return TRUE;
        }
        const std::wstring t = TextOf(c);
        // Only later pieces get a newline before them, so the text has no leading or trailing
        // newline.
        if (!t.empty()) x->parts.text += (x->parts.text.empty() ? L"" : L"\n") + t;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  return ctx.parts;
}

// Succeeds once w is destroyed or merely hidden. The test runs before the deadline check, so 0 ms
// still looks once.
bool WaitGone(HWND w, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  while (IsWindow(w) && IsWindowVisible(w)) {
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
  return true;
}

// ---- subcommands -----------------------------------------------------------------------------

using Args = std::vector<std::wstring>;

// Presses a button of a dialog (posted: a press may open another modal box) and waits for the
// dialog to go.
int PressAndWait(HWND dialog, int id, DWORD ms, const char* what) {
  // The lParam is the button's handle, as the button itself would send it. A missing id sends 0.
  // The result is 0 if the dialog went away, otherwise 1 after reporting.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  return WaitGone(dialog, ms) ? 0 : Fail(std::string(what) + " did not close");
}

// Always exits with 2, the bad-usage code.
int Usage() {
  Out("usage: xsdriver <command> [args]\n"
      "  windows                               every top-level window: hwnd pid visible class rect title\n"
      "  wait-window <win> <ms>                hwnd once visible\n"
      "  wait-gone <win> <ms>\n"
      "  exists <win>                          1 or 0\n"
      "  count <win>                           how many such windows show\n"
      "  title <win> | rect <win> | pid <win> | xid <win> | close <win> | focus <win>\n"
      "  wait-title <win> <text> <ms>\n"
      "  text <win> <id> | set-text <win> <id> <text> | wait-text <win> <id> <part> <ms>\n"
      "  click <win> <id>                      posted BN_CLICKED\n"
      "  checked <win> <id>                    1 or 0 | set-check <win> <id> <0|1>\n"
      "  enabled <win> <id> | visible <win> <id> | ctl-rect <win> <id> | ctl-centre <win> <id>\n"
      "  items <win> <id> | cursel <win> <id> | select <win> <id> <index>\n"
      "  list-rows <win> <id> | list-count <win> <id> | list-selected <win> <id> | list-marked <win> <id>\n"
      "  wait-rows <win> <id> <n> <ms> | select-row <win> <id> <row> | row-centre <win> <id> <row>\n"
      "  tab-centre <win> <id> <index> | tab-current <win> <id>\n"
      "  msgbox-text <ms> | msgbox-icon <ms> | msgbox-ok <ms>\n"
      "  msgbox-read <ms>                      'icon' or 'none', then the text\n"
      "  msgbox-press <button-id> <ms>         presses a button of a message box (6 Yes, 7 No)\n"
      "  foreground | wait-foreground <win> <ms>\n"
      "  file-dialog <path> <ms>               types the path into an open/save dialog and presses OK\n"
      "  cursor\n"
      "  file-version <exe>                    version block: fixed, FileVersion, ProductVersion;\n"
      "                                        then the manifest's assembly version\n");
  return 2;
}

// Counts the command itself, so Need(a, 3) means two arguments after it.
bool Need(const Args& a, size_t n) { return a.size() >= n; }

// Resolves <win> and optionally <id>, waiting briefly for each to appear.
bool Resolve(const Args& a, size_t winAt, HWND* top, HWND* ctl = nullptr, size_t idAt = 0) {
  *top = WaitTop(a[winAt], kFindMs);
  // Fail only reports here; its 1 is dropped, and the caller returns 1 on false.
  if (!*top) {
    Fail("no window " + Narrow(a[winAt]));
    return false;
  }
  // The control gets its own deadline, so Resolve can wait up to twice kFindMs in all.
  if (ctl) {
    // The controls of the main window's other tab pages are made just after it shows itself.
    const ULONGLONG end = GetTickCount64() + kFindMs;
    while (!(*ctl = Control(*top, a[idAt])) && GetTickCount64() < end) Sleep(25);
    if (!*ctl) {
      Fail("no control " + Narrow(a[idAt]) + " in " + Narrow(a[winAt]));
      return false;
    }
  }
  return true;
}

// Lists every top-level window, hidden ones included, one line each with tab-separated fields; the
// handle is printed in decimal, as hwnd: accepts it back.
int CmdWindows() {
  EnumWindows(
      [](HWND w, LPARAM) -> BOOL {
        RECT r{};
        GetWindowRect(w, &r);
        OutLine(Dec(reinterpret_cast<INT_PTR>(w)) + "\t" + Dec(PidOf(w)) + "\t" + (IsWindowVisible(w) ? "1" : "0") + "\t" +
                Narrow(ClassOf(w)) + "\t" + RectText(r) + "\t" + Narrow(TextOf(w)));
        return TRUE;
      },
      0);
  return 0;
}

// One remote buffer serves every cell, read row by row. For example, 2 rows by 3 columns makes 6
// LVM_GETITEMTEXTW sends. The output is built whole and written at the end, so a failing cell
// prints no partial table. An empty list prints nothing and succeeds.
int CmdListRows(HWND list) {
  const int rows = ListCount(list);
  if (rows < 0) return Fail("list does not answer");
  int cols = ListColumns(list);
  if (cols <= 0) cols = 1;
  RemoteBuffer buf(list, sizeof(LVITEMW) + kCellChars * sizeof(wchar_t));
  if (!buf.ok()) return Fail("no memory in the list's process");
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      std::wstring cell;
      if (!ListCell(list, buf, r, c, &cell)) return Fail("cell " + Dec(r) + "," + Dec(c) + " unreadable");
      if (c) out += '\t';
      out += Narrow(cell);
    }
    out += '\n';
  }
  Out(out);
  return 0;
}

// The version an exe carries in its resources: the version block (fixed part and strings of the
// first translation) on one line, the manifest's assembly version on the next.
int CmdFileVersion(const std::wstring& exe) {
  // A size of 0 means the file has no version block, or could not be read.
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  std::vector<BYTE> block(size);
  if (size == 0 || !GetFileVersionInfoW(exe.c_str(), 0, size, block.data())) return Fail("no version block");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) || !fixed)
    return Fail("no fixed version");
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%lu.%lu.%lu.%lu", fixed->dwFileVersionMS >> 16,
                fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
  std::string line = numbers;
  struct Translation {
    WORD language, codePage;
  }* tr = nullptr;
  // Only the first translation is used, as 8 hex digits. For example, language 0x0409 with code
  // page 0x04B0 gives "\StringFileInfo\040904b0\FileVersion". A missing string prints "-", and
  // with no translation table the line holds only the fixed numbers.
  if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len) && tr) {
    wchar_t key[64];
    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
      swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\%ls", tr->language, tr->codePage, name);
      wchar_t* value = nullptr;
      const bool found = VerQueryValueW(block.data(), key, reinterpret_cast<void**>(&value), &len) && value;
      line.push_back(' ');
      line.append(found ? Narrow(value) : std::string("-"));
    }
  }
  OutLine(line);
  // Loaded as a data and image resource file, so none of its code runs. The resource looked for is
  // RT_MANIFEST (type 24) with id 1.
  const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  const HRSRC res = module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : nullptr;
  const HGLOBAL data = res ? LoadResource(module, res) : nullptr;
  // Copied into a string before FreeLibrary, since the locked resource lives in the loaded module.
  std::string manifest = data ? std::string(static_cast<const char*>(LockResource(data)), SizeofResource(module, res)) : "";
  if (module) FreeLibrary(module);
  const size_t identity = manifest.find("<assemblyIdentity");
  const size_t at = identity == std::string::npos ? identity : manifest.find("version=\"", identity);
  if (at == std::string::npos) return Fail("no assembly version in the manifest");
  const size_t from = at + 9;
  OutLine(manifest.substr(from, manifest.find('"', from) - from));
  return 0;
}

// LVM_SETITEMSTATE reads only stateMask and state from the struct. A row of -1 applies the state
// to every item.
int CmdSelectRow(HWND list, int row) {
  RemoteBuffer buf(list, sizeof(LVITEMW));
  if (!buf.ok()) return Fail("no memory in the list's process");
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  LRESULT ok = 0;
  if (!buf.Write(0, &item, sizeof item) ||
      !Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buf.at(0)), &ok) || !ok)
    return Fail("row not selected");
  return 0;
}

// Dispatches in three tiers. First come commands needing no window, then commands on a window (two
// or more arguments), then commands on a control (three or more), where the window and control are
// resolved once before dispatch. A known command given too few arguments falls through to a later
// tier and usually ends in Usage.
int Run(const Args& a) {
  if (a.empty()) return Usage();
  const std::wstring& cmd = a[0];
  HWND top = nullptr, ctl = nullptr;

  if (cmd == L"windows") return CmdWindows();
  if (cmd == L"foreground") {
    OutLine(Dec(reinterpret_cast<INT_PTR>(GetForegroundWindow())));
    return 0;
  }
  // The window is searched again on each poll, so it may appear late. Only the topmost match is
  // compared with the foreground window.
  if (cmd == L"wait-foreground" && Need(a, 3)) {
    // Waits until the named window is the active one (a focus given through X arrives late).
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ToNumber(a[2]));
    for (;;) {
      const HWND w = FindTop(a[1]);
      if (w && GetForegroundWindow() == w) return 0;
      if (GetTickCount64() >= end) return Fail("window " + Narrow(a[1]) + " is not in the foreground");
      Sleep(20);
    }
  }
  if (cmd == L"file-version" && Need(a, 2)) return CmdFileVersion(a[1]);
  if (cmd == L"cursor") {
    POINT p{};
    GetCursorPos(&p);
    OutLine(Dec(p.x) + " " + Dec(p.y));
    return 0;
  }
  // Prints the handle in decimal, which hwnd: accepts back.
  if (cmd == L"wait-window" && Need(a, 3)) {
    top = WaitTop(a[1], static_cast<DWORD>(ToNumber(a[2])));
    if (!top) return Fail("window " + Narrow(a[1]) + " did not appear");
    OutLine(Dec(reinterpret_cast<INT_PTR>(top)));
    return 0;
  }
  // Looks at least once, and succeeds as soon as no visible window matches.
  if (cmd == L"wait-gone" && Need(a, 3)) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ToNumber(a[2]));
    while (FindTop(a[1])) {
      if (GetTickCount64() >= end) return Fail("window " + Narrow(a[1]) + " is still there");
      Sleep(25);
    }
    return 0;
  }
  // exists and count look once and never wait.
  if (cmd == L"exists" && Need(a, 2)) {
    OutLine(FindTop(a[1]) ? "1" : "0");
    return 0;
  }
  if (cmd == L"count" && Need(a, 2)) {
    OutLine(Dec(static_cast<long long>(FindAll(a[1]).size())));
    return 0;
  }
  if (cmd == L"msgbox-text" || cmd == L"msgbox-icon" || cmd == L"msgbox-read" || cmd == L"msgbox-ok") {
    // The optional first argument is the wait for the box; without it, kFindMs applies.
    const DWORD ms = Need(a, 2) ? static_cast<DWORD>(ToNumber(a[1])) : kFindMs;
    const HWND box = WaitTop(L"msgbox", ms);
    if (!box) return Fail("no message box");
    if (cmd == L"msgbox-text") {
      OutLine(ReadBox(box).text);
    } else if (cmd == L"msgbox-icon") {
      OutLine(ReadBox(box).icon ? "icon" : "none");
    } else if (cmd == L"msgbox-read") {
      const BoxParts parts = ReadBox(box);
      OutLine(std::string(parts.icon ? "icon" : "none"));
      OutLine(parts.text);
    } else {
      return PressAndWait(box, IDOK, 3000, "message box");
    }
    return 0;
  }
  if (cmd == L"msgbox-press" && Need(a, 3)) {
    const HWND box = WaitTop(L"msgbox", static_cast<DWORD>(ToNumber(a[2])));
    if (!box) return Fail("no message box");
    const int id = static_cast<int>(ToNumber(a[1]));
    // Checking the button first makes a wrong id fail at once, rather than after the 3 s wait for
    // the box to go.
    if (!GetDlgItem(box, id)) return Fail("the message box has no button " + Narrow(a[1]));
    return PressAndWait(box, id, 3000, "message box");
  }
  if (cmd == L"file-dialog" && Need(a, 3)) {
    // A path set this way must be ASCII: wine loses other characters set into the dialog's box.
    const HWND dialog = WaitTop(L"filedialog", static_cast<DWORD>(ToNumber(a[2])));
    if (!dialog) return Fail("no file dialog");
    // Uses the combo box of the Explorer style first, and falls back to the older edit box.
    HWND name = GetDlgItem(dialog, kFileNameCombo);
    if (!name) name = GetDlgItem(dialog, kFileNameEdit);
    LRESULT ok = 0;
    // With neither box, name is null, the send fails, and the command reports "path not set".
    if (!Send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[1].c_str()), &ok) || !ok) return Fail("path not set");
    return PressAndWait(dialog, IDOK, 5000, "file dialog");
  }
  // Commands on a window.
  if (!Need(a, 2)) return Usage();
  if (cmd == L"title") {
    if (!Resolve(a, 1, &top)) return 1;
    OutLine(TextOf(top));
    return 0;
  }
  if (cmd == L"wait-title" && Need(a, 4)) {
    if (!Resolve(a, 1, &top)) return 1;
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ToNumber(a[3]));
    for (;;) {
      const std::wstring t = TextOf(top);
      if (t == a[2]) return 0;
      // Compares the whole title. It stops early if the window is destroyed, and reports the last
      // title seen.
      if (GetTickCount64() >= end || !IsWindow(top)) return Fail("title is " + Narrow(t));
      Sleep(20);
    }
  }
  if (cmd == L"rect") {
    if (!Resolve(a, 1, &top)) return 1;
    RECT r{};
    GetWindowRect(top, &r);
    OutLine(RectText(r));
    return 0;
  }
  if (cmd == L"pid") {
    if (!Resolve(a, 1, &top)) return 1;
    OutLine(Dec(PidOf(top)));
    return 0;
  }
  if (cmd == L"xid") {
    if (!Resolve(a, 1, &top)) return 1;
    // Reads the window property named here. When the window has no such property, the command
    // fails.
    const HANDLE x = GetPropW(top, L"__wine_x11_whole_window");
    if (!x) return Fail("no X window known for it");
    OutLine(Dec(reinterpret_cast<INT_PTR>(x)));
    return 0;
  }
  if (cmd == L"close") {
    if (!Resolve(a, 1, &top)) return 1;
    // Returns right after posting, without waiting; wait-gone shows when the window has gone.
    PostMessageW(top, WM_CLOSE, 0, 0);
    return 0;
  }
  if (cmd == L"focus") {
    if (!Resolve(a, 1, &top)) return 1;
    // The system may refuse the change, and then the command fails.
    return SetForegroundWindow(top) ? 0 : Fail("not brought to the foreground");
  }

  // Commands on a control.
  if (!Need(a, 3)) return Usage();
  // The control is resolved before the command is known, so an unknown control command still waits
  // for the control before printing usage.
  if (!Resolve(a, 1, &top, &ctl, 2)) return 1;
  if (cmd == L"text") {
    OutLine(TextOf(ctl));
    return 0;
  }
  if (cmd == L"set-text" && Need(a, 4)) {
    LRESULT ok = 0;
    if (!Send(ctl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[3].c_str()), &ok) || !ok) return Fail("text not set");
    return 0;
  }
  if (cmd == L"wait-text" && Need(a, 5)) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ToNumber(a[4]));
    for (;;) {
      // A substring test, so an empty <part> matches at once.
      if (TextOf(ctl).find(a[3]) != std::wstring::npos) return 0;
      if (GetTickCount64() >= end || !IsWindow(ctl)) return Fail("text did not come: " + Narrow(a[3]));
      Sleep(25);
    }
  }
  if (cmd == L"click") {
    // Posted: a click that opens a modal box must not hold us until the box closes.
    PostMessageW(GetParent(ctl), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
    return 0;
  }
  if (cmd == L"checked") {
    // BST_INDETERMINATE prints 0, like unchecked.
    OutLine(SendMessageW(ctl, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0");
    return 0;
  }
  if (cmd == L"set-check" && Need(a, 4)) {
    // As a user's click leaves it; the program reads the box when it saves.
    SendMessageW(ctl, BM_SETCHECK, ToNumber(a[3]) != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    return 0;
  }
  if (cmd == L"enabled") {
    OutLine(IsWindowEnabled(ctl) ? "1" : "0");
    return 0;
  }
  if (cmd == L"visible") {
    OutLine(IsWindowVisible(ctl) ? "1" : "0");
    return 0;
  }
  if (cmd == L"ctl-rect" || cmd == L"ctl-centre") {
    RECT r{};
    // Screen coordinates of the whole control window.
    GetWindowRect(ctl, &r);
    OutLine(cmd == L"ctl-rect" ? RectText(r) : CentreText(r));
    return 0;
  }
  if (cmd == L"items") {
    LRESULT n = 0;
    if (!Send(ctl, CB_GETCOUNT, 0, 0, &n)) return Fail("combo does not answer");
    std::string out;
    // If CB_GETCOUNT returns CB_ERR (-1), the loop does not run. An entry whose sends fail prints
    // an empty line.
    for (LRESULT i = 0; i < n; ++i) {
      LRESULT len = 0;
      Send(ctl, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0, &len);
      std::wstring s(static_cast<size_t>(len > 0 ? len : 0) + 1, L'\0');
      LRESULT got = 0;
      Send(ctl, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()), &got);
      s.resize(static_cast<size_t>(got > 0 ? got : 0));
      out += Narrow(s) + "\n";
    }
    Out(out);
    return 0;
  }
  if (cmd == L"cursel") {
    LRESULT n = 0;
    if (!Send(ctl, CB_GETCURSEL, 0, 0, &n)) return Fail("combo does not answer");
    // Prints -1 (CB_ERR) when nothing is selected.
    OutLine(Dec(static_cast<int>(n)));
    return 0;
  }
  if (cmd == L"select" && Need(a, 4)) {
    const LRESULT want = static_cast<LRESULT>(ToNumber(a[3]));
    LRESULT r = CB_ERR, now = CB_ERR;
    // An index out of range returns CB_ERR. So does -1, even though it clears the selection, so -1
    // always fails here.
    if (!Send(ctl, CB_SETCURSEL, static_cast<WPARAM>(want), 0, &r)) return Fail("combo does not answer");
    if (r == CB_ERR || !Send(ctl, CB_GETCURSEL, 0, 0, &now) || now != want) return Fail("entry not selected");
    // CB_SETCURSEL does not notify the parent, so the selection change is posted as the combo
    // would send it.
    PostMessageW(GetParent(ctl), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ctl), CBN_SELCHANGE), reinterpret_cast<LPARAM>(ctl));
    return 0;
  }
  if (cmd == L"list-rows") return CmdListRows(ctl);
  if (cmd == L"list-count") {
    const int n = ListCount(ctl);
    if (n < 0) return Fail("list does not answer");
    OutLine(Dec(n));
    return 0;
  }
  if (cmd == L"list-selected") {
    LRESULT n = -1;
    // Searching from -1 gives the first selected row, or -1 when none is selected.
    if (!Send(ctl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0), &n)) return Fail("list does not answer");
    OutLine(Dec(static_cast<int>(n)));
    return 0;
  }
  if (cmd == L"list-marked") {
    // The first row drawn drop-highlighted (the row being played), -1 for none.
    const int n = ListCount(ctl);
    if (n < 0) return Fail("list does not answer");
    int marked = -1;
    // lParam is the mask, so only that bit comes back. The loop stops at the first marked row, one
    // send per row until then.
    for (int row = 0; row < n && marked < 0; ++row) {
      LRESULT state = 0;
      if (!Send(ctl, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_DROPHILITED, &state)) return Fail("list does not answer");
      if (state & LVIS_DROPHILITED) marked = row;
    }
    OutLine(Dec(marked));
    return 0;
  }
  if (cmd == L"wait-rows" && Need(a, 5)) {
    // Needs an exact count, so a list that overshoots waits to the deadline. A list that never
    // answers reports "-1 rows".
    const int want = static_cast<int>(ToNumber(a[3]));
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ToNumber(a[4]));
    for (;;) {
      const int n = ListCount(ctl);
      if (n == want) return 0;
      if (GetTickCount64() >= end) return Fail("list has " + Dec(n) + " rows");
      Sleep(25);
    }
  }
  if (cmd == L"select-row" && Need(a, 4)) return CmdSelectRow(ctl, static_cast<int>(ToNumber(a[3])));
  if (cmd == L"row-centre" && Need(a, 4)) {
    RECT r{};
    // LVIR_BOUNDS measures the whole row. Its centre in screen coordinates is a point to click on
    // that row.
    if (!RemoteRect(ctl, LVM_GETITEMRECT, static_cast<WPARAM>(ToNumber(a[3])), LVIR_BOUNDS, &r)) return Fail("no such row");
    OutLine(CentreText(r));
    return 0;
  }
  if (cmd == L"tab-centre" && Need(a, 4)) {
    RECT r{};
    // A tab index that does not exist makes the message return FALSE, so the command fails.
    if (!RemoteRect(ctl, TCM_GETITEMRECT, static_cast<WPARAM>(ToNumber(a[3])), 0, &r)) return Fail("no such tab");
    OutLine(CentreText(r));
    return 0;
  }
  if (cmd == L"tab-current") {
    LRESULT n = -1;
    // Prints -1 when no tab is selected.
    if (!Send(ctl, TCM_GETCURSEL, 0, 0, &n)) return Fail("tab control does not answer");
    OutLine(Dec(static_cast<int>(n)));
    return 0;
  }
  // An unknown command is reached only after its window and control were resolved.
  return Usage();
}

}  // namespace

// Wide arguments keep non-ASCII selectors, such as the message box caption, intact. Everything
// after the program name becomes Args with the command at a[0], and Run's result is the exit code.
int wmain(int argc, wchar_t** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) a.emplace_back(argv[i]);
  return Run(a);
}
