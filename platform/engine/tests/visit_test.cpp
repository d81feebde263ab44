// Whole visits to setup, mostly with a scripted stand-in for the graphical setup.
#include <deque>

#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/engine/language_table.h"
#include "platform/engine/tests/engine_fixture.h"
#include "protocol/gui_toolkit.h"
#include "protocol/setup_entry.h"
#include "record/gui_message_ids.h"

namespace {

using namespace forms;

// Leaves out the real graphical driver and offers its own toolkit instead. When the engine asks
// for the message loop, the next scripted run is executed in its place, and prompts and message
// boxes are answered from the queues.
class SetupVisit : public EngineFixture {
 protected:
  SetupVisit() : EngineFixture({.Skip = {"GraphicalSetupDriver"}}) {
    // The hooks are lambdas without captures, so they reach the fixture through this static
    // pointer. It has to be set before any of them can run.
    current_ = this;
    hooks_.JournalSettingChange = [](uint32_t, uint32_t, size_t, const void*) { return EFI_SUCCESS; };
    hooks_.JournalClear = [](bool) { return EFI_SUCCESS; };
    hooks_.ClearFavoritesPage = [] {};
    hooks_.MessageBoxHook = [](const ENGINE_MESSAGE_BOX* box, uint8_t) {
      current_->messages_.push_back(Take(Services().GetString(box->Handle, box->TextId, nullptr)));
      return false;
    };
    // An empty queue stands for a user who cancels the prompt. Otherwise the next text is copied,
    // and the buffer is taken to hold the question's maximum plus a terminator.
    hooks_.TextInputHook = [](const ENGINE_CONTROL_RECORD* question, uint16_t, char16_t** text) {
      if (current_->typed_.empty()) return EFI_ABORTED;
      StrCopy({*text, Utilities().GetMaximum(question->Opcode) + 1}, Pop(current_->typed_));
      return EFI_SUCCESS;
    };
    // The hooks are attached only here, as part of starting the toolkit.
    toolkit_.GuiInitialize = [](ENGINE_HOST_CALLBACK, uint32_t) {
      Attach(current_->hooks_);
      return EFI_SUCCESS;
    };
    toolkit_.GuiShutdown = [] { return EFI_SUCCESS; };
    toolkit_.GuiRefreshFromEngine = [](bool) {};
    // The run is taken off the queue before it is called, so one that restarts the machine and
    // never returns still counts as used.
    toolkit_.GuiRunEngineLoop = [] { Pop(current_->runs_)(); };
    toolkit_.WndSendMessageRecord = [](GUI_MESSAGE*) { return GUI_RESULT{0}; };
  }

  template <typename T>
  static T Pop(std::deque<T>& queue) {
    // Throws std::out_of_range on an empty queue, so a loop that runs more often than scripted
    // ends in an exception.
    T front = queue.at(0);
    queue.pop_front();
    return front;
  }

  // Only sets the two requests. The engine acts on them after the run has returned to it.
  static void Leave(bool save, bool exit) {
    Services().Check(ENGINE_CHECK_SAVE_CHANGES, save);
    Services().Check(ENGINE_CHECK_EXIT_SETUP, exit);
  }

  // Each run stands for one pass of the message loop. Answers nothing when the machine restarted.
  std::optional<EFI_STATUS> Visit(std::deque<std::function<void()>> runs) {
    runs_ = std::move(runs);
    // The protocol is still there after a visit that ended without a restart, and gone after one
    // that restarted the machine.
    if (!IsProtocolInstalled(gGuiToolkitProtocolGuid)) InstallProtocol(gGuiToolkitProtocolGuid, &toolkit_);
    std::optional<EFI_STATUS> status;
    // When the machine restarts inside Enter, the assignment never happens and the status stays
    // empty.
    machine_.Call([&] { status = FindProtocol<SETUP_ENTRY_PROTOCOL>(gSetupEntryProtocolGuid)->Enter(); });
    EXPECT_TRUE(runs_.empty());
    return status;
  }

  // Reads the variable and not the working copy, so it shows only what was really saved.
  static uint8_t StoredProfile() {
    return ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid)->MemoryProfile;
  }

  static inline SetupVisit* current_;
  ENGINE_HOOK_TABLE hooks_{};
  GUI_TOOLKIT_PROTOCOL toolkit_{};
  std::deque<std::function<void()>> runs_;
  std::deque<std::u16string> typed_;
  std::vector<std::u16string> messages_;
};

TEST_F(SetupVisit, SavingAndLeavingRestartsTheMachine) {
  const auto status = Visit({[] {
    Type(u"Memory Profile", u"+");
    Leave(true, true);
  }});
  EXPECT_EQ(status, std::nullopt);
  // The first boot counts as one, and leaving with a save adds the second.
  EXPECT_EQ(machine_.BootCount(), 2);
  EXPECT_EQ(StoredProfile(), 1);
}

TEST_F(SetupVisit, DiscardingKeepsOnlyWhatWasSavedBefore) {
  // This run takes the profile from 0 to 1 and saves it; the loop then runs again, and the second
  // run's step to 2 is thrown away, so 1 stays stored.
  const auto saveAndStay = [] {
    Type(u"Memory Profile", u"+");
    Leave(true, false);
  };
  const auto discard = [] {
    Type(u"Memory Profile", u"+");
    Context().Write(kLanguageField, LanguageIndex("de-DE"));
    // Writes the variable directly, past the working copy, so leaving without saving has to put
    // the earlier language back. The size includes the terminator.
    Utilities().WriteVariable(u"PlatformLang", &gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT, "de-DE", sizeof "de-DE");
    Leave(false, true);
  };
  EXPECT_EQ(Visit({saveAndStay, discard}), EFI_SUCCESS);
  EXPECT_EQ(StoredProfile(), 1);
  EXPECT_TRUE(SameBytes(ReadVariableBytes(u"PlatformLang", gEfiGlobalVariableGuid)->Bytes(), BytesOf("en-US")));
}

TEST_F(SetupVisit, AFailedSaveIsReportedAndTheChangesStay) {
  const auto setVariable = gRT->SetVariable;
  const auto failing = [] {
    Type(u"Memory Profile", u"+");
    // From here every variable write fails until the retry run puts the saved pointer back.
    gRT->SetVariable = [](auto...) { return EFI_DEVICE_ERROR; };
    Leave(true, true);
  };
  // Makes no change of its own. The stored 1 at the end can only come from the edit of the failed
  // run, which was still pending.
  const auto retry = [&] {
    gRT->SetVariable = setVariable;
    Leave(true, true);
  };
  EXPECT_EQ(Visit({failing, retry}), std::nullopt);
  EXPECT_EQ(messages_, std::vector<std::u16string>{u"The settings could not be saved."});
  EXPECT_EQ(StoredProfile(), 1);
}

TEST_F(SetupVisit, APasswordGuardsTheEntry) {
  Visit({[] {
    const PoolPtr form(static_cast<uint8_t*>(Utilities().EncodePassword(u"abc", kEnginePasswordSize)));
    // The second slot is the administrator's. Saving on the way out makes the password last
    // through the restart.
    Utilities().WriteValue(ENGINE_STORE_PASSWORDS, kEnginePasswordSize, kEnginePasswordSize, form.Get());
    Leave(true, true);
  }});

  // No text is queued, so the prompt is cancelled and entry is denied without a message.
  EXPECT_EQ(Visit({}), EFI_ACCESS_DENIED);
  // The first three entries are wrong, each gives a message, and the third ends the visit. The
  // right one, "abc", stays queued for the visit after it.
  typed_ = {u"", u"ab", u"abcd", u"abc"};
  EXPECT_EQ(Visit({}), EFI_ACCESS_DENIED);
  EXPECT_EQ(messages_.size(), 3u);
  EXPECT_EQ(Visit({[] { Leave(false, true); }}), EFI_SUCCESS);
}

TEST_F(SetupVisit, OnlyTheAdministratorMayChangeTheSecureBootSettings) {
  // Static, so that the lambda can write it without capturing anything.
  static EFI_STATUS written;
  const auto change = [] {
    constexpr uint8_t kWanted[7] = {1};
    written = WriteVariable(u"SecureBootSetup", gSetupFormSetGuid, VARIABLE_NV_BS_RT, kWanted);
  };
  const auto changeAndLeave = [=] {
    change();
    Leave(false, true);
  };
  Visit({[] {
    size_t offset = 0;
    // The user's password goes to offset 0 and the administrator's into the slot behind it.
    for (const char16_t* password : {u"user", u"admin"}) {
      const PoolPtr form(static_cast<uint8_t*>(Utilities().EncodePassword(password, kEnginePasswordSize)));
      Utilities().WriteValue(ENGINE_STORE_PASSWORDS, offset, kEnginePasswordSize, form.Get());
      offset += kEnginePasswordSize;
    }
    Leave(true, true);
  }});

  // Each visit takes one entry: the first enters as the user and is refused the write, the second
  // enters as the administrator and may make it.
  typed_ = {u"user", u"admin"};
  Visit({changeAndLeave});
  EXPECT_EQ(written, EFI_WRITE_PROTECTED);
  Visit({changeAndLeave});
  EXPECT_EQ(written, EFI_SUCCESS);
  // Storing again what the administrator stored changes nothing, and succeeds; anything else is refused.
  change();
  EXPECT_EQ(written, EFI_SUCCESS);
  constexpr uint8_t kUndone[7] = {};
  EXPECT_EQ(WriteVariable(u"SecureBootSetup", gSetupFormSetGuid, VARIABLE_NV_BS_RT, kUndone), EFI_WRITE_PROTECTED)
      << "the administrator has left";
}

TEST_F(SetupVisit, ABootOverrideNamesTheNextBoot) {
  // Choosing the override ends the visit by itself, so the run does not call Leave. The fallback 9
  // makes a missing variable fail the comparison with 1.
  EXPECT_EQ(Visit({[] { Type(u"UEFI: USB Flash Drive", u"\r"); }}), EFI_SUCCESS);
  EXPECT_EQ(ReadVariable<uint16_t>(u"BootNext", gEfiGlobalVariableGuid).ValueOr(9), 1);
}

TEST_F(SetupVisit, RunningOutOfMemoryAtAnyPointLeaksNothing) {
  static constexpr Item kItems[] = {CheckBox(u"Switch", ScratchField(0)), Number(u"Limit", ScratchField(1), 0, 9)};
  static constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems}};
  static constexpr FormSet kSet = {.Forms = kForms};
  Open(kSet);
  // The first open and close happen before the count is taken, so the number below describes a
  // closed engine.
  Engine().Close();

  const size_t blocks = machine_.Pool().Outstanding().Blocks;
  // Starts as a failure so that the loop is entered.
  EFI_STATUS status = EFI_OUT_OF_RESOURCES;
  for (size_t successes = 0; status == EFI_OUT_OF_RESOURCES; ++successes) {
    // Lets this many allocations succeed and fails the ones after them. With 0 the first one
    // fails, with 1 the second, and so on, until opening needs no more than are allowed.
    machine_.Pool().FailAfter(successes, SIZE_MAX);
    status = Engine().Open();
    machine_.Pool().StopFailing();
    // Runs after a failed open as well, so it has to cope with whatever had been set up by then.
    Engine().Close();
    ASSERT_EQ(machine_.Pool().Outstanding().Blocks, blocks) << successes;
  }
  EXPECT_EQ(status, EFI_SUCCESS);
}

using RealVisit = EngineFixture;

TEST_F(RealVisit, TheGraphicalSetupCanSaveAndStayAndThenLeave) {
  machine_.EnterSetup();
  ASSERT_TRUE(machine_.InSetup());
  machine_.Call([] { Type(u"Memory Profile", u"+"); });
  // Sends the exit message the way the real interface does, then gives the machine time to act on
  // it before the checks.
  const auto leave = [&](GUI_EXIT_CODE code) {
    machine_.Call([&] { Context().Toolkit->WndSendMessage(nullptr, GUI_MSG_ENGINE_EXIT, code, 0); });
    machine_.Wait(200ms);
  };

  leave(GUI_EXIT_SAVE_AND_STAY);
  EXPECT_TRUE(machine_.InSetup());
  EXPECT_EQ(ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid)->MemoryProfile, 1);
  leave(GUI_EXIT_SAVE_AND_EXIT);
  EXPECT_EQ(machine_.BootCount(), 2);
}

}  // namespace
