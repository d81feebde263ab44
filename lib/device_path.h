// Walking and joining device paths. A node too short to step over ends its path.
#pragma once

#include <string_view>

#include "lib/pool.h"
#include "uefi/device_path.h"

bool IsDevicePathEnd(const EFI_DEVICE_PATH_PROTOCOL* node);
const EFI_DEVICE_PATH_PROTOCOL* NextDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* node);

// The path's nodes without its end node; nothing for null.
ByteView DevicePathNodes(const EFI_DEVICE_PATH_PROTOCOL* path);

// The first node of that kind, or null.
const EFI_DEVICE_PATH_PROTOCOL* FindDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path, uint8_t type, uint8_t subType);

template <typename Node>
const Node* FindDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
  constexpr EFI_DEVICE_PATH_PROTOCOL kHeader = Node{}.Header;
  const auto* node = FindDevicePathNode(path, kHeader.Type, kHeader.SubType);
  return node != nullptr && node->Length >= sizeof(Node) ? reinterpret_cast<const Node*>(node) : nullptr;
}

// Null when the handle has no path.
EFI_DEVICE_PATH_PROTOCOL* DevicePathOf(EFI_HANDLE handle);

// A new path: the given one, which may be null, and then the nodes or the file.
Result<PoolPtr<EFI_DEVICE_PATH_PROTOCOL>> AppendDevicePathNodes(const EFI_DEVICE_PATH_PROTOCOL* path, ByteView nodes);
Result<PoolPtr<EFI_DEVICE_PATH_PROTOCOL>> AppendFilePath(const EFI_DEVICE_PATH_PROTOCOL* path,
                                                         std::u16string_view file);
