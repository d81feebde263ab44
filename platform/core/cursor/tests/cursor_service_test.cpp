#include "protocol/cursor_service.h"

#include "lib/protocols.h"
#include "tests/harness/machine.h"

namespace {

struct CursorTest : testing::Test {
  struct Report {
    int32_t X, Y, Wheel;
    uint32_t State;

    bool operator==(const Report&) const = default;
  };

  // A client that polls every millisecond and keeps what is new.
  CursorTest() {
    cursor->SetRange(cursor, 0, 0, 1024, 768, /*center=*/true);
    machine.Begin([this] {
      for (EFI_EVENT tick = NewTick();;) {
        size_t index = 0;
        gBS->WaitForEvent(1, &tick, &index);
        Report report{};
        if (IsError(cursor->GetState(cursor, &report.State))) continue;
        cursor->GetPosition(cursor, &report.X, &report.Y, &report.Wheel);
        reports.push_back(report);
      }
    });
  }

  static EFI_EVENT NewTick() {
    EFI_EVENT tick = nullptr;
    gBS->CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &tick);
    gBS->SetTimer(tick, TimerPeriodic, 10'000);
    return tick;
  }

  Machine machine{{.StopAfter = "CursorService"}};
  CURSOR_SERVICE_PROTOCOL* cursor = FindProtocol<CURSOR_SERVICE_PROTOCOL>(gCursorServiceProtocolGuid);
  std::vector<Report> reports;
};

TEST_F(CursorTest, AClickWithTheTabletIsAPressAndAReleaseOnThatPixel) {
  machine.Click({1023, 17});
  ASSERT_GE(reports.size(), 2);
  EXPECT_EQ(reports.end()[-2], (Report{1023, 17, 0, CURSOR_STATE_ABSOLUTE | CURSOR_BUTTON_PRIMARY}));
  EXPECT_EQ(reports.back(), (Report{1023, 17, 0, CURSOR_STATE_ABSOLUTE}));
}

TEST_F(CursorTest, TheMouseMovesAtTheSetSpeedWithinTheRange) {
  cursor->SetSpeed(cursor, 2);
  machine.MoveBy(1, -5000);
  machine.MoveBy(1, 0);
  machine.Scroll(1);
  const std::vector<Report> expected = {{512, 0, 0, 0}, {513, 0, 0, 0}, {513, 0, 1, 0}};
  EXPECT_EQ(reports, expected);
}

}  // namespace
