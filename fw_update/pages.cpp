#include "fw_update/pages.h"

#include "fw_update/spi/part.h"
#include "fw_update/strings.h"
#include "fw_update/update_state.h"
#include "fw_update/write/smm_flash.h"
#include "lib/print.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "protocol/flash_access.h"
#include "protocol/setup_engine.h"

namespace {

constexpr char16_t kBoardName[] = u"Brontella";
constexpr char16_t kFirmwareVersion[] = u"F4";
constexpr char16_t kFirmwareDate[] = u"02/06/2026";

constexpr size_t kLabelLength = 50;
constexpr size_t kLineLength = 100;
constexpr size_t kValueCount = 4;

// The model, the version, the date, and the flash part or the checksum.
struct Description {
  char16_t Values[kValueCount][kLabelLength];
};

// Where a description goes.
struct Lines {
  std::u16string_view Format;
  uint16_t Labels[kValueCount];
  uint16_t Targets[kValueCount];
};

constexpr Lines kOwnFlashLines = {u"%s%s",
                                  {STR_MODEL_LABEL, STR_VERSION_LABEL, STR_DATE_LABEL, STR_PART_LABEL},
                                  {STR_FLASH_MODEL, STR_FLASH_VERSION, STR_FLASH_DATE, STR_FLASH_PART}};
constexpr Lines kOwnFileLines = {u"%s%s",
                                 {STR_MODEL_LABEL, STR_VERSION_LABEL, STR_DATE_LABEL, STR_CHECKSUM_LABEL},
                                 {STR_FILE_MODEL, STR_FILE_VERSION, STR_FILE_DATE, STR_FILE_CHECKSUM}};
constexpr Lines kEngineFlashLines = {
    u"%s : %s",
    {FW_STR_MODEL_LABEL, FW_STR_VERSION_LABEL, FW_STR_DATE_LABEL, FW_STR_PART_LABEL},
    {FW_STR_FLASH_MODEL_LINE, FW_STR_FLASH_VERSION_LINE, FW_STR_FLASH_DATE_LINE, FW_STR_FLASH_PART_LINE}};
constexpr Lines kEngineFileLines = {
    u"%s : %s",
    {FW_STR_MODEL_LABEL, FW_STR_VERSION_LABEL, FW_STR_DATE_LABEL, FW_STR_CHECKSUM_LABEL},
    {FW_STR_FILE_MODEL_LINE, FW_STR_FILE_VERSION_LINE, FW_STR_FILE_DATE_LINE, FW_STR_FILE_CHECKSUM_LINE}};

Description DescribeRunningFirmware() {
  Description description;
  auto& [model, version, date, part] = description.Values;
  StrCopy(model, kBoardName);
  StrCopy(version, kFirmwareVersion);
  StrCopy(date, kFirmwareDate);
  Print(part, u"%a  %dMB", SpiPartName(), SpiPartSize() / MiB);
  return description;
}

Description DescribeNewImage() {
  Description description = {{u"-", u"-", u"-", u"-"}};
  if (!gUpdate.NewImage) return description;
  const FW_ROM_INFO& info = gUpdate.NewImage->Info;
  auto& [model, version, date, checksum] = description.Values;
  StrCopy(model, BoundedView(info.Model, sizeof info.Model));
  StrCopy(version, BoundedView(info.Version, sizeof info.Version));
  Print(date, u"%02d/%02d/%d", info.Month, info.Day, uint16_t{info.Year});
  Print(checksum, u"%04X", static_cast<uint16_t>(gUpdate.ByteSum));
  return description;
}

void WriteLines(EFI_HII_HANDLE package, const Lines& lines, const Description& description) {
  for (size_t i = 0; i < kValueCount; ++i) {
    char16_t label[kLabelLength];
    char16_t line[kLineLength];
    FwUpdateGetString(package, lines.Labels[i], label);
    Print(line, lines.Format, label, description.Values[i]);
    FwUpdateSetString(package, lines.Targets[i], line);
  }
}

EFI_STATUS Answer(FW_UPDATE_PAGE* page, std::span<const uint16_t> lines, std::span<const FW_UPDATE_BUTTON> buttons) {
  if (page == nullptr) return EFI_INVALID_PARAMETER;
  *page = {.TitleId = FW_STR_TITLE,
           .LineCount = static_cast<uint8_t>(lines.size()),
           .Lines = lines.data(),
           .ButtonCount = static_cast<uint8_t>(buttons.size()),
           .Buttons = buttons.data()};
  return EFI_SUCCESS;
}

}  // namespace

void FwUpdateWriteInfoStrings() { WriteLines(gOwnStrings, kOwnFlashLines, DescribeRunningFirmware()); }
void FwUpdateWriteFileInfoStrings() { WriteLines(gOwnStrings, kOwnFileLines, DescribeNewImage()); }

EFI_STATUS FwUpdateGetMainPage(FW_UPDATE_PAGE* page) {
  static constexpr FW_UPDATE_BUTTON kButtons[] = {{FW_UPDATE_ACTION::Update, 0, FW_STR_UPDATE_BUTTON},
                                                  {FW_UPDATE_ACTION::Save, 0, FW_STR_SAVE_BUTTON},
                                                  {FW_UPDATE_ACTION::Exit, 0, FW_STR_EXIT_BUTTON}};
  if (!IsProtocolInstalled(gFlashAccessProtocolGuid)) return EFI_UNSUPPORTED;
  FwUpdateRenewSmmMessage();
  if (const auto* engine = FindProtocol<ENGINE_DATA_PROTOCOL>(gEngineDataProtocolGuid)) {
    gEngineStrings = engine->EngineHandle;
  }
  WriteLines(gEngineStrings, kEngineFlashLines, DescribeRunningFirmware());
  return Answer(page, kEngineFlashLines.Targets, kButtons);
}

EFI_STATUS FwUpdateGetFilePage(FW_UPDATE_PAGE* page) {
  static constexpr uint16_t kLines[] = {FW_STR_FILE_MODEL_LINE, FW_STR_FILE_VERSION_LINE, FW_STR_FILE_DATE_LINE,
                                        FW_STR_FILE_CHECKSUM_LINE, 0};
  static constexpr FW_UPDATE_BUTTON kButtons[] = {{FW_UPDATE_ACTION::Start, 0, FW_STR_START_BUTTON},
                                                  {FW_UPDATE_ACTION::Cancel, 0, FW_STR_CANCEL_BUTTON}};
  WriteLines(gEngineStrings, kEngineFileLines, DescribeNewImage());
  return Answer(page, kLines, kButtons);
}

EFI_STATUS FwUpdateGetNoticePage(FW_UPDATE_PAGE* page) {
  static constexpr uint16_t kLines[] = {FW_STR_NOTICE};
  static constexpr FW_UPDATE_BUTTON kButtons[] = {{FW_UPDATE_ACTION::PowerOff, 0, FW_STR_POWER_OFF_BUTTON},
                                                  {FW_UPDATE_ACTION::Reboot, 0, FW_STR_REBOOT_BUTTON}};
  return Answer(page, kLines, kButtons);
}
