#include "nvram/policy/var_check.h"

#include "nvram/services/request.h"

namespace {

constexpr size_t kMaxNameLength = 63;

struct PropertyEntry {
  EFI_GUID Guid;
  char16_t Name[kMaxNameLength + 1];
  VAR_CHECK_VARIABLE_PROPERTY Property;
};

struct Registry {
  EFI_SET_VARIABLE Handlers[8];
  size_t HandlerCount;
  PropertyEntry Properties[64];
  size_t PropertyCount;
  bool EndOfDxe;
};

Registry gRegistry;

PropertyEntry* FindProperty(std::u16string_view name, const EFI_GUID& guid) {
  for (PropertyEntry& entry : std::span(gRegistry.Properties, gRegistry.PropertyCount)) {
    if (entry.Guid == guid && name == entry.Name) return &entry;
  }
  return nullptr;
}

EFI_STATUS CheckProperty(const VAR_CHECK_VARIABLE_PROPERTY& property, const SetVariableRequest& request,
                         VAR_CHECK_REQUEST_SOURCE source) {
  if (source != VarCheckFromTrusted && (property.Property & VAR_CHECK_VARIABLE_PROPERTY_READ_ONLY)) {
    return EFI_WRITE_PROTECTED;
  }
  if (!request.IsWrite()) return EFI_SUCCESS;
  const bool attributesFit = property.Attributes == 0 || property.Attributes == request.Attributes;
  const bool sizeFits = request.DataSize >= property.MinSize && request.DataSize <= property.MaxSize;
  return attributesFit && sizeFits ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

bool AreArgumentsValid(const char16_t* name, const EFI_GUID* guid, const VAR_CHECK_VARIABLE_PROPERTY* property) {
  return name != nullptr && name[0] != u'\0' && guid != nullptr && property != nullptr;
}

}  // namespace

EFI_STATUS VarCheckLibSetVariableCheck(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                       const void* data, VAR_CHECK_REQUEST_SOURCE source) {
  if (!gRegistry.EndOfDxe) return EFI_NOT_READY;
  if (const PropertyEntry* entry = FindProperty(name, *guid)) {
    RETURN_IF_ERROR(CheckProperty(entry->Property, {name, guid, attributes, dataSize, data}, source));
  }
  for (const EFI_SET_VARIABLE handler : std::span(gRegistry.Handlers, gRegistry.HandlerCount)) {
    RETURN_IF_ERROR(handler(name, guid, attributes, dataSize, data));
  }
  return EFI_SUCCESS;
}

EFI_STATUS VarCheckLibRegisterSetVariableCheckHandler(EFI_SET_VARIABLE handler) {
  if (handler == nullptr) return EFI_INVALID_PARAMETER;
  if (gRegistry.EndOfDxe) return EFI_ACCESS_DENIED;
  if (gRegistry.HandlerCount == std::size(gRegistry.Handlers)) return EFI_OUT_OF_RESOURCES;
  gRegistry.Handlers[gRegistry.HandlerCount++] = handler;
  return EFI_SUCCESS;
}

EFI_STATUS VarCheckLibVariablePropertySet(const char16_t* name, const EFI_GUID* guid,
                                          const VAR_CHECK_VARIABLE_PROPERTY* property) {
  if (!AreArgumentsValid(name, guid, property) || property->Revision != VAR_CHECK_VARIABLE_PROPERTY_REVISION) {
    return EFI_INVALID_PARAMETER;
  }
  if (gRegistry.EndOfDxe) return EFI_ACCESS_DENIED;

  PropertyEntry* entry = FindProperty(name, *guid);
  if (entry == nullptr) {
    const VariableName text = name;
    if (text.Length() > kMaxNameLength || gRegistry.PropertyCount == std::size(gRegistry.Properties)) {
      return EFI_OUT_OF_RESOURCES;
    }
    entry = &gRegistry.Properties[gRegistry.PropertyCount++];
    entry->Guid = *guid;
    text.CopyTo(entry->Name);
  }
  entry->Property = *property;
  return EFI_SUCCESS;
}

EFI_STATUS VarCheckLibVariablePropertyGet(const char16_t* name, const EFI_GUID* guid,
                                          VAR_CHECK_VARIABLE_PROPERTY* property) {
  if (!AreArgumentsValid(name, guid, property)) return EFI_INVALID_PARAMETER;
  const PropertyEntry* entry = FindProperty(name, *guid);
  if (entry == nullptr) return EFI_NOT_FOUND;
  *property = entry->Property;
  return EFI_SUCCESS;
}

void VarCheckLibInitialize() { ZeroMem(&gRegistry, sizeof(gRegistry)); }

void VarCheckLibInitializeAtEndOfDxe() { gRegistry.EndOfDxe = true; }
