#include "fw_update/spi/part_table.h"

#include <algorithm>
#include <span>

namespace {

// --- Sizes ---

struct Capacity {
  uint8_t Code;
  uint32_t Size;
};

constexpr Capacity kUsualCapacities[] = {
    {0x10, 64 * KiB}, {0x11, 128 * KiB}, {0x12, 256 * KiB}, {0x13, 512 * KiB}, {0x14, 1 * MiB},   {0x15, 2 * MiB},
    {0x16, 4 * MiB},  {0x36, 4 * MiB},   {0x17, 8 * MiB},   {0x37, 8 * MiB},   {0x18, 16 * MiB},  {0x38, 16 * MiB},
    {0x19, 32 * MiB}, {0x39, 32 * MiB},  {0x1B, 128 * MiB}, {0x21, 128 * MiB}, {0x3B, 128 * MiB}, {0x22, 256 * MiB},
};
constexpr Capacity kEarlyCapacities[] = {
    {0x12, 512 * KiB}, {0x13, 1 * MiB}, {0x14, 2 * MiB},  {0x15, 4 * MiB},
    {0x46, 4 * MiB},   {0x16, 8 * MiB}, {0x17, 16 * MiB},
};
constexpr Capacity kSstCapacities[] = {
    {0x01, 2 * MiB}, {0x41, 2 * MiB},   {0x02, 4 * MiB},   {0x4A, 4 * MiB}, {0x43, 8 * MiB},
    {0x4B, 8 * MiB}, {0x8C, 256 * KiB}, {0x8D, 512 * KiB}, {0x8E, 1 * MiB},
};
constexpr Capacity kIntelCapacities[] = {
    {0x11, 2 * MiB}, {0x15, 2 * MiB}, {0x12, 4 * MiB}, {0x16, 4 * MiB}, {0x13, 8 * MiB}, {0x17, 8 * MiB},
};

// --- Opcodes ---

constexpr SPI_OPCODE_BLOCK kJedec = {};
constexpr SPI_OPCODE_BLOCK kSst25Vf = {.ReadId = 0x9F, .EnableWriteStatus = 0x50, .ProgramGranularity = 1};
constexpr SPI_OPCODE_BLOCK kSst25Lf = {.ReadId = 0x90, .EnableWriteStatus = 0x50, .ProgramGranularity = 1};
constexpr SPI_OPCODE_BLOCK kSectors64K = {.Erase4K = 0xD8, .SectorSize = 64 * KiB};
constexpr SPI_OPCODE_BLOCK kAtmel = {.EnableWriteStatus = 0x39};

// --- Parts ---

// The first row that has the key, and whose size lies in its limits, holds.
struct PartRow {
  std::string_view Name;
  uint16_t Keys[7];
  std::span<const Capacity> Capacities = kUsualCapacities;
  uint32_t FixedSize = 0;  // in place of the capacity code's
  SPI_OPCODE_BLOCK Opcodes = kJedec;
  uint32_t FromSize = 0;
  uint32_t UpToSize = UINT32_MAX;
};

// clang-format off
constexpr PartRow kSst25VfAndEsmtParts[] = {
    {.Name = "SST 25VF Series", .Keys = {0x25BF}, .Capacities = kSstCapacities,
     .Opcodes = {.ReadId = 0x9F, .EnableWriteStatus = 0x50}, .FromSize = 8 * MiB},
    {.Name = "SST 25VF Series", .Keys = {0x25BF}, .Capacities = kSstCapacities, .Opcodes = kSst25Vf},
    {.Name = "ESMT 25L T Series", .Keys = {0x208C}, .Opcodes = kSst25Vf},
    {.Name = "ESMT 25L B Series", .Keys = {0x218C}, .Opcodes = {.ReadId = 0x9F, .ProgramGranularity = 1}},
};

constexpr PartRow kSst25LfParts[] = {
    {.Name = "SST 25LF040", .Keys = {0x44BF}, .FixedSize = 512 * KiB, .Opcodes = kSst25Lf},
    {.Name = "SST 25LF080", .Keys = {0x80BF}, .FixedSize = 1 * MiB, .Opcodes = kSst25Lf},
};

constexpr PartRow kJedecParts[] = {
    {.Name = "Cypress 25FS-S Series", .Keys = {0x0201}, .Capacities = kEarlyCapacities,
     .Opcodes = {.Erase4K = 0xD8, .Erase64K = kSpiNoErase64K, .SectorSize = 256 * KiB}, .FromSize = 64 * MiB},
    {.Name = "Spansion 25FL Series", .Keys = {0x0201}, .Capacities = kEarlyCapacities, .Opcodes = kSectors64K},
    {.Name = "Spansion 25FL(P) Series", .Keys = {0x2001}, .Opcodes = kSectors64K},
    {.Name = "EON 25P Series", .Keys = {0x201C}, .Opcodes = kSectors64K},
    {.Name = "STM/Micron/Numonyx 25P Series", .Keys = {0x2020},
     .Opcodes = {.Erase4K = 0xD8, .SectorSize = 256 * KiB}, .FromSize = 16 * MiB, .UpToSize = 16 * MiB},
    {.Name = "STM/Micron/Numonyx 25P Series", .Keys = {0x2020}, .Opcodes = kSectors64K},
    {.Name = "STM/Numonyx 25PE Series", .Keys = {0x8020}, .Opcodes = {.Erase4K = 0xDB, .SectorSize = 256}},
    {.Name = "PMC 25LV/LQ Series", .Keys = {0x9D7F}, .Capacities = kEarlyCapacities, .Opcodes = {.Erase4K = 0xD7}},
    {.Name = "Intel/Numonyx 25F160/320", .Keys = {0x8989}, .Capacities = kIntelCapacities, .Opcodes = kSectors64K},
    {.Name = "AMIC 25L Series", .Keys = {0x377F}, .Capacities = kEarlyCapacities},
    {.Name = "SST 26VF Series", .Keys = {0x26BF}, .Capacities = kSstCapacities},
    {.Name = "ADESTO AT25SF641", .Keys = {0x321F}, .FixedSize = 8 * MiB},
    {.Name = "ADESTO AT25SL641", .Keys = {0x431F}, .FixedSize = 8 * MiB},
    {.Name = "ADESTO AT25SL128A", .Keys = {0x421F}, .FixedSize = 16 * MiB},
    {.Name = "ATMEL 26DF041/25DF041", .Keys = {0x441F}, .FixedSize = 512 * KiB,
     .Opcodes = {.Erase64K = kSpiNoErase64K, .EnableWriteStatus = 0x39}},
    {.Name = "ATMEL 26DF081/25DF081", .Keys = {0x451F}, .FixedSize = 1 * MiB, .Opcodes = kAtmel},
    {.Name = "ATMEL 26DF161/25DQ161", .Keys = {0x461F, 0x861F}, .FixedSize = 2 * MiB, .Opcodes = kAtmel},
    {.Name = "ATMEL 26DF321/25DF321", .Keys = {0x471F}, .FixedSize = 4 * MiB, .Opcodes = kAtmel},
    {.Name = "ATMEL 26DF641/25DF641", .Keys = {0x481F}, .FixedSize = 8 * MiB, .Opcodes = kAtmel},

    {"AMIC 25L/LQ Series", {0x3037, 0x4037}},
    {"BoyaMicro 25FQ Series", {0x6068}},
    {"EON 25F/Q/S/QH/SX Series", {0x301C, 0x311C, 0x381C, 0x701C, 0x781C}},
    {"ESMT 25L QA/PA Series", {0x408C, 0x418C}},
    {"FIDELIX 25M Series", {0x43F8}},
    {"FIDELIX 25Q Series", {0x32F8}},
    {"Fudan FM25Q Series", {0x40A1}},
    {"Fudan FM25W Series", {0x28A1}},
    {"GigaDevice 25B Series", {0x47C8}},
    {"GigaDevice 25LB Series", {0x67C8}},
    {"GigaDevice 25Q Series", {0x40C8, 0x60C8}},
    {"GigaDevice 55WR Series", {0x65C8}},
    {"ISSI 25LP Series", {0x609D}},
    {"ISSI 25WP Series", {0x709D}},
    {"Micron/Numonyx 25Q Series", {0xBA20, 0xBB20}},
    {"MXIC 25L/U Series", {0x20C2, 0x24C2, 0x25C2, 0x5EC2}},
    {"MXIC 25R Series", {0x28C2}},
    {"MXIC 77L/77U Series", {0x75C2, 0x76C2}},
    {"PUYA 25Q/R/F Series", {0x2085, 0x2385, 0x6385, 0x6585}},
    {"Spansion 25FL(K) Series", {0x4001}},
    {"Spansion 25FL(L) Series", {0x6001}},
    {"STM/Micron/Numonyx 25PF/PX Series", {0x7020, 0x7120}},
    {"Winbond 25X/Q Series", {0x30EF, 0x40EF, 0x50EF, 0x60EF, 0x70EF, 0x71EF, 0x80EF}},
    {"Winbond 77Q Series", {0x8AEF}},
    {"XMC 25QH Series", {0x4020, 0x6020}},
    {"XMC 25QU Series", {0x3820, 0x4120, 0x5020}},
    {"XMC 25RH Series", {0x4320}},
    {"XMC 25RU Series", {0x4420}},
    {"XTX 25F Series", {0x400B}},
    {"XTX 25Q Series", {0x600B}},
};
// clang-format on

// What a chipset that shares its flash answers in the part's place; three of its bytes are received.
constexpr uint32_t kSharedFlashId = Signature("ISAF") & 0xFFFFFF;

// --- Protection ---

enum Maker : uint8_t { kMakerAtmel = 0x1F, kMakerIssi = 0x9D, kMakerSst = 0xBF };

constexpr uint8_t kUsualProtectionMask = 0x1C;
constexpr uint8_t kAtmelProtectionMask = 0x0C;

struct ProtectionRow {
  uint16_t Keys[4];
  uint8_t Mask;
  uint32_t FromSize = 0;
};

constexpr ProtectionRow kWideProtections[] = {
    {.Keys = {0x3820, 0x4320, 0x6020, 0x7020}, .Mask = 0x3C},
    {.Keys = {0x5020}, .Mask = 0x3C, .FromSize = 8 * MiB},
    {.Keys = {0x609D, 0x709D}, .Mask = 0x3C},
    {.Keys = {0x20C2}, .Mask = 0x3C, .FromSize = 4 * MiB},
    {.Keys = {0x24C2, 0x25C2, 0x28C2, 0x75C2}, .Mask = 0x3C},
    {.Keys = {0x40C8, 0x60C8, 0x67C8}, .Mask = 0x7C},
    {.Keys = {0x40EF, 0x60EF, 0x70EF, 0x80EF}, .Mask = 0x3C, .FromSize = 32 * MiB},
};

// Unused places in a list hold 0.
bool HasKey(std::span<const uint16_t> keys, JedecId id) {
  return id.Key() != 0 && std::ranges::count(keys, id.Key()) != 0;
}

uint32_t SizeOf(const PartRow& row, JedecId id) {
  if (row.FixedSize != 0) return row.FixedSize;
  const auto capacity = std::ranges::find(row.Capacities, id.CapacityCode(), &Capacity::Code);
  return capacity != row.Capacities.end() ? capacity->Size : kSpiDefaultPartSize;
}

std::optional<SpiPartModel> Lookup(std::span<const PartRow> rows, JedecId id) {
  for (const PartRow& row : rows) {
    const uint32_t size = SizeOf(row, id);
    if (HasKey(row.Keys, id) && size >= row.FromSize && size <= row.UpToSize) {
      return SpiPartModel{row.Name, id, size, row.Opcodes};
    }
  }
  return std::nullopt;
}

std::optional<SpiPartModel> SpiIdentifySst25VfEsmt(JedecId id) { return Lookup(kSst25VfAndEsmtParts, id); }
std::optional<SpiPartModel> SpiIdentifySst25Lf(JedecId id) { return Lookup(kSst25LfParts, id); }

std::optional<SpiPartModel> SpiIdentifyJedec(JedecId id) {
  if (id.Value == kSharedFlashId) return SpiPartModel{"Intel SAF mode", id, kSpiDefaultPartSize, kJedec};
  return Lookup(kJedecParts, id);
}

}  // namespace

constinit const SpiPartFamily kSpiPartFamilies[] = {
    {.ReadIdOpcode = kSst25Vf.ReadId, .Recognise = SpiIdentifySst25VfEsmt, .SetsAddressMode = true},
    {.ReadIdOpcode = kJedec.ReadId, .Recognise = SpiIdentifyJedec, .SetsAddressMode = true},
    {.ReadIdOpcode = kSst25Lf.ReadId, .Recognise = SpiIdentifySst25Lf, .SetsAddressMode = false},
};

uint8_t SpiProtectionMask(const SpiPartModel& part) {
  if (part.Id.Maker() == kMakerAtmel) return kAtmelProtectionMask;
  for (const ProtectionRow& row : kWideProtections) {
    if (HasKey(row.Keys, part.Id) && part.Size >= row.FromSize) return row.Mask;
  }
  return kUsualProtectionMask;
}

bool SpiUsesEnableWriteStatus(const SpiPartModel& part) {
  return part.Id.Maker() == kMakerSst && part.Opcodes.EnableWriteStatus != 0;
}

uint8_t SpiLeave4ByteModeOpcode(JedecId id) {
  constexpr uint16_t kKeysLikeIssi[] = {0x6020, 0x7020};
  constexpr uint8_t kLeave4ByteModeIssi = 0x29;
  constexpr uint8_t kLeave4ByteMode = 0xE9;
  return id.Maker() == kMakerIssi || HasKey(kKeysLikeIssi, id) ? kLeave4ByteModeIssi : kLeave4ByteMode;
}
