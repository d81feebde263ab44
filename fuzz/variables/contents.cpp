/*
 * Takes a snapshot of the variable store through its own enumeration and read calls, and cuts a
 * fuzz input into steps for a callback.
 */
#include "fuzz/variables/contents.h"

#include "nvram/services/read.h"

Contents ReadEverything() {
  static std::u16string name(NVAR_MAX_RECORD_SIZE, u'\0');
  static Bytes value(NVAR_MAX_RECORD_SIZE);
  name[0] = u'\0';
  EFI_GUID guid{};
  Contents contents;
  for (;;) {
    // Set again on every pass, since the calls below write the size they found into it.
    size_t size = name.size() * sizeof(char16_t);
    const EFI_STATUS status = NvramGetNextVariableName(&size, name.data(), &guid);
    if (status == EFI_NOT_FOUND) return contents;
    Require(status == EFI_SUCCESS);
    size = value.size();
    Require(NvramGetVariable(name.c_str(), &guid, nullptr, &size, value.data()) == EFI_SUCCESS);
    contents[KeyOf(name.c_str(), guid)] = Bytes(value.data(), value.data() + size);
  }
}

void ForEachStep(ByteView input, void (*step)(uint8_t choices, ByteView data)) {
  constexpr size_t kHeadSize = sizeof(uint8_t) + sizeof(uint16_t);
  while (input.size() >= kHeadSize) {
    // A size beyond the input is cut to what is left: 01 10 00 AA BB claims 16 bytes and yields 2.
    const size_t size = std::min<size_t>(*input.Load<uint16_t>(1), input.size() - kHeadSize);
    step(input[0], input.subspan(kHeadSize, size));
    input = input.subspan(kHeadSize + size);
  }
}
