// The window in which a person uses the virtual board.
#pragma once

#include "platform/host/computer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

class Window {
 public:
  // Throws std::runtime_error when there is no display.
  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Runs the computer by the wall clock until the window is closed.
  void Run(Computer& computer);

 private:
  void Deliver(const SDL_Event& event, Computer& computer);
  void Present(const Picture& frame);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Resolution textureSize_{};
  bool exposed_ = true;
  bool closed_ = false;
};

}  // namespace host
