// The engine's calls into the graphical setup, and the callback through which that calls back.
#pragma once

#include "platform/engine/session.h"
#include "platform/engine/string_table.h"
#include "record/gui_message.h"

namespace engine {

// GUI_RESULT_NOT_ANSWERED while no graphical setup is attached.
GUI_RESULT SendToDesktop(uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0, GUI_WORD p3 = 0);
// True when the user chose Ok or Yes, or when there is nobody to ask. Enter chooses the default button, counted from 0.
bool ShowMessage(OwnString title, OwnString text, ENGINE_BOX_TYPE type, uint8_t defaultButton = 0);

// After a failed save: names the settings that could not be stored, or says that the settings could not be.
void ReportSaveFailure();

void HostCallback(GUI_MESSAGE* request);

void RunCommand(Command command);
// Ends the graphical setup's message loop without saving.
void LeaveSetup();

}  // namespace engine
