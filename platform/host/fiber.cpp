#include "platform/host/fiber.h"

#include <sys/mman.h>

#include <utility>

#include "platform/host/fatal.h"
#include "platform/host/sanitizer.h"

namespace host {
namespace {

constexpr size_t kStackSize = size_t{8} << 20;
constexpr size_t kGuardSize = size_t{64} << 10;

// What SwitchStacks leaves on a stack. swapcontext would do, but it makes two system calls a switch, and the setup
// waits a thousand times a second.
struct SavedFrame {
  void* CalleeSaved[6];
  void (*ResumeAt)(Fiber*);
  void* ReturnAddress;  // of a fresh fiber's first function: null ends stack traces
};

// `fiber` arrives as the first argument of a fresh fiber's first function.
[[gnu::naked, gnu::noinline]] void SwitchStacks(Fiber* /*fiber*/, void** /*save*/, void* /*next*/) {
  asm("push %rbp; push %rbx; push %r12; push %r13; push %r14; push %r15\n"
      "mov %rsp, (%rsi)\n"
      "mov %rdx, %rsp\n"
      "pop %r15; pop %r14; pop %r13; pop %r12; pop %rbx; pop %rbp\n"
      "ret");
}

}  // namespace

Fiber::Fiber(std::function<void()> body)
    : body_(std::move(body)),
      stack_(mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0)) {
  if (stack_ == MAP_FAILED || mprotect(stack_, kGuardSize, PROT_NONE) != 0) Fatal("no memory for the firmware's stack");
  auto* frame = reinterpret_cast<SavedFrame*>(static_cast<char*>(stack_) + kStackSize) - 1;
  *frame = {.CalleeSaved = {}, .ResumeAt = Start, .ReturnAddress = nullptr};
  stackPointer_ = frame;
}

Fiber::~Fiber() {
  if (started_ && !ended_) {
    // The sanitizer releases its records of a fiber only when the fiber itself says goodbye.
    dropping_ = true;
    Resume();
  }
  sanitizer::Unpoison(stack_, kStackSize);
  munmap(stack_, kStackSize);
}

void Fiber::Resume() {
  if (ended_ || running_) Fatal("the firmware was told to run from inside itself, or after it had stopped");
  started_ = running_ = true;
  // Objects on a dropped stack never free what they own. Pool is accounted for by the core instead.
  sanitizer::IgnoreLeaks(true);
  void* frames = nullptr;
  sanitizer::LeaveStack(&frames, stack_, kStackSize);
  SwitchStacks(this, &outerStackPointer_, stackPointer_);
  sanitizer::EnterStack(frames, nullptr, nullptr);
  sanitizer::IgnoreLeaks(false);
  running_ = false;
}

void Fiber::Yield() {
  void* frames = nullptr;
  sanitizer::LeaveStack(&frames, outerStack_, outerStackSize_);
  SwitchStacks(this, &stackPointer_, outerStackPointer_);
  sanitizer::EnterStack(frames, &outerStack_, &outerStackSize_);
  if (dropping_) Exit();
}

void Fiber::Exit() {
  ended_ = true;
  sanitizer::LeaveStack(nullptr, outerStack_, outerStackSize_);
  SwitchStacks(this, &stackPointer_, outerStackPointer_);
  std::abort();
}

void Fiber::Start(Fiber* fiber) {
  sanitizer::EnterStack(nullptr, &fiber->outerStack_, &fiber->outerStackSize_);
  fiber->body_();
  fiber->Exit();
}

}  // namespace host
