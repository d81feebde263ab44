// The processor: its identity, its time-stamp counter, and each thread's own MSRs and flags.
#pragma once

#include "platform/board/board.h"

class Processor final : public Chip {
 public:
  // Takes the number of the thread that runs from now on; this is how the MP services move between threads.
  static constexpr uint64_t kThreadRegister = 0xFEDF3000;
  static constexpr size_t kMaxThreads = 64;
  static constexpr size_t kThreadsPerComplex = 16;
  static constexpr uint32_t kCpuidFrequencies = 0x16;  // EAX is the base frequency in MHz

  class Thread {
   public:
    // A register that was never written holds 0.
    uint64_t& Msr(uint32_t index);

    bool InterruptsEnabled = true;
    bool CacheEnabled = true;

   private:
    static constexpr size_t kMaxMsrs = 96;

    uint32_t indexes_[kMaxMsrs] = {};
    uint64_t values_[kMaxMsrs] = {};
    size_t count_ = 0;
  };

  explicit Processor(Board& board);

  CpuidResult Identify(uint32_t leaf) const;
  uint64_t ReadTsc();

  std::span<Thread> Threads() { return {threads_, count_}; }
  Thread& Current() { return threads_[current_]; }

  uint64_t Read(const Access& access) override;
  void Write(const Access& access, uint64_t value) override;
  void Reset(ResetKind kind) override;

  // These start as the configured model's.
  uint32_t Signature;  // family, model and stepping, as CPUID gives them
  uint32_t PackageType = 0;
  uint32_t BaseMegahertz;
  uint32_t FeatureFlags = 0x178BFBFF;  // CPUID 1 EDX, with the bit for several threads a package
  std::array<char, 48> Brand{};        // padded with zeros
  bool Simulated = false;              // as on the vendor's simulator, which firmware may tell by CPUID

 private:
  VirtualClock& clock_;
  ProcessorModel model_;
  Thread threads_[kMaxThreads];
  size_t count_;
  size_t current_ = 0;
};
