// The fixed pool of window records, and the making of a window.
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/tree.h"
#include "gui/engine/window/window_system.h"
#include "record/gui_message_ids.h"
#include "record/theme_ids.h"

namespace {

constexpr size_t kPoolSize = 4096;

// Always a whole private area, so that a block still fits when its class is subclassed before it is used.
struct CreateDataBlock {
  CreateDataBlock* Next;
  alignas(8) uint8_t Area[GUI_PRIVATE_AREA_SIZE];
};

struct GUI_WINDOW_POOL {
  GUI_WINDOW Records[kPoolSize];
  bool Reserved[kPoolSize];
  CreateDataBlock* Blocks;  // handed out and not yet used
};
constinit GUI_WINDOW_POOL* gPool = nullptr;

GUI_WINDOW* FindFreeRecord() {
  for (size_t i = 0; i < kPoolSize; ++i) {
    if (!gPool->Records[i].Has(GUI_FLAG_IN_USE) && !gPool->Reserved[i]) return &gPool->Records[i];
  }
  return nullptr;
}

// Null when the data is the caller's own.
CreateDataBlock* TakeBlock(const void* createData) {
  for (CreateDataBlock** link = &gPool->Blocks; *link != nullptr; link = &(*link)->Next) {
    CreateDataBlock* block = *link;
    if (block->Area == createData) {
      *link = block->Next;
      return block;
    }
  }
  return nullptr;
}

// A record with its class and its private area filled in, and everything else zero.
GUI_WINDOW* NewRecord(uint16_t classId, const void* createData) {
  const uint16_t instantiated = WndTopmostSubclass(classId);
  CreateDataBlock* block = TakeBlock(createData);
  const bool dataWithoutState = createData != nullptr && WndGetClassPrivateSize(instantiated) == 0;
  GUI_WINDOW* window = dataWithoutState ? nullptr : FindFreeRecord();
  if (window != nullptr) {
    DropQueuedMessages(window);
    *window = {};
    window->Class = instantiated;
    // A caller's own buffer knows nothing of the subclasses above the class it asked for.
    UtilCopyMem(window->Private, createData, WndGetClassPrivateSize(block != nullptr ? instantiated : classId));
  }
  UtilFreeAndClear(&block);
  return window;
}

}  // namespace

EFI_STATUS StartWindowPool() { return UtilAllocZeroed(&gPool, sizeof(GUI_WINDOW_POOL)); }

void StopWindowPool() {
  // A window created under a parent that had gone is a root of its own, which the desktop's end does not reach.
  // Destroying such leftovers here lets their classes give back what they hold.
  for (size_t i = 0; gPool != nullptr && i < kPoolSize; ++i) {
    GUI_WINDOW* window = &gPool->Records[i];
    if (WndIsAlive(window) && window->Parent == nullptr) WndDestroy(window);
  }
  while (gPool != nullptr && gPool->Blocks != nullptr) {
    CreateDataBlock* block = TakeBlock(gPool->Blocks->Area);
    UtilFreeAndClear(&block);
  }
  UtilFreeAndClear(&gPool);
}

bool ReserveWindowRecord(const GUI_WINDOW* window, bool reserve) {
  bool& reserved = gPool->Reserved[window - gPool->Records];
  const bool before = reserved;
  reserved = reserve;
  return before;
}

void* WndAllocCreateData(uint16_t classId) {
  CreateDataBlock* block = nullptr;
  if (gPool == nullptr || WndGetClassProc(classId) == WndInvalidClassProc) return nullptr;
  if (UtilAllocZeroed(&block, sizeof(CreateDataBlock)) != EFI_SUCCESS) return nullptr;
  block->Next = gPool->Blocks;
  gPool->Blocks = block;
  return block->Area;
}

GUI_WINDOW* WndCreate(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                      TextRef text, uint32_t style, uint16_t classId, const void* createData) {
  const bool haveClasses = WndGetClassProc(GUI_CLASS_DEFAULT) != WndInvalidClassProc;
  GUI_WINDOW* window = gPool != nullptr && haveClasses ? NewRecord(classId, createData) : nullptr;
  if (window == nullptr) return nullptr;

  window->Id = id;
  window->Flags = (style & GUI_FLAG_CREATION_MASK) | GUI_FLAG_IN_USE;
  window->Rect = GUI_RECT::At(x, y, width, height);
  window->Text = text;
  // A destroyed parent may be this very record.
  window->Parent = WndIsAlive(parent) && parent != window ? parent : nullptr;
  WndRestack(window, nullptr);
  if (window->Has(GUI_FLAG_TOPMOST)) WndBringToTop(window);
  GfxSelectFont(0, GfxScaleY(kDefaultTextSize), GuiGetThemeColor(THEME_COLOR_TEXT), &window->TextStyle);

  WndMarkDirty(window);
  WndSendId(window, GUI_MSG_CREATE);
  WndPostId(window, GUI_MSG_APPLY_THEME);
  return window;
}

GUI_WINDOW* WndCreateForModule(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef text, uint32_t style, uint16_t classId, const void* createData) {
  return WndCreate(id, WndParentForModule(parent), x, y, width, height, text, style, classId, createData);
}
