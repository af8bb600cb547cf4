#include "operations/PlaceEditor.h"

#include <string>

#include "operations/Texts.h"
#include "util/TextToInt.h"

namespace xs {

PlaceEditor::PlaceEditor(OperationList& list, Store& store, Views& views, StatusLog& log, WindowLocator& locator)
    : list_(list), store_(store), views_(views), log_(log), locator_(locator) {}

void PlaceEditor::OnAdd() {
  const std::string process = locator_.ChosenProcessName();
  if (process.empty()) {
    views_.ShowMessage(texts::kPlaceNeedsProcess, MessageIcon::Error);
    return;
  }
  // Whole numbers as "复位" reads the boxes: the row does at playback what "复位" does now.
  StoredOperation row{0, texts::kKindPlace, IntToText(TextToInt(views_.Text(Control::PositionX))),
                      IntToText(TextToInt(views_.Text(Control::PositionY))), process, "", "", "0"};
  const auto id = store_.InsertOperation(row, list_.MacroId());
  if (!id) {
    // A process name longer than the column's 50 characters, or a store failure.
    views_.ShowMessage(texts::kAddRefused, MessageIcon::Error);
    return;
  }
  list_.AppendOperation(row.kind, row.x, row.y, row.param1, "0", "0", "0", *id);
  log_.AppendLog(texts::kAddedPlace);
}

}  // namespace xs
