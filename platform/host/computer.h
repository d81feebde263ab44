// A whole computer: the virtual board, its screen, input devices and drives, and the firmware booted on it. Time is
// virtual and passes only inside these calls. A process holds one computer at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/host/core/images.h"
#include "platform/host/devices/key.h"
#include "platform/host/devices/screen.h"
#include "platform/host/options.h"
#include "platform/host/outcome.h"

namespace host {

class Runner;
class Hardware;

class Computer {
 public:
  Computer(const Computer&) = delete;
  Computer& operator=(const Computer&) = delete;
  virtual ~Computer();

  // Power. A boot loads the modules and then waits; gST, gBS and gRT are bound to it.

  void PowerCycle();
  bool IsRunning() const;
  int BootCount() const { return bootCount_; }
  // Every reset, power cut and halt so far that the firmware brought about, oldest first.
  const std::vector<Outcome>& Stops() const { return stops_; }
  // What its entry point answered in this boot; nothing when it was not loaded.
  std::optional<EFI_STATUS> ModuleStatus(const std::string& name) const;

  // The rest of the boot. EnterSetup comes back with the setup open and waiting for input.

  void EnterSetup();
  bool InSetup() const { return inSetup_; }
  Outcome ReadyToBoot();
  Outcome ExitBootServices();
  // Moves runtime memory by Arena::kVirtualOffset. From then on its old addresses fault, except during an SMI.
  Outcome SetVirtualAddressMap(bool keepPhysicalAddresses = false);

  // Running code as firmware. Services that neither wait nor reset may just as well be called directly.

  // Runs `work` on the firmware's stack, inside the wait it is in, until it returns or the firmware stops. Answers
  // the Outcome of work that returns nothing, and otherwise the work's result, for which being cut short is a problem.
  template <typename Work>
  auto Call(Work work) {
    using Value = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Value>) {
      return Run(std::ref(work));
    } else {
      std::optional<Value> value;
      if (Run([&] { value.emplace(work()); }) != Outcome::Returned)
        Report("the firmware stopped in the middle of a call");
      if constexpr (std::is_default_constructible_v<Value>) {
        if (!value) value.emplace();
      }
      return std::move(value).value();
    }
  }
  // Starts `work` in the same way but comes back once it has settled: for dialogs, which then wait for input.
  void Begin(std::function<void()> work);

  // Time.

  Duration Now() const;
  void Wait(Duration time);
  // Answers false when `condition` has not come to hold within the limit.
  bool WaitUntil(const std::function<bool()>& condition, Duration limit = std::chrono::seconds(10));
  // Until the firmware has read all input and has waited for a few milliseconds without drawing.
  void Settle();

  // Input. Each of these settles. A text must be on the screen, as FindText understands it.

  void Press(Key key, Modifier held = Modifier::None);
  void Press(char16_t character, Modifier held = Modifier::None) { Press(static_cast<Key>(character), held); }
  void Type(std::u16string_view text);
  void Move(Point to);
  void Move(std::u16string_view text);
  void ButtonDown(Button button = Button::Left);
  void ButtonUp(Button button = Button::Left);
  // Two clicks never make a double click.
  void Click(Point at, Button button = Button::Left);
  void Click(std::u16string_view text, Button button = Button::Left);
  void DoubleClick(Point at);
  void DoubleClick(std::u16string_view text);
  void Drag(Point from, Point to);
  void Scroll(int notchesDown);
  // With the relative device, so subject to speed and acceleration.
  void MoveBy(int right, int down);

  // The screen.

  const Picture& Frame() const { return Display().Frame(); }
  const std::vector<ScreenText>& Texts() const { return Display().Texts(); }
  // The last one drawn that is `text` but for blanks around it, or else the last one that contains it.
  std::optional<ScreenText> FindText(std::u16string_view text) const;
  bool Shows(std::u16string_view text) const { return FindText(text).has_value(); }
  // Waits for a text to appear; it is a problem when it does not.
  void WaitFor(std::u16string_view text, Duration limit = std::chrono::seconds(10));
  // The texts from top to bottom, one a line, for messages.
  std::string DescribeScreen() const;
  void Screenshot(const std::string& pngFile);

  // The parts.

  ::Board& Board() const;
  Screen& Display() const;
  Hardware& Devices() const { return *hardware_; }
  Volume& Drive(size_t index = 0) const;
  Volume& PlugIn(const VolumeOptions& volume = {});
  // These three belong to the present boot.
  PoolAllocator& Pool() const;
  size_t OpenEvents() const;
  const std::vector<ForeignImage>& LoadedImages() const;
  // The modules' debug lines, of all boots. FIRMWARE_DEBUG in the environment also prints them.
  const std::vector<std::u16string>& DebugLog() const;

 protected:
  // A derived class calls Start at the end of its constructor.
  explicit Computer(Options options);
  void Start();

  // Something did not go as the caller asked: a text is not there, or the firmware has hung.
  virtual void Report(const std::string& problem) = 0;
  // Called around each stretch in which the firmware runs.
  virtual void OnRunning(bool /*running*/) {}
  // These two are called on the firmware's stack.
  virtual void OnModuleStarted(const std::string& /*name*/, EFI_STATUS /*status*/) {}
  virtual void OnSetupLeft(EFI_STATUS /*status*/) {}

 private:
  void Boot();
  void LoadModules();
  void TakeTurn(const std::string& name, bool load);
  Outcome Post(std::function<void()> work);
  Outcome Run(const std::function<void()>& work);
  Outcome RunUntil(const std::function<bool()>& done, Duration limit);

  size_t UnreadInput() const;
  std::optional<Point> Locate(std::u16string_view text);
  void Approach(Point at);
  void PressButton(Button button);

  Options options_;
  std::unique_ptr<Hardware> hardware_;
  std::unique_ptr<Runner> runner_;
  std::map<std::string, EFI_STATUS> moduleStatus_;
  std::vector<Outcome> stops_;
  int bootCount_ = 0;
  int resetsInARow_ = 0;
  bool inSetup_ = false;
  std::optional<Duration> lastKey_;
  std::optional<Point> lastClick_;
};

}  // namespace host
