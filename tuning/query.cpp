// TUNE_QUERY_INTERFACE: finds the part that owns a "Setup" offset and lets it answer.
#include "tuning/driver.h"
#include "tuning/oc_data/fields.h"
#include "tuning/parts.h"

namespace {

struct QueryPart {
  std::optional<uint32_t> (*FindItem)(TuneDriver& driver, uint32_t key);
  EFI_STATUS (*Query)(TuneDriver& driver, uint32_t item, TUNE_QUERY_REQUEST& request);
  EFI_STATUS (*ListItems)(TuneDriver& driver, TUNE_QUERY_REQUEST& listing);
};

// The first part that knows a key owns it.
constexpr QueryPart kParts[] = {
    {TuneVoltageFindItem, TuneVoltageQuery, TuneVoltageListItems},
    {TuneClockFindItem, TuneClockQuery, TuneClockListItems},
    {TuneOcFindItem, TuneOcQuery, TuneOcListItems},
};

struct Owner {
  const QueryPart* Part;
  uint32_t Item;
};

Result<Owner> TuneFindItemPart(TuneDriver& driver, uint32_t key) {
  for (const QueryPart& part : kParts) {
    if (const std::optional<uint32_t> item = part.FindItem(driver, key)) return Owner{&part, *item};
  }
  return Fail(EFI_UNSUPPORTED);
}

// The owner answers into Flags as well, so what the caller left there goes.
EFI_STATUS TuneDispatchQuery(TuneDriver& driver, const Owner& owner, TUNE_QUERY_REQUEST& request) {
  request.Flags = 0;
  return owner.Part->Query(driver, owner.Item, request);
}

EFI_STATUS TuneQueryItem(TUNE_PROTOCOL* tune, TUNE_QUERY_REQUEST* request) {
  const Owner owner = TRY(TuneFindItemPart(DriverOf(tune), request->Key));
  const EFI_STATUS status =
      request->Op == TUNE_QUERY_OP_QUERY ? TuneDispatchQuery(DriverOf(tune), owner, *request) : EFI_UNSUPPORTED;
  // The computed fields that depend on this item follow it by themselves, so the caller has nothing to refresh. The
  // overclocking data is left at the end of its field map, as after a pass over every field.
  if ((request->Flags & TUNE_FLAG_HAS_DEPENDANTS) == 0) return status;
  TuneOcWalkFieldMap(DriverOf(tune).Oc);
  request->Flags &= ~TUNE_FLAG_HAS_DEPENDANTS;
  return EFI_SUCCESS;
}

// No part takes a setting this way: settings go through "Setup".
EFI_STATUS TuneSetItemByQuestion(TUNE_PROTOCOL* tune, TUNE_QUERY_REQUEST* request) {
  if (TuneFindItemPart(DriverOf(tune), request->Key) && request->Op == TUNE_QUERY_OP_SET) request->Flags = 0;
  return EFI_UNSUPPORTED;
}

EFI_STATUS List(TuneDriver& driver, TUNE_QUERY_REQUEST& listing, uint32_t classes) {
  listing.Flags |= classes;
  for (const QueryPart& part : kParts) {
    if (IsError(part.ListItems(driver, listing))) return EFI_LOAD_ERROR;
  }
  return EFI_SUCCESS;
}

EFI_STATUS TuneListItemsAll(TUNE_PROTOCOL* tune, TUNE_QUERY_REQUEST* listing) {
  return List(DriverOf(tune), *listing, TUNE_FLAG_LISTING_CLASSES);
}

EFI_STATUS TuneListItems(TUNE_PROTOCOL* tune, TUNE_QUERY_REQUEST* listing) {
  return List(DriverOf(tune), *listing, TUNE_FLAG_LISTED_ON_CHANGE);
}

}  // namespace

EFI_STATUS TuneQueryInit(TUNE_PROTOCOL* tune) {
  DriverOf(tune).SetupData = nullptr;
  tune->Query.Item = TuneQueryItem;
  tune->Query.SetItemByQuestion = TuneSetItemByQuestion;
  tune->Query.ListItemsAll = TuneListItemsAll;
  tune->Query.ListItems = TuneListItems;
  return TuneAnnouncePart(*tune, 0, gTuneQueryReadyGuid);
}
