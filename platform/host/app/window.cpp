#include "platform/host/app/window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "platform/host/hardware.h"
#include "platform/host/unicode.h"

namespace host {
namespace {

using namespace std::chrono_literals;

constexpr Resolution kFirstSize = {1280, 720};
constexpr int kFrameMilliseconds = 8;
// When the firmware cannot keep up with the clock, it is let off rather than kept from its input.
constexpr Duration kLongestCatchUp = 100ms;

struct KeyMapping {
  SDL_Keycode Code;
  Key Meaning;
};

// The keys that type nothing; the others arrive as text, in the user's own layout.
constexpr KeyMapping kKeys[] = {
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_TAB, Key::Tab},
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_RIGHT, Key::Right},
    {SDLK_LEFT, Key::Left},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_INSERT, Key::Insert},
    {SDLK_DELETE, Key::Delete},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_F1, Key::F1},
    {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},
    {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},
    {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},
    {SDLK_F10, Key::F10},
    {SDLK_F11, Key::F11},
    {SDLK_F12, Key::F12},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_PAUSE, Key::Pause},
};

// The right Alt key is left out, since many layouts type characters with it.
Modifier ModifiersOf(uint16_t state) {
  const auto when = [state](int mask, Modifier modifier) { return (state & mask) != 0 ? modifier : Modifier::None; };
  return when(KMOD_SHIFT, Modifier::Shift) | when(KMOD_CTRL, Modifier::Ctrl) | when(KMOD_LALT, Modifier::Alt) |
         when(KMOD_GUI, Modifier::Logo);
}

bool IsShortcut(uint16_t state) { return (state & (KMOD_CTRL | KMOD_LALT)) != 0; }

void DeliverKey(const SDL_Keysym& key, Keyboard& keyboard) {
  const KeyMapping* mapping = std::ranges::find(kKeys, key.sym, &KeyMapping::Code);
  if (mapping != std::end(kKeys)) {
    keyboard.Push({mapping->Meaning, ModifiersOf(key.mod)});
  } else if (IsShortcut(key.mod) && key.sym >= ' ' && key.sym <= '~') {
    keyboard.Push({static_cast<Key>(key.sym), ModifiersOf(key.mod)});
  }
}

void DeliverText(const char* text, Keyboard& keyboard) {
  if (IsShortcut(SDL_GetModState())) return;
  for (const char16_t character : ToUcs2(text)) keyboard.Push({static_cast<Key>(character)});
}

void DeliverButton(const SDL_MouseButtonEvent& event, Tablet& tablet) {
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
  tablet.MoveTo({event.x, event.y});
  tablet.SetButton(event.button == SDL_BUTTON_LEFT ? Button::Left : Button::Right, event.state == SDL_PRESSED);
}

bool HasDisplay() {
  // Without one SDL falls back on drivers that show nothing.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return driver != "offscreen" && driver != "dummy";
}

}  // namespace

Window::Window() {
  if (!HasDisplay()) {
    SDL_Quit();
    throw std::runtime_error("there is no display to open a window on; use --headless --script FILE");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  window_ = SDL_CreateWindow("Virtual Board", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFirstSize.Width,
                             kFirstSize.Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SDL_ShowCursor(SDL_DISABLE);  // the setup draws its own
}

Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void Window::Run(Computer& computer) {
  uint64_t presented = 0;
  auto last = std::chrono::steady_clock::now();
  Duration owed{};  // negative when a stall has carried the firmware ahead of the clock
  while (!closed_) {
    SDL_Event event;
    for (int got = SDL_WaitEventTimeout(&event, kFrameMilliseconds); got != 0; got = SDL_PollEvent(&event)) {
      Deliver(event, computer);
    }
    const auto now = std::chrono::steady_clock::now();
    owed = std::min(owed + (now - std::exchange(last, now)), kLongestCatchUp);
    const Duration before = computer.Now();
    computer.Wait(owed);
    owed = std::max(owed - (computer.Now() - before), -kLongestCatchUp);

    const uint64_t generation = computer.Display().Generation();
    if (std::exchange(presented, generation) != generation || exposed_) Present(computer.Frame());
  }
}

void Window::Deliver(const SDL_Event& event, Computer& computer) {
  Hardware& devices = computer.Devices();
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT: exposed_ = true; break;
    case SDL_KEYDOWN:
      computer.IsRunning() ? DeliverKey(event.key.keysym, devices.Keyboard) : computer.PowerCycle();
      break;
    case SDL_TEXTINPUT: DeliverText(event.text.text, devices.Keyboard); break;
    case SDL_MOUSEMOTION: devices.Tablet.MoveTo({event.motion.x, event.motion.y}); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: DeliverButton(event.button, devices.Tablet); break;
    case SDL_MOUSEWHEEL: devices.Mouse.Push(0, 0, -event.wheel.y); break;
    default: break;
  }
}

void Window::Present(const Picture& frame) {
  if (const Resolution size{frame.Width, frame.Height}; std::exchange(textureSize_, size) != size) {
    SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, size.Width, size.Height);
    // SDL then scales the picture to the window, and the pointer's position back to the picture.
    SDL_RenderSetLogicalSize(renderer_, size.Width, size.Height);
  }
  SDL_UpdateTexture(texture_, nullptr, frame.Pixels.data(), frame.Width * static_cast<int>(sizeof frame.Pixels[0]));
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  exposed_ = false;
}

}  // namespace host
