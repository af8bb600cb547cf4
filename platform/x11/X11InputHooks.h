#pragma once
// InputHooks over the RECORD extension: the server's device events come, as it processes them,
// on a connection of their own, read by the event loop between its other events. Chosen over
// XInput 2's raw events, which carry device deltas but not the pointer's place: a click's point
// would have to be asked for afterwards, when the pointer may have moved on.
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <cstdint>
#include <set>
#include <vector>

#include "X11Connection.h"
#include "X11EventLoop.h"
#include "X11RecordStream.h"
#include "ports/InputHooks.h"

namespace xs::x11 {

class X11InputHooks final : public xs::InputHooks, private LoopSource {
 public:
  X11InputHooks(X11Connection& connection, X11EventLoop& loop);
  ~X11InputHooks() override;
  X11InputHooks(const X11InputHooks&) = delete;
  X11InputHooks& operator=(const X11InputHooks&) = delete;

  // Whether the display can record (RECORD) and tell programs' input from the user's (XInput).
  static bool HasRecord(Display* display);
  static bool HasXInput(Display* display);

  // Returns once the server records: input after it is seen.
  bool Install(Callback callback) override;
  // The events the server recorded before the call still reach the callback, inside it: the
  // stream lags behind the key grab and the signal that end a recording.
  void Remove() override;
  bool Installed() const override { return context_ != 0; }
  // The toolkits' own defaults (GTK): a double click within 400 ms and 5 pixels, a drag beyond
  // 8 pixels.
  InputMetrics Metrics() override { return InputMetrics{16, 16, 12, 12, 400}; }
  // The server's clock, from the monotonic one and the difference measured at Install.
  uint32_t NowMs() override;

  static constexpr int64_t kTickNs = 50'000'000;

 private:
  struct Intercepted {
    unsigned char bytes[32];
    bool swapped;
  };
  static void Intercept(XPointer self, XRecordInterceptData* data);
  int Fd() const override;
  bool Dispatch() override;
  int64_t WakeNs() const override { return nextTickNs_; }
  void Deliver();
  void Close();
  KeySym KeySymOf(unsigned keycode, unsigned state);
  void LoadKeymap();
  void LoadSyntheticDevices();
  bool IsSynthetic(int deviceId);
  void MeasureServerClock();

  X11Connection& connection_;
  X11EventLoop& loop_;
  Display* data_ = nullptr;  // the recording's own connection
  XRecordContext context_ = 0;
  Callback callback_;
  RecordStream stream_;
  std::vector<Intercepted> waiting_;
  bool started_ = false, ended_ = false;
  int64_t nextTickNs_ = INT64_MAX;
  int64_t serverMinusMonotonicMs_ = 0;
  // The keymap as the core protocol gives it, read again after it changed.
  uint64_t keymapGeneration_ = UINT64_MAX;
  int minKeycode_ = 0, symsPerCode_ = 0;
  std::vector<KeySym> keysyms_;
  unsigned numLockMask_ = 0;
  std::set<int> syntheticDevices_, knownDevices_;
};

}  // namespace xs::x11
