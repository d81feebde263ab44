// Writes the default contents of the variables behind the board's forms into a directory, with the arguments that
// make a defaults file of them: nvram_defaults.py @DIRECTORY/arguments.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lib/print.h"
#include "lib/variables.h"
#include "platform/engine/defaults.h"
#include "platform/engine/forms/board_forms.h"

namespace {

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: form_defaults DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  std::ofstream arguments(directory / "arguments");
  bool written = true;

  forms::ForEachStore(forms::kBoardForms, [&](const forms::Store& store) {
    std::vector<uint8_t> data(store.Size);
    forms::FillDefaults(forms::kBoardForms, store, data);
    const std::filesystem::path path = directory / (Narrow(store.Name) + ".bin");
    std::ofstream file(path, std::ios::binary);
    written &= file.write(reinterpret_cast<const char*>(data.data()), std::ssize(data)).flush().good();

    char16_t vendor[40];
    Print(vendor, u"%g", store.Vendor);
    arguments << "--variable\n"
              << Narrow(store.Name) << '\n'
              << Narrow(vendor) << '\n'
              << store.Attributes << '\n'
              << path.string() << '\n';
  });

  if (written && arguments.flush()) return 0;
  std::cerr << "form_defaults: cannot write to " << directory << '\n';
  return 1;
}
