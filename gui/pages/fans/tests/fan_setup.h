// The fan page on the whole stack: what the test does goes through setup services and the tuning driver into the
// modelled controllers, and the test reads the fans' curves back the same way.
#pragma once

#include <cstring>

#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/pages/fans/fan_chart.h"
#include "gui/pages/fans/fan_page.h"
#include "lib/protocols.h"
#include "protocol/fan_control.h"

class FanSetup : public EasySetup {
 public:
  explicit FanSetup(GuiOptions options = {.Machine = {.Volumes = {{}}}}) : EasySetup(std::move(options)) {
    Press(Key::F6);
  }

  static const FAN_CONTROL_PROTOCOL& Fans() { return *FindProtocol<FAN_CONTROL_PROTOCOL>(gFanControlProtocolGuid); }
  static uint16_t FanId(size_t fan) {
    FAN_LIST_RECORD list = {};
    Fans().ListFans(&list);
    return list.FormIds[fan];
  }
  // As the controller holds it.
  static std::vector<uint8_t> Curve(size_t fan) {
    FAN_CURVE_RECORD record = {};
    Fans().ReadCurve(FanId(fan), &record);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return {bytes, bytes + sizeof record};
  }
  static void WriteCurve(size_t fan, const std::vector<uint8_t>& curve) {
    FAN_CURVE_RECORD record = {};
    std::memcpy(&record, curve.data(), sizeof record);
    Fans().WriteCurve(FanId(fan), &record);
  }

  // On the drop-down list of the current fan's mode, which shows the mode `from`.
  void ChooseMode(std::u16string_view from, std::u16string_view to) {
    Click(from);
    Click(to);
  }

  host::Picture FanChart() const {
    const GUI_WINDOW* chart = Find(GUI_WND_FAN_CHART);
    const Point centre = CentreOf(GUI_WND_FAN_CHART);
    const int left = centre.X - chart->Width() / 2;
    const int top = centre.Y - chart->Height() / 2;
    return Frame().Crop({left, top, left + chart->Width(), top + chart->Height()});
  }
};
