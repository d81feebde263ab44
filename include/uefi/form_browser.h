// The firmware's forms browser, which shows form sets from the HII database and lets the user change their questions.
#pragma once

#include "uefi/ifr.h"

inline constexpr EFI_GUID gEfiFormBrowser2ProtocolGuid = Guid("B9D4C360-BCFB-4F9B-9298-53C136982258");

// Where on the screen the browser may draw, in text columns and rows.
struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};
static_assert(sizeof(EFI_SCREEN_DESCRIPTOR) == 32);

// What the user asked for as the browser closed.
using EFI_BROWSER_ACTION_REQUEST = size_t;

struct EFI_FORM_BROWSER2_PROTOCOL {
  // Shows the form set (the first of the lists' when `formSet` is null) from `form` on, or its first form for 0, and
  // returns when the user leaves it.
  EFI_STATUS (*SendForm)(const EFI_FORM_BROWSER2_PROTOCOL* self, const EFI_HII_HANDLE* handles, size_t handleCount,
                         const EFI_GUID* formSet, EFI_FORM_ID form, const EFI_SCREEN_DESCRIPTOR* screen,
                         EFI_BROWSER_ACTION_REQUEST* action);
  void* BrowserCallback;  // not used by any driver here
};
static_assert(sizeof(EFI_FORM_BROWSER2_PROTOCOL) == 16);
