// Bounded views of bytes that come from outside (flash, files, messages), and plain memory operations.
#pragma once

#include <span>
#include <type_traits>

#include "lib/result.h"

// The ranges may overlap, and an empty range may be null.
inline void CopyMem(void* destination, const void* source, size_t size) {
  if (size != 0) __builtin_memmove(destination, source, size);
}
inline void SetMem(void* buffer, size_t size, uint8_t value) {
  if (size != 0) __builtin_memset(buffer, value, size);
}
inline void ZeroMem(void* buffer, size_t size) { SetMem(buffer, size, 0); }
inline int CompareMem(const void* a, const void* b, size_t size) {
  return size != 0 ? __builtin_memcmp(a, b, size) : 0;
}

template <typename T>
T LoadUnaligned(const void* at) {
  T value;
  __builtin_memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void StoreUnaligned(void* at, const T& value) {
  __builtin_memcpy(at, &value, sizeof value);
}

// A T at any address. Unlike a field of a packed struct it may be pointed at, referenced and put in a span.
template <typename T>
struct [[gnu::packed]] Unaligned {
  T Value;

  constexpr operator T() const { return Value; }
  constexpr Unaligned& operator=(T value) {
    Value = value;
    return *this;
  }
};

// The alignment is a power of two.
template <typename T>
constexpr T AlignUp(T value, std::type_identity_t<T> alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}
template <typename T>
constexpr T AlignDown(T value, std::type_identity_t<T> alignment) {
  return value & ~(alignment - 1);
}

// Memory is identity-mapped while boot services last. Device addresses go through lib/hardware.h instead.
inline uint64_t AddressOf(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
template <typename T = void>
T* PointerAt(uint64_t address) {
  return reinterpret_cast<T*>(address);
}

// A span of bytes whose accessors check their bounds: whatever does not fit gives EFI_BAD_BUFFER_SIZE.
template <typename Byte>
class BasicByteView : public std::span<Byte> {
  template <typename T>
  using Like = std::conditional_t<std::is_const_v<Byte>, const T, T>;

 public:
  using std::span<Byte>::span;
  constexpr BasicByteView(std::span<Byte> bytes) : std::span<Byte>(bytes) {}

  static BasicByteView At(Like<void>* data, size_t size) { return {static_cast<Byte*>(data), size}; }

  constexpr bool Holds(size_t offset, size_t size) const {
    return offset <= this->size() && size <= this->size() - offset;
  }

  constexpr Result<BasicByteView> Slice(size_t offset, size_t size) const {
    if (!Holds(offset, size)) return Fail(EFI_BAD_BUFFER_SIZE);
    return BasicByteView(this->data() + offset, size);
  }

  constexpr Result<BasicByteView> From(size_t offset) const { return Slice(offset, this->size() - offset); }

  // A copy of the T at any alignment.
  template <typename T>
  Result<T> Load(size_t offset = 0) const {
    if (!Holds(offset, sizeof(T))) return Fail(EFI_BAD_BUFFER_SIZE);
    return LoadUnaligned<T>(this->data() + offset);
  }

  template <typename T>
  EFI_STATUS Store(size_t offset, const T& value) const {
    if (!Holds(offset, sizeof(T))) return EFI_BAD_BUFFER_SIZE;
    StoreUnaligned(this->data() + offset, value);
    return EFI_SUCCESS;
  }

  // The records in place. A T that is not packed must happen to be aligned.
  template <typename T>
  Result<std::span<Like<T>>> ArrayAt(size_t offset, size_t count) const {
    if (offset > this->size() || count > (this->size() - offset) / sizeof(T)) return Fail(EFI_BAD_BUFFER_SIZE);
    if ((AddressOf(this->data()) + offset) % alignof(T) != 0) return Fail(EFI_BAD_BUFFER_SIZE);
    return std::span(reinterpret_cast<Like<T>*>(this->data() + offset), count);
  }

  template <typename T>
  Result<Like<T>*> As(size_t offset = 0) const {
    return TRY(ArrayAt<T>(offset, 1)).data();
  }
};

using ByteView = BasicByteView<const uint8_t>;
using MutableByteView = BasicByteView<uint8_t>;

// The bytes of one object.
template <typename T>
  requires std::is_trivially_copyable_v<T>
ByteView BytesOf(const T& object) {
  return ByteView::At(&object, sizeof object);
}
template <typename T>
  requires std::is_trivially_copyable_v<T>
MutableByteView MutableBytesOf(T& object) {
  return MutableByteView::At(&object, sizeof object);
}

inline bool SameBytes(ByteView a, ByteView b) {
  return a.size() == b.size() && CompareMem(a.data(), b.data(), a.size()) == 0;
}

// Copies as much as both hold, and answers how much that was.
inline size_t CopyBytes(MutableByteView destination, ByteView source) {
  const size_t size = destination.size() < source.size() ? destination.size() : source.size();
  CopyMem(destination.data(), source.data(), size);
  return size;
}

bool IsFilledWith(ByteView bytes, uint8_t value);
uint8_t Sum8(ByteView bytes);
// The boot service's CRC-32; 0 for no bytes.
uint32_t Crc32(ByteView bytes);
