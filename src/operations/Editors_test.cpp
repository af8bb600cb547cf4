/*
 * Tests the mouse, key and delay editors through a rig of fake views, a row list and a store. The
 * rig's Add helpers fill boxes and press an add button, and the tests then read back control texts
 * and enabled states, list cells, log lines, message boxes and stored record IDs. Table-driven
 * suites run every kind of row through the same checks: accepted adds, edits of a middle row,
 * refused input, and inserts the store refuses. Most suites also call Restart to show which typed
 * texts survive a reload and which come back in the store's integer form. EditorRig maps each
 * Editor value to its add helper, editor object, button and caption, so one table row can drive
 * any window.
 */
#include "operations/Editors.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "operations/OperationsTestRig.h"
#include "operations/Texts.h"

namespace xs {
namespace {

using Cells = std::vector<std::string>;
using ::xs::testing::OperationsRig;

// ---- Opening and the live controls ----

using MouseEditorTest = OperationsRig;

// Every control is first set away from its opening state, so each expectation after OnOpened
// proves that opening reset it rather than finding it already so.
TEST_F(MouseEditorTest, OpeningStartsInClickModeWhateverWasLeftBefore) {
  views.Pick(Control::MouseType, "鼠标移动");
  views.Pick(Control::MouseButton, "中键");
  views.Pick(Control::MouseAction, "放开");
  views.SetText(Control::MouseX, "12");
  views.SetText(Control::MouseY, "34");
  views.SetEnabled(Control::MouseButton, false);
  views.SetEnabled(Control::MouseAction, false);
  views.SetEnabled(Control::MouseX, true);
  views.SetEnabled(Control::MouseY, true);
  views.SetText(Control::MouseLiveX, "5");
  views.SetText(Control::MouseLiveY, "6");

  // OnOpened is the only call between the setup and the checks, so it alone must restore click
  // mode, the default button and action, and empty coordinates.
  mouse.OnOpened();

  EXPECT_EQ(views.Text(Control::MouseType), "鼠标点击");
  EXPECT_EQ(views.Text(Control::MouseButton), "左键");
  EXPECT_EQ(views.Text(Control::MouseAction), "单击");
  EXPECT_EQ(views.Text(Control::MouseX), "");
  EXPECT_EQ(views.Text(Control::MouseY), "");
  // In click mode the X and Y boxes are off and the button and action boxes are on; this is the
  // reverse of the enabled states set above.
  EXPECT_FALSE(views.Enabled(Control::MouseX));
  EXPECT_FALSE(views.Enabled(Control::MouseY));
  EXPECT_TRUE(views.Enabled(Control::MouseButton));
  EXPECT_TRUE(views.Enabled(Control::MouseAction));
  // The live cursor labels are emptied too, not left showing the last position.
  EXPECT_EQ(views.Text(Control::MouseLiveX), "");
  EXPECT_EQ(views.Text(Control::MouseLiveY), "");
}

// Switching the type only toggles which boxes are enabled; no text is cleared, so switching back
// shows the earlier "右键" and "100" again.
TEST_F(MouseEditorTest, TypeChangeSwitchesWhichBoxesAreEnabledAndKeepsTheirTexts) {
  views.Pick(Control::MouseButton, "右键");
  views.Pick(Control::MouseType, "鼠标移动");
  mouse.OnTypeChanged();
  EXPECT_TRUE(views.Enabled(Control::MouseX));
  EXPECT_TRUE(views.Enabled(Control::MouseY));
  EXPECT_FALSE(views.Enabled(Control::MouseButton));
  EXPECT_FALSE(views.Enabled(Control::MouseAction));
  // This text is typed while the move boxes are on, then checked after the switch back to click
  // mode.
  views.SetText(Control::MouseX, "100");

  views.Pick(Control::MouseType, "鼠标点击");
  mouse.OnTypeChanged();
  EXPECT_FALSE(views.Enabled(Control::MouseX));
  EXPECT_FALSE(views.Enabled(Control::MouseY));
  EXPECT_TRUE(views.Enabled(Control::MouseButton));
  EXPECT_TRUE(views.Enabled(Control::MouseAction));
  EXPECT_EQ(views.Text(Control::MouseX), "100");
  EXPECT_EQ(views.Text(Control::MouseButton), "右键");
}

// A negative X checks that the label prints signed screen coordinates as they come, with no
// clamping to the primary screen.
TEST_F(MouseEditorTest, PointerTickShowsTheCursorInScreenCoordinates) {
  input.cursor = {-1280, 1079};  // a screen left of the primary one
  mouse.OnPointerTick();
  EXPECT_EQ(views.Text(Control::MouseLiveX), "-1280");
  EXPECT_EQ(views.Text(Control::MouseLiveY), "1079");
  input.cursor = {0, 5};
  mouse.OnPointerTick();
  EXPECT_EQ(views.Text(Control::MouseLiveX), "0");
  EXPECT_EQ(views.Text(Control::MouseLiveY), "5");
  // Reopening empties the labels, and the next tick fills them again even at the same spot.
  mouse.OnOpened();
  EXPECT_EQ(views.Text(Control::MouseLiveX), "");
  // The cursor is still at {0, 5}, so this tick only refills the labels if it writes them whether
  // or not the position changed.
  mouse.OnPointerTick();
  EXPECT_EQ(views.Text(Control::MouseLiveX), "0");
  EXPECT_EQ(views.Text(Control::MouseLiveY), "5");
}

// An add resets the type to click mode and clears X and Y, but the button and action the user
// picked before the add are kept.
TEST_F(MouseEditorTest, AddResetsToClickModeButKeepsButtonAndAction) {
  views.Pick(Control::MouseButton, "右键");
  views.Pick(Control::MouseAction, "双击");
  AddMove("1920", "0");
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(views.Text(Control::MouseType), "鼠标点击");
  EXPECT_EQ(views.Text(Control::MouseX), "");
  EXPECT_EQ(views.Text(Control::MouseY), "");
  EXPECT_FALSE(views.Enabled(Control::MouseX));
  EXPECT_FALSE(views.Enabled(Control::MouseY));
  EXPECT_TRUE(views.Enabled(Control::MouseButton));
  EXPECT_TRUE(views.Enabled(Control::MouseAction));
  EXPECT_EQ(views.Text(Control::MouseButton), "右键");
  EXPECT_EQ(views.Text(Control::MouseAction), "双击");

  // Pressing "添加" again at once adds a click with the kept choice.
  mouse.OnAdd();
  ASSERT_EQ(list.RowCount(), 2);
  // Fields(1) holds columns 2 to 8 of the second row: kind, X, Y, then the three parameters and
  // the delay. A click row keeps the button and action in the first two parameters and shows "0"
  // for the rest.
  EXPECT_EQ(Fields(1), (Cells{"鼠标点击", "0", "0", "右键", "双击", "0", "0"}));
}

using KeyEditorTest = OperationsRig;

// The converter output shows "0" rather than an empty text, the same code the converter table
// gives for an empty input.
TEST_F(KeyEditorTest, OpeningEmptiesTheBoxesAndShowsZero) {
  views.SetText(Control::Key1, "17");
  views.SetText(Control::Key2, "86");
  views.SetText(Control::Key3, "9");
  views.SetText(Control::KeyConvertIn, "v");
  views.SetText(Control::KeyConvertOut, "86");
  views.SetText(Control::KeyText, "abc");
  keys.OnOpened();
  for (Control c : {Control::Key1, Control::Key2, Control::Key3, Control::KeyConvertIn, Control::KeyText})
    EXPECT_EQ(views.Text(c), "") << static_cast<int>(c);
  EXPECT_EQ(views.Text(Control::KeyConvertOut), "0");
}

// One converter example: the typed text and the key code expected for it. PrintTo names the case
// by its text in test output.
struct ConverterCase {
  const char* typed;
  int code;
  friend void PrintTo(const ConverterCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }
};

class KeyEditorConverter : public OperationsRig, public ::testing::WithParamInterface<ConverterCase> {};

// The output is set to "junk" first, so the test proves OnConverterChanged overwrites it. The free
// function KeyCodeOfText must give the same code as the box.
TEST_P(KeyEditorConverter, ShowsTheKeyCodeOfTheFirstCharacter) {
  views.SetText(Control::KeyConvertOut, "junk");
  views.SetText(Control::KeyConvertIn, GetParam().typed);
  keys.OnConverterChanged();
  EXPECT_EQ(views.Text(Control::KeyConvertOut), std::to_string(GetParam().code));
  EXPECT_EQ(KeyCodeOfText(GetParam().typed), GetParam().code);
}

// Letters fold to upper case ("v" and "V" both give 86, "z" gives 90), but the fold covers only a
// to z: "{" stays 123 and "`" stays 96. Only the first character counts ("ab" gives 65), and an
// empty text gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, KeyEditorConverter,
                         ::testing::Values(ConverterCase{"v", 86}, ConverterCase{"V", 86}, ConverterCase{"a", 65},
                                           ConverterCase{"z", 90}, ConverterCase{"1", 49}, ConverterCase{"", 0},
                                           ConverterCase{" ", 32}, ConverterCase{"ab", 65},
                                           ConverterCase{"{", 123}, ConverterCase{"`", 96},
                                           ConverterCase{"\x7f", 127},
                                           // Outside ASCII: the first UTF-8 byte names no key.
                                           ConverterCase{"中", 0}, ConverterCase{"é", 0}));

// An add clears the three key boxes but not the converter, which still shows "v" and 86
// afterwards.
TEST_F(KeyEditorTest, AddEmptiesTheThreeBoxesAndLeavesTheConverter) {
  views.SetText(Control::KeyConvertIn, "v");
  keys.OnConverterChanged();
  AddKeys("17", "86", "");
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(views.Text(Control::Key1), "");
  EXPECT_EQ(views.Text(Control::Key2), "");
  EXPECT_EQ(views.Text(Control::Key3), "");
  EXPECT_EQ(views.Text(Control::KeyConvertIn), "v");
  EXPECT_EQ(views.Text(Control::KeyConvertOut), "86");
  // The empty third box is stored as an empty text, not "0".
  const auto stored = store.ReadOperations();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].param1, "17");
  EXPECT_EQ(stored[0].param2, "86");
  EXPECT_EQ(stored[0].param3, "");
  // SQLite's typeof reports the storage class of 参数三 as text, so the empty box is stored neither
  // as NULL nor as the integer 0.
  EXPECT_EQ(testing::SqlFile(path).Text("SELECT typeof(参数三) FROM 数据存放"), "text");
}

// The key editor makes two kinds of row, each with its own button: "修改" of a text row puts the
// text in the box and only "添加文本" reads "修改"; "添加" still adds a key row meanwhile.
TEST_F(KeyEditorTest, EditingATextRowTurnsOnlyItsOwnButtonIntoModify) {
  AddKeys("17", "86");
  AddText("第一行\n第二行");
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(views.Text(Control::KeyText), "");  // emptied after the add, like the key boxes

  // Row 0 is a key row, so "修改" appears on the key button only and the text button keeps its add
  // caption.
  keys.BeginEdit(0);
  EXPECT_EQ(views.Text(Control::KeyAdd), "修改");
  EXPECT_EQ(views.Text(Control::KeyTextAdd), "添加文本");
  keys.BeginEdit(1);
  EXPECT_EQ(views.Text(Control::KeyText), "第一行\n第二行");
  EXPECT_EQ(views.Text(Control::KeyTextAdd), "修改");
  EXPECT_EQ(views.Text(Control::KeyAdd), "添加");

  // The log is cleared so LogLines shows only the lines from the adds that follow.
  views.log.clear();
  // While the text row is being edited, "添加" appends a new key row at index 2 and leaves row 1 and
  // the editing state untouched.
  AddKeys("65");
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(Fields(2), (Cells{"键盘操作", "0", "0", "65", "0", "0", "0"}));
  EXPECT_EQ(Fields(1), (Cells{"输入文本", "0", "0", "第一行\n第二行", "0", "0", "0"}));
  EXPECT_TRUE(keys.Editing());

  // The text button now applies the edit to row 1 in place, so the count stays 3 and editing ends.
  AddText("改好了");
  EXPECT_EQ(Fields(1), (Cells{"输入文本", "0", "0", "改好了", "0", "0", "0"}));
  EXPECT_EQ(views.LogLines(), (Cells{"系统提示：成功添加按键操作....", "系统提示：修改操作成功...."}));
  EXPECT_FALSE(keys.Editing());
  EXPECT_EQ(views.Text(Control::KeyTextAdd), "添加文本");
  EXPECT_EQ(list.RowCount(), 3);
}

// Only the list is cut: 20 characters and "…"; the row, the store and a pass keep the whole text.
TEST_F(KeyEditorTest, TheListShowsATextCutPastTwentyCharacters) {
  // The text has 10 Chinese characters, 9 ASCII letters and one emoji, exactly 20 characters, so
  // it is shown uncut; "longer" adds "x\ny" for 23 and is shown as its first 20 plus "…".
  const std::string twenty = "一二三四五六七八九十abcdefghi😀";
  const std::string longer = twenty + "x\ny";
  AddText(twenty);
  AddText(longer);
  // A 32-character key code is shown whole, because the cut applies only to the text of a text
  // row.
  AddKeys(std::string(30, '0') + "17");
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(list.ShownCellText(0, kColParam1), twenty);
  EXPECT_EQ(list.ShownCellText(1, kColParam1), twenty + "…");
  EXPECT_EQ(list.CellText(1, kColParam1), longer);
  EXPECT_EQ(store.ReadOperations()[1].param1, longer);
  // Other columns and other kinds are shown whole.
  EXPECT_EQ(list.ShownCellText(1, kColKind), "输入文本");
  EXPECT_EQ(list.ShownCellText(2, kColParam1), std::string(30, '0') + "17");
}

using DelayEditorTest = OperationsRig;

// Opening clears a delay left over from before.
TEST_F(DelayEditorTest, OpeningEmptiesTheBox) {
  views.SetText(Control::DelayValue, "500");
  delay.OnOpened();
  EXPECT_EQ(views.Text(Control::DelayValue), "");
}

// The delay box is not cleared by an add, so three presses give rows numbered 1, 2, 3 with record
// IDs 1, 2, 3 in both the list and the store.
TEST_F(DelayEditorTest, BoxKeepsItsTextSoRepeatedPressesAddNumberedRows) {
  views.SetText(Control::DelayValue, "500");
  delay.OnAdd();
  delay.OnAdd();
  delay.OnAdd();
  EXPECT_EQ(views.Text(Control::DelayValue), "500");
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2", "3"}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "2", "3"}));
  EXPECT_EQ(Column(kColDelay), (Cells{"500", "500", "500"}));
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{1, 2, 3}));
}

// ---- Accepted adds: what the row shows, what the store holds, what a restart shows ----

TEST_F(MouseEditorTest, EditingAWheelRowShowsItsNotchesWithOnlyThatBoxEnabled) {
  // A move row is added first, so BeginEdit(1) must load the wheel row by index and not the last
  // row edited.
  AddMove("5", "6");
  AddWheel("-4");
  ASSERT_EQ(list.RowCount(), 2);
  // Loading a wheel row switches the type to "鼠标滚轮" and enables only the notches box.
  mouse.BeginEdit(1);
  ASSERT_TRUE(mouse.Editing());
  EXPECT_EQ(views.Text(Control::MouseType), "鼠标滚轮");
  EXPECT_EQ(views.Text(Control::MouseNotches), "-4");
  EXPECT_TRUE(views.Enabled(Control::MouseNotches));
  for (const Control c : {Control::MouseX, Control::MouseY, Control::MouseButton, Control::MouseAction})
    EXPECT_FALSE(views.Enabled(c));
  // Editing the move row instead leaves no notches behind, and the box is off again.
  mouse.BeginEdit(0);
  // Loading the move row empties the notches box, so no wheel value carries over into a later
  // edit.
  EXPECT_EQ(views.Text(Control::MouseType), "鼠标移动");
  EXPECT_EQ(views.Text(Control::MouseNotches), "");
  EXPECT_FALSE(views.Enabled(Control::MouseNotches));
}

// Each value is one kind of row. Keys, Text, KeyDown and KeyUp share the key window; Click, Move
// and Wheel share the mouse window.
enum class Editor { Click, Move, Wheel, Keys, Text, Delay, KeyDown, KeyUp };

// One accepted add: the inputs, the cells right after the add, and the cells after a restart. The
// two sets of cells differ where the store keeps a number as an integer, for example "007"
// reloading as "7".
struct AcceptedCase {
  const char* name;
  Editor editor;
  std::vector<std::string> input;  // click: button, action; move: x, y; keys: k1..k3; text; delay: ms
  Cells shown;                     // columns 2..8 right after the add
  Cells reloaded;                  // columns 2..8 after a restart
  const char* logLine;
  friend void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }
};

// Drives one editor's add with the inputs of a table row.
class EditorRig : public OperationsRig {
 protected:
  // in must hold as many entries as the helper reads: two for click and move, three for keys, one
  // for wheel, text and delay. KeyDown and KeyUp fill a missing second or third code with an empty
  // text, so a hold row may give one code.
  void Add(Editor editor, const std::vector<std::string>& in) {
    switch (editor) {
      case Editor::Click: AddClick(in[0], in[1]); break;
      case Editor::Move: AddMove(in[0], in[1]); break;
      case Editor::Wheel: AddWheel(in[0]); break;
      case Editor::Keys: AddKeys(in[0], in[1], in[2]); break;
      case Editor::Text: AddText(in[0]); break;
      case Editor::Delay: AddDelay(in[0]); break;
      case Editor::KeyDown:
      case Editor::KeyUp: AddKeyHold(editor == Editor::KeyDown, in[0], in.size() > 1 ? in[1] : "", in.size() > 2 ? in[2] : ""); break;
    }
  }
  // Every value is listed with no default, so a compiler's switch warning can flag a new Editor
  // value left unmapped. The mouse kinds leave the switch and reach the return after it.
  RowEditor& EditorOf(Editor editor) {
    switch (editor) {
      case Editor::Keys:
      case Editor::Text:
      case Editor::KeyDown:
      case Editor::KeyUp: return keys;
      case Editor::Delay: return delay;
      case Editor::Click:
      case Editor::Move:
      case Editor::Wheel: break;
    }
    return mouse;
  }
  // The button whose caption turns into "修改" during an edit; the mouse kinds share the mouse add
  // button.
  Control ButtonOf(Editor editor) {
    switch (editor) {
      case Editor::Keys: return Control::KeyAdd;
      case Editor::Text: return Control::KeyTextAdd;
      case Editor::KeyDown: return Control::KeyDownAdd;
      case Editor::KeyUp: return Control::KeyUpAdd;
      case Editor::Delay: return Control::DelayAdd;
      case Editor::Click:
      case Editor::Move:
      case Editor::Wheel: break;
    }
    return Control::MouseAdd;
  }
  // The caption each add button shows when not editing. The default covers Click, Move, Wheel,
  // Keys and Delay, which all read "添加".
  static const char* AddCaptionOf(Editor editor) {
    switch (editor) {
      case Editor::Text: return "添加文本";
      case Editor::KeyDown: return "添加按下";
      case Editor::KeyUp: return "添加放开";
      default: return "添加";
    }
  }
  // Three rows, the middle one made by `editor`'s window, which then edits it.
  void EditMiddleRowOf(Editor editor) {
    AddDelay("111");
    if (editor == Editor::Keys) AddKeys("1");
    else if (editor == Editor::Delay) AddDelay("222");
    else if (editor == Editor::Text) AddText("原来的文本");
    else if (editor == Editor::KeyDown || editor == Editor::KeyUp) AddKeyHold(editor == Editor::KeyDown, "5");
    else AddClick("中键", "按下");
    AddDelay("333");
    ASSERT_EQ(list.RowCount(), 3);
    // The log and messages are cleared so the caller's checks see only what the edit produced.
    views.log.clear();
    views.messages.clear();
    EditorOf(editor).BeginEdit(1);
    // A failed ASSERT here returns from this helper only; the calling test keeps running.
    ASSERT_TRUE(EditorOf(editor).Editing());
    ASSERT_EQ(views.Text(ButtonOf(editor)), "修改");
  }
};

class EditorAccepts : public EditorRig, public ::testing::WithParamInterface<AcceptedCase> {};

// One add to an empty list must give row number 1, record ID 1, the expected cells, exactly one
// log line and no message box.
TEST_P(EditorAccepts, RowShowsTheTypedTextsAndTheStoreTheValues) {
  const AcceptedCase& c = GetParam();
  Add(c.editor, c.input);

  // The first message's text is streamed so that an unexpected refusal shows why.
  EXPECT_TRUE(views.messages.empty()) << (views.messages.empty() ? "" : views.messages[0].text);
  ASSERT_EQ(list.RowCount(), 1);
  // The view's own row count must match the list model after the add.
  EXPECT_EQ(views.listRowCount, 1);
  EXPECT_EQ(list.CellText(0, kColRowNumber), "1");
  EXPECT_EQ(list.CellText(0, kColRecordId), "1");
  EXPECT_EQ(Fields(0), c.shown);
  EXPECT_EQ(views.LogLines(), (Cells{c.logLine}));
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{1}));

  // Restart reloads the list from the store, so the cells now come from the stored values.
  Restart();
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.CellText(0, kColRowNumber), "1");
  EXPECT_EQ(list.CellText(0, kColRecordId), "1");
  EXPECT_EQ(Fields(0), c.reloaded);
}

// "修改" with the same inputs: the row in the middle shows the same fields in its place, with its
// numbers and its record, and so does a restart.
TEST_P(EditorAccepts, EditingARowGivesItTheSameFieldsInItsPlace) {
  const AcceptedCase& c = GetParam();
  // Builds three rows and starts editing the middle one, so the add below goes through "修改".
  EditMiddleRowOf(c.editor);
  Add(c.editor, c.input);

  EXPECT_TRUE(views.messages.empty()) << (views.messages.empty() ? "" : views.messages[0].text);
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(Column(kColRowNumber), (Cells{"1", "2", "3"}));
  EXPECT_EQ(Column(kColRecordId), (Cells{"1", "2", "3"}));
  EXPECT_EQ(Fields(1), c.shown);
  // The third row keeps its delay 333, so the edit touched only row 1.
  EXPECT_EQ(list.CellText(2, kColDelay), "333");
  EXPECT_EQ(views.LogLines(), (Cells{"系统提示：修改操作成功...."}));
  // The stored IDs stay 1, 2, 3: the edit updates record 2 rather than inserting a new record.
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{1, 2, 3}));
  // Back to adding.
  EXPECT_FALSE(EditorOf(c.editor).Editing());
  EXPECT_EQ(views.Text(ButtonOf(c.editor)), AddCaptionOf(c.editor));

  Restart();
  EXPECT_EQ(Fields(1), c.reloaded);
  EXPECT_EQ(list.CellText(1, kColRecordId), "2");
}

// The success line each kind writes to the log after an add.
const char kClickLog[] = "系统提示：成功添加鼠标按键操作....";
const char kMoveLog[] = "系统提示：成功添加鼠标方位操作....";
const char kKeysLog[] = "系统提示：成功添加按键操作....";
const char kDelayLog[] = "系统提示：成功添加延迟操作....";
const char kWheelLog[] = "系统提示：成功添加鼠标滚轮操作....";
const char kTextLog[] = "系统提示：成功添加文本输入操作....";
const char kKeyDownLog[] = "系统提示：成功添加键盘按下操作....";
const char kKeyUpLog[] = "系统提示：成功添加键盘放开操作....";

// Columns 2..8 of a text row.
Cells TextRow(const std::string& text) { return {"输入文本", "0", "0", text, "0", "0", "0"}; }

// Concatenates count copies of each; a count of zero or less gives an empty text.
std::string Repeat(const std::string& each, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += each;
  return s;
}

// The rows pair typed inputs with what is shown and what reloads. Move and delay keep their typed
// text until a restart turns "007" into 7 and "0500" into 500. Full-width digits and a plus sign
// are accepted. Both 32-bit limits pass for moves, and 1000 characters (999 plus one emoji) is the
// largest text accepted. The 51-character text is longer than the 50-character column that key
// codes must fit.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorAccepts,
    ::testing::Values(
        AcceptedCase{"ClickAtOnce", Editor::Click, {"左键", "单击"},
                     {"鼠标点击", "0", "0", "左键", "单击", "0", "0"},
                     {"鼠标点击", "0", "0", "左键", "单击", "0", "0"}, kClickLog},
        AcceptedCase{"ClickMiddleRelease", Editor::Click, {"中键", "放开"},
                     {"鼠标点击", "0", "0", "中键", "放开", "0", "0"},
                     {"鼠标点击", "0", "0", "中键", "放开", "0", "0"}, kClickLog},
        AcceptedCase{"Move", Editor::Move, {"1920", "0"},
                     {"鼠标移动", "1920", "0", "0", "0", "0", "0"},
                     {"鼠标移动", "1920", "0", "0", "0", "0", "0"}, kMoveLog},
        AcceptedCase{"MoveLeadingZerosComeBackAsTheStoreWritesThem", Editor::Move, {"007", "-0012"},
                     {"鼠标移动", "007", "-0012", "0", "0", "0", "0"},
                     {"鼠标移动", "7", "-12", "0", "0", "0", "0"}, kMoveLog},
        AcceptedCase{"MoveAtTheEdgesOf32Bits", Editor::Move, {"-2147483648", "2147483647"},
                     {"鼠标移动", "-2147483648", "2147483647", "0", "0", "0", "0"},
                     {"鼠标移动", "-2147483648", "2147483647", "0", "0", "0", "0"}, kMoveLog},
        AcceptedCase{"MoveFullWidthDigits", Editor::Move, {"１００", "+5"},
                     {"鼠标移动", "１００", "+5", "0", "0", "0", "0"},
                     {"鼠标移动", "100", "5", "0", "0", "0", "0"}, kMoveLog},
        AcceptedCase{"WheelAway", Editor::Wheel, {"3"},
                     {"鼠标滚轮", "0", "0", "3", "0", "0", "0"},
                     {"鼠标滚轮", "0", "0", "3", "0", "0", "0"}, kWheelLog},
        AcceptedCase{"WheelTowardsAtTheLimit", Editor::Wheel, {"-100"},
                     {"鼠标滚轮", "0", "0", "-100", "0", "0", "0"},
                     {"鼠标滚轮", "0", "0", "-100", "0", "0", "0"}, kWheelLog},
        // Shown as the value a pass turns, not as typed.
        AcceptedCase{"WheelFullWidthAndPadded", Editor::Wheel, {"+０７"},
                     {"鼠标滚轮", "0", "0", "7", "0", "0", "0"},
                     {"鼠标滚轮", "0", "0", "7", "0", "0", "0"}, kWheelLog},
        AcceptedCase{"KeysCombination", Editor::Keys, {"17", "86", ""},
                     {"键盘操作", "0", "0", "17", "86", "0", "0"},
                     {"键盘操作", "0", "0", "17", "86", "0", "0"}, kKeysLog},
        AcceptedCase{"KeysThree", Editor::Keys, {"17", "16", "9"},
                     {"键盘操作", "0", "0", "17", "16", "9", "0"},
                     {"键盘操作", "0", "0", "17", "16", "9", "0"}, kKeysLog},
        // Key codes are texts in the store: they come back exactly as typed.
        AcceptedCase{"KeysStayAsTyped", Editor::Keys, {"086", "", "+9"},
                     {"键盘操作", "0", "0", "086", "0", "+9", "0"},
                     {"键盘操作", "0", "0", "086", "0", "+9", "0"}, kKeysLog},
        AcceptedCase{"KeyDownCtrl", Editor::KeyDown, {"17"},
                     {"键盘按下", "0", "0", "17", "0", "0", "0"},
                     {"键盘按下", "0", "0", "17", "0", "0", "0"}, kKeyDownLog},
        AcceptedCase{"KeyUpStaysAsTyped", Editor::KeyUp, {"017"},
                     {"键盘放开", "0", "0", "017", "0", "0", "0"},
                     {"键盘放开", "0", "0", "017", "0", "0", "0"}, kKeyUpLog},
        AcceptedCase{"TextAscii", Editor::Text, {"Hello, world!"}, TextRow("Hello, world!"), TextRow("Hello, world!"), kTextLog},
        AcceptedCase{"TextChineseAndEmoji", Editor::Text, {"你好😀"}, TextRow("你好😀"), TextRow("你好😀"), kTextLog},
        // The box gives its line breaks as CR LF; the row keeps them as LF, as a macro file does.
        AcceptedCase{"TextLineBreaksKeptAsNewline", Editor::Text, {"a\r\nb\rc\n"},
                     TextRow("a\nb\nc\n"), TextRow("a\nb\nc\n"), kTextLog},
        AcceptedCase{"TextLongerThanTheOtherColumns", Editor::Text, {Repeat("x", 51)},
                     TextRow(Repeat("x", 51)), TextRow(Repeat("x", 51)), kTextLog},
        AcceptedCase{"TextOfAThousandCharacters", Editor::Text, {Repeat("字", 999) + "😀"},
                     TextRow(Repeat("字", 999) + "😀"), TextRow(Repeat("字", 999) + "😀"), kTextLog},
        AcceptedCase{"Delay", Editor::Delay, {"4000"},
                     {"延迟", "0", "0", "0", "0", "0", "4000"},
                     {"延迟", "0", "0", "0", "0", "0", "4000"}, kDelayLog},
        AcceptedCase{"DelayLeadingZero", Editor::Delay, {"0500"},
                     {"延迟", "0", "0", "0", "0", "0", "0500"},
                     {"延迟", "0", "0", "0", "0", "0", "500"}, kDelayLog}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Refused input: the message says which box, and nothing is added ----

struct RefusedCase {
  const char* name;
  Editor editor;
  std::vector<std::string> input;
  // The exact text of the single error box expected.
  const char* message;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class EditorRefusesInput : public EditorRig, public ::testing::WithParamInterface<RefusedCase> {};

// listChanges is read before the add, so an equal count afterwards shows the list was never told
// to change.
TEST_P(EditorRefusesInput, ShowsWhichBoxIsWrongAndAddsNothing) {
  const RefusedCase& c = GetParam();
  const int listChanges = views.listChanges;
  Add(c.editor, c.input);

  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, c.message);
  EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(views.listChanges, listChanges);
  // The log is streamed on failure to show any line that was written.
  EXPECT_TRUE(views.log.empty()) << views.log;
  EXPECT_TRUE(StoredIds().empty());
  // The boxes keep what the user typed, so it can be corrected.
  switch (c.editor) {
    case Editor::Move:
      EXPECT_EQ(views.Text(Control::MouseType), "鼠标移动");
      EXPECT_EQ(views.Text(Control::MouseX), c.input[0]);
      EXPECT_EQ(views.Text(Control::MouseY), c.input[1]);
      EXPECT_TRUE(views.Enabled(Control::MouseX));
      break;
    case Editor::Keys:
    case Editor::KeyDown:
    case Editor::KeyUp:
      EXPECT_EQ(views.Text(Control::Key1), c.input[0]);
      EXPECT_EQ(views.Text(Control::Key2), c.input[1]);
      EXPECT_EQ(views.Text(Control::Key3), c.input[2]);
      break;
    case Editor::Delay: EXPECT_EQ(views.Text(Control::DelayValue), c.input[0]); break;
    case Editor::Text: EXPECT_EQ(views.Text(Control::KeyText), c.input[0]); break;
    case Editor::Wheel:
      EXPECT_EQ(views.Text(Control::MouseType), "鼠标滚轮");
      EXPECT_EQ(views.Text(Control::MouseNotches), c.input[0]);
      EXPECT_TRUE(views.Enabled(Control::MouseNotches));
      break;
    // A click takes its inputs from picked choices, so there is no typed box to check.
    case Editor::Click: break;
  }
}

// Fields(1) is read before the refused edit, so the row must come out unchanged.
TEST_P(EditorRefusesInput, EditingARowRefusesTheSameInputWithTheSameMessage) {
  const RefusedCase& c = GetParam();
  EditMiddleRowOf(c.editor);
  const Cells before = Fields(1);
  const int listChanges = views.listChanges;
  Add(c.editor, c.input);

  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, c.message);
  EXPECT_EQ(Fields(1), before);
  EXPECT_EQ(views.listChanges, listChanges);
  EXPECT_TRUE(views.log.empty()) << views.log;
  // Still editing: the user corrects the box and presses "修改" again.
  EXPECT_TRUE(EditorOf(c.editor).Editing());
  EXPECT_EQ(views.Text(ButtonOf(c.editor)), "修改");
}

// Format messages, one per box, so the user can tell which box to correct.
const char kX[] = "坐标X必须是整数（可带负号），例如 100";
const char kY[] = "坐标Y必须是整数（可带负号），例如 100";
const char kK1[] = "按键参数一必须是按键代码（整数），例如 86";
const char kK2[] = "按键参数二必须是按键代码（整数），例如 86";
const char kK3[] = "按键参数三必须是按键代码（整数），例如 86";
const char kMs[] = "延迟必须是整数毫秒，例如 500";
// Wheel notches must be a nonzero integer from -100 to 100.
const char kNotches[] = "滚动格数必须是-100到100之间、不为0的整数（负数向用户方向滚动），例如 3";

// The rows fix the order of checks. Emptiness comes before format ("-" with an empty Y gives the
// empty message), and X is checked before Y. Key box one must be filled before any format check,
// so "", "86" is refused although 86 is valid. A blank " " counts as bad format, not empty. The
// text limit counts characters: 500 copies of "a\r\n" are 1000 characters and the extra "b" makes
// 1001. Delays and moves fail one past the 32-bit range, wheels past 100.
INSTANTIATE_TEST_SUITE_P(
    Boxes, EditorRefusesInput,
    ::testing::Values(
        // Empty boxes first, with the messages the program always had.
        RefusedCase{"MoveXOnly", Editor::Move, {"100", ""}, "坐标X，坐标Y不能为空"},
        RefusedCase{"MoveYOnly", Editor::Move, {"", "5"}, "坐标X，坐标Y不能为空"},
        RefusedCase{"MoveLoneMinusAndEmpty", Editor::Move, {"-", ""}, "坐标X，坐标Y不能为空"},
        RefusedCase{"MoveLoneMinus", Editor::Move, {"-", "5"}, kX},
        RefusedCase{"MoveMinusBetweenDigits", Editor::Move, {"1-2", "5"}, kX},
        RefusedCase{"MovePastedLetters", Editor::Move, {"abc", "5"}, kX},
        RefusedCase{"MoveXTooLarge", Editor::Move, {"2147483648", "5"}, kX},
        RefusedCase{"MoveBothBadSaysX", Editor::Move, {"x", "y"}, kX},
        RefusedCase{"MoveYBlank", Editor::Move, {"100", " "}, kY},
        RefusedCase{"MoveYTrailingLetters", Editor::Move, {"100", "12a"}, kY},
        RefusedCase{"MoveYTooSmall", Editor::Move, {"100", "-2147483649"}, kY},
        RefusedCase{"WheelEmpty", Editor::Wheel, {""}, kNotches},
        RefusedCase{"WheelZero", Editor::Wheel, {"0"}, kNotches},
        RefusedCase{"WheelMinusZero", Editor::Wheel, {"-0"}, kNotches},
        RefusedCase{"WheelLetters", Editor::Wheel, {"3x"}, kNotches},
        RefusedCase{"WheelPastAway", Editor::Wheel, {"101"}, kNotches},
        RefusedCase{"WheelPastTowards", Editor::Wheel, {"-101"}, kNotches},
        RefusedCase{"WheelBeyond32Bits", Editor::Wheel, {"99999999999"}, kNotches},
        RefusedCase{"KeysNone", Editor::Keys, {"", "", ""}, "至少有一个按键操作"},
        RefusedCase{"KeysOnlySecond", Editor::Keys, {"", "86", ""}, "至少有一个按键操作"},
        RefusedCase{"KeysEmptyFirstBeforeBadSecond", Editor::Keys, {"", "x", ""}, "至少有一个按键操作"},
        RefusedCase{"KeysFirstLoneMinus", Editor::Keys, {"-", "", ""}, kK1},
        RefusedCase{"KeysFirstLetter", Editor::Keys, {"V", "", ""}, kK1},
        RefusedCase{"KeysSecondWithBlank", Editor::Keys, {"17", "8 6", ""}, kK2},
        RefusedCase{"KeysSecondTooLarge", Editor::Keys, {"17", "99999999999", ""}, kK2},
        RefusedCase{"KeysThirdTrailingLetters", Editor::Keys, {"17", "86", "12a"}, kK3},
        RefusedCase{"KeysThirdBlank", Editor::Keys, {"17", "", " "}, kK3},
        RefusedCase{"KeyDownNone", Editor::KeyDown, {"", "", ""}, "至少有一个按键操作"},
        RefusedCase{"KeyUpLetter", Editor::KeyUp, {"V", "", ""}, kK1},
        RefusedCase{"KeyDownTwoCodes", Editor::KeyDown, {"17", "86", ""},
                    "键盘按下和键盘放开只用按键参数一，按键参数二和参数三请留空"},
        RefusedCase{"KeyUpThirdCode", Editor::KeyUp, {"17", "", "9"},
                    "键盘按下和键盘放开只用按键参数一，按键参数二和参数三请留空"},
        RefusedCase{"TextEmpty", Editor::Text, {""}, "输入文本不能为空"},
        // Characters, not bytes or UTF-16 units: an emoji is one, a CR LF one.
        RefusedCase{"TextPastAThousandCharacters", Editor::Text, {Repeat("😀", 1001)}, "输入文本最多1000个字符"},
        RefusedCase{"TextPastAThousandWithLineBreaks", Editor::Text, {Repeat("a\r\n", 500) + "b"},
                    "输入文本最多1000个字符"},
        RefusedCase{"DelayEmpty", Editor::Delay, {""}, "延迟添加数不能为空"},
        RefusedCase{"DelayBlank", Editor::Delay, {" "}, kMs},
        RefusedCase{"DelayTrailingLetters", Editor::Delay, {"12a"}, kMs},
        RefusedCase{"DelayFraction", Editor::Delay, {"1.5"}, kMs},
        RefusedCase{"DelayLoneMinus", Editor::Delay, {"-"}, kMs},
        RefusedCase{"DelayTooLarge", Editor::Delay, {"2147483648"}, kMs}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The store refuses: no row, no success line, the window keeps its state ----

struct StoreRefusalCase {
  const char* name;
  Editor editor;
  std::vector<std::string> input;
  friend void PrintTo(const StoreRefusalCase& c, std::ostream* os) { *os << c.name; }
};

class EditorStoreRefusal : public EditorRig, public ::testing::WithParamInterface<StoreRefusalCase> {};

// One stored row first, so the check on StoredIds shows the refused insert left the store as it
// was.
TEST_P(EditorStoreRefusal, NothingIsAddedAndTheUserIsTold) {
  const StoreRefusalCase& c = GetParam();
  AddDelay("100");  // one row that was stored
  ASSERT_EQ(list.RowCount(), 1);
  views.log.clear();
  // From here on the store refuses inserts, so the add below passes validation and fails only when
  // saving.
  RefuseInserts();

  Add(c.editor, c.input);

  ASSERT_EQ(views.messages.size(), 1u);
  // The store failure has a message of its own, unlike the per-box messages of refused input.
  EXPECT_EQ(views.messages[0].text, "操作保存失败，未添加到列表");
  EXPECT_EQ(views.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(list.RowCount(), 1);
  EXPECT_TRUE(views.log.empty()) << views.log;
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{1}));
  if (c.editor == Editor::Move) {  // not reset: the user can press again
    EXPECT_EQ(views.Text(Control::MouseType), "鼠标移动");
    EXPECT_EQ(views.Text(Control::MouseX), c.input[0]);
  }
  if (c.editor == Editor::Keys) {
    EXPECT_EQ(views.Text(Control::Key1), c.input[0]);
  }
  if (c.editor == Editor::Text) {
    EXPECT_EQ(views.Text(Control::KeyText), c.input[0]);
  }
}

// One case per kind that has its own add path in these tables; key down and key up are not among
// them.
INSTANTIATE_TEST_SUITE_P(Kinds, EditorStoreRefusal,
                         ::testing::Values(StoreRefusalCase{"Click", Editor::Click, {"右键", "按下"}},
                                           StoreRefusalCase{"Move", Editor::Move, {"10", "20"}},
                                           StoreRefusalCase{"Wheel", Editor::Wheel, {"5"}},
                                           StoreRefusalCase{"Keys", Editor::Keys, {"17", "86", ""}},
                                           StoreRefusalCase{"Text", Editor::Text, {"你好"}},
                                           StoreRefusalCase{"Delay", Editor::Delay, {"500"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyEditorTest, CodeLongerThanTheStoreColumnIsRefusedByTheStore) {
  // Leading zeros keep it a valid number, but 51 characters do not fit the 50-character column.
  const std::string fits = std::string(48, '0') + "86";
  const std::string tooLong = "0" + fits;
  AddKeys("17", tooLong);
  ASSERT_EQ(views.messages.size(), 1u);
  EXPECT_EQ(views.messages[0].text, "操作保存失败，未添加到列表");
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_TRUE(views.log.empty());
  // The refused code stays in the box so it can be shortened.
  EXPECT_EQ(views.Text(Control::Key2), tooLong);

  AddKeys("17", fits);
  // The count is still 1: the accepted add shows no new message.
  EXPECT_EQ(views.messages.size(), 1u);
  ASSERT_EQ(list.RowCount(), 1);
  // The leading zeros are stored and shown as typed, because key codes are kept as texts.
  EXPECT_EQ(list.CellText(0, kColParam2), fits);
  // The refused insert used no ID: the stored record is the first.
  EXPECT_EQ(StoredIds(), (std::vector<int64_t>{1}));
}

// ---- Through the whole app: an add, then a new start of the program ----

TEST(OperationEditorsInApp, TypedRowAndReloadAfterRestart) {
  ::xs::testing::AppFixture f;
  // Runs the whole application rather than the rig, with its own views and a store that lasts
  // across Restart.
  ASSERT_TRUE(f.Start());
  f.app->Mouse().OnOpened();
  f.views.Pick(Control::MouseType, "鼠标移动");
  f.app->Mouse().OnTypeChanged();
  f.views.SetText(Control::MouseX, "007");
  f.views.SetText(Control::MouseY, "20");
  f.app->Mouse().OnAdd();
  f.app->Delay().OnOpened();
  f.views.SetText(Control::DelayValue, "0500");
  f.app->Delay().OnAdd();
  ASSERT_EQ(f.app->List().RowCount(), 2);
  // Right after the add, the list shows the move and delay exactly as typed, leading zeros
  // included.
  EXPECT_EQ(f.app->List().CellText(0, kColX), "007");
  EXPECT_EQ(f.app->List().CellText(1, kColDelay), "0500");
  EXPECT_EQ(f.views.listRowCount, 2);

  ASSERT_TRUE(f.Restart());
  ASSERT_EQ(f.app->List().RowCount(), 2);
  EXPECT_EQ(f.views.listRowCount, 2);
  // After a restart the numbers come back from the store as integers: "007" becomes 7 and "0500"
  // becomes 500.
  EXPECT_EQ(f.app->List().CellText(0, kColX), "7");
  EXPECT_EQ(f.app->List().CellText(0, kColY), "20");
  EXPECT_EQ(f.app->List().CellText(1, kColDelay), "500");
}

}  // namespace
}  // namespace xs
