#include "MainFormParts.h"

#include <QAction>
#include <QMenu>

#include "EditingParts.h"
#include "MainGUI.h"
#include "ProjectShell.h"

AMainFormParts::~AMainFormParts() = default;

void AMainFormParts::AddToReopenList(TMainForm&, const FileUtils::TFileName&)
{
}

void AMainFormParts::ConnectControls(TMainForm&)
{
}

namespace
{
  // What opening and saving leave to the units that do not exist yet: no pages, no search, no
  // test file, no reopen list.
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

    void Execute(TMainForm&, TMainAction) override
    {
    }

    void GetTestFileState(TMainForm&, bool& Named, bool& Exists) override
    {
      Named = false;
      Exists = false;
    }

    // There is no reopen list yet, so its menu stays empty and disabled.
    void UpdateReopenList(TMainForm& Form, bool) override
    {
      Form.ReopenMItem->menuAction()->setEnabled(false);
    }
  };
}

std::unique_ptr<AMainFormParts> MakeMainFormParts()
{
  return MakeEditingParts(MakeProjectShellParts(std::make_unique<TNoProjectParts>()));
}
