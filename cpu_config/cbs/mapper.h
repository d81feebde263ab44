// The board-setup mapper: reads "Setup" and the tuning back end's memory data, and writes the memory speed, timings,
// drive and termination settings and voltages into both option records. One skeleton serves the three mappers; the
// rules that tell them apart are in the files of each family.
#pragma once

#include <optional>

#include "cpu_config/cbs/option_fields.h"
#include "lib/pool.h"
#include "record/cbs_records.h"
#include "record/oc_data.h"

enum class MapperFamily : uint8_t { Family19, Family1A, Phx };

// The values of the "Active Memory Timing Settings" question: automatic, or the timings written here count.
inline constexpr uint8_t kCbsTimingSettingsAuto = 0xFF;
inline constexpr uint8_t kCbsTimingSettingsEnabled = 1;

inline constexpr uint32_t kMegabytesPerGigabyte = 1024;
constexpr uint32_t Gigabytes(uint32_t count) { return count * kMegabytesPerGigabyte; }

inline constexpr unsigned kIcVendorShift = 24;
inline constexpr unsigned kIcDieShift = 16;
inline constexpr unsigned kIcGroupShift = 12;
inline constexpr uint32_t kIcGroupMask = 0xF;

// What the tuning back end holds about the memory, copied block by block.
struct MemoryData {
  TUNE_OC_CPU_BLOCK Cpu;
  TUNE_OC_CPU_BLOCK CpuCurrent;
  TUNE_OC_MEMORY_BLOCK Memory;
  TUNE_OC_MEMORY_BLOCK MemoryCurrent;
  TUNE_OC_POPULATION_BLOCK Population;
  TUNE_OC_TIMING_BLOCK Timings;
  TUNE_OC_TIMING_SET Manual;
};

// The DRAM voltages that the stored overclocking record keeps where they differ from those sent. The family 19h PMIC
// step hands the processor a voltage in the scale of the PMICs' high range, or holds it at the top of the low one; read
// back at the next start, such a value would count as one asked for in the low range, and the user's voltage would
// change by itself. So the record keeps the voltages as they were asked for, and the step is taken again at each start.
struct DramVoltagesKept {
  bool Differ = false;
  uint32_t Vdd = 0;
  uint32_t Vddq = 0;
};

class Mapper {
 public:
  Mapper(MapperFamily family, CbsRecord& cbs, AodRecord& aod, DramVoltagesKept* kept = nullptr)
      : Family(family), Cbs(cbs), Aod(aod), Kept(kept) {}

  // The opening: reads "Setup", resets, copies and fetches the memory data. False when the mapper must stop.
  bool Open();
  void ChooseProfile();
  void MapSpeedAndProfileTimings();
  void ApplyManualTimings();
  void Close();
  // Stores "Setup" with the extreme SoC load line, unless the user chose one.
  void WriteBackSetup();

  // ---- Derived values ----
  // The speed and memory-interface voltage that the user chose, as the tuning driver brought them into the ranges of
  // its options (0, automatic, for one outside).
  uint32_t ChosenSpeed() const { return Data->MemoryCurrent.Speed.Value; }
  uint32_t ChosenInterfaceVoltage() const { return Data->CpuCurrent.MemoryInterfaceVoltage.Value; }
  bool HasProfile() const { return Profile != 0; }
  uint32_t ProfileSpeed() const { return Data->Memory.ProfileSpeed[Profile].Value; }
  uint32_t DimmSize() const;  // MB
  uint32_t DimmCount() const { return Data->Population.DimmCount; }
  uint32_t RankSum() const;
  uint32_t Ranks() const;
  uint32_t IcCode() const { return Data->Memory.IcCode; }
  // The IC code: the vendor in bits 31-24, the die in 23-16, a group in 15-12, and flags below.
  uint32_t Vendor() const { return IcCode() >> kIcVendorShift; }
  uint32_t Die() const { return IcCode() >> kIcDieShift & 0xFF; }
  bool IcBit(unsigned bit) const { return (IcCode() >> bit & 1) != 0; }
  uint32_t IcGroup() const { return IcCode() >> kIcGroupShift & kIcGroupMask; }
  bool TwoDpc() const;
  bool OneDpc() const;
  // The processor's die is one that keeps some voltages down.
  bool HasLimitedDie() const { return HasVoltageLimitedDie(Data->Cpu); }
  // A profile voltage in millivolts; 0 when the profile gives none.
  uint32_t ProfileVdd() const;
  uint32_t ProfileVddq() const;
  uint32_t ProfileVpp() const;
  // The chosen profile's Tref: the first half's, or the second's when the first gives none.
  uint32_t ProfileTref() const;
  bool HasManualTiming(SETUP_TIMING timing) const { return Data->Manual.Timings[timing][0].Value != 0; }

  // ---- Writes with the rules' conventions ----
  // Writes whatever the field holds; a timing also becomes manual.
  void Force(CbsField field, uint32_t value) { Cbs.Set(field, value); }
  void Force(SETUP_TIMING timing, uint32_t value) { Cbs.SetTiming(timing, value); }
  // Forces Tref to four times the profile's, which the faster refresh modes want, held at a ceiling that still fits.
  void ForceScaledTref();
  // Fills of AOD overrides set the flag as well. The interface-voltage and termination flags are automatic at 0, the
  // memory-interface flag at AOD_AUTO, and the SoC voltage at 0.
  void FillInterfaceVoltage(uint32_t millivolts);
  void FillTermination(uint32_t a, uint32_t b);
  void FillMemoryInterface(uint32_t millivolts);
  void FillSocVoltage(uint32_t millivolts);
  // An AOD drive or termination code that the user left automatic.
  void FillAod(AodField field, uint32_t value) { Aod.Fill(field, value); }
  void FillTraining(uint32_t reduction, uint32_t aodTraining, uint32_t step);

  const MapperFamily Family;
  CbsRecord& Cbs;
  AodRecord& Aod;
  DramVoltagesKept* Kept;  // where the family 19h PMIC step notes what the record keeps
  SETUP_DATA Setup{};
  size_t SetupSize = 0;
  uint32_t SetupAttributes = 0;
  PoolPtr<MemoryData> Data;
  uint32_t Profile = 0;  // 0: none, also when the chosen one is not usable
  uint32_t Speed = 0;    // MT/s, 0 while not decided
  uint32_t TimingMode = SETUP_TIMING_FROM_PROFILE;
  bool FallenBack = false;  // the last start failed

 private:
  void CopyProfileHalf(size_t half);
  void ApplyManualPass(size_t half);
  void MaintainRcdFields(size_t half);
  bool FetchMemoryData();
  void ForgetMemoryChoices();
};

// The steps that more than one mapper takes.
void MapProfileVoltages(Mapper& mapper);
void MapSetupVoltages(Mapper& mapper);
void MapSocOption(Mapper& mapper);
void MapPmicFlags(Mapper& mapper);

uint32_t CbsQueryTuningValue(uint32_t key, uint32_t index);  // millivolts, 0 when not answered

struct MillivoltRange {
  uint32_t Lowest;
  uint32_t Highest;

  bool Holds(uint32_t millivolts) const { return millivolts >= Lowest && millivolts <= Highest; }
};
// The values that a voltage item of the tuning driver offers, by its "Setup" key; none when it does not answer.
std::optional<MillivoltRange> CbsQueryVoltageRange(uint32_t key);
// Whether the tuning driver takes this value of an option that stores values rather than indexes.
bool CbsTuningAccepts(uint32_t key, uint32_t value);

// While the tuning driver's guard reports that the last start failed, the memory configuration that the user chose
// counts as automatic, as the tuning driver's own settings do, and the stored records and "Setup" stay as they are,
// so that the choices come back once the guard is cleared.
bool CbsLastStartFailed();

// The three mappers.
void BoardSetupToCbsFamily19(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& kept);
void BoardSetupToCbsFamily1A(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& kept);
void BoardSetupToCbsPhx(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& kept);
