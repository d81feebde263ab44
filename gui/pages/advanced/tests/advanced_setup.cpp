/*
 * Brings a machine into the advanced mode and reads the screen back as a user sees it. The window
 * tree tells which row or crumb is meant and where it lies; the text itself comes from what was
 * drawn in that area. The checks thus cover the drawing as well as the state behind it.
 */
#include "gui/pages/advanced/tests/advanced_setup.h"

#include "gui/pages/page_view/breadcrumbs.h"

namespace {

constexpr uint32_t kMaxCrumbs = 16;

// Depth first, the window before its children; null when nothing below it has the flag.
const GUI_WINDOW* FindFocus(const GUI_WINDOW* window) {
  if (window->Has(GUI_FLAG_FOCUS)) return window;
  for (const GUI_WINDOW* child = window->FirstChild; child != nullptr; child = child->NextSibling) {
    if (const GUI_WINDOW* focus = FindFocus(child)) return focus;
  }
  return nullptr;
}

// A window's Rect is relative to its parent, so the origins of all ancestors are added: 10 inside
// a parent at 100 gives 110.
ScreenArea AreaOf(const GUI_WINDOW* window) {
  GUI_RECT rect = window->Rect;
  while ((window = window->Parent) != nullptr) rect = rect.Offset(window->Rect.Left, window->Rect.Top);
  return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

// The leftmost text that begins in the area.
std::u16string FirstTextIn(const Machine& machine, const ScreenArea& area) {
  const host::ScreenText* first = nullptr;
  for (const host::ScreenText& text : machine.Texts()) {
    // The middle decides the row, so a text that slightly overlaps the next row is not counted
    // there.
    const int middle = (text.Area.Top + text.Area.Bottom) / 2;
    if (middle < area.Top || middle >= area.Bottom || text.Area.Left < area.Left || text.Area.Left >= area.Right)
      continue;
    // Texts of blanks alone are passed over, which also keeps the trimming below within bounds.
    if (text.Text.find_first_not_of(u' ') == std::u16string::npos) continue;
    if (first == nullptr || text.Area.Left < first->Area.Left) first = &text;
  }
  if (first == nullptr) return {};
  const size_t start = first->Text.find_first_not_of(u' ');
  return first->Text.substr(start, first->Text.find_last_not_of(u' ') + 1 - start);
}

}  // namespace

AdvancedSetup::AdvancedSetup(GuiOptions options) : GuiMachine(std::move(options)) { Enter(); }

void AdvancedSetup::Enter() {
  Call([] { Engine().Close(); });
  EnterSetup();
  // Past the pause in which a change of mode would be dropped.
  Wait(150ms);
  Send(nullptr, GUI_MSG_ENGINE_SWITCH_MODE, true);
  Wait(150ms);
}

void AdvancedSetup::SaveAndReturn() {
  // Without a restart the machine stays where it is.
  if (SaveAndRestart()) Enter();
}

void AdvancedSetup::Press(std::initializer_list<Key> keys) {
  for (const Key key : keys) Press(key);
}

std::u16string AdvancedSetup::FocusedPrompt() const {
  const GUI_WINDOW* focus = FindFocus(Desktop());
  return focus != nullptr && focus->Class == GUI_CLASS_QUESTION_ROW ? FirstTextIn(*this, AreaOf(focus)) : u"";
}

std::u16string AdvancedSetup::ValueOf(std::u16string_view prompt) const {
  const std::optional<host::ScreenText> text = FindText(prompt);
  if (!text) return u"(no such prompt)";
  // From the prompt's right edge to the edge of the screen, at the prompt's height.
  return FirstTextIn(*this, {text->Area.Right, text->Area.Top, Frame().Width, text->Area.Bottom});
}

std::u16string AdvancedSetup::Path() const {
  std::u16string path;
  for (uint32_t depth = 0; depth < kMaxCrumbs; ++depth) {
    const GUI_WINDOW* crumb = Find(GUI_WND_CRUMB + depth);
    if (crumb != nullptr) path += (path.empty() ? u"" : u">") + FirstTextIn(*this, AreaOf(crumb));
  }
  return path;
}
