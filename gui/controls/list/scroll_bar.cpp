#include "gui/controls/list/scroll_bar.h"

#include <algorithm>

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr SCROLL_BAR_DATA kDefaults = {
    .Value = 20, .Minimum = 0, .Maximum = 100, .Step = 5, .Page = 20, .Vertical = true};

constexpr SCROLL_BAR_DATA::Art kVerticalArt = {
    .Track = THEME_IMAGE_SCROLL_TRACK_VERTICAL,
    .Thumb = THEME_IMAGE_SCROLL_THUMB_VERTICAL,
    .FarArrow = THEME_IMAGE_SCROLL_DOWN,
    .FarArrowActive = THEME_IMAGE_SCROLL_DOWN_ACTIVE,
    .NearArrow = THEME_IMAGE_SCROLL_UP,
    .NearArrowActive = THEME_IMAGE_SCROLL_UP_ACTIVE,
};
constexpr SCROLL_BAR_DATA::Art kHorizontalArt = {
    .Track = THEME_IMAGE_SCROLL_TRACK_HORIZONTAL,
    .Thumb = THEME_IMAGE_SCROLL_THUMB_HORIZONTAL,
    .FarArrow = THEME_IMAGE_SCROLL_RIGHT,
    .FarArrowActive = THEME_IMAGE_SCROLL_RIGHT_ACTIVE,
    .NearArrow = THEME_IMAGE_SCROLL_LEFT,
    .NearArrowActive = THEME_IMAGE_SCROLL_LEFT_ACTIVE,
};

// Lets one piece of code serve both orientations: lengths run along the bar, thicknesses across it.
struct Axis {
  bool Vertical;

  int32_t Along(GUI_POINT point) const { return Vertical ? point.Y : point.X; }
  int32_t Length(GUI_SIZE size) const { return Vertical ? size.Height : size.Width; }
  int32_t Thickness(GUI_SIZE size) const { return Vertical ? size.Width : size.Height; }
  GUI_POINT Point(int32_t along) const { return Vertical ? GUI_POINT{0, along} : GUI_POINT{along, 0}; }
  GUI_SIZE Size(int32_t length, int32_t thickness) const {
    return Vertical ? GUI_SIZE{thickness, length} : GUI_SIZE{length, thickness};
  }
  GUI_RECT Shortened(const GUI_RECT& rect, int32_t atEachEnd) const {
    return Vertical ? rect.Inflated(0, -atEachEnd) : rect.Inflated(-atEachEnd, 0);
  }
};

class ScrollBar : public WindowWith<SCROLL_BAR_DATA> {
 public:
  explicit ScrollBar(GUI_WINDOW& window) : WindowWith(window), axis_{state_.Vertical} {}

  void ScrollBarCreateParts() {
    const SCROLL_BAR_DATA::Art& art = state_.Images;
    WndSetStateImage(&window_, GUI_STATE_NORMAL, art.Track);
    CreateArrow(GUI_WND_SCROLL_FAR_ARROW, FarArrowPosition(), art.FarArrow, art.FarArrowActive);
    CreateArrow(GUI_WND_SCROLL_NEAR_ARROW, {}, art.NearArrow, art.NearArrowActive);
    const GUI_SIZE size = axis_.Size(ThumbLength(), axis_.Thickness(Size()));
    GUI_WINDOW* thumb = WndCreate(GUI_WND_SCROLL_THUMB, &window_, 0, 0, size.Width, size.Height, nullptr,
                                  GUI_FLAG_VISIBLE, GUI_CLASS_SCROLL_THUMB);
    if (thumb != nullptr) thumb->Value = art.Thumb;
    PlaceThumb();
  }

  void PlaceThumb() {
    state_.Track = axis_.Shortened(ClientRect(), ArrowLength() + ThumbLength() / 2);
    ScrollBarMoveThumb();
    window_.Value = state_.Value;
  }

  void ScrollBarPaint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const GUI_RECT track = axis_.Shortened(ClientRect(), ArrowLength());
    GfxDrawSkin(&context, GuiGetStyleEntry(window_.Styles[GUI_STATE_NORMAL].Background), &track);
  }

  void ScrollBarFitSize() {
    GUI_WINDOW* arrow = Find(GUI_WND_SCROLL_FAR_ARROW);
    if (arrow == nullptr) return;
    const int32_t thickness = axis_.Thickness(arrow->Rect.Size());
    if (axis_.Thickness(Size()) != thickness) {
      const GUI_SIZE size = axis_.Size(axis_.Length(Size()), thickness);
      WndSetSize(&window_, size.Width, size.Height);  // which leads here again
      return;
    }
    const GUI_POINT position = FarArrowPosition();
    WndSetPosition(arrow, position.X, position.Y);
    PlaceThumb();
  }

  void ReportChange() {
    if (window_.Value.Int() == state_.Value) return;
    NotifyParent(GUI_MSG_NOTIFY_SELECTION, state_.Value);
    window_.Value = state_.Value;
  }

  void PressTrack(GUI_POINT point) const {
    const GUI_WINDOW* thumb = Find(GUI_WND_SCROLL_THUMB);
    if (thumb == nullptr) return;
    const bool forward = axis_.Along(point) >= axis_.Along(thumb->Rect.Origin());
    Post(GUI_MSG_NOTIFY_CLICKED, forward ? GUI_WND_SCROLL_PAGE_FAR : GUI_WND_SCROLL_PAGE_NEAR);
  }

  void PartClicked(uint32_t part) {
    switch (part) {
      case GUI_WND_SCROLL_FAR_ARROW: ScrollBy(state_.Step); break;
      case GUI_WND_SCROLL_NEAR_ARROW: ScrollBy(-int64_t{state_.Step}); break;
      case GUI_WND_SCROLL_PAGE_FAR: ScrollBy(state_.Page); break;
      case GUI_WND_SCROLL_PAGE_NEAR: ScrollBy(-int64_t{state_.Page}); break;
      default: break;
    }
  }

  void SetQuietly(int32_t value) {
    if (value == state_.Value) return;
    window_.Value = state_.Value = value;
    ScrollBarMoveThumb();
  }

  // The far end belongs to the line, or a drag could not reach the maximum.
  void ConfinePointerToTrack() const {
    const GUI_RECT track = WndClientToScreenRect(&window_, state_.Track);
    const GUI_POINT middle = track.Centre();
    const GUI_RECT line = state_.Vertical ? GUI_RECT{middle.X, track.Top, middle.X, track.Bottom + 1}
                                          : GUI_RECT{track.Left, middle.Y, track.Right + 1, middle.Y};
    WndSetPointerClip(&line);
  }

  void ScrollBarValueFromThumb() {
    const GUI_WINDOW* thumb = Find(GUI_WND_SCROLL_THUMB);
    if (thumb == nullptr || TrackLength() <= 0) return;
    const int64_t travel = axis_.Along(thumb->Rect.Centre()) - TrackStart();
    // The thumb of a value sits up to a pixel short of its exact place, and must not count as the value before it.
    if (travel != Travel()) state_.Value = Clamp(travel * Range() / TrackLength() + state_.Minimum);
  }

 private:
  GUI_SIZE Size() const { return window_.Rect.Size(); }
  int32_t ArrowLength() const { return axis_.Length(ImageSize(state_.Images.FarArrow)); }
  int32_t ThumbLength() const { return axis_.Length(ImageSize(state_.Images.Thumb)); }
  int32_t TrackStart() const { return axis_.Along(state_.Track.Origin()); }
  int32_t TrackLength() const { return axis_.Length(state_.Track.Size()); }
  GUI_POINT FarArrowPosition() const { return axis_.Point(axis_.Length(Size()) - ArrowLength()); }
  int64_t Range() const { return int64_t{state_.Maximum} - state_.Minimum; }

  int32_t Clamp(int64_t value) const {
    return static_cast<int32_t>(std::max<int64_t>(state_.Minimum, std::min<int64_t>(value, state_.Maximum)));
  }

  // How far along the track the value lies.
  int32_t Travel() const {
    return Range() != 0 ? static_cast<int32_t>(TrackLength() * (int64_t{state_.Value} - state_.Minimum) / Range()) : 0;
  }

  void CreateArrow(uint32_t id, GUI_POINT position, uint32_t image, uint32_t activeImage) const {
    const GUI_SIZE size = ImageSize(state_.Images.FarArrow);
    GUI_WINDOW* arrow = CtlCreateImageButton(id, &window_, position.X, position.Y, size.Width, size.Height);
    if (arrow == nullptr) return;
    arrow->SetFlags(GUI_FLAG_FOCUSABLE, false);
    const StateLook looks[] = {
        {.State = GUI_STATE_ALL, .Icon = image},
        {.State = GUI_STATE_HOVER, .Icon = activeImage},
        {.State = GUI_STATE_PRESSED, .Icon = activeImage},
    };
    ApplyLooks(arrow, looks);
  }

  // A thumb that is being dragged stays with the pointer.
  void ScrollBarMoveThumb() const {
    GUI_WINDOW* thumb = Find(GUI_WND_SCROLL_THUMB);
    if (thumb == nullptr || CtlIsDragging(thumb)) return;
    const GUI_POINT position = axis_.Point(TrackStart() + Travel() - ThumbLength() / 2);
    if (position != thumb->Rect.Origin()) WndSetPosition(thumb, position.X, position.Y);
  }

  void ScrollBy(int64_t change) {
    if (change == 0) return;
    state_.Value = Clamp(state_.Value + change);
    ScrollBarMoveThumb();
  }

  const Axis axis_;
};

GUI_RESULT ScrollBarProc(GUI_MESSAGE& message) {
  ScrollBar bar(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: bar.ScrollBarCreateParts(); return message.AnswerAndPass();
    case GUI_MSG_PAINT: bar.ScrollBarPaint(message); break;
    case GUI_MSG_RESIZED: bar.ScrollBarFitSize(); break;
    case GUI_MSG_COMMIT_DIRTY: bar.ReportChange(); break;
    case GUI_MSG_BUTTON1_DOWN: bar.PressTrack(MessagePoint(message)); break;
    case GUI_MSG_NOTIFY_CLICKED: bar.PartClicked(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_SELECTION: bar.SetQuietly(message.P2.Int()); break;
    case GUI_MSG_NOTIFY_DRAG_BEGIN: bar.ConfinePointerToTrack(); break;
    case GUI_MSG_NOTIFY_DRAG_MOVE: bar.ScrollBarValueFromThumb(); break;
    case GUI_MSG_NOTIFY_DRAG_END:
      bar.ScrollBarValueFromThumb();
      WndSetPointerClip(nullptr);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kScrollBarClass = DefineClass<SCROLL_BAR_DATA, GUI_CLASS_DEFAULT>(ScrollBarProc);

GUI_WINDOW* CtlCreateScrollBar(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t length,
                               SCROLL_BAR_DATA* settings) {
  SCROLL_BAR_DATA defaults = kDefaults;
  SCROLL_BAR_DATA& data = settings != nullptr ? *settings : defaults;
  data.Images = data.Vertical ? kVerticalArt : kHorizontalArt;
  const Axis axis{data.Vertical};
  const GUI_SIZE size = axis.Size(length, axis.Thickness(ImageSize(data.Images.FarArrow)));
  return WndCreate(id, parent, x, y, size.Width, size.Height, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_SCROLL_BAR,
                   CreateData(data));
}

void CtlSetScrollBarState(GUI_WINDOW* bar, int32_t value, int32_t /*minimum*/, int32_t maximum, int32_t /*step*/,
                          int32_t page) {
  if (bar == nullptr || page <= 0 || value < 0 || value > maximum) return;
  auto& state = StateOf<SCROLL_BAR_DATA>(*bar);
  state.Value = value;
  state.Minimum = 0;
  state.Maximum = maximum;
  state.Step = 1;
  state.Page = page;
  ScrollBarPlaceThumb(bar);
}

void ScrollBarPlaceThumb(GUI_WINDOW* bar) {
  if (bar != nullptr) ScrollBar(*bar).PlaceThumb();
}
