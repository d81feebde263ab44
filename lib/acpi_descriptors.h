// Lists of ACPI QWORD descriptors, in which PCI resources are asked for and granted.
#pragma once

#include "lib/pool.h"
#include "uefi/acpi.h"

// The descriptors before the end tag. A list carries no length, so the walk stops at the first thing that is neither.
inline Result<std::span<const ACPI_QWORD_DESCRIPTOR>> DescriptorsIn(const void* list) {
  const auto* first = static_cast<const ACPI_QWORD_DESCRIPTOR*>(list);
  for (size_t count = 0;; ++count) {
    const auto tag = LoadUnaligned<uint8_t>(first + count);
    if (tag == ACPI_END_TAG) return std::span(first, count);
    if (tag != ACPI_QWORD_DESCRIPTOR_TAG || first[count].Length != ACPI_QWORD_DESCRIPTOR_LENGTH)
      return Fail(EFI_INVALID_PARAMETER);
  }
}

// A new list in pool memory: room for that many descriptors, then the end tag.
inline Result<PoolPtr<ACPI_QWORD_DESCRIPTOR>> NewDescriptorList(size_t count) {
  void* list = AllocateZeroPool(count * sizeof(ACPI_QWORD_DESCRIPTOR) + sizeof(ACPI_END_DESCRIPTOR));
  if (list == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
  PoolPtr descriptors(static_cast<ACPI_QWORD_DESCRIPTOR*>(list));
  StoreUnaligned(descriptors.Get() + count, ACPI_END_DESCRIPTOR{});
  return descriptors;
}
