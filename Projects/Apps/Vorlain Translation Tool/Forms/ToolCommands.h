#ifndef VORLAIN_TOOL_TOOLCOMMANDS_H
#define VORLAIN_TOOL_TOOLCOMMANDS_H

#include <memory>
#include <string>

#include "MainActions.h"
#include "TestFile.h"

class TMainForm;
class TSearchForm;

// The main window's commands of search, the test file and the reopen list, for the units
// behind AMainFormParts to hand on: they own one and forward these calls.
class TToolCommands
{
public:
  // True when Action is one of these commands (then it has run).
  bool Execute(TMainForm& Form, TMainAction Action);
  // The update handlers' view of the test file. A project whose test file lies outside the
  // application-data folder is reported once, at the first update after it was opened.
  TTestFileState GetTestFileState(TMainForm& Form);
  void UpdateReopenList(TMainForm& Form, bool Reload);

  TToolCommands();
  ~TToolCommands();
  TToolCommands(const TToolCommands&) = delete;
  TToolCommands& operator=(const TToolCommands&) = delete;

private:
  // The program's search dialog (SearchForm), or one of these commands' own where the program's
  // start did not make one (a window made by tests).
  TSearchForm& GetSearchForm();

  std::unique_ptr<TSearchForm> MOwnSearchForm;
  // The open project that was last warned of its test file: its address and working copy.
  const void* MWarnedProject = nullptr;
  std::string MWarnedFile;
};

#endif
