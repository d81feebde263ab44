// An HII string package taken apart, so that its texts can be read and changed, and put together again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lib/bytes.h"
#include "uefi/hii_package.h"

namespace host {

struct StringPackage {
  static Result<StringPackage> Parse(ByteView package);
  std::vector<uint8_t> Serialize() const;

  std::string Language;
  std::map<EFI_STRING_ID, std::u16string> Strings;
};

}  // namespace host
