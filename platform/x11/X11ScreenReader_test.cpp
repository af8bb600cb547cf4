// The X11 screen reader against a real X server (Xvfb): windows of another client painted a known
// colour are read back, through shared memory and through plain requests. Skipped without a
// display.
// gtest and the core first: Xlib's macros (None, Bool, Status) would break their names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "X11Connection.h"
#include "X11ScreenReader.h"

namespace xs::x11 {
namespace {

// A window of a second client, with no frame (override-redirect: no window manager moves it),
// whose background the server paints in the colour given; ready once its first Expose came.
class Painted {
 public:
  Painted(int x, int y, unsigned w, unsigned h, Rgb colour) {
    display_ = XOpenDisplay(nullptr);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = Pixel(colour);
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, w, h, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XSelectInput(display_, window_, ExposureMask);
    XMapRaised(display_, window_);
    WaitForExpose();
  }
  ~Painted() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  Painted(const Painted&) = delete;
  Painted& operator=(const Painted&) = delete;

  void Repaint(Rgb colour) {
    XSetWindowBackground(display_, window_, Pixel(colour));
    XClearArea(display_, window_, 0, 0, 0, 0, True);  // True: an Expose follows the paint
    WaitForExpose();
  }

 private:
  unsigned long Pixel(Rgb colour) {
    XColor c{};
    c.red = static_cast<unsigned short>(RedOf(colour) * 257);
    c.green = static_cast<unsigned short>(GreenOf(colour) * 257);
    c.blue = static_cast<unsigned short>(BlueOf(colour) * 257);
    EXPECT_TRUE(XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &c));
    return c.pixel;
  }
  void WaitForExpose() {
    XEvent e{};
    XWindowEvent(display_, window_, ExposureMask, &e);
    // The background is painted before the Expose is sent: once it is here, so are the pixels.
    XSync(display_, False);
  }
  Display* display_;
  Window window_;
};

using Transfer = X11ScreenReader::Transfer;

class X11ScreenReaderTest : public ::testing::TestWithParam<Transfer> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::string error;
    connection = X11Connection::Open(error, false);
    ASSERT_TRUE(connection) << error;
    reader = std::make_unique<X11ScreenReader>(*connection, GetParam());
  }
  // After a look: shared memory was used exactly when asked for (Xvfb is local and has MIT-SHM).
  void ExpectTransferAsAsked() const { EXPECT_EQ(reader->SharesMemory(), GetParam() == Transfer::Auto); }

  // Every pixel of out in the rectangle (x, y, w, h) of out's own coordinates has the colour.
  static ::testing::AssertionResult AllOf(const Image& out, int x, int y, int w, int h, Rgb colour) {
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx)
        if (out.At(xx, yy) != colour)
          return ::testing::AssertionFailure() << "pixel " << xx << "," << yy << " is " << std::hex << out.At(xx, yy)
                                               << ", not " << colour;
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<X11Connection> connection;
  std::unique_ptr<X11ScreenReader> reader;
};

TEST_P(X11ScreenReaderTest, VirtualScreenIsTheRootWindow) {
  Display* d = connection->Dpy();
  EXPECT_EQ(reader->VirtualScreen(),
            (PixelRect{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))}));
}

TEST_P(X11ScreenReaderTest, ReadsAPaintedWindowBackPixelForPixel) {
  // Colours whose channels all differ, so that a swapped pair or a lost channel shows.
  for (const Rgb colour : {Rgb{0x12AB34}, Rgb{0xFE0102}, Rgb{0x0180FF}}) {
    const Painted window(200, 150, 64, 48, colour);
    Image out;
    ASSERT_TRUE(reader->Read({200, 150, 64, 48}, out));
    EXPECT_EQ(out.width, 64);
    EXPECT_EQ(out.height, 48);
    EXPECT_TRUE(AllOf(out, 0, 0, 64, 48, colour));
  }
  ExpectTransferAsAsked();
}

TEST_P(X11ScreenReaderTest, ARectangleOverTheWindowsEdgeSeesBothSides) {
  const Painted outer(280, 280, 60, 60, 0xCC6633);
  const Painted inner(300, 300, 20, 20, 0x3366CC);  // raised over the outer one
  Image out;
  ASSERT_TRUE(reader->Read({290, 295, 40, 10}, out));
  ASSERT_EQ(out.width, 40);
  ASSERT_EQ(out.height, 10);
  EXPECT_TRUE(AllOf(out, 0, 0, 10, 5, 0xCC6633));   // above and left of the inner window
  EXPECT_TRUE(AllOf(out, 10, 5, 20, 5, 0x3366CC));  // the inner window
  EXPECT_TRUE(AllOf(out, 30, 5, 10, 5, 0xCC6633));  // right of it
}

TEST_P(X11ScreenReaderTest, OnlyThePartOnTheScreenIsRead) {
  const PixelRect screen = reader->VirtualScreen();
  const Painted topLeft(0, 0, 30, 30, 0x204060);
  const Painted bottomRight(screen.width - 30, screen.height - 30, 30, 30, 0x604020);
  struct Row {
    const char* name;
    PixelRect r;
    int width, height;
    Rgb colour;
  };
  const Row rows[] = {
      {"over the top left corner", {-10, -20, 30, 40}, 20, 20, 0x204060},
      {"over the bottom right corner", {screen.width - 10, screen.height - 5, 100, 100}, 10, 5, 0x604020},
      {"one pixel in the corner", {screen.width - 1, screen.height - 1, 1, 1}, 1, 1, 0x604020},
  };
  for (const Row& row : rows) {
    Image out;
    ASSERT_TRUE(reader->Read(row.r, out)) << row.name;
    EXPECT_EQ(out.width, row.width) << row.name;
    EXPECT_EQ(out.height, row.height) << row.name;
    EXPECT_TRUE(AllOf(out, 0, 0, out.width, out.height, row.colour)) << row.name;
  }
  for (const PixelRect off : {PixelRect{-50, 0, 50, 10}, PixelRect{0, screen.height, 10, 10}, PixelRect{5, 5, 0, 5}}) {
    Image out;
    EXPECT_FALSE(reader->Read(off, out)) << off.x << "," << off.y << " " << off.width << "x" << off.height;
  }
}

// Looks of changing sizes, one after the other, as a wait does: the segment kept between them
// must never hand back an earlier look's pixels or another size's rows.
TEST_P(X11ScreenReaderTest, RepeatedLooksOfChangingSizesSeeTheScreenAsItIsNow) {
  Painted window(400, 100, 120, 90, 0x112233);
  Image out;
  const PixelRect sizes[] = {{400, 100, 1, 1}, {400, 100, 120, 90}, {410, 110, 7, 3}, {400, 100, 120, 90}};
  const Rgb colours[] = {0x445566, 0x778899, 0xAABBCC, 0xDDEEFF};
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(sizes); ++i) {
      window.Repaint(colours[(i + static_cast<size_t>(round)) % std::size(colours)]);
      ASSERT_TRUE(reader->Read(sizes[i], out));
      ASSERT_EQ(out.width, sizes[i].width);
      ASSERT_EQ(out.height, sizes[i].height);
      EXPECT_TRUE(AllOf(out, 0, 0, out.width, out.height, colours[(i + static_cast<size_t>(round)) % std::size(colours)]))
          << "round " << round << ", look " << i;
    }
  }
  ExpectTransferAsAsked();
}

// Pixel formats other than the server's own: images built here with the masks of other visuals,
// filled through Xlib's own pixel writer, read back as 0x00RRGGBB.
TEST(X11ConvertImage, EveryChannelLayoutComesOutAsRgb) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  struct Pixel {
    unsigned long value;
    Rgb expected;
  };
  struct Row {
    const char* name;
    int depth;
    unsigned long red, green, blue;
    int byteOrder;
    std::vector<Pixel> pixels;
  };
  const int native = ImageByteOrder(display);
  const int other = native == LSBFirst ? MSBFirst : LSBFirst;
  const std::vector<Row> rows = {
      {"8 bits a channel",
       24, 0xFF0000, 0xFF00, 0xFF, native,
       {{0x12AB34, 0x12AB34}, {0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF}, {0xFF12AB34, 0x12AB34}}},
      {"8 bits a channel, the other byte order", 24, 0xFF0000, 0xFF00, 0xFF, other, {{0x12AB34, 0x12AB34}, {0x0180FF, 0x0180FF}}},
      {"blue in the high bits", 24, 0xFF, 0xFF00, 0xFF0000, native, {{0x12AB34, 0x34AB12}, {0xFF0000, 0x0000FF}}},
      // 5, 6 and 5 bits stretched to 0..255: all ones is white, 16/31 is 131, 32/63 is 129, 1/31 is 8.
      {"16 bits (5-6-5)", 16, 0xF800, 0x07E0, 0x001F, native,
       {{0xFFFF, 0xFFFFFF}, {0x0000, 0x000000}, {(16ul << 11) | (32ul << 5) | 1ul, 0x838108}, {0xF800, 0xFF0000}}},
      {"15 bits (5-5-5)", 15, 0x7C00, 0x03E0, 0x001F, native, {{0x7FFF, 0xFFFFFF}, {0x03E0, 0x00FF00}}},
  };
  for (const Row& row : rows) {
    Visual visual{};
    visual.red_mask = row.red;
    visual.green_mask = row.green;
    visual.blue_mask = row.blue;
    visual.c_class = TrueColor;
    const int w = static_cast<int>(row.pixels.size()), h = 2;
    XImage* image = XCreateImage(display, &visual, static_cast<unsigned>(row.depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    ASSERT_NE(image, nullptr) << row.name;
    image->byte_order = row.byteOrder;
    ASSERT_TRUE(XInitImage(image)) << row.name;
    image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line) * h, 1));
    for (int x = 0; x < w; ++x) {
      XPutPixel(image, x, 0, row.pixels[static_cast<size_t>(x)].value);
      XPutPixel(image, x, 1, row.pixels[static_cast<size_t>(x)].value);
    }
    Image out;
    ConvertImage(image, w, h, out);
    ASSERT_EQ(out.width, w) << row.name;
    ASSERT_EQ(out.height, h) << row.name;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(out.At(x, y), row.pixels[static_cast<size_t>(x)].expected)
            << row.name << ", pixel " << x << "," << y << std::hex << " = " << out.At(x, y);
    XDestroyImage(image);  // frees the data too
  }
  XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(Transfers, X11ScreenReaderTest, ::testing::Values(Transfer::Auto, Transfer::Plain),
                         [](const auto& info) { return info.param == Transfer::Auto ? "SharedMemory" : "Plain"; });

}  // namespace
}  // namespace xs::x11
