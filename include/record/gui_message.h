// The message that window procedures answer, and the results and statuses that steer its way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "record/gui_status.h"

struct GUI_WINDOW;

// A message parameter, a result, or a window's value or data: 64 bits that hold a number or a pointer. Anything of
// that kind converts to it, so senders need no casts; the receiver names the type it expects.
struct GUI_WORD {
  uint64_t Raw;

  GUI_WORD() = default;
  constexpr GUI_WORD(std::nullptr_t) : Raw(0) {}
  template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
  constexpr GUI_WORD(T number) : Raw(static_cast<uint64_t>(number)) {}
  template <typename T>
  GUI_WORD(T* pointer) : Raw(reinterpret_cast<uintptr_t>(pointer)) {}
  template <typename T>
    requires requires(const T& reference) { reference.Word(); }
  constexpr GUI_WORD(const T& reference) : Raw(reference.Word()) {}

  static constexpr GUI_WORD Pair(int32_t low, int32_t high) {
    return uint64_t{static_cast<uint32_t>(high)} << 32 | static_cast<uint32_t>(low);
  }

  constexpr operator uint64_t() const { return Raw; }
  constexpr int32_t Int() const { return static_cast<int32_t>(Raw); }
  constexpr int32_t HighInt() const { return static_cast<int32_t>(Raw >> 32); }
  constexpr uint32_t U32() const { return static_cast<uint32_t>(Raw); }
  constexpr uint16_t U16() const { return static_cast<uint16_t>(Raw); }
  constexpr bool Bool() const { return Raw != 0; }

  // As<char16_t*>(), As<GUI_WINDOW*>(), As<TextRef>(), As<int64_t>(), As<SomeEnum>(), As<SomeCallback>().
  template <typename T>
  constexpr T As() const {
    if constexpr (std::is_pointer_v<T>) {
      return reinterpret_cast<T>(Raw);
    } else if constexpr (std::is_class_v<T>) {
      return __builtin_bit_cast(T, Raw);
    } else {
      return static_cast<T>(Raw);
    }
  }
};
static_assert(sizeof(GUI_WORD) == 8 && std::is_trivial_v<GUI_WORD>);

using GUI_RESULT = GUI_WORD;

// What a procedure returns only decides whether its base class runs next; the sender gets GUI_MESSAGE::Result.
inline constexpr uint64_t GUI_RESULT_HANDLED = 0;
inline constexpr uint64_t GUI_RESULT_PASS_TO_BASE = 0x7FFFFFFFFFFFFFE0;

inline constexpr uint64_t GUI_RESULT_NOT_ANSWERED = 0x7FFFFFFFFFFFFF80;  // Result until somebody answers
inline constexpr uint64_t GUI_RESULT_QUIT = 0x7FFFFFFFFFFFFFC0;          // the loop step took GUI_MSG_QUIT
inline constexpr uint64_t GUI_RESULT_HIT = 0x8200;                       // answer to GUI_MSG_HIT_TEST

struct GUI_MESSAGE {
  GUI_WINDOW* Target;  // null addresses the desktop; a procedure never sees null
  uint64_t Id;
  GUI_WORD P1;
  GUI_WORD P2;
  GUI_WORD P3;
  GUI_WORD P4;
  GUI_WINDOW* Out;  // for answers that name a window
  GUI_RESULT Result;

  constexpr bool IsAnswered() const { return Result != GUI_RESULT_NOT_ANSWERED; }

  // `return message.Answer(x);` gives the sender x and ends the class chain.
  constexpr GUI_RESULT Answer(GUI_RESULT result = 0) {
    Result = result;
    return GUI_RESULT_HANDLED;
  }

  // The same, but the base class runs too.
  constexpr GUI_RESULT AnswerAndPass(GUI_RESULT result = 0) {
    Result = result;
    return GUI_RESULT_PASS_TO_BASE;
  }
};
static_assert(offsetof(GUI_MESSAGE, Id) == 8);
static_assert(offsetof(GUI_MESSAGE, P1) == 16);
static_assert(offsetof(GUI_MESSAGE, P4) == 40);
static_assert(offsetof(GUI_MESSAGE, Out) == 48);
static_assert(offsetof(GUI_MESSAGE, Result) == 56);
static_assert(sizeof(GUI_MESSAGE) == 64);

using GUI_WINDOW_PROC = GUI_RESULT (*)(GUI_MESSAGE& message);
