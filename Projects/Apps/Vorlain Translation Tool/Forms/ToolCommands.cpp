/*
 * Carries out the main window's search, test file and reopen list commands for an owner that
 * forwards them. Execute chooses by action and reports whether the action belongs here, so the
 * owner can deal with the others. The object keeps two things between calls: a search dialog of
 * its own, made only when needed, and the project last warned about.
 */
#include "ToolCommands.h"

#include "MainGUI.h"
#include "ProgressGUI.h"
#include "ReopenMenu.h"
#include "SearchCommands.h"
#include "SearchGUI.h"
#include "TestFile.h"

namespace
{
  // The main window's "Working, please wait..." around the export.
  class TProgressWindow : public ATestFileProgress
  {
  public:
    explicit TProgressWindow(TProgressForm& Window) : MWindow(Window)
    {
    }

    void Show() override
    {
      MWindow.BeginWork();
    }

    void Hide() override
    {
      MWindow.EndWork();
    }

  private:
    TProgressForm& MWindow;
  };
}

// Defined here and not in the header, where TSearchForm is only declared: the unique_ptr needs the
// complete type to delete the dialog.
TToolCommands::TToolCommands() = default;

TToolCommands::~TToolCommands() = default;

TSearchForm& TToolCommands::GetSearchForm()
{
  if (SearchForm != nullptr)
    return *SearchForm;
  // Made once and kept, so its history and boxes last from one search to the next.
  if (!MOwnSearchForm)
    MOwnSearchForm = std::make_unique<TSearchForm>();
  return *MOwnSearchForm;
}

bool TToolCommands::Execute(TMainForm& Form, TMainAction Action)
{
  switch (Action)
  {
  case TMainAction::SEARCH:
    SearchActionExecute(Form, GetSearchForm());
    return true;
  case TMainAction::CLEAR_SEARCH_RESULT:
    ClearSearchResultActionExecute(Form);
    return true;
  case TMainAction::GO_TO_NEXT_SEARCH_RESULT:
    GoToNextSearchResultActionExecute(Form);
    return true;
  case TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT:
    GoToPreviousSearchResultActionExecute(Form);
    return true;
  case TMainAction::SELECT_ALL_NEEDS_TRANSLATION:
    SelectAllNeedsTranslationActionExecute(Form);
    return true;
  case TMainAction::SELECT_ALL_NEEDS_REVIEW:
    SelectAllNeedsReviewActionExecute(Form);
    return true;
  case TMainAction::CREATE_TEST_FILE:
    // The action's enabled state is tested here as well as the open project. The answer is true
    // even if nothing was done, because the action is still one of these.
    if (Form.GetAction(Action)->isEnabled() && Form.GetDocument().IsOpen())
    {
      TProgressWindow Progress(*Form.MProgressForm);
      CreateTestFile(Form.GetDocument().GetProject(), Progress);
    }
    return true;
  case TMainAction::DELETE_TEST_FILE:
    if (Form.GetAction(Action)->isEnabled() && Form.GetDocument().IsOpen())
      DeleteTestFile(Form.GetDocument().GetProject());
    return true;
  default:
    return false;
  }
}

TTestFileState TToolCommands::GetTestFileState(TMainForm& Form)
{
  if (!Form.GetDocument().IsOpen())
    return TTestFileState();
  const Translation::TTranslationProject& Project = Form.GetDocument().GetProject();
  // The leading colons are needed: the member of the same name hides the global function.
  const TTestFileState State = ::GetTestFileState(Project);
  if (!State.Refused)
    return State;
  const std::string OpenFile = Project.GetOpenFileName().GetFullPath();
  // Address and file are compared together, since either can stay the same while the other
  // changes.
  if (MWarnedProject == &Project && MWarnedFile == OpenFile)
    return State;
  // Remembered before the box, whose event loop runs the idle updates again.
  MWarnedProject = &Project;
  MWarnedFile = OpenFile;
  WarnOfRefusedTestFile(Project);
  return State;
}

void TToolCommands::UpdateReopenList(TMainForm& Form, bool Reload)
{
  if (Reload)
    Form.MReopenList->Load();
  // The menu is rebuilt in both cases; Reload only decides whether the list is loaded again first.
  BuildReopenMenu(Form);
}
