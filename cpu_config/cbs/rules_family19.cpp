// The family 19h mapper and the board's memory tuning rules for it, in the order in which they run. "Fill" writes a
// field only while it is automatic; "Force" writes it whatever it holds.
#include "cpu_config/cbs/mapper.h"

namespace {

bool Rank(const Mapper& m, uint32_t ranks) { return m.Ranks() == ranks; }
bool Size(const Mapper& m, uint32_t gigabytes) { return m.DimmSize() == Gigabytes(gigabytes); }

// The AOD drive and termination codes carry the user's Setup bytes; a rule fills them only while the user left them
// automatic.
void FillDrives(Mapper& m, std::initializer_list<std::pair<AodField, uint32_t>> values) {
  for (const auto& [field, value] : values) m.FillAod(field, value);
}

struct TwrStep {
  uint32_t From;
  uint32_t Clocks;
};
constexpr TwrStep kTwrBySpeed[] = {{8000, 90}, {7600, 84}, {6400, 60}, {6200, 58},
                                   {6000, 56}, {5600, 52}, {5200, 50}, {0, 48}};

// Trfc1 by speed, for the three kinds of IC code. 0 keeps the record's value.
struct Trfc1Step {
  uint32_t From;
  uint32_t WithBit1;
  uint32_t WithBit0By16;  // IC bit 1 clear, bit 0 set: 16 GB
  uint32_t WithBit0By24;
  uint32_t WithBit0Other;
  uint32_t Plain;
};
// clang-format off
constexpr Trfc1Step kTrfc1BySpeed[] = {
    {8001, 698, 943, 1250, 0, 855},
    {8000, 698, 943, 1250, 0, 855},
    {7600, 646, 943, 1250, 0, 855},
    {7000, 599, 943, 1250, 0, 855},
    {6600, 599, 752, 752, 752, 855},
    {6400, 593, 752, 752, 752, 849},
    {6200, 551, 807, 1150, 0, 833},
    {6000, 564, 807, 1150, 0, 807},
    {5600, 546, 752, 1040, 0, 752},
    {5200, 509, 698, 0, 0, 698},
    {0, 473, 646, 646, 646, 646},
};
// clang-format on

// 16 GB modules at 8200 MT/s take their own Twr and Trfc1, also after the refresh tables have written theirs.
void ForceTimingsOf16GbAt8200(Mapper& m) {
  if (m.Speed != 8200 || !Size(m, 16)) return;
  m.Force(SETUP_TIMING_TWR, 96);
  m.Force(SETUP_TIMING_TRFC1, 784);
}

uint32_t Trfc1For(const Mapper& m) {
  const uint32_t s = m.Speed;
  const uint32_t size = m.DimmSize();
  for (const Trfc1Step& step : kTrfc1BySpeed) {
    if (s < step.From) continue;
    if (m.IcBit(1)) return s == 8000 && size == Gigabytes(16) ? 766 : step.WithBit1;
    if (!m.IcBit(0)) return step.Plain;
    if (step.From == 5600 && size == Gigabytes(48)) return 1040;
    if (step.From == 5200) {
      if (size == Gigabytes(8) || size == Gigabytes(16) || size == Gigabytes(32)) return 698;
      return size == Gigabytes(48) ? 971 : 0;
    }
    if (size == Gigabytes(16)) return step.WithBit0By16;
    if (size == Gigabytes(24)) return step.WithBit0By24;
    return step.WithBit0Other;
  }
  return 0;
}

void MapFastRefresh(Mapper& m) {
  const uint32_t s = m.Speed;
  m.FillAod(AodField::ClockMegahertz, 2000);
  m.FillAod(AodField::ClockOption, 1);
  for (const TwrStep& step : kTwrBySpeed) {
    if (s < step.From) continue;
    m.Force(SETUP_TIMING_TWR, step.Clocks);
    break;
  }
  m.ForceScaledTref();
  const bool skipTrfc1 = (s == 6800 && Size(m, 24) && Rank(m, 1)) || (s == 4800 && Size(m, 64));
  if (!skipTrfc1) {
    m.Cbs.SetCtrl(SETUP_TIMING_TRFC1, CBS_TIMING_MANUAL);
    if (const uint32_t trfc1 = Trfc1For(m)) m.Force(SETUP_TIMING_TRFC1, trfc1);
    ForceTimingsOf16GbAt8200(m);
  }
  m.Force(SETUP_TIMING_TFAW, 28);
  m.Force(SETUP_TIMING_TWTR_L, 28);
  if (!(m.IcBit(0) && s == 6400 && m.DimmCount() < 4)) {
    m.Force(SETUP_TIMING_TWTR_S, 5);
    if (m.IcBit(0) && s == 6000 && Size(m, 24)) m.Force(SETUP_TIMING_TWTR_S, 6);
  }
  if (s == 6400 && (Rank(m, 1) || !m.IcBit(1)) && !m.IcBit(0)) m.FillAod(AodField::RttWr, 5);
}

void MapVendorRules(Mapper& m) {
  const bool p = m.HasProfile();
  const uint32_t ps = p ? m.ProfileSpeed() : 0;
  if (m.Vendor() == 0x01 && p && m.IcBit(1)) {
    m.Force(SETUP_TIMING_TRC, 96);
    m.Force(SETUP_TIMING_TWR, 48);
    m.Force(SETUP_TIMING_TRFC1, 512);
    m.Force(SETUP_TIMING_TRDRD_SCL, 4);
    m.Force(SETUP_TIMING_TWRWR_SCL, 4);
  } else if (m.Vendor() == 0x29 && p && ps == 6000) {
    for (const CbsField field : {CbsField::ProcessorCaDrive, CbsField::ProcessorCkDrive, CbsField::ProcessorCsDrive})
      m.Cbs.Fill(field, 30);
    FillDrives(m, {{AodField::RttNomWr, 7},
                   {AodField::RttNomRd, 7},
                   {AodField::RttWr, 6},
                   {AodField::RttPark, 6},
                   {AodField::DqsRttPark, 6},
                   {AodField::ProcessorOdt, 14},
                   {AodField::ProcessorDataDrive, 30},
                   {AodField::DramDqDrive, 1}});
    m.FillMemoryInterface(960);
    m.FillTermination(146, 146);
    m.FillSocVoltage(1260);
  } else if (m.Vendor() == 0x06 && p && m.IcBit(1) && m.OneDpc()) {
    FillDrives(m, {{AodField::RttWr, 7}, {AodField::DramDqDrive, 0}});
  } else if (m.Vendor() == 0x12 && p && Size(m, 32)) {
    FillDrives(m, {{AodField::ProcessorOdt, 28}});
    m.FillMemoryInterface(850);
  }
}

void MapProfileRules(Mapper& m) {
  const bool p = m.HasProfile();
  const uint32_t ps = p ? m.ProfileSpeed() : 0;
  if (p && m.Die() == 0x05 && m.Data->Memory.IcVariant != 0 && ps == 5600 && Size(m, 32) && Rank(m, 2)) {
    FillDrives(m, {{AodField::RttNomWr, 7},
                   {AodField::RttNomRd, 7},
                   {AodField::RttWr, 3},
                   {AodField::RttPark, 4},
                   {AodField::ProcessorOdt, 29}});
  }
  if (!p) return;
  if (m.Vendor() == 0x05 && ps == 5600) m.FillAod(AodField::DramDqDrive, 0);
  if (ps >= 5600 && m.OneDpc() && Rank(m, 1)) m.Cbs.Fill(CbsField::BankSwapMode, 2);
  if (ps == 6000) {
    if (Size(m, 32) && Rank(m, 2)) m.FillAod(AodField::RttNomWr, 7);
    m.FillInterfaceVoltage(1100);
    m.FillSocVoltage(1250);
    m.FillMemoryInterface(m.IcBit(1) ? 1050 : 950);
  }
  if (Size(m, 48) && Rank(m, 2)) {
    if (m.TwoDpc()) {
      m.FillTraining(0, 0, 2);
      FillDrives(m, {{AodField::ProcessorOdt, 14},
                     {AodField::RttNomWr, 4},
                     {AodField::RttNomRd, 4},
                     {AodField::RttWr, 1},
                     {AodField::RttPark, 3},
                     {AodField::DqsRttPark, 3}});
    }
    const uint32_t s = m.Speed;
    if (s == 6000) {
      m.FillMemoryInterface(925);
      m.FillSocVoltage(m.TwoDpc() ? 1200 : 1250);
    } else if (s == 5600) {
      m.FillMemoryInterface(850);
      m.FillSocVoltage(1250);
    } else if (s == 5200 || s == 4800) {
      m.FillMemoryInterface(850);
      m.FillSocVoltage(1150);
    }
  }
}

void MapFirstGroup(Mapper& m) {
  const uint32_t s = m.Speed;
  const bool p = m.HasProfile();
  const uint32_t ps = p ? m.ProfileSpeed() : 0;
  ForceTimingsOf16GbAt8200(m);
  if (p && s == 8000) {
    m.Force(SETUP_TIMING_TWR, 96);
    FillDrives(m,
               {{AodField::ProcessorOdt, 28}, {AodField::RttWr, 4}, {AodField::RttPark, 5}, {AodField::DqsRttPark, 4}});
    m.FillTermination(151, 151);
    m.FillMemoryInterface(1100);
  }
  if (s == 8000 && m.IcBit(1) && Size(m, 16)) m.Force(SETUP_TIMING_TRFC1, 766);
  if (p && m.IcBit(0) && s == 7000) m.FillAod(AodField::RttWr, 7);
  if (s >= 5600 || (p && Size(m, 32) && m.DimmCount() == 4 && (s == 4800 || s == 5200))) m.FillTraining(1, 1, 1);
  if (p && s >= 6800) {
    m.FillTermination(151, 151);
    m.FillSocVoltage(1300);
    m.Force(CbsField::DfCstates, 0);
    m.FillAod(AodField::ClockOption, 0);
  }
  if (p && ps == 6600) {
    m.FillInterfaceVoltage(1100);
    m.FillSocVoltage(1300);
    m.FillMemoryInterface(1200);
    m.FillTermination(151, 151);
    m.Force(SETUP_TIMING_TWR, 80);
    m.FillAod(AodField::ClockOption, 0);
    m.FillAod(AodField::ProcessorOdt, 13);
  }
  MapVendorRules(m);
  const bool icFits = m.IcBit(1) || (m.IcBit(0) && !Size(m, 48));
  if (icFits && p && ps <= 5600 && m.DimmCount() == 4 && m.RankSum() >= 8 && m.RankSum() <= 11) {
    FillDrives(m, {{AodField::ProcessorOdt, 14},
                   {AodField::RttNomWr, 4},
                   {AodField::RttNomRd, 4},
                   {AodField::RttWr, m.IcBit(1) || ps == 5600 ? 3U : 4U},
                   {AodField::RttPark, 3},
                   {AodField::DqsRttPark, 3}});
    m.Cbs.Fill(CbsField::ProcessorCaDrive, 30);
    FillDrives(m, {{AodField::ProcessorDataDrive, 30}, {AodField::DramDqDrive, 1}});
  }
  if (m.Die() == 0x03 && m.IcBit(5) && m.TwoDpc() && Size(m, 48) && s == 5600) {
    FillDrives(m, {{AodField::RttNomWr, 4}, {AodField::RttNomRd, 4}, {AodField::RttWr, 2}, {AodField::RttPark, 3}});
    m.FillMemoryInterface(850);
  }
  if (m.Aod.Is(AodField::CoreMode, kCoreModeFirstCcd)) m.ForceScaledTref();
  const bool fastRefresh = m.Setup.MemoryLowLatency != 0 || m.Aod.Is(AodField::CoreMode, kCoreModeFirstCcd);
  if (m.Setup.MemoryProfile != 0 && fastRefresh && s >= 4800) MapFastRefresh(m);
  if (p && ps == 6400 && m.IcBit(0) && ((Size(m, 16) && Rank(m, 1)) || (Size(m, 32) && Rank(m, 2)))) {
    m.FillAod(AodField::ProcessorOdt, 13);
    m.Force(SETUP_TIMING_TWR, 72);
  }
  MapProfileRules(m);
  if (s == 4800 && Size(m, 64) && m.DimmCount() == 4) {
    FillDrives(m, {{AodField::ProcessorOdt, 14},
                   {AodField::RttNomWr, 4},
                   {AodField::RttNomRd, 4},
                   {AodField::RttWr, 1},
                   {AodField::RttPark, 3},
                   {AodField::DqsRttPark, 3}});
    m.FillSocVoltage(1200);
  }
}

void MapSecondGroup(Mapper& m) {
  const uint32_t s = m.Speed;
  if (m.HasProfile() && m.ProfileSpeed() >= 5600) {
    m.FillAod(AodField::ClockMegahertz, 2000);
    if (m.Aod.IsAuto(AodField::ClockOption)) {
      bool off = s >= 6400 && m.DimmSize() >= Gigabytes(32);
      if (s == 6400 && Size(m, 16) && ((m.Die() == 0x01 && m.IcBit(1) && m.IcGroup() == 1) || m.IcBit(5))) off = true;
      m.Aod.Set(AodField::ClockOption, off ? 0 : 1);
    }
    m.FillTermination(143, 143);
  }
  if (s >= 6200) m.Cbs.Fill(CbsField::PowerDownEnable, 1);
  if (m.Vendor() == 0x03 && s >= 6000) m.Cbs.Fill(CbsField::PowerDownEnable, 1);
}

}  // namespace

void BoardSetupToCbsFamily19(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& kept) {
  Mapper m(MapperFamily::Family19, cbs, aod, &kept);
  if (!m.Open()) return;
  m.MapSpeedAndProfileTimings();
  MapFirstGroup(m);
  m.ApplyManualTimings();
  MapSecondGroup(m);
  MapProfileVoltages(m);
  MapSetupVoltages(m);
  MapSocOption(m);
  m.Close();
}
