#include "gui/engine/window/class_registry.h"

#include "gui/engine/util/memory.h"
#include "lib/result.h"

namespace {

constexpr uint32_t kGrowthStep = 256;
constexpr uint16_t kFirstUseClasses = GUI_CLASS_SCROLL_THUMB;

struct ClassTable {
  GUI_CLASS_RECORD* Records;
  uint32_t Capacity;
  uint16_t Count;
  uint16_t DynamicIds[GUI_CLASS_DYNAMIC_END - GUI_CLASS_FIRST_DYNAMIC];  // by name; 0 until registered
};
constinit ClassTable gTable = {};

// Parts hold pointers, so every one of them begins at a multiple of 8.
constexpr uint32_t PartSize(uint16_t bytes) { return (bytes + 7U) / 8 * 8; }

const WindowClass* FindBuiltin(uint16_t id) {
  for (const WindowClass* definition : BuiltinWindowClasses()) {
    if (definition->Id == id) return definition;
  }
  return nullptr;
}

void RegisterNamedDynamicClass(uint16_t name) {
  if (const WindowClass* definition = FindBuiltin(name)) {
    WndRegisterDynamicClass(definition->Procedure, definition->Base, definition->StateSize,
                            &gTable.DynamicIds[name - GUI_CLASS_FIRST_DYNAMIC]);
  }
}

// Turns the name of a dynamic class into its id. One that is not registered stays as it is, beyond the table.
uint16_t Resolve(uint16_t classId) {
  if (classId < GUI_CLASS_FIRST_DYNAMIC || classId >= GUI_CLASS_DYNAMIC_END) return classId;
  const uint16_t& id = gTable.DynamicIds[classId - GUI_CLASS_FIRST_DYNAMIC];
  if (id == 0 && classId >= kFirstUseClasses) RegisterNamedDynamicClass(classId);
  return id != 0 ? id : classId;
}

// Null for a free id.
const GUI_CLASS_RECORD* Lookup(uint16_t classId) {
  const uint16_t id = Resolve(classId);
  return id < gTable.Count && gTable.Records[id].Procedure != nullptr ? &gTable.Records[id] : nullptr;
}

bool DerivesFrom(uint16_t classId, uint16_t ancestor) {
  for (uint16_t base = WndGetBaseClass(classId); base != GUI_CLASS_NONE; base = WndGetBaseClass(base)) {
    if (base == ancestor) return true;
  }
  return false;
}

bool DerivedClassesFit(uint16_t ancestor, uint32_t extraBytes) {
  for (uint16_t id = 0; id < gTable.Count; ++id) {
    if (DerivesFrom(id, ancestor) && WndGetClassPrivateSize(id) + extraBytes > GUI_PRIVATE_AREA_SIZE) return false;
  }
  return true;
}

// Hands the classes derived from `from` over to `to`, and moves their parts, and their descendants', by `shift`.
void Rebase(uint16_t from, uint16_t to, int32_t shift) {
  for (uint16_t id = 0; id < gTable.Count; ++id) {
    GUI_CLASS_RECORD& record = gTable.Records[id];
    if (id != to && DerivesFrom(id, from)) record.PartOffset = static_cast<uint16_t>(record.PartOffset + shift);
  }
  for (uint16_t id = 0; id < gTable.Count; ++id) {
    if (id != to && WndGetBaseClass(id) == from) gTable.Records[id].Base = to;
  }
}

EFI_STATUS Grow() {
  const uint32_t capacity = gTable.Capacity + kGrowthStep;
  if (capacity > GUI_CLASS_FIRST_DYNAMIC) return EFI_OUT_OF_RESOURCES;
  RETURN_IF_ERROR(
      UtilRealloc(&gTable.Records, gTable.Capacity * sizeof(GUI_CLASS_RECORD), capacity * sizeof(GUI_CLASS_RECORD)));
  gTable.Capacity = capacity;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS WndRegisterBuiltinClasses(bool withModeSelector) {
  WndFreeClasses();
  RETURN_IF_ERROR(Grow());
  gTable.Count = GUI_CLASS_FIXED_COUNT;

  // A base always has a lower id than the classes derived from it.
  WndRegisterClass(WndDefaultProc, GUI_CLASS_NONE, 0, GUI_CLASS_DEFAULT);
  for (uint16_t id = GUI_CLASS_DEFAULT + 1; id < GUI_CLASS_FIXED_COUNT; ++id) {
    if (const WindowClass* definition = FindBuiltin(id)) {
      RETURN_IF_ERROR(WndRegisterClass(definition->Procedure, definition->Base, definition->StateSize, id));
    }
  }
  for (uint16_t name = GUI_CLASS_FIRST_DYNAMIC; name < kFirstUseClasses; ++name) {
    if (name != GUI_CLASS_MODE_SELECTOR_TILE || withModeSelector) RegisterNamedDynamicClass(name);
  }
  return EFI_SUCCESS;
}

void WndFreeClasses() {
  UtilFreeAndClear(&gTable.Records);
  gTable = {};
}

EFI_STATUS WndRegisterClass(GUI_WINDOW_PROC procedure, uint16_t base, uint16_t privateBytes, uint16_t id) {
  base = Resolve(base);
  if (procedure == nullptr || id > gTable.Count) return EFI_INVALID_PARAMETER;
  if (base != GUI_CLASS_NONE && (base >= gTable.Count || base == id || DerivesFrom(base, id))) {
    return EFI_INVALID_PARAMETER;
  }
  const uint32_t offset = WndGetClassPrivateSize(base);
  if (offset + PartSize(privateBytes) > GUI_PRIVATE_AREA_SIZE) return EFI_INVALID_PARAMETER;
  if (id == gTable.Capacity) RETURN_IF_ERROR(Grow());

  gTable.Records[id] = {.Procedure = procedure,
                        .Base = base,
                        .PrivateBytes = static_cast<uint16_t>(PartSize(privateBytes)),
                        .PartOffset = static_cast<uint16_t>(offset),
                        .Subclass = 0};
  return EFI_SUCCESS;
}

EFI_STATUS WndRegisterDynamicClass(GUI_WINDOW_PROC procedure, uint16_t base, uint16_t privateBytes, uint16_t* id) {
  if (id == nullptr) return EFI_INVALID_PARAMETER;
  if (*id != 0 && WndGetClassProc(*id) == procedure) return EFI_ALREADY_STARTED;
  base = WndTopmostSubclass(base);
  RETURN_IF_ERROR(WndRegisterClass(procedure, base, privateBytes, gTable.Count));
  *id = gTable.Count++;
  return EFI_SUCCESS;
}

EFI_STATUS WndSubclass(GUI_WINDOW_PROC procedure, uint16_t classId, uint16_t privateBytes, uint16_t* id) {
  const uint16_t top = WndTopmostSubclass(classId);
  if (id == nullptr || top >= gTable.Count || !DerivedClassesFit(top, PartSize(privateBytes))) {
    return EFI_INVALID_PARAMETER;
  }
  uint16_t inserted = 0;
  RETURN_IF_ERROR(WndRegisterDynamicClass(procedure, top, privateBytes, &inserted));
  Rebase(top, inserted, gTable.Records[inserted].PrivateBytes);
  gTable.Records[top].Subclass = inserted;
  *id = inserted;
  return EFI_SUCCESS;
}

EFI_STATUS WndUnregisterClass(uint16_t classId) {
  const uint16_t id = Resolve(classId);
  if (id == GUI_CLASS_DEFAULT || id >= gTable.Count) return EFI_INVALID_PARAMETER;
  GUI_CLASS_RECORD& record = gTable.Records[id];
  if (record.Subclass != 0) return GUI_STATUS_REFUSED;
  if (record.Base != GUI_CLASS_NONE && gTable.Records[record.Base].Subclass == id) {
    gTable.Records[record.Base].Subclass = 0;
    Rebase(id, record.Base, -record.PrivateBytes);
  }
  record = {};
  return EFI_SUCCESS;
}

uint16_t WndGetBaseClass(uint16_t classId) {
  const GUI_CLASS_RECORD* record = Lookup(classId);
  return record != nullptr ? record->Base : uint16_t{GUI_CLASS_NONE};
}

GUI_WINDOW_PROC WndGetClassProc(uint16_t classId) {
  const GUI_CLASS_RECORD* record = Lookup(classId);
  return record != nullptr ? record->Procedure : WndInvalidClassProc;
}

uint32_t WndGetClassPrivateSize(uint16_t classId) {
  const GUI_CLASS_RECORD* record = Lookup(classId);
  return record != nullptr ? record->PartOffset + record->PrivateBytes : 0;
}

uint16_t WndTopmostSubclass(uint16_t classId) {
  uint16_t id = Resolve(classId);
  while (id < gTable.Count && gTable.Records[id].Subclass != 0) id = gTable.Records[id].Subclass;
  return id;
}

bool WndIsClass(const GUI_WINDOW* window, uint16_t classId) {
  return window != nullptr && WndTopmostSubclass(window->Class) == WndTopmostSubclass(classId);
}

void* WndGetClassData(void* area, uint16_t classId) {
  const GUI_CLASS_RECORD* record = Lookup(classId);
  return record != nullptr && area != nullptr ? static_cast<uint8_t*>(area) + record->PartOffset : area;
}

void* WndGetWindowClassData(GUI_WINDOW* window, uint16_t classId) {
  return window != nullptr ? WndGetClassData(window->Private, classId) : nullptr;
}

GUI_RESULT WndInvalidClassProc(GUI_MESSAGE& message) {
  message.Result = EFI_INVALID_PARAMETER;
  return message.Result;
}

void WndChangeClass(GUI_WINDOW* window, uint16_t classId) {
  if (window != nullptr) window->Class = WndTopmostSubclass(classId);
}
