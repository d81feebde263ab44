/*
 * Tests the Machine harness by running small pieces of firmware code on it and checking what the
 * outside then sees. Call answers with the function's result, or with the Outcome that cut it
 * short; Begin may leave its function waiting, and later calls then run inside that wait. Code
 * that resets, halts or waits for a key goes through these two, because it has to run on the
 * firmware's stack. Plain service and protocol calls are also made directly from the test.
 */
#include "tests/harness/machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "lib/protocols.h"
#include "platform/board/nor_flash.h"
#include "platform/host/build_paths.h"
#include "platform/host/tests/probe.h"
#include "uefi/absolute_pointer.h"
#include "uefi/event_groups.h"

namespace {

using namespace std::string_literals;

constexpr size_t kSpareBlock = FLASH_SIZE - FLASH_BLOCK_SIZE;
constexpr uint8_t kCmosByte = 0x60;

const MachineOptions& WithProbe() {
  static const MachineOptions options = {.Extra = {"Probe"}};
  return options;
}

// Looked up at each use and not kept, since a reset loads the module afresh and leaves an older
// pointer stale.
PROBE_PROTOCOL& Probe() { return *FindProtocol<PROBE_PROTOCOL>(gProbeProtocolGuid); }

char16_t AwaitKey() {
  size_t index = 0;
  EFI_INPUT_KEY key{};
  gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
  return key.UnicodeChar;
}

TEST(Machine, AResetRenewsStaticsAndKeepsFlashAndCmos) {
  Machine machine(WithProbe());
  Probe().Count();
  // The second call answers 2 because the module's static lives on between calls; after the reset
  // the count begins again at 1.
  EXPECT_EQ(Probe().Count(), 2);
  machine.Board().Get<NorFlash>().Program(kSpareBlock, BytesOf(uint8_t{0x5A}));
  CmosWrite(CmosPorts::Standard, kCmosByte, 0xC3);

  EXPECT_EQ(machine.Call([] { gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr); }), Outcome::WarmReset);

  EXPECT_EQ(machine.BootCount(), 2);
  EXPECT_EQ(Probe().Count(), 1);
  EXPECT_EQ(MmioRead8(FLASH_WINDOW_BASE + kSpareBlock), 0x5A);
  EXPECT_EQ(CmosRead(CmosPorts::Standard, kCmosByte), 0xC3);
}

TEST(Machine, APowerCutInAFlashWriteComesBackAsABoot) {
  Machine machine(WithProbe());
  auto& flash = machine.Board().Get<NorFlash>();
  flash.Inject({.What = NorFlash::Fault::Kind::PowerCut, .BytesDone = 2});

  EXPECT_EQ(machine.Call([&] { flash.Program(kSpareBlock, BytesOf(uint32_t{0})); }), Outcome::PowerCut);

  EXPECT_EQ(machine.ModuleStatus("Probe"), EFI_SUCCESS);
  // Programming clears bits in erased flash, which reads as 0xFF. The cut comes after two of the
  // four zero bytes, so in little-endian order only the lower half is cleared.
  EXPECT_EQ(MmioRead32(FLASH_WINDOW_BASE + kSpareBlock), 0xFFFF0000);
}

TEST(Machine, StandsStillAfterAHaltUntilThePowerIsCycled) {
  Machine machine;
  EXPECT_EQ(machine.Call([] { Halt(); }), Outcome::Halted);
  EXPECT_FALSE(machine.IsRunning());
  machine.PowerCycle();
  EXPECT_EQ(machine.Call([] { return 7; }), 7);
}

TEST(Machine, AccountsForPool) {
  Machine machine(WithProbe());
  const host::PoolUsage before = machine.Pool().Outstanding();
  machine.Pool().ResetPeak();
  FreePool(AllocateZeroPool(5000));
  // Offset 99 is the last byte of the 100-byte block, which stays allocated and so accounts for
  // the one block and 100 bytes more. The 5000 bytes were freed before it, so the peak is 5000
  // above the start and not 5100.
  Probe().Touch(EfiBootServicesData, 100, 99);
  EXPECT_EQ(machine.Pool().Outstanding(), (host::PoolUsage{before.Blocks + 1, before.Bytes + 100}));
  EXPECT_EQ(machine.Pool().PeakBytes(), before.Bytes + 5000);

  // One allocation is still granted, the next is refused, and after that the pool works again.
  machine.Pool().FailAfter(1);
  for (const bool granted : {true, false, true}) EXPECT_EQ(AllocateZeroPool(1) != nullptr, granted);
}

#if __has_feature(address_sanitizer)
TEST(MachineDeathTest, ADriverThatOverrunsAPoolBlockIsCaught) {
  for (const EFI_MEMORY_TYPE type : {EfiBootServicesData, EfiRuntimeServicesData}) {
    // Offset 100 is the first byte past the block. The machine is built inside the statement, so
    // it lives and dies in the child process.
    EXPECT_DEATH(Machine(WithProbe()).Call([type] { Probe().Touch(type, 100, 100); }), "AddressSanitizer");
  }
}
#endif

// Answers the pointer as it was, and leaves it converted.
uint32_t* GoVirtual(Machine& machine, uint32_t*& pointer) {
  uint32_t* physical = pointer = static_cast<uint32_t*>(AllocateZeroPool(sizeof *pointer, EfiRuntimeServicesData));
  *physical = 0xFEEDF00D;
  // The event hands over the address of the caller's pointer, so that variable is converted in
  // place while `physical` keeps the old address.
  const auto convert = [](EFI_EVENT, void* context) { ConvertAddress(*static_cast<uint32_t**>(context)); };
  EXPECT_TRUE(OnEventGroup(gEfiEventVirtualAddressChangeGuid, convert, static_cast<void*>(&pointer)));
  machine.ExitBootServices();
  machine.SetVirtualAddressMap();
  return physical;
}

TEST(MachineDeathTest, RuntimeMemoryMovesToItsVirtualAddress) {
  Machine machine;
  uint32_t* converted = nullptr;
  // Volatile keeps the compiler from dropping the read below, whose value nobody uses.
  const volatile uint32_t* physical = GoVirtual(machine, converted);
  EXPECT_EQ(*converted, 0xFEEDF00D);
  EXPECT_DEATH(static_cast<void>(*physical), "");
  EXPECT_DEATH(gBS->Stall(1), "after the end of boot services");
}

TEST(Machine, RunsCallsInsideTheWaitOfADialog) {
  Machine machine;
  std::u16string typed;
  machine.Begin([&] { typed += AwaitKey(); });
  const auto start = machine.Now();
  // The first function is still waiting for a key, so this call runs inside its wait. The stall is
  // given in microseconds: 3,000,000 make the 3 s of virtual time.
  machine.Call([] { gBS->Stall(3'000'000); });
  EXPECT_EQ(machine.Now() - start, 3s);

  machine.Begin([&] { typed += u"inner "s + AwaitKey(); });
  // The inner wait is on top and takes the `a`, which appends "inner a"; only then does the outer
  // one go on and append the `b`.
  machine.Type(u"ab");
  EXPECT_EQ(typed, u"inner ab");
}

TEST(Machine, FailsTheTestWhenFirmwareHangs) {
  Machine machine({.HangLimit = 1s});
  // No key is ever typed, so the wait runs into the limit of one virtual second. The machine then
  // stays down, and the next call fails too.
  EXPECT_NONFATAL_FAILURE(machine.Call([] { AwaitKey(); }), "hung");
  EXPECT_NONFATAL_FAILURE(machine.Call([] {}), "not running");
}

TEST(Machine, GivesUpOnFirmwareThatResetsAtEveryBoot) {
  const auto reset = [] { gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); };
  // The hook runs in every boot, so no boot gets past FlashAccess and the constructor itself has
  // to give up.
  EXPECT_NONFATAL_FAILURE(Machine({.Before = {{"FlashAccess", reset}}}), "keeps resetting");
}

TEST(Machine, ComparesTheScreenWithAReference) {
  const Machine machine;
  auto* screen = FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(gEfiGraphicsOutputProtocolGuid);
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL orange = {.Green = 0x80, .Red = 0xFF};
  screen->Blt(screen, &orange, EfiBltVideoFill, 0, 0, 100, 100, 300, 200, 0);
  EXPECT_TRUE(machine.LooksLike("orange_rectangle"));

  if (std::getenv("UPDATE_SCREENS") != nullptr) return;
  // One pixel wide and eight high, which gives the 8 pixels of the message. Right and bottom are
  // exclusive, hence 901,708.
  screen->Blt(screen, &orange, EfiBltVideoFill, 0, 0, 900, 700, 1, 8, 0);
  const testing::AssertionResult changed = machine.LooksLike("orange_rectangle");
  EXPECT_FALSE(changed);
  EXPECT_THAT(std::string(changed.message()),
              testing::HasSubstr("differs from its reference in 8 pixels, all within 900,700 to 901,708 (the first at "
                                 "900,700 is ff8000 where the reference has 000000)"));
  const std::optional<host::Picture> kept = host::Picture::Load(host::BuildPath("screens/orange_rectangle.png"));
  ASSERT_TRUE(kept);
  // Row 707 is the last one changed, so the kept picture is the screen as it was seen and not the
  // reference.
  EXPECT_EQ(kept->At(900, 707), 0xFF8000U);
}

// Drawn as a window of that visible area draws it, its letters filling the box.
void Place(std::u16string_view text, const ScreenArea& box, const ScreenArea& visible) {
  DebugTextPlaced(text, {.Box = box, .Letters = box, .Visible = visible});
}

TEST(Machine, TellsOfATextCutOffOrRunningIntoAnother) {
  const Machine machine;
  DebugAreaCleared({0, 0, 1024, 768});
  Place(u"Fits", {10, 10, 60, 30}, {0, 0, 100, 40});
  // A progress bar draws its figure twice, in one colour over the fill and in another beside it.
  Place(u"50%", {200, 10, 240, 30}, {150, 0, 220, 40});
  // The two windows meet at 220 and together show the letters from 200 to 240, so the pair passes.
  Place(u"50%", {200, 10, 240, 30}, {220, 0, 300, 40});
  // Of a row that a list has all but scrolled away, a line of pixels is left.
  Place(u"Ninth", {10, 399, 60, 419}, {0, 300, 100, 400});
  EXPECT_TRUE(machine.TextsFit());

  Place(u"Deaktiviert", {400, 10, 500, 30}, {380, 0, 480, 40});
  EXPECT_THAT(
      std::string(machine.TextsFit().message()),
      testing::HasSubstr("\"Deaktiviert\" at 400,10 to 500,30 is cut off: its window shows only 380,0 to 480,40"));
  // Takes the cut text away, so that the next check meets only the overlap.
  DebugAreaCleared({380, 0, 520, 40});
  Place(u"Speichern & Beenden", {600, 10, 800, 30}, {0, 0, 1024, 768});
  // The two share 780 to 800 across and 22 to 30 down. Those 8 rows exceed a quarter of the
  // 20-pixel height, which is 5.
  Place(u"(F10)", {780, 22, 840, 42}, {0, 0, 1024, 768});
  EXPECT_THAT(std::string(machine.TextsFit().message()), testing::HasSubstr("runs into \"(F10)\""));
  // A dialog over both hides them.
  DebugAreaCleared({550, 0, 900, 100});
  EXPECT_TRUE(machine.TextsFit());
}

// A white text on a frame without a white pixel is hidden; under the pointer no one can tell, until it moves away.
TEST(Machine, TellsOfAHiddenTextButNotOfOneUnderThePointer) {
  const Machine machine;
  auto* screen = FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(gEfiGraphicsOutputProtocolGuid);
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black = {};
  screen->Blt(screen, &black, EfiBltVideoFill, 0, 0, 0, 0, 1024, 768, 0);
  DebugTextPlaced(
      u"[F7]",
      {.Box = {10, 10, 40, 30}, .Letters = {10, 10, 40, 30}, .Visible = {0, 0, 100, 40}, .Colour = 0xFFFFFFFF});
  EXPECT_THAT(std::string(machine.TextsFit().message()), testing::HasSubstr("\"[F7]\" at 10,10 to 40,30 is hidden"));
  // The pointer overlaps the letters between 12,10 and 40,30, so the text is not judged at all.
  // Once it has moved to 300,300 the fault is back.
  DebugPointerDrawn({12, 6, 54, 48});
  EXPECT_TRUE(machine.TextsFit());
  DebugPointerDrawn({300, 300, 342, 342});
  EXPECT_FALSE(machine.TextsFit());
}

TEST(Machine, ClicksTheTextThatCanStillBeRead) {
  Machine machine;
  DebugTextDrawn(u"Yes", {0, 0, 40, 20});
  DebugTextDrawn(u"Old value", {100, 100, 190, 120});
  DebugTextDrawn(u"Yes", {300, 200, 340, 220});
  DebugTextDrawn(u"Yes, all", {100, 100, 180, 120});
  // Removes the second "Yes", while "Old value" has already been replaced by the text drawn over
  // it. That leaves the first "Yes", whose middle is 20,10.
  DebugAreaCleared({290, 190, 400, 300});
  EXPECT_NONFATAL_FAILURE(machine.Click(u"Old value"), "100,100  Yes, all");

  auto* tablet = FindProtocol<EFI_ABSOLUTE_POINTER_PROTOCOL>(gEfiAbsolutePointerProtocolGuid);
  EFI_ABSOLUTE_POINTER_STATE state{};
  machine.Begin([&] {
    size_t index = 0;
    // Ends at the first state with a button down, so `state` keeps the place of the press.
    while (state.ActiveButtons == 0) {
      gBS->WaitForEvent(1, &tablet->WaitForInput, &index);
      tablet->GetState(tablet, &state);
    }
  });
  machine.Click(u"Yes");
  EXPECT_EQ(Point(state.CurrentX, state.CurrentY), Point(20, 10));
}

}  // namespace
