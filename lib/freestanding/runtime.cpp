// The functions that compiled code calls without being asked to.
#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* destination, const void* source, size_t size) {
  void* to = destination;
  size_t words = size / 8;
  size_t rest = size % 8;
  asm volatile("rep movsq" : "+D"(to), "+S"(source), "+c"(words) : : "memory");
  asm volatile("rep movsb" : "+D"(to), "+S"(source), "+c"(rest) : : "memory");
  return destination;
}

void* memmove(void* destination, const void* source, size_t size) {
  if (reinterpret_cast<uintptr_t>(destination) - reinterpret_cast<uintptr_t>(source) >= size)
    return memcpy(destination, source, size);
  while (size-- > 0) static_cast<char*>(destination)[size] = static_cast<const char*>(source)[size];
  return destination;
}

void* memset(void* buffer, int value, size_t size) {
  void* to = buffer;
  const uint64_t pattern = static_cast<uint8_t>(value) * 0x0101010101010101;
  size_t words = size / 8;
  size_t rest = size % 8;
  asm volatile("rep stosq" : "+D"(to), "+c"(words) : "a"(pattern) : "memory");
  asm volatile("rep stosb" : "+D"(to), "+c"(rest) : "a"(pattern) : "memory");
  return buffer;
}

int memcmp(const void* a, const void* b, size_t size) {
  using Word [[gnu::aligned(1)]] = uint64_t;
  const auto* left = static_cast<const uint8_t*>(a);
  const auto* right = static_cast<const uint8_t*>(b);
  size_t i = 0;
  while (size - i >= sizeof(Word) &&
         *reinterpret_cast<const Word*>(left + i) == *reinterpret_cast<const Word*>(right + i))
    i += sizeof(Word);
  while (i < size && left[i] == right[i]) ++i;
  return i < size ? left[i] - right[i] : 0;
}

const void* memchr(const void* buffer, int value, size_t size) {
  for (const auto* at = static_cast<const uint8_t*>(buffer); size-- > 0; ++at) {
    if (*at == static_cast<uint8_t>(value)) return at;
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

const char* strchr(const char* text, int c) { return static_cast<const char*>(memchr(text, c, strlen(text) + 1)); }

int abs(int value) { return value < 0 ? -value : value; }
long labs(long value) { return value < 0 ? -value : value; }

void __cxa_pure_virtual() { __builtin_trap(); }

}  // extern "C"
