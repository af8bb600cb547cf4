#pragma once
// Reading the screen's pixels on X11: the root window through MIT-SHM (XShmGetImage into a
// segment kept between looks) where the server offers it, else XGetImage; pixels converted by the
// visual's masks.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>

#include "X11Connection.h"
#include "ports/ScreenReader.h"

namespace xs::x11 {

// The first w × h pixels of a ZPixmap image as 0x00RRGGBB, by the image's channel masks (a
// channel of fewer than 8 bits is stretched to 0..255).
void ConvertImage(const XImage* image, int w, int h, Image& out);

class X11ScreenReader : public ScreenReader {
 public:
  // Plain never uses shared memory (for tests and benchmarks); Auto does when it can.
  enum class Transfer { Auto, Plain };
  explicit X11ScreenReader(X11Connection& connection, Transfer transfer = Transfer::Auto);
  ~X11ScreenReader() override;
  X11ScreenReader(const X11ScreenReader&) = delete;
  X11ScreenReader& operator=(const X11ScreenReader&) = delete;

  PixelRect VirtualScreen() override;
  bool Read(const PixelRect& r, Image& out) override;

  // Whether looks go through shared memory (false before the first look that needed it and after
  // the server refused it).
  bool SharesMemory() const { return shm_.shmaddr != nullptr; }

 private:
  bool Look(const PixelRect& r, Image& out);
  bool ReadShared(int x, int y, int w, int h, Image& out);
  bool ReadPlain(int x, int y, int w, int h, Image& out);
  bool EnsureSegment(size_t bytes);
  void DropSegment();

  Display* display_;
  Window root_;
  Visual* visual_;
  int depth_;
  bool tryShared_;
  bool screenKnown_ = false;
  PixelRect screen_{};
  XShmSegmentInfo shm_{};
  size_t segmentBytes_ = 0;
  XImage* shared_ = nullptr;  // a header over the segment, for the size of the last look
};

}  // namespace xs::x11
