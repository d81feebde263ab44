#include "gui/engine/composer/ifr_emitter.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/plugins/plugins.h"
#include "lib/pool.h"
#include "record/setup_data.h"

namespace {

constexpr size_t kBlockSize = 1024;
constexpr EFI_VARSTORE_ID kSetupVarStoreId = 0xF101;
constexpr uint16_t kThemeOffset = offsetof(SETUP_DATA, Theme);
static_assert(kThemeOffset == 0x186);

constexpr EFI_IFR_SUBTITLE kBlankSubtitle = {
    .Header = {.OpCode = EFI_IFR_SUBTITLE_OP, .Length = sizeof(EFI_IFR_SUBTITLE), .Scope = 0},
    .Statement = {.Prompt = 0xFFFF, .Help = 0},
    .Flags = 0};

// The opcodes follow the head.
struct Block {
  Block* Older;
  size_t Capacity;
  size_t Used;
};

constinit Block* gNewest = nullptr;

// Zeroed room for opcodes that must lie side by side.
uint8_t* Reserve(size_t size) {
  if (gNewest == nullptr || size > gNewest->Capacity - gNewest->Used) {
    const size_t capacity = std::max(size, kBlockSize);
    auto* block = static_cast<Block*>(AllocateZeroPool(sizeof(Block) + capacity));
    if (block == nullptr) return nullptr;
    *block = {.Older = gNewest, .Capacity = capacity, .Used = 0};
    gNewest = block;
  }
  return reinterpret_cast<uint8_t*>(gNewest + 1) + std::exchange(gNewest->Used, gNewest->Used + size);
}

constexpr EFI_IFR_OP_HEADER Header(uint8_t opcode, size_t length, bool scope = false) {
  return {.OpCode = opcode, .Length = static_cast<uint8_t>(length), .Scope = scope};
}

// Writes as much of the record as its header says, and answers the place behind it.
template <typename Opcode>
uint8_t* Put(uint8_t* at, const Opcode& opcode) {
  const size_t length = reinterpret_cast<const EFI_IFR_OP_HEADER&>(opcode).Length;
  CopyMem(at, &opcode, length);
  return at + length;
}

template <typename Opcode>
const EFI_IFR_OP_HEADER* EmitIfrOpcode(const Opcode& opcode) {
  uint8_t* at = Reserve(sizeof opcode);
  if (at != nullptr) Put(at, opcode);
  return reinterpret_cast<const EFI_IFR_OP_HEADER*>(at);
}

EFI_IFR_REF MakeRef(uint16_t prompt, uint16_t help, uint16_t formId, size_t length) {
  EFI_IFR_REF ref = {};
  ref.Header = Header(EFI_IFR_REF_OP, length);
  ref.Question.Header = {.Prompt = prompt, .Help = help};
  ref.FormId = formId;
  return ref;
}

struct DynamicOption {
  uint16_t StringId;
  uint8_t Value;
  uint8_t Flags;
};

template <typename Visit>
void ForEachTheme(Visit visit) {
  ForEachPlugin([&](const GUI_PLUGIN_PROTOCOL& plugin) {
    if (plugin.Signature == GUI_PLUGIN_SIGNATURE_THEME) visit(plugin);
  });
}

PoolArray<DynamicOption> CollectThemeOptions() {
  size_t count = 0;
  ForEachTheme([&](const GUI_PLUGIN_PROTOCOL&) { ++count; });
  auto options = PoolArray<DynamicOption>::Allocate(count);
  if (!options) return {};

  const uint64_t defaultTheme = EngineQuery(ENGINE_QUERY_THEME_NUMBER);
  DynamicOption* next = options->begin();
  ForEachTheme([&](const GUI_PLUGIN_PROTOCOL& theme) {
    if (next == options->end()) return;
    *next++ = {.StringId = gEngine.Services->NewString(gEngine.DynamicHandle, theme.Name),
               .Value = static_cast<uint8_t>(theme.Number),
               .Flags = theme.Number == defaultTheme ? EFI_IFR_OPTION_DEFAULT : uint8_t{0}};
  });
  return std::move(*options);
}

}  // namespace

const EFI_IFR_OP_HEADER* BlankSubtitle() { return &kBlankSubtitle.Header; }

const EFI_IFR_OP_HEADER* EmitSubtitle(uint16_t prompt) {
  EFI_IFR_SUBTITLE subtitle = kBlankSubtitle;
  subtitle.Statement.Prompt = prompt;
  return EmitIfrOpcode(subtitle);
}

const EFI_IFR_OP_HEADER* EmitText(uint16_t prompt, uint16_t secondText) {
  return EmitIfrOpcode(EFI_IFR_TEXT{.Header = Header(EFI_IFR_TEXT_OP, sizeof(EFI_IFR_TEXT)),
                                    .Statement = {.Prompt = prompt, .Help = 0},
                                    .TextTwo = secondText});
}

const EFI_IFR_OP_HEADER* EmitRef(uint16_t prompt, uint16_t help, uint16_t formId) {
  return EmitIfrOpcode(MakeRef(prompt, help, formId, sizeof(EFI_IFR_REF)));
}

const EFI_IFR_OP_HEADER* EmitActionRef(uint16_t prompt, uint16_t help, const ENGINE_EXEC_ACTION& action) {
  ENGINE_EXEC_REF ref = {};
  ref.Ref = MakeRef(prompt, help, action.Id, sizeof ref);
  ref.Tag = ENGINE_EXEC_REF::kTag;
  ref.Routine = action.Routine;
  ref.Argument = action.Argument;
  return EmitIfrOpcode(ref);
}

const EFI_IFR_OP_HEADER* EmitDynamicOneOf(uint16_t prompt, uint16_t help, uint16_t width) {
  if (width == 0 || width > sizeof(uint64_t)) return nullptr;
  const auto options = prompt == kThemeChoicePromptId ? CollectThemeOptions() : PoolArray<DynamicOption>();
  const size_t questionLength = offsetof(EFI_IFR_ONE_OF, Data) + 3 * size_t{width};
  const size_t optionLength = offsetof(EFI_IFR_ONE_OF_OPTION, Value) + width;
  uint8_t* start = Reserve(questionLength + options.size() * optionLength + sizeof(EFI_IFR_END));
  if (start == nullptr) return nullptr;

  EFI_IFR_ONE_OF question = {};
  question.Header = Header(EFI_IFR_ONE_OF_OP, questionLength, /*scope=*/true);
  question.Question = {.Header = {.Prompt = prompt, .Help = help},
                       .QuestionId = 0,
                       .VarStoreId = kSetupVarStoreId,
                       .VarOffset = kThemeOffset,
                       .Flags = EFI_IFR_FLAG_RESET_REQUIRED};
  uint8_t* next = Put(start, question);
  for (const DynamicOption& option : options) {
    next = Put(next, EFI_IFR_ONE_OF_OPTION{.Header = Header(EFI_IFR_ONE_OF_OPTION_OP, optionLength),
                                           .Option = option.StringId,
                                           .Flags = option.Flags,
                                           .Type = EFI_IFR_TYPE_NUM_SIZE_8,
                                           .Value = option.Value});
  }
  Put(next, EFI_IFR_END{Header(EFI_IFR_END_OP, sizeof(EFI_IFR_END))});
  return reinterpret_cast<const EFI_IFR_OP_HEADER*>(start);
}

void FreeEmittedIfr() {
  while (gNewest != nullptr) FreePool(std::exchange(gNewest, gNewest->Older));
}
