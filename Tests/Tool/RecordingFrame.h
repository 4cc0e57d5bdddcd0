#ifndef VORLAIN_TESTS_TOOL_RECORDINGFRAME_H
#define VORLAIN_TESTS_TOOL_RECORDINGFRAME_H

#include <string>
#include <vector>

#include <QTreeWidget>

#include "MainFormUi.h"
#include "MainGUI.h"
#include "ProjectShell.h"

namespace Testing
{
  // A node of Kind under Parent (a top-level node without one) in Form's tree, tied to a new
  // entry of the document's node map that holds IDRef when it is not 0.
  inline QTreeWidgetItem* AddProjectViewNode(TMainForm& Form, QTreeWidgetItem* Parent, int Kind, int IDRef = 0)
  {
    Utils::TMappedNode& Entry = Form.GetDocument().GetNodeMap().AddMappedNode(Kind);
    if (IDRef != 0)
      Entry.SetIntProperty(IDREF_PROPERTY, IDRef);
    QTreeWidgetItem* Node = NewProjectViewNode(Form, Entry.GetID());
    if (Parent != nullptr)
      Parent->addChild(Node);
    else
      Form.Ui().ProjectView->addTopLevelItem(Node);
    return Node;
  }

  // Stands in for the units that open, save, close and show the main window's project, and
  // for the handlers of the units' commands: notes each call and answers as told.
  class TRecordingFrame
  {
  public:
    // Notes the questions and closes in Log, which outlives the window.
    explicit TRecordingFrame(std::vector<std::string>& Log) : Calls(Log)
    {
    }

    TRecordingFrame(const TRecordingFrame&) = delete;
    TRecordingFrame& operator=(const TRecordingFrame&) = delete;

    // The stand-ins for a window; this recorder outlives it.
    TMainFormStandIns StandIns()
    {
      TMainFormStandIns Result;
      Result.OpenProject = [this](TMainForm&, const FileUtils::TFileName& FileName) {
        Opened.push_back(FileName.GetFullPath());
        return true;
      };
      Result.SaveChanges = [this](TMainForm&) {
        Calls.push_back("SaveChanges");
        return SaveChangesAnswer;
      };
      Result.CloseProject = [this](TMainForm&) { Calls.push_back("CloseProject"); };
      Result.IsUnsaved = [this](TMainForm&) { return Unsaved; };
      Result.ShowPage = [this](TMainForm&, TNodeKind Kind) { Pages.push_back(Kind); };
      return Result;
    }

    // Notes the commands of the units, in place of their handlers; the window's own Exit,
    // About and edit commands keep theirs.
    void RecordCommands(TMainForm& Form)
    {
      for (const TActionDescription& Description : GetMainActions())
        if (!IsWindowCommand(Description.Action))
        {
          const TMainAction Action = Description.Action;
          Form.GetCommands().Register(Action, [this, Action] { Executed.push_back(Action); });
        }
    }

    std::vector<std::string> Opened;
    bool SaveChangesAnswer = true;
    bool Unsaved = false;
    std::vector<TNodeKind> Pages;
    std::vector<TMainAction> Executed;
    // The questions and closes, in order.
    std::vector<std::string>& Calls;

  private:
    static bool IsWindowCommand(TMainAction Action)
    {
      switch (Action)
      {
      case TMainAction::EXIT:
      case TMainAction::ABOUT:
      case TMainAction::EDIT_CUT:
      case TMainAction::EDIT_COPY:
      case TMainAction::EDIT_PASTE:
      case TMainAction::EDIT_SELECT_ALL:
        return true;
      default:
        return false;
      }
    }
  };
}

#endif
