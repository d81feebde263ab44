// Writing an item of the description as IFR opcodes, and reading opcodes, whoever wrote them.
#pragma once

#include "platform/engine/session.h"

namespace engine {

// The opcodes last as long as the session. The item's texts join the dynamic package.
Result<const EFI_IFR_OP_HEADER*> CompileItem(const Item& item, uint16_t questionId);

uint16_t PromptOf(const EFI_IFR_OP_HEADER* opcode);
uint16_t HelpOf(const EFI_IFR_OP_HEADER* opcode);
uint16_t SecondTextOf(const EFI_IFR_OP_HEADER* opcode);
// Both are 0 for a statement that stores nothing.
uint16_t OffsetOf(const EFI_IFR_OP_HEADER* opcode);
uint16_t WidthOf(const EFI_IFR_OP_HEADER* opcode);

// Of a string or password, the range of its length.
struct Range {
  uint64_t Minimum;
  uint64_t Maximum;
  uint64_t Step;
};
Range RangeOf(const EFI_IFR_OP_HEADER* opcode);

// The options in the scope of a one-of or check box.
class OptionList {
 public:
  explicit OptionList(const EFI_IFR_OP_HEADER* opcode);

  uint16_t Count() const { return count_; }
  uint16_t StringId(size_t index) const { return At(index).Option; }
  uint64_t Value(size_t index) const;
  // Both answer Count() when there is no such option.
  uint16_t IndexOf(uint64_t value) const;
  uint16_t DefaultIndex() const;

 private:
  // The options of one question are all of one length.
  const EFI_IFR_ONE_OF_OPTION& At(size_t index) const {
    return *PointerAt<const EFI_IFR_ONE_OF_OPTION>(AddressOf(first_) + index * first_->Length);
  }

  const EFI_IFR_OP_HEADER* first_ = nullptr;
  uint16_t count_ = 0;
};

}  // namespace engine
