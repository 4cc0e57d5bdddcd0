#ifndef VORLAIN_TOOL_WORKINGCOPIES_H
#define VORLAIN_TOOL_WORKINGCOPIES_H

#include "FileUtils/FileName.h"

// The working copies that this process made and has not deleted yet, by path, kept apart from
// the projects that own them: on a fatal end those may be broken and memory may be exhausted,
// so the fatal road deletes the files from here, walking no project and allocating nothing.
// The tool never opens the working copy of an ended process again, so one left behind would
// only take space. Only the thread that opens and closes projects changes the list.

// Lists Name, a working copy that this process has just made; its path is built here, once.
void ListWorkingCopy(const FileUtils::TFileName& Name);
// Takes Name off the list once its file is deleted, so that no fatal end deletes a file that
// another instance has made under the free name since. A name that is not listed is ignored.
void ForgetWorkingCopy(const FileUtils::TFileName& Name);
// Deletes every listed working copy, ignoring every failure. The list stays as it is.
void DeleteWorkingCopies() noexcept;

#endif
