// Pool and page memory, and the owners that give pool blocks back.
//
// An owner has a destructor, so it cannot be a global: what lives for the whole boot is Release()d into a pointer.
#pragma once

#include "lib/bytes.h"
#include "uefi/system_table.h"

// Null when memory is short. The block is zero-filled.
void* AllocateZeroPool(size_t size, EFI_MEMORY_TYPE type = EfiBootServicesData);
// Null is allowed.
void FreePool(const void* block);

// Whole zero-filled pages that end at or below the highest address.
Result<MutableByteView> AllocatePages(size_t size, EFI_MEMORY_TYPE type, EFI_PHYSICAL_ADDRESS highest = UINT64_MAX);
void FreePages(MutableByteView pages);
inline constexpr EFI_PHYSICAL_ADDRESS kBelow4GiB = 0xFFFFFFFF;

// Owns one pool block that holds a T, or starts with one.
template <typename T>
class PoolPtr {
 public:
  constexpr PoolPtr() = default;
  constexpr explicit PoolPtr(T* block) : block_(block) {}
  PoolPtr(PoolPtr&& other) noexcept : block_(other.Release()) {}
  PoolPtr& operator=(PoolPtr&& other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~PoolPtr() { FreePool(block_); }

  // A zero-filled T.
  static Result<PoolPtr> Allocate(EFI_MEMORY_TYPE type = EfiBootServicesData) {
    static_assert(std::is_trivially_destructible_v<T>);
    void* block = AllocateZeroPool(sizeof(T), type);
    if (block == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
    return PoolPtr(static_cast<T*>(block));
  }

  explicit operator bool() const { return block_ != nullptr; }
  T* Get() const { return block_; }
  T* operator->() const { return block_; }
  T& operator*() const { return *block_; }
  [[nodiscard]] T* Release() { return std::exchange(block_, nullptr); }

 private:
  T* block_ = nullptr;
};

// Owns a pool block of so many Ts. It converts to a span.
template <typename T>
class PoolArray {
 public:
  constexpr PoolArray() = default;
  PoolArray(T* block, size_t count) : block_(block), count_(count) {}
  PoolArray(PoolArray&& other) noexcept : block_(std::move(other.block_)), count_(std::exchange(other.count_, 0)) {}
  PoolArray& operator=(PoolArray&& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(count_, other.count_);
    return *this;
  }

  // Zero-filled Ts.
  static Result<PoolArray> Allocate(size_t count, EFI_MEMORY_TYPE type = EfiBootServicesData) {
    static_assert(std::is_trivially_destructible_v<T>);
    void* block = count <= SIZE_MAX / sizeof(T) ? AllocateZeroPool(count * sizeof(T), type) : nullptr;
    if (block == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
    return PoolArray(static_cast<T*>(block), count);
  }

  static Result<PoolArray> CopyOf(std::span<const T> items) {
    PoolArray copy = TRY(Allocate(items.size()));
    CopyMem(copy.data(), items.data(), items.size_bytes());
    return copy;
  }

  T* data() const { return block_.Get(); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T* begin() const { return data(); }
  T* end() const { return data() + count_; }
  T& operator[](size_t index) const { return data()[index]; }
  MutableByteView Bytes() const { return MutableByteView::At(data(), count_ * sizeof(T)); }

  [[nodiscard]] std::span<T> Release() { return {block_.Release(), std::exchange(count_, 0)}; }

 private:
  PoolPtr<T> block_;
  size_t count_ = 0;
};

using PoolBytes = PoolArray<uint8_t>;
