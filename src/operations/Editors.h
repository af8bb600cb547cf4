#pragma once
// The logic of the three editor windows. Each checks its input before anything is stored, adds a
// row only once its record was stored, and reports a refusal in a message box. After BeginEdit an
// editor changes one row in place instead ("修改"), with the same checks, and then adds again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "log/StatusLog.h"
#include "ports/Views.h"
#include "operations/OperationList.h"
#include "store/Store.h"

namespace xs {

class InputBackend;

// What the three editors share: adding rows to the current macro, or changing one row.
class RowEditor {
 public:
  virtual ~RowEditor() = default;
  RowEditor(const RowEditor&) = delete;
  RowEditor& operator=(const RowEditor&) = delete;

  // The initial state of the window's controls; adding, each add button reads as when opened.
  virtual void OnOpened() = 0;
  // The button "添加" (or "修改" while editing).
  virtual void OnAdd() = 0;
  // "修改": the boxes show the row and the button that makes its kind reads "修改"; a row of a
  // kind this editor does not make is left alone. The row is found again by its store ID when the
  // button is pressed, so rows added, moved or deleted meanwhile do not matter.
  void BeginEdit(int row);
  // Back to adding, boxes as when opened; the row being edited stays as it was.
  void CancelEdit();
  bool Editing() const { return editing_.has_value(); }

 protected:
  // A kind of row the editor makes, with the button that adds it and that button's captions while
  // adding and while a row of the kind is edited.
  struct Maker {
    RowKind kind;
    Control button;
    const char* addCaption;
    const char* editCaption;
  };
  RowEditor(OperationList& list, Store& store, Views& views, StatusLog& log, std::vector<Maker> makers);
  // Puts the row's cells into the boxes.
  virtual void Fill(int row) = 0;
  // Stores a checked row of `kind`: `shown` as the list shows it, `stored` as the store keeps it.
  // Adding (or editing a row of another kind, whose button still reads as adding): insert()
  // appends the record, then the row is appended and addedLine logged. Editing a row of this kind:
  // the record is updated, the row replaced, "修改操作成功" logged, and the editor adds again.
  // False when nothing was stored (the message has been shown).
  bool Save(RowKind kind, const StoredOperation& shown, const StoredOperation& stored,
            const std::function<std::optional<int64_t>()>& insert, const char* addedLine);
  void ShowAdding();  // no row being edited; every add button reads as when opened

  OperationList& list_;
  Store& store_;
  Views& views_;
  StatusLog& log_;

 private:
  const Maker* MakerOf(RowKind kind) const;

  std::vector<Maker> makers_;
  std::optional<int64_t> editing_;  // store ID of the row being edited
  RowKind editingKind_ = RowKind::Other;
};

class MouseEditor : public RowEditor {
 public:
  MouseEditor(OperationList& list, Store& store, Views& views, StatusLog& log, InputBackend& input);

  void OnOpened() override;  // sets the initial state of the controls
  void OnTypeChanged();      // 组合框1 picked
  void OnPointerTick();      // live pointer position into 标签7 / 标签9
  void OnAdd() override;     // "添加"

 private:
  void Fill(int row) override;
  void AddClick();
  void AddMove();
  void AddWheel();
  void ShowType(int type);  // the type box (a place in texts::kMouseTypes) and which boxes take input
  void ResetAfterAdd();

  InputBackend& input_;
  // What the live labels show now, so an unchanged pointer does not repaint them every tick.
  std::optional<std::pair<int32_t, int32_t>> shownPointer_;
};

// Makes key rows ("添加") and text rows ("添加文本", the text box).
class KeyEditor : public RowEditor {
 public:
  KeyEditor(OperationList& list, Store& store, Views& views, StatusLog& log);

  void OnOpened() override;
  void OnConverterChanged();  // text of 编辑框4 changed
  void OnAdd() override;
  void OnAddText();           // "添加文本"
  // "添加按下" (down) and "添加放开": a "键盘按下" or "键盘放开" row of the code in 参数一.
  void OnAddKeyHold(bool down);

 private:
  void Fill(int row) override;
};

class DelayEditor : public RowEditor {
 public:
  DelayEditor(OperationList& list, Store& store, Views& views, StatusLog& log);

  void OnOpened() override;
  void OnAdd() override;

 private:
  void Fill(int row) override;
};

// The one-character key-code converter: the code of the first character, lower-case ASCII letters
// folded to upper case; empty gives 0, and a character outside ASCII gives 0.
int KeyCodeOfText(std::string_view text);

}  // namespace xs
