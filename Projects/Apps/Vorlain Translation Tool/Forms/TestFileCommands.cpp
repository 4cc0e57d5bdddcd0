/*
 * Connects the two test file commands to the open project and supplies the state of its test file.
 * Creation runs with the main form's progress window wrapped as an ATestFileProgress.
 * GetTestFileState also gives the warning for a refused file, and the record kept in the form
 * stops it from being repeated at each update.
 */
#include "TestFileCommands.h"

#include "MainGUI.h"
#include "ProgressGUI.h"

namespace
{
  // The main window's "Working, please wait..." around the export.
  class TProgressWindow : public ATestFileProgress
  {
  public:
    // Window is only referred to, so it must outlive this object.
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

void RegisterTestFileCommands(TMainForm& Form, TCommandTable& Table)
{
  Table.Register(TMainAction::CREATE_TEST_FILE, [&Form] {
    if (!Form.GetDocument().IsOpen())
      return;
    TProgressWindow Progress(*Form.GetProgressForm());
    CreateTestFile(Form.GetDocument().GetProject(), Progress);
  });
  Table.Register(TMainAction::DELETE_TEST_FILE, [&Form] {
    if (Form.GetDocument().IsOpen())
      DeleteTestFile(Form.GetDocument().GetProject());
  });
}

TTestFileState GetTestFileState(TMainForm& Form)
{
  if (!Form.GetDocument().IsOpen())
    return TTestFileState();
  const Translation::TTranslationProject& Project = Form.GetDocument().GetProject();
  const TTestFileState State = GetTestFileState(Project);
  if (!State.Refused)
    return State;
  const std::string OpenFile = Project.GetOpenFileName().GetFullPath();
  TTestFileWarning& Warned = Form.GetTestFileWarning();
  // Both parts must match: the same project object may open another file, and a new project may
  // get the address of an earlier one.
  if (Warned.Project == &Project && Warned.File == OpenFile)
    return State;
  // Remembered before the box, whose event loop runs the idle updates again.
  Warned.Project = &Project;
  Warned.File = OpenFile;
  WarnOfRefusedTestFile(Project);
  return State;
}
