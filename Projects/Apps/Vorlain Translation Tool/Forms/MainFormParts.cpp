#include "MainFormParts.h"

#include <QAction>
#include <QMenu>

#include "MainGUI.h"

AMainFormParts::~AMainFormParts() = default;

namespace
{
  // A window that cannot open a project yet: nothing is ever open, so there is nothing to
  // show, save or search.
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
  return std::make_unique<TNoProjectParts>();
}
