#pragma once
// The mouse editor's colour and image waits. Their boxes sit below the editor's first controls;
// the capture key fills them from the cursor (the point, its colour, and the block around it,
// whose picture the editor shows), and the live readout shows the colour under the cursor.
// "修改" of such a row fills the boxes and its kind's button reads "修改" until it is used; the
// other kind's button still adds.
#include <cstdint>
#include <optional>
#include <vector>

#include "log/StatusLog.h"
#include "operations/OperationList.h"
#include "operations/WaitEditor.h"
#include "operations/WaitRows.h"
#include "ports/InputBackend.h"
#include "ports/Pixels.h"
#include "ports/ScreenReader.h"
#include "ports/Views.h"
#include "store/Store.h"

namespace xs {

class ScreenWaitEditor {
 public:
  ScreenWaitEditor(OperationList& list, Store& store, Views& views, StatusLog& log, InputBackend& input);
  // Where the capture and the live colour look (none: they show nothing and a capture is refused).
  void SetScreenReader(ScreenReader* screen) { screen_ = screen; }

  // The boxes as when the editor opens: the defaults, no picture, adding.
  void OnOpened();
  // The editor's pointer timer: the colour under the cursor, "#RRGGBB" (empty where the screen
  // cannot be read).
  void OnPointerTick();
  // The capture key: the cursor's point and colour into the colour's boxes, and the block of the
  // width and height boxes centred on it (cut to the screen) as the picture.
  void OnCapture();
  void OnAddColor();  // "添加等待颜色"
  void OnAddImage();  // "添加等待图像"

  // "修改" of a colour or an image wait: the boxes show it; false, and nothing changed, for any
  // other row.
  bool BeginEdit(int row);
  // Back to adding, the boxes as when opened; nothing when no row is being edited.
  void CancelEdit();
  bool Editing() const { return editingKind_.has_value(); }

 private:
  // The boxes both kinds share; nullopt when one does not read (its message shown).
  std::optional<WaitSpec> CommonBoxes(WaitKind kind);
  bool Save(const WaitSpec& wait);
  void Fill(const WaitSpec& wait, const std::vector<uint8_t>& png);
  void ShowPicture(Image picture, std::vector<uint8_t> png);
  void ShowAdding();

  OperationList& list_;
  Views& views_;
  InputBackend& input_;
  ScreenReader* screen_ = nullptr;
  WaitEditor editor_;  // changes the row being edited
  WaitEditor adder_;   // never edits: the other kind's button adds while a row is edited
  std::optional<WaitKind> editingKind_;
  std::optional<WaitSpec> edited_;  // the row as it was when "修改" began
  Image picture_;                   // the picture shown
  std::vector<uint8_t> png_;        // ... as the row keeps it
  std::optional<std::optional<Rgb>> shownColor_;  // what the live colour shows now (nullopt inside: empty)
};

}  // namespace xs
