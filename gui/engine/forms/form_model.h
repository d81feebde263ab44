// The adapter through which windows read and change the setup engine's questions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/engine/forms/engine_model.h"
#include "protocol/setup_engine.h"
#include "record/gui_question.h"

struct GUI_WINDOW;

// Set while one of the engine's dialog hooks runs a modal dialog. No value may change under it.
extern constinit bool gEngineDialogActive;

// The option-selection dialog belongs to the controls, so the top of the driver supplies it.
extern constinit EFI_STATUS (*gShowOptionPopup)(ENGINE_CONTROL_OBJECT* control);

QUESTION_KIND FormMapControlKind(const ENGINE_CONTROL_RECORD* record);

// With `partner` 1, the record that follows a text statement. Both answer null for a key that names nothing.
ENGINE_CONTROL_RECORD* FormGetControl(QUESTION_KEY key, uint32_t partner = 0);
ENGINE_CONTROL_OBJECT* FormGetPageControl(QUESTION_KEY key);

// Page index << 16 | number of visible controls; 0 when no page has the form id.
uint32_t FormFindPageByFormId(uint16_t formId);
// The title's string id or, `asText`, a pool copy of the title that the caller frees; 0 when no page has the form id.
uintptr_t FormGetPageTitle(uint16_t formId, bool asText);
// Prefers a usable question to a greyed or hidden one of the same prompt.
QUESTION_KEY FormFindQuestionKey(uint32_t formKey);

EFI_STATUS FormGetQuestionInfo(QUESTION_KEY key, QUESTION_INFO* info);
// The option arrays are filled only `withDetails`.
EFI_STATUS FormGetQuestionValue(QUESTION_KEY key, QUESTION_VALUE* value, bool withDetails);
EFI_STATUS FormFreeQuestionValue(QUESTION_VALUE* value);
// Takes Key and Current from the record. `notify` (optional) is told to drop its cached texts.
EFI_STATUS FormSetQuestionValue(GUI_WINDOW* notify, const QUESTION_VALUE* value);
EFI_STATUS FormRunQuestionCallback(QUESTION_KEY key);
// Opens the question's own editor. `keyCode` is scan code << 16 | character.
EFI_STATUS FormGoToQuestion(QUESTION_KEY key, uint32_t keyCode);

// With size 0, `buffer` is a `char16_t**` that receives a pool copy, which the caller frees.
EFI_STATUS FormGetEngineString(uint16_t id, void* buffer, size_t size, EFI_HII_HANDLE handle);

// Replaces the object's option list, and with `markCurrent` points its current option at the stored value.
EFI_STATUS LoadOptionList(ENGINE_CONTROL_OBJECT* control, bool markCurrent);
// Turns a numeric control's value into the one that it stands for. `isDefault` is optional.
void GetControlCurrentValue(ENGINE_CONTROL_OBJECT* control, uint64_t* value, bool* isDefault);

// Reads or writes the control's stored value. Both answer GUI_STATUS_DONE for a control that stores none; a write
// that succeeds is followed by the question's callback.
EFI_STATUS FormReadStoredValue(const ENGINE_CONTROL_RECORD& record, uint64_t* value);
EFI_STATUS FormWriteStoredValue(const ENGINE_CONTROL_RECORD& record, uint64_t value);

// The engine's current action record, turned into a press of the key (scan code << 16 | character).
ENGINE_ACTION_RECORD FormKeyAction(uint32_t keyCode);
// Has the engine format a value of the control into the caller's buffer.
void FormFormatValue(ENGINE_CONTROL_OBJECT* control, uint64_t value, char16_t (&text)[kEngineValueTextSize]);
