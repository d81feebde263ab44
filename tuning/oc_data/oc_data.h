// What the files of the overclocking data part need of each other.
#pragma once

#include "protocol/tune.h"
#include "tuning/oc_data/fields.h"

struct TuneDriver;

// ---- Stored settings (import.cpp) ----

// Rebuilds the values in use of a definition block from "Setup", or from the defaults after a failed start.
EFI_STATUS TuneOcImportSetupBlock(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request);

// Makes the selected profile's and preset's figures the memory defaults, and hands their base clock to the clock part.
void TuneOcApplyProfile(TuneDriver& driver);

// ---- The processor (processor.cpp, measurement.cpp) ----

void TuneOcBuildProcessorRecords(OcStore& oc);
// Runs on each processor that the setting is to reach.
void TuneOcApplyProcessorItem(TuneDriver& driver, uint32_t key);
void TuneOcApplyModelOptions(const TuneDriver& driver);
void TuneOcFillCpuInfo(TuneDriver& driver, TUNE_OC_CPU_INFO& info);

// ---- The board controller (board_records.cpp) ----

void TuneOcSendBoardRecords(const TUNE_OC_BOARD_RECORD_BLOCK& writes);

// ---- Queries (query.cpp) ----

// A field's definition in one form, whichever kind of record holds it.
struct OcAttributes {
  uint32_t Flags;
  uint32_t Min;
  uint32_t Max;
  uint32_t Step;
  uint32_t Default;          // 0 for a field that can be automatic
  uint32_t DefinitionValue;  // what "automatic" then comes to
  DisplayFormat Format;

  bool Has(uint32_t flags) const { return (Flags & flags) != 0; }
};

Result<OcAttributes> TuneOcSelectForQuery(OcStore& oc, const OcField& field);

constexpr bool IsDefinitionBlock(TUNE_OC_BLOCK block) { return block <= TUNE_OC_BLOCK_EXTRA; }
