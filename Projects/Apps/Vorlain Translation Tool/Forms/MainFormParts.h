#ifndef VORLAIN_TOOL_MAINFORMPARTS_H
#define VORLAIN_TOOL_MAINFORMPARTS_H

#include <memory>

#include "FileUtils/FileName.h"
#include "MainActions.h"
#include "TestFile.h"
#include "TreeNodes.h"

class TMainForm;

// What the main window's frame leaves to the units that open, save and close translator's
// files, keep the reopen list, fill the pages of the selected node, search and write the test
// file. The window owns one and calls it; each call gets the window, whose members those
// units read and change.
class AMainFormParts
{
public:
  AMainFormParts() = default;
  AMainFormParts(const AMainFormParts&) = delete;
  AMainFormParts& operator=(const AMainFormParts&) = delete;
  virtual ~AMainFormParts();

  // Opens the user's translator's file FileName; false only when opening failed, after the
  // user was told why.
  virtual bool OpenProject(TMainForm& Form, const FileUtils::TFileName& FileName) = 0;
  // Asks whether to save the changes of the open project and saves them; false when the user
  // chose Cancel or the save failed, so that the window stays open.
  virtual bool SaveChanges(TMainForm& Form) = 0;
  // Closes the open project without asking; its working copy is deleted.
  virtual void CloseProject(TMainForm& Form) = 0;
  // True when the open project has not been saved under a name of the user's yet.
  virtual bool IsUnsaved(TMainForm& Form) = 0;

  // Fills the page that shows a selected node of Kind; the page reads the selection itself.
  virtual void ShowPage(TMainForm& Form, TNodeKind Kind) = 0;

  // Runs the command of an action that one of these units handles. Each command first checks
  // that its action is enabled.
  virtual void Execute(TMainForm& Form, TMainAction Action) = 0;
  // Whether the open project names a test file, and whether that file exists.
  virtual TTestFileState GetTestFileState(TMainForm& Form) = 0;

  // Builds the Reopen menu from the reopen list; reloads the list from the settings first when
  // Reload is set (another running instance changed it).
  virtual void UpdateReopenList(TMainForm& Form, bool Reload) = 0;
  // Puts FileName first in the reopen list (a file was just opened or saved under it); the
  // units without a reopen list ignore it.
  virtual void AddToReopenList(TMainForm& Form, const FileUtils::TFileName& FileName);
  // Called once by the window's constructor when its controls exist, so that the units that
  // serve controls connect their handlers; the units without controls ignore it.
  virtual void ConnectControls(TMainForm& Form);
};

// The units of the window as this program has them.
std::unique_ptr<AMainFormParts> MakeMainFormParts();

#endif
