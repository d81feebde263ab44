// The class table: which procedure and which part of a window's private area belong to a class id.
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_window.h"

// A class that the setup brings. Its file defines it with DefineClass, and gui/class_table.cpp lists it.
struct WindowClass {
  uint16_t Id;
  uint16_t Base;
  uint16_t StateSize;
  GUI_WINDOW_PROC Procedure;
};
std::span<const WindowClass* const> BuiltinWindowClasses();

// Builds the table afresh. The mode selector tile exists only with themes above 30.
EFI_STATUS WndRegisterBuiltinClasses(bool withModeSelector);
void WndFreeClasses();

// A class whose chain would not fit the private area is refused with EFI_INVALID_PARAMETER.
EFI_STATUS WndRegisterClass(GUI_WINDOW_PROC procedure, uint16_t base, uint16_t privateBytes, uint16_t id);
// EFI_ALREADY_STARTED when *id already names a class with this procedure.
EFI_STATUS WndRegisterDynamicClass(GUI_WINDOW_PROC procedure, uint16_t base, uint16_t privateBytes, uint16_t* id);
// Inserts a class between `classId` and everything derived from it. This moves the private parts of the derived
// classes, so it belongs before their first window is created.
EFI_STATUS WndSubclass(GUI_WINDOW_PROC procedure, uint16_t classId, uint16_t privateBytes, uint16_t* id);
EFI_STATUS WndUnregisterClass(uint16_t classId);

uint16_t WndGetBaseClass(uint16_t classId);
GUI_WINDOW_PROC WndGetClassProc(uint16_t classId);
// Of the class and all its bases.
uint32_t WndGetClassPrivateSize(uint16_t classId);
// The id that a window of this class gets.
uint16_t WndTopmostSubclass(uint16_t classId);
// Whether the window was created as this very class, as opposed to one derived from it. False for null.
bool WndIsClass(const GUI_WINDOW* window, uint16_t classId);
// Makes a window that a base class's creator made one of a derived class. That class gets no GUI_MSG_CREATE, and its
// state starts as zeroes. A null window is ignored.
void WndChangeClass(GUI_WINDOW* window, uint16_t classId);

// The class's own part of a private area or of a creation-data block.
void* WndGetClassData(void* area, uint16_t classId);
void* WndGetWindowClassData(GUI_WINDOW* window, uint16_t classId);

GUI_RESULT WndInvalidClassProc(GUI_MESSAGE& message);
GUI_RESULT WndDefaultProc(GUI_MESSAGE& message);
