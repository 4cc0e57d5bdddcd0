/*
 * Puts a layer in front of another AMainFormParts object that answers two calls itself and hands
 * every other one on unchanged. ShowPage picks the page function for the kind of the selected
 * node, and ConnectControls adds the handlers of this layer before it lets the wrapped object
 * connect its own. The layer keeps no state but the wrapped object, which it owns.
 */
#include "EditingParts.h"

#include "EditHandlers.h"
#include "ItemPages.h"
#include "MainGUI.h"
#include "Screenshots.h"

namespace
{
  class TEditingParts : public AMainFormParts
  {
  public:
    explicit TEditingParts(std::unique_ptr<AMainFormParts> Rest) : MRest(std::move(Rest))
    {
    }

    bool OpenProject(TMainForm& Form, const FileUtils::TFileName& FileName) override
    {
      return MRest->OpenProject(Form, FileName);
    }

    bool SaveChanges(TMainForm& Form) override
    {
      return MRest->SaveChanges(Form);
    }

    void CloseProject(TMainForm& Form) override
    {
      MRest->CloseProject(Form);
    }

    bool IsUnsaved(TMainForm& Form) override
    {
      return MRest->IsUnsaved(Form);
    }

    // Handled here alone: Rest never hears of a page change. ShowNodePage in ItemPages.cpp holds
    // the same mapping, so a new kind needs a case in both.
    void ShowPage(TMainForm& Form, TNodeKind Kind) override
    {
      switch (Kind)
      {
      case PROJECT_NODE:
        ShowProjectInformation(Form);
        break;
      case STATISTICS_NODE:
        ShowStatistics(Form);
        break;
      case FORM_NODE:
        ShowForm(Form);
        break;
      case TEXT_LIST_NODE:
        ShowTextListInformation(Form);
        break;
      case MESSAGE_LIST_NODE:
        ShowMessageListInformation(Form);
        break;
      case COMPONENT_NODE:
        ShowComponent(Form);
        break;
      case TEXT_NODE:
        ShowText(Form);
        break;
      case MESSAGE_NODE:
        ShowMessage(Form);
        break;
      }
    }

    void Execute(TMainForm& Form, TMainAction Action) override
    {
      MRest->Execute(Form, Action);
    }

    TTestFileState GetTestFileState(TMainForm& Form) override
    {
      return MRest->GetTestFileState(Form);
    }

    void UpdateReopenList(TMainForm& Form, bool Reload) override
    {
      MRest->UpdateReopenList(Form, Reload);
    }

    void AddToReopenList(TMainForm& Form, const FileUtils::TFileName& FileName) override
    {
      MRest->AddToReopenList(Form, FileName);
    }

    void ConnectControls(TMainForm& Form) override
    {
      // Qt calls the slots of one signal in the order of their connection, so on a shared signal
      // these run before those of Rest.
      ConnectEditHandlers(Form);
      ConnectPaintHandlers(Form);
      MRest->ConnectControls(Form);
    }

  private:
    // Must not be null, since the forwarding calls use it directly.
    std::unique_ptr<AMainFormParts> MRest;
  };
}

std::unique_ptr<AMainFormParts> MakeEditingParts(std::unique_ptr<AMainFormParts> Rest)
{
  return std::make_unique<TEditingParts>(std::move(Rest));
}
