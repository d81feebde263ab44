// SETUP_OPTION_HELPER_PROTOCOL: the forms behind the dashboard, and a few "Setup" options by name.
#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/tune.h"
#include "record/memory_capabilities.h"
#include "setup_services/engine_link.h"
#include "setup_services/protocols.h"

namespace {

constexpr uint16_t kEasyForms[] = {10761, 10762, 10763, 10771, 10772, 10774, 10775, 10788};
constexpr uint16_t kPanelForms[] = {kStatusCardsFormId};
constexpr uint16_t kIdList[] = {2967, 2968, 2969, 2970, 2971, 2972};
constexpr SETUP_ID_COLOR_ENTRY kIdColors[] = {
    {0, 2664, {0x32, 0x32, 0x32, 0x50}}, {1, 2665, {0x23, 0x4B, 0x28, 0x3C}}, {2, 2666, {0x41, 0x28, 0x41, 0x64}}};

// Width codes 1 to 4 store the value's low byte, 16, 32 or all 64 bits.
enum SETUP_PRESET_WIDTH : uint8_t { SETUP_PRESET_U8 = 1, SETUP_PRESET_U16, SETUP_PRESET_U32, SETUP_PRESET_U64 };

struct SETUP_PRESET_ROW {
  uint32_t Offset;
  SETUP_PRESET_WIDTH Width;
  uint64_t Value;

  // 0 for a code that is none of the four, whose row is skipped.
  constexpr size_t Bytes() const {
    return Width >= SETUP_PRESET_U8 && Width <= SETUP_PRESET_U64 ? 1U << (Width - 1) : 0;
  }
};
// The board's presets are empty, so the codes are held to their widths here.
static_assert(SETUP_PRESET_ROW{0, SETUP_PRESET_U8, 0}.Bytes() == 1 &&
              SETUP_PRESET_ROW{0, SETUP_PRESET_U16, 0}.Bytes() == 2 &&
              SETUP_PRESET_ROW{0, SETUP_PRESET_U32, 0}.Bytes() == 4 &&
              SETUP_PRESET_ROW{0, SETUP_PRESET_U64, 0}.Bytes() == 8);
static_assert(SETUP_PRESET_ROW{}.Bytes() == 0 &&
              SETUP_PRESET_ROW{0, static_cast<SETUP_PRESET_WIDTH>(5), 0}.Bytes() == 0);

// This board's three presets change nothing.
constexpr std::span<const SETUP_PRESET_ROW> kPresets[3] = {};

EFI_STATUS AnswerForms(SETUP_FORM_LIST& list, std::span<const uint16_t> ids) {
  list.Count = ids.size();
  CopyMem(list.FormIds, ids.data(), ids.size_bytes());
  return EFI_SUCCESS;
}

template <typename Entry, size_t kCount>
EFI_STATUS AnswerList(uint8_t& count, Entry* entries, const Entry (&list)[kCount]) {
  count = kCount;
  CopyMem(entries, list, sizeof list);
  return EFI_SUCCESS;
}

// Gets or sets an option in the browser's copy of "Setup". Any other request only reads that copy. `prepare` runs
// after that read, while the engine is still held busy, and its failure ends the access.
template <typename Get, typename Set, typename Prepare>
EFI_STATUS AccessOption(SETUP_OPTION_OP op, const Get& get, const Set& set, const Prepare& prepare) {
  const BrowserAccess browser;
  SETUP_DATA setup{};
  size_t size = sizeof setup;
  RETURN_IF_ERROR(browser.Read(kSetupVariableName, gSetupVariableGuid, size, &setup));
  RETURN_IF_ERROR(prepare());
  if (op == SETUP_OPTION_GET) get(setup);
  if (op != SETUP_OPTION_SET) return EFI_SUCCESS;
  set(setup);
  return browser.Write(kSetupVariableName, gSetupVariableGuid, ByteView::At(&setup, size));
}

template <typename Get, typename Set>
EFI_STATUS AccessOption(SETUP_OPTION_OP op, const Get& get, const Set& set) {
  return AccessOption(op, get, set, [] { return EFI_SUCCESS; });
}

Result<MEMORY_PROFILE_STATE> MemoryState() {
  MEMORY_CAPABILITIES memory{};
  TRY(ReadVariableInto(kMemoryCapabilitiesVariableName, gSetupVariableGuid, MutableBytesOf(memory)));
  if (memory.HasPrimaryProfiles != 0)
    return memory.HasPrimaryProfiles == 1 ? MEMORY_PROFILES_PRIMARY : MEMORY_PROFILES_NONE;
  if (memory.HasSecondaryProfiles == 1) return MEMORY_PROFILES_SECONDARY;
  return memory.HasOtherProfiles == 1 ? MEMORY_PROFILES_OTHER : MEMORY_PROFILES_NONE;
}

// The memory option as the user sees it: 0 for automatic, then one index for each step.
struct OptionScale {
  uint16_t Base;
  uint16_t Step;

  uint16_t IndexOf(uint16_t value) const { return value == 0 || Step == 0 ? 0 : (value - Base) / Step + 1; }
  uint16_t ValueAt(uint16_t index) const { return index == 0 ? 0 : (index - 1U) * Step + Base; }
};

Result<OptionScale> MemoryOptionScale() {
  static constinit TUNE_OC_DATA_INTERFACE* ocData = nullptr;
  if (ocData == nullptr)
    ocData = TuneInterface<TUNE_OC_DATA_INTERFACE>(*TRY(LocateProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid)));
  if (ocData == nullptr) return Fail(EFI_UNSUPPORTED);

  TUNE_OC_MEMORY_BLOCK memory{};
  TUNE_OC_REQUEST request{.Block = TUNE_OC_BLOCK_MEMORY, .Key = 0, .Value = 0, .Reserved = 0, .Buffer = &memory};
  RETURN_IF_ERROR(ocData->GetBlock(ocData->Context, &request));
  return OptionScale{static_cast<uint16_t>(memory.Option.Min), static_cast<uint16_t>(memory.Option.Step)};
}

EFI_STATUS SetupOptGetEasyForms(SETUP_FORM_LIST* forms) {
  SetupSvcBindEngineData();
  return AnswerForms(*forms, kEasyForms);
}

EFI_STATUS SetupOptGetPanelForms(SETUP_FORM_LIST* forms) { return AnswerForms(*forms, kPanelForms); }

EFI_STATUS SetupOptGetIdList6(uint8_t* count, uint16_t* ids) { return AnswerList(*count, ids, kIdList); }

EFI_STATUS SetupOptGetIdColorList(uint8_t* count, SETUP_ID_COLOR_ENTRY* entries) {
  return AnswerList(*count, entries, kIdColors);
}

EFI_STATUS SetupOptAccessFlag456(const SETUP_OPTION_OP* op, uint8_t* enabled) {
  return AccessOption(
      *op, [&](const SETUP_DATA& setup) { *enabled = setup.SataRaid == SETUP_SATA_RAID_ON; },
      [&](SETUP_DATA& setup) { setup.SataRaid = *enabled == 1 ? SETUP_SATA_RAID_ON : SETUP_SATA_RAID_OFF; });
}

EFI_STATUS SetupOptApplyPreset(const SETUP_OPTION_OP* op, uint8_t* preset) {
  const auto apply = [&](SETUP_DATA& setup) {
    if (*preset >= std::size(kPresets)) return;
    for (const SETUP_PRESET_ROW& row : kPresets[*preset]) {
      const auto field = MutableBytesOf(setup).Slice(row.Offset, row.Bytes());
      if (row.Bytes() != 0 && field) CopyBytes(*field, BytesOf(row.Value).first(row.Bytes()));
    }
  };
  return AccessOption(*op, [&](const SETUP_DATA&) { *preset = 0; }, apply);
}

// The memory state is read after "Setup", within the same busy spell.
EFI_STATUS SetupOptMemoryProfile(const SETUP_OPTION_OP* op, uint8_t* state, uint8_t* profile) {
  MEMORY_PROFILE_STATE memoryState{};
  const auto readState = [&] {
    const Result<MEMORY_PROFILE_STATE> read = MemoryState();
    if (read) memoryState = *read;
    return read.Status();
  };
  const auto get = [&](const SETUP_DATA& setup) {
    *state = memoryState;
    *profile = setup.MemoryProfile;
  };
  return AccessOption(*op, get, [&](SETUP_DATA& setup) { setup.MemoryProfile = *profile; }, readState);
}

EFI_STATUS SetupOptMemoryOption(const SETUP_OPTION_OP* op, uint8_t* state, uint16_t* index) {
  const OptionScale scale = TRY(MemoryOptionScale());
  const MEMORY_PROFILE_STATE memoryState = TRY(MemoryState());
  const auto get = [&](const SETUP_DATA& setup) {
    *state = memoryState;
    *index = scale.IndexOf(setup.MemoryOption);
  };
  return AccessOption(*op, get, [&](SETUP_DATA& setup) { setup.MemoryOption = scale.ValueAt(*index); });
}

EFI_STATUS SetupOptReturnTwo(uint16_t* value) {
  *value = 2;
  return EFI_SUCCESS;
}

}  // namespace

constinit const SETUP_OPTION_HELPER_PROTOCOL kSetupOptionHelper = {
    .GetEasyForms = SetupOptGetEasyForms,
    .GetIdList6 = SetupOptGetIdList6,
    .GetPanelForms = SetupOptGetPanelForms,
    .AccessFlag456 = SetupOptAccessFlag456,
    .GetIdColorList = SetupOptGetIdColorList,
    .ApplyPreset = SetupOptApplyPreset,
    .MemoryProfile = SetupOptMemoryProfile,
    .MemoryOption = SetupOptMemoryOption,
    .ReturnTwo = SetupOptReturnTwo,
};
