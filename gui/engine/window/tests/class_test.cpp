/*
 * Checks how window classes chain. A message runs from the most derived procedure down to its
 * bases, and each class owns a slice of the window's private area. The letter tests register
 * signing procedures, send one ping and read the order of the chain from the string. The plug-in
 * test puts a watcher on a built-in class instead and clicks a real button.
 */
#include "gui/engine/window/tests/window_test.h"
#include "platform/host/core/pool_allocator.h"

namespace {

// Writes its letter into the string that a ping points to.
template <char Letter>
GUI_RESULT Sign(GUI_MESSAGE& message) {
  // P1 points to a string of the caller, so a ping with this payload has to be sent, not posted.
  // Passing it on lets the next base sign after this class.
  if (message.Id == kPing) *message.P1.As<std::string*>() += Letter;
  return GUI_RESULT_PASS_TO_BASE;
}

class Classes : public WindowTest {
 protected:
  uint16_t Register(GUI_WINDOW_PROC procedure, uint16_t base, uint16_t bytes) {
    // Stays 0 if registration fails, since the expectation below does not stop the test.
    uint16_t id = 0;
    EXPECT_EQ(gui_->WndRegisterDynamicClass(procedure, base, bytes, &id), EFI_SUCCESS);
    return id;
  }
  GUI_WINDOW* Create(uint16_t classId, const void* data = nullptr) {
    return gui_->WndCreate(1, page_, 0, 0, 10, 10, nullptr, 0, classId, data);
  }
  std::string Chain(uint16_t classId) {
    std::string letters;
    Send(Create(classId), kPing, &letters);
    return letters;
  }
};

TEST_F(Classes, ASubclassSlipsInUnderTheDerivedClassesAndOutAgain) {
  const uint16_t base = Register(Sign<'b'>, GUI_CLASS_DEFAULT, 8);
  const uint16_t child = Register(Sign<'c'>, base, 8);
  const uint16_t grandchild = Register(Sign<'g'>, child, 8);
  uint16_t inserted = 0;
  // The new class takes the place directly above base, so child now derives from it and grandchild
  // inherits the change.
  ASSERT_EQ(gui_->WndSubclass(Sign<'S'>, base, 16, &inserted), EFI_SUCCESS);
  EXPECT_EQ(Chain(base), "Sb");
  EXPECT_EQ(Chain(grandchild), "gcSb");
  GUI_WINDOW* window = Create(grandchild);
  // Slices lie base first: base 0 to 8, inserted 8 to 24, child 24 to 32, grandchild from 32.
  EXPECT_EQ(gui_->WndGetWindowClassData(window, inserted), window->Private + 8);
  EXPECT_EQ(gui_->WndGetWindowClassData(window, grandchild), window->Private + 32);

  // Child still depends on base. The inserted class may go, because child is linked back to base,
  // which leaves 8 + 8 + 8 = 24 bytes.
  EXPECT_EQ(gui_->WndUnregisterClass(base), GUI_STATUS_REFUSED);
  EXPECT_EQ(gui_->WndUnregisterClass(inserted), EFI_SUCCESS);
  EXPECT_EQ(Chain(grandchild), "gcb");
  EXPECT_EQ(gui_->WndGetClassPrivateSize(grandchild), 24U);
}

TEST_F(Classes, RegistrationRefusesWhatWouldOverflowOrLoop) {
  uint16_t small = Register(Sign<'s'>, GUI_CLASS_DEFAULT, 8);
  // Together with the 8 bytes of small this fills the private area exactly, so one more byte must
  // fail.
  const uint16_t full = Register(Sign<'f'>, small, GUI_PRIVATE_AREA_SIZE - 8);
  uint16_t id = 0;
  EXPECT_EQ(gui_->WndRegisterDynamicClass(Sign<'x'>, full, 1, &id), EFI_INVALID_PARAMETER);
  // Small itself has room, but its descendant full would grow to GUI_PRIVATE_AREA_SIZE + 1.
  EXPECT_EQ(gui_->WndSubclass(Sign<'x'>, small, 1, &id), EFI_INVALID_PARAMETER);
  // Would put small under its own descendant and make the chain endless.
  EXPECT_EQ(gui_->WndRegisterClass(Sign<'x'>, Register(Sign<'d'>, small, 0), 0, small), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gui_->WndRegisterDynamicClass(Sign<'s'>, GUI_CLASS_DEFAULT, 8, &small), EFI_ALREADY_STARTED);
  EXPECT_EQ(Chain(full), "fs");
}

TEST_F(Classes, AFullTableGrows) {
  const uint16_t first = Register(Sign<'a'>, GUI_CLASS_DEFAULT, 0);
  for (uint16_t id = first; id < 255;) id = Register(Sign<'x'>, GUI_CLASS_DEFAULT, 0);
  // Id 256 lies past all those handed out above. The chain "za" then shows that the link to first
  // still holds.
  EXPECT_EQ(gui_->WndRegisterClass(Sign<'y'>, first, 0, 256), EFI_SUCCESS);
  EXPECT_EQ(Chain(Register(Sign<'z'>, first, 0)), "za");
}

TEST_F(Classes, OnlyBlocksOfTheToolkitAreFreedAfterTheCopy) {
  const uint16_t stateful = Register(Sign<'a'>, GUI_CLASS_DEFAULT, 8);
  void* block = gui_->WndAllocCreateData(stateful);
  *static_cast<uint8_t*>(block) = 42;
  // Both were made before this, and must not be read beyond their end.
  const auto own = std::make_unique<uint64_t>(7);
  uint16_t inserted = 0;
  // The private area grows by 64 bytes, while both data blocks keep the size they had for 8.
  gui_->WndSubclass(Sign<'S'>, stateful, 64, &inserted);

  const size_t blocks = machine_->Pool().Outstanding().Blocks;
  EXPECT_EQ(Create(stateful, own.get())->Private[0], 7);
  // The caller's own block is copied but not freed. The block from WndAllocCreateData is released
  // by the create call, hence one fewer below.
  EXPECT_EQ(machine_->Pool().Outstanding().Blocks, blocks);
  EXPECT_EQ(Create(stateful, block)->Private[0], 42);
  EXPECT_EQ(machine_->Pool().Outstanding().Blocks, blocks - 1);
  EXPECT_EQ(Create(probeClass_, own.get()), nullptr);
}

int gButtonPresses = 0;

class ButtonPlugin : public WindowTest {
  void OnClassesRegistered() override {
    const GUI_WINDOW_PROC watch = [](GUI_MESSAGE& message) -> GUI_RESULT {
      if (message.Id == GUI_MSG_BUTTON1_DOWN) ++gButtonPresses;
      return GUI_RESULT_PASS_TO_BASE;
    };
    uint16_t id = 0;
    // The watcher captures nothing, so it counts in a global, which has to be reset for each test.
    gButtonPresses = 0;
    EXPECT_EQ(gui_->WndSubclass(watch, GUI_CLASS_PUSH_BUTTON, 16, &id), EFI_SUCCESS);
  }
};

TEST_F(ButtonPlugin, SeesTheMessagesOfImageButtonsWhoseClicksStillReachTheParent) {
  gui_->CtlCreateImageButton(77, page_, 100, 100, 200, 50);
  machine_->Click(Point{150, 120});
  EXPECT_EQ(gButtonPresses, 1);
  ASSERT_EQ(Received({GUI_MSG_NOTIFY_CLICKED}), (Deliveries{{page_->Id, GUI_MSG_NOTIFY_CLICKED}}));
  EXPECT_EQ(Last(GUI_MSG_NOTIFY_CLICKED)->P1.U32(), 77U);
}

}  // namespace
