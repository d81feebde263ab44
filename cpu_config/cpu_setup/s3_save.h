// Keeps what the processors lose in suspend-to-RAM, for the resume path to restore.
#pragma once

#include "record/cpu_records.h"

// Fills the page, which lies below 4 GB, and publishes its address. Publishes nothing when there are more processors
// than the page holds, or one of them does not answer.
EFI_STATUS CpuSaveS3State(CPU_S3_RESUME_PAGE& page, size_t processorCount);
