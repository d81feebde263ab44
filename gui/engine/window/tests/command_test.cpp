/*
 * Sends toolkit commands and checks their status, their effect and which window they end up at.
 * Commands without a target are routed to the window concerned, which the delivery log shows.
 */
#include <array>

#include "gui/engine/window/tests/window_test.h"
#include "record/ui_settings.h"

namespace {

using Commands = WindowTest;
using namespace std::string_view_literals;

TEST_F(Commands, TheSearchHistoryReadsBackAndIsSaved) {
  // The sv suffix keeps the embedded nulls. Each entry ends with one null and the list with
  // another, 9 characters in all.
  constexpr std::u16string_view kList = u"ddr\0fan\0\0"sv;
  EXPECT_EQ(Send(page_, GUI_CMD_SET_SEARCH_HISTORY, kList.data(), SEARCH_HISTORY_LENGTH).Raw, EFI_SUCCESS);

  std::array<char16_t, SEARCH_HISTORY_LENGTH> read{};
  // Only whole entries are returned. "ddr" takes 4 characters and the closing null a fifth, so
  // "fan" does not fit into 6.
  EXPECT_EQ(Send(page_, GUI_CMD_GET_SEARCH_HISTORY, read.data(), 6).Raw, EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(std::u16string_view(read.data(), 5), u"ddr\0\0"sv);
  EXPECT_EQ(Send(page_, GUI_CMD_GET_SEARCH_HISTORY, read.data(), read.size()).Raw, EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(read.data(), kList.size()), kList);

  machine_->Wait(4s);
  std::array<char16_t, sizeof(UI_SETTINGS_RECORD) / 2> stored{};
  size_t size = sizeof stored;
  ASSERT_EQ(gRT->GetVariable(kUiSettingsVariable, &gUiSettingsVariableGuid, nullptr, &size, stored.data()),
            EFI_SUCCESS);
  // The history starts at byte 376 of the record, which is element 188 of this char16_t array.
  EXPECT_EQ(std::u16string_view(&stored[376 / 2], kList.size()), kList);

  EXPECT_EQ(Send(page_, GUI_CMD_SET_SEARCH_HISTORY, kList.data(), SEARCH_HISTORY_LENGTH + 1).Raw, EFI_BAD_BUFFER_SIZE);
}

TEST_F(Commands, PopupListCommandsGoToThePopupOfTheCurrentPage) {
  EXPECT_EQ(Send(nullptr, GUI_CMD_POPUP_LIST_PROBE).Raw, EFI_NOT_STARTED);
  Add(GUI_WND_OPTION_LIST_POPUP, page_, {0, 0, 10, 10});
  // Drops the messages caused by adding the popup, so that the log holds just the command.
  SettleAndForget();
  Send(nullptr, GUI_CMD_POPUP_LIST_SELECT);
  EXPECT_EQ(Received({GUI_CMD_POPUP_LIST_SELECT}),
            (Deliveries{{GUI_WND_OPTION_LIST_POPUP, GUI_CMD_POPUP_LIST_SELECT}}));
  EXPECT_EQ(Send(nullptr, GUI_CMD_POPUP_LIST_CLOSE).Raw, EFI_SUCCESS);
  EXPECT_EQ(ChildIds(page_), Ids{});
}

TEST_F(Commands, HelpTextGoesToTheAdvancedScreenOnce) {
  Send(nullptr, GUI_CMD_SET_HELP_TEXT);
  EXPECT_EQ(Received({GUI_CMD_SET_HELP_TEXT}), (Deliveries{{GUI_WND_ADVANCED_SCREEN, GUI_CMD_SET_HELP_TEXT}}));
}

TEST_F(Commands, AnOpenSearchIsReactivated) {
  // Set before the command is sent, as the search depends on this answer.
  GuiMachine::Engine().SetAnswer(ENGINE_QUERY_SEARCH_ENABLED, 1);
  Add(GUI_WND_OPTION_SEARCH, page_->Parent, {0, 0, 10, 10});
  EXPECT_EQ(Send(page_, GUI_CMD_OPTION_SEARCH).Raw, GUI_STATUS_DONE);
  EXPECT_EQ(Received({GUI_MSG_REACTIVATE}), (Deliveries{{GUI_WND_OPTION_SEARCH, GUI_MSG_REACTIVATE}}));
}

}  // namespace
