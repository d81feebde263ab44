/*
 * Runs progress dialogs with small workers and checks when they finish, what they answer and how
 * their log behaves. The dialog calls its worker repeatedly, and the worker reads the phase from
 * the dialog's Data and reports back by messages. Two tests do without a worker and send the
 * messages themselves to a dialog that has no loop of its own.
 */
#include "gui/controls/dialogs/progress_dialog.h"

#include "gui/controls/dialogs/tests/modal_call.h"
#include "gui/controls/display/progress_bar.h"
#include "gui/controls/list/list_box.h"

namespace {

class Progress : public testing::Test {
 protected:
  // Static, because the workers are lambdas without captures and can reach neither the fixture nor
  // its desktop.
  static void Tell(GUI_WINDOW* dialog, uint32_t id, GUI_WORD p1) {
    GuiMachine::Toolkit().WndSendMessage(dialog, id, p1, 0);
  }

  auto Run(GUI_PROGRESS_WORKER worker) {
    return ModalCall(gui_,
                     [this, worker] { return gui_->CtlRunProgressDialog(u"Working", u"Title", worker, &calls_); });
  }

  GuiDesktop gui_{{.Screen = {1024, 768}}};
  int calls_ = 0;
};

TEST_F(Progress, AWorkerThatFillsTheBarSucceeds) {
  const auto run = Run([](GUI_WINDOW* dialog, void* calls) {
    // The count lives in calls_, passed as the worker's context. It gives 20, 40, 60, 80 and, on
    // the fifth call, 100, which ends the work.
    Tell(dialog, GUI_MSG_PROGRESS_SET_VALUE, std::min(100, 20 * ++*static_cast<int*>(calls)));
    return EFI_SUCCESS;
  });
  gui_.WaitFor(u"Ok");
  EXPECT_EQ(gui_.Send(gui_.Find(GUI_WND_PROGRESS_DIALOG), GUI_MSG_GET_VALUE), 100U);
  gui_.Press(Key::Enter);
  EXPECT_EQ(run.Answer(), EFI_SUCCESS);
}

TEST_F(Progress, AWorkerMayFinishInItsFirstCall) {
  const auto run = Run([](GUI_WINDOW* dialog, void*) {
    if (dialog->Data == PROGRESS_STARTING) Tell(dialog, GUI_MSG_PROGDLG_FINISH, PROGRESS_DONE);
    return EFI_SUCCESS;
  });
  gui_.Click(u"Ok");
  EXPECT_EQ(run.Answer(), EFI_SUCCESS);
}

TEST_F(Progress, AbortStopsTheBarAndTakesASecondClick) {
  const auto run = Run([](GUI_WINDOW* dialog, void*) {
    // The worker is still called after the abort. Filling the bar then must not turn the answer
    // into a success.
    if (dialog->Data == PROGRESS_ABORTED) Tell(dialog, GUI_MSG_PROGRESS_SET_VALUE, 100);
    return EFI_SUCCESS;
  });
  gui_.Click(u"Abort");
  EXPECT_TRUE(run.IsOpen());
  gui_.Click(u"Ok");
  EXPECT_EQ(run.Answer(), EFI_ABORTED);
}

TEST_F(Progress, TheLogKeepsItsLastLinesAndShowsTheNewest) {
  GUI_WINDOW* dialog = gui_->CtlCreateProgressDialog(u"Copying", u"Title");
  const int32_t height = dialog->Height();
  // Keeps three lines and shows two: after five lines `three` is still in the list but scrolled
  // out of view.
  gui_.Send(dialog, GUI_MSG_PROGDLG_SET_LOG, 3, 2);
  for (const char16_t* line : {u"one", u"two", u"three", u"four", u"five"}) {
    gui_.Send(dialog, GUI_MSG_PROGDLG_LOG_LINE, line);
  }
  gui_.Send(dialog, GUI_MSG_PROGDLG_SET_LINE, u"Nearly there", 0);
  gui_.Settle();
  GUI_WINDOW* log = gui_.Find(GUI_WND_PROGRESS_DIALOG_LOG);
  EXPECT_EQ(gui_.Send(log, GUI_MSG_LIST_GET_COUNT), 3U);
  EXPECT_TRUE(Shows(gui_, u"four") && Shows(gui_, u"five") && Shows(gui_, u"Nearly there"));
  EXPECT_FALSE(gui_.Shows(u"three"));
  EXPECT_GE(gui_.Find(GUI_WND_PROGRESS_DIALOG_BUTTON)->Rect.Top, log->Rect.Bottom);

  gui_.Send(dialog, GUI_MSG_PROGDLG_SET_LOG, 0, 0);
  EXPECT_EQ(dialog->Height(), height);
}

TEST_F(Progress, ABusyModelessDialogSwallowsInputAndEndsNobodysLoop) {
  const ModalCall box(gui_, [&] { return gui_->CtlMessageBox(u"Outer", u"", MESSAGE_BOX_OK); });
  GUI_WINDOW* dialog = gui_->CtlOpenProgressDialog(u"Writing", u"Title", u"Do not turn off", u"%d%%");
  // While busy, the dialog takes Escape without offering to abort, and the box beneath must not
  // see the key either.
  gui_.Send(dialog, GUI_MSG_PROGDLG_SET_BUSY, true);
  gui_.Press(Key::Escape);
  EXPECT_FALSE(gui_.Shows(u"Abort"));
  // The box's loop must survive this, since the destroyed dialog never ran one.
  gui_->WndDestroy(dialog);
  gui_.Settle();
  EXPECT_TRUE(box.IsOpen());
  gui_.Click(u"Ok");
  EXPECT_FALSE(box.IsOpen());
}

}  // namespace
