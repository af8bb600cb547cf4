// The debug-output side of failed Win32 calls: FormatMessageW for the system's text, and
// OutputDebugStringW, which a debugger (or wine's +debugstr channel) shows.
#include "Failures.h"

#include <utility>

#include "Utf16.h"

namespace xs::win {
namespace {

FailureSink& Sink() {
  static FailureSink sink;
  return sink;
}

void Emit(const std::wstring& line) {
  if (const FailureSink& sink = Sink()) {
    sink(line);
    return;
  }
  OutputDebugStringW((line + L"\n").c_str());
}

// A report is never a new failure: one that cannot be built (no memory) is dropped.
template <typename Build>
void EmitBuilt(Build&& build) noexcept {
  try {
    Emit(build());
  } catch (...) {
  }
}

}  // namespace

std::wstring SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return text.empty() ? L"error " + std::to_wstring(code) : text;
}

void ReportFailure(std::wstring_view what) noexcept {
  const DWORD code = GetLastError();
  ReportFailure(what, code);
}

void ReportFailure(std::wstring_view what, DWORD code) noexcept {
  EmitBuilt([&] {
    // Some calls (SetWindowSubclass among them) fail without setting an error code.
    if (code == 0) return L"xingsuo: " + std::wstring(what) + L" failed (the system gave no error code)";
    return L"xingsuo: " + std::wstring(what) + L" failed: " + SystemErrorText(code) + L" (" + std::to_wstring(code) +
           L")";
  });
}

FailureSink SetFailureSink(FailureSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ReportException(std::wstring_view where, const char* what) noexcept {
  EmitBuilt([&] {
    return L"xingsuo: exception in " + std::wstring(where) + L": " + (what ? Widen(what) : std::wstring(L"unknown")) +
           L"; the message got the default handling";
  });
}

}  // namespace xs::win
