// How the rest of the platform, and tests, steer the setup engine.
#pragma once

#include "platform/engine/description.h"

inline constexpr EFI_GUID gSetupEngineControlProtocolGuid = Guid("B4D2A6E8-51C3-4F7A-9E0B-73C815F2D64A");

struct SETUP_ENGINE_CONTROL_PROTOCOL {
  // The forms that setup shows from its next opening on. They must outlive it.
  void (*UseForms)(const forms::FormSet* forms);
  // Fixes what an item, value or check answers until the next reset, whatever the forms say.
  void (*SetAnswer)(ENGINE_NUMBER number, uint64_t answer);

  // Entering setup is Open, a run of the graphical setup on HostCallback, and Close. A caller that drives the toolkit
  // itself, or needs none, takes these steps one by one.
  EFI_STATUS (*Open)();
  // Writes the changed stores to their variables.
  EFI_STATUS (*Save)();
  void (*Close)();

  ENGINE_HOST_CALLBACK HostCallback;
  ENGINE_SERVICES* Services;
  const forms::FormContext* Context;
  const forms::FormSet* BoardForms;
  // Those of the attached graphical setup, or null.
  const ENGINE_HOOK_TABLE* (*Hooks)();
};
