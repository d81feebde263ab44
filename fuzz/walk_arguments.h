// The command line of the seeded walks. Each reads its own numbers ("--seed=7") and leaves every other argument,
// such as the fuzzing engine's, alone, so that the fuzz runner starts a walk as it starts the others.
#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <system_error>

struct WalkNumber {
  std::string_view Name;
  uint64_t* Value;
};

// Reads "NAMEdigits" into value; false when the argument is not of that form.
inline bool ReadNumber(std::string_view argument, std::string_view name, uint64_t& value) {
  if (!argument.starts_with(name)) return false;
  argument.remove_prefix(name.size());
  return std::from_chars(argument.data(), argument.data() + argument.size(), value).ec == std::errc{};
}

// Reads every argument that gives one of these numbers; the first name that an argument reads decides it.
inline void ReadWalkNumbers(int argc, char** argv, std::initializer_list<WalkNumber> numbers) {
  for (int i = 1; i < argc; ++i) {
    for (const WalkNumber& number : numbers) {
      if (ReadNumber(argv[i], number.Name, *number.Value)) break;
    }
  }
}
