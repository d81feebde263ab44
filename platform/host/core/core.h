// The UEFI core for one boot: the system table and everything behind it. A reset destroys it and makes a new one.
// Its tables carry no context, so a process has at most one.
#pragma once

#include <vector>

#include "platform/host/core/hii_database.h"
#include "platform/host/core/images.h"
#include "platform/host/core/real_time_clock.h"
#include "platform/host/core/virtual_addresses.h"

namespace host {

class Core {
 public:
  Core(Surroundings& surroundings, RealTimeClock& clock, uint32_t revision);
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  ~Core();

  EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table);
  EFI_STATUS ExitBootServices(EFI_HANDLE image, size_t mapKey);
  EFI_STATUS SetVirtualAddressMap(size_t size, size_t descriptorSize, uint32_t version, EFI_MEMORY_DESCRIPTOR* map);
  EFI_STATUS CloseEvent(EFI_EVENT event);

  bool BootServicesEnded() const { return bootServicesEnded_; }

  Surroundings& Outside;
  RealTimeClock& Clock;
  EFI_SYSTEM_TABLE SystemTable{};
  Arena Pages;
  PoolAllocator Pool{Pages};
  host::Events Events{Outside};
  ProtocolDatabase Protocols{Events, Pool};
  host::Images Images{Protocols, SystemTable};
  HiiDatabase Hii{Protocols};
  VirtualAddresses Addresses{Pages, Pool, Events};

 private:
  EFI_BOOT_SERVICES bootServices_{};
  EFI_RUNTIME_SERVICES runtimeServices_{};
  std::vector<EFI_CONFIGURATION_TABLE> configurationTables_;
  bool bootServicesEnded_ = false;
};

}  // namespace host
