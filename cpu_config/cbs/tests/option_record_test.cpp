// The CBS option records' defaults, and the "AMD CBS" form sets that describe them, as the HII database takes them.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cpu_config/cbs/option_record.h"
#include "lib/protocols.h"
#include "tests/harness/machine.h"
#include "uefi/hii_database.h"
#include "uefi/ifr.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A question that stores into the record, as the form set encodes it.
struct Question {
  uint16_t Form;
  uint8_t OpCode;
  uint16_t Prompt;
  uint16_t VarStore;
  uint16_t Offset;
  uint8_t Width;
  uint64_t Maximum;
  size_t Options;
  std::map<uint16_t, uint64_t> Defaults;  // by default store
};

struct FormSet {
  EFI_GUID Guid{};
  uint16_t Title = 0;
  std::set<uint16_t> DefaultStores;
  uint16_t VarStoreId = 0;
  std::string VarStoreName;
  uint16_t VarStoreSize = 0;
  std::set<uint16_t> Forms;
  std::multimap<uint16_t, uint16_t> Links;  // form -> linked form
  std::vector<Question> Questions;
  int OpenScopes = 0;
};

uint64_t Number(const uint8_t* at, size_t width) {
  uint64_t value = 0;
  CopyMem(&value, at, width);
  return value;
}

// Reads the opcodes of a form package; whatever it does not know it passes over by length.
FormSet ReadForms(ByteView package) {
  FormSet set;
  std::vector<uint8_t> scopes;  // the opcode that opened each scope
  uint16_t form = 0;
  for (size_t offset = sizeof(EFI_HII_PACKAGE_HEADER); offset < package.size();) {
    const auto* op = reinterpret_cast<const EFI_IFR_OP_HEADER*>(&package[offset]);
    const uint8_t* body = &package[offset];
    EXPECT_GE(op->Length, sizeof *op);
    if (op->Length < sizeof *op || offset + op->Length > package.size()) break;
    switch (op->OpCode) {
      case EFI_IFR_FORM_SET_OP:
        set.Guid = LoadUnaligned<EFI_GUID>(body + offsetof(EFI_IFR_FORM_SET, Guid));
        set.Title = LoadUnaligned<uint16_t>(body + offsetof(EFI_IFR_FORM_SET, FormSetTitle));
        break;
      case EFI_IFR_DEFAULTSTORE_OP: set.DefaultStores.insert(LoadUnaligned<uint16_t>(body + 4)); break;
      case EFI_IFR_VARSTORE_OP:
        set.VarStoreId = LoadUnaligned<uint16_t>(body + offsetof(EFI_IFR_VARSTORE, VarStoreId));
        set.VarStoreSize = LoadUnaligned<uint16_t>(body + offsetof(EFI_IFR_VARSTORE, Size));
        set.VarStoreName = reinterpret_cast<const char*>(body + offsetof(EFI_IFR_VARSTORE, Name));
        break;
      case EFI_IFR_FORM_OP:
        form = LoadUnaligned<uint16_t>(body + offsetof(EFI_IFR_FORM, FormId));
        EXPECT_TRUE(set.Forms.insert(form).second) << "form " << form << " twice";
        break;
      case EFI_IFR_REF_OP:
        set.Links.emplace(form, LoadUnaligned<uint16_t>(body + offsetof(EFI_IFR_REF, FormId)));
        break;
      case EFI_IFR_ONE_OF_OP:
      case EFI_IFR_NUMERIC_OP: {
        const auto question = LoadUnaligned<EFI_IFR_QUESTION_HEADER>(body + offsetof(EFI_IFR_NUMERIC, Question));
        const uint8_t width = 1 << (body[offsetof(EFI_IFR_NUMERIC, Flags)] & EFI_IFR_NUMERIC_SIZE);
        const uint8_t* range = body + offsetof(EFI_IFR_NUMERIC, Data);
        EXPECT_EQ(op->Length, offsetof(EFI_IFR_NUMERIC, Data) + 3 * width);
        set.Questions.push_back({.Form = form,
                                 .OpCode = op->OpCode,
                                 .Prompt = question.Header.Prompt,
                                 .VarStore = question.VarStoreId,
                                 .Offset = question.VarOffset,
                                 .Width = width,
                                 .Maximum = Number(range + width, width),
                                 .Options = 0,
                                 .Defaults = {}});
        break;
      }
      case EFI_IFR_ONE_OF_OPTION_OP: {
        Question& question = set.Questions.back();
        const uint8_t flags = body[offsetof(EFI_IFR_ONE_OF_OPTION, Flags)];
        const uint64_t value = Number(body + offsetof(EFI_IFR_ONE_OF_OPTION, Value), question.Width);
        EXPECT_EQ(op->Length, offsetof(EFI_IFR_ONE_OF_OPTION, Value) + question.Width);
        ++question.Options;
        if (flags & EFI_IFR_OPTION_DEFAULT) question.Defaults[0] = value;
        if (flags & EFI_IFR_OPTION_DEFAULT_MFG) question.Defaults[1] = value;
        break;
      }
      case EFI_IFR_DEFAULT_OP: {
        Question& question = set.Questions.back();
        EXPECT_EQ(op->Length, offsetof(EFI_IFR_DEFAULT, Value) + question.Width);
        question.Defaults[LoadUnaligned<uint16_t>(body + offsetof(EFI_IFR_DEFAULT, DefaultId))] =
            Number(body + offsetof(EFI_IFR_DEFAULT, Value), question.Width);
        break;
      }
      case EFI_IFR_END_OP:
        if (scopes.empty()) {
          ADD_FAILURE() << "an end without a scope at " << offset;
        } else {
          scopes.pop_back();
        }
        break;
      default: ADD_FAILURE() << "opcode " << int{op->OpCode} << " at " << offset; break;
    }
    if (op->Scope) scopes.push_back(op->OpCode);
    offset += op->Length;
  }
  set.OpenScopes = static_cast<int>(scopes.size());
  return set;
}

Bytes ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The package of the given type, whole.
ByteView PackageOf(const Bytes& list, uint8_t type) {
  for (size_t offset = sizeof(EFI_HII_PACKAGE_LIST_HEADER); offset + sizeof(EFI_HII_PACKAGE_HEADER) <= list.size();) {
    const auto header = LoadUnaligned<EFI_HII_PACKAGE_HEADER>(&list[offset]);
    if (header.Type == type) return ByteView::At(&list[offset], header.Length);
    if (header.Length == 0) break;
    offset += header.Length;
  }
  return {};
}

struct LinkedPrompt {
  uint16_t Form;
  uint16_t Prompt;
  std::u16string_view Text;
};

struct Build {
  const char* Name;
  const char* Path;
  ByteView Defaults;
  EFI_GUID FormSetGuid;
  EFI_GUID PackageListGuid;
  std::u16string_view VariableName;
  size_t Questions;
  uint16_t NewRecordOffset;
  std::vector<LinkedPrompt> Linked;
};

std::vector<Build> Builds() {
  return {
      {.Name = "AmdSetupRPL",
       .Path = CBS_RPL_FORM_SET,
       .Defaults = ByteView(cbs::rpl::kCbsDefaultRecord),
       .FormSetGuid = cbs::rpl::gCbsFormSetGuid,
       .PackageListGuid = cbs::rpl::gCbsPackageListGuid,
       .VariableName = cbs::rpl::kCbsVariableName,
       .Questions = 917,
       .NewRecordOffset = 1163,
       .Linked = {{0x7021, 469, u"Power Down Enable"},
                  {0x7017, 497, u"TSME"},
                  {0x701B, 592, u"Gear Down Mode"},
                  {0x701B, 590, u"Memory Context Restore"},
                  {0x701B, 594, u"Bank Refresh Mode"},
                  {0x7007, 992, u"Trusted Platform Module"},
                  {0x7001, 110, u"SVM Enable"},
                  {0x7001, 28, u"Core Performance Boost"},
                  {0x7006, 798, u"ECO Mode"},
                  {0x7004, 629, u"IOMMU"},
                  {0x7004, 631, u"Pre-boot DMA Protection"},
                  {0x7004, 633, u"Kernel DMA Protection Indicator"}}},
      {.Name = "AmdSetupPHX",
       .Path = CBS_PHX_FORM_SET,
       .Defaults = ByteView(cbs::phx::kCbsDefaultRecord),
       .FormSetGuid = cbs::phx::gCbsFormSetGuid,
       .PackageListGuid = cbs::phx::gCbsPackageListGuid,
       .VariableName = cbs::phx::kCbsVariableName,
       .Questions = 974,
       .NewRecordOffset = 1237,
       .Linked = {{0x7027, 363, u"Power Down Enable"},
                  {0x701D, 372, u"TSME"},
                  {0x7021, 416, u"Memory Context Restore"},
                  {0x7007, 959, u"Trusted Platform Module"},
                  {0x7001, 73, u"SVM Enable"},
                  {0x7001, 34, u"Core Performance Boost"},
                  {0x7006, 944, u"ECO Mode"},
                  {0x7004, 606, u"IOMMU"},
                  {0x7004, 608, u"DMAr Support"},
                  {0x7004, 610, u"DMA Protection"}}},
  };
}

TEST(CbsRecord, RplDefaultsAreTheShippedRecord) {
  Machine machine;  // for the checksum service
  std::vector<uint8_t> bytes(sizeof(cbs::rpl::CBS_OPTION_RECORD), 0xA5);
  auto& cbs = *reinterpret_cast<cbs::rpl::CBS_OPTION_RECORD*>(bytes.data());
  cbs::rpl::CbsWriteDefaults(&cbs);

  EXPECT_EQ(Crc32(ByteView(bytes).subspan(33, 1163 - 33)), 0x55837927U);
  EXPECT_EQ(uint32_t{cbs.LayoutId}, 0x10279F3FU);
  EXPECT_EQ(uint32_t{cbs.NewRecordOffset}, 1163U);
  EXPECT_EQ(uint32_t{cbs.LayoutTag}, 0xF50A8339U);
  EXPECT_EQ(uint32_t{cbs.HeaderReserved}, 0U);
  EXPECT_EQ(cbs.ComboCbs, 0xFE);  // until the driver identifies the processor
  EXPECT_EQ(cbs.ActiveMemoryTimingSettings, 0xFF);
  EXPECT_EQ(uint16_t{cbs.MemoryTargetSpeed}, 3200);
  EXPECT_EQ(cbs.Tcl.Ctrl, 0);
  EXPECT_EQ(uint16_t{cbs.Tcl.Value}, 22);
  EXPECT_EQ(uint16_t{cbs.Tref.Value}, 60);
  EXPECT_EQ(uint32_t{cbs.UmaFrameBufferSize}, 0xFFFFFFFFU);
  EXPECT_EQ(uint16_t{cbs.CoreWatchdogTimerInterval}, 0xFFFF);
  EXPECT_THAT((std::array{cbs.Reserved276[0], cbs.Reserved276[1]}), testing::Each(0));
  EXPECT_TRUE(IsFilledWith(ByteView(bytes).subspan(1163), 0));
}

TEST(CbsRecord, PhxDefaultsAreTheShippedRecord) {
  Machine machine;
  std::vector<uint8_t> bytes(sizeof(cbs::phx::CBS_OPTION_RECORD), 0xA5);
  auto& cbs = *reinterpret_cast<cbs::phx::CBS_OPTION_RECORD*>(bytes.data());
  cbs::phx::CbsWriteDefaultsPhx(&cbs);

  EXPECT_EQ(Crc32(ByteView(bytes).subspan(33, 1237 - 33)), 0x7B124E05U);
  EXPECT_EQ(uint32_t{cbs.LayoutId}, 0x3FC09C3DU);
  EXPECT_EQ(uint32_t{cbs.NewRecordOffset}, 1237U);
  EXPECT_EQ(uint32_t{cbs.LayoutTag}, 0xF68C9E83U);
  EXPECT_EQ(cbs.ComboCbs, 0xFE);
  EXPECT_EQ(cbs.ActiveMemoryTimingSettings, 0xFF);
  EXPECT_EQ(uint16_t{cbs.MemoryTargetSpeed}, 3200);
  EXPECT_EQ(cbs.MpmAttributeControl, 0);  // its PCD bit comes only with "load defaults"
  EXPECT_EQ(uint16_t{cbs.LpddrTcwl.Ctrl}, 0);
  EXPECT_EQ(uint16_t{cbs.LpddrTcwl.Value}, 9);
  for (const size_t uncovered : {60, 61, 92, 93, 207, 208}) EXPECT_EQ(bytes[uncovered], 0) << uncovered;
  EXPECT_TRUE(IsFilledWith(ByteView(bytes).subspan(1237), 0));
}

// Every question stores into the record at its own bytes, and its defaults are the record's.
TEST(CbsFormSet, DescribesTheRecordOfEachBuild) {
  for (const Build& build : Builds()) {
    SCOPED_TRACE(build.Name);
    const Bytes list = ReadFile(build.Path);
    ASSERT_GE(list.size(), sizeof(EFI_HII_PACKAGE_LIST_HEADER));
    const auto header = LoadUnaligned<EFI_HII_PACKAGE_LIST_HEADER>(list.data());
    EXPECT_EQ(header.PackageListGuid, build.PackageListGuid);
    EXPECT_EQ(header.PackageLength, list.size());
    const FormSet set = ReadForms(PackageOf(list, EFI_HII_PACKAGE_FORMS));

    EXPECT_EQ(set.OpenScopes, 0);
    EXPECT_EQ(set.Guid, build.FormSetGuid);
    EXPECT_EQ(set.DefaultStores, (std::set<uint16_t>{0, 1}));
    EXPECT_EQ(set.VarStoreId, 0x5000);
    EXPECT_EQ(set.VarStoreName, build.Name);
    EXPECT_EQ(set.VarStoreSize, build.Defaults.size());
    ASSERT_EQ(set.Questions.size(), build.Questions);

    std::vector<int> cover(build.Defaults.size());
    for (const Question& question : set.Questions) {
      SCOPED_TRACE(testing::Message() << "question at " << question.Offset);
      EXPECT_EQ(question.VarStore, 0x5000);
      ASSERT_LE(question.Offset + question.Width, build.Defaults.size());
      for (size_t byte = question.Offset; byte < question.Offset + question.Width; ++byte) ++cover[byte];
      ASSERT_EQ(question.Defaults.size(), 2U);
      EXPECT_EQ(question.Defaults.at(0), question.Defaults.at(1));
      // The form set's own default of the header's end offset is 0; the record's is the offset.
      const uint64_t stored = Number(&build.Defaults[question.Offset], question.Width);
      EXPECT_EQ(question.Defaults.at(0), question.Offset == 4 ? 0 : stored);
      if (question.OpCode == EFI_IFR_NUMERIC_OP) {
        EXPECT_EQ(question.Maximum, (uint64_t{1} << 8 * question.Width) - 1);
      } else {
        EXPECT_EQ(question.Options, 2U);  // a timing's Auto and Manual
      }
    }
    EXPECT_THAT(cover, testing::Each(testing::Le(1)));
    EXPECT_EQ(Number(&build.Defaults[4], 4), build.NewRecordOffset);
    for (size_t byte = 33; byte < build.Defaults.size(); ++byte) {
      if (cover[byte] == 0) EXPECT_EQ(build.Defaults[byte], 0) << "uncovered byte " << byte;
    }
  }
}

// From the top form the menus reach every form, and each link leads to a form of the set.
TEST(CbsFormSet, ReachesEveryFormFromTheTop) {
  for (const Build& build : Builds()) {
    SCOPED_TRACE(build.Name);
    const FormSet set = ReadForms(PackageOf(ReadFile(build.Path), EFI_HII_PACKAGE_FORMS));
    std::set<uint16_t> reached = {0x7000};
    std::vector<uint16_t> next = {0x7000};
    while (!next.empty()) {
      const uint16_t form = next.back();
      next.pop_back();
      for (auto [link, end] = set.Links.equal_range(form); link != end; ++link) {
        EXPECT_TRUE(set.Forms.contains(link->second)) << link->second;
        if (reached.insert(link->second).second) next.push_back(link->second);
      }
    }
    EXPECT_EQ(reached, set.Forms);
    EXPECT_EQ(set.Links.count(0x7000), 7U);
  }
}

// The hosted HII database takes each package list, and the prompts that board setup links find keep their ids.
TEST(CbsFormSet, KeepsTheLinkedPromptIdsInTheDatabase) {
  Machine machine;
  auto* database = FindProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid);
  auto* strings = FindProtocol<EFI_HII_STRING_PROTOCOL>(gEfiHiiStringProtocolGuid);
  ASSERT_NE(database, nullptr);
  ASSERT_NE(strings, nullptr);
  const auto text = [&](EFI_HII_HANDLE handle, uint16_t id) {
    char16_t buffer[128] = {};
    size_t size = sizeof buffer;
    EXPECT_EQ(strings->GetString(strings, "en-US", handle, id, buffer, &size, nullptr), EFI_SUCCESS) << id;
    return std::u16string(buffer);
  };
  for (const Build& build : Builds()) {
    SCOPED_TRACE(build.Name);
    const Bytes list = ReadFile(build.Path);
    EFI_HII_HANDLE handle = nullptr;
    ASSERT_EQ(database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                       gImageHandle, &handle),
              EFI_SUCCESS);
    const FormSet set = ReadForms(PackageOf(list, EFI_HII_PACKAGE_FORMS));
    EXPECT_EQ(text(handle, set.Title), u"AMD CBS");
    for (const LinkedPrompt& linked : build.Linked) {
      EXPECT_EQ(text(handle, linked.Prompt), linked.Text);
      EXPECT_TRUE(std::ranges::any_of(
          set.Questions,
          [&](const Question& question) { return question.Form == linked.Form && question.Prompt == linked.Prompt; }))
          << "no question of prompt " << linked.Prompt << " on form " << linked.Form;
    }

    size_t size = 0;
    EXPECT_EQ(database->ExportPackageLists(database, handle, &size, nullptr), EFI_BUFFER_TOO_SMALL);
    Bytes exported(size);
    ASSERT_EQ(database->ExportPackageLists(database, handle, &size,
                                           reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(exported.data())),
              EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(PackageOf(exported, EFI_HII_PACKAGE_FORMS), PackageOf(list, EFI_HII_PACKAGE_FORMS)));
    EXPECT_EQ(database->RemovePackageList(database, handle), EFI_SUCCESS);
  }
}

}  // namespace

namespace {

// Driver images carry the form sets; the platform, not the driver, puts them into the database.
TEST(CbsFormSet, ThePlatformPublishesTheFormSetThatAnImageCarries) {
  Machine machine;
  auto* database = FindProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid);
  const auto listsWithForms = [&] {
    EFI_HII_HANDLE handles[64] = {};
    size_t size = sizeof handles;
    const EFI_STATUS status = database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles);
    return status == EFI_NOT_FOUND ? 0 : size / sizeof handles[0];
  };
  const size_t before = listsWithForms();
  const Bytes list = ReadFile(CBS_RPL_FORM_SET);
  EFI_HANDLE image = nullptr;
  ASSERT_EQ(InstallProtocol(image, gEfiHiiPackageListProtocolGuid, list.data()), EFI_SUCCESS);
  EXPECT_EQ(listsWithForms(), before + 1);

  // Another image's arrival publishes nothing twice.
  const Bytes other = ReadFile(CBS_PHX_FORM_SET);
  EFI_HANDLE second = nullptr;
  ASSERT_EQ(InstallProtocol(second, gEfiHiiPackageListProtocolGuid, other.data()), EFI_SUCCESS);
  EXPECT_EQ(listsWithForms(), before + 2);
}

}  // namespace
