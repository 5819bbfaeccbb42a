#pragma once
// EventPump: the points where long work lets pending window events through. Windowed programs
// install a hook (QCoreApplication::processEvents); without one, pump() does nothing. The core
// never includes a widget header.
#include <functional>

namespace qor {

class EventPump {
 public:
  void setHook(std::function<void()> hook) { hook_ = std::move(hook); }
  void pump() const {
    if (hook_) hook_();
  }

 private:
  std::function<void()> hook_;
};

}  // namespace qor
