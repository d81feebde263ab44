/*
 * Finds records by their tail in the flash, the name, its terminator and the value in one run,
 * then steps back to the header and sets an attribute bit there in place, so the variable services
 * take no part.
 */
#include "tests/harness/earlier_firmware.h"

#include <algorithm>
#include <vector>

#include "platform/board/nor_flash.h"

namespace {

// A head record: signature, size, link and attributes, then a GUID index and the name with its terminator.
constexpr size_t kHeaderSize = 10;
constexpr size_t kAttributesAt = 9;
constexpr uint8_t kRuntimeAttribute = 0x01;
constexpr uint8_t kGuidInRecord = 0x04;
constexpr uint8_t kDataOnly = 0x08;

}  // namespace

size_t GiveRuntimeAccessInFlash(host::Computer& machine, std::u16string_view name, ByteView value) {
  std::vector<uint8_t> tail(name.begin(), name.end());
  tail.push_back(0);
  tail.insert(tail.end(), value.begin(), value.end());
  const MutableByteView flash = machine.Board().Get<NorFlash>().Bytes;
  size_t changed = 0;
  for (auto at = flash.begin(); (at = std::search(at, flash.end(), tail.begin(), tail.end())) != flash.end(); ++at) {
    const size_t offset = static_cast<size_t>(at - flash.begin());
    // A match at 111 puts the GUID index at 110, the attributes at 109 and the head at 100; below
    // 11 the unsigned subtraction would wrap.
    if (offset < kHeaderSize + 1) continue;
    const size_t head = offset - 1 - kHeaderSize;
    uint8_t& attributes = flash[head + kAttributesAt];
    if (!std::equal(flash.begin() + head, flash.begin() + head + 4, "NVAR") || (attributes & kGuidInRecord) ||
        (attributes & kDataOnly)) {
      continue;
    }
    attributes |= kRuntimeAttribute;
    ++changed;
  }
  return changed;
}
