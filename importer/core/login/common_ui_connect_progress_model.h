#pragma once
// CommonUIConnectProgressModel: the connection progress window's rule without the window. The
// window is shown while a host connection opens; shown modally it runs the connection attempt
// when it is first activated, and only then: a window activated again (another window was in
// front for a moment) must not connect a second time.
//   Arm(work)      the attempt of the next modal showing
//   Activated()    the window became active: runs the armed attempt once (ShowOnActivate), then
//                  disarms; True when it ran the attempt
#include <functional>

namespace qor {

class CommonUIConnectProgressModel {
 public:
  static constexpr const char* kConnectingCaption = "Connecting to Zintra...";

  void Arm(std::function<void()> work) { work_ = std::move(work); }
  bool ShowOnActivate() const { return static_cast<bool>(work_); }

  bool Activated() {
    if (!ShowOnActivate()) return false;
    // The attempt may hide the window, which may end the showing that owns this model's caller.
    std::function<void()> work = std::move(work_);
    work_ = nullptr;
    work();
    return true;
  }

 private:
  std::function<void()> work_;
};

}  // namespace qor
