#include "platform/host/computer.h"

#include <algorithm>

#include "lib/module.h"
#include "platform/boot/sequence.h"
#include "platform/host/build_paths.h"
#include "platform/host/hardware.h"
#include "platform/host/program_modules.h"
#include "platform/host/runner.h"

namespace host {
namespace {

using namespace std::chrono_literals;

// A few rounds of the setup's loop, which wakes every millisecond.
constexpr Duration kQuietTime = 4ms;
// Firmware that draws all the time, or waits without reading its input, has settled as far as it ever will.
constexpr Duration kLongestUnrest = 2s;
constexpr int kMostResetsInARow = 16;

bool Restarts(Outcome outcome) {
  return outcome == Outcome::ColdReset || outcome == Outcome::WarmReset || outcome == Outcome::PowerCut;
}

ResetKind KindOf(Outcome restart) {
  if (restart == Outcome::PowerCut) return ResetKind::PowerOn;
  return restart == Outcome::WarmReset ? ResetKind::Warm : ResetKind::Cold;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

Computer::Computer(Options options) : options_(std::move(options)), hardware_(std::make_unique<Hardware>(options_)) {}

Computer::~Computer() = default;

void Computer::Start() {
  if (options_.Prepare) options_.Prepare(Board());
  if (options_.PowerOn) PowerCycle();
}

void Computer::PowerCycle() {
  Board().Reset(ResetKind::PowerOn);
  Boot();
}

void Computer::Boot() {
  if (++resetsInARow_ > kMostResetsInARow) {
    runner_->Abandon(Outcome::Hung);
    Report("the firmware keeps resetting the machine");
  } else {
    runner_.reset();
    runner_ = std::make_unique<Runner>(Board().Clock(), hardware_->Clock, options_.UefiRevision);
    ++bootCount_;
    moduleStatus_.clear();
    inSetup_ = false;
    lastKey_ = std::nullopt;
    hardware_->Connect(*runner_);
    if (Run([this] { LoadModules(); }) == Outcome::Returned && options_.StartInSetup) EnterSetup();
  }
  --resetsInARow_;
}

void Computer::LoadModules() {
  BindModule(runner_->GetCore().Images.NewHandle(), &runner_->GetCore().SystemTable);
  for (const std::string_view module : boot::Modules()) {
    const std::string name(module);
    const bool chosen = options_.Only.empty() ? IsBuiltForThisProgram(name) : Contains(options_.Only, name);
    TakeTurn(name, chosen && !Contains(options_.Skip, name));
    if (name == options_.StopAfter) break;
  }
  for (const std::string& name : options_.Extra) {
    if (!moduleStatus_.contains(name)) TakeTurn(name, true);
  }
}

void Computer::TakeTurn(const std::string& name, bool load) {
  for (const ModuleHook& hook : options_.Before) {
    if (hook.Module == name) hook.Run();
  }
  if (!load) return;
  const EFI_STATUS status = runner_->GetCore().Images.StartModule(BuildPath("modules/" + name + ".so"));
  moduleStatus_[name] = status;
  OnModuleStarted(name, status);
}

std::optional<EFI_STATUS> Computer::ModuleStatus(const std::string& name) const {
  const auto found = moduleStatus_.find(name);
  return found != moduleStatus_.end() ? std::optional(found->second) : std::nullopt;
}

bool Computer::IsRunning() const { return runner_ != nullptr && !runner_->End(); }

// Lets the firmware run until `done`, which is asked each time the firmware hands control back. Whatever stops the
// firmware before that is dealt with here, and answered.
Outcome Computer::RunUntil(const std::function<bool()>& done, Duration limit) {
  if (!IsRunning()) return runner_ != nullptr ? *runner_->End() : Outcome::Shutdown;
  const Duration deadline = Now() + limit;
  OnRunning(true);
  while (!runner_->End() && !done()) {
    Now() <= deadline ? runner_->Step() : runner_->Abandon(Outcome::Hung);
  }
  OnRunning(false);
  const std::optional<Outcome> end = runner_->End();
  if (!end) return Outcome::Returned;

  stops_.push_back(*end);
  inSetup_ = false;
  if (end == Outcome::Hung) Report("the firmware has hung; the screen shows:\n" + DescribeScreen());
  if (Restarts(*end)) {
    Board().Reset(KindOf(*end));
    Boot();
  }
  return *end;
}

// Work is only ever handed to firmware that waits, never slipped into the middle of a stall.
Outcome Computer::Post(std::function<void()> work) {
  if (!IsRunning()) Report("the machine is not running");
  const Outcome outcome = RunUntil([this] { return runner_->IsWaiting(); }, options_.HangLimit);
  if (outcome == Outcome::Returned) runner_->Post(std::move(work));
  return outcome;
}

Outcome Computer::Run(const std::function<void()>& work) {
  if (runner_ != nullptr && runner_->IsInside()) {
    work();
    return Outcome::Returned;
  }
  bool returned = false;
  const Outcome outcome = Post([&] {
    work();
    returned = true;
  });
  return outcome == Outcome::Returned ? RunUntil([&] { return returned; }, options_.HangLimit) : outcome;
}

void Computer::Begin(std::function<void()> work) {
  if (Post(std::move(work)) == Outcome::Returned) Settle();
}

Duration Computer::Now() const { return Duration(Board().Clock().Now()); }

void Computer::Wait(Duration time) {
  const Duration end = Now() + time;
  WaitUntil([&] { return Now() >= end; }, time);
}

bool Computer::WaitUntil(const std::function<bool()>& condition, Duration limit) {
  const Duration end = Now() + limit;
  bool holds = false;
  const auto done = [&] { return (holds = condition()) || Now() >= end; };
  while (Restarts(RunUntil(done, limit + options_.HangLimit))) {
  }
  return holds || condition();
}

void Computer::Settle() {
  const auto activity = [this] { return std::pair(UnreadInput(), Display().Generation()); };
  auto seen = activity();
  Duration quietSince = Now();
  Duration previous = Now();
  Duration waited{};
  RunUntil(
      [&] {
        const Duration step = Now() - std::exchange(previous, Now());
        if (runner_->IsWaiting()) waited += std::min(step, Events::kPollInterval);
        const auto present = activity();
        if (std::exchange(seen, present) != present || UnreadInput() != 0 || !runner_->IsWaiting()) quietSince = Now();
        return Now() - quietSince >= kQuietTime || waited >= kLongestUnrest;
      },
      options_.HangLimit);
}

void Computer::EnterSetup() {
  Begin([this] {
    inSetup_ = true;
    const EFI_STATUS status = boot::EnterSetup();
    inSetup_ = false;
    OnSetupLeft(status);
  });
}

Outcome Computer::ReadyToBoot() { return Run(boot::SignalReadyToBoot); }

Outcome Computer::ExitBootServices() {
  EFI_STATUS status = EFI_SUCCESS;
  const Outcome outcome = Run([&status] { status = boot::ExitBootServices(); });
  if (IsError(status)) Report("ExitBootServices failed");
  return outcome;
}

Outcome Computer::SetVirtualAddressMap(bool keepPhysicalAddresses) {
  return Run([&] {
    std::vector<EFI_MEMORY_DESCRIPTOR> map = runner_->GetCore().Pages.Describe();
    for (EFI_MEMORY_DESCRIPTOR& range : map) range.VirtualStart = range.PhysicalStart + Arena::kVirtualOffset;
    const EFI_STATUS status = gRT->SetVirtualAddressMap(std::span(map).size_bytes(), sizeof map[0],
                                                        EFI_MEMORY_DESCRIPTOR_VERSION, map.data());
    if (status != EFI_SUCCESS) Report("SetVirtualAddressMap failed; ExitBootServices must come first");
    runner_->GetCore().Pages.SetPhysicalAccess(keepPhysicalAddresses);
  });
}

Board& Computer::Board() const { return hardware_->Board; }
Screen& Computer::Display() const { return hardware_->Screen; }
Volume& Computer::Drive(size_t index) const { return hardware_->Volumes.at(index); }
PoolAllocator& Computer::Pool() const { return runner_->GetCore().Pool; }
size_t Computer::OpenEvents() const { return runner_->GetCore().Events.OpenEvents(); }
const std::vector<ForeignImage>& Computer::LoadedImages() const { return runner_->GetCore().Images.Foreign(); }
const std::vector<std::u16string>& Computer::DebugLog() const { return hardware_->DebugLog; }

Volume& Computer::PlugIn(const VolumeOptions& options) {
  Volume& volume = hardware_->AddVolume(options);
  if (IsRunning()) Run([&] { volume.Connect(runner_->GetCore()); });
  return volume;
}

}  // namespace host
