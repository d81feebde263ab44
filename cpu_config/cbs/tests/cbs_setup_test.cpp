// The two CBS/AOD setup drivers: which one serves which processor, and the records that they store and send to SMM.
#include "cpu_config/cbs/tests/cbs_machine.h"

#include "platform/board/management_network.h"
#include "protocol/cbs_setup.h"
#include "record/pcd_tokens.h"
#include "uefi/smbios.h"

namespace {

// The board's variable store always answers "Setup" from its defaults file, so the defaults alone are what the
// protocol's second function stores.
TEST(CbsSetup, TheRecordGoesToSmmWithTheProcessorsCombination) {
  // The signature gives family Fh + 0Ah = 19h, and its model digits 6 and 1 give 61h. The register
  // bit adds the V-cache die.
  Machine machine(Options({.Signature = 0x00A60F10, .Prepare = [](Board& board) {
                             board.Get<ManagementNetwork>().Register(kVCacheRegister) = kVCacheBit;
                           }}));
  const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
  // The size is asserted, not just expected, because the lines below index into the record.
  ASSERT_EQ(record.size(), CBS_RECORD_SIZE_RPL);
  EXPECT_EQ(record[kComboCbs], 0x42) << "model 61h, package 0, with a V-cache die";

  const PROCESSOR_OPTIONS_RECORDING& smm = Recording();
  ASSERT_EQ(smm.CbsMessages, 1U);
  // The message is one byte longer than the record: the command comes first, so the record is
  // compared from the second byte on.
  ASSERT_EQ(smm.CbsSize, CBS_RECORD_SIZE_RPL + 1);
  EXPECT_EQ(smm.Cbs[0], CBS_SMM_COMMAND);
  EXPECT_EQ(std::memcmp(smm.Cbs + 1, record.data(), record.size()), 0);

  // The overclocking record goes to its own handler under its name, and is kept a second time.
  ASSERT_EQ(smm.AodMessages, 1U);
  char16_t name[AOD_SMM_NAME_LENGTH];
  // The recorded message begins at the header's Function member, so the name's place is its offset
  // in the header less that of Function.
  std::memcpy(name, smm.Aod + offsetof(AOD_SMM_MESSAGE_HEADER, Name) - offsetof(AOD_SMM_MESSAGE_HEADER, Function),
              sizeof name);
  EXPECT_EQ(std::u16string(name), kAodVariableRpl);
  EXPECT_EQ(Variable(u"AodSetupRplLast", gAodVariableGuid), Variable(kAodVariableRpl, gAodVariableGuid));

  FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid)->CbsLoadDefaults();
  const std::vector<uint8_t> defaults = Variable(kCbsVariableRpl, gCbsVariableGuid);
  ASSERT_EQ(defaults.size(), CBS_RECORD_SIZE_RPL);
  EXPECT_EQ(defaults[kComboCbs], 0x42);
  // The combination byte depends on the processor and is checked by itself above; the checksum
  // starts behind it and covers the fixed defaults.
  EXPECT_EQ(Crc(defaults, kComboCbs + 1, kRplDefaultsEnd), 0x55837927U);
  // The one message is the one sent during boot.
  EXPECT_EQ(Recording().CbsMessages, 1U) << "loading the defaults tells SMM nothing";
}

// Boots a new machine for each row, and checks both variables, so that a build storing a record
// for the other's processor is noticed. The two rows for package 1 differ only in the V-cache die,
// which adds 40h to the combination: 0Bh becomes 4Bh. The last signature is family 19h too, but
// model 21h, which neither build takes.
TEST(CbsSetup, EachProcessorGetsItsOwnBuildOrNone) {
  struct Case {
    ProcessorModel Model;
    std::optional<uint32_t> Signature;
    uint32_t Package;
    uint32_t VCacheRegister;  // 0: no V-cache die
    const char16_t* Stored;   // null: neither build serves it
    uint8_t Combo;
  } cases[] = {
      {ProcessorModel::Family19h, std::nullopt, 0, 0, kCbsVariableRpl, 2},
      {ProcessorModel::Family1Ah, std::nullopt, 1, 0, kCbsVariableRpl, 0x0B},
      {ProcessorModel::Family1Ah, std::nullopt, 1, 0x304A0064, kCbsVariableRpl, 0x4B},
      {ProcessorModel::Phx, std::nullopt, 0, 0, kCbsVariablePhx, 4},
      {ProcessorModel::Family19h, 0x00A20F10, 0, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    Machine machine(Options({.Model = c.Model, .Signature = c.Signature, .Prepare = [c](Board& board) {
                               board.Get<Processor>().PackageType = c.Package;
                               // The die is reported by a different register and bit than
                               // kVCacheRegister and kVCacheBit, so the row names the register.
                               if (c.VCacheRegister != 0)
                                 board.Get<ManagementNetwork>().Register(c.VCacheRegister) = 0x04000000;
                             }}));
    const std::vector<uint8_t> rpl = Variable(kCbsVariableRpl, gCbsVariableGuid);
    const std::vector<uint8_t> phx = Variable(kCbsVariablePhx, gCbsVariableGuid);
    // An unserved processor must have neither a record nor the protocol; the rest of the loop
    // needs a stored record, hence the continue.
    if (c.Stored == nullptr) {
      EXPECT_TRUE(rpl.empty() && phx.empty());
      EXPECT_EQ(FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid), nullptr);
      continue;
    }
    // This compares pointers, not text, so the rows must name the variable constants themselves.
    const bool isPhx = c.Stored == kCbsVariablePhx;
    EXPECT_TRUE((isPhx ? rpl : phx).empty()) << "the other build declined";
    const std::vector<uint8_t>& stored = isPhx ? phx : rpl;
    ASSERT_EQ(stored.size(), isPhx ? CBS_RECORD_SIZE_PHX : CBS_RECORD_SIZE_RPL);
    EXPECT_EQ(stored[kComboCbs], c.Combo);
  }
}

TEST(CbsSetup, ThePhxDefaultsTakeTheAttributeOnlyWhenLoaded) {
  Machine machine(Options({.Model = ProcessorModel::Phx}));
  const auto& cbs = *FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  EXPECT_EQ(Variable(kCbsVariablePhx, gCbsVariableGuid)[kPhxMpmAttribute], 0) << "the sync leaves it";
  cbs.CbsLoadDefaults();
  std::vector<uint8_t> defaults = Variable(kCbsVariablePhx, gCbsVariableGuid);
  // The attribute's byte, 617, lies within the checksum's range, so this is checked while the byte
  // is still 0, before the token is switched on.
  EXPECT_EQ(Crc(defaults, kComboCbs + 1, kPhxDefaultsEnd), 0x7B124E05U);

  // The token alone changes nothing in the stored record; it is the next loading of the defaults
  // that writes the 4.
  PcdSet(PCD_CBS_MPM_ATTRIBUTE, true);
  cbs.CbsLoadDefaults();
  EXPECT_EQ(Variable(kCbsVariablePhx, gCbsVariableGuid)[kPhxMpmAttribute], 4);
}

// The result depends on key and item together: under key 2692h item 4 leads to prompt 590, while
// item 5 keeps its number and changes only the form. The row for 2697h shows a pair that passes
// through unchanged.
TEST(CbsSetup, LinkKeysLeadToTheirFormsAndPrompts) {
  Machine machine;
  const auto* cbs = FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  ASSERT_NE(cbs, nullptr);
  struct Case {
    uint16_t Key, Item, Form, Prompt;
  } cases[] = {{0x2692, 4, 0x701B, 590}, {0x2692, 5, 0x701B, 5}, {0x2697, 1, 0x2697, 1}, {0x2696, 11, 0x7004, 633}};
  for (const Case& c : cases) {
    // The call overwrites both arguments, so it gets copies and the row stays whole for the
    // comparison.
    uint16_t key = c.Key;
    uint16_t item = c.Item;
    cbs->CbsMapLinkKey(&key, &item);
    EXPECT_EQ(key, c.Form);
    EXPECT_EQ(item, c.Prompt);
  }
}

TEST(CbsSetup, AStoredRecordOfTheWrongSizeGivesWayToTheDefaults) {
  // One byte too few and one too many: the size must match exactly, and a longer record is not cut
  // down to fit.
  for (const size_t size : {CBS_RECORD_SIZE_RPL - 1, CBS_RECORD_SIZE_RPL + 1}) {
    Machine machine(Options({.BeforeDrivers = [size] {
      // The filler differs from the values expected below, so a byte taken over from the wrong
      // record would show.
      const std::vector<uint8_t> wrong(size, 0x5A);
      WriteVariable(kCbsVariableRpl, gCbsVariableGuid, VARIABLE_NV_BS_RT, ByteView(wrong.data(), wrong.size()));
    }}));
    const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
    ASSERT_EQ(record.size(), CBS_RECORD_SIZE_RPL);
    EXPECT_EQ(At<uint32_t>(record, 0), 0x10279F3FU);
    EXPECT_EQ(record[kComboCbs], 2);
    EXPECT_EQ(record[kRplFirstPrefetcher], 3);
  }
}

// A record whose own size claims more than the variable holds, or too little for the fields that the driver uses, is
// not used, and nothing of it reaches SMM; without a backup it is deleted.
TEST(CbsSetup, AnOverclockingRecordOfTheWrongSizeIsNotSent) {
  // The variable itself has the full length each time, and only the size stated inside it is
  // wrong: 100 bytes more than it holds, one byte too few, and none.
  for (const size_t stated : {sizeof(AOD_OPTION_RECORD) + 100, sizeof(AOD_OPTION_RECORD) - 1, size_t{0}}) {
    Machine machine(Options({.BeforeDrivers = [stated] {
      AOD_OPTION_RECORD record{};
      record.Size = static_cast<uint16_t>(stated);
      WriteVariable(kAodVariableRpl, gAodVariableGuid, VARIABLE_NV_BS_RT, BytesOf(record));
    }}));
    // The CBS record goes out as usual; the bad overclocking record does not hold it back.
    EXPECT_EQ(Recording().CbsMessages, 1U);
    EXPECT_EQ(Recording().AodMessages, 0U) << stated;
    EXPECT_TRUE(Variable(u"AodSetupRplLast", gAodVariableGuid).empty());
    EXPECT_TRUE(Variable(kAodVariableRpl, gAodVariableGuid).empty());
  }
}

TEST(CbsSetup, AFailedSendStillLetsTheOverclockingRecordThrough) {
  Machine machine;
  const auto& cbs = *FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  // Boot has sent each record once, so this sync makes it two of each.
  EXPECT_EQ(machine.Call([&] { return cbs.CbsSync(); }), EFI_SUCCESS);
  EXPECT_EQ(Recording().CbsMessages, 2U);
  // Without a buffer the CBS message cannot be sent, and the sync reports that it is not ready.
  // The CBS count stays at 2, but the overclocking count rises to 3, as its send is still tried.
  machine.Call([] { PcdSet(PCD_CBS_SMM_BUFFER, 0); });
  EXPECT_EQ(machine.Call([&] { return cbs.CbsSync(); }), EFI_NOT_READY);
  EXPECT_EQ(Recording().CbsMessages, 2U);
  EXPECT_EQ(Recording().AodMessages, 3U);
}

// The first memory device that says LPDDR5 or DDR5 decides the PHX combination.
TEST(CbsSetup, ThePhxCombinationFollowsTheMemoryType) {
  // The package type is the same in both runs, so the memory type alone makes the difference
  // between 0 and FEh.
  for (const auto& [type, combo] :
       {std::pair<uint8_t, uint8_t>{SMBIOS_MEMORY_TYPE_LPDDR5, 0}, {SMBIOS_MEMORY_TYPE_DDR5, 0xFE}}) {
    Machine machine(Options({.Model = ProcessorModel::Phx,
                             .BeforeDrivers =
                                 [type] {
                                   auto& smbios = *FindProtocol<EFI_SMBIOS_PROTOCOL>(gEfiSmbiosProtocolGuid);
                                   EFI_SMBIOS_HANDLE handle = SMBIOS_HANDLE_PI_RESERVED;
                                   EFI_SMBIOS_TABLE_HEADER* record = nullptr;
                                   // The board's own records are removed first, or one of its
                                   // memory devices could decide the combination instead of the
                                   // two added below.
                                   while (smbios.GetNext(&smbios, &handle, nullptr, &record, nullptr) == EFI_SUCCESS)
                                     smbios.Remove(&smbios, handle);
                                   // This device is added first and has neither of the two types,
                                   // so the driver has to look past it to the second.
                                   SMBIOS_MEMORY_DEVICE other{{SMBIOS_TYPE_MEMORY_DEVICE, sizeof other, 0}, {}, 0x1A};
                                   SMBIOS_MEMORY_DEVICE device{{SMBIOS_TYPE_MEMORY_DEVICE, sizeof device, 0}, {}, type};
                                   smbios.Add(&smbios, nullptr, &handle, &other.Header);
                                   smbios.Add(&smbios, nullptr, &handle, &device.Header);
                                 },
                             .Prepare = [](Board& board) { board.Get<Processor>().PackageType = 4; }}));
    EXPECT_EQ(Variable(kCbsVariablePhx, gCbsVariableGuid)[kComboCbs], combo);
  }
}

// However short or long the variables that the driver reads, it keeps to their bytes.
TEST(CbsSetup, OddVariablesStayInTheirBytes) {
  const struct {
    ProcessorModel Model;
    const char16_t* Cbs;
    const char16_t* Aod;
    size_t RecordSize;
  } builds[] = {{ProcessorModel::Family1Ah, kCbsVariableRpl, kAodVariableRpl, CBS_RECORD_SIZE_RPL},
                {ProcessorModel::Phx, kCbsVariablePhx, kAodVariablePhx, CBS_RECORD_SIZE_PHX}};
  for (const auto& build : builds) {
    // All three sizes differ from the CBS record's, so that one is replaced by a full record each
    // time. The same bytes also stand in for the setup, the core information and the mode
    // variables.
    for (const size_t size : {size_t{1}, size_t{3}, size_t{600}}) {
      Machine machine(Options({.Model = build.Model, .BeforeDrivers = [size, build] {
                                 const std::vector<uint8_t> bytes(size, 0xFF);
                                 const ByteView view(bytes.data(), bytes.size());
                                 for (const char16_t* name : {kX3dModeVariable, kX3dModeChoiceVariable})
                                   WriteVariable(name, gX3dModeVariableGuid, VARIABLE_NV_BS_RT, view);
                                 WriteVariable(kAodCoreInfoVariable, gAodVariableGuid, VARIABLE_NV_BS_RT, view);
                                 WriteVariable(kSetupVariableName, gSetupVariableGuid, VARIABLE_NV_BS_RT, view);
                                 WriteVariable(build.Cbs, gCbsVariableGuid, VARIABLE_NV_BS_RT, view);
                                 std::vector<uint8_t> aod(size, 0xFF);
                                 // Writes the variable's true length into the record's first two
                                 // bytes, so that the stated size agrees with what is there; a
                                 // single byte has no room for it.
                                 if (size >= 2) std::memcpy(aod.data(), &size, 2);
                                 WriteVariable(build.Aod, gAodVariableGuid, VARIABLE_NV_BS_RT,
                                               ByteView(aod.data(), aod.size()));
                               }}));
      EXPECT_EQ(Variable(build.Cbs, gCbsVariableGuid).size(), build.RecordSize) << size;
      // With 600 bytes the stated size is true and reaches the fields in use, so the record is
      // sent. With 3 bytes it is true but too small, and with 1 it cannot be stated.
      EXPECT_EQ(Recording().AodMessages, size == 600 ? 1U : 0U) << size;
    }
  }
}

}  // namespace
