/*
 * Emulates a microcontroller's RAM window a byte at a time and acts on two things that the host
 * leaves there. Fan curves may be edited in RAM freely, and take effect when the update register
 * is written, which copies them into a private set that Curve hands out. Mailbox records wait for
 * a reset other than power-on, and are then replayed as register writes on three serial buses.
 * Power-on wipes RAM, curves and counters, so nothing queued survives it.
 */
#include "platform/board/board_controller.h"

#include <algorithm>

#include "platform/board/i2c_master.h"
#include "platform/board/smbus_controller.h"
#include "platform/board/super_io_chip.h"

namespace {

constexpr uint64_t kWindow = 0xFE110000;
constexpr size_t kMailbox = 0x100;
constexpr size_t kMailboxPageSize = 0x100;
constexpr size_t kFanUpdate = 0x947;
constexpr uint8_t kCurvesChanged = 0x01;
constexpr uint8_t kOptionsChanged = 0x02;
constexpr size_t kCurves = 0x950;

struct [[gnu::packed]] StoredCurve {
  uint8_t Hysteresis : 4;
  uint8_t Source : 4;
  uint8_t StartTemperature;
  uint8_t FirstTemperature;
  uint8_t FullSpeedTemperature;
  uint8_t FirstDuty;
  uint16_t FirstSlope;
  FAN_POINT_SETTING Points[FAN_POINT_COUNT];
  uint8_t Spare[5];
};
static_assert(sizeof(StoredCurve) == 0x30);

// A stored slope is a sign and a magnitude.
constexpr uint16_t kSlopeMagnitude = 0x07FF;
constexpr uint16_t kSlopeNegative = 0x0800;

// A stored 0x0810 has the sign bit and magnitude 0x010, so it comes out as -16, a fall of two duty
// steps a degree.
int16_t Slope(uint16_t stored) {
  const auto magnitude = static_cast<int16_t>(stored & kSlopeMagnitude);
  return static_cast<int16_t>((stored & kSlopeNegative) != 0 ? -magnitude : magnitude);
}

}  // namespace

BoardController::BoardController(Board& board) : board_(board) {
  board.Bus().Claim(AddressSpace::Memory, kWindow, Ram.size(), *this);
}

bool BoardController::WindowIsOpen() const {
  return (board_.Get<SecondarySuperIo>().Config(kWindowDevice, kActivate) & 1) != 0;
}

BOARD_MAILBOX& BoardController::Mailbox() { return **MutableByteView(Ram).As<BOARD_MAILBOX>(kMailbox); }

bool BoardController::Decodes(const Access& access) const {
  // The mailbox page answers even while the window is closed. For offsets below 0x100 the unsigned
  // subtraction wraps to a huge number and fails the first test.
  return access.Offset - kMailbox < kMailboxPageSize || (access.Offset < Ram.size() && WindowIsOpen());
}

uint8_t BoardController::ReadByte(const Access& access) { return Decodes(access) ? Ram[access.Offset] : 0xFF; }

void BoardController::WriteByte(const Access& access, uint8_t value) {
  if (!Decodes(access)) return;
  if (access.Offset != kFanUpdate) {
    Ram[access.Offset] = value;
    return;
  }
  if ((value & kCurvesChanged) != 0) TakeUpCurves();
  if ((value & kOptionsChanged) != 0) ++OptionUpdates;
}

void BoardController::TakeUpCurves() {
  ++CurveUpdates;
  for (size_t offset = kCurves; FanCurve & curve : curves_) {
    const auto stored = LoadUnaligned<StoredCurve>(&Ram[offset]);
    offset += sizeof stored;
    // Assigning a whole new curve sets PointCount back to 0; without that, a second update would
    // append past the end of Points.
    curve = {stored.Source, stored.StartTemperature, stored.FullSpeedTemperature};
    curve.Points[curve.PointCount++] = {stored.FirstTemperature, stored.FirstDuty, Slope(stored.FirstSlope)};
    for (const FAN_POINT_SETTING& point : stored.Points) {
      curve.Points[curve.PointCount++] = {point.Temperature, point.Duty, Slope(point.Slope)};
    }
  }
}

void BoardController::RunMailbox() {
  const BOARD_MAILBOX& mailbox = Mailbox();
  // The flag is not cleared here, so the same records are written again at each later reset while
  // it stays set.
  if ((mailbox.Header.Flags & OCOV_FLAG_CHANGED) == 0) return;
  const size_t count = std::min(mailbox.Header.Length / sizeof(OCOV_RECORD), OCOV_RECORD_LIMIT);
  for (const OCOV_RECORD& record : std::span(mailbox.Records, count)) {
    for (const SerialBus* bus :
         {&board_.Get<SmbusHost>().Bus, &board_.Get<AsfController>().Bus, &board_.Get<BoardI2c>().Bus}) {
      if (BusDevice* device = bus->Select(record.Device)) device->WriteRegister(record.Register, record.Value);
    }
  }
}

// It is fitted after the devices, so they have had their own reset by now.
void BoardController::Reset(ResetKind kind) {
  if (kind != ResetKind::PowerOn) return RunMailbox();
  Ram = {};
  curves_ = {};
  CurveUpdates = OptionUpdates = 0;
  // This must follow the clearing of Ram, since the mailbox lies inside it.
  Mailbox().Header.Magic = OCOV_MAGIC;
}
