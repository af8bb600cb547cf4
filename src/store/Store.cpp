#include "store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "store/Schema.h"
#include "util/TextToInt.h"

namespace xs {
namespace fs = std::filesystem;

namespace {

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

}  // namespace

// One prepared statement, finalized on every way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  Statement& Text(int i, std::string_view v) {
    if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& TextOrNull(int i, std::string_view v) {
    if (!v.empty()) return Text(i, v);
    if (stmt_) sqlite3_bind_null(stmt_, i);
    return *this;
  }
  Statement& Int(int i, int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // Runs a statement that returns no rows.
  bool Done() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
  // Runs an UPDATE or DELETE that must change at least one row: one that matches none did not
  // store anything, and must not be reported as done.
  bool Changed() { return Done() && sqlite3_changes(sqlite3_db_handle(stmt_)) > 0; }
  bool Row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
  // A field as the store reads it out: numbers in decimal, Null as the empty text.
  std::string Field(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
      case SQLITE_NULL: return {};
      case SQLITE_INTEGER: return IntToText(sqlite3_column_int64(stmt_, i));
      default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
      }
    }
  }
  // Field without a copy, valid until the next step, for a column of TEXT affinity: it holds text
  // or Null (a number put into it is kept as its text), so the text is asked for at once, Null
  // giving none. The value is taken once and read through the value calls, each cheaper than a
  // column call: this is what a read of 100,000 rows spends most of its own time on. (Such a
  // value is not guarded by the connection's mutex; our store is used from one thread.)
  std::string_view TextView(int i) const { return TextOf(sqlite3_column_value(stmt_, i)); }
  // Field without a copy for a number column: an integer is written into the buffer.
  std::string_view NumberView(int i, std::array<char, 24>& buffer) const {
    sqlite3_value* v = sqlite3_column_value(stmt_, i);
    if (sqlite3_value_type(v) != SQLITE_INTEGER) return TextOf(v);
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), sqlite3_value_int64(v)).ptr;
    return std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data()));
  }
  static std::string_view TextOf(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
  }
  Statement& Blob(int i, std::span<const uint8_t> v) {
    if (stmt_) sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  std::vector<uint8_t> BlobAt(int i) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, i));
    return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(stmt_, i)) : std::vector<uint8_t>();
  }
  Statement& Null(int i) {
    if (stmt_) sqlite3_bind_null(stmt_, i);
    return *this;
  }
  Statement& Double(int i, double v) {
    if (stmt_) sqlite3_bind_double(stmt_, i, v);
    return *this;
  }
  // Ready to run again with new values (bulk writes prepare once).
  void Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int64_t Int64(int i) const { return sqlite3_column_int64(stmt_, i); }
  double DoubleAt(int i) const { return sqlite3_column_double(stmt_, i); }
  int Type(int i) const { return sqlite3_column_type(stmt_, i); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// A write transaction, rolled back on every way out but Commit. BEGIN IMMEDIATE: the write lock is
// taken at once, so a busy store fails here and not halfway through.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { open_ = Run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (open_) Run("ROLLBACK");
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool Open() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    if (Run("COMMIT")) return true;
    Run("ROLLBACK");
    return false;
  }

 private:
  bool Run(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3* db_;
  bool open_ = false;
};

// Reads the first 100 bytes of the file: only a SQLite file with our application id is opened,
// so a foreign or damaged file is never touched (not even by a journal roll-back).
bool LooksLikeOurStore(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  unsigned char header[100] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  const uint32_t appId = (uint32_t{header[68]} << 24) | (uint32_t{header[69]} << 16) |
                         (uint32_t{header[70]} << 8) | uint32_t{header[71]};
  return appId == static_cast<uint32_t>(kStoreApplicationId);
}

}  // namespace

Store::Store() = default;
Store::~Store() { Disconnect(); }

CreateResult Store::CreateIfMissing(const std::string& path) {
  std::error_code ec;
  const fs::path target = PathOf(path);
  if (fs::exists(target, ec) || ec) return ec ? CreateResult::Failed : CreateResult::AlreadyExists;

  // Built complete under a temporary name beside the target, then renamed into place.
  const std::string tempUtf8 = path + ".creating";
  const fs::path temp = PathOf(tempUtf8);
  fs::remove(temp, ec);
  fs::remove(PathOf(tempUtf8 + "-journal"), ec);

  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(tempUtf8.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  const std::string script = "PRAGMA application_id = " + std::to_string(kStoreApplicationId) +
                             ";PRAGMA user_version = " + std::to_string(schema::kTemplateVersion) +
                             ";PRAGMA synchronous = FULL;BEGIN;" + schema::kCreate + "COMMIT;";
  ok = ok && sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  if (ok && fs::exists(target, ec)) {  // someone made it meanwhile: theirs stands
    fs::remove(temp, ec);
    return CreateResult::AlreadyExists;
  }
  if (ok) {
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    return CreateResult::Failed;
  }
  return CreateResult::Created;
}

bool Store::Connect(const std::string& path, ConnectError* why) {
  Disconnect();
  if (why) *why = ConnectError::NotOurs;
  if (!LooksLikeOurStore(path)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  sqlite3_busy_timeout(db_, 2000);
  // A rollback journal with full syncs: every acknowledged write survives a crash or power loss,
  // and the store stays one file the user can copy.
  bool ok = Exec("PRAGMA synchronous = FULL") && Exec("PRAGMA foreign_keys = OFF");
  // A page cache that holds a macro of 100,000 rows (about 6 MiB of pages): with the default 2 MiB,
  // every switch to it read the file again, page by page. Pages are taken only as they are read,
  // so a small store stays small; a refusal only costs speed.
  static_cast<void>(Exec("PRAGMA cache_size = -8192"));
  {
    Statement check(db_, "PRAGMA quick_check");
    ok = ok && check.Row() && check.Field(0) == "ok";
  }
  {
    Statement tables(db_,
                     "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                     "('运行时间', '数据存放', '进程位置', '代码运行次数')");
    ok = ok && tables.Row() && tables.Int64(0) == 4;
  }
  ok = ok && Upgrade(why);
  if (!ok) {
    Disconnect();
    return false;
  }
  if (why) *why = ConnectError::None;
  return true;
}

// Every step from the file's version up runs in one transaction, the new version number with it:
// a failure anywhere rolls all of them back and leaves the file as it was.
bool Store::Upgrade(ConnectError* why) {
  int64_t version = 0;
  {
    // Finished before the steps run: a statement still open keeps a table from being dropped.
    Statement read(db_, "PRAGMA user_version");
    if (!read.Row()) return false;
    version = read.Int64(0);
  }
  if (version == schema::kUserVersion) return true;
  if (version > schema::kUserVersion) {
    if (why) *why = ConnectError::NewerVersion;
    return false;
  }
  if (version < schema::kTemplateVersion) return false;  // no store of ours was ever made so
  if (why) *why = ConnectError::UpgradeFailed;
  Transaction t(db_);
  if (!t.Open()) return false;
  for (const auto& step : schema::kUpgrades) {
    if (step.from < version) continue;
    if (sqlite3_exec(db_, step.sql, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  }
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(schema::kUserVersion);
  return Exec(setVersion.c_str()) && t.Commit();
}

void Store::Disconnect() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Store::Exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void Store::Stamp(int64_t macroId) {
  if (!now_) return;
  // A time that cannot be written leaves the old one: it is shown, never relied on.
  Statement(db_, "UPDATE 宏 SET 修改时间 = ?1 WHERE ID = ?2").Text(1, now_()).Int(2, macroId).Done();
}

namespace {

// The macro a record belongs to (0 when there is no such record).
int64_t MacroOf(sqlite3* db, int64_t operationId) {
  Statement s(db, "SELECT 宏 FROM 数据存放 WHERE ID = ?1");
  s.Int(1, operationId);
  return s.Row() ? s.Int64(0) : 0;
}

// A row just appended gets the place after the macro's last one, so that moving or copying rows
// later writes only the rows that move. While the macro has rows without a place (made before
// places were kept, or by another tool) it stays without one: such rows come last, in ID order.
bool PlaceLast(sqlite3* db, int64_t macroId, int64_t id) {
  Statement s(db,
              "UPDATE 数据存放 SET 顺序 = (SELECT ifnull(max(顺序), 0) + ?3 FROM 数据存放 WHERE 宏 = ?1) "
              "WHERE ID = ?2 AND NOT EXISTS (SELECT 1 FROM 数据存放 WHERE 宏 = ?1 AND 顺序 IS NULL AND ID <> ?2)");
  return s.Int(1, macroId).Int(2, id).Int(3, kPlaceStep).Done();
}

// A record's place in its macro; nullopt when it has none or is not the macro's.
std::optional<int64_t> PlaceOf(sqlite3* db, int64_t macroId, int64_t id) {
  Statement s(db, "SELECT 顺序 FROM 数据存放 WHERE ID = ?1 AND 宏 = ?2 AND 顺序 IS NOT NULL");
  s.Int(1, id).Int(2, macroId);
  if (!s.Row()) return std::nullopt;
  return s.Int64(0);
}

// A number field of a record: "" stands for the column's default 0; anything else must pass
// ParseInt32.
std::optional<int32_t> NumberField(std::string_view text) {
  if (text.empty()) return 0;
  return ParseInt32(text);
}

std::optional<std::string> SeedText(const std::optional<uint64_t>& seed) {
  if (!seed) return std::nullopt;
  return std::to_string(*seed);
}

// 播放热键: the key in the low byte, the modifiers in the next; a value out of range fails the CHECK.
int64_t PlayKeyValue(const MacroSettings& m) { return int64_t{m.playKey} | (int64_t{m.playKeyModifiers} << 8); }

}  // namespace

// 运行时间 and 代码运行次数 are meant to hold one row each, but a user may edit the file. Reads and
// writes address the same row: the lowest 编号 of 运行时间, and the highest ID of 代码运行次数 (the
// settings page read every row in turn, so the last one decided). Other macros keep theirs in 宏.
std::string Store::ReadLoopInterval(int64_t macroId) {
  if (macroId != kFirstMacroId) {
    Statement s(db_, "SELECT 循环时间 FROM 宏 WHERE ID = ?1");
    s.Int(1, macroId);
    return s.Row() ? s.Field(0) : std::string();
  }
  Statement s(db_, "SELECT 运行时间 FROM 运行时间 ORDER BY 编号 LIMIT 1");
  return s.Row() ? s.Field(0) : std::string();
}

bool Store::SetLoopInterval(std::string_view ms, int64_t macroId) {
  const auto v = ParseInt32(ms);
  if (!v) return false;
  return WriteStamped(macroId, [&] {
    return macroId == kFirstMacroId
               ? Statement(db_, "UPDATE 运行时间 SET 运行时间 = ?1 WHERE 编号 = (SELECT min(编号) FROM 运行时间)")
                     .Int(1, *v)
                     .Changed()
               : Statement(db_, "UPDATE 宏 SET 循环时间 = ?1 WHERE ID = ?2").Int(1, *v).Int(2, macroId).Changed();
  });
}

std::vector<StoredOperation> Store::ReadOperations(int64_t macroId) {
  std::vector<StoredOperation> rows;
  ReadOperations(macroId, [&rows](const OperationFields& f) {
    rows.push_back({f.id, std::string(f.kind), std::string(f.x), std::string(f.y), std::string(f.param1),
                    std::string(f.param2), std::string(f.param3), std::string(f.delay), {}, std::string(f.label)});
  });
  // Pictures are few: fetched for the rows that have one, after the rows are read.
  Statement pictured(db_, "SELECT 图像.ID FROM 图像 JOIN 数据存放 USING (ID) WHERE 数据存放.宏 = ?1 ORDER BY 图像.ID");
  pictured.Int(1, macroId);
  std::vector<int64_t> ids;
  while (pictured.Row()) ids.push_back(pictured.Int64(0));
  if (ids.empty()) return rows;
  for (StoredOperation& row : rows)
    if (std::binary_search(ids.begin(), ids.end(), row.id)) row.png = ReadPicture(row.id);
  return rows;
}

std::vector<uint8_t> Store::ReadPicture(int64_t id) {
  Statement s(db_, "SELECT PNG FROM 图像 WHERE ID = ?1");
  s.Int(1, id);
  return s.Row() ? s.BlobAt(0) : std::vector<uint8_t>();
}

bool Store::StorePicture(int64_t id, std::span<const uint8_t> png) {
  if (png.empty()) return Statement(db_, "DELETE FROM 图像 WHERE ID = ?1").Int(1, id).Done();
  return Statement(db_, "INSERT OR REPLACE INTO 图像 (ID, PNG) VALUES (?1, ?2)").Int(1, id).Blob(2, png).Done();
}

namespace {
constexpr char kOperationFields[] = "SELECT ID, 类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 标签 FROM 数据存放 ";

void HandOverOperations(Statement& s, const std::function<void(const OperationFields&)>& each) {
  std::array<char, 24> x, y, delay;  // the decimal text of the number fields, reused from row to row
  while (s.Row()) {
    each({s.Int64(0), s.TextView(1), s.NumberView(2, x), s.NumberView(3, y), s.TextView(4), s.TextView(5),
          s.TextView(6), s.NumberView(7, delay), s.TextView(8)});
  }
}
}  // namespace

void Store::ReadOperations(int64_t macroId, const std::function<void(const OperationFields&)>& each) {
  Statement s(db_, (std::string(kOperationFields) + "WHERE 宏 = ?1 ORDER BY 顺序 NULLS LAST, ID").c_str());
  s.Int(1, macroId);
  HandOverOperations(s, each);
}

std::vector<int64_t> Store::ReadOperationIds(int64_t macroId) {
  Statement s(db_, "SELECT ID FROM 数据存放 WHERE 宏 = ?1 ORDER BY 顺序 NULLS LAST, ID");
  s.Int(1, macroId);
  std::vector<int64_t> ids;
  while (s.Row()) ids.push_back(s.Int64(0));
  return ids;
}

void Store::ReadOperationsWithIds(std::span<const int64_t> ids,
                                  const std::function<void(const OperationFields&)>& each) {
  // A statement per 200 IDs: far below the fewest parameters a statement may take (999).
  constexpr size_t kPerStatement = 200;
  for (size_t from = 0; from < ids.size(); from += kPerStatement) {
    const size_t n = std::min(kPerStatement, ids.size() - from);
    std::string sql = std::string(kOperationFields) + "WHERE ID IN (?";
    for (size_t i = 1; i < n; ++i) sql += ",?";
    sql += ")";
    Statement s(db_, sql.c_str());
    for (size_t i = 0; i < n; ++i) s.Int(static_cast<int>(i + 1), ids[from + i]);
    HandOverOperations(s, each);
  }
}

bool Store::DeleteAllOperations(int64_t macroId) {
  return WriteStamped(macroId, [&] { return Statement(db_, "DELETE FROM 数据存放 WHERE 宏 = ?1").Int(1, macroId).Done(); });
}

bool Store::DeleteOperation(int64_t id) {
  // A record that is already gone counts as deleted: what the user asked for is true.
  return WriteStamped(MacroOf(db_, id), [&] { return Statement(db_, "DELETE FROM 数据存放 WHERE ID = ?1").Int(1, id).Done(); });
}

namespace {
std::optional<int64_t> InsertedId(sqlite3* db, Statement& s) {
  if (!s.Done()) return std::nullopt;
  return sqlite3_last_insert_rowid(db);
}
}  // namespace

bool Store::WriteStamped(int64_t macroId, const std::function<bool()>& write) {
  Transaction t(db_);
  if (!t.Open() || !write()) return false;
  Stamp(macroId);
  return t.Commit();
}

std::optional<int64_t> Store::InsertStamped(int64_t macroId, Statement& insert) {
  std::optional<int64_t> id;
  if (!WriteStamped(macroId, [&] { return (id = InsertedId(db_, insert)).has_value() && PlaceLast(db_, macroId, *id); }))
    return std::nullopt;
  return id;
}

// The typed inserts name only the fields their kind uses, as the editors always have; the rest
// keep their defaults. A row is appended to its macro by taking the place after its last one (PlaceLast).
std::optional<int64_t> Store::InsertClick(std::string_view kind, std::string_view button, std::string_view action,
                                          int64_t macroId) {
  Statement s(db_, "INSERT INTO 数据存放 (类型, 参数一, 参数二, 宏) VALUES (?1, ?2, ?3, ?4)");
  s.Text(1, kind).Text(2, button).Text(3, action).Int(4, macroId);
  return InsertStamped(macroId, s);
}

std::optional<int64_t> Store::InsertMove(std::string_view kind, std::string_view x, std::string_view y,
                                         int64_t macroId) {
  const auto vx = ParseInt32(x), vy = ParseInt32(y);
  if (!vx || !vy) return std::nullopt;
  Statement s(db_, "INSERT INTO 数据存放 (类型, 坐标X, 坐标Y, 宏) VALUES (?1, ?2, ?3, ?4)");
  s.Text(1, kind).Int(2, *vx).Int(3, *vy).Int(4, macroId);
  return InsertStamped(macroId, s);
}

std::optional<int64_t> Store::InsertKeys(std::string_view key1, std::string_view key2, std::string_view key3,
                                         int64_t macroId) {
  Statement s(db_, "INSERT INTO 数据存放 (类型, 参数一, 参数二, 参数三, 宏) VALUES ('键盘操作', ?1, ?2, ?3, ?4)");
  s.Text(1, key1).Text(2, key2).Text(3, key3).Int(4, macroId);
  return InsertStamped(macroId, s);
}

std::optional<int64_t> Store::InsertDelay(std::string_view ms, int64_t macroId) {
  const auto v = ParseInt32(ms);
  if (!v) return std::nullopt;
  Statement s(db_, "INSERT INTO 数据存放 (类型, 延迟, 宏) VALUES ('延迟', ?1, ?2)");
  s.Int(1, *v).Int(2, macroId);
  return InsertStamped(macroId, s);
}

bool Store::UpdateOperation(int64_t id, const StoredOperation& f) {
  const auto x = NumberField(f.x), y = NumberField(f.y), delay = NumberField(f.delay);
  if (!x || !y || !delay) return false;
  Statement s(db_,
              "UPDATE 数据存放 SET 类型 = ?1, 坐标X = ?2, 坐标Y = ?3, 参数一 = ?4, 参数二 = ?5, 参数三 = ?6, 延迟 = ?7 "
              "WHERE ID = ?8");
  s.Text(1, f.kind).Int(2, *x).Int(3, *y).Text(4, f.param1).Text(5, f.param2).Text(6, f.param3).Int(7, *delay);
  s.Int(8, id);
  return WriteStamped(MacroOf(db_, id), [&] {
    if (!s.Changed()) return false;
    if (!f.png.empty()) return StorePicture(id, f.png);
    // No picture given: an image row keeps its own, any other row has none.
    return Statement(db_, "DELETE FROM 图像 WHERE ID = ?1 AND (SELECT 类型 FROM 数据存放 WHERE ID = ?1) IS NOT '等待图像'")
        .Int(1, id)
        .Done();
  });
}

std::optional<int64_t> Store::CopyInWrite(int64_t id) {
  // Every field as stored, Nulls included.
  Statement s(db_,
              "INSERT INTO 数据存放 (类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 宏) "
              "SELECT 类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 宏 FROM 数据存放 WHERE ID = ?1");
  s.Int(1, id);
  if (!s.Done() || sqlite3_changes(db_) == 0) return std::nullopt;
  const int64_t copy = sqlite3_last_insert_rowid(db_);
  if (!Statement(db_, "INSERT INTO 图像 (ID, PNG) SELECT ?2, PNG FROM 图像 WHERE ID = ?1").Int(1, id).Int(2, copy).Done()) {
    return std::nullopt;
  }
  return copy;
}

std::optional<int64_t> Store::CopyOperation(int64_t id) {
  std::optional<int64_t> copy;
  const bool copied = WriteStamped(MacroOf(db_, id), [&] { return (copy = CopyInWrite(id)).has_value(); });
  return copied ? copy : std::nullopt;
}

std::optional<int64_t> Store::CopyOperationBetween(int64_t id, int64_t afterId, int64_t beforeId, bool* noRoom) {
  *noRoom = false;
  const int64_t macroId = MacroOf(db_, id);
  std::optional<int64_t> copy;
  const bool copied = WriteStamped(macroId, [&] {
    if (!(copy = CopyInWrite(id))) return false;
    const Placed placed = PlaceInWrite(macroId, *copy, afterId, beforeId);
    *noRoom = placed == Placed::NoRoom;
    return placed == Placed::Done;
  });
  return copied ? copy : std::nullopt;
}

bool Store::StoreOrder(int64_t macroId, std::span<const int64_t> idsInOrder) {
  return WriteStamped(macroId, [&] {
    // Only places that differ are written (a swap of two rows writes two records): the places
    // there are now, by ID, are read in one pass.
    std::vector<std::pair<int64_t, int64_t>> places;  // (ID, place or -1 for none), ascending ID
    Statement read(db_, "SELECT ID, ifnull(顺序, -1) FROM 数据存放 WHERE 宏 = ?1 ORDER BY ID");
    read.Int(1, macroId);
    while (read.Row()) places.emplace_back(read.Int64(0), read.Int64(1));
    Statement write(db_, "UPDATE 数据存放 SET 顺序 = ?1 WHERE ID = ?2");
    int64_t place = 0;
    for (const int64_t id : idsInOrder) {
      place += kPlaceStep;
      const auto at = std::lower_bound(places.begin(), places.end(), std::make_pair(id, INT64_MIN));
      if (at == places.end() || at->first != id || at->second == place) continue;  // not the macro's, or in place
      write.Reset();
      if (!write.Int(1, place).Int(2, id).Done()) return false;
    }
    return true;
  });
}

Store::Placed Store::PlaceInWrite(int64_t macroId, int64_t id, int64_t afterId, int64_t beforeId) {
  // At either end the row goes a step beyond its one neighbour (places may go below zero).
  int64_t low = 0, high = 2 * kPlaceStep;
  if (afterId) {
    const auto after = PlaceOf(db_, macroId, afterId);
    if (!after) return Placed::NoRoom;
    low = *after;
    high = low + 2 * kPlaceStep;
  }
  if (beforeId) {
    const auto before = PlaceOf(db_, macroId, beforeId);
    if (!before) return Placed::NoRoom;
    high = *before;
    if (!afterId) low = high - 2 * kPlaceStep;
  }
  if (high - low < 2) return Placed::NoRoom;  // every row is placed again
  return Statement(db_, "UPDATE 数据存放 SET 顺序 = ?1 WHERE ID = ?2 AND 宏 = ?3")
                 .Int(1, low + (high - low) / 2)
                 .Int(2, id)
                 .Int(3, macroId)
                 .Changed()
             ? Placed::Done
             : Placed::Failed;
}

bool Store::PlaceBetween(int64_t macroId, int64_t id, int64_t afterId, int64_t beforeId) {
  return WriteStamped(macroId, [&] { return PlaceInWrite(macroId, id, afterId, beforeId) == Placed::Done; });
}

std::vector<StoredMacro> Store::ReadMacros(int64_t uncounted) {
  std::vector<StoredMacro> macros;
  Statement s(db_,
              "SELECT ID, 名称, 修改时间, "
              "CASE WHEN ID = ?1 THEN 0 ELSE (SELECT count(*) FROM 数据存放 WHERE 数据存放.宏 = 宏.ID) END "
              "FROM 宏 ORDER BY ID");
  s.Int(1, uncounted);
  while (s.Row()) macros.push_back({s.Int64(0), s.Field(1), s.Int64(3), s.Field(2)});
  return macros;
}

std::optional<int64_t> Store::CreateMacro(std::string_view name, const MacroSettings& m,
                                          std::span<const StoredOperation> rows) {
  Transaction t(db_);
  if (!t.Open()) return std::nullopt;
  Statement macro(db_,
                  "INSERT INTO 宏 (名称, 修改时间, 循环时间, 是否循环, 运行次数, 移动点击停顿, 速度, 时间抖动, "
                  "位置抖动, 移动即停, 随机种子, 播放热键, 定时方式, 定时, 定时启用) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
  macro.Text(1, name).Text(2, now_ ? now_() : std::string()).Int(3, m.loopIntervalMs).Int(4, m.loop ? 1 : 0);
  macro.Int(5, m.count).Int(6, m.pauseAfterMoveClickMs).Double(7, m.speed).Int(8, m.jitterMs).Int(9, m.jitterPx);
  macro.Int(10, m.stopOnMouseMove ? 1 : 0);
  if (const auto seed = SeedText(m.seed)) macro.Text(11, *seed); else macro.Null(11);
  macro.Int(12, PlayKeyValue(m)).Int(13, static_cast<int>(m.schedule.kind)).Text(14, m.schedule.when);
  macro.Int(15, m.schedule.enabled ? 1 : 0);
  const auto id = InsertedId(db_, macro);
  if (!id) return std::nullopt;
  // One prepared statement for every row: a macro of 100,000 rows is stored in a fraction of a second.
  Statement row(db_,
                "INSERT INTO 数据存放 (类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 宏, 顺序, 标签) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  int64_t place = 0;
  for (const StoredOperation& f : rows) {
    const auto x = NumberField(f.x), y = NumberField(f.y), delay = NumberField(f.delay);
    if (!x || !y || !delay) return std::nullopt;
    row.Reset();
    row.Text(1, f.kind).Int(2, *x).Int(3, *y).Text(4, f.param1).Text(5, f.param2).Text(6, f.param3).Int(7, *delay);
    place += kPlaceStep;
    if (!row.Int(8, *id).Int(9, place).TextOrNull(10, f.label).Done()) return std::nullopt;
    if (!f.png.empty() && !StorePicture(sqlite3_last_insert_rowid(db_), f.png)) return std::nullopt;
  }
  return t.Commit() ? id : std::nullopt;
}

bool Store::RenameMacro(int64_t id, std::string_view name) {
  return WriteStamped(id, [&] {
    // The calls to it follow the name, in the same transaction: a rename never breaks a macro
    // that plays this one.
    Statement old(db_, "SELECT 名称 FROM 宏 WHERE ID = ?1");
    old.Int(1, id);
    if (!old.Row()) return false;
    const std::string was = old.Field(0);
    return Statement(db_, "UPDATE 宏 SET 名称 = ?1 WHERE ID = ?2").Text(1, name).Int(2, id).Changed() &&
           Statement(db_, "UPDATE 数据存放 SET 参数一 = ?1 WHERE 类型 = '运行宏' AND 参数一 = ?2 COLLATE NOCASE")
               .Text(1, name)
               .Text(2, was)
               .Done();
  });
}

std::vector<std::string> Store::MacrosCalling(int64_t id) {
  std::vector<std::string> names;
  Statement s(db_,
              "SELECT 名称 FROM 宏 WHERE ID <> ?1 AND EXISTS (SELECT 1 FROM 数据存放 WHERE 数据存放.宏 = 宏.ID "
              "AND 类型 = '运行宏' AND 参数一 = (SELECT 名称 FROM 宏 WHERE ID = ?1) COLLATE NOCASE) ORDER BY ID");
  s.Int(1, id);
  while (s.Row()) names.push_back(s.Field(0));
  return names;
}

bool Store::SetOperationLabel(int64_t id, std::string_view label) {
  return WriteStamped(MacroOf(db_, id), [&] {
    return Statement(db_, "UPDATE 数据存放 SET 标签 = ?1 WHERE ID = ?2").TextOrNull(1, label).Int(2, id).Changed();
  });
}

bool Store::DeleteMacro(int64_t id) {
  if (id == kFirstMacroId) return false;
  Transaction t(db_);
  if (!t.Open()) return false;
  return Statement(db_, "DELETE FROM 数据存放 WHERE 宏 = ?1").Int(1, id).Done() &&
         Statement(db_, "DELETE FROM 宏 WHERE ID = ?1").Int(1, id).Changed() && t.Commit();
}

std::optional<MacroSettings> Store::ReadMacroSettings(int64_t id) {
  Statement s(db_,
              "SELECT 循环时间, 是否循环, 运行次数, 移动点击停顿, 速度, 时间抖动, 位置抖动, 移动即停, 随机种子, "
              "播放热键, 定时方式, 定时, 定时启用 FROM 宏 WHERE ID = ?1");
  s.Int(1, id);
  if (!s.Row()) return std::nullopt;
  MacroSettings m;
  m.loopIntervalMs = static_cast<int32_t>(s.Int64(0));
  m.loop = s.Int64(1) != 0;
  m.count = static_cast<int32_t>(s.Int64(2));
  m.pauseAfterMoveClickMs = static_cast<int32_t>(s.Int64(3));
  m.speed = s.DoubleAt(4);
  m.jitterMs = static_cast<int32_t>(s.Int64(5));
  m.jitterPx = static_cast<int32_t>(s.Int64(6));
  m.stopOnMouseMove = s.Int64(7) != 0;
  if (s.Type(8) != SQLITE_NULL) {
    const std::string seed = s.Field(8);
    char* end = nullptr;
    const unsigned long long v = std::strtoull(seed.c_str(), &end, 10);
    if (!seed.empty() && end && *end == '\0') m.seed = v;
  }
  m.playKey = static_cast<int32_t>(s.Int64(9) & 0xFF);
  m.playKeyModifiers = static_cast<int32_t>(s.Int64(9) >> 8);
  m.schedule.kind = static_cast<ScheduleKind>(s.Int64(10));
  m.schedule.when = s.Field(11);
  m.schedule.enabled = s.Int64(12) != 0;
  if (id == kFirstMacroId) {
    // The first macro's run settings are the older tables' (an empty table leaves the default).
    const std::string interval = ReadLoopInterval(id);
    if (!interval.empty()) m.loopIntervalMs = TextToInt(interval);
    if (const auto mode = ReadRunMode(id)) {
      m.loop = mode->loopFlag != "FALSE";
      m.count = TextToInt(mode->count);
    }
  }
  return m;
}

bool Store::SetMacroOptions(int64_t id, const MacroSettings& m) {
  Statement s(db_,
              "UPDATE 宏 SET 移动点击停顿 = ?1, 速度 = ?2, 时间抖动 = ?3, 位置抖动 = ?4, 移动即停 = ?5, 随机种子 = ?6 "
              "WHERE ID = ?7");
  s.Int(1, m.pauseAfterMoveClickMs).Double(2, m.speed).Int(3, m.jitterMs).Int(4, m.jitterPx);
  s.Int(5, m.stopOnMouseMove ? 1 : 0);
  if (const auto seed = SeedText(m.seed)) s.Text(6, *seed); else s.Null(6);
  s.Int(7, id);
  return WriteStamped(id, [&] { return s.Changed(); });
}

bool Store::SetMacroPlayKey(int64_t id, int32_t key, int32_t modifiers) {
  if (key < 0 || key > 0xFF || modifiers < 0 || modifiers > 0xFF) return false;
  MacroSettings m;
  m.playKey = key;
  m.playKeyModifiers = modifiers;
  return WriteStamped(id, [&] {
    return Statement(db_, "UPDATE 宏 SET 播放热键 = ?1 WHERE ID = ?2").Int(1, PlayKeyValue(m)).Int(2, id).Changed();
  });
}

bool Store::SetMacroSchedule(int64_t id, const MacroSchedule& schedule) {
  Statement s(db_, "UPDATE 宏 SET 定时方式 = ?1, 定时 = ?2, 定时启用 = ?3 WHERE ID = ?4");
  s.Int(1, static_cast<int>(schedule.kind)).Text(2, schedule.when).Int(3, schedule.enabled ? 1 : 0).Int(4, id);
  return WriteStamped(id, [&] { return s.Changed(); });
}

std::optional<int64_t> Store::ReadCurrentMacro() {
  Statement s(db_, "SELECT 值 FROM 选项 WHERE 名称 = '当前宏' AND typeof(值) = 'integer'");
  if (!s.Row()) return std::nullopt;
  return s.Int64(0);
}

bool Store::SetCurrentMacro(int64_t id) {
  return Statement(db_, "INSERT OR REPLACE INTO 选项 (名称, 值) VALUES ('当前宏', ?1)").Int(1, id).Done();
}

std::optional<int64_t> Store::ReadOption(std::string_view name) {
  Statement s(db_, "SELECT 值 FROM 选项 WHERE 名称 = ?1 AND typeof(值) = 'integer'");
  s.Text(1, name);
  if (!s.Row()) return std::nullopt;
  return s.Int64(0);
}

bool Store::SetOptions(std::span<const std::pair<std::string_view, int64_t>> values) {
  Transaction t(db_);
  if (!t.Open()) return false;
  for (const auto& [name, value] : values)
    if (!Statement(db_, "INSERT OR REPLACE INTO 选项 (名称, 值) VALUES (?1, ?2)").Text(1, name).Int(2, value).Done())
      return false;
  return t.Commit();
}

std::optional<int64_t> Store::InsertOperationRow(const StoredOperation& row, int64_t macroId) {
  const auto number = [](const std::string& t) { return t.empty() ? std::optional<int32_t>(0) : ParseInt32(t); };
  const auto x = number(row.x), y = number(row.y), delay = number(row.delay);
  if (!x || !y || !delay) return std::nullopt;
  Statement s(db_,
              "INSERT INTO 数据存放 (类型, 坐标X, 坐标Y, 参数一, 参数二, 参数三, 延迟, 宏, 标签) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  s.TextOrNull(1, row.kind).Int(2, *x).Int(3, *y).TextOrNull(4, row.param1).TextOrNull(5, row.param2);
  s.TextOrNull(6, row.param3).Int(7, *delay).Int(8, macroId).TextOrNull(9, row.label);
  const auto id = InsertedId(db_, s);
  if (!id || !PlaceLast(db_, macroId, *id)) return std::nullopt;
  if (!row.png.empty() && !StorePicture(*id, row.png)) {
    // A row without its picture is not the row asked for (InsertOperations goes on with the next).
    Statement(db_, "DELETE FROM 数据存放 WHERE ID = ?1").Int(1, *id).Done();
    return std::nullopt;
  }
  return id;
}

std::optional<int64_t> Store::InsertOperation(const StoredOperation& row, int64_t macroId) {
  std::optional<int64_t> id;
  if (!WriteStamped(macroId, [&] { return (id = InsertOperationRow(row, macroId)).has_value(); })) return std::nullopt;
  return id;
}

std::vector<std::optional<int64_t>> Store::InsertOperations(std::span<const StoredOperation> rows, int64_t macroId) {
  std::vector<std::optional<int64_t>> ids(rows.size());
  if (rows.empty()) return ids;
  Transaction t(db_);
  if (!t.Open()) return ids;
  // A refused row undoes only its own statement; the transaction goes on with the next.
  for (size_t i = 0; i < rows.size(); ++i) ids[i] = InsertOperationRow(rows[i], macroId);
  Stamp(macroId);
  if (!t.Commit()) return std::vector<std::optional<int64_t>>(rows.size());
  return ids;
}

std::vector<StoredPosition> Store::ReadPositions(std::string_view processName) {
  std::vector<StoredPosition> rows;
  Statement s(db_, "SELECT 坐标X, 坐标Y FROM 进程位置 WHERE 进程名 = ?1 ORDER BY ID");
  s.Text(1, processName);
  while (s.Row()) rows.push_back({s.Field(0), s.Field(1)});
  return rows;
}

bool Store::InsertPosition(std::string_view processName, std::string_view x, std::string_view y) {
  return Statement(db_, "INSERT INTO 进程位置 (进程名, 坐标X, 坐标Y) VALUES (?1, ?2, ?3)")
      .Text(1, processName)
      .Text(2, x)
      .Text(3, y)
      .Done();
}

bool Store::SetRunModeInfinite(int64_t macroId) {
  return WriteStamped(macroId, [&] {
    return macroId == kFirstMacroId
               ? Statement(db_, "UPDATE 代码运行次数 SET 是否循环 = 1 WHERE ID = (SELECT max(ID) FROM 代码运行次数)")
                     .Changed()
               : Statement(db_, "UPDATE 宏 SET 是否循环 = 1 WHERE ID = ?1").Int(1, macroId).Changed();
  });
}

bool Store::SetRunModeCustom(std::string_view count, int64_t macroId) {
  const auto v = ParseInt32(count);
  if (!v) return false;
  return WriteStamped(macroId, [&] {
    return macroId == kFirstMacroId
               ? Statement(db_,
                           "UPDATE 代码运行次数 SET 是否循环 = 0, 运行次数 = ?1 WHERE ID = (SELECT max(ID) FROM 代码运行次数)")
                     .Int(1, *v)
                     .Changed()
               : Statement(db_, "UPDATE 宏 SET 是否循环 = 0, 运行次数 = ?1 WHERE ID = ?2").Int(1, *v).Int(2, macroId).Changed();
  });
}

std::optional<StoredRunMode> Store::ReadRunMode(int64_t macroId) {
  Statement s(db_, macroId == kFirstMacroId
                       ? "SELECT 是否循环, 运行次数 FROM 代码运行次数 ORDER BY ID DESC LIMIT 1"
                       : "SELECT 是否循环, 运行次数 FROM 宏 WHERE ID = ?1");
  if (macroId != kFirstMacroId) s.Int(1, macroId);
  if (!s.Row()) return std::nullopt;
  StoredRunMode mode;
  if (s.Type(0) != SQLITE_NULL) mode.loopFlag = s.Int64(0) != 0 ? "TRUE" : "FALSE";
  mode.count = s.Field(1);
  return mode;
}

}  // namespace xs
