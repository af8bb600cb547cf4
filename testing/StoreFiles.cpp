/*
 * Each helper opens its own connection to a store file and closes it before returning. The
 * 2-second busy timeout lets a call wait out another connection's lock.
 */
#include "StoreFiles.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace xs::testing {

std::string FixturePath(const std::string& name) { return std::string(XS_FIXTURE_DIR) + "/" + name; }

bool ExecSql(const std::string& path, const std::string& sql, std::string* error) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  // sqlite3_open creates the file if it is missing, so a script can build a fresh fixture.
  if (ok) sqlite3_busy_timeout(db, 2000);
  char* message = nullptr;
  ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  // The exec message is used when there is one; otherwise sqlite3_errmsg reports a failed open.
  if (!ok && error) *error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string text;
  // Read-only, so a query never creates or changes the file; a missing file yields "".
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      if (const auto* p = sqlite3_column_text(stmt, 0)) text = reinterpret_cast<const char*>(p);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return text;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode keeps the bytes as stored; an unreadable file yields "".
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace xs::testing
