// The runtime driver's answers to nvram/store/environment.h.
#pragma once

// At the virtual address change.
void NvramRtConvertStatusCodePointer();
