// A machine with the update driver, and an image to offer it.
#pragma once

#include "fw_update/tests/test_image.h"
#include "platform/board/spi_controller.h"
#include "tests/harness/machine.h"

class UpdateMachine : public Machine {
 public:
  using Machine::Machine;

  NorFlash& Flash() const { return Board().Get<NorFlash>(); }
  SpiFlashPart& Part() const { return Board().Get<SpiFlashPart>(); }
  ImageEditor Running() const { return ImageEditor(Flash().Bytes); }

  // Both answer the failure's text, or nothing.
  std::u16string Run(const FW_UPDATE_JOB& job) {
    return IsError(Call([&] { return RunJob(job, Context); })) ? Context.Message : u"";
  }
  std::u16string Update() {
    const std::u16string refusal = Run(Backend().Verify);
    return refusal.empty() ? Run(Backend().Write) : refusal;
  }

  TestImage Image;
  FW_UPDATE_CONTEXT Context = Image.Context();
};

inline constexpr std::u16string_view kAccepted;
inline constexpr std::u16string_view kInvalid = u"Invalid BIOS Image";
inline constexpr std::u16string_view kNotWritten = u"Not able to update BIOS file successfully";
