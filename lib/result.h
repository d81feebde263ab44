// A value or the status that says why there is none, and the two macros that pass a failure up.
#pragma once

#include <optional>
#include <utility>

#include "uefi/base.h"

// What TRY and RETURN_IF_ERROR return: it suits a function that answers a Result as well as a plain status.
struct Failure {
  EFI_STATUS Status;

  constexpr operator EFI_STATUS() const { return Status; }
};

constexpr Failure Fail(EFI_STATUS status) { return {status}; }

template <typename T>
class [[nodiscard]] Result {
 public:
  constexpr Result(T value) : value_(std::move(value)) {}
  constexpr Result(Failure failure) : status_(failure.Status) {}

  constexpr explicit operator bool() const { return value_.has_value(); }
  constexpr EFI_STATUS Status() const { return status_; }

  constexpr T& operator*() & { return *value_; }
  constexpr const T& operator*() const& { return *value_; }
  constexpr T&& operator*() && { return std::move(*value_); }
  constexpr T* operator->() { return &*value_; }
  constexpr const T* operator->() const { return &*value_; }
  constexpr T ValueOr(T fallback) const { return value_ ? *value_ : fallback; }

 private:
  std::optional<T> value_;
  EFI_STATUS status_ = EFI_SUCCESS;
};

// Yields the value of a Result, or returns its failure from the enclosing function.
#define TRY(...)                                       \
  ({                                                   \
    auto tryResult = (__VA_ARGS__);                    \
    if (!tryResult) return ::Fail(tryResult.Status()); \
    *std::move(tryResult);                             \
  })

#define RETURN_IF_ERROR(...)                                                                        \
  do {                                                                                              \
    if (const EFI_STATUS tryStatus = (__VA_ARGS__); ::IsError(tryStatus)) return ::Fail(tryStatus); \
  } while (false)

// Runs a function when its scope is left, by whichever path.
template <typename Function>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Function function) : function_(std::move(function)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { function_(); }

 private:
  Function function_;
};
