// The named mutex of the running copy and the WM_COPYDATA that carries a second start's request.
#include "SingleInstance.h"

#include "Failures.h"
#include "MainWindow.h"

namespace xs::win {
namespace {

// Per session: another user's copy on the same machine is no concern of this one.
constexpr wchar_t kMutexName[] = L"Local\\xingsuo-one-copy";

bool Known(LRESULT r) { return r >= static_cast<int>(LaunchReply::Shown) && r <= static_cast<int>(LaunchReply::NotReady); }

}  // namespace

InstanceLock::InstanceLock() : mutex_(CreateMutexW(nullptr, TRUE, kMutexName)) {
  if (!mutex_) {
    // No lock to be had: run as the only copy rather than not at all.
    ReportFailure(L"CreateMutexW");
    first_ = true;
    return;
  }
  first_ = GetLastError() != ERROR_ALREADY_EXISTS;
}

bool InstanceLock::WaitForOthersEnd(DWORD ms) {
  if (first_) return true;
  const DWORD r = WaitForSingleObject(mutex_.get(), ms);
  first_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;  // abandoned: the other copy ended
  return first_;
}

HandOverResult HandOver(const LaunchRequest& request, InstanceLock& lock) {
  const std::string text = EncodeLaunchRequest(request);
  COPYDATASTRUCT data{kLaunchRequestTag, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
  HandOverResult result;
  const ULONGLONG deadline = GetTickCount64() + kOtherCopyAnswerMs;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return result;
    // The other copy may be between its lock and its window, or inside its start-up.
    if (const HWND other = FindWindowW(kMainWindowClass, nullptr)) {
      if (request.kind == LaunchRequest::Kind::Show) {
        DWORD pid = 0;
        GetWindowThreadProcessId(other, &pid);
        if (pid != 0) AllowSetForegroundWindow(pid);
      }
      DWORD_PTR answer = 0;
      if (SendMessageTimeoutW(other, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                              static_cast<UINT>(deadline - now), &answer) != 0 &&
          Known(static_cast<LRESULT>(answer))) {
        result.reply = static_cast<LaunchReply>(answer);
        if (result.reply != LaunchReply::NotReady) {
          result.outcome = HandOverResult::Outcome::Answered;
          return result;
        }
      }
    }
    if (lock.WaitForOthersEnd(100)) {
      result.outcome = HandOverResult::Outcome::OtherEnded;
      return result;
    }
  }
}

std::optional<LaunchRequest> LaunchRequestOf(const COPYDATASTRUCT& data) {
  if (data.dwData != kLaunchRequestTag || (data.cbData > 0 && data.lpData == nullptr)) return std::nullopt;
  return DecodeLaunchRequest(std::string_view(static_cast<const char*>(data.lpData), data.cbData));
}

void BringToFront(HWND main) {
  if (IsIconic(main) || !IsWindowVisible(main)) ShowWindow(main, SW_RESTORE);
  if (!SetForegroundWindow(main)) ReportFailure(L"SetForegroundWindow");
}

}  // namespace xs::win
