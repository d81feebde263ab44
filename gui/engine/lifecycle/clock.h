// The clock behind every timeout of the graphical setup, counted from the ACPI PM timer.
#pragma once

#include <cstdint>

#include "uefi/base.h"

// Time since some moment before GuiInitialize. Each call costs one port read.
uint64_t GetMicroseconds();
uint64_t GetMilliseconds();

// Makes the loop's wait event fire `microseconds` from now, and at that period afterwards.
void ClockArmWaitEvent(uint64_t microseconds);

// Counts from 0 on the timer with that I/O port and width in bits. Creates the loop's wait event, and the periodic
// tick that keeps the counter from wrapping unseen.
EFI_STATUS ClockStart(uint16_t port, uint8_t width);
void ClockStop();
EFI_EVENT ClockWaitEvent();
