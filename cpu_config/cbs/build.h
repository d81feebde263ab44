// What tells the two builds of the driver apart: names, sizes, layouts, tables and the board mapper.
#pragma once

#include <span>

#include "cpu_config/cbs/option_fields.h"

// 0x78 in a match column matches anything; a row whose combo value is CBS_COMBO_END ends a table.
inline constexpr uint8_t CBS_COMBO_ANY = 0x78;
inline constexpr uint8_t CBS_COMBO_END = 0xFE;

struct CBS_COMBO_ROW {
  uint16_t Family;
  uint8_t ExtendedModel;
  uint8_t BaseModel;
  uint8_t Stepping;
  uint8_t PackageType;
  uint8_t Lpddr5;  // CBS_COMBO_ANY in the build that does not ask
  uint8_t ComboValue;
};

struct CBS_LINK_ITEM {
  uint16_t Item;
  uint16_t Prompt;  // string id of the question's prompt
};

// The board setup's link keys, which lead into the option forms.
enum CBS_LINK : uint16_t {
  CBS_LINK_DDR_POWER = 0x2690,
  CBS_LINK_DDR_SECURITY = 0x2691,
  CBS_LINK_DDR_FEATURES = 0x2692,
  CBS_LINK_SOC_MISCELLANEOUS = 0x2693,
  CBS_LINK_CPU_COMMON = 0x2694,
  CBS_LINK_SMU_COMMON = 0x2695,
  CBS_LINK_NBIO_COMMON = 0x2696,
};

struct CBS_LINK_KEY {
  uint16_t Key;
  uint16_t FormId;
  CBS_LINK_ITEM Items[3];  // Item 0 ends the list
};

// The processor signatures under CBS_SIGNATURE_MASK that the builds serve.
inline constexpr uint32_t CBS_SIGNATURE_MASK = 0x0FFF0F00;
inline constexpr uint32_t CBS_SIGNATURE_FAMILY19_MODEL6X = 0xA60F00;
inline constexpr uint32_t CBS_SIGNATURE_FAMILY1A_MODEL4X = 0xB40F00;
inline constexpr uint32_t CBS_SIGNATURE_FAMILY19_MODEL7X = 0xA70F00;
// A processor for which nothing is sent to SMM.
inline constexpr uint32_t CBS_SIGNATURE_FAMILY19_MODEL6X_EARLY = 0x660F00;

struct DramVoltagesKept;  // mapper.h

struct CbsBuild {
  const char16_t* CbsVariable;
  size_t RecordSize;
  const char16_t* AodVariable;
  size_t AodFieldsEnd;  // a stored AOD record must reach this far
  const FieldMap<CbsField>& CbsFields;
  const TimingMap& Timings;
  const FieldMap<AodField>& AodFields;
  std::span<const CBS_COMBO_ROW> Combos;
  std::span<const CBS_LINK_KEY> LinkKeys;
  bool (*Serves)();
  void (*WriteDefaults)(MutableByteView record);
  void (*AfterDefaults)(CbsRecord& cbs);  // only when the defaults are loaded on request
  bool (*ReadsMemoryType)();              // the LPDDR5 column, null in the build that has none
  bool DetectsX3d;
  void (*Map)(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& kept);
  bool AppliesCoreMode;
};

// Each build defines its own.
extern const CbsBuild kCbsBuild;

bool CbsIsCpuFamily(uint32_t signature);
