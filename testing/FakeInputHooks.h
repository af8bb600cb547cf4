#pragma once
// Input hooks that a test fires by hand, on a clock the test sets.
#include <vector>

#include "ports/InputHooks.h"

namespace xs::testing {

class FakeInputHooks : public InputHooks {
 public:
  bool Install(Callback callback) override {
    ++installs;
    if (refuse || callback_) return false;
    callback_ = std::move(callback);
    return true;
  }
  void Remove() override {
    if (callback_) ++removals;
    callback_ = nullptr;
  }
  bool Installed() const override { return static_cast<bool>(callback_); }
  InputMetrics Metrics() override { return metrics; }
  uint32_t NowMs() override { return now; }
  std::optional<uint32_t> LastInputMs() override { return lastInput; }

  // Delivers the event as the system would while the hooks are in; false when they are not.
  bool Fire(const HookEvent& e) {
    if (!callback_) return false;
    const Callback call = callback_;  // the callback may remove the hooks, as a session that ends does
    call(e);
    return true;
  }

  InputMetrics metrics;
  uint32_t now = 0;
  std::optional<uint32_t> lastInput;
  bool refuse = false;
  int installs = 0;
  int removals = 0;

 private:
  Callback callback_;
};

}  // namespace xs::testing
