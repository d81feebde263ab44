#include "nvram/store/name_index.h"

#include <array>

namespace {

// Characters 2 to 8 of a name, zero-padded; the bucket stands for the first. Most mismatches end here.
using NamePrefix = std::array<char16_t, 8>;

struct NVRAM_INDEX_NODE {
  NVRAM_INDEX_NODE* Next;
  NVRAM_INDEX_NODE* Prev;
  uint8_t* HeadRecord;
  uint8_t* LastData;  // the newest record at the last lookup, from where the next one goes on
  uint32_t StoreIndex;
  NamePrefix Prefix;
};

struct NodeList {
  uint64_t Count;  // in a bucket this includes the variables that got no node
  NVRAM_INDEX_NODE* First;
  NVRAM_INDEX_NODE* Last;

  void Append(NVRAM_INDEX_NODE* node) {
    node->Next = nullptr;
    node->Prev = Last;
    (Last != nullptr ? Last->Next : First) = node;
    Last = node;
    ++Count;
  }

  void Unlink(NVRAM_INDEX_NODE* node) {
    (node->Prev != nullptr ? node->Prev->Next : First) = node->Next;
    (node->Next != nullptr ? node->Next->Prev : Last) = node->Prev;
    --Count;
  }
};

constexpr size_t kLetterCount = 26;
constexpr size_t kNodeCount = kNvramIndexPoolSize / sizeof(NVRAM_INDEX_NODE);

struct NVRAM_NAME_INDEX {
  NodeList Buckets[kLetterCount + 1];  // by first letter, whatever its case; then everything else
  NodeList FreeList;
  NVRAM_INDEX_NODE* PoolBase;  // null while there is no index
  size_t PoolUsed;
};

constinit NVRAM_NAME_INDEX gIndex{};

NodeList& NvramIndexBucket(VariableName name) {
  const char16_t first = name[0];
  if (first >= u'A' && first <= u'Z') return gIndex.Buckets[first - u'A'];
  if (first >= u'a' && first <= u'z') return gIndex.Buckets[first - u'a'];
  return gIndex.Buckets[kLetterCount];
}

NamePrefix PrefixOf(VariableName name) {
  NamePrefix prefix{};
  for (size_t i = 1; i < name.Length() && i < prefix.size(); ++i) prefix[i - 1] = name[i];
  return prefix;
}

struct BucketSearch {
  NVRAM_INDEX_NODE* Node;
  NvarRecord Head;
  bool Complete;
};

BucketSearch Search(VariableName name, const EFI_GUID& guid) {
  if (gIndex.PoolBase == nullptr || name.Empty()) return {};
  const NodeList& bucket = NvramIndexBucket(name);
  const NamePrefix prefix = PrefixOf(name);
  uint64_t sound = 0;
  for (NVRAM_INDEX_NODE* node = bucket.First; node != nullptr; node = node->Next) {
    if (node->Prefix == prefix) {
      const NvarRecord head = NvarRecord::At(node->HeadRecord, gNvramState.Stores[node->StoreIndex]);
      if (!head) continue;
      if (NvarMatchName(head, name, guid)) return {.Node = node, .Head = head, .Complete = true};
    }
    ++sound;
  }
  return {.Node = nullptr, .Head = {}, .Complete = sound == bucket.Count};
}

NVRAM_INDEX_NODE* NodeOf(NvarRecord head) { return Search(head.Name(), head.VendorGuid()).Node; }

NVRAM_INDEX_NODE* TakeNode() {
  if (gIndex.PoolUsed < kNodeCount) return &gIndex.PoolBase[gIndex.PoolUsed++];
  NVRAM_INDEX_NODE* node = gIndex.FreeList.First;
  if (node != nullptr) gIndex.FreeList.Unlink(node);
  return node;
}

void PointAt(NVRAM_INDEX_NODE& node, NvarRecord head) {
  node.HeadRecord = head.Address();
  node.LastData = nullptr;
  node.StoreIndex = static_cast<uint32_t>(&head.Store() - gNvramState.Stores);
}

void NvramIndexRemove(NVRAM_INDEX_NODE* node, VariableName name) {
  NvramIndexBucket(name).Unlink(node);
  gIndex.FreeList.Append(node);
}

}  // namespace

void NvramIndexStart(uint8_t* pool) {
  gIndex.PoolBase = reinterpret_cast<NVRAM_INDEX_NODE*>(pool);
  NvramIndexRebuild();
}

void NvramIndexDrop() { gIndex = {}; }

void NvramIndexRebuild() {
  if (gIndex.PoolBase == nullptr) return;
  gIndex = {.Buckets = {}, .FreeList = {}, .PoolBase = gIndex.PoolBase, .PoolUsed = 0};
  for (const NVRAM_STORE_DESCRIPTOR& store : gNvramState.List()) {
    for (NvarRecord head = NvarFirstVariable(store); head; head = NvarNextVariable(head)) {
      if (NodeOf(head) == nullptr) NvramIndexInsert(head);
    }
  }
}

IndexAnswer NvramIndexLookup(VariableName name, const EFI_GUID& guid) {
  const auto [node, head, complete] = Search(name, guid);
  if (node == nullptr) return {.Head = {}, .Last = {}, .Complete = complete};
  const NvarRecord known = NvarRecord::At(node->LastData, head.Store());
  const NvarRecord last = NvarLastDataRecord(known ? known : head);
  node->LastData = last.Address();
  return {.Head = head, .Last = last, .Complete = true};
}

void NvramIndexInsert(NvarRecord head) {
  if (gIndex.PoolBase == nullptr) return;
  NodeList& bucket = NvramIndexBucket(head.Name());
  NVRAM_INDEX_NODE* node = TakeNode();
  if (node == nullptr) {
    ++bucket.Count;
    return;
  }
  PointAt(*node, head);
  node->Prefix = PrefixOf(head.Name());
  bucket.Append(node);
}

void NvramIndexUpdate(NvarRecord head) {
  if (NVRAM_INDEX_NODE* node = NodeOf(head)) {
    PointAt(*node, head);
  } else {
    NvramIndexInsert(head);
  }
}

void NvramIndexOnDelete(NvarRecord head) {
  NVRAM_INDEX_NODE* node = NodeOf(head);
  if (node == nullptr) return;
  for (const NVRAM_STORE_DESCRIPTOR& store : gNvramState.List()) {
    if (!store.IsOverlay()) continue;
    if (const NvarRecord fallback = NvramFindInStore(head.Name(), head.VendorGuid(), store)) {
      PointAt(*node, fallback);
      return;
    }
  }
  NvramIndexRemove(node, head.Name());
}
