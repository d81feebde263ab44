// Takes the tuning state over from the hand-over HOBs, and keeps them current for whoever reads them later.
// Both fail with EFI_UNSUPPORTED unless all five HOBs are there at their full length.
#pragma once

#include "protocol/tune.h"

struct TuneDriver;

EFI_STATUS TuneImportHobState(TuneDriver& driver);
// The voltage, clock and overclocking data parts have state to write.
EFI_STATUS TuneExportHobState(TuneDriver& driver, TUNE_INTERFACE_TYPE part);
