#include "lib/device_path.h"

#include "lib/protocols.h"
#include "lib/strings.h"

bool IsDevicePathEnd(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return node == nullptr || node->Length < sizeof *node ||
         (node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE);
}

const EFI_DEVICE_PATH_PROTOCOL* NextDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return PointerAt<const EFI_DEVICE_PATH_PROTOCOL>(AddressOf(node) + node->Length);
}

ByteView DevicePathNodes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const EFI_DEVICE_PATH_PROTOCOL* end = path;
  while (!IsDevicePathEnd(end)) end = NextDevicePathNode(end);
  return ByteView::At(path, AddressOf(end) - AddressOf(path));
}

const EFI_DEVICE_PATH_PROTOCOL* FindDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path, uint8_t type,
                                                   uint8_t subType) {
  for (const auto* node = path; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) {
    if (node->Type == type && node->SubType == subType) return node;
  }
  return nullptr;
}

EFI_DEVICE_PATH_PROTOCOL* DevicePathOf(EFI_HANDLE handle) {
  return HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, gEfiDevicePathProtocolGuid).ValueOr(nullptr);
}

Result<PoolPtr<EFI_DEVICE_PATH_PROTOCOL>> AppendDevicePathNodes(const EFI_DEVICE_PATH_PROTOCOL* path, ByteView nodes) {
  const ByteView head = DevicePathNodes(path);
  PoolBytes joined = TRY(PoolBytes::Allocate(head.size() + nodes.size() + sizeof END_DEVICE_PATH_NODE));
  uint8_t* at = joined.data();
  for (const ByteView part : {head, nodes, BytesOf(END_DEVICE_PATH_NODE)}) {
    CopyMem(at, part.data(), part.size());
    at += part.size();
  }
  return PoolPtr(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(joined.Release().data()));
}

Result<PoolPtr<EFI_DEVICE_PATH_PROTOCOL>> AppendFilePath(const EFI_DEVICE_PATH_PROTOCOL* path,
                                                         std::u16string_view file) {
  const size_t length = sizeof(EFI_DEVICE_PATH_PROTOCOL) + StrSize(file);
  if (length > UINT16_MAX) return Fail(EFI_INVALID_PARAMETER);
  const PoolBytes node = TRY(PoolBytes::Allocate(length));
  StoreUnaligned(node.data(),
                 EFI_DEVICE_PATH_PROTOCOL{MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, static_cast<uint16_t>(length)});
  CopyMem(node.data() + sizeof(EFI_DEVICE_PATH_PROTOCOL), file.data(), file.size() * sizeof(char16_t));
  return AppendDevicePathNodes(path, node.Bytes());
}
