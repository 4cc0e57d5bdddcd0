#ifndef VORLAIN_TOOL_TESTFILECOMMANDS_H
#define VORLAIN_TOOL_TESTFILECOMMANDS_H

#include <string>

#include "CommandTable.h"
#include "TestFile.h"

class TMainForm;

// The main window's commands "Create Test File" and "Delete Test File" (TestFile.h), and the
// test file's state that their enabling rules read.

// The open project that was last warned that its test file lies outside the folder: its
// address and working copy.
struct TTestFileWarning
{
  const void* Project = nullptr;
  std::string File;
};

// Registers the two commands, acting on Form's open project.
void RegisterTestFileCommands(TMainForm& Form, TCommandTable& Table);

// The update handlers' view of the test file of Form's open project. A project whose test file
// lies outside the application-data folder is reported once, at the first update after it was
// opened.
TTestFileState GetTestFileState(TMainForm& Form);

#endif
