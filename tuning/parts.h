// What the core and the query interface need of the parts whose state they do not look into.
#pragma once

#include <optional>

#include "protocol/tune.h"

struct TuneDriver;

// Each fills its part's slots and calls TuneAnnouncePart.
EFI_STATUS TuneQueryInit(TUNE_PROTOCOL* tune);
EFI_STATUS TuneOcDataInit(TUNE_PROTOCOL* tune);
EFI_STATUS TuneGuardInit(TUNE_PROTOCOL* tune);
EFI_STATUS TuneMonitorInit(TUNE_PROTOCOL* tune);

// Put in place after all parts have started, whether or not their own did.
EFI_STATUS TuneApplySensorVariable(TUNE_PROTOCOL* tune);
EFI_STATUS TunePublishTuningBlock(TUNE_PROTOCOL* tune);

// The overclocking data's side of the query interface. The item is the block that holds the key's field.
std::optional<uint32_t> TuneOcFindItem(TuneDriver& driver, uint32_t key);
EFI_STATUS TuneOcQuery(TuneDriver& driver, uint32_t item, TUNE_QUERY_REQUEST& request);
EFI_STATUS TuneOcListItems(TuneDriver& driver, TUNE_QUERY_REQUEST& listing);
