#include "MainFormParts.h"

#include <QAction>
#include <QMenu>

#include "MainGUI.h"
#include "ToolCommands.h"

AMainFormParts::~AMainFormParts() = default;

namespace
{
  // A window that cannot open a project yet: nothing is ever open, so there is nothing to
  // show or save; the commands of search, the test file and the reopen list are in place for
  // the project that the opening unit will bring.
  class TNoProjectParts : public AMainFormParts
  {
  public:
    bool OpenProject(TMainForm&, const FileUtils::TFileName&) override
    {
      return false;
    }

    bool SaveChanges(TMainForm&) override
    {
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

    void GetTestFileState(TMainForm& Form, bool& Named, bool& Exists) override
    {
      MCommands.GetTestFileState(Form, Named, Exists);
    }

    void UpdateReopenList(TMainForm& Form, bool Reload) override
    {
      MCommands.UpdateReopenList(Form, Reload);
    }

  private:
    TToolCommands MCommands;
  };
}

std::unique_ptr<AMainFormParts> MakeMainFormParts()
{
  return std::make_unique<TNoProjectParts>();
}
