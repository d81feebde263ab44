// Hardware access by the processor's own instructions.
#include "lib/hardware.h"

#include "lib/bytes.h"

namespace {

constexpr uint64_t kFlagInterruptEnable = 1 << 9;
constexpr uint64_t kCr0NotWriteThrough = 1 << 29;
constexpr uint64_t kCr0CacheDisable = 1 << 30;

template <typename T>
T In(uint16_t port) {
  T value;
  asm volatile("in %1, %0" : "=a"(value) : "Nd"(port) : "memory");
  return value;
}

template <typename T>
void Out(uint16_t port, T value) {
  asm volatile("out %0, %1" : : "a"(value), "Nd"(port) : "memory");
}

}  // namespace

void ConnectHardware() {}
void ConvertHardwareConnection() {}

uint32_t IoRead(uint16_t port, size_t width) {
  switch (width) {
    case 1: return In<uint8_t>(port);
    case 2: return In<uint16_t>(port);
    default: return In<uint32_t>(port);
  }
}

void IoWrite(uint16_t port, size_t width, uint32_t value) {
  switch (width) {
    case 1: return Out<uint8_t>(port, value);
    case 2: return Out<uint16_t>(port, value);
    default: return Out<uint32_t>(port, value);
  }
}

uint64_t MmioRead(uint64_t address, size_t width) {
  switch (width) {
    case 1: return *PointerAt<volatile uint8_t>(address);
    case 2: return *PointerAt<volatile uint16_t>(address);
    case 4: return *PointerAt<volatile uint32_t>(address);
    default: return *PointerAt<volatile uint64_t>(address);
  }
}

void MmioWrite(uint64_t address, size_t width, uint64_t value) {
  switch (width) {
    case 1: *PointerAt<volatile uint8_t>(address) = value; break;
    case 2: *PointerAt<volatile uint16_t>(address) = value; break;
    case 4: *PointerAt<volatile uint32_t>(address) = value; break;
    default: *PointerAt<volatile uint64_t>(address) = value; break;
  }
}

void MmioReadBlock(uint64_t address, void* destination, size_t size) {
  asm volatile("rep movsb" : "+D"(destination), "+S"(address), "+c"(size) : : "memory");
}

uint64_t ReadMsr(uint32_t index) {
  uint32_t low;
  uint32_t high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32))
               : "memory");
}

uint64_t ReadTsc() { return __builtin_ia32_rdtsc(); }

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result;
  asm volatile("cpuid"
               : "=a"(result.Eax), "=b"(result.Ebx), "=c"(result.Ecx), "=d"(result.Edx)
               : "a"(leaf), "c"(subleaf));
  return result;
}

bool SetInterruptsEnabled(bool enabled) {
  const bool previous = (__builtin_ia32_readeflags_u64() & kFlagInterruptEnable) != 0;
  if (enabled) {
    asm volatile("sti" : : : "memory");
  } else {
    asm volatile("cli" : : : "memory");
  }
  return previous;
}

bool SetCacheEnabled(bool enabled) {
  uint64_t cr0;
  asm volatile("mov %%cr0, %0" : "=r"(cr0));
  const uint64_t wanted = (cr0 & ~(kCr0CacheDisable | kCr0NotWriteThrough)) | (enabled ? 0 : kCr0CacheDisable);
  asm volatile("wbinvd; mov %0, %%cr0; wbinvd" : : "r"(wanted) : "memory");
  return (cr0 & kCr0CacheDisable) == 0;
}

void FlushDataCache(uint64_t address, size_t size) {
  constexpr uint64_t kLineSize = 64;
  for (uint64_t line = address & ~(kLineSize - 1); line < address + size; line += kLineSize) {
    asm volatile("clflush (%0)" : : "r"(line) : "memory");
  }
  asm volatile("mfence" : : : "memory");
}

void SoftwareSmi(uint16_t port, SmiRegisters& registers) {
  // The instruction needs the port in DX, so the handler does not see the caller's low half of EDX.
  registers.Edx = (registers.Edx & 0xFFFF0000) | port;
  asm volatile("out %%al, %%dx"
               : "+a"(registers.Eax), "+b"(registers.Ebx), "+c"(registers.Ecx), "+d"(registers.Edx),
                 "+S"(registers.Esi), "+D"(registers.Edi)
               :
               : "memory");
}

void Halt() {
  for (;;) asm volatile("cli; hlt");
}
