#include "platform/engine/opcodes.h"

#include <bit>

#include "platform/engine/string_table.h"

namespace engine {
namespace {

constexpr size_t kRangeOffset = offsetof(EFI_IFR_NUMERIC, Data);
constexpr size_t kOptionValueOffset = offsetof(EFI_IFR_ONE_OF_OPTION, Value);

template <typename T>
const T& As(const EFI_IFR_OP_HEADER* opcode) {
  return *reinterpret_cast<const T*>(opcode);
}

uint64_t LoadNumber(const void* base, size_t offset, size_t width) {
  uint64_t number = 0;
  CopyBytes(MutableBytesOf(number), ByteView::At(static_cast<const uint8_t*>(base) + offset, width));
  return number;
}

// Appends opcodes to a buffer that is known to be large enough.
class OpcodeWriter {
 public:
  explicit OpcodeWriter(std::span<uint8_t> buffer) : next_(buffer.data()) {}

  template <typename T>
  T& Append(uint8_t opCode, size_t length = sizeof(T), bool scope = false) {
    T& opcode = *reinterpret_cast<T*>(std::exchange(next_, next_ + length));
    opcode.Header = {.OpCode = opCode, .Length = static_cast<uint8_t>(length), .Scope = scope};
    return opcode;
  }

 private:
  uint8_t* next_;
};

void AppendRange(OpcodeWriter& writer, uint8_t opCode, const EFI_IFR_QUESTION_HEADER& question, size_t width,
                 Range range) {
  auto& numeric = writer.Append<EFI_IFR_NUMERIC>(opCode, kRangeOffset + 3 * width, opCode == EFI_IFR_ONE_OF_OP);
  numeric.Question = question;
  numeric.Flags = std::countr_zero(width) | EFI_IFR_DISPLAY_UINT_DEC;
  uint8_t* data = reinterpret_cast<uint8_t*>(&numeric) + kRangeOffset;
  CopyMem(data, &range.Minimum, width);
  CopyMem(data + width, &range.Maximum, width);
  CopyMem(data + 2 * width, &range.Step, width);
}

EFI_STATUS AppendOptions(OpcodeWriter& writer, const Item& item) {
  const size_t width = item.Storage.Width;
  for (const Option& source : item.Options) {
    auto& option = writer.Append<EFI_IFR_ONE_OF_OPTION>(EFI_IFR_ONE_OF_OPTION_OP, kOptionValueOffset + width);
    option.Option = TRY(AddString(source.Label));
    option.Flags = source.Value == item.DefaultValue ? EFI_IFR_OPTION_DEFAULT : 0;
    option.Type = std::countr_zero(width);
    CopyMem(reinterpret_cast<uint8_t*>(&option) + kOptionValueOffset, &source.Value, width);
  }
  writer.Append<EFI_IFR_END>(EFI_IFR_END_OP);
  return EFI_SUCCESS;
}

Range RangeOfOptions(std::span<const Option> options) {
  Range range{.Minimum = UINT64_MAX, .Maximum = 0, .Step = 0};
  for (const Option& option : options) {
    if (option.Value < range.Minimum) range.Minimum = option.Value;
    if (option.Value > range.Maximum) range.Maximum = option.Value;
  }
  return range;
}

bool HasValidWidth(const Item& item) {
  const size_t width = item.Storage.Width;
  switch (item.Type) {
    case ENGINE_CONTROL_CHECK_BOX: return width == 1;
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_NUMERIC: return std::has_single_bit(width) && width <= sizeof(uint64_t);
    case ENGINE_CONTROL_STRING:
    case ENGINE_CONTROL_STORED_TEXT: return width % sizeof(char16_t) == 0 && width / sizeof(char16_t) <= UINT8_MAX;
    default: return true;
  }
}

EFI_STATUS AppendItem(OpcodeWriter& writer, const Item& item, const EFI_IFR_QUESTION_HEADER& question) {
  const size_t width = item.Storage.Width;
  switch (item.Type) {
    case ENGINE_CONTROL_MEMO:
    case ENGINE_CONTROL_LABEL: writer.Append<EFI_IFR_SUBTITLE>(EFI_IFR_SUBTITLE_OP).Statement = question.Header; break;
    case ENGINE_CONTROL_TEXT: {
      auto& text = writer.Append<EFI_IFR_TEXT>(EFI_IFR_TEXT_OP);
      text.Statement = question.Header;
      text.TextTwo = TRY(AddString(item.ValueText));
      break;
    }
    case ENGINE_CONTROL_SUBMENU: {
      auto& ref = writer.Append<EFI_IFR_REF>(EFI_IFR_REF_OP);
      ref.Question = question;
      ref.FormId = item.TargetForm;
      break;
    }
    case ENGINE_CONTROL_ONE_OF:
      AppendRange(writer, EFI_IFR_ONE_OF_OP, question, width, RangeOfOptions(item.Options));
      return AppendOptions(writer, item);
    case ENGINE_CONTROL_CHECK_BOX:
      writer.Append<EFI_IFR_CHECKBOX>(EFI_IFR_CHECKBOX_OP, sizeof(EFI_IFR_CHECKBOX), true).Question = question;
      return AppendOptions(writer, item);
    case ENGINE_CONTROL_NUMERIC: {
      const forms::Limits limits = item.Range();
      const uint64_t minimum = item.AutoValue < limits.Minimum ? item.AutoValue : limits.Minimum;
      AppendRange(writer, EFI_IFR_NUMERIC_OP, question, width, {minimum, limits.Maximum, limits.Step});
      break;
    }
    case ENGINE_CONTROL_STRING:
    case ENGINE_CONTROL_STORED_TEXT: {
      auto& string = writer.Append<EFI_IFR_STRING>(EFI_IFR_STRING_OP);
      string.Question = question;
      string.MaxSize = width / sizeof(char16_t);
      break;
    }
    case ENGINE_CONTROL_PASSWORD: {
      auto& password = writer.Append<EFI_IFR_PASSWORD>(EFI_IFR_PASSWORD_OP);
      password.Question = question;
      password.MaxSize = width / sizeof(char16_t);
      break;
    }
    case ENGINE_CONTROL_DATE: writer.Append<EFI_IFR_DATE>(EFI_IFR_DATE_OP).Question = question; break;
    case ENGINE_CONTROL_TIME: writer.Append<EFI_IFR_TIME>(EFI_IFR_TIME_OP).Question = question; break;
    // The engine edits no other type, but a description may name one, and then it stands for nothing but its prompt.
    default: writer.Append<EFI_IFR_ACTION>(EFI_IFR_ACTION_OP).Question = question; break;
  }
  return EFI_SUCCESS;
}

}  // namespace

Result<const EFI_IFR_OP_HEADER*> CompileItem(const Item& item, uint16_t questionId) {
  if (!HasValidWidth(item)) return Fail(EFI_INVALID_PARAMETER);
  const EFI_IFR_QUESTION_HEADER question = {
      .Header = {.Prompt = TRY(AddString(item.Prompt)), .Help = TRY(AddString(item.HelpText))},
      .QuestionId = questionId,
      .VarStoreId = static_cast<uint16_t>(item.Storage.Width != 0 ? item.Storage.Store + 1 : 0),
      .VarOffset = item.Storage.Offset,
      .Flags = questionId != 0 ? EFI_IFR_FLAG_CALLBACK : uint8_t{0},
  };
  const size_t room =
      sizeof(EFI_IFR_NUMERIC) + item.Options.size() * sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(EFI_IFR_END);
  const std::span<uint8_t> buffer = TRY(gSession.Memory.Allocate<uint8_t>(room));
  OpcodeWriter writer(buffer);
  RETURN_IF_ERROR(AppendItem(writer, item, question));
  return reinterpret_cast<const EFI_IFR_OP_HEADER*>(buffer.data());
}

// Every statement and question begins like a subtitle, and every question like a check box.
uint16_t PromptOf(const EFI_IFR_OP_HEADER* opcode) {
  return opcode != nullptr ? As<EFI_IFR_SUBTITLE>(opcode).Statement.Prompt : 0;
}

uint16_t HelpOf(const EFI_IFR_OP_HEADER* opcode) {
  return opcode != nullptr ? As<EFI_IFR_SUBTITLE>(opcode).Statement.Help : 0;
}

uint16_t SecondTextOf(const EFI_IFR_OP_HEADER* opcode) {
  return opcode != nullptr && opcode->OpCode == EFI_IFR_TEXT_OP ? As<EFI_IFR_TEXT>(opcode).TextTwo : 0;
}

uint16_t OffsetOf(const EFI_IFR_OP_HEADER* opcode) {
  return WidthOf(opcode) != 0 ? As<EFI_IFR_CHECKBOX>(opcode).Question.VarOffset : 0;
}

uint16_t WidthOf(const EFI_IFR_OP_HEADER* opcode) {
  switch (opcode != nullptr ? opcode->OpCode : 0) {
    case EFI_IFR_CHECKBOX_OP: return 1;
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: return 1 << (As<EFI_IFR_NUMERIC>(opcode).Flags & EFI_IFR_NUMERIC_SIZE);
    case EFI_IFR_STRING_OP:
    case EFI_IFR_PASSWORD_OP: return RangeOf(opcode).Maximum * sizeof(char16_t);
    default: return 0;
  }
}

Range RangeOf(const EFI_IFR_OP_HEADER* opcode) {
  switch (opcode != nullptr ? opcode->OpCode : 0) {
    case EFI_IFR_CHECKBOX_OP: return {0, 1, 1};
    case EFI_IFR_STRING_OP: return {As<EFI_IFR_STRING>(opcode).MinSize, As<EFI_IFR_STRING>(opcode).MaxSize, 1};
    case EFI_IFR_PASSWORD_OP: return {As<EFI_IFR_PASSWORD>(opcode).MinSize, As<EFI_IFR_PASSWORD>(opcode).MaxSize, 1};
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: {
      const size_t width = WidthOf(opcode);
      const auto number = [&](size_t index) { return LoadNumber(opcode, kRangeOffset + index * width, width); };
      return {number(0), number(1), number(2)};
    }
    default: return {};
  }
}

OptionList::OptionList(const EFI_IFR_OP_HEADER* opcode) {
  if (opcode == nullptr || opcode->Scope == 0) return;
  first_ = PointerAt<const EFI_IFR_OP_HEADER>(AddressOf(opcode) + opcode->Length);
  while (At(count_).Header.OpCode == EFI_IFR_ONE_OF_OPTION_OP) ++count_;
}

uint64_t OptionList::Value(size_t index) const {
  return LoadNumber(&At(index), kOptionValueOffset, first_->Length - kOptionValueOffset);
}

uint16_t OptionList::IndexOf(uint64_t value) const {
  uint16_t index = 0;
  while (index < count_ && Value(index) != value) ++index;
  return index;
}

uint16_t OptionList::DefaultIndex() const {
  uint16_t index = 0;
  while (index < count_ && (At(index).Flags & EFI_IFR_OPTION_DEFAULT) == 0) ++index;
  return index;
}

}  // namespace engine
