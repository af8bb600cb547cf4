#include "operations/PlaceEditor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "operations/Texts.h"
#include "util/TextToInt.h"

namespace xs {

PlaceEditor::PlaceEditor(OperationList& list, Store& store, Views& views, StatusLog& log, WindowLocator& locator)
    : RowEditor(list, store, views, log,
                {{RowKind::Place, Control::AddPlace, texts::kAddPlaceCaption, texts::kEditPlaceCaption}}),
      locator_(locator) {}

void PlaceEditor::OnOpened() { ShowAdding(); }

void PlaceEditor::OnAdd() {
  const std::string process = locator_.ChosenProcessName();
  if (process.empty()) {
    views_.ShowMessage(texts::kPlaceNeedsProcess, MessageIcon::Error);
    return;
  }
  // Whole numbers as "复位" reads the boxes: the row does at playback what "复位" does now.
  const std::string top = IntToText(TextToInt(views_.Text(Control::PositionX)));
  const std::string left = IntToText(TextToInt(views_.Text(Control::PositionY)));
  const StoredOperation stored{0, texts::kKindPlace, top, left, process, "", "", "0"};
  const StoredOperation shown{0, texts::kKindPlace, top, left, process, "0", "0", "0"};
  // A process name longer than the column's 50 characters, or a store failure, is refused.
  Save(RowKind::Place, shown, stored, [&] { return store_.InsertOperation(stored, list_.MacroId()); }, texts::kAddedPlace);
}

void PlaceEditor::Fill(int row) {
  const std::string process = list_.CellText(row, kColParam1);
  // The row's process is chosen even when it is not running now (the list then holds it too),
  // so the row can be kept as it is or given other edges.
  std::vector<std::string> names = locator_.ListProcessNames();
  auto at = std::find(names.begin(), names.end(), process);
  if (at == names.end()) at = names.insert(names.end(), process);
  const int index = static_cast<int>(at - names.begin());
  views_.SetItems(Control::ProcessCombo, names);
  views_.SetSelection(Control::ProcessCombo, index);
  views_.SetText(Control::PositionX, list_.CellText(row, kColX));
  views_.SetText(Control::PositionY, list_.CellText(row, kColY));
}

}  // namespace xs
