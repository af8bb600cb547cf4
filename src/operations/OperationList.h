#pragma once
// The current macro: the ordered rows that a playback pass performs, shown by the main window's
// list, which asks for the cells of the rows it draws. The rows here are the only in-memory copy,
// kept small (a long recording has a hundred thousand rows): two numbers per row and its texts in
// shared buffers. Showing a macro reads only its rows' IDs in their order; a row's texts are read
// from the store, with the rows around it, when first asked for (the list draws a screenful, a
// pass's checks read them all before its first input). Each row keeps its record's store ID
// beside it, so a delete or an edit reaches that row's own record whatever column 1 shows. Every
// change is stored first and shown only once the store took it; a move or a copy stores the place
// of the one row that moved.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/StatusLog.h"
#include "operations/WaitRows.h"
#include "ports/Views.h"
#include "store/Store.h"

namespace xs {

enum Column : int {
  kColRowNumber = 0,  // "ID": 1-based position
  kColRecordId = 1,   // "编号"
  kColKind = 2,
  kColX = 3,
  kColY = 4,
  kColParam1 = 5,
  kColParam2 = 6,
  kColParam3 = 7,
  kColDelay = 8,
  kColLabel = 9,  // "标签": the row's label, empty when it has none
  kColumnCount = 10,
};

// The rows of one macro as a pass plays them and the checks before a run read them: the current
// macro's list, or the rows of a macro that a "运行宏" row plays.
class MacroRows {
 public:
  virtual ~MacroRows() = default;
  virtual int RowCount() const = 0;
  // A row outside the rows reads as the empty text in every column.
  virtual std::string CellText(int row, int column) const = 0;
  virtual std::optional<WaitSpec> WaitOf(int row) const = 0;
  virtual std::vector<uint8_t> WaitImagePng(int row) const = 0;
};

// The characters of a text row's text that the list shows.
inline constexpr size_t kShownTextChars = 20;

// Which editor makes and edits a row.
enum class RowKind { Mouse, Keys, Text, Delay, Place, KeyDown, KeyUp, Wait, Other };

class OperationList final : public MacroRows {
 public:
  OperationList(Store& store, Views& views, StatusLog& log);

  int RowCount() const override;
  // A row outside the list reads as the empty text in every column.
  std::string CellText(int row, int column) const override;
  // A cell as the list view shows it: a text row's text past kShownTextChars characters is cut
  // and ends in "…"; playback, the store and files keep the whole text.
  std::string ShownCellText(int row, int column) const;
  int SelectedRow();  // -1 when none

  // Appends a row numbered as the list shows it; storeId is what the store's insert returned.
  void AppendOperation(std::string_view kind, std::string_view x, std::string_view y,
                       std::string_view param1, std::string_view param2, std::string_view param3,
                       std::string_view delay, int64_t storeId, std::string_view label = {});
  // Rebuilds the rows from the store, in the macro's order.
  void Reload();
  // Shows another macro's rows; rows are then added to it.
  void ShowMacro(int64_t macroId);
  int64_t MacroId() const { return macroId_; }

  RowKind KindOfRow(int row) const;
  // A wait row's wait as its cells give it; nullopt for another kind of row or a wait row that
  // cannot be played (see ParseWait).
  std::optional<WaitSpec> WaitOf(int row) const override;
  // The picture of an "等待图像" row as PNG bytes, fetched from the store when asked (the list
  // keeps no pictures); empty when the row has none.
  std::vector<uint8_t> WaitImagePng(int row) const override;
  int64_t StoreIdOf(int row) const;  // 0 outside the list
  int RowOfStoreId(int64_t storeId) const;  // -1 when no row has it
  // After an edit: the row shows new fields and keeps its place, both numbers and its label.
  void ReplaceRow(int row, std::string_view kind, std::string_view x, std::string_view y, std::string_view param1,
                  std::string_view param2, std::string_view param3, std::string_view delay);

  // Handlers.
  void ClearAll();            // "清空操作"
  bool OnRightButton();       // true: show the row menu
  bool CanMoveUp();           // "上移" is offered (a selected row that is not the first)
  bool CanMoveDown();         // "下移" is offered (a selected row that is not the last)
  void DeleteSelected();      // "删除"
  void CopySelected();        // "复制": a copy right below, selected
  void MoveSelectedUp();      // "上移"
  void MoveSelectedDown();    // "下移"
  // A row dragged to a gap: 0 is before the first row, RowCount() after the last. The row stays
  // selected in its new place.
  void MoveRow(int from, int gap);
  // "标签…": asks for the selected row's label with the current one filled in; stores it (empty:
  // none) unless it is invalid or another row of the macro has it, which a message box says.
  void LabelSelected();
  // "添加跳转…" and "添加运行宏…": ask for the label and 次数, or the macro's name, and append the row
  // (stored first, as every editor does). Asked again after a refusal, with what was typed.
  void AddJump();
  void AddCall();
  // "修改" of a "跳转" or "运行宏" row: asks again with its values; false for any other row.
  bool EditSelectedFlowRow();
  // The same without asking: true when stored and shown. `refusal` gets the message's text.
  bool SetLabel(int row, std::string_view label, const char** refusal = nullptr);

  // The row a pass is playing, marked in the list (-1: none); the user's selection stays as it
  // is. While held (a pass between two rows of input) the view learns of the mark only once the
  // hold ends, as the log is written: painting it costs milliseconds.
  void MarkPlaying(int row);
  void HoldMark(bool held);
  int MarkedRow() const { return markShown_; }  // the row the view shows marked

 private:
  static constexpr int kTextColumns = kColumnCount - kColKind;
  using Fields = std::array<std::string_view, kTextColumns>;
  static constexpr uint32_t kUnread = UINT32_MAX;
  // Rows whose texts are read from the store together: one screenful of the list and more.
  static constexpr size_t kReadBlock = 200;
  // Eight texts per row, columns 2 to 9, in buffers_[buffer] from offset `texts` on, each after
  // its length.
  struct Row {
    int64_t storeId = 0;  // the ID the store gave the record
    int64_t shownId = 0;  // column 1
    uint32_t buffer = kUnread;  // kUnread: not read from the store yet
    size_t texts = 0;
  };

  bool IsRow(int row) const { return row >= 0 && row < RowCount(); }
  // The fields of a row as the list keeps them, from the store's.
  static Fields ListFields(const OperationFields& f);
  // Puts the texts into buffer 0, the one that grows with added and edited rows.
  void SetTexts(Row& row, const Fields& fields);
  void ForgetTexts();  // every buffer emptied; rows then must be read again
  static size_t AddTexts(std::string& buffer, const Fields& fields);
  // Reads the texts of the unread rows of `row`'s block from the store into a new buffer; when the
  // block before was the last one read (rows read in their order, as a pass's checks read them),
  // those of every unread row instead, in one pass over the macro.
  void ReadTextsAround(int row) const;
  // Puts the fields the store hands over into a new buffer, for the unread rows among `unread`
  // ((store ID, row), sorted); a row the store did not hand over shows as a row of nothing.
  void KeepTexts(const std::vector<std::pair<int64_t, size_t>>& unread,
                 const std::function<void(const std::function<void(const OperationFields&)>&)>& read) const;
  std::string_view Field(int row, int column) const;  // a column from kColKind on
  // Stores the place of the row that moved to `row`, between its neighbours; every row's place
  // when there is no room there.
  bool StorePlaceOf(int row);
  bool StoreOrder();  // the list's order as it is now
  // Asks for a jump's or a call's fields, starting from `fields`; nullopt when cancelled.
  std::optional<WaitRowFields> AskFlowRow(WaitRowFields fields);
  void Shown(int selectRow);        // the view learns of a change and selects a row
  void ForgetMark();                // the rows were replaced
  void ShowMark();

  Store& store_;
  Views& views_;
  StatusLog& log_;
  // Filled as they are read, so read from const members (the texts are the store's all along).
  mutable std::vector<Row> rows_;
  // Never moved once made (a deque), and the buffers of read rows never grow: a field read out
  // stays valid while other rows are read. Buffer 0 grows with added and edited rows, as the one
  // buffer of before did, so a field of it is read again after a change.
  mutable std::deque<std::string> buffers_{1};
  mutable size_t lastBlockRead_ = SIZE_MAX;  // SIZE_MAX: none since the rows were shown
  int64_t macroId_ = kFirstMacroId;
  int markWanted_ = -1;
  int markShown_ = -1;
  bool markHeld_ = false;
};

}  // namespace xs
