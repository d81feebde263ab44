// The clock behind every timeout of the graphical setup, counted from the ACPI PM timer.
#pragma once

#include <cstdint>

#include "uefi/base.h"

// Time since GuiInitialize. Each call costs one port read.
uint64_t GetMicroseconds();
uint64_t GetMilliseconds();

// Makes the loop's wait event fire `microseconds` from now, and at that period afterwards.
void ClockArmWaitEvent(uint64_t microseconds);

// Selects the timer, by I/O port and counter width in bits, and restarts the count at 0.
void ClockReset(uint16_t port, uint8_t width);

// Creates the loop's wait event, and the periodic tick that keeps the counter from wrapping unseen.
EFI_STATUS ClockStart();
void ClockStop();
EFI_EVENT ClockWaitEvent();
