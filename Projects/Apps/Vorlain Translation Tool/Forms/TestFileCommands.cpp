#include "TestFileCommands.h"

#include "MainGUI.h"
#include "ProgressGUI.h"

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

void RegisterTestFileCommands(TMainForm& Form, TCommandTable& Table)
{
  Table.Register(TMainAction::CREATE_TEST_FILE, [&Form] {
    if (Form.MTranslationProject.IsNull())
      return;
    TProgressWindow Progress(*Form.MProgressForm);
    CreateTestFile(*Form.MTranslationProject, Progress);
  });
  Table.Register(TMainAction::DELETE_TEST_FILE, [&Form] {
    if (!Form.MTranslationProject.IsNull())
      DeleteTestFile(*Form.MTranslationProject);
  });
}

TTestFileState GetTestFileState(TMainForm& Form)
{
  if (Form.MTranslationProject.IsNull())
    return TTestFileState();
  const Translation::TTranslationProject& Project = *Form.MTranslationProject;
  const TTestFileState State = GetTestFileState(Project);
  if (!State.Refused)
    return State;
  const std::string OpenFile = Project.GetOpenFileName().GetFullPath();
  TTestFileWarning& Warned = Form.MTestFileWarning;
  if (Warned.Project == &Project && Warned.File == OpenFile)
    return State;
  // Remembered before the box, whose event loop runs the idle updates again.
  Warned.Project = &Project;
  Warned.File = OpenFile;
  WarnOfRefusedTestFile(Project);
  return State;
}
