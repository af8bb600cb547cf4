#pragma once
// For tests and benchmarks that reach below the store's typed calls (seeding rows, planting a
// fault, checking how a value was stored): a connection of their own to the store's file. The
// store's connection holds no transaction between its calls, so both see each other's writes.
// Header only: the Windows tests and benchmarks use it too.
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace xs::testing {

class SqlFile {
 public:
  explicit SqlFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~SqlFile() { sqlite3_close(db_); }
  SqlFile(const SqlFile&) = delete;
  SqlFile& operator=(const SqlFile&) = delete;

  [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }
  [[nodiscard]] sqlite3* Handle() const { return db_; }

  // Runs one or more statements; the empty text on success, else what SQLite said.
  std::string Exec(const std::string& sql) {
    if (!db_) return "not open";
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    std::string said = rc == SQLITE_OK ? std::string() : (error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    return said;
  }

  // The first column of the first row as text; "" for no row or Null.
  std::string Text(const std::string& sql) {
    std::string out;
    Query(sql, [&](sqlite3_stmt* s) {
      if (const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
        out.assign(p, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return out;
  }
  // The first column of the first row as a number; -1 for no row.
  int64_t Int(const std::string& sql) {
    int64_t out = -1;
    Query(sql, [&](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 0); });
    return out;
  }

  // Goes up each time another connection commits a change to the file: a write by the store
  // shows here, whatever it wrote.
  int64_t DataVersion() { return Int("PRAGMA data_version"); }

 private:
  template <typename Read>
  void Query(const std::string& sql, Read&& read) {
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      read(s);
    sqlite3_finalize(s);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace xs::testing
