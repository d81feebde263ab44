// Our images carry their package lists; the drivers and the platform publish them in whichever HII database the
// firmware has. Here that database is the firmware's own, and so are its string protocol and forms browser: what they
// make of our lists tells whether our forms and strings are written as any firmware expects them.
#include "platform/emulated/forms_check.h"

#include "lib/device_path.h"
#include "lib/hii.h"
#include "lib/module.h"
#include "lib/print.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "platform/emulated/stick.h"
#include "uefi/form_browser.h"
#include "uefi/hii_database.h"
#include "uefi/loaded_image.h"
#include "uefi/text_output.h"

namespace {

constexpr size_t kNameLength = 40;
constexpr size_t kTextLength = 80;
constexpr size_t kPromptsShown = 3;
// The texts that are read back start after the name of the language; ids that a list leaves out are passed over.
constexpr EFI_STRING_ID kFirstText = 2;
constexpr EFI_STRING_ID kLastText = 512;

using stick::Say;

struct Firmware {
  EFI_HII_DATABASE_PROTOCOL* Database;
  EFI_HII_STRING_PROTOCOL* Strings;
  EFI_FORM_BROWSER2_PROTOCOL* Browser;
};

// One list in the database, as the database gives it back, and how often the database holds a list of that GUID.
struct Published {
  EFI_HII_HANDLE Handle;
  PoolBytes List;
  size_t Copies;
};

ByteView FirstPackage(ByteView list, uint8_t type) {
  ByteView found;
  ForEachPackage(list, [&](ByteView package) {
    if (found.empty() && PackageType(package) == type) found = package;
  });
  return found;
}

ByteView ListOf(const PoolBytes& bytes) { return ByteView(bytes.data(), bytes.size()); }

EFI_GUID GuidOf(ByteView list) { return list.Load<EFI_HII_PACKAGE_LIST_HEADER>().ValueOr({}).PackageListGuid; }

// A string package comes back as it was given, or with unused ids up to the highest id of the list's other string
// packages, so that every language has the same ids: a skip block before the end.
bool PaddedToSameIds(ByteView ours, ByteView exported) {
  constexpr size_t kLengthBytes = 3;
  constexpr size_t kSkipBlock = 3;
  if (PackageType(ours) != EFI_HII_PACKAGE_STRINGS || exported.size() != ours.size() + kSkipBlock) return false;
  const size_t end = ours.size() - 1;
  return ours[end] == EFI_HII_SIBT_END && exported[end] == EFI_HII_SIBT_SKIP2 && exported.back() == EFI_HII_SIBT_END &&
         SameBytes(ours.subspan(kLengthBytes, end - kLengthBytes), exported.subspan(kLengthBytes, end - kLengthBytes));
}

struct Kept {
  size_t Strings;
  size_t Forms;
  size_t AsGiven;
  size_t Padded;
};

// How many of our packages came back from the database as they were given, and how many padded.
Kept Compare(ByteView ours, ByteView exported) {
  Kept kept{};
  ForEachPackage(ours, [&](ByteView package) {
    kept.Strings += PackageType(package) == EFI_HII_PACKAGE_STRINGS ? 1 : 0;
    kept.Forms += PackageType(package) == EFI_HII_PACKAGE_FORMS ? 1 : 0;
    bool same = false;
    bool padded = false;
    ForEachPackage(exported, [&](ByteView candidate) {
      same = same || SameBytes(package, candidate);
      padded = padded || PaddedToSameIds(package, candidate);
    });
    kept.AsGiven += same ? 1 : 0;
    kept.Padded += !same && padded ? 1 : 0;
  });
  return kept;
}

// The list with that GUID, as the database gives it back.
Result<Published> FindPublished(const EFI_HII_DATABASE_PROTOCOL* database, std::span<const EFI_HII_HANDLE> handles,
                                const EFI_GUID& guid) {
  Published found{};
  for (const EFI_HII_HANDLE handle : handles) {
    Result<PoolBytes> list = ExportPackageList(database, handle);
    if (!list || GuidOf(ListOf(*list)) != guid) continue;
    if (found.Copies++ == 0) {
      found.Handle = handle;
      found.List = *std::move(list);
    }
  }
  if (found.Copies == 0) return Fail(EFI_NOT_FOUND);
  return found;
}

// The module's name, from the file that it was loaded from: "\MODULES\SetupEngine.efi" gives "SetupEngine".
void ImageName(const EFI_LOADED_IMAGE_PROTOCOL& image, std::span<char16_t> name) {
  StrCopy(name, u"?");
  const auto* node = FindDevicePathNode(image.FilePath, MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
  if (node == nullptr || node->Length <= sizeof *node) return;
  const std::u16string_view path =
      BoundedView(reinterpret_cast<const char16_t*>(node + 1), (node->Length - sizeof *node) / sizeof(char16_t));
  std::u16string_view file = path.substr(path.find_last_of(u'\\') + 1);
  file = file.substr(0, file.find(u'.'));
  StrCopy(name, file);
}

// The first language that the list's strings are in; the database joins their codes with semicolons.
void FirstLanguage(const Firmware& firmware, EFI_HII_HANDLE handle, std::span<char> language) {
  StrCopy(language, std::string_view());
  size_t size = 0;
  if (firmware.Strings->GetLanguages(firmware.Strings, handle, nullptr, &size) != EFI_BUFFER_TOO_SMALL) return;
  const Result<PoolArray<char>> languages = PoolArray<char>::Allocate(size + 1);
  if (!languages || IsError(firmware.Strings->GetLanguages(firmware.Strings, handle, languages->data(), &size))) return;
  const std::string_view all = BoundedView(languages->data(), size);
  StrCopy(language, all.substr(0, all.find(';')));
}

EFI_STATUS ReadString(const Firmware& firmware, EFI_HII_HANDLE handle, const char* language, EFI_STRING_ID id,
                      std::span<char16_t> text) {
  size_t size = text.size_bytes();
  text[0] = 0;
  const EFI_STATUS status =
      firmware.Strings->GetString(firmware.Strings, language, handle, id, text.data(), &size, nullptr);
  // A text longer than the line shows its start.
  if (status == EFI_BUFFER_TOO_SMALL) {
    PoolArray whole = TRY(PoolArray<char16_t>::Allocate(size / sizeof(char16_t) + 1));
    RETURN_IF_ERROR(firmware.Strings->GetString(firmware.Strings, language, handle, id, whole.data(), &size, nullptr));
    StrCopy(text, std::u16string_view(whole.data()));
    return EFI_SUCCESS;
  }
  return status;
}

// What the first form of a form set shows at its top.
struct FormSetFace {
  EFI_GUID Guid;
  EFI_STRING_ID Title;
  EFI_STRING_ID FormTitle;
  EFI_STRING_ID Prompts[kPromptsShown];
  size_t PromptCount;
};

bool IsStatement(uint8_t opcode) {
  switch (opcode) {
    case EFI_IFR_SUBTITLE_OP:
    case EFI_IFR_TEXT_OP:
    case EFI_IFR_REF_OP:
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_NUMERIC_OP:
    case EFI_IFR_STRING_OP:
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_ORDERED_LIST_OP: return true;
    default: return false;
  }
}

// The form set's opcode and the first form's title and first prompts, leaving out what a condition may hide.
Result<FormSetFace> FaceOf(ByteView forms) {
  FormSetFace face{};
  size_t depth = 0;
  size_t hidden = 0;  // the depth within the condition that hides what it holds, or 0
  for (size_t offset = sizeof(EFI_HII_PACKAGE_HEADER); offset < forms.size() && face.PromptCount < kPromptsShown;) {
    const EFI_IFR_OP_HEADER op = TRY(forms.Load<EFI_IFR_OP_HEADER>(offset));
    if (op.Length < sizeof op) return Fail(EFI_VOLUME_CORRUPTED);
    const ByteView body = TRY(forms.Slice(offset, op.Length));
    offset += op.Length;
    if (op.OpCode == EFI_IFR_FORM_SET_OP && face.Title == 0) {
      const auto set = TRY(body.Load<EFI_IFR_FORM_SET>());
      face.Guid = set.Guid;
      face.Title = set.FormSetTitle;
    } else if (op.OpCode == EFI_IFR_FORM_OP) {
      if (face.FormTitle != 0) break;  // the first form has ended
      face.FormTitle = TRY(body.Load<EFI_IFR_FORM>()).FormTitle;
    } else if (op.OpCode == EFI_IFR_SUPPRESS_IF_OP || op.OpCode == EFI_IFR_DISABLE_IF_OP) {
      if (hidden == 0) hidden = depth + 1;
    } else if (face.FormTitle != 0 && hidden == 0 && IsStatement(op.OpCode)) {
      face.Prompts[face.PromptCount++] = TRY(body.Load<EFI_IFR_STATEMENT_HEADER>(sizeof op)).Prompt;
    }
    if (op.Scope) ++depth;
    if (op.OpCode == EFI_IFR_END_OP && depth > 0 && --depth < hidden) hidden = 0;
  }
  if (face.Title == 0 || face.FormTitle == 0) return Fail(EFI_NOT_FOUND);
  return face;
}

// Shows the form set's first form in the firmware's browser, until the user leaves it.
EFI_STATUS OpenFormSet(const Firmware& firmware, std::u16string_view name, const Published& published) {
  const FormSetFace face = TRY(FaceOf(FirstPackage(ListOf(published.List), EFI_HII_PACKAGE_FORMS)));
  char language[kNameLength] = {};
  FirstLanguage(firmware, published.Handle, language);
  char16_t title[kTextLength];
  char16_t form[kTextLength];
  ReadString(firmware, published.Handle, language, face.Title, title);
  ReadString(firmware, published.Handle, language, face.FormTitle, form);
  Say(u"Forms: %s form set %g \"%s\", first form \"%s\"", name, face.Guid, title, form);
  for (size_t i = 0; i < face.PromptCount; ++i) {
    char16_t prompt[kTextLength];
    ReadString(firmware, published.Handle, language, face.Prompts[i], prompt);
    Say(u"Forms: %s prompt \"%s\"", name, prompt);
  }
  Say(u"Forms: opening %s in the firmware's browser", name);
  EFI_BROWSER_ACTION_REQUEST action = 0;
  const EFI_STATUS status =
      firmware.Browser->SendForm(firmware.Browser, &published.Handle, 1, &face.Guid, 0, nullptr, &action);
  gST->ConOut->ClearScreen(gST->ConOut);
  Say(u"Forms: the browser left %s, %r", name, status);
  return status;
}

// Says how the database holds the list, and reads its first text that is not empty back.
void ShowList(const Firmware& firmware, std::u16string_view name, ByteView ours, const Published& published) {
  const Kept kept = Compare(ours, ListOf(published.List));
  const size_t packages = kept.Strings + kept.Forms;
  Say(u"Forms: %s list %g is in the database %u times and holds %u string and %u form packages, %u kept as given, %u "
      u"padded, %u changed",
      name, GuidOf(ours), published.Copies, kept.Strings, kept.Forms, kept.AsGiven, kept.Padded,
      packages - kept.AsGiven - kept.Padded);
  if (kept.Strings == 0) return;
  char language[kNameLength] = {};
  FirstLanguage(firmware, published.Handle, language);
  char16_t text[kTextLength];
  EFI_STATUS status = EFI_NOT_FOUND;
  for (EFI_STRING_ID id = kFirstText; id <= kLastText; ++id) {
    status = ReadString(firmware, published.Handle, language, id, text);
    if (!IsError(status) && text[0] != 0) {
      Say(u"Forms: %s string %u in %a reads \"%s\"", name, id, language, text);
      return;
    }
    if (IsError(status) && status != EFI_NOT_FOUND) break;
  }
  Say(u"Forms: %s has no text in %a, %r", name, language, IsError(status) ? status : EFI_NOT_FOUND);
}

// A list that its driver keeps to itself is offered to the database here, and taken out again.
EFI_STATUS OfferList(const Firmware& firmware, std::u16string_view name, const EFI_HII_PACKAGE_LIST_HEADER* list,
                     EFI_HANDLE image) {
  EFI_HII_HANDLE handle = nullptr;
  const EFI_STATUS status = firmware.Database->NewPackageList(firmware.Database, list, image, &handle);
  Say(u"Forms: %s list %g is not published by its driver; the firmware's database takes it, %r", name,
      list->PackageListGuid, status);
  RETURN_IF_ERROR(status);
  Result<PoolBytes> exported = ExportPackageList(firmware.Database, handle);
  const EFI_STATUS exportStatus = exported.Status();
  if (exported) ShowList(firmware, name, ByteView::At(list, list->PackageLength), {handle, *std::move(exported), 1});
  firmware.Database->RemovePackageList(firmware.Database, handle);
  return exportStatus;
}

}  // namespace

EFI_STATUS CheckFormsOnFirmware(EFI_HANDLE stick) {
  const Firmware firmware = {TRY(LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid)),
                             TRY(LocateProtocol<EFI_HII_STRING_PROTOCOL>(gEfiHiiStringProtocolGuid)),
                             TRY(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(gEfiFormBrowser2ProtocolGuid))};
  const PoolArray handles = TRY(ListPackageLists(firmware.Database));
  Say(u"Forms: the firmware's database holds %u package lists", handles.size());
  EFI_STATUS result = EFI_SUCCESS;
  for (const EFI_HANDLE image : HandlesWith(gEfiHiiPackageListProtocolGuid)) {
    const Result<EFI_LOADED_IMAGE_PROTOCOL*> loaded =
        HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image, gEfiLoadedImageProtocolGuid);
    const auto* header =
        HandleProtocol<const EFI_HII_PACKAGE_LIST_HEADER>(image, gEfiHiiPackageListProtocolGuid).ValueOr(nullptr);
    if (!loaded || (*loaded)->DeviceHandle != stick || header == nullptr) continue;
    char16_t name[kNameLength];
    ImageName(**loaded, name);
    const ByteView ours = ByteView::At(header, header->PackageLength);
    const Result<Published> entry = FindPublished(firmware.Database, handles, header->PackageListGuid);
    if (!entry) {
      const EFI_STATUS status = OfferList(firmware, name, header, image);
      if (IsError(status)) result = status;
      continue;
    }
    ShowList(firmware, name, ours, *entry);
    if (!FirstPackage(ours, EFI_HII_PACKAGE_FORMS).empty()) {
      const EFI_STATUS status = OpenFormSet(firmware, name, *entry);
      if (IsError(status)) result = status;
    }
  }
  return result;
}
