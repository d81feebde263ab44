// A second stack for the firmware, so that it can wait in the middle of a call and be dropped there by a reset.
#pragma once

#include <cstddef>
#include <functional>

namespace host {

class Fiber {
 public:
  explicit Fiber(std::function<void()> body);
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;
  // Drops the stack as it stands: nothing on it is destroyed.
  ~Fiber();

  // From outside: runs the fiber until it yields or ends.
  void Resume();

  // From inside.
  void Yield();
  [[noreturn]] void Exit();

  bool IsRunning() const { return running_; }

 private:
  [[noreturn]] static void Start(Fiber* fiber);

  std::function<void()> body_;
  void* stack_;
  void* stackPointer_;
  void* outerStackPointer_ = nullptr;
  const void* outerStack_ = nullptr;
  size_t outerStackSize_ = 0;
  bool started_ = false;
  bool running_ = false;
  bool dropping_ = false;
  bool ended_ = false;
};

}  // namespace host
