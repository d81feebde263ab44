#include "platform/host/core/core.h"

#include <zlib.h>

#include <algorithm>
#include <cstdarg>

#include "platform/host/fatal.h"
#include "uefi/event_groups.h"

namespace host {
namespace {

Core* gCore = nullptr;

Core& CoreForBootService() {
  if (gCore == nullptr || gCore->BootServicesEnded()) Fatal("a boot service was called after the end of boot services");
  return *gCore;
}

// Fills a boot service's slot with a call of a method of the core, or of one of its parts.
template <auto Method, typename Return, typename... Arguments>
void Route(Return (*&slot)(Arguments...)) {
  slot = [](Arguments... arguments) -> Return { return (CoreForBootService().*Method)(arguments...); };
}
template <auto Part, auto Method, typename Return, typename... Arguments>
void Route(Return (*&slot)(Arguments...)) {
  slot = [](Arguments... arguments) -> Return { return (CoreForBootService().*Part.*Method)(arguments...); };
}

template <EFI_STATUS Status, typename... Arguments>
void Answer(EFI_STATUS (*&slot)(Arguments...)) {
  slot = [](Arguments...) { return Status; };
}

std::vector<ProtocolDatabase::Pair> ReadPairs(va_list arguments) {
  std::vector<ProtocolDatabase::Pair> pairs;
  while (const auto* protocol = va_arg(arguments, const EFI_GUID*))
    pairs.emplace_back(protocol, va_arg(arguments, void*));
  return pairs;
}

EFI_STATUS InstallMultiple(EFI_HANDLE* handle, ...) {
  va_list arguments;
  va_start(arguments, handle);
  const auto pairs = ReadPairs(arguments);
  va_end(arguments);
  return CoreForBootService().Protocols.InstallAll(handle, pairs);
}

EFI_STATUS UninstallMultiple(EFI_HANDLE handle, ...) {
  va_list arguments;
  va_start(arguments, handle);
  const auto pairs = ReadPairs(arguments);
  va_end(arguments);
  return CoreForBootService().Protocols.UninstallAll(handle, pairs);
}

EFI_STATUS CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  if (data == nullptr || size == 0 || crc == nullptr) return EFI_INVALID_PARAMETER;
  *crc = crc32_z(0, static_cast<const uint8_t*>(data), size);
  return EFI_SUCCESS;
}

void RouteMemory(EFI_BOOT_SERVICES& table) {
  Route<&Core::Pages, &Arena::AllocatePages>(table.AllocatePages);
  Route<&Core::Pages, &Arena::FreePages>(table.FreePages);
  Route<&Core::Pages, &Arena::GetMemoryMap>(table.GetMemoryMap);
  Route<&Core::Pool, &PoolAllocator::AllocatePool>(table.AllocatePool);
  Route<&Core::Pool, &PoolAllocator::FreePool>(table.FreePool);
  table.CalculateCrc32 = CalculateCrc32;
  table.CopyMem = CopyMem;
  table.SetMem = SetMem;
}

void RouteEvents(EFI_BOOT_SERVICES& table) {
  Route<&Core::Events, &Events::RaiseTpl>(table.RaiseTPL);
  Route<&Core::Events, &Events::RestoreTpl>(table.RestoreTPL);
  Route<&Core::Events, &Events::CreateEvent>(table.CreateEvent);
  Route<&Core::Events, &Events::CreateEventEx>(table.CreateEventEx);
  Route<&Core::Events, &Events::SetTimer>(table.SetTimer);
  Route<&Core::Events, &Events::WaitForEvent>(table.WaitForEvent);
  Route<&Core::Events, &Events::SignalEvent>(table.SignalEvent);
  Route<&Core::Events, &Events::PollEvent>(table.CheckEvent);
  Route<&Core::Events, &Events::Stall>(table.Stall);
  Route<&Core::CloseEvent>(table.CloseEvent);
  Answer<EFI_SUCCESS>(table.SetWatchdogTimer);
  Answer<EFI_NOT_AVAILABLE_YET>(table.GetNextMonotonicCount);
}

void RouteProtocols(EFI_BOOT_SERVICES& table) {
  Route<&Core::Protocols, &ProtocolDatabase::Install>(table.InstallProtocolInterface);
  Route<&Core::Protocols, &ProtocolDatabase::Reinstall>(table.ReinstallProtocolInterface);
  Route<&Core::Protocols, &ProtocolDatabase::Uninstall>(table.UninstallProtocolInterface);
  Route<&Core::Protocols, &ProtocolDatabase::RegisterNotify>(table.RegisterProtocolNotify);
  Route<&Core::Protocols, &ProtocolDatabase::HandleProtocol>(table.HandleProtocol);
  Route<&Core::Protocols, &ProtocolDatabase::OpenProtocol>(table.OpenProtocol);
  Route<&Core::Protocols, &ProtocolDatabase::CloseProtocol>(table.CloseProtocol);
  Route<&Core::Protocols, &ProtocolDatabase::LocateProtocol>(table.LocateProtocol);
  Route<&Core::Protocols, &ProtocolDatabase::LocateHandle>(table.LocateHandle);
  Route<&Core::Protocols, &ProtocolDatabase::LocateHandleBuffer>(table.LocateHandleBuffer);
  Route<&Core::Protocols, &ProtocolDatabase::LocateDevicePath>(table.LocateDevicePath);
  Route<&Core::InstallConfigurationTable>(table.InstallConfigurationTable);
  table.InstallMultipleProtocolInterfaces = InstallMultiple;
  table.UninstallMultipleProtocolInterfaces = UninstallMultiple;
  Answer<EFI_NOT_FOUND>(table.ConnectController);
  Answer<EFI_SUCCESS>(table.DisconnectController);
  Answer<EFI_UNSUPPORTED>(table.OpenProtocolInformation);
  Answer<EFI_UNSUPPORTED>(table.ProtocolsPerHandle);
}

void RouteImages(EFI_BOOT_SERVICES& table) {
  Route<&Core::Images, &Images::LoadImage>(table.LoadImage);
  Route<&Core::Images, &Images::StartImage>(table.StartImage);
  Route<&Core::Images, &Images::UnloadImage>(table.UnloadImage);
  Route<&Core::ExitBootServices>(table.ExitBootServices);
  Answer<EFI_UNSUPPORTED>(table.Exit);
}

void RouteRuntime(EFI_RUNTIME_SERVICES& table) {
  table.GetTime = [](auto... arguments) { return gCore->Clock.GetTime(arguments...); };
  table.SetTime = [](auto... arguments) { return gCore->Clock.SetTime(arguments...); };
  table.SetVirtualAddressMap = [](auto... arguments) { return gCore->SetVirtualAddressMap(arguments...); };
  table.ConvertPointer = [](auto... arguments) { return gCore->Addresses.ConvertPointer(arguments...); };
  table.ResetSystem = [](EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) { gCore->Outside.Reset(type); };
  Answer<EFI_UNSUPPORTED>(table.GetWakeupTime);
  Answer<EFI_UNSUPPORTED>(table.SetWakeupTime);
  Answer<EFI_UNSUPPORTED>(table.UpdateCapsule);
  Answer<EFI_UNSUPPORTED>(table.QueryCapsuleCapabilities);
  // The variable driver fills these in.
  Answer<EFI_NOT_AVAILABLE_YET>(table.GetVariable);
  Answer<EFI_NOT_AVAILABLE_YET>(table.GetNextVariableName);
  Answer<EFI_NOT_AVAILABLE_YET>(table.SetVariable);
  Answer<EFI_NOT_AVAILABLE_YET>(table.QueryVariableInfo);
  Answer<EFI_NOT_AVAILABLE_YET>(table.GetNextHighMonotonicCount);
}

template <typename Table>
void Seal(Table& table, uint64_t signature, uint32_t revision) {
  table.Hdr = {.Signature = signature, .Revision = revision, .HeaderSize = sizeof table, .CRC32 = 0, .Reserved = 0};
  CalculateCrc32(&table, sizeof table, &table.Hdr.CRC32);
}

}  // namespace

Core::Core(Surroundings& surroundings, RealTimeClock& clock, uint32_t revision) : Outside(surroundings), Clock(clock) {
  gCore = this;
  RouteMemory(bootServices_);
  RouteEvents(bootServices_);
  RouteProtocols(bootServices_);
  RouteImages(bootServices_);
  RouteRuntime(runtimeServices_);
  SystemTable.FirmwareVendor = u"Virtual Board";
  SystemTable.BootServices = &bootServices_;
  SystemTable.RuntimeServices = &runtimeServices_;
  Seal(bootServices_, Signature("BOOTSERV"), revision);
  Seal(runtimeServices_, Signature("RUNTSERV"), revision);
  Seal(SystemTable, Signature("IBI SYST"), revision);
}

Core::~Core() { gCore = nullptr; }

EFI_STATUS Core::CloseEvent(EFI_EVENT event) {
  Protocols.ForgetEvent(event);
  return Events.CloseEvent(event);
}

EFI_STATUS Core::InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_GUID name = *guid;
  const size_t removed =
      std::erase_if(configurationTables_, [&](const auto& entry) { return entry.VendorGuid == name; });
  if (table == nullptr && removed == 0) return EFI_NOT_FOUND;
  if (table != nullptr) configurationTables_.push_back({.VendorGuid = name, .VendorTable = table});
  SystemTable.ConfigurationTable = configurationTables_.data();
  SystemTable.NumberOfTableEntries = configurationTables_.size();
  Events.SignalGroup(name);
  return EFI_SUCCESS;
}

EFI_STATUS Core::ExitBootServices(EFI_HANDLE /*image*/, size_t mapKey) {
  if (mapKey != Pages.MapKey()) return EFI_INVALID_PARAMETER;
  Events.StopTimers();
  Events.SignalGroup(gEfiEventExitBootServicesGuid);
  bootServicesEnded_ = true;
  SystemTable.ConsoleInHandle = SystemTable.ConsoleOutHandle = SystemTable.StandardErrorHandle = nullptr;
  SystemTable.ConIn = nullptr;
  SystemTable.ConOut = SystemTable.StdErr = nullptr;
  SystemTable.BootServices = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS Core::SetVirtualAddressMap(size_t size, size_t descriptorSize, uint32_t version,
                                      EFI_MEMORY_DESCRIPTOR* map) {
  if (!bootServicesEnded_) return EFI_UNSUPPORTED;
  if (version != EFI_MEMORY_DESCRIPTOR_VERSION || descriptorSize < sizeof *map) return EFI_INVALID_PARAMETER;
  return Addresses.Change(ByteView::At(map, size), descriptorSize);
}

}  // namespace host
