// The CBS/AOD setup driver: keeps the processor option record and the overclocking record in their variables, maps
// "Setup" into them, and hands both to their SMM handlers for the next boot's memory and processor initialisation.
#include "cpu_config/cbs/driver.h"

#include "cpu_config/cbs/aod_limits.h"
#include "cpu_config/cbs/mapper.h"
#include "cpu_config/register_field.h"
#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/print.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/cbs_setup.h"
#include "record/cbs_records.h"
#include "record/pcd_tokens.h"
#include "uefi/smm.h"

namespace {

constexpr uint8_t kX3dComboBit = 0x40;

const CbsBuild& Build() { return kCbsBuild; }

uint32_t Signature() { return Cpuid(CPUID_EXTENDED_VERSION_INFO).Eax & CBS_SIGNATURE_MASK; }

struct CpuIdentity {
  uint16_t Family;
  uint8_t ExtendedModel;
  uint8_t BaseModel;
  uint8_t Stepping;
  uint8_t PackageType;
  uint8_t Lpddr5;
};

// In EAX: the signature, whose family is the sum of its base and extended parts. In EBX: the package type.
constexpr RegisterField kStepping{0, 4};
constexpr RegisterField kBaseModel{4, 4};
constexpr RegisterField kBaseFamily{8, 4};
constexpr RegisterField kExtendedModel{16, 4};
constexpr RegisterField kExtendedFamily{20, 8};
constexpr RegisterField kPackageType{28, 4};

CpuIdentity Identify() {
  const CpuidResult id = Cpuid(CPUID_EXTENDED_VERSION_INFO);
  return {.Family = static_cast<uint16_t>(kExtendedFamily.Of(id.Eax) + kBaseFamily.Of(id.Eax)),
          .ExtendedModel = static_cast<uint8_t>(kExtendedModel.Of(id.Eax)),
          .BaseModel = static_cast<uint8_t>(kBaseModel.Of(id.Eax)),
          .Stepping = static_cast<uint8_t>(kStepping.Of(id.Eax)),
          .PackageType = static_cast<uint8_t>(kPackageType.Of(id.Ebx)),
          .Lpddr5 = static_cast<uint8_t>(Build().ReadsMemoryType != nullptr && Build().ReadsMemoryType())};
}

constexpr bool Matches(uint32_t column, uint32_t value) { return column == CBS_COMBO_ANY || column == value; }

bool Matches(const CBS_COMBO_ROW& row, const CpuIdentity& cpu) {
  return Matches(row.Family, cpu.Family) && Matches(row.ExtendedModel, cpu.ExtendedModel) &&
         Matches(row.BaseModel, cpu.BaseModel) && Matches(row.Stepping, cpu.Stepping) &&
         Matches(row.PackageType, cpu.PackageType) && Matches(row.Lpddr5, cpu.Lpddr5);
}

// The signature under which a matched processor is asked about a V-cache die, or 0.
uint32_t X3dSignature(const CpuIdentity& cpu) {
  if (cpu.Family == 0x19 && cpu.ExtendedModel == 6) return CBS_SIGNATURE_FAMILY19_MODEL6X;
  if (cpu.Family == 0x1A && cpu.ExtendedModel == 4) return CBS_SIGNATURE_FAMILY1A_MODEL4X;
  return 0;
}

CbsRecord ViewOf(MutableByteView bytes) { return {bytes, Build().CbsFields, Build().Timings}; }

// A stored record counts only when it has exactly the build's size.
bool ReadStoredRecord(MutableByteView record) {
  const Result<PoolBytes> stored = ReadVariableBytes(Build().CbsVariable, gCbsVariableGuid);
  if (!stored || stored->size() != record.size()) return false;
  CopyBytes(record, *stored);
  return true;
}

AodRecord AodViewOf(const Result<PoolBytes>& stored) {
  if (!stored) return {};
  const uint16_t size = LoadUnaligned<uint16_t>(stored->data());
  return {MutableByteView(stored->data(), size), Build().AodFields};
}

// The record's leading size is trusted only as far as the variable's own size reaches, and only when it covers every
// field that the driver uses; and a record that would leave no core running is not sent either.
Result<PoolBytes> ReadUsableAodRecord(const char16_t* name) {
  PoolBytes stored = TRY(ReadVariableBytes(name, gAodVariableGuid));
  const uint16_t size = ByteView(stored).Load<uint16_t>().ValueOr(0);
  if (size > stored.size() || size < Build().AodFieldsEnd) return Fail(EFI_VOLUME_CORRUPTED);
  Result<PoolBytes> record(std::move(stored));
  if (!AodLeavesACoreRunning(AodViewOf(record))) return Fail(EFI_VOLUME_CORRUPTED);
  return record;
}

// A record that cannot be used is never repaired by the mapper, so the user's choices would stop reaching the
// processor for good: it gives way to the backup when that can be used, and is deleted otherwise, so that the
// platform creates it afresh at the next start as it does when it is missing.
Result<PoolBytes> ReadAodRecord() {
  Result<PoolBytes> stored = ReadUsableAodRecord(Build().AodVariable);
  if (stored || stored.Status() != EFI_VOLUME_CORRUPTED) return stored;
  char16_t backupName[AOD_SMM_NAME_LENGTH];
  Print(backupName, kAodBackupFormat, Build().AodVariable);
  Result<PoolBytes> backup = ReadUsableAodRecord(backupName);
  if (backup) {
    WriteVariable(Build().AodVariable, gAodVariableGuid, VARIABLE_NV_BS_RT, AodViewOf(backup).Bytes());
    return backup;
  }
  DeleteVariable(Build().AodVariable, gAodVariableGuid);
  return stored;
}

Result<EFI_SMM_COMMUNICATION_PROTOCOL*> Communication() {
  return LocateProtocol<EFI_SMM_COMMUNICATION_PROTOCOL>(gEfiSmmCommunicationProtocolGuid);
}

constexpr CBS_SETUP_PROTOCOL kProtocol = {CbsSync, CbsLoadDefaults, CbsMapLinkKey};

}  // namespace

bool CbsIsCpuFamily(uint32_t signature) { return Signature() == signature; }

void CbsComboIdentify(CbsRecord& cbs) {
  const CpuIdentity cpu = Identify();
  for (const CBS_COMBO_ROW& row : Build().Combos) {
    if (row.ComboValue == CBS_COMBO_END) break;
    if (!Matches(row, cpu)) continue;
    uint8_t combo = row.ComboValue;
    const uint32_t x3d = X3dSignature(cpu);
    if (Build().DetectsX3d && x3d != 0 && CbsDetectX3dCcd(x3d)) combo |= kX3dComboBit;
    cbs.Set(CbsField::ComboCbs, combo);
    break;
  }
  cbs.Set(CbsField::PlatformValueA, PcdGet(PCD_CBS_PLATFORM_VALUE_A));
  cbs.Set(CbsField::PlatformValueB, PcdGet(PCD_CBS_PLATFORM_VALUE_B));
  cbs.Set(CbsField::PlatformValueC, PcdGet(PCD_CBS_PLATFORM_VALUE_C));
}

EFI_STATUS CbsSendToSmm(ByteView record) {
  if (Signature() == CBS_SIGNATURE_FAMILY19_MODEL6X_EARLY) return Signature();
  EFI_SMM_COMMUNICATION_PROTOCOL* smm = TRY(Communication());
  auto* buffer = PointerAt<uint8_t>(PcdGet(PCD_CBS_SMM_BUFFER));
  if (buffer == nullptr) return EFI_NOT_READY;

  // The message's length counts the command byte and the record behind it.
  const CBS_SMM_MESSAGE_HEADER header{gCbsSmmMessageGuid, sizeof(CBS_SMM_MESSAGE_HEADER::Command) + record.size(),
                                      CBS_SMM_COMMAND};
  StoreUnaligned(buffer, header);
  CopyMem(buffer + sizeof header, record.data(), record.size());
  size_t size = sizeof header + record.size();
  return smm->Communicate(smm, buffer, &size);
}

EFI_STATUS AodSaveRecord(const AodRecord& aod) {
  RETURN_IF_ERROR(WriteVariable(Build().AodVariable, gAodVariableGuid, VARIABLE_NV_BS_RT, aod.Bytes()));
  char16_t backup[AOD_SMM_NAME_LENGTH];
  Print(backup, kAodBackupFormat, Build().AodVariable);
  WriteVariable(backup, gAodVariableGuid, VARIABLE_NV_BS_RT, aod.Bytes());
  return EFI_SUCCESS;
}

EFI_STATUS AodSendToSmm(const AodRecord& aod) {
  EFI_SMM_COMMUNICATION_PROTOCOL* smm = TRY(Communication());
  auto* buffer = static_cast<uint8_t*>(FindConfigurationTable(gAodVariableGuid));
  if (buffer == nullptr) return EFI_UNSUPPORTED;

  const ByteView record = aod.Bytes();
  const auto length = static_cast<uint32_t>(record.size() + AOD_SMM_LENGTH_EXTRA);
  AOD_SMM_MESSAGE_HEADER header{
      .HeaderGuid = gAodVariableGuid, .MessageLength = length, .Function = AOD_SMM_FUNCTION_STORE, .Length = length};
  Print(header.Name, u"%s", Build().AodVariable);
  // The bytes between the status and the name are the handler's, and are left as they are.
  constexpr size_t kReserved = offsetof(AOD_SMM_MESSAGE_HEADER, Reserved37);
  constexpr size_t kName = offsetof(AOD_SMM_MESSAGE_HEADER, Name);
  CopyMem(buffer, &header, kReserved);
  CopyMem(buffer + kName, reinterpret_cast<const uint8_t*>(&header) + kName, sizeof header - kName);
  CopyMem(buffer + sizeof header, record.data(), record.size());
  size_t size = sizeof header + record.size();
  RETURN_IF_ERROR(smm->Communicate(smm, buffer, &size));
  return LoadUnaligned<uint64_t>(buffer + offsetof(AOD_SMM_MESSAGE_HEADER, Status));
}

namespace {

// What is stored is what was sent, but for memory voltages that the mapper put in the scale of the PMICs' range: the
// record keeps them as they were asked for.
EFI_STATUS AodSaveKeptRecord(const AodRecord& aod, const DramVoltagesKept& kept) {
  if (!kept.Differ) return AodSaveRecord(aod);
  PoolBytes copy = TRY(PoolBytes::Allocate(aod.Bytes().size()));
  CopyBytes(copy.Bytes(), aod.Bytes());
  AodRecord stored(copy.Bytes(), Build().AodFields);
  stored.Set(AodField::DramVdd, kept.Vdd);
  stored.Set(AodField::DramVddq, kept.Vddq);
  return AodSaveRecord(stored);
}

}  // namespace

// After a failed start the memory settings of both records fall back to automatic for as long as the guard reports it;
// what is sent then is not stored, so that the user's choices come back once the guard is cleared.
EFI_STATUS ForgetMemoryChoices(CbsRecord& cbs, AodRecord& aod) {
  PoolArray<uint8_t> defaults = TRY(PoolArray<uint8_t>::Allocate(Build().RecordSize));
  Build().WriteDefaults(defaults.Bytes());
  CbsForgetMemoryChoices(cbs, ViewOf(defaults.Bytes()));
  AodForgetMemoryChoices(aod);
  return EFI_SUCCESS;
}

EFI_STATUS CbsSync() {
  PoolArray<uint8_t> record = TRY(PoolArray<uint8_t>::Allocate(Build().RecordSize));
  if (!ReadStoredRecord(record.Bytes())) Build().WriteDefaults(record.Bytes());
  CbsRecord cbs = ViewOf(record.Bytes());
  CbsComboIdentify(cbs);

  const Result<PoolBytes> stored = ReadAodRecord();
  AodRecord aod = AodViewOf(stored);
  AodHoldToTuningRanges(aod);
  const bool fallBack = CbsLastStartFailed();
  if (fallBack) RETURN_IF_ERROR(ForgetMemoryChoices(cbs, aod));
  DramVoltagesKept kept;
  Build().Map(cbs, aod, kept);

  EFI_STATUS status =
      fallBack ? EFI_SUCCESS : WriteVariable(Build().CbsVariable, gCbsVariableGuid, VARIABLE_NV_BS_RT, record.Bytes());
  if (!IsError(status)) status = CbsSendToSmm(record.Bytes());
  if (!aod.Present()) return status;

  // The overclocking record goes its own way even when the option record could not be stored or sent; the first
  // failure is the answer.
  if (Build().AppliesCoreMode) AodApplyX3dCoreMode(aod);
  EFI_STATUS aodStatus = fallBack ? EFI_SUCCESS : AodSaveKeptRecord(aod, kept);
  if (!IsError(aodStatus)) aodStatus = AodSendToSmm(aod);
  return IsError(status) ? status : aodStatus;
}

void CbsLoadDefaults() {
  Result<PoolArray<uint8_t>> record = PoolArray<uint8_t>::Allocate(Build().RecordSize);
  if (!record) return;
  Build().WriteDefaults(record->Bytes());
  CbsRecord cbs = ViewOf(record->Bytes());
  if (Build().AfterDefaults != nullptr) Build().AfterDefaults(cbs);
  CbsComboIdentify(cbs);
  WriteVariable(Build().CbsVariable, gCbsVariableGuid, VARIABLE_NV_BS_RT, record->Bytes());
}

void CbsMapLinkKey(uint16_t* key, uint16_t* item) {
  for (const CBS_LINK_KEY& row : Build().LinkKeys) {
    if (row.Key != *key) continue;
    *key = row.FormId;
    for (const CBS_LINK_ITEM& link : row.Items) {
      if (link.Item == 0 || link.Item != *item) continue;
      *item = link.Prompt;
      break;
    }
    return;
  }
}

EFI_STATUS CbsSetupDriverEntry() {
  if (!Build().Serves()) return EFI_SUCCESS;
  return InstallProtocol(gCbsSetupProtocolGuid, &kProtocol);
}

EFI_STATUS ModuleMain() { return CbsSetupDriverEntry(); }
