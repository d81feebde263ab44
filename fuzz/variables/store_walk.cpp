// A seeded random run of writes, appends, deletes and restarts on the variable store, with power cuts at random points
// of random writes, once with the runtime driver alone and once with the SMM driver. Every variable keeps its value,
// and one that a cut interrupted has its old value or its new one.
//
//   store_walk --steps=20000 --seed=7
//
// Like the random walk of the setup it is no fuzzing engine's target: the fuzz runner starts it for a long run, and
// arguments of the engine's form are left alone; the tests run a short one. The same seed repeats the same run.
#include <cstdio>
#include <random>
#include <string_view>

#include "fuzz/walk_arguments.h"
#include "nvram/tests/variable_test.h"
#include "platform/board/nor_flash.h"

namespace {

struct Arguments {
  uint64_t Steps = 20'000;
  uint64_t Seed = 1;
};

Arguments gArguments;

constexpr int kNames = 24;
// The live values stay well below the store's size, so that a compaction always makes room and never has to drop
// anything.
constexpr size_t kLargest = 6000;

class StoreWalk : public VariableTest, public testing::WithParamInterface<Drivers> {
 protected:
  StoreWalk() : VariableTest(GetParam()) {}

  enum class Kind : uint8_t { Write, Append, Delete };

  struct Request {
    Kind What;
    std::u16string Name;
    Bytes Data;
  };

  void Run(std::mt19937_64& random) {
    Boot();
    for (uint64_t step = 0; step < gArguments.Steps && !HasFailure(); ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      const uint64_t dice = random() % 100;
      if (dice < 3) {
        Boot();
        ExpectModel();
      } else if (dice < 13) {
        CutPowerDuring(Draw(random), random);
      } else {
        Apply(Draw(random));
      }
      if (step % 25 == 0) ExpectModel();
    }
    ExpectModel();
  }

 private:
  Request Draw(std::mt19937_64& random) {
    Request request{};
    request.Name = Numbered(u"Walk", static_cast<int>(random() % kNames));
    const uint64_t kind = random() % 10;
    request.What = kind < 6 ? Kind::Write : kind < 8 ? Kind::Append : Kind::Delete;
    const size_t size = random() % 4 == 0 ? random() % kLargest : random() % 64;
    request.Data = Bytes(size);
    for (uint8_t& byte : request.Data) byte = static_cast<uint8_t>(random());
    return request;
  }

  EFI_STATUS Send(const Request& request) {
    switch (request.What) {
      case Kind::Write: return Set(request.Name.c_str(), request.Data);
      case Kind::Append: return Set(request.Name.c_str(), request.Data, VARIABLE_NV_BS_RT | EFI_VARIABLE_APPEND_WRITE);
      case Kind::Delete: return Delete(request.Name.c_str());
    }
    return EFI_ABORTED;
  }

  // What the variable holds once the request has gone through.
  std::optional<Bytes> ValueAfter(const Request& request) const {
    const auto found = model_.find(request.Name);
    const std::optional<Bytes> current = found == model_.end() ? std::nullopt : std::optional(found->second);
    switch (request.What) {
      case Kind::Write: return request.Data.empty() ? std::nullopt : std::optional(request.Data);
      case Kind::Append: {
        const Bytes appended = current.value_or(Bytes{}) + request.Data;
        return appended.empty() ? std::nullopt : std::optional(appended);
      }
      case Kind::Delete: return std::nullopt;
    }
    return current;
  }

  // The sizes stay bounded: what would grow beyond them is written afresh instead.
  Request Bounded(Request request) const {
    const auto found = model_.find(request.Name);
    if (request.What == Kind::Append && found != model_.end() && found->second.size() + request.Data.size() > kLargest)
      request.What = Kind::Write;
    return request;
  }

  void Record(const std::u16string& name, const std::optional<Bytes>& value) {
    if (value && !value->empty()) {
      model_[name] = *value;
    } else {
      model_.erase(name);
    }
  }

  void Apply(const Request& drawn) {
    const Request request = Bounded(drawn);
    const EFI_STATUS status = Send(request);
    const bool existed = model_.contains(request.Name);
    // A write of nothing deletes too.
    if (request.What == Kind::Delete || (request.What == Kind::Write && request.Data.empty())) {
      EXPECT_EQ(status, existed ? EFI_SUCCESS : EFI_NOT_FOUND);
    } else {
      EXPECT_EQ(status, EFI_SUCCESS);
    }
    if (!IsError(status)) Record(request.Name, ValueAfter(request));
  }

  void CutPowerDuring(const Request& drawn, std::mt19937_64& random) {
    const Request request = Bounded(drawn);
    NorFlash& flash = machine_.Board().Get<NorFlash>();
    const size_t bytesDone = random() % 2 == 0 ? random() % 16 : random() % 3000;
    flash.Inject({.What = NorFlash::Fault::Kind::PowerCut, .After = random() % 8, .BytesDone = bytesDone});
    const std::optional<Bytes> before =
        ValueAfter({Kind::Write, request.Name, model_.contains(request.Name) ? model_.at(request.Name) : Bytes{}});
    const std::optional<Bytes> after = ValueAfter(request);
    EFI_STATUS status = EFI_NOT_STARTED;
    if (machine_.Call([&] { status = Send(request); }) != ::Outcome::PowerCut) {
      // The write was over before the cut was due.
      flash.Inject({});
      const std::optional<Bytes> value = Get(request.Name.c_str());
      EXPECT_TRUE(value == after) << "status " << status << ", kind " << int(request.What) << ", "
                                  << (value ? value->size() : 0) << " bytes for " << (after ? after->size() : 0);
      Record(request.Name, value);
      return;
    }
    Boot();
    const std::optional<Bytes> value = Get(request.Name.c_str());
    EXPECT_TRUE(value == before || value == after) << "interrupted " << testing::PrintToString(request.Name);
    Record(request.Name, value);
    ExpectModel();
  }

  void ExpectModel() {
    const Variables stored = VendorVariables();
    for (const auto& [name, value] : model_) {
      const auto found = stored.find(name);
      EXPECT_TRUE(found != stored.end() && found->second == value)
          << testing::PrintToString(name) << " holds " << (found == stored.end() ? 0 : found->second.size())
          << " bytes, not the " << value.size() << " written";
    }
    for (const auto& [name, value] : stored) {
      EXPECT_TRUE(model_.contains(name)) << testing::PrintToString(name) << " was never written";
    }
  }

  Variables model_;
};

TEST_P(StoreWalk, KeepsEveryValueThroughCutsAndCompactions) {
  std::seed_seq seeds{static_cast<uint32_t>(gArguments.Seed), static_cast<uint32_t>(gArguments.Seed >> 32),
                      static_cast<uint32_t>(GetParam())};
  std::mt19937_64 random(seeds);
  Run(random);
}

INSTANTIATE_TEST_SUITE_P(Drivers, StoreWalk, testing::Values(Drivers::RuntimeOnly, Drivers::WithSmm),
                         [](const auto& info) { return info.param == Drivers::WithSmm ? "WithSmm" : "RuntimeOnly"; });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ReadWalkNumbers(argc, argv, {{"--steps=", &gArguments.Steps}, {"--seed=", &gArguments.Seed}});
  std::printf("store walk: %llu steps from seed %llu\n", static_cast<unsigned long long>(gArguments.Steps),
              static_cast<unsigned long long>(gArguments.Seed));
  const int failed = RUN_ALL_TESTS();
  if (failed == 0) std::printf("Done %llu steps\n", static_cast<unsigned long long>(gArguments.Steps));
  return failed;
}
