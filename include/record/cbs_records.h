// The processor's two option records as they are stored and sent to SMM, and the board variables of the V-cache core
// mode. The option record itself, field by field, belongs to the CBS setup driver; the overclocking record ("AOD") is
// created by the platform's code, and only the fields that the driver uses are named here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gCbsVariableGuid = Guid("3A997502-647A-4C82-998E-52EF9486A247");
inline constexpr EFI_GUID gAodVariableGuid = Guid("5ED15DC0-EDEF-4161-9151-6014C4CC630C");
inline constexpr EFI_GUID gCbsSmmMessageGuid = Guid("2EF2DEE2-8E8F-412B-9046-2FDCE23630E0");
inline constexpr EFI_GUID gX3dModeVariableGuid = Guid("35814913-99F6-4A77-B005-43B0537B5EAB");

inline constexpr char16_t kCbsVariableRpl[] = u"AmdSetupRPL";
inline constexpr char16_t kCbsVariablePhx[] = u"AmdSetupPHX";
inline constexpr char16_t kAodVariableRpl[] = u"AodSetupRpl";
inline constexpr char16_t kAodVariablePhx[] = u"AodSetupPhx";
inline constexpr char16_t kAodBackupFormat[] = u"%sLast";

inline constexpr size_t CBS_RECORD_SIZE_RPL = 2016;
inline constexpr size_t CBS_RECORD_SIZE_PHX = 2111;

// The record's bytes follow the header; MessageLength counts the command byte and them.
inline constexpr uint8_t CBS_SMM_COMMAND = 0xCB;

struct [[gnu::packed]] CBS_SMM_MESSAGE_HEADER {
  EFI_GUID HeaderGuid;
  uint64_t MessageLength;
  uint8_t Command;
};
static_assert(sizeof(CBS_SMM_MESSAGE_HEADER) == 25);

// The platform reserves a buffer that holds the larger build's message.
inline constexpr size_t CBS_SMM_BUFFER_SIZE = sizeof(CBS_SMM_MESSAGE_HEADER) + CBS_RECORD_SIZE_PHX;

inline constexpr uint8_t AOD_SMM_FUNCTION_STORE = 1;
inline constexpr size_t AOD_SMM_NAME_LENGTH = 32;  // characters, with the terminating zero

// The AOD record follows. The handler answers in Status.
struct [[gnu::packed]] AOD_SMM_MESSAGE_HEADER {
  EFI_GUID HeaderGuid;
  uint64_t MessageLength;  // the record's size + 82
  uint8_t Function;
  uint32_t Length;  // as MessageLength
  uint64_t Status;
  uint8_t Reserved37[5];
  char16_t Name[AOD_SMM_NAME_LENGTH];
};
static_assert(sizeof(AOD_SMM_MESSAGE_HEADER) == 106 && offsetof(AOD_SMM_MESSAGE_HEADER, Status) == 29);
inline constexpr size_t AOD_SMM_LENGTH_EXTRA =
    sizeof(AOD_SMM_MESSAGE_HEADER) - offsetof(AOD_SMM_MESSAGE_HEADER, Function);

// In both records 0xFF (0xFFFF, 0xFFFFFFFF for wider fields) is automatic, and an override is a flag byte 1 followed by
// its value.
inline constexpr uint8_t AOD_AUTO = 0xFF;
inline constexpr uint8_t AOD_SET = 1;

// The overclocking record of the build for family 19h models 6xh and family 1Ah models 4xh. Voltages are millivolts.
struct [[gnu::packed]] AOD_OPTION_RECORD {
  uint16_t Size;  // of the whole record, which may be longer than the fields named here
  uint8_t Reserved2[46];
  uint16_t CpuVoltage;
  uint8_t Reserved50;
  uint8_t CoresDisabled;  // 1 when a core mask below has a bit set
  uint8_t Reserved52[6];
  uint8_t Mode;  // 1 and 2 keep the default voltages out
  uint8_t Reserved59;
  uint8_t RcdOverride;
  uint8_t Reserved61[5];
  uint8_t RcdOverrideSecond;
  uint8_t Reserved67[72];
  uint8_t ProcessorDataDrive;
  uint8_t ProcessorOdt;
  uint8_t DramDqDrive;
  uint8_t RttNomWr;
  uint8_t RttNomRd;
  uint8_t RttWr;
  uint8_t RttPark;
  uint8_t DqsRttPark;
  uint8_t Reserved147;
  uint16_t ClockMegahertz;
  uint8_t ClockOption;
  uint8_t InterfaceVoltageFlag;  // 0 none
  uint16_t InterfaceVoltage;
  uint8_t Reserved154[224];
  uint8_t TerminationFlag;  // 0 none
  uint16_t TerminationA;
  uint16_t TerminationB;
  uint8_t Reserved383[8];
  uint8_t MemoryInterfaceFlag;  // AOD_AUTO when automatic
  uint16_t MemoryInterfaceVoltage;
  uint8_t SocVoltageFlag;
  uint32_t SocVoltage;  // 0 when not set
  uint8_t Reserved399[3];
  uint8_t DramVoltageMode;  // AOD_DRAM_VOLTAGE_*
  uint16_t DramVdd;
  uint16_t DramVddq;
  uint16_t MemoryIoVoltage;
  uint16_t DramVpp;
  uint8_t DramVppFlag;
  uint8_t Reserved412[2];
  uint8_t CcdCount;
  uint8_t CoresPerCcd;
  uint8_t CcdMask;
  uint8_t CoreMasks[7];  // bit j: the j-th present core of that CCD is off
  uint8_t CoreMode;      // 1: only the first CCD's cores run
  uint8_t Reserved425[10];
  uint8_t TrainingA;
  uint8_t Reserved436;
  uint8_t TrainingB;
  uint8_t TrainingC;
  uint8_t TrainingD;
  uint8_t Reserved440[14];
  uint8_t HighVddPmic;   // 1 when VDD exceeds the PMIC's low range
  uint8_t HighVddqPmic;  // the same for VDDQ
  uint8_t Reserved456[16];
  uint8_t VoltageOwner;  // AOD_AUTO lets the defaults in
  uint8_t Reserved473[58];
  uint16_t RcdWrite;
  uint16_t RcdRead;
};
static_assert(sizeof(AOD_OPTION_RECORD) == 535);
static_assert(offsetof(AOD_OPTION_RECORD, Mode) == 58 && offsetof(AOD_OPTION_RECORD, RcdOverrideSecond) == 66);
static_assert(offsetof(AOD_OPTION_RECORD, ProcessorDataDrive) == 139 &&
              offsetof(AOD_OPTION_RECORD, ClockMegahertz) == 148);
static_assert(offsetof(AOD_OPTION_RECORD, TerminationFlag) == 378 && offsetof(AOD_OPTION_RECORD, SocVoltage) == 395);
static_assert(offsetof(AOD_OPTION_RECORD, DramVoltageMode) == 402 && offsetof(AOD_OPTION_RECORD, DramVppFlag) == 411);
static_assert(offsetof(AOD_OPTION_RECORD, CcdCount) == 414 && offsetof(AOD_OPTION_RECORD, CoreMode) == 424);
static_assert(offsetof(AOD_OPTION_RECORD, TrainingA) == 435 && offsetof(AOD_OPTION_RECORD, HighVddPmic) == 454);
static_assert(offsetof(AOD_OPTION_RECORD, VoltageOwner) == 472 && offsetof(AOD_OPTION_RECORD, RcdWrite) == 531);

inline constexpr uint8_t AOD_DRAM_VOLTAGE_DEFAULT = 0;
inline constexpr uint8_t AOD_DRAM_VOLTAGE_EXPLICIT = 2;
inline constexpr size_t AOD_CORE_MASK_COUNT = 7;  // the mode switch follows the seventh

// The overclocking record of the build for family 19h models 7xh.
struct [[gnu::packed]] AOD_OPTION_RECORD_PHX {
  uint16_t Size;
  uint8_t Reserved2[46];
  uint16_t CpuVoltage;
  uint8_t Reserved50[6];
  uint8_t Mode;
  uint8_t Reserved57[82];
  uint8_t DramDriveOverride;
  uint8_t Reserved140[6];
  uint16_t ClockMegahertz;
  uint8_t Reserved148[236];
  uint8_t MemoryInterfaceFlag;
  uint16_t MemoryInterfaceVoltage;
  uint8_t FastTraining;
  uint8_t Reserved388;
  uint32_t SocVoltage;
  uint8_t Reserved393;
  uint8_t InterfaceVoltageFlag;
  uint16_t InterfaceVoltage;
  uint8_t Reserved397[8];
  uint8_t DramVoltageMode;
  uint16_t DramVdd;
  uint16_t DramVddq;
  uint16_t MemoryIoVoltage;
  uint16_t DramVpp;
  uint8_t DramVppFlag;
  uint8_t Reserved415[15];
  uint16_t TrainingWord;
  uint8_t TrainingByte;
  uint8_t Reserved433[14];
  uint8_t HighVddPmic;
  uint8_t HighVddqPmic;
};
static_assert(sizeof(AOD_OPTION_RECORD_PHX) == 449);
static_assert(offsetof(AOD_OPTION_RECORD_PHX, Mode) == 56 && offsetof(AOD_OPTION_RECORD_PHX, ClockMegahertz) == 146);
static_assert(offsetof(AOD_OPTION_RECORD_PHX, MemoryInterfaceFlag) == 384 &&
              offsetof(AOD_OPTION_RECORD_PHX, SocVoltage) == 389);
static_assert(offsetof(AOD_OPTION_RECORD_PHX, InterfaceVoltageFlag) == 394 &&
              offsetof(AOD_OPTION_RECORD_PHX, DramVoltageMode) == 405);
static_assert(offsetof(AOD_OPTION_RECORD_PHX, DramVpp) == 412 && offsetof(AOD_OPTION_RECORD_PHX, DramVppFlag) == 414);
static_assert(offsetof(AOD_OPTION_RECORD_PHX, TrainingWord) == 430 &&
              offsetof(AOD_OPTION_RECORD_PHX, HighVddPmic) == 447);

// ---- The V-cache core mode ----

inline constexpr char16_t kX3dModeVariable[] = u"KoPlivex";         // 1 on, 0 off
inline constexpr char16_t kX3dModeChoiceVariable[] = u"KoPlivex2";  // X3D_CHOICE_*
inline constexpr char16_t kX3dSwitchControlVariable[] = u"KoX3DSWCtrl";
inline constexpr char16_t kAodCoreInfoVariable[] = u"AodCoreInfo";  // AOD_CORE_INFO, under gAodVariableGuid

inline constexpr uint8_t X3D_CHOICE_MASK = 0x0F;
inline constexpr uint8_t X3D_CHOICE_V_CACHE = 3;
inline constexpr uint8_t X3D_CHOICE_PENDING = 0x80;    // a switch between the V-cache choice and another is pending
inline constexpr uint8_t X3D_CHOICE_RESET = 0x10;      // a value of its own, which goes back to 0
inline constexpr uint8_t X3D_CHOICE_TEST_MASK = 0x8F;  // bits 6-4 do not count in a test
inline constexpr uint8_t X3D_SWITCH_CONTROL_ALL = 0x0F;

inline constexpr size_t AOD_CORE_INFO_CCDS = 8;
inline constexpr size_t AOD_CORE_INFO_CORES = 16;

enum AOD_CORE_STATE : uint8_t { AOD_CORE_ABSENT = 0, AOD_CORE_ON = 1, AOD_CORE_OFF = 2 };

// Also the data of a GUID HOB named gAodVariableGuid, for when the variable is missing.
struct [[gnu::packed]] AOD_CORE_INFO {
  uint8_t Reserved0;
  uint8_t CcdCount;
  uint8_t Reserved2[3];
  uint8_t CoresPerCcd;
  uint8_t Reserved6[3];
  uint32_t CcdMask;  // bit n: CCD n is present
  uint8_t Reserved13;
  AOD_CORE_STATE Cores[AOD_CORE_INFO_CCDS][AOD_CORE_INFO_CORES];
  uint8_t Reserved142[656];
};
static_assert(sizeof(AOD_CORE_INFO) == 798 && offsetof(AOD_CORE_INFO, Cores) == 14);
