/*
 * Answers the setup engine's requests for input with dialogs of the graphical toolkit and turns
 * their results back into the engine's own codes, indices and buffers. The dialog hooks fetch
 * their texts by string id, hold an EngineDialogScope during the modal call and then translate the
 * answer; ReadKeyHook reads the console instead. Fetched strings are pool memory: a PoolPtr frees
 * them, or a loop does where they were released into an array. The hooks rely on gEngine,
 * gGuiToolkit and gPageServices being set up before the engine calls them.
 */
#include "gui/engine/hooks/dialog_hooks.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/window/focus.h"
#include "lib/module.h"
#include "lib/strings.h"
#include "record/gui_dialog.h"
#include "uefi/text_input.h"

namespace {

// The titles of the engine's boxes that save or discard, and therefore list what has been changed.
constexpr uint16_t kTitlesWithChanges[] = {36, 38, 41, 44, 47, 50, 52, 54};
// Lower ids are the engine's placeholders for an unused option.
constexpr uint16_t kFirstListedStringId = 2;

// Keeps the question controls from changing values while the engine waits for a dialog.
class EngineDialogScope {
 public:
  // The former value is kept, instead of false being written at the end, so a dialog opened from
  // within another does not lift the outer one's block when it closes.
  EngineDialogScope() : outer_(std::exchange(gEngineDialogActive, true)) {}
  ~EngineDialogScope() { gEngineDialogActive = outer_; }
  EngineDialogScope(const EngineDialogScope&) = delete;
  EngineDialogScope& operator=(const EngineDialogScope&) = delete;

 private:
  bool outer_;
};

// With the toggle state exposed, the console also delivers strokes that carry neither a scan code
// nor a character, for instance after Caps Lock.
bool IsStateReport(const EFI_KEY_DATA& data) {
  return (data.KeyState.KeyToggleState & EFI_KEY_STATE_EXPOSED) != 0 && data.Key.ScanCode == SCAN_NULL &&
         data.Key.UnicodeChar == CHAR_NULL;
}

uint32_t BoxFlags(uint8_t kind) {
  switch (kind) {
    case ENGINE_BOX_PLAIN: return MESSAGE_BOX_NO_BUTTONS;
    case ENGINE_BOX_OK:
    case ENGINE_BOX_NOTICE: return MESSAGE_BOX_OK | MESSAGE_BOX_ICON_INFORMATION;
    case ENGINE_BOX_OK_CANCEL: return MESSAGE_BOX_OK_CANCEL | MESSAGE_BOX_ICON_QUESTION;
    case ENGINE_BOX_YES_NO: return MESSAGE_BOX_YES_NO | MESSAGE_BOX_ICON_QUESTION;
    case ENGINE_BOX_YES_NO_CANCEL: return MESSAGE_BOX_YES_NO_CANCEL | MESSAGE_BOX_ICON_WARNING;
    case ENGINE_BOX_PROCEED_DISCARD: return MESSAGE_BOX_PROCEED_DISCARD | MESSAGE_BOX_ICON_WARNING;
    default: return MESSAGE_BOX_OK;
  }
}

// Id 0 means no text and gives a null pointer.
PoolPtr<char16_t> FetchOptional(EFI_HII_HANDLE handle, uint16_t id) {
  return id != 0 ? FormFetchString(handle, id) : PoolPtr<char16_t>();
}

// In characters, with the terminator.
size_t TextSizeOf(const ENGINE_CONTROL_RECORD& question) {
  return size_t{gEngine.Utilities->GetMaximum(question.Opcode)} + 1;
}

EFI_STATUS EnsureBuffer(char16_t** text, size_t size) {
  // Only a missing buffer is allocated, and it then belongs to the caller. An existing one is not
  // measured, so a caller whose text is edited in place must have provided room for the whole
  // size.
  if (*text == nullptr) *text = TRY(PoolArray<char16_t>::Allocate(size)).Release().data();
  return EFI_SUCCESS;
}

EFI_STATUS AskForText(std::span<char16_t> buffer, EFI_HII_HANDLE handle, uint16_t titleId, bool masked) {
  const PoolPtr<char16_t> title = FormFetchString(handle, titleId);
  const EngineDialogScope scope;
  return gGuiToolkit.CtlInputTextEx(buffer.data(), static_cast<int32_t>(buffer.size()), title.Get(), nullptr, nullptr,
                                    masked);
}

}  // namespace

EFI_STATUS ReadKeyHook(EFI_KEY_DATA* key) {
  void* found = nullptr;
  RETURN_IF_ERROR(gBS->HandleProtocol(gST->ConsoleInHandle, &gEfiSimpleTextInputExProtocolGuid, &found));
  auto* input = static_cast<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*>(found);

  EFI_KEY_DATA data = {};
  const EFI_STATUS status = input->ReadKeyStrokeEx(input, &data);
  RETURN_IF_ERROR(status);
  if (IsStateReport(data)) return EFI_NOT_READY;
  *key = data;
  // Overwrites data, which is why the key has been copied out before. The loop ends at the first
  // failed read, as on an empty queue, or at a state report, since a console that kept sending
  // those would hold it here.
  while (!IsError(input->ReadKeyStrokeEx(input, &data)) && !IsStateReport(data)) {
  }
  // The status of the first read; the one that ended the loop says nothing about the key.
  return status;
}

bool MessageBoxHook(const ENGINE_MESSAGE_BOX* box, uint8_t type) {
  const PoolPtr<char16_t> text = FormFetchString(box->Handle, box->TextId);
  const PoolPtr<char16_t> title = FormFetchString(box->Handle, box->TitleId);
  const uint32_t defaultButton = type >> ENGINE_BOX_DEFAULT_BUTTON_SHIFT;
  // The shift binds tighter than the |, so the default button is moved to its place first and then
  // joined to the flags of the kind.
  uint32_t flags = BoxFlags(type & ENGINE_BOX_TYPE_MASK) | defaultButton << MESSAGE_BOX_DEFAULT_BUTTON_SHIFT;
  if (std::ranges::count(kTitlesWithChanges, box->TitleId) != 0) flags |= MESSAGE_BOX_WITH_CHANGES;

  // The lambda ends the scope as soon as the box returns, before the focus is reset.
  const int32_t answer = [&] {
    const EngineDialogScope scope;
    return gGuiToolkit.CtlMessageBoxEx(text.Get(), title.Get(), flags, 0, nullptr, 0);
  }();
  WndSetFocus(nullptr);
  // Cancel, No and whatever else ends the box all count as a refusal.
  return answer != MESSAGE_BOX_RESULT_OK && answer != MESSAGE_BOX_RESULT_YES;
}

EFI_STATUS TextInputHook(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text) {
  const size_t size = TextSizeOf(*question);
  RETURN_IF_ERROR(EnsureBuffer(text, size));
  return AskForText({*text, size}, EngineAnyHandle(), titleId, /*masked=*/true);
}

EFI_STATUS TextInputExHook(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text) {
  const size_t size = TextSizeOf(*question);
  RETURN_IF_ERROR(EnsureBuffer(text, size));
  // The caller's buffer may be only as long as its text, so the edit happens in the one that will replace it.
  auto edited = TRY(PoolArray<char16_t>::Allocate(size));
  StrCopy(edited, BoundedView(*text, size));
  // If the dialog fails or is cancelled, the function ends here and the caller's text is still the
  // old one.
  RETURN_IF_ERROR(AskForText(edited, question->Handle, titleId, /*masked=*/false));
  FreePool(std::exchange(*text, edited.Release().data()));
  return EFI_SUCCESS;
}

EFI_STATUS ListSelectHook(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t footerId,
                          const ENGINE_OPTION_RECORD* options, uint16_t count, uint16_t* selected) {
  const auto lines = TRY(PoolArray<TextRef>::Allocate(count));
  const auto optionOfLine = TRY(PoolArray<uint16_t>::Allocate(count));
  int32_t lineCount = 0;
  int32_t initial = 0;
  for (uint16_t option = 0; option < count; ++option) {
    if (options[option].StringId < kFirstListedStringId) continue;
    if (option == *selected) initial = lineCount;
    // The array holds plain references, so from here on the loop after the dialog is responsible
    // for freeing the string.
    lines[lineCount] = FormFetchString(handle, options[option].StringId).Release();
    optionOfLine[lineCount++] = option;
  }

  const PoolPtr<char16_t> title = FetchOptional(handle, titleId);
  const PoolPtr<char16_t> footer = FetchOptional(handle, footerId);
  const EngineDialogScope scope;
  const int32_t chosen = gGuiToolkit.CtlSelectFromList(title.Get(), lines.data(), lineCount, initial, footer.Get());
  for (const TextRef line : lines) FreePool(line.Pointer());

  // Without a valid choice *selected keeps its value.
  if (chosen < 0 || chosen >= lineCount) return EFI_ABORTED;
  *selected = optionOfLine[chosen];
  return EFI_SUCCESS;
}

EFI_STATUS MenuDialogHook(EFI_HII_HANDLE handle, uint16_t titleId, const ENGINE_MENU_ENTRY* entries, uint16_t count,
                          uint64_t mustBeZero) {
  if (mustBeZero != 0) return EFI_UNSUPPORTED;
  const auto fields = TRY(PoolArray<INPUT_FORM_FIELD>::Allocate(count));
  for (size_t i = 0; i < count; ++i) {
    const ENGINE_MENU_ENTRY& entry = entries[i];
    // Only the label is owned by this hook; the text remains the entry's. The extra character in
    // the maximum leaves room for the terminator.
    fields[i] = {.Label = FormFetchString(handle, entry.StringId).Release(),
                 .Text = entry.Text,
                 .MaxCharacters = entry.MaxLength + 1,
                 .Password = entry.Mode == ENGINE_MENU_PASSWORD,
                 .ReadOnly = entry.Mode == ENGINE_MENU_READ_ONLY,
                 .DigitsOnly = false};
  }

  const PoolPtr<char16_t> title = FormFetchString(handle, titleId);
  const EngineDialogScope scope;
  const EFI_STATUS status = gPageServices.RunInputForm(title.Get(), fields);
  // The labels are freed whatever the form returned, so its status is held until afterwards.
  for (const INPUT_FORM_FIELD& field : fields) FreePool(field.Label);
  return status;
}
