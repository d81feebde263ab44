/*
 * Turns text such as "Ctrl+F6" into a key and its modifiers. ParseKeystroke strips modifiers from
 * the front, joining their bits, until one key is left. That is either a single character or a
 * name from the key table; an unknown name anywhere rejects the whole text.
 */
#include "platform/host/devices/key.h"

#include <strings.h>

namespace host {
namespace {

template <typename T>
struct Named {
  std::string_view Name;
  T Value;
};

constexpr Named<Key> kKeys[] = {
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Enter", Key::Enter},
    {"Space", Key::Space},
    {"Plus", Key::Plus},
    {"Minus", Key::Minus},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Right", Key::Right},
    {"Left", Key::Left},
    {"Home", Key::Home},
    {"End", Key::End},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    {"Escape", Key::Escape},
    {"Esc", Key::Escape},
    {"Pause", Key::Pause},
};

constexpr Named<Modifier> kModifiers[] = {
    {"Shift", Modifier::Shift}, {"Ctrl", Modifier::Ctrl}, {"Alt", Modifier::Alt}, {"Logo", Modifier::Logo}};

template <typename T, size_t N>
std::optional<T> Lookup(const Named<T> (&table)[N], std::string_view name) {
  for (const Named<T>& entry : table) {
    // Equal lengths are required first, or "F1" would match the start of "F10".
    if (entry.Name.size() == name.size() && strncasecmp(entry.Name.data(), name.data(), name.size()) == 0) {
      return entry.Value;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Keystroke> ParseKeystroke(std::string_view text) {
  Modifier held = Modifier::None;
  // The search starts behind the first character, which may be the plus key itself.
  for (size_t plus = text.find('+', 1); plus != std::string_view::npos; plus = text.find('+', 1)) {
    const std::optional<Modifier> modifier = Lookup(kModifiers, text.substr(0, plus));
    if (!modifier) return std::nullopt;
    held = held | *modifier;
    // "Ctrl++" leaves "+" here, which the next search passes over and the line below takes as the
    // key. "Ctrl+" leaves nothing, which matches no name and fails.
    text.remove_prefix(plus + 1);
  }
  // The character keeps its case, so "f" and "F" differ. Without the step through unsigned char, a
  // byte such as 0xE9 could be sign-extended into the scan code half.
  if (text.size() == 1) return Keystroke{static_cast<Key>(static_cast<unsigned char>(text[0])), held};
  const std::optional<Key> key = Lookup(kKeys, text);
  if (!key) return std::nullopt;
  return Keystroke{*key, held};
}

}  // namespace host
