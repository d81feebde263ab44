#include "lib/protocols.h"
#include "tests/conformance/check.h"
#include "uefi/loaded_image.h"

namespace {

constexpr EFI_GUID kFirstGuid = Guid("0C5E7A11-6B1D-4F43-9C0A-2E1F5D7B8A01");
constexpr EFI_GUID kSecondGuid = Guid("0C5E7A11-6B1D-4F43-9C0A-2E1F5D7B8A02");

void Count(EFI_EVENT /*event*/, void* counter) { ++*static_cast<int*>(counter); }

// Appends a digit to the number that tells in which order the notifications ran.
template <int Digit>
void Append(EFI_EVENT /*event*/, void* order) {
  *static_cast<int*>(order) = *static_cast<int*>(order) * 10 + Digit;
}

EFI_EVENT NewEvent(uint32_t type, EFI_TPL tpl = 0, EFI_EVENT_NOTIFY notify = nullptr, void* context = nullptr) {
  EFI_EVENT event = nullptr;
  CHECK(gBS->CreateEvent(type, tpl, notify, context, &event) == EFI_SUCCESS);
  return event;
}

EFI_MEMORY_DESCRIPTOR DescriptorOf(EFI_PHYSICAL_ADDRESS address) {
  size_t size = 0;
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  CHECK(gBS->GetMemoryMap(&size, nullptr, &key, &stride, &version) == EFI_BUFFER_TOO_SMALL);
  size += EFI_PAGE_SIZE;
  const PoolPtr map(static_cast<EFI_MEMORY_DESCRIPTOR*>(AllocateZeroPool(size)));
  if (!CHECK(gBS->GetMemoryMap(&size, map.Get(), &key, &stride, &version) == EFI_SUCCESS)) return {};
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto range = *ByteView::At(map.Get(), size).Load<EFI_MEMORY_DESCRIPTOR>(offset);
    if (address - range.PhysicalStart < range.NumberOfPages * EFI_PAGE_SIZE) return range;
  }
  return {};
}

void CheckPriorities() {
  int order = 0;
  EFI_EVENT low = NewEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Append<1>, &order);
  EFI_EVENT high = NewEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, Append<2>, &order);
  CHECK(gBS->RaiseTPL(TPL_NOTIFY) == TPL_APPLICATION);
  gBS->SignalEvent(low);
  gBS->SignalEvent(low);
  gBS->SignalEvent(high);
  size_t index = 0;
  CHECK(order == 0 && gBS->WaitForEvent(1, &low, &index) == EFI_UNSUPPORTED);
  gBS->RestoreTPL(TPL_APPLICATION);
  CHECK(order == 21);
  CHECK(gBS->CheckEvent(low) == EFI_INVALID_PARAMETER);
  CHECK(gBS->CloseEvent(low) == EFI_SUCCESS && gBS->CloseEvent(high) == EFI_SUCCESS);
  CHECK(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, nullptr, nullptr, &low) == EFI_INVALID_PARAMETER);
}

void CheckTimers() {
  int ticks = 0;
  int polls = 0;
  EFI_EVENT periodic = NewEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &ticks);
  EFI_EVENT awaited[] = {NewEvent(EVT_NOTIFY_WAIT, TPL_CALLBACK, Count, &polls), NewEvent(EVT_TIMER)};
  CHECK(gBS->SetTimer(awaited[0], TimerRelative, 1) == EFI_INVALID_PARAMETER);
  gBS->SetTimer(periodic, TimerPeriodic, 20 * EFI_TIMER_TICKS_PER_MILLISECOND);
  gBS->SetTimer(awaited[1], TimerRelative, 210 * EFI_TIMER_TICKS_PER_MILLISECOND);
  size_t index = 0;
  CHECK(gBS->WaitForEvent(2, awaited, &index) == EFI_SUCCESS && index == 1);
  CHECK(ticks >= 2 && polls >= 2);
  CHECK(gBS->CheckEvent(awaited[1]) == EFI_NOT_READY);

  gBS->SetTimer(periodic, TimerCancel, 0);
  ticks = 0;
  gBS->Stall(50'000);
  CHECK(ticks == 0);
  gBS->SignalEvent(awaited[0]);
  CHECK(gBS->CheckEvent(awaited[0]) == EFI_SUCCESS);
  CHECK(gBS->CheckEvent(awaited[0]) == EFI_NOT_READY);
  for (EFI_EVENT event : {periodic, awaited[0], awaited[1]}) gBS->CloseEvent(event);
}

void CheckGroups() {
  int calls = 0;
  EFI_EVENT members[2] = {};
  for (EFI_EVENT& member : members) {
    gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &calls, &kFirstGuid, &member);
  }
  gBS->SignalEvent(members[0]);
  CHECK(calls == 2);
  for (EFI_EVENT member : members) gBS->CloseEvent(member);
}

void CheckNotifications() {
  int early = 0;
  int late = 0;
  int calls = 0;
  EFI_HANDLE handles[2] = {};
  InstallProtocol(handles[0], kFirstGuid, &early);
  EFI_EVENT event = NewEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &calls);
  void* registration = nullptr;
  REQUIRE(gBS->RegisterProtocolNotify(&kFirstGuid, event, &registration) == EFI_SUCCESS);
  CHECK(calls == 0);
  InstallProtocol(handles[1], kFirstGuid, &late);
  CHECK(calls == 1);

  void* found = nullptr;
  CHECK(gBS->LocateProtocol(&kFirstGuid, registration, &found) == EFI_SUCCESS && found == &early);
  CHECK(gBS->LocateProtocol(&kFirstGuid, registration, &found) == EFI_SUCCESS && found == &late);
  CHECK(gBS->LocateProtocol(&kFirstGuid, registration, &found) == EFI_NOT_FOUND);
  CHECK(gBS->ReinstallProtocolInterface(handles[1], &kFirstGuid, &late, &calls) == EFI_SUCCESS && calls == 2);

  const PoolArray<EFI_HANDLE> carriers = HandlesWith(kFirstGuid);
  CHECK(carriers.size() == 2 && carriers[0] == handles[0] && carriers[1] == handles[1]);
  gBS->CloseEvent(event);
  gBS->UninstallProtocolInterface(handles[0], &kFirstGuid, &early);
  gBS->UninstallProtocolInterface(handles[1], &kFirstGuid, &calls);
}

}  // namespace

void CheckMemory() {
  void* block = nullptr;
  CHECK(gBS->AllocatePool(EfiBootServicesData, 13, &block) == EFI_SUCCESS && AddressOf(block) % 8 == 0);
  gBS->SetMem(block, 9, '1');
  gBS->CopyMem(static_cast<char*>(block) + 1, "23456789", 8);
  uint32_t crc = 0;
  CHECK(gBS->CalculateCrc32(block, 9, &crc) == EFI_SUCCESS && crc == 0xCBF43926);
  CHECK(gBS->CalculateCrc32(block, 0, &crc) == EFI_INVALID_PARAMETER);
  CHECK(gBS->FreePool(block) == EFI_SUCCESS);

  EFI_PHYSICAL_ADDRESS pages = kBelow4GiB;
  REQUIRE(gBS->AllocatePages(AllocateMaxAddress, EfiRuntimeServicesData, 3, &pages) == EFI_SUCCESS);
  CHECK(pages % EFI_PAGE_SIZE == 0 && pages < kBelow4GiB);
  const EFI_MEMORY_DESCRIPTOR range = DescriptorOf(pages);
  CHECK(range.Type == EfiRuntimeServicesData && (range.Attribute & EFI_MEMORY_RUNTIME) != 0);
  CHECK(gBS->AllocatePages(AllocateAddress, EfiRuntimeServicesData, 1, &pages) == EFI_NOT_FOUND);
  CHECK(gBS->FreePages(pages, 3) == EFI_SUCCESS);
  CHECK(gBS->AllocatePages(AllocateAddress, EfiRuntimeServicesData, 1, &pages) == EFI_SUCCESS);
  gBS->FreePages(pages, 1);
}

void CheckEvents() {
  CheckPriorities();
  CheckTimers();
  CheckGroups();
}

void CheckProtocols() {
  int first = 0;
  int second = 0;
  EFI_HANDLE handle = nullptr;
  REQUIRE(gBS->InstallMultipleProtocolInterfaces(&handle, &kFirstGuid, &first, &kSecondGuid, &second, nullptr) ==
          EFI_SUCCESS);
  CHECK(InstallProtocol(handle, kFirstGuid, &second) == EFI_INVALID_PARAMETER);
  CHECK(HandleProtocol<int>(handle, kSecondGuid).ValueOr(nullptr) == &second);
  CHECK(HandleProtocol<int>(handle, gEfiLoadedImageProtocolGuid).Status() == EFI_UNSUPPORTED);

  void* opened = nullptr;
  CHECK(gBS->OpenProtocol(handle, &kFirstGuid, &opened, gImageHandle, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL) ==
        EFI_SUCCESS);
  CHECK(opened == &first && gBS->CloseProtocol(handle, &kFirstGuid, gImageHandle, nullptr) == EFI_SUCCESS);
  size_t size = 0;
  CHECK(gBS->LocateHandle(ByProtocol, &kFirstGuid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL &&
        size == sizeof handle);

  CHECK(gBS->UninstallProtocolInterface(handle, &kFirstGuid, &second) == EFI_NOT_FOUND);
  CHECK(gBS->UninstallMultipleProtocolInterfaces(handle, &kFirstGuid, &first, &kSecondGuid, &second, nullptr) ==
        EFI_SUCCESS);
  CHECK(gBS->LocateProtocol(&kFirstGuid, nullptr, &opened) == EFI_NOT_FOUND);
  CheckNotifications();

  const auto image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle, gEfiLoadedImageProtocolGuid);
  CHECK(image && (*image)->Revision == EFI_LOADED_IMAGE_PROTOCOL_REVISION && (*image)->SystemTable == gST);
  char notAnImage[512] = "plain text";
  CHECK(IsError(gBS->LoadImage(false, gImageHandle, nullptr, notAnImage, sizeof notAnImage, &handle)));
}

void CheckTablesAndTime() {
  CHECK(gST->Hdr.Signature == Signature("IBI SYST") && gST->Hdr.HeaderSize == sizeof *gST);
  CHECK(gBS->Hdr.Signature == Signature("BOOTSERV") && gBS->Hdr.HeaderSize == sizeof *gBS);
  CHECK(gRT->Hdr.Signature == Signature("RUNTSERV") && gRT->Hdr.HeaderSize == sizeof *gRT);

  int table = 0;
  CHECK(gBS->InstallConfigurationTable(&kFirstGuid, &table) == EFI_SUCCESS &&
        FindConfigurationTable(kFirstGuid) == &table);
  CHECK(gBS->InstallConfigurationTable(&kFirstGuid, nullptr) == EFI_SUCCESS && !FindConfigurationTable(kFirstGuid));
  CHECK(gBS->InstallConfigurationTable(&kFirstGuid, nullptr) == EFI_NOT_FOUND);

  EFI_TIME time = {2028, 2, 29, 13, 20, 0, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
  CHECK(gRT->SetTime(&time) == EFI_SUCCESS);
  time.Year = 2027;
  CHECK(gRT->SetTime(&time) == EFI_INVALID_PARAMETER);
  CHECK(gRT->GetTime(&time, nullptr) == EFI_SUCCESS);
  CHECK(time.Year == 2028 && time.Month == 2 && time.Day == 29 && time.Hour == 13 && time.Minute == 20);
}
