#pragma once
// The store: one SQLite file holding the macros and their operations, the run settings and the
// saved window positions. Every statement the program sends is a typed call here, with bound values.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/Records.h"

struct sqlite3;

namespace xs {

enum class CreateResult { Created, AlreadyExists, Failed };

// Why a Connect failed.
enum class ConnectError {
  None,
  NotOurs,        // missing, foreign or damaged
  NewerVersion,   // made by a newer release: left untouched
  UpgradeFailed,  // an upgrade step failed: the file is as it was
};

// The first macro, "默认宏": its settings live in the tables 运行时间 and 代码运行次数, and a row
// inserted into 数据存放 with only the older columns belongs to it. It cannot be deleted.
inline constexpr int64_t kFirstMacroId = 1;

class Statement;

class Store {
 public:
  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Makes a complete new store file at path when none exists: built under a temporary name in the
  // same folder, then renamed, so a crash never leaves a half-made file. An existing file is never
  // touched.
  static CreateResult CreateIfMissing(const std::string& path);

  // Opens the file and brings it to the current schema version: the upgrade steps run in one
  // transaction before anything else reads the file. Fails (false, *why set when given) for a
  // missing file, a file that is not ours, a damaged one, one from a newer version, or a failed
  // upgrade; a failed Connect leaves the file byte-for-byte unchanged.
  bool Connect(const std::string& path, ConnectError* why = nullptr);
  void Disconnect();
  bool IsConnected() const { return db_ != nullptr; }

  // The text written as a macro's 修改时间 by every call that changes the macro (its rows, its
  // settings, its name). Without one the time is left as it was.
  void SetTimeSource(std::function<std::string()> now) { now_ = std::move(now); }

  // The loop interval as text ("" when none is stored). For the first macro: 运行时间, read and
  // written in the row of the lowest 编号; a write that finds no row fails.
  std::string ReadLoopInterval(int64_t macroId = kFirstMacroId);
  // bare value: must pass ParseInt32.
  bool SetLoopInterval(std::string_view ms, int64_t macroId = kFirstMacroId);

  // 数据存放: a macro's rows in their order, with their pictures.
  std::vector<StoredOperation> ReadOperations(int64_t macroId = kFirstMacroId);
  // The same rows handed over one at a time, their fields valid only during the call: a long
  // macro is read without a second copy of it in memory. No pictures: ReadPicture fetches one.
  void ReadOperations(int64_t macroId, const std::function<void(const OperationFields&)>& each);
  // The IDs of a macro's rows in their order, without their fields: the macro's index alone
  // answers, so a long macro's order is known long before its fields could be read.
  std::vector<int64_t> ReadOperationIds(int64_t macroId);
  // The rows with these IDs (any order, at most a few hundred), handed over as ReadOperations does;
  // an ID that names no row is skipped.
  void ReadOperationsWithIds(std::span<const int64_t> ids, const std::function<void(const OperationFields&)>& each);
  // The picture of the record id (the bytes of a PNG file); empty when it has none.
  std::vector<uint8_t> ReadPicture(int64_t id);
  bool DeleteAllOperations(int64_t macroId = kFirstMacroId);
  bool DeleteOperation(int64_t id);
  // Each insert appends a row to the macro and returns the new record's ID, or nullopt when
  // refused (a bare value that is not a 32-bit integer, a text longer than its column, a store
  // failure).
  std::optional<int64_t> InsertClick(std::string_view kind, std::string_view button, std::string_view action,
                                     int64_t macroId = kFirstMacroId);
  std::optional<int64_t> InsertMove(std::string_view kind, std::string_view x, std::string_view y,
                                    int64_t macroId = kFirstMacroId);
  std::optional<int64_t> InsertKeys(std::string_view key1, std::string_view key2, std::string_view key3,
                                    int64_t macroId = kFirstMacroId);
  std::optional<int64_t> InsertDelay(std::string_view ms, int64_t macroId = kFirstMacroId);
  // Every field of a record at once (the number fields as decimal text, "" for 0); the record
  // keeps its ID, macro and place. Fails when no record has that ID. A picture given replaces the
  // record's; without one the record keeps its picture while it stays an "等待图像" row.
  bool UpdateOperation(int64_t id, const StoredOperation& fields);
  // A copy of a record and its picture, in the same macro, with a new ID; placed last until
  // StoreOrder places it.
  std::optional<int64_t> CopyOperation(int64_t id);
  // Gives the macro's records these places, first to last. Records of the macro not named keep
  // theirs. All or nothing. Places are kPlaceStep apart, so that a later move or copy finds room
  // between two rows (PlaceBetween) and writes one record.
  bool StoreOrder(int64_t macroId, std::span<const int64_t> idsInOrder);
  // Places the macro's record id between the records afterId and beforeId, neighbours in the
  // macro's order (0: the first row, the last row) by writing that one record. False, and
  // nothing written, when there is no room between their places or one of them has none (rows
  // made before places were kept): the caller then places every row with StoreOrder.
  bool PlaceBetween(int64_t macroId, int64_t id, int64_t afterId, int64_t beforeId);
  // CopyOperation and PlaceBetween in one write (one sync instead of two): the copy of id goes
  // between afterId and beforeId. nullopt, and nothing written, when either fails; *noRoom tells
  // that the place was the only fault (the caller then copies and places every row).
  std::optional<int64_t> CopyOperationBetween(int64_t id, int64_t afterId, int64_t beforeId, bool* noRoom);

  // 宏: the macros in the order they were made, with their row counts. The rows of macro
  // `uncounted` are not counted (its rowCount reads 0): counting walks every row, and a caller
  // that reads that macro's rows anyway counts them itself.
  std::vector<StoredMacro> ReadMacros(int64_t uncounted = 0);
  // A new macro with its settings and rows (and their pictures), in one transaction: nullopt when anything is refused
  // (a name that is empty, longer than 50 characters or taken without regard to case; a value
  // out of range), and then nothing is stored. The rows' IDs are not used.
  std::optional<int64_t> CreateMacro(std::string_view name, const MacroSettings& settings,
                                     std::span<const StoredOperation> rows);
  // Renames the macro and the "运行宏" rows that call it by its old name.
  bool RenameMacro(int64_t id, std::string_view name);
  // The names of the other macros that have a "运行宏" row calling this one, in the order made.
  std::vector<std::string> MacrosCalling(int64_t id);
  // A row's label (empty: none). Refused for a label longer than 20 characters or one another row
  // of its macro has (without regard to case), and for a record that does not exist.
  bool SetOperationLabel(int64_t id, std::string_view label);
  // Deletes the macro and its rows; the first macro is never deleted.
  bool DeleteMacro(int64_t id);
  // Every setting of a macro; nullopt when there is no such macro.
  std::optional<MacroSettings> ReadMacroSettings(int64_t id);
  // The options of a macro other than its loop interval, mode and count (those have their own
  // calls above and below): the pause after moves and clicks, speed, jitter, stop on mouse move, seed.
  bool SetMacroOptions(int64_t id, const MacroSettings& settings);
  // A macro's own play key (0 for none) and its timed start; false when no macro has that ID or a
  // value is out of range.
  bool SetMacroPlayKey(int64_t id, int32_t key, int32_t modifiers);
  bool SetMacroSchedule(int64_t id, const MacroSchedule& schedule);
  // The macro the program shows and plays; nullopt when none is recorded.
  std::optional<int64_t> ReadCurrentMacro();
  bool SetCurrentMacro(int64_t id);
  // 选项 rows with whole-number values, by name: nullopt when the row is missing or not a whole
  // number. The write sets every pair in one transaction, all or nothing.
  std::optional<int64_t> ReadOption(std::string_view name);
  bool SetOptions(std::span<const std::pair<std::string_view, int64_t>> values);
  // A row of any kind with the fields as the store reads them back: 坐标X, 坐标Y and 延迟 empty
  // (0) or passing ParseInt32, an empty text stored as Null; appended to the macro with its
  // picture, if any. The id field is not used.
  std::optional<int64_t> InsertOperation(const StoredOperation& row, int64_t macroId = kFirstMacroId);
  // The rows in one transaction (one sync of the file for all of them): each row's new ID, or
  // nullopt for a row refused as InsertOperation would refuse it (the others are kept), or for
  // every row when the transaction could not be committed.
  std::vector<std::optional<int64_t>> InsertOperations(std::span<const StoredOperation> rows,
                                                       int64_t macroId = kFirstMacroId);

  // 进程位置: rows for a process name (compared without regard to case), oldest first.
  std::vector<StoredPosition> ReadPositions(std::string_view processName);
  bool InsertPosition(std::string_view processName, std::string_view x, std::string_view y);

  // The run mode and count. For the first macro: 代码运行次数, read and written in the row of the
  // highest ID; a write that finds no row fails.
  bool SetRunModeInfinite(int64_t macroId = kFirstMacroId);
  bool SetRunModeCustom(std::string_view count, int64_t macroId = kFirstMacroId);  // bare value
  std::optional<StoredRunMode> ReadRunMode(int64_t macroId = kFirstMacroId);

 private:
  bool Exec(const char* sql);
  bool Upgrade(ConnectError* why);
  // Sets the macro's 修改时间 (inside the caller's transaction).
  void Stamp(int64_t macroId);
  std::optional<int64_t> InsertOperationRow(const StoredOperation& row, int64_t macroId);
  // Keeps a record's picture (inside the caller's transaction); an empty one is no picture.
  bool StorePicture(int64_t id, std::span<const uint8_t> png);
  // Runs a write and the stamp of its macro in one transaction; false, and nothing kept, when
  // the write did not do what it should.
  bool WriteStamped(int64_t macroId, const std::function<bool()>& write);
  // An INSERT of a row of the macro, stamped: the new record's ID.
  std::optional<int64_t> InsertStamped(int64_t macroId, Statement& insert);
  // The copy of CopyOperation, and the place of PlaceBetween, inside a write already begun.
  std::optional<int64_t> CopyInWrite(int64_t id);
  enum class Placed { Done, NoRoom, Failed };
  Placed PlaceInWrite(int64_t macroId, int64_t id, int64_t afterId, int64_t beforeId);

  sqlite3* db_ = nullptr;
  std::function<std::string()> now_;
};

// The distance between the places of neighbouring rows as the store writes them: room for 32
// halvings (copies into one gap) before a macro's places are written again.
inline constexpr int64_t kPlaceStep = int64_t{1} << 32;

// The value that marks a store file as ours (PRAGMA application_id).
inline constexpr int32_t kStoreApplicationId = 0x58535331;  // "XSS1"

}  // namespace xs
