/*
 * Builds color waits on one screen point and image waits on a captured picture from the page's
 * boxes, and puts a wait row back into those boxes when it is edited. OnOpened resets every box to
 * its defaults, and OnCapture fills the point, color and picture from a block taken at the cursor.
 * OnAddColor and OnAddImage check their own boxes and share CommonBoxes for tolerance, timeout,
 * state and the timeout action. Save passes the spec, plus the PNG for images, to adder_ for a new
 * row, or to editor_ when BeginEdit opened a row of the same kind. editingKind_, edited_, picture_
 * and png_ carry that state from one call to the next.
 */
#include "operations/ScreenWaitEditor.h"

#include <string>
#include <string_view>
#include <utility>

#include "operations/Texts.h"
#include "util/TextToInt.h"
#include "vision/Capture.h"
#include "vision/Png.h"

namespace xs {
namespace {

// Defaults that OnOpened writes into the tolerance, timeout (ms) and minimum-match boxes.
constexpr char kDefaultTolerance[] = "10";
constexpr char kDefaultTimeoutMs[] = "10000";
constexpr char kDefaultMinMatch[] = "100";

// Only spaces and tabs are cut from both ends, so "  42\t" becomes "42". Any other character stays
// for ParseInt32 to judge.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// For example, 40 and 30 give "40×30".
std::string SizeText(int32_t w, int32_t h) { return IntToText(w) + "×" + IntToText(h); }

}  // namespace

ScreenWaitEditor::ScreenWaitEditor(OperationList& list, Store& store, Views& views, StatusLog& log,
                                   InputBackend& input)
    : list_(list), views_(views), input_(input), editor_(list, store, views, log), adder_(list, store, views, log) {}

void ScreenWaitEditor::OnOpened() {
  ShowAdding();
  views_.SetText(Control::WaitPointX, "");
  views_.SetText(Control::WaitPointY, "");
  views_.SetText(Control::WaitColor, "");
  views_.SetText(Control::WaitTolerance, kDefaultTolerance);
  views_.SetSelection(Control::WaitState, 0);
  views_.SetSelection(Control::WaitOnTimeout, 0);
  views_.SetText(Control::WaitTimeoutMs, kDefaultTimeoutMs);
  views_.SetText(Control::WaitCaptureWidth, IntToText(kCaptureSideDefault));
  views_.SetText(Control::WaitCaptureHeight, IntToText(kCaptureSideDefault));
  views_.SetText(Control::WaitMinMatch, kDefaultMinMatch);
  views_.SetChecked(Control::WaitMoveTo, true);
  for (const Control c : {Control::WaitRegionX, Control::WaitRegionY, Control::WaitRegionWidth, Control::WaitRegionHeight})
    views_.SetText(c, "");
  // An empty picture and empty PNG mean that an image add without a new capture has no picture of
  // its own.
  ShowPicture({}, {});
  views_.SetText(Control::MouseLiveColor, "");
  // The label was emptied above, so the next tick writes whatever color it reads.
  shownColor_.reset();
}

void ScreenWaitEditor::ShowAdding() {
  editor_.CancelEdit();
  editingKind_.reset();
  edited_.reset();
  views_.SetText(Control::WaitColorAdd, texts::kAddColorWaitCaption);
  views_.SetText(Control::WaitImageAdd, texts::kAddImageWaitCaption);
}

void ScreenWaitEditor::CancelEdit() {
  // This is a full reset of the boxes, done only while a row is being edited.
  if (Editing()) OnOpened();
}

// One pixel is read under the cursor. Without screen_, a failed read or an empty image, the label
// is cleared instead.
void ScreenWaitEditor::OnPointerTick() {
  std::optional<Rgb> now;
  if (screen_) {
    const ScreenPoint p = input_.CursorPos();
    Image pixel;
    if (screen_->Read({p.x, p.y, 1, 1}, pixel) && !pixel.Empty()) now = pixel.At(0, 0);
  }
  // Written only when it changed: a label repainted every tick flickers.
  if (shownColor_ == now) return;
  views_.SetText(Control::MouseLiveColor, now ? ColorHex(*now) : std::string());
  shownColor_ = now;
}

void ScreenWaitEditor::OnCapture() {
  const auto w = ParseInt32(views_.Text(Control::WaitCaptureWidth));
  const auto h = ParseInt32(views_.Text(Control::WaitCaptureHeight));
  // Both sides must be whole numbers from 1 to kCaptureSideMax. A "0" or a non-number is refused
  // before the screen is touched.
  if (!w || !h || *w < 1 || *h < 1 || *w > kCaptureSideMax || *h > kCaptureSideMax) {
    views_.ShowMessage(texts::kWaitBadCaptureSize, MessageIcon::Error);
    return;
  }
  const ScreenPoint p = input_.CursorPos();
  const auto taken = screen_ ? CaptureAt(*screen_, p.x, p.y, *w, *h) : std::nullopt;
  if (!taken) {
    views_.ShowMessage(texts::kWaitCaptureFailed, MessageIcon::Error);
    return;
  }
  // The point written is the one CaptureAt returns, which need not be the cursor position.
  views_.SetText(Control::WaitPointX, IntToText(taken->x));
  views_.SetText(Control::WaitPointY, IntToText(taken->y));
  views_.SetText(Control::WaitColor, ColorHex(taken->color));
  // The PNG is made once, here, and kept beside the picture so that Save can pass its bytes on.
  std::vector<uint8_t> png = EncodePng(taken->block);
  ShowPicture(taken->block, std::move(png));
}

void ScreenWaitEditor::ShowPicture(Image picture, std::vector<uint8_t> png) {
  // An empty image shows the "none" text, and any other image shows its size after the prefix.
  views_.SetText(Control::WaitPictureSize, picture.Empty() ? std::string(texts::kWaitPictureNone)
                                                           : texts::kWaitPicturePrefix + SizeText(picture.width, picture.height));
  views_.ShowImage(Control::WaitPicture, picture);
  picture_ = std::move(picture);
  png_ = std::move(png);
}

std::optional<WaitSpec> ScreenWaitEditor::CommonBoxes(WaitKind kind) {
  WaitSpec wait;
  wait.kind = kind;
  const auto tolerance = ParseInt32(Trimmed(views_.Text(Control::WaitTolerance)));
  if (!tolerance) {
    views_.ShowMessage(texts::kWaitBadTolerance, MessageIcon::Error);
    return std::nullopt;
  }
  const auto timeout = ParseInt32(Trimmed(views_.Text(Control::WaitTimeoutMs)));
  if (!timeout) {
    views_.ShowMessage(texts::kWaitBadTimeout, MessageIcon::Error);
    return std::nullopt;
  }
  wait.tolerance = *tolerance;
  wait.timeoutMs = *timeout;
  // Index 1 means Gone or Skip. Any other index, including -1 for no selection, means Appears or
  // Stop.
  wait.state = views_.Selection(Control::WaitState) == 1 ? WaitState::Gone : WaitState::Appears;
  wait.onTimeout = views_.Selection(Control::WaitOnTimeout) == 1 ? WaitTimeout::Skip : WaitTimeout::Stop;
  return wait;
}

void ScreenWaitEditor::OnAddColor() {
  const auto x = ParseInt32(Trimmed(views_.Text(Control::WaitPointX)));
  if (!x) {
    views_.ShowMessage(texts::kXNotNumber, MessageIcon::Error);
    return;
  }
  const auto y = ParseInt32(Trimmed(views_.Text(Control::WaitPointY)));
  if (!y) {
    views_.ShowMessage(texts::kYNotNumber, MessageIcon::Error);
    return;
  }
  // "#FF0000"; the hash may be left out.
  std::string colorText(Trimmed(views_.Text(Control::WaitColor)));
  // "FF0000" becomes "#FF0000". An empty box stays empty for ParseColorHex to judge.
  if (!colorText.empty() && colorText.front() != '#') colorText.insert(colorText.begin(), '#');
  const auto color = ParseColorHex(colorText);
  if (!color) {
    views_.ShowMessage(texts::kWaitBadColor, MessageIcon::Error);
    return;
  }
  // The point and color are checked before the common boxes, so a bad X is reported before a bad
  // tolerance.
  auto wait = CommonBoxes(WaitKind::Color);
  if (!wait) return;
  wait->x = *x;
  wait->y = *y;
  wait->color = *color;
  Save(*wait);
}

void ScreenWaitEditor::OnAddImage() {
  // For images, the common boxes are checked first, before the minimum match and the region.
  auto wait = CommonBoxes(WaitKind::Image);
  if (!wait) return;
  const auto share = ParseInt32(Trimmed(views_.Text(Control::WaitMinMatch)));
  if (!share) {
    views_.ShowMessage(texts::kWaitBadMinMatch, MessageIcon::Error);
    return;
  }
  wait->minMatch = *share;
  wait->moveTo = views_.Checked(Control::WaitMoveTo);
  // The region: all four boxes, or none for the whole screen.
  const Control boxes[] = {Control::WaitRegionX, Control::WaitRegionY, Control::WaitRegionWidth, Control::WaitRegionHeight};
  int32_t values[4] = {};
  int filled = 0;
  bool numbers = true;
  for (int i = 0; i < 4; ++i) {
    const std::string box = views_.Text(boxes[i]);
    const std::string_view text = Trimmed(box);
    if (text.empty()) continue;
    ++filled;
    const auto v = ParseInt32(text);
    numbers = numbers && v.has_value();
    if (v) values[i] = *v;
  }
  // Three filled boxes, or four with one of them not a number, are refused. No filled box leaves
  // region unset, which means the whole screen.
  if (filled != 0 && (filled != 4 || !numbers)) {
    views_.ShowMessage(texts::kWaitBadRegionBoxes, MessageIcon::Error);
    return;
  }
  if (filled == 4) {
    wait->region = PixelRect{values[0], values[1], values[2], values[3]};
    // The region's corner also becomes the row's x and y.
    wait->x = values[0];
    wait->y = values[1];
  }
  // The picture's size is the picture's: the one taken, or the edited row's own when none was.
  if (!picture_.Empty()) {
    wait->imageWidth = picture_.width;
    wait->imageHeight = picture_.height;
  } else if (edited_ && edited_->kind == WaitKind::Image) {
    wait->imageWidth = edited_->imageWidth;
    wait->imageHeight = edited_->imageHeight;
  }
  Save(*wait);
}

bool ScreenWaitEditor::Save(const WaitSpec& wait) {
  // Only a press for the kind being edited saves into the row. Pressing the image button while a
  // color row is open adds a new image row.
  const bool edit = editingKind_ == wait.kind;
  const std::vector<uint8_t> none;
  // Color waits get empty bytes. An image edit without a new capture passes the row's own PNG,
  // which Fill put into png_.
  const std::vector<uint8_t>& png = wait.kind == WaitKind::Image ? png_ : none;
  if (!edit) return adder_.Save(wait, png);
  const bool saved = editor_.Save(wait, png);
  // Saved, or the row is gone: adding again; refused by the store: still editing, to try again.
  if (saved || !editor_.IsEditing()) ShowAdding();
  return saved;
}

bool ScreenWaitEditor::BeginEdit(int row) {
  const auto wait = list_.WaitOf(row);
  // Non-wait rows and Window waits are turned down before ShowAdding runs, so an edit already open
  // stays open.
  if (!wait || wait->kind == WaitKind::Window) return false;
  ShowAdding();
  const auto editing = editor_.BeginEdit(row);
  if (!editing) return false;
  // editingKind_ and edited_ are set only once editor_ has accepted the row.
  editingKind_ = editing->wait.kind;
  edited_ = editing->wait;
  Fill(editing->wait, editing->png);
  // Only the button of the edited kind shows the edit caption.
  views_.SetText(editing->wait.kind == WaitKind::Color ? Control::WaitColorAdd : Control::WaitImageAdd,
                 texts::kEditCaption);
  return true;
}

void ScreenWaitEditor::Fill(const WaitSpec& wait, const std::vector<uint8_t>& png) {
  views_.SetText(Control::WaitTolerance, IntToText(wait.tolerance));
  views_.SetText(Control::WaitTimeoutMs, IntToText(wait.timeoutMs));
  views_.SetSelection(Control::WaitState, wait.state == WaitState::Gone ? 1 : 0);
  views_.SetSelection(Control::WaitOnTimeout, wait.onTimeout == WaitTimeout::Skip ? 1 : 0);
  // A color row fills only the shared boxes and the point and color. The image boxes keep whatever
  // they held.
  if (wait.kind == WaitKind::Color) {
    views_.SetText(Control::WaitPointX, IntToText(wait.x));
    views_.SetText(Control::WaitPointY, IntToText(wait.y));
    views_.SetText(Control::WaitColor, ColorHex(wait.color));
    return;
  }
  views_.SetText(Control::WaitMinMatch, IntToText(wait.minMatch));
  views_.SetChecked(Control::WaitMoveTo, wait.moveTo);
  const Control boxes[] = {Control::WaitRegionX, Control::WaitRegionY, Control::WaitRegionWidth, Control::WaitRegionHeight};
  if (const auto& r = wait.region) {
    const int32_t values[] = {r->x, r->y, r->width, r->height};
    for (int i = 0; i < 4; ++i) views_.SetText(boxes[i], IntToText(values[i]));
  } else {
    for (const Control c : boxes) views_.SetText(c, "");
  }
  // A capture taken next is as large as the picture it would replace.
  views_.SetText(Control::WaitCaptureWidth, IntToText(wait.imageWidth));
  views_.SetText(Control::WaitCaptureHeight, IntToText(wait.imageHeight));
  // A picture that does not decode is not shown; the row keeps it unless another is taken.
  ShowPicture(DecodePng(png).value_or(Image{}), png);
}

}  // namespace xs
