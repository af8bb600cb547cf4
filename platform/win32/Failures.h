#pragma once
// Failed Win32 calls are said where a developer looks: the debug output, with the system's own
// text for the error. What the user sees of a failure (a message box, a log line) is decided by
// the caller. Window procedures run their bodies through Guarded, so no C++ exception crosses
// into the system.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace xs::win {

// The system's text for an error code, without its trailing line break; "error N" when the
// system has none.
[[nodiscard]] std::wstring SystemErrorText(DWORD code);

// Writes "xingsuo: <what> failed: <system text> (<code>)" to the debug output. The first form
// takes GetLastError() before doing anything else, so call it right after the failed call.
void ReportFailure(std::wstring_view what) noexcept;
void ReportFailure(std::wstring_view what, DWORD code) noexcept;

// Where reports go: OutputDebugStringW, unless a test puts its own sink here. Returns the one
// that was there.
using FailureSink = std::function<void(const std::wstring& line)>;
FailureSink SetFailureSink(FailureSink sink);

// An exception that escaped a window procedure's body: reported, never rethrown.
void ReportException(std::wstring_view where, const char* what) noexcept;

// Runs a window procedure's body; an exception that escapes it is reported and the message gets
// `fallback`, the default handling, instead.
template <typename Body, typename Fallback>
LRESULT Guarded(std::wstring_view where, Body&& body, Fallback&& fallback) {
  try {
    return body();
  } catch (const std::exception& e) {
    ReportException(where, e.what());
  } catch (...) {
    ReportException(where, nullptr);
  }
  return fallback();
}

}  // namespace xs::win
