// The patched DSDT and the MCFG table, as an independent disassembler reads them.
#include <fstream>
#include <map>
#include <sstream>

#include "pci/acpi/aml.h"
#include "pci/tests/pci_machine.h"
#include "tests/harness/scratch_folder.h"

namespace {

using testing::HasSubstr;
using testing::IsSupersetOf;
using Names = std::map<std::string, uint64_t>;

std::vector<ByteView> Tables(uint32_t signature) {
  std::vector<ByteView> found;
  EFI_ACPI_DESCRIPTION_HEADER* table = nullptr;
  uint32_t versions = 0;
  size_t key = 0;
  for (size_t i = 0;
       !IsError(FindProtocol<EFI_ACPI_SDT_PROTOCOL>(gEfiAcpiSdtProtocolGuid)->GetAcpiTable(i, &table, &versions, &key));
       ++i) {
    if (table->Signature == signature) found.push_back(ByteView::At(table, table->Length));
  }
  return found;
}

std::string Disassemble(ByteView table) {
  const ScratchFolder folder;
  std::ofstream(folder.Path / "table.aml", std::ios::binary)
      .write(reinterpret_cast<const char*>(table.data()), table.size());
  EXPECT_EQ(std::system(("iasl -d " + (folder.Path / "table.aml").string() + " >/dev/null 2>&1").c_str()), 0);
  return (std::stringstream() << std::ifstream(folder.Path / "table.dsl").rdbuf()).str();
}

// The DSDT's integers, as "PCI0.BRB".
Names DsdtIntegers() {
  Names names;
  std::istringstream listing(Disassemble(Tables(Signature("DSDT")).at(0)));
  std::string scope;
  for (std::string line; std::getline(listing, line);) {
    char name[5] = {};
    unsigned long long value = 0;
    if (std::sscanf(line.c_str(), " Device (%4[^)])", name) == 1) scope = std::string(name) + ".";
    if (std::sscanf(line.c_str(), " Name (%4[^,], 0x%llx)", name, &value) == 2) names[scope + name] = value;
  }
  return names;
}

TEST(PciAcpi, ReadyToBootDescribesEveryRootBridge) {
  Machine machine;
  machine.ReadyToBoot();
  EXPECT_THAT(DsdtIntegers(), IsSupersetOf(Names{{"PEBS", 0xE0000000},
                                                 {"PCI0._UID", 0},
                                                 {"PCI0.STAV", 0x0F},
                                                 {"PCI0.CPRB", 1},
                                                 {"PCI0.LVGA", 1},
                                                 {"PCI0.BRB", 0x00},
                                                 {"PCI0.BRL", 0x80},
                                                 {"PCI0.IOB", 0x1000},
                                                 {"PCI0.IOL", 0xF000},
                                                 {"PCI0.MBB", 0xC0000000},
                                                 {"PCI0.MBL", 0x20000000},
                                                 // Widened down to the top of DRAM.
                                                 {"PCI0.MAB", 33 * GiB},
                                                 {"PCI0.MAM", 1028 * GiB - 1},
                                                 {"PCI0.MAL", 995 * GiB},
                                                 {"PCI1._UID", 1},
                                                 {"PCI1.CPRB", 0},
                                                 {"PCI1.LVGA", 0},
                                                 {"PCI1.BRB", 0x80},
                                                 {"PCI1.BRL", 0x80},
                                                 {"PCI1.IOL", 0},
                                                 {"PCI1.MBB", 0xF0000000},
                                                 {"PCI1.MBL", 0x08000000},
                                                 {"PCI1.MAB", 1028 * GiB},
                                                 {"PCI1.MAM", 2052 * GiB - 1},
                                                 {"PCI2.STAV", 0},
                                                 {"PCI2.BRL", 0}}));
  EXPECT_EQ(Sum8(Tables(Signature("DSDT"))[0]), 0);

  const std::vector<ByteView> mcfg = Tables(Signature("MCFG"));
  ASSERT_EQ(mcfg.size(), 1U);
  EXPECT_EQ(mcfg[0].size(), 60U);
  EXPECT_THAT(Disassemble(mcfg[0]),
              testing::AllOf(HasSubstr("Base Address : 00000000E0000000"), HasSubstr("End Bus Number : FF"),
                             HasSubstr("\"PELMOR\""), testing::Not(HasSubstr("Incorrect"))));
}

TEST(PciAcpi, AWindowBelowThePreviousOneKeepsItsPlace) {
  Machine machine(WithoutBusDriver());
  AMD_FABRIC_RESOURCE_TABLE& windows = UseOwnWindows();
  windows.Memory32[0][0] = {0xD8000000, 128 * MiB};
  windows.Memory32[0][1] = {0xC8000000, 256 * MiB};
  Submit({Memory(32, MiB)}, Root(0));
  Submit({Memory(32, MiB)}, Root(1));
  machine.ReadyToBoot();
  EXPECT_THAT(DsdtIntegers(),
              IsSupersetOf(Names{{"PCI0.MBB", 0xD8000000}, {"PCI1.MBB", 0xC0000000}, {"PCI1.MBL", 384 * MiB}}));
}

TEST(PciAcpi, AWindowThatGrewUpwardIsWidenedToTheNextRootBridge) {
  Machine machine(WithoutBusDriver());
  Root(0).IoWindow = {.Base = 0x1000, .Length = 0x1000, .End = 0x1FFF};
  Root(1).IoWindow = {.Base = 0x8000, .Length = 0x1000, .End = 0x8FFF};
  Root(0).Memory32Window = {.Base = 0xC0000000, .Length = MiB, .End = 0xC00FFFFF, .State = PCI_WINDOW_FIXED};
  machine.ReadyToBoot();
  EXPECT_THAT(DsdtIntegers(), IsSupersetOf(Names{{"PCI0.IOL", 0x7000}, {"PCI1.IOL", 0x8000}, {"PCI0.MBL", MiB}}));
}

TEST(PciAcpi, ARootBridgeHiddenLateLosesItsProtocols) {
  Machine machine;
  Root(1).Hidden = true;
  machine.ReadyToBoot();
  EXPECT_EQ(HandlesWith(gEfiPciRootBridgeIoProtocolGuid).size(), 1U);
  EXPECT_THAT(DsdtIntegers(), IsSupersetOf(Names{{"PCI0.BRL", 0x100}, {"PCI1.STAV", 0}, {"PCI1._UID", 1}}));
}

TEST(PciAcpi, ReadyToBootTriesAgainUntilTheTablesCanBeRead) {
  Machine machine(WithoutBusDriver());
  auto* reader = FindProtocol<EFI_ACPI_SDT_PROTOCOL>(gEfiAcpiSdtProtocolGuid);
  Uninstall(gEfiAcpiSdtProtocolGuid);
  machine.ReadyToBoot();
  InstallProtocol(gEfiAcpiSdtProtocolGuid, reader);
  EXPECT_EQ(DsdtIntegers().at("PEBS"), 0xAAAAAAAAU) << "untouched while the tables could not be read";

  machine.ReadyToBoot();
  EXPECT_EQ(DsdtIntegers().at("PEBS"), 0xE0000000U);
}

TEST(PciAcpi, TheMcfgTableWaitsForItsProtocol) {
  Machine machine({.Skip = {"AcpiTables"}, .Extra = {"AcpiTables"}});
  EXPECT_EQ(Tables(Signature("MCFG")).size(), 1U);
}

TEST(Aml, AnIntegerKeepsItsEncodingAndItsDevice) {
  // Device (DEV) { Name (ZER, Zero)  Name (BYT, 0x55) }  Name (OUT, 0x55)
  uint8_t code[] = {0x5B, 0x82, 18,  'D', 'E',  'V',  '_',  0x08, 'Z', 'E', 'R', '_',  0x00, 0x08,
                    'B',  'Y',  'T', '_', 0x0A, 0x55, 0x08, 'O',  'U', 'T', '_', 0x0A, 0x55};
  const MutableByteView device = *AmlFindDevice(code, "DEV");
  EXPECT_EQ(AmlUpdateNamedInteger(device, "ZER", 0x80), EFI_INVALID_PARAMETER);
  EXPECT_EQ(AmlUpdateNamedInteger(device, "ZER", 1), EFI_SUCCESS);
  EXPECT_EQ(AmlUpdateNamedInteger(device, "BYT", 0x1234), EFI_SUCCESS);
  EXPECT_EQ(AmlUpdateNamedInteger(device, "OUT", 0), EFI_NOT_FOUND);
  EXPECT_THAT((std::array{code[12], code[19], code[20], code[26]}), ElementsAre(1, 0x34, 0x08, 0x55));

  // A package that claims more than the code holds ends with the code, and so does a value cut off there.
  const MutableByteView cut = MutableByteView(code).first(19);
  EXPECT_EQ(AmlFindDevice(cut, "DEV")->size(), 12U);
  EXPECT_EQ(AmlUpdateNamedInteger(*AmlFindDevice(cut, "DEV"), "BYT", 0), EFI_INVALID_PARAMETER);
}

}  // namespace
