#ifndef VORLAIN_TESTS_TOOL_RECORDINGPARTS_H
#define VORLAIN_TESTS_TOOL_RECORDINGPARTS_H

#include <string>
#include <utility>
#include <vector>

#include "MainFormParts.h"

namespace Testing
{
  // Stands in for the units behind the main window: notes each call and answers as told.
  class TRecordingParts : public AMainFormParts
  {
  public:
    // Notes the questions and closes in Log, which outlives the window that owns the parts.
    explicit TRecordingParts(std::vector<std::string>& Log) : Calls(Log)
    {
    }

    bool OpenProject(TMainForm&, const FileUtils::TFileName& FileName) override
    {
      Opened.push_back(FileName.GetFullPath());
      return true;
    }

    bool SaveChanges(TMainForm&) override
    {
      Calls.push_back("SaveChanges");
      return SaveChangesAnswer;
    }

    void CloseProject(TMainForm&) override
    {
      Calls.push_back("CloseProject");
    }

    bool IsUnsaved(TMainForm&) override
    {
      return Unsaved;
    }

    void ShowPage(TMainForm&, TNodeKind Kind) override
    {
      Pages.push_back(Kind);
    }

    void Execute(TMainForm&, TMainAction Action) override
    {
      Executed.push_back(Action);
    }

    TTestFileState GetTestFileState(TMainForm&) override
    {
      TTestFileState State;
      State.Named = TestFileNamed;
      State.Exists = TestFileExists;
      return State;
    }

    void UpdateReopenList(TMainForm&, bool Reload) override
    {
      ReopenUpdates.push_back(Reload);
    }

    std::vector<std::string> Opened;
    bool SaveChangesAnswer = true;
    bool Unsaved = false;
    std::vector<TNodeKind> Pages;
    std::vector<TMainAction> Executed;
    bool TestFileNamed = false;
    bool TestFileExists = false;
    std::vector<bool> ReopenUpdates;
    // The questions and closes, in order.
    std::vector<std::string>& Calls;
  };
}

#endif
