#include "gui/pages/search/option_search.h"

#include <algorithm>

#include "gui/controls/alignment.h"
#include "gui/controls/buttons/check_button.h"
#include "gui/controls/buttons/mode_buttons.h"
#include "gui/controls/buttons/title_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/page.h"
#include "gui/controls/display/text_block.h"
#include "gui/controls/edit/edit_box.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/search/search_index.h"
#include "lib/bytes.h"
#include "lib/print.h"
#include "record/theme_ids.h"
#include "record/ui_settings.h"

namespace {

constexpr size_t kSearchTextSize = 28;
constexpr size_t kMaxWords = 16;

constexpr GUI_BOX kEdit = {40, 180, 640, 48};
constexpr GUI_BOX kHistoryRow = {40, 232, 1840, 48};
constexpr GUI_BOX kResults = {40, 304, 1200, 680};
constexpr GUI_BOX kPathBar = {1332, 348, 548, 96};

enum class TextKind : uint8_t { Plain, Heading, Count, Paragraph };

struct TextBlock {
  uint32_t Id;
  TextKind Kind;
  GUI_BOX Box;
  GUI_BOX CompactHeaderBox = Box;
  uint32_t Text = 0;
  uint32_t Icon = 0;
};

constexpr TextBlock kTextBlocks[] = {
    {.Id = GUI_WND_SEARCH_TITLE, .Kind = TextKind::Plain, .Box = {40, 128, 1200, 32}, .Text = STR_OPTION_SEARCH},
    {.Id = GUI_WND_SEARCH_HIT_COUNT, .Kind = TextKind::Count, .Box = {496, 188, 160, 30}},
    {.Id = GUI_WND_SEARCH_PATH_HEADING, .Kind = TextKind::Heading, .Box = {1300, 304, 580, 32}, .Text = STR_PAGE_LINK},
    {.Id = GUI_WND_SEARCH_HELP_HEADING,
     .Kind = TextKind::Heading,
     .Box = {1300, 464, 580, 32},
     .Text = STR_OPTION_HELP},
    {.Id = GUI_WND_SEARCH_HELP,
     .Kind = TextKind::Paragraph,
     .Box = {1332, 508, 548, 242},
     .CompactHeaderBox = {1332, 508, 548, 274}},
    {.Id = GUI_WND_SEARCH_USAGE_HEADING,
     .Kind = TextKind::Heading,
     .Box = {1300, 770, 580, 32},
     .CompactHeaderBox = {1300, 802, 580, 32},
     .Text = STR_SEARCH_HELP,
     .Icon = THEME_IMAGE_SEARCH_HELP},
    {.Id = GUI_WND_SEARCH_USAGE,
     .Kind = TextKind::Paragraph,
     .Box = {1332, 810, 386, 196},
     .CompactHeaderBox = {1332, 842, 548, 164},
     .Text = STR_SEARCH_HELP_SHORT},
};

struct SearchData {
  SearchIndex Index;
  ENGINE_CONTROL_OBJECT* Hits[SearchIndex::kMaxHits];
  // The hits, dressed up as a page of the engine for the list to show.
  ENGINE_ITEM_LIST HitList;
  ENGINE_ITEM_LIST* HitLists[1];
  ENGINE_PAGE_OBJECT HitPage;
  char16_t Typed[kSearchTextSize];
  char16_t Words[SEARCH_HISTORY_LENGTH];  // the remembered ones, ended by an empty one
};

struct OptionSearchState {
  static constexpr uint16_t kClass = GUI_CLASS_OPTION_SEARCH;

  SearchData* Data;    // owned; a page without it closes at once
  uint32_t EntryPage;  // the engine's current page as the search found it
};

char16_t* NextWord(char16_t* word) { return word + TextView(word).size() + 1; }

class OptionSearch : public WindowWith<OptionSearchState> {
 public:
  using WindowWith::WindowWith;

  bool IsReady() const { return state_.Data != nullptr; }

  void Open(GUI_MESSAGE& message) {
    CallBase(message);
    if (IsError(UtilAllocZeroed(&state_.Data, sizeof(SearchData)))) {
      Post(GUI_MSG_NOTIFY_ESCAPE);
      return;
    }
    SearchData& data = *state_.Data;
    data.HitList = {.SelectedRow = -1, .Controls = data.Hits};
    data.HitLists[0] = &data.HitList;
    data.HitPage = {.ListCount = 1, .Lists = data.HitLists};
    if (const auto* words = PointerAt<const char16_t>(EngineQuery(ENGINE_QUERY_SEARCH_KEYWORDS))) {
      UtilCopyStringList(data.Words, words, SEARCH_HISTORY_LENGTH);
    }
    CreateChildren();
    FillHistoryRow();
    SendTo(GUI_WND_SEARCH_RESULTS, GUI_MSG_PAGE_REBUILD, &data.HitPage);
    Begin();
  }

  void Reactivate(GUI_MESSAGE& message) {
    if (gWindows.CurrentPage == &window_) return;
    CallBase(message);
    Begin();
  }

  void Destroy() {
    Send(GUI_CMD_SET_SEARCH_HISTORY, &state_.Data->Words[0], SEARCH_HISTORY_LENGTH);
    UtilFreeAndClear(&state_.Data);
    GiveBackEnginePage();
  }

  void GiveBackEnginePage() const {
    if (gEngine.App->CurrentPage == kNoEnginePage) gEngine.App->CurrentPage = state_.EntryPage;
  }

  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    GUI_WINDOW* edit = Child(GUI_WND_SEARCH_EDIT);
    if (!WndIsInteractive(edit)) return GUI_RESULT_PASS_TO_BASE;
    window_.SetFlags(GUI_FLAG_FOCUSABLE, false);
    message.Out = edit;
    return message.Answer();
  }

  // The edit box hands its keys up, but the way down starts from the box and not from the whole page.
  GUI_RESULT Key(GUI_MESSAGE& message) const {
    if (message.P1 != GUI_KEY_DOWN) return GUI_RESULT_PASS_TO_BASE;
    WndMoveFocusByArrow(Child(GUI_WND_SEARCH_EDIT), GUI_KEY_DOWN);
    return message.Answer();
  }

  void RunSearch(bool focusHits) const {
    SearchData& data = *state_.Data;
    char16_t text[kSearchTextSize];
    StrCopy(text, data.Typed);
    UtilStrTrim(text);
    char16_t* words[kMaxWords];
    const size_t wordCount = text[0] != 0 ? UtilStrSplit(text, u' ', words, kMaxWords) : 0;
    const size_t hits = wordCount != 0 ? data.Index.MatchSearchWords({words, wordCount}, data.Hits) : 0;
    ShowHits(hits);

    char16_t count[16];
    Print(count, GetOwnString(STR_SEARCH_HIT_COUNT), hits);
    WndSetText(Child(GUI_WND_SEARCH_HIT_COUNT), &count[0]);
    WndShow(Child(GUI_WND_SEARCH_HIT_COUNT), wordCount != 0);
    if (focusHits && hits != 0) WndSetFocus(Child(GUI_WND_SEARCH_RESULTS));
  }

  void ShowPathOf(uint32_t hit) const {
    const SearchData& data = *state_.Data;
    if (!WndIsVisible(&window_) || hit >= data.HitList.ControlCount) return;
    SendTo(GUI_WND_SEARCH_PATH, GUI_MSG_LIST_CLEAR);
    for (uint16_t page = data.Hits[hit]->Record.PageIndex; page != 0; page = data.Index.ParentOf(page)) {
      SendTo(GUI_WND_SEARCH_PATH, GUI_MSG_LIST_ADD_ITEM, page);
    }
    SendTo(GUI_WND_SEARCH_PATH, GUI_MSG_SEARCH_HIT_FOCUSED, data.Hits[hit]);
  }

  void ShowHelp(uint16_t id, EFI_HII_HANDLE handle) const {
    const PoolPtr<char16_t> help = FormFetchString(handle, id);
    WndSetText(Child(GUI_WND_SEARCH_HELP), help ? help.Get() : u"");
  }

  // The control's source may well match in its place, so the search is run again.
  void OnControlReleased(const ENGINE_CONTROL_OBJECT* control) const {
    SearchData& data = *state_.Data;
    data.Index.Forget(control);
    const size_t removed = std::ranges::remove(data.HitList.All(), control).size();
    data.HitList.ControlCount -= static_cast<uint32_t>(removed);
    if (removed != 0) Post(GUI_MSG_NOTIFY_ENTER, GUI_WND_SEARCH_EDIT);
  }

  GUI_RESULT Click(GUI_MESSAGE& message) const {
    switch (message.P1) {
      case GUI_WND_DIALOG_CLOSE_BUTTON: Post(GUI_MSG_NOTIFY_ESCAPE); break;
      case GUI_WND_SEARCH_HISTORY: UseWord(message.P2.U16(), message.P2.U32() >> 16 == GUI_CLICKED_CHECK_GLYPH); break;
      case GUI_WND_MODE_BUTTON_EASY: LeaveSearch(gWindows.EasyScreen, nullptr, 0); break;
      case GUI_WND_MODE_BUTTON_ADVANCED: LeaveSearch(gWindows.AdvancedScreen, nullptr, message.P2.U32()); break;
      default: return GUI_RESULT_PASS_TO_BASE;
    }
    return message.Answer();
  }

  void GoBack() const {
    const PAGE_DATA& page = StateOf<PAGE_DATA>(window_);
    LeaveSearch(page.ReturnTarget, page.SavedFocus, 0);
  }

 private:
  GUI_WINDOW* Child(uint32_t id) const { return WndFindChild(&window_, id); }

  void SendTo(uint32_t childId, uint32_t id, GUI_WORD p1 = 0) const {
    if (GUI_WINDOW* child = Child(childId)) WndSendMessage(child, id, p1);
  }

  // With no current page, the advanced screen's list has nothing to follow behind this one.
  void Begin() {
    state_.EntryPage = std::exchange(gEngine.App->CurrentPage, kNoEnginePage);
    state_.Data->Index.BuildSearchIndex();
    RunSearch(/*focusHits=*/false);
    WndSetFocus(&window_);
  }

  void CreateChild(uint32_t id, uint16_t classId, const GUI_BOX& box) const {
    WndCreate(id, &window_, GfxScaleX(box.X), GfxScaleY(box.Y), GfxScaleX(box.Width), GfxScaleY(box.Height), nullptr,
              GUI_FLAG_VISIBLE, classId);
  }

  void CreateText(const TextBlock& text) const {
    const GUI_BOX& box = gTheme.CompactHeader ? text.CompactHeaderBox : text.Box;
    GUI_WINDOW* block = CtlCreateTextBlock(text.Id, &window_, GfxScaleX(box.X), GfxScaleY(box.Y), GfxScaleX(box.Width),
                                           GfxScaleY(box.Height), nullptr);
    if (block == nullptr) return;
    switch (text.Kind) {
      case TextKind::Plain: break;
      case TextKind::Heading:
        WndSendMessage4(block, GUI_MSG_SET_STATE_BORDER, GUI_STATE_ALL, 1, GuiGetThemeColor(THEME_COLOR_SEPARATOR),
                        GUI_BORDER_UNDERLINE);
        break;
      case TextKind::Count: WndSendMessage(block, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_RIGHT); break;
      case TextKind::Paragraph:
        WndSendMessage3(block, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_LEFT | GUI_ALIGN_TOP, 0, true);
        break;
    }
    if (text.Icon != 0) WndSetStateIcon(block, GUI_STATE_ALL, text.Icon);
    if (text.Text != 0) WndSetText(block, text.Text);
  }

  void CreateChildren() const {
    for (const TextBlock& text : kTextBlocks) CreateText(text);
    CreateChild(GUI_WND_SEARCH_HISTORY, GUI_CLASS_SEARCH_HISTORY_ROW, kHistoryRow);
    CreateChild(GUI_WND_SEARCH_RESULTS, GUI_CLASS_SEARCH_RESULT_LIST, kResults);
    CreateChild(GUI_WND_SEARCH_PATH, GUI_CLASS_SEARCH_PATH_BAR, kPathBar);
    GUI_WINDOW* edit =
        CtlCreateEditBox(GUI_WND_SEARCH_EDIT, &window_, GfxScaleX(kEdit.X), GfxScaleY(kEdit.Y), GfxScaleX(kEdit.Width),
                         GfxScaleY(kEdit.Height), state_.Data->Typed, kSearchTextSize);
    WndSetStateIcon(edit, GUI_STATE_ALL, THEME_IMAGE_HEADER_SEARCH);
    // Not the Back button, which some themes can focus.
    StateOf<PAGE_DATA>(window_).DefaultFocus = edit;
    WndBringToTop(edit);
    WndBringToTop(Child(GUI_WND_SEARCH_HIT_COUNT));
    // Where the page carries a title label, the heading would only say it again, half beside it.
    if (Child(GUI_WND_PAGE_TITLE) != nullptr) WndShow(Child(GUI_WND_SEARCH_TITLE), false);
  }

  // The path and the help belong to a focused hit, and there is none now.
  void ShowHits(size_t count) const {
    ENGINE_ITEM_LIST& list = state_.Data->HitList;
    list.ControlCount = static_cast<uint32_t>(count);
    list.SelectedRow = 0;
    list.FirstVisibleRow = 0;
    SendTo(GUI_WND_SEARCH_PATH, GUI_MSG_LIST_CLEAR);
    WndSetText(Child(GUI_WND_SEARCH_HELP), u"");
    SendTo(GUI_WND_SEARCH_RESULTS, GUI_MSG_PAGE_REBUILD);
    WndShow(Child(GUI_WND_SEARCH_RESULTS), count != 0);
  }

  void FillHistoryRow() const {
    SendTo(GUI_WND_SEARCH_HISTORY, GUI_MSG_LIST_CLEAR);
    for (char16_t* word = state_.Data->Words; *word != 0; word = NextWord(word)) {
      SendTo(GUI_WND_SEARCH_HISTORY, GUI_MSG_LIST_ADD_ITEM, word);
    }
  }

  void UseWord(uint32_t index, bool forget) const {
    char16_t* word = state_.Data->Words;
    for (; index != 0 && *word != 0; --index) word = NextWord(word);
    if (*word == 0) return;
    if (forget) {
      char16_t* end = std::end(state_.Data->Words);
      std::fill(std::copy(NextWord(word), end, word), end, u'\0');
      FillHistoryRow();
    } else {
      WndSetText(Child(GUI_WND_SEARCH_EDIT), word);
      RunSearch(/*focusHits=*/false);
    }
    WndSetFocus(&window_);
  }

  // Page 0 stands for the one that the search was opened from.
  void LeaveSearch(GUI_WINDOW* screen, GUI_WINDOW* focus, uint32_t page) const {
    if (gWindows.CurrentPage != &window_ || screen == nullptr) return;
    ShowHits(0);
    WndSetCurrentPage(screen);
    WndSetFocus(WndIsVisible(focus) && WndIsInteractive(focus) ? focus : screen);
    gEngine.App->CurrentPage = page != 0 ? page : state_.EntryPage;
    gEngine.App->Redraw = true;
  }
};

GUI_RESULT OptionSearchDialogProc(GUI_MESSAGE& message) {
  OptionSearch search(*message.Target);
  if (message.Id != GUI_MSG_CREATE && !search.IsReady()) return GUI_RESULT_PASS_TO_BASE;
  const bool shown = gWindows.CurrentPage == message.Target;
  switch (message.Id) {
    case GUI_MSG_CREATE: search.Open(message); break;
    case GUI_MSG_REACTIVATE: search.Reactivate(message); break;
    case GUI_MSG_DESTROY: search.Destroy(); break;
    case GUI_MSG_EXITING:
    case GUI_MSG_PAGE_DEACTIVATED: search.GiveBackEnginePage(); break;
    // The next search starts with a page that is laid out for the new size.
    case GUI_MSG_SCREEN_RESIZED:
      search.GoBack();
      WndPostId(message.Target, GUI_MSG_CLOSE);
      break;
    case GUI_MSG_QUERY_FOCUS: return search.QueryFocus(message);
    case GUI_MSG_KEY: return search.Key(message);
    case GUI_MSG_NOTIFY_CLICKED: return search.Click(message);
    case GUI_MSG_NOTIFY_ESCAPE: search.GoBack(); break;
    case GUI_MSG_NOTIFY_TEXT_CHANGED:
    case GUI_MSG_NOTIFY_ENTER:
      if (shown && message.P1 == GUI_WND_SEARCH_EDIT) search.RunSearch(message.Id == GUI_MSG_NOTIFY_ENTER);
      break;
    case GUI_MSG_SEARCH_HIT_FOCUSED: search.ShowPathOf(message.P1.U32()); break;
    case GUI_CMD_SET_HELP_TEXT:
      search.ShowHelp(message.P1.U16(), message.P2.As<EFI_HII_HANDLE>());
      return message.Answer(EFI_NOT_FOUND);
    case GUI_MSG_CONTROL_RELEASED: search.OnControlReleased(message.P1.As<const ENGINE_CONTROL_OBJECT*>()); break;
    default: return GUI_RESULT_PASS_TO_BASE;
  }
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kOptionSearchClass =
    DefineClass<OptionSearchState, GUI_CLASS_PAGE>(OptionSearchDialogProc);
