/*
 * Builds the object chain that serves the main window. The innermost object passes actions, the
 * test file's state and the Reopen menu to its TToolCommands and adds file names to the window's
 * own reopen list; its project and page calls do nothing or return a fixed answer.
 */
#include "MainFormParts.h"

#include <QAction>
#include <QMenu>

#include "EditingParts.h"
#include "MainGUI.h"
#include "ProjectShell.h"
#include "ToolCommands.h"

// Virtual, so that deleting through the unique_ptr to this base also destroys the derived object's
// members.
AMainFormParts::~AMainFormParts() = default;

void AMainFormParts::AddToReopenList(TMainForm&, const FileUtils::TFileName&)
{
}

void AMainFormParts::ConnectControls(TMainForm&)
{
}

namespace
{
  // What opening, saving and the pages leave to the other units: search, the test file and the
  // reopen list, which the tool's commands carry out.
  class TCommandParts : public AMainFormParts
  {
  public:
    bool OpenProject(TMainForm&, const FileUtils::TFileName&) override
    {
      return false;
    }

    bool SaveChanges(TMainForm&) override
    {
      // True reports neither Cancel nor a failed save, so this layer never keeps the window open.
      return true;
    }

    void CloseProject(TMainForm&) override
    {
    }

    bool IsUnsaved(TMainForm&) override
    {
      return false;
    }

    void ShowPage(TMainForm&, TNodeKind) override
    {
    }

    void Execute(TMainForm& Form, TMainAction Action) override
    {
      MCommands.Execute(Form, Action);
    }

    TTestFileState GetTestFileState(TMainForm& Form) override
    {
      return MCommands.GetTestFileState(Form);
    }

    void UpdateReopenList(TMainForm& Form, bool Reload) override
    {
      MCommands.UpdateReopenList(Form, Reload);
    }

    void AddToReopenList(TMainForm& Form, const FileUtils::TFileName& FileName) override
    {
      Form.MReopenList->Add(FileName.GetFullPath());
    }

  private:
    TToolCommands MCommands;
  };
}

std::unique_ptr<AMainFormParts> MakeMainFormParts()
{
  // Built from the inside out; each call takes over the unique_ptr of the layer before.
  return MakeEditingParts(MakeProjectShellParts(std::make_unique<TCommandParts>()));
}
