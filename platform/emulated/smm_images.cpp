#include "platform/emulated/smm_images.h"

#include <algorithm>

#include "lib/device_path.h"
#include "lib/pool.h"
#include "lib/protocols.h"
#include "platform/emulated/stick.h"
#include "uefi/loaded_image.h"

namespace smm_images {
namespace {

// The modules that register SMI handlers, and the SMM core that enters them.
constexpr std::string_view kSmmImages[] = {"SmmCore", "NvramSmmDriver", "FlashUpdateHandlers", "ProcessorOptions"};

// The parts of a PE32+ image that loading it needs.
constexpr uint16_t kDosSignature = Signature("MZ");
constexpr uint32_t kPeSignature = Signature("PE\0\0");
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint16_t kMachineX64 = 0x8664;
constexpr uint32_t kBaseRelocationDirectory = 5;
constexpr uint16_t kRelocationPadding = 0;  // IMAGE_REL_BASED_ABSOLUTE
constexpr uint16_t kRelocationDir64 = 10;   // IMAGE_REL_BASED_DIR64

struct [[gnu::packed]] DOS_HEADER {
  uint16_t Magic;
  uint8_t Unused[58];
  uint32_t NewHeaderOffset;
};
static_assert(sizeof(DOS_HEADER) == 64);

struct [[gnu::packed]] DATA_DIRECTORY {
  uint32_t VirtualAddress;
  uint32_t Size;
};

struct [[gnu::packed]] PE_HEADERS {
  uint32_t Signature;
  // The file header
  uint16_t Machine;
  uint16_t NumberOfSections;
  uint32_t TimeDateStamp;
  uint32_t PointerToSymbolTable;
  uint32_t NumberOfSymbols;
  uint16_t SizeOfOptionalHeader;
  uint16_t Characteristics;
  // The optional header, PE32+
  uint16_t Magic;
  uint8_t LinkerVersion[2];
  uint32_t SizeOfCode;
  uint32_t SizeOfInitializedData;
  uint32_t SizeOfUninitializedData;
  uint32_t AddressOfEntryPoint;
  uint32_t BaseOfCode;
  uint64_t ImageBase;
  uint32_t SectionAlignment;
  uint32_t FileAlignment;
  uint16_t Versions[6];
  uint32_t Win32VersionValue;
  uint32_t SizeOfImage;
  uint32_t SizeOfHeaders;
  uint32_t CheckSum;
  uint16_t Subsystem;
  uint16_t DllCharacteristics;
  uint64_t StackAndHeapSizes[4];
  uint32_t LoaderFlags;
  uint32_t NumberOfRvaAndSizes;
  DATA_DIRECTORY DataDirectory[16];
};
static_assert(sizeof(PE_HEADERS) == 4 + 20 + 240);
constexpr size_t kOptionalHeaderOffset = offsetof(PE_HEADERS, Magic);

struct [[gnu::packed]] SECTION_HEADER {
  char Name[8];
  uint32_t VirtualSize;
  uint32_t VirtualAddress;
  uint32_t SizeOfRawData;
  uint32_t PointerToRawData;
  uint32_t PointerToRelocations;
  uint32_t PointerToLinenumbers;
  uint16_t NumberOfRelocations;
  uint16_t NumberOfLinenumbers;
  uint32_t Characteristics;
};
static_assert(sizeof(SECTION_HEADER) == 40);

struct [[gnu::packed]] RELOCATION_BLOCK {
  uint32_t PageAddress;
  uint32_t BlockSize;  // with this header
};

constexpr uint16_t RelocationType(uint16_t entry) { return entry >> 12; }
constexpr uint16_t RelocationOffset(uint16_t entry) { return entry & 0xFFF; }

struct LoadedFile {
  MutableByteView Pages;
  uint32_t EntryPoint;
};

Result<const PE_HEADERS*> HeadersOf(ByteView file) {
  const DOS_HEADER* dos = TRY(file.As<DOS_HEADER>());
  if (dos->Magic != kDosSignature) return Fail(EFI_UNSUPPORTED);
  const ByteView rest = TRY(file.From(dos->NewHeaderOffset));
  const PE_HEADERS* headers = TRY(rest.As<PE_HEADERS>());
  if (headers->Signature != kPeSignature || headers->Machine != kMachineX64 || headers->Magic != kPe32PlusMagic ||
      headers->SectionAlignment % EFI_PAGE_SIZE != 0 || headers->NumberOfRvaAndSizes <= kBaseRelocationDirectory ||
      headers->SizeOfHeaders > file.size() || headers->SizeOfHeaders > headers->SizeOfImage) {
    return Fail(EFI_UNSUPPORTED);
  }
  return headers;
}

// Every 64-bit address in the image moves by the distance between where it was linked and where it lies.
EFI_STATUS Relocate(MutableByteView image, const PE_HEADERS& headers) {
  const DATA_DIRECTORY& directory = headers.DataDirectory[kBaseRelocationDirectory];
  const uint64_t delta = AddressOf(image.data()) - headers.ImageBase;
  ByteView blocks = TRY(image.Slice(directory.VirtualAddress, directory.Size));
  while (!blocks.empty()) {
    const RELOCATION_BLOCK block = TRY(blocks.Load<RELOCATION_BLOCK>());
    if (block.BlockSize < sizeof(block)) return EFI_LOAD_ERROR;
    const ByteView entries = TRY(blocks.Slice(sizeof(block), block.BlockSize - sizeof(block)));
    for (size_t at = 0; at + sizeof(uint16_t) <= entries.size(); at += sizeof(uint16_t)) {
      const uint16_t entry = TRY(entries.Load<uint16_t>(at));
      if (RelocationType(entry) == kRelocationPadding) continue;
      if (RelocationType(entry) != kRelocationDir64) return EFI_UNSUPPORTED;
      const size_t offset = size_t{block.PageAddress} + RelocationOffset(entry);
      RETURN_IF_ERROR(image.Store(offset, TRY(image.Load<uint64_t>(offset)) + delta));
    }
    blocks = TRY(blocks.From(block.BlockSize));
  }
  return EFI_SUCCESS;
}

Result<LoadedFile> Place(ByteView file) {
  const PE_HEADERS* headers = TRY(HeadersOf(file));
  const ByteView table = TRY(
      file.Slice(AddressOf(headers) - AddressOf(file.data()) + kOptionalHeaderOffset + headers->SizeOfOptionalHeader,
                 size_t{headers->NumberOfSections} * sizeof(SECTION_HEADER)));
  MutableByteView image = TRY(AllocatePages(headers->SizeOfImage, EfiRuntimeServicesCode)).first(headers->SizeOfImage);
  auto giveBack = ScopeExit([&image] {
    if (!image.empty()) FreePages(image);
  });
  CopyBytes(image, file.first(headers->SizeOfHeaders));
  for (size_t at = 0; at < table.size(); at += sizeof(SECTION_HEADER)) {
    const SECTION_HEADER section = TRY(table.Load<SECTION_HEADER>(at));
    const size_t stored = std::min(section.SizeOfRawData, section.VirtualSize);
    const MutableByteView place = TRY(image.Slice(section.VirtualAddress, section.VirtualSize));
    CopyBytes(place, TRY(file.Slice(section.PointerToRawData, stored)));
  }
  RETURN_IF_ERROR(Relocate(image, *headers));
  if (headers->AddressOfEntryPoint >= image.size()) return Fail(EFI_LOAD_ERROR);
  return LoadedFile{.Pages = std::exchange(image, {}), .EntryPoint = headers->AddressOfEntryPoint};
}

}  // namespace

bool IsSmmImage(std::string_view name) { return std::ranges::find(kSmmImages, name) != std::end(kSmmImages); }

EFI_STATUS Start(EFI_HANDLE device, std::u16string_view name, const char16_t* file) {
  const PoolBytes bytes = TRY(stick::Read(file));
  const LoadedFile loaded = TRY(Place(bytes.Bytes()));
  PoolPtr path = TRY(AppendFilePath(DevicePathOf(device), file));
  PoolPtr image = TRY(PoolPtr<EFI_LOADED_IMAGE_PROTOCOL>::Allocate());
  *image = {.Revision = EFI_LOADED_IMAGE_PROTOCOL_REVISION,
            .ParentHandle = gImageHandle,
            .SystemTable = gST,
            .DeviceHandle = device,
            .FilePath = path.Get(),
            .ImageBase = loaded.Pages.data(),
            .ImageSize = loaded.Pages.size(),
            .ImageCodeType = EfiRuntimeServicesCode,
            .ImageDataType = EfiRuntimeServicesData};
  EFI_HANDLE handle = nullptr;
  if (const EFI_STATUS status = InstallProtocol(handle, gEfiLoadedImageProtocolGuid, image.Get()); IsError(status)) {
    FreePages(loaded.Pages);
    return status;
  }
  stick::Say(u"Launcher: %s at %p", name, loaded.Pages.data());
  const auto entry =
      PointerAt<EFI_STATUS(EFI_HANDLE, EFI_SYSTEM_TABLE*)>(AddressOf(loaded.Pages.data()) + loaded.EntryPoint);
  const EFI_STATUS status = entry(handle, gST);
  if (IsError(status)) {
    gBS->UninstallProtocolInterface(handle, &gEfiLoadedImageProtocolGuid, image.Get());
    FreePages(loaded.Pages);
    return status;
  }
  (void)path.Release();  // the image's record of where it came from, for as long as it runs
  (void)image.Release();
  return EFI_SUCCESS;
}

}  // namespace smm_images
