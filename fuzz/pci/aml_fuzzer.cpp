// Patches names into arbitrary bytes that claim to be AML.
#include <vector>

#include "pci/acpi/aml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> code(data, data + size);
  AmlUpdateNamedInteger(code, "PEBS", UINT64_MAX);
  for (const char* device : {"PCI0", "PCI2", ""}) {
    const MutableByteView body = AmlFindDevice(code, device).ValueOr({});
    for (const char* name : {"_UID", "BRB", "MBL", "MAL"}) {
      AmlUpdateNamedInteger(body, name, 1);
      AmlUpdateNamedInteger(body, name, UINT64_MAX);
    }
  }
  return 0;
}
