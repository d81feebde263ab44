// The virtual-board program: the firmware on the hosted core, in a window or driven by a script.
#include <CLI/CLI.hpp>
#include <ctime>
#include <fstream>
#include <iostream>

#include "platform/host/app/script.h"
#include "platform/host/app/state_folder.h"
#include "platform/host/app/window.h"
#include "platform/host/app/workbench.h"
#include "platform/host/build_paths.h"

namespace host {
namespace {

// The initial values serve twice: as the defaults shown in the help, and in Run to tell whether
// the state folder is the build tree's own.
struct Arguments {
  std::string State = BuildPath("state");
  std::string Usb = BuildPath("stick");
  std::string Script;
  bool Headless = false;
  std::string Resolution = "1920x1080";
  std::string Processor = "19h";
  uint32_t Theme = 0;
};

// The keys are also the values that the command line accepts, so a lookup after parsing always
// finds its entry. The monitors work the same way.
const std::map<std::string, ProcessorModel>& Processors() {
  static const std::map<std::string, ProcessorModel> models = {
      {"19h", ProcessorModel::Family19h}, {"1Ah", ProcessorModel::Family1Ah}, {"phx", ProcessorModel::Phx}};
  return models;
}

const std::map<std::string, std::vector<Resolution>>& Monitors() {
  static const std::map<std::string, std::vector<Resolution>> modes = {
      {"800x600", {{800, 600}}},
      {"1024x768", {{1024, 768}, {800, 600}}},
      {"1920x1080", Options().ScreenModes},
  };
  return modes;
}

void Declare(CLI::App& program, Arguments& arguments) {
  // Options take these settings over when they are added, so this has to come first.
  program.option_defaults()->always_capture_default();
  program.add_option("--state", arguments.State, "Where the flash and CMOS last between runs; made when missing")
      ->type_name("DIR");
  program.add_option("--usb", arguments.Usb, "A folder to show as a USB stick")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  CLI::Option* headless = program.add_flag("--headless", arguments.Headless, "Open no window, and run on virtual time");
  CLI::Option* script = program.add_option("--script", arguments.Script, "The commands for a headless run");
  // With the matching call below, each of the two options requires the other.
  script->type_name("FILE")->check(CLI::ExistingFile.description(""))->needs(headless);
  headless->needs(script);
  program.add_option("--resolution", arguments.Resolution, "The monitor's highest mode")
      ->check(CLI::IsMember(Monitors()));
  program.add_option("--processor", arguments.Processor, "The processor in the socket")
      ->check(CLI::IsMember(Processors()));
  program.add_option("--theme", arguments.Theme,
                     "The theme's number: 0 is the shipped one, and 25, 20, 15 and 14 are its variants");
  program.footer(std::string(kScriptHelp));
}

// A board's clock shows local time.
std::chrono::sys_seconds LocalTime() {
  const time_t now = time(nullptr);
  // The offset is in seconds east of UTC, so two hours ahead adds 7200 and the result reads as
  // local time.
  return std::chrono::sys_seconds(std::chrono::seconds(now + localtime(&now)->tm_gmtoff));
}

void Run(const Arguments& arguments) {
  std::optional<Window> window;
  if (!arguments.Headless) window.emplace();
  // The default folder may not exist yet; one named by the user has already been checked.
  std::filesystem::create_directories(arguments.Usb);
  StateFolder state(arguments.State);
  // A folder that the user names is theirs; ours is part of the build tree.
  if (arguments.State == Arguments().State) state.FollowBuild();

  Options options;
  options.Board.Processor = Processors().at(arguments.Processor);
  options.Board.ThemeNumber = arguments.Theme;
  options.Storage = state.View();
  options.ScreenModes = Monitors().at(arguments.Resolution);
  options.Volumes = {{.Folder = arguments.Usb}};
  options.StartInSetup = true;
  // A headless run keeps the default start time, so its script does not depend on when it is run.
  if (window) options.StartTime = LocalTime();
  // Declared after the state folder and the window, so it is destroyed before them and its view of
  // the storage stays valid.
  Workbench computer(options);

  if (window) {
    window->Run(computer);
  } else {
    std::ifstream script(arguments.Script);
    RunScript(computer, script);
  }
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
  CLI::App program("Boots the firmware on a virtual board.", "virtual-board");
  host::Arguments arguments;
  host::Declare(program, arguments);
  // Returns from main when parsing fails or only help was asked for, so Run sees accepted
  // arguments.
  CLI11_PARSE(program, argc, argv);
  // File system errors are runtime errors too, so they also end in a short message and a failure
  // code.
  try {
    host::Run(arguments);
  } catch (const std::runtime_error& error) {
    std::cerr << "virtual-board: " << error.what() << "\n";
    return EXIT_FAILURE;
  }
}
