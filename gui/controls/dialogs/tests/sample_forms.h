// A form whose settings can be changed, and whose prompts can label an input form.
#pragma once

#include <span>

#include "gui/tests/gui_fixture.h"

inline constexpr forms::Field kLimitField = {ENGINE_STORE_SETUP, 200, 1};
inline constexpr forms::Field kDelayField = {ENGINE_STORE_SETUP, 201, 1};
// Only the limit names a default; its 10 is the old value that the list of changes shows.
inline constexpr forms::Item kSampleItems[] = {
    forms::Number(u"Power Limit", kLimitField, 0, 250).Default(10),
    forms::Number(u"Delay", kDelayField, 0, 250),
};
inline constexpr forms::Form kSampleForm[] = {{.Id = 0x21, .Title = u"Account", .Items = kSampleItems}};
inline constexpr forms::FormSet kSampleForms = {.Forms = kSampleForm};

inline void JournalSampleChanges() {
  GuiMachine::Hooks().JournalEnable(true);
  for (const forms::Field& field : {kLimitField, kDelayField}) {
    const uint8_t value = 125;
    // The journal hears of the change while the store still holds the old value; the write
    // follows.
    GuiMachine::Hooks().JournalSettingChange(field.Store, field.Offset, sizeof value, &value);
    GuiMachine::Engine().Context->Write(field, value);
  }
}

inline uint16_t SampleStringId(const char16_t* text) { return GuiMachine::Engine().Context->StringId(text); }

// Needs a desktop created with kSampleForms, from which the string ids come. It blocks until the
// form closes, and `entries` and their buffers must last that long.
inline EFI_STATUS RunSampleInputForm(std::span<const ENGINE_MENU_ENTRY> entries) {
  auto* strings = GuiMachine::Engine().Services->Item<void>(ENGINE_ITEM_DYNAMIC_HII_HANDLE);
  return GuiMachine::Hooks().MenuDialogHook(strings, SampleStringId(u"Account"), entries.data(), entries.size(), 0);
}
