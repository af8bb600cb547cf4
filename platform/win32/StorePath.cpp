// The store file's path from SHGetKnownFolderPath(FOLDERID_LocalAppData), with GetTempPathW and
// then the current directory as fallbacks.
#include "StorePath.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <iterator>

#include "Failures.h"
#include "Handles.h"
#include "Utf16.h"
#include "app/Texts.h"

namespace xs::win {
namespace {

constexpr wchar_t kFolderName[] = L"xingsuo";

std::wstring WithBackslash(std::wstring_view folder) {
  std::wstring out(folder);
  if (!out.empty() && out.back() != L'\\' && out.back() != L'/') out += L'\\';
  return out;
}

std::wstring KnownLocalAppData() {
  UniqueCoTaskMem<wchar_t> path;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, path.put())) || !path.get()) return {};
  return path.get();
}

std::wstring TempFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(static_cast<DWORD>(std::size(buffer)), buffer);
  return (n == 0 || n > MAX_PATH) ? std::wstring() : std::wstring(buffer, n);
}

}  // namespace

std::string StorePathIn(std::wstring_view localAppData, std::wstring_view tempFolder) {
  if (!localAppData.empty()) {
    const std::wstring folder = WithBackslash(localAppData) + kFolderName;
    // An existing folder is fine. Any other failure is reported here, and the user sees it when
    // the store cannot be opened.
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
      const DWORD error = GetLastError();
      if (error != ERROR_ALREADY_EXISTS) ReportFailure(L"CreateDirectoryW " + folder, error);
    }
    return Narrow(folder + L'\\' + Widen(texts::kStoreFileName));
  }
  return Narrow(WithBackslash(tempFolder) + Widen(texts::kStoreFileName));
}

std::string StorePath() { return StorePathIn(KnownLocalAppData(), TempFolder()); }

}  // namespace xs::win
