// The screen's pixels on X11: the root window read with XShmGetImage into a shared segment that
// is kept between looks (no copy through the socket), or with XGetImage where the server has no
// MIT-SHM or refuses our segment (a display across the network).
#include "X11ScreenReader.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xutil.h>

#include <bit>
#include <cstdint>

namespace xs::x11 {
namespace {

// One channel of a pixel value, by the visual's mask, as 0..255.
struct Channel {
  unsigned long mask;
  int shift, bits;
  explicit Channel(unsigned long m)
      : mask(m), shift(m ? std::countr_zero(m) : 0), bits(m ? std::popcount(m) : 0) {}
  int Of(unsigned long pixel) const {
    if (bits == 0) return 0;
    const unsigned long v = (pixel & mask) >> shift;
    return bits >= 8 ? static_cast<int>(v >> (bits - 8)) : static_cast<int>(v * 255 / ((1ul << bits) - 1));
  }
};

}  // namespace

// The common case (32 bits a pixel, 8 bits a channel in the usual places, our byte order) is a
// masked copy of each row; anything else goes through the masks.
void ConvertImage(const XImage* image, int w, int h, Image& out) {
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  const int native = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
      image->blue_mask == 0xFF && image->byte_order == native) {
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
      Rgb* dst = &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(w)];
      for (int x = 0; x < w; ++x) dst[x] = src[x] & 0xFFFFFF;
    }
    return;
  }
  const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
  // XGetPixel takes a non-const image; it does not change it.
  auto* readable = const_cast<XImage*>(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(readable, x, y);
      out.At(x, y) = MakeRgb(red.Of(p), green.Of(p), blue.Of(p));
    }
}

X11ScreenReader::X11ScreenReader(X11Connection& connection, Transfer transfer)
    : display_(connection.Dpy()),
      root_(connection.Root()),
      visual_(DefaultVisual(display_, DefaultScreen(display_))),
      depth_(DefaultDepth(display_, DefaultScreen(display_))),
      tryShared_(transfer == Transfer::Auto && XShmQueryExtension(display_)) {
  // A refused request must not end the process.
  InstallErrorHandler();
}

X11ScreenReader::~X11ScreenReader() { DropSegment(); }

PixelRect X11ScreenReader::VirtualScreen() {
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  // The root window spans every monitor; asked each time, since the screen may have been resized.
  if (XGetGeometry(display_, root_, &root, &x, &y, &w, &h, &border, &depth))
    screen_ = {0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
  screenKnown_ = true;
  return screen_;
}

bool X11ScreenReader::Read(const PixelRect& r, Image& out) {
  // The screen's size is asked at the first look and again only when a look fails (it may have
  // been resized since), so that a look costs one request.
  if (!screenKnown_) VirtualScreen();
  if (Look(r, out)) return true;
  const PixelRect before = screen_;
  return !(VirtualScreen() == before) && Look(r, out);
}

bool X11ScreenReader::Look(const PixelRect& r, Image& out) {
  const PixelRect c = Intersect(r, screen_);
  if (c.width <= 0 || c.height <= 0) return false;
  return (tryShared_ && ReadShared(c.x, c.y, c.width, c.height, out)) || ReadPlain(c.x, c.y, c.width, c.height, out);
}

bool X11ScreenReader::ReadPlain(int x, int y, int w, int h, Image& out) {
  // With our error handler a refused request gives nullptr instead of ending the process.
  XImage* image = XGetImage(display_, root_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  ConvertImage(image, w, h, out);
  XDestroyImage(image);
  return true;
}

bool X11ScreenReader::ReadShared(int x, int y, int w, int h, Image& out) {
  if (shared_ == nullptr || shared_->width != w || shared_->height != h) {
    if (shared_ != nullptr) {
      shared_->data = nullptr;  // the segment is not the image's to free
      XDestroyImage(shared_);
      shared_ = nullptr;
    }
    XImage* image = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                                    static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (image == nullptr) return false;
    if (!EnsureSegment(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(h))) {
      XDestroyImage(image);
      return false;
    }
    image->data = shm_.shmaddr;
    shared_ = image;
  }
  if (!XShmGetImage(display_, root_, shared_, x, y, AllPlanes)) return false;
  ConvertImage(shared_, w, h, out);
  return true;
}

bool X11ScreenReader::EnsureSegment(size_t bytes) {
  if (shm_.shmaddr != nullptr && bytes <= segmentBytes_) return true;
  // A larger look than any before: a new segment (the header over the old one goes with it).
  DropSegment();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) {
    tryShared_ = false;
    return false;
  }
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    tryShared_ = false;
    return false;
  }
  shm_.shmid = id;
  shm_.shmaddr = static_cast<char*>(address);
  shm_.readOnly = False;
  bool attached = false;
  {
    XErrorTrap trap(display_);
    attached = XShmAttach(display_, &shm_) && !trap.Failed();
  }
  // Marked for removal now: the system frees it once both sides have let go, even if we crash.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    // A server on another machine cannot see our memory: plain requests from now on.
    shmdt(address);
    shm_ = {};
    tryShared_ = false;
    return false;
  }
  segmentBytes_ = bytes;
  return true;
}

void X11ScreenReader::DropSegment() {
  if (shared_ != nullptr) {
    shared_->data = nullptr;
    XDestroyImage(shared_);
    shared_ = nullptr;
  }
  if (shm_.shmaddr != nullptr) {
    XShmDetach(display_, &shm_);
    XSync(display_, False);  // the server lets go before we do
    shmdt(shm_.shmaddr);
    shm_ = {};
    segmentBytes_ = 0;
  }
}

}  // namespace xs::x11
