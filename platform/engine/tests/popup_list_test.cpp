// The engine's side of a popup list, under hooks that do the least that a graphical setup has to.
#include "platform/engine/tests/engine_fixture.h"

namespace {

using namespace forms;

constexpr Field kLimit = ScratchField(0);
constexpr Item kItems[] = {Number(u"Limit", kLimit, 0, 145, 5).Default(135)};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems}};
constexpr FormSet kSet = {.Forms = kForms};

class PopupList : public EngineFixture {
 protected:
  PopupList() {
    OpenWithDefaults(kSet);
    hooks_.JournalSettingChange = [](auto...) { return EFI_SUCCESS; };
    hooks_.OpenEnginePopupList = [](auto...) { return EFI_SUCCESS; };
    hooks_.PopupListNavigate = [](auto...) { return EFI_SUCCESS; };
    hooks_.OptionPopupHook = OpenList;
    hooks_.CloseEnginePopupList = CloseList;
    Attach(hooks_);
  }

  static ENGINE_CONTROL_METHODS& Methods() {
    return *Services().Item<ENGINE_CONTROL_METHODS>(ENGINE_ITEM_LIST_METHODS);
  }

  static EFI_STATUS OpenList(ENGINE_CONTROL_OBJECT* control) {
    uint64_t value = 0;
    std::vector<ENGINE_OPTION_RECORD> rows(Utilities().CountValues(control, &value));
    for (ENGINE_OPTION_RECORD& row : rows) {
      row = {ENGINE_OPTION_RECORD::kNoString, value, {}, 0};
      value = Utilities().StepValue(value, control, ENGINE_NAVIGATE_NEXT, nullptr);
    }
    const ENGINE_LIST_DESCRIPTION description = {0, 0, rows.data(), rows.size(), {}};
    list_ = Methods().CreateOrScrollList(nullptr, 0);
    RETURN_IF_ERROR(Methods().InitializeList(list_, &description));
    RETURN_IF_ERROR(Utilities().SelectListValue(list_, Utilities().GetSelectedValue(control)));
    const ENGINE_LIST_CALLBACK remember = [](ENGINE_CONTROL_OBJECT*, ENGINE_LIST*, const uint64_t* chosen, uint64_t) {
      choice_ = chosen != nullptr ? std::optional(*chosen) : std::nullopt;
    };
    Methods().SetListCallback(list_, control, remember, 0);
    return Methods().RunList(list_);
  }

  static EFI_STATUS CloseList(ENGINE_CONTROL_OBJECT* control, uint64_t, uint64_t, uint64_t) {
    Methods().CloseList(list_, 0, 0, 0);
    if (choice_) {
      Utilities().SelectValue(control, *choice_);
      Press(u"Limit", GUI_KEY_ENTER);
    }
    return Methods().Release(std::exchange(list_, nullptr), true);
  }

  ENGINE_HOOK_TABLE hooks_{};
  static inline ENGINE_LIST* list_;
  static inline std::optional<uint64_t> choice_;
};

TEST_F(PopupList, ItOpensAtTheStoredValueAndOnlyEnterStoresAnother) {
  Press(u"Limit", GUI_KEY_ENTER);
  ASSERT_NE(list_, nullptr);
  EXPECT_EQ(std::tuple(list_->RowCount, list_->CurrentIndex, list_->LastVisible), std::tuple(30, 27, 27));
  Press(u"Limit", GUI_KEY_UP);
  Press(u"Limit", GUI_KEY_ESCAPE);
  EXPECT_EQ(Context().Read(kLimit), 135u);

  Press(u"Limit", GUI_KEY_ENTER);
  for (int i = 0; i < 3; ++i) Press(u"Limit", GUI_KEY_DOWN);
  EXPECT_EQ(std::tuple(list_->FirstVisible, list_->LastVisible), std::tuple(9, 29));
  Press(u"Limit", GUI_KEY_ENTER);
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(Context().Read(kLimit), 145u);
}

}  // namespace
