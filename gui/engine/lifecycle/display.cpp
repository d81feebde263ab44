#include "gui/engine/lifecycle/display.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/console/take_over.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/util/memory.h"
#include "lib/module.h"
#include "lib/protocols.h"

namespace {

using ModeInformation = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

constexpr SCREEN_SIZE kLargestCandidate = {2048, 1440};
constexpr size_t kCandidateGrowth = 128;

struct Display {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* Output;
  uint32_t StartingMode;
  SCREEN_SIZE Size;
  SCREEN_SIZE PreviousSize;
  SCREEN_SIZE* Candidates;
  size_t CandidateCount;
  size_t CandidateCapacity;
};

constinit Display gDisplay{};

// A machine without a display still runs the setup, on an output that shows nothing.
constinit ModeInformation gHeadlessInformation = {
    .HorizontalResolution = kDesignScreenSize.Width,
    .VerticalResolution = kDesignScreenSize.Height,
    .PixelsPerScanLine = kDesignScreenSize.Width,
};

constinit EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE gHeadlessMode = {
    .MaxMode = 1,
    .Info = &gHeadlessInformation,
    .SizeOfInfo = sizeof(ModeInformation),
};

EFI_STATUS QueryHeadlessMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* size,
                             ModeInformation** information) {
  if (mode != 0 || size == nullptr || information == nullptr) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(UtilAllocZeroed(information, sizeof(ModeInformation)));
  **information = gHeadlessInformation;
  *size = sizeof(ModeInformation);
  return EFI_SUCCESS;
}

constinit EFI_GRAPHICS_OUTPUT_PROTOCOL gHeadlessOutput = {
    .QueryMode = QueryHeadlessMode,
    .SetMode = DummyGopNoOp,
    .Blt = DummyGopNoOp,
    .Mode = &gHeadlessMode,
};

SCREEN_SIZE SizeOf(const ModeInformation* information) {
  if (information == nullptr) return {};
  return {information->HorizontalResolution, information->VerticalResolution};
}

SCREEN_SIZE QueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t mode) {
  size_t size = 0;
  ModeInformation* information = nullptr;
  if (IsError(output->QueryMode(output, mode, &size, &information))) return {};
  const SCREEN_SIZE answer = SizeOf(information);
  UtilFreeAndClear(&information);
  return answer;
}

// Some display drivers build their mode list only once they are asked about it.
void ProbeGopModes() {
  for (EFI_HANDLE handle : HandlesWith(gEfiGraphicsOutputProtocolGuid)) {
    auto* output =
        HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle, gEfiGraphicsOutputProtocolGuid).ValueOr(nullptr);
    if (output == nullptr) continue;
    for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) QueryMode(output, mode);
  }
}

EFI_GRAPHICS_OUTPUT_PROTOCOL* ChooseOutput() {
  if (auto* output = EngineItem<EFI_GRAPHICS_OUTPUT_PROTOCOL>(ENGINE_ITEM_GRAPHICS_OUTPUT)) return output;
  if (auto* output = FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(gEfiGraphicsOutputProtocolGuid)) return output;
  return &gHeadlessOutput;
}

void AddResolutionCandidate(SCREEN_SIZE size) {
  if (size.Width < kSafeScreenSize.Width && size.Height < kSafeScreenSize.Height) return;
  if (size.Width > kLargestCandidate.Width || size.Height > kLargestCandidate.Height) return;
  for (const SCREEN_SIZE& known : ResolutionCandidates()) {
    if (known == size) return;
  }
  if (gDisplay.CandidateCount == gDisplay.CandidateCapacity) {
    const size_t capacity = gDisplay.CandidateCapacity + kCandidateGrowth;
    if (IsError(UtilRealloc(&gDisplay.Candidates, gDisplay.CandidateCapacity * sizeof(SCREEN_SIZE),
                            capacity * sizeof(SCREEN_SIZE)))) {
      return;
    }
    gDisplay.CandidateCapacity = capacity;
  }
  gDisplay.Candidates[gDisplay.CandidateCount++] = size;
}

uint64_t Distance(SCREEN_SIZE a, SCREEN_SIZE b) {
  const auto apart = [](uint32_t x, uint32_t y) { return uint64_t{x > y ? x - y : y - x}; };
  return apart(a.Width, b.Width) + apart(a.Height, b.Height);
}

}  // namespace

SCREEN_SIZE CurrentScreenSize() { return gDisplay.Size; }
SCREEN_SIZE PreviousScreenSize() { return gDisplay.PreviousSize; }
bool IsWideScreen() { return gDisplay.Size.Width != 0 && gDisplay.Size.Height * 16 / gDisplay.Size.Width <= 10; }

EFI_GRAPHICS_OUTPUT_PROTOCOL* GraphicsOutput() { return gDisplay.Output; }
std::span<const SCREEN_SIZE> ResolutionCandidates() { return {gDisplay.Candidates, gDisplay.CandidateCount}; }

void LocateGraphicsOutput() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = ChooseOutput();
  // Finding the same output again must not make the setup's own mode the one to return to.
  if (output == gDisplay.Output) return;
  gDisplay.Output = output;
  gDisplay.StartingMode = output->Mode->Mode;
  ProbeGopModes();
}

void ReleaseGraphicsOutput() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = gDisplay.Output;
  if (output != nullptr && output->Mode->Mode != gDisplay.StartingMode) output->SetMode(output, gDisplay.StartingMode);
  UtilFreeAndClear(&gDisplay.Candidates);
  gDisplay = {};
}

SCREEN_SIZE QueryDisplayMode(uint32_t mode) { return QueryMode(RealGraphicsOutput().get(), mode); }

EFI_STATUS GuiGetScreenResolution(uint32_t* width, uint32_t* height) {
  if (gDisplay.Output == nullptr) return EFI_UNSUPPORTED;
  const SCREEN_SIZE size = SizeOf(RealGraphicsOutput()->Mode->Info);
  if (width != nullptr) *width = size.Width;
  if (height != nullptr) *height = size.Height;
  return EFI_SUCCESS;
}

EFI_STATUS GuiSetScreenResolution(uint32_t width, uint32_t height) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = gDisplay.Output;
  if (output == nullptr || width == 0) return EFI_UNSUPPORTED;
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    if (QueryDisplayMode(mode) == SCREEN_SIZE{width, height}) return output->SetMode(output, mode);
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS SwitchToClosestMode(SCREEN_SIZE wanted) {
  const RealGraphicsOutput output;
  constexpr uint64_t kNoMode = ~uint64_t{0};
  uint64_t bestDistance = kNoMode;
  uint32_t best = 0;
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    const SCREEN_SIZE size = QueryMode(output.get(), mode);
    if (size.Width == 0 || size.Height == 0) continue;
    AddResolutionCandidate(size);
    if (Distance(size, wanted) < bestDistance) {
      bestDistance = Distance(size, wanted);
      best = mode;
    }
  }
  return bestDistance == kNoMode ? EFI_NOT_FOUND : output->SetMode(output.get(), best);
}

EFI_STATUS SetClosestDisplayMode(SCREEN_SIZE wanted) {
  const EFI_STATUS status = SwitchToClosestMode(wanted);
  // The output is asked rather than assumed to have obeyed: after a refused mode it still shows the old one.
  const SCREEN_SIZE shown = SizeOf(RealGraphicsOutput()->Mode->Info);
  gDisplay.PreviousSize = gDisplay.Size;
  gDisplay.Size = status == EFI_NOT_FOUND || shown.Width == 0 ? kSafeScreenSize : shown;
  return status;
}

void DisplayPresent(const uint32_t* pixels, uint32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height) {
  // While the engine has the screen, the display is neither ours to draw on nor of the size the pixels are for.
  if (gDisplay.Output == nullptr || gRunState.EngineLeft) return;
  const RealGraphicsOutput output;
  auto* buffer = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<uint32_t*>(pixels));
  output->Blt(output.get(), buffer, EfiBltBufferToVideo, x, y, x, y, width, height, pitch * sizeof(*pixels));
}

void ClearScreenBlack() {
  const RealGraphicsOutput output;
  const SCREEN_SIZE size = SizeOf(output->Mode->Info);
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  output->Blt(output.get(), &black, EfiBltVideoFill, 0, 0, 0, 0, size.Width, size.Height, 0);
}
