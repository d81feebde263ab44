#include "lib/print.h"

#include <algorithm>

#include "lib/strings.h"

namespace {

using Kind = PrintArgument::Kind;

// By error number.
constexpr std::string_view kErrorNames[] = {"",
                                            "Load Error",
                                            "Invalid Parameter",
                                            "Unsupported",
                                            "Bad Buffer Size",
                                            "Buffer Too Small",
                                            "Not Ready",
                                            "Device Error",
                                            "Write Protected",
                                            "Out of Resources",
                                            "Volume Corrupt",
                                            "Volume Full",
                                            "No Media",
                                            "Media changed",
                                            "Not Found",
                                            "Access Denied",
                                            "No Response",
                                            "No mapping",
                                            "Time out",
                                            "Not started",
                                            "Already started",
                                            "Aborted",
                                            "ICMP Error",
                                            "TFTP Error",
                                            "Protocol Error",
                                            "Incompatible Version",
                                            "Security Violation",
                                            "CRC Error",
                                            "End of Media",
                                            "",
                                            "",
                                            "End of File",
                                            "Invalid Language",
                                            "Compromised Data"};

struct Conversion {
  bool Left = false;
  bool Zeros = false;
  bool Long = false;
  char16_t Sign = 0;  // shown before a number that is not negative
  size_t Width = 0;
  std::optional<size_t> Precision;
  char16_t Type = 0;
};

class Printer {
 public:
  Printer(std::span<char16_t> buffer, std::u16string_view format, std::span<const PrintArgument> arguments)
      : buffer_(buffer), format_(format), arguments_(arguments) {}

  size_t Run() {
    while (!format_.empty()) {
      const char16_t c = Take();
      if (c == u'%') {
        Convert(ParseConversion());
      } else {
        Put(c);
      }
    }
    buffer_[length_] = 0;
    return length_;
  }

 private:
  char16_t Take() {
    if (format_.empty()) return 0;
    const char16_t c = format_.front();
    format_.remove_prefix(1);
    return c;
  }

  bool Accept(char16_t c) { return format_.starts_with(c) && Take() != 0; }

  const PrintArgument* NextArgument() { return used_ < arguments_.size() ? &arguments_[used_++] : nullptr; }

  // No count needs to be larger than the buffer.
  size_t ParseCount() {
    if (Accept(u'*')) {
      const PrintArgument* argument = NextArgument();
      return argument != nullptr && argument->Type == Kind::Number ? std::min<size_t>(argument->Number, UINT16_MAX) : 0;
    }
    size_t count = 0;
    while (!format_.empty() && IsDigit(format_.front()))
      count = std::min<size_t>(count * 10 + (Take() - u'0'), UINT16_MAX);
    return count;
  }

  Conversion ParseConversion() {
    Conversion conversion;
    while (format_.find_first_of(u"-0+ ") == 0) {
      const char16_t flag = Take();
      conversion.Left |= flag == u'-';
      conversion.Zeros |= flag == u'0';
      if (flag == u'+' || flag == u' ') conversion.Sign = flag;
    }
    conversion.Width = ParseCount();
    if (Accept(u'.')) conversion.Precision = ParseCount();
    while (Accept(u'l') || Accept(u'L')) conversion.Long = true;
    conversion.Type = Take();
    return conversion;
  }

  void Put(char16_t c, size_t count = 1) {
    for (; count > 0 && length_ + 1 < buffer_.size(); --count) buffer_[length_++] = c;
  }

  template <typename Char>
  void PutText(const Conversion& conversion, std::basic_string_view<Char> text) {
    const size_t padding = conversion.Width - std::min(conversion.Width, text.size());
    if (!conversion.Left) Put(u' ', padding);
    for (const Char c : text) Put(static_cast<std::make_unsigned_t<Char>>(c));
    if (conversion.Left) Put(u' ', padding);
  }

  template <typename Char>
  void PutString(const Conversion& conversion, const PrintArgument& argument) {
    if (argument.Pointer == nullptr) return PutText(conversion, std::string_view("<null string>"));
    const size_t limit = std::min<size_t>(argument.Number, conversion.Precision.value_or(SIZE_MAX));
    PutText(conversion, BoundedView(static_cast<const Char*>(argument.Pointer), limit));
  }

  void PutDigits(const Conversion& conversion, uint64_t value, unsigned radix, char16_t sign) {
    char16_t digits[20];
    size_t count = 0;
    do {
      digits[count++] = u"0123456789ABCDEF"[value % radix];
      value /= radix;
    } while (value != 0);

    const size_t room = conversion.Width - std::min<size_t>(conversion.Width, sign != 0 ? 1 : 0);
    const size_t shown =
        std::max(count, conversion.Precision.value_or(conversion.Zeros && !conversion.Left ? room : 0));
    const size_t padding = room - std::min(room, shown);
    if (!conversion.Left) Put(u' ', padding);
    if (sign != 0) Put(sign);
    Put(u'0', shown - count);
    while (count > 0) Put(digits[--count]);
    if (conversion.Left) Put(u' ', padding);
  }

  void PutNumber(Conversion conversion, uint64_t number) {
    const uint64_t magnitude = conversion.Long ? number : static_cast<uint32_t>(number);
    switch (conversion.Type) {
      case u'd':
      case u'i': {
        const int64_t value = conversion.Long ? static_cast<int64_t>(number) : static_cast<int32_t>(number);
        const auto bits = static_cast<uint64_t>(value);
        return value < 0 ? PutDigits(conversion, 0 - bits, 10, u'-') : PutDigits(conversion, bits, 10, conversion.Sign);
      }
      case u'u': return PutDigits(conversion, magnitude, 10, 0);
      case u'X': conversion.Zeros = true; [[fallthrough]];
      case u'x': return PutDigits(conversion, magnitude, 16, 0);
      case u'p': return PutDigits(conversion, number, 16, 0);
      case u'c': {
        const auto c = static_cast<char16_t>(number);
        return PutText(conversion, std::u16string_view(&c, 1));
      }
      case u'r': {
        const std::string_view name = StatusName(number);
        return name.empty() ? PutDigits({.Precision = 8}, number, 16, 0) : PutText(conversion, name);
      }
      default: return Put(u'?');
    }
  }

  void PutGuid(const EFI_GUID& guid) {
    const auto hex = [this](uint32_t value, size_t digits) { PutDigits({.Precision = digits}, value, 16, 0); };
    hex(guid.Data1, 8);
    for (const uint16_t word : {guid.Data2, guid.Data3}) {
      Put(u'-');
      hex(word, 4);
    }
    for (size_t i = 0; i < sizeof guid.Data4; ++i) {
      if (i == 0 || i == 2) Put(u'-');
      hex(guid.Data4[i], 2);
    }
  }

  void Convert(const Conversion& conversion) {
    if (conversion.Type == 0) return;
    if (conversion.Type == u'%') return Put(u'%');
    const PrintArgument* argument = NextArgument();
    if (argument == nullptr) return Put(u'?');
    switch (argument->Type) {
      case Kind::Number: return PutNumber(conversion, argument->Number);
      case Kind::Text: return ToLower(conversion.Type) == u's' ? PutString<char16_t>(conversion, *argument) : Put(u'?');
      case Kind::Ascii: return conversion.Type == u'a' ? PutString<char>(conversion, *argument) : Put(u'?');
      case Kind::Guid:
        return conversion.Type == u'g' ? PutGuid(*static_cast<const EFI_GUID*>(argument->Pointer)) : Put(u'?');
    }
  }

  std::span<char16_t> buffer_;
  std::u16string_view format_;
  std::span<const PrintArgument> arguments_;
  size_t length_ = 0;
  size_t used_ = 0;
};

}  // namespace

size_t PrintList(std::span<char16_t> buffer, std::u16string_view format, std::span<const PrintArgument> arguments) {
  return buffer.empty() ? 0 : Printer(buffer, format, arguments).Run();
}

std::string_view StatusName(EFI_STATUS status) {
  if (status == EFI_SUCCESS) return "Success";
  const uint64_t number = status & ~EFI_ERROR_BIT;
  return IsError(status) && number < std::size(kErrorNames) ? kErrorNames[number] : "";
}
