#ifndef VORLAIN_TOOL_WORKINGCOPIES_H
#define VORLAIN_TOOL_WORKINGCOPIES_H

#include "FileUtils/FileName.h"
#include "Platform/FileSystem.h"

// The working copies that this process made and has not deleted yet, by path and by the file
// each was when it was made, kept apart from the projects that own them: on a fatal end those
// may be broken and memory may be exhausted, so the fatal road deletes the files from here,
// walking no project and allocating nothing. The list lives until the process ends, so that
// a fatal end while static objects are destroyed still finds it.
// The tool never opens the working copy of an ended process again, so one left behind would
// only take space. A working copy is deleted only while its name still leads to the file made
// (device and inode): another program may have deleted it, and another instance, or this one,
// made a new working copy under the free name, which is not this copy's to delete. Only the
// thread that opens and closes projects changes the list.

// A working copy: its name, and the file that was made under it.
struct TWorkingCopy
{
  FileUtils::TFileName Name;
  Platform::TFileIdentity File;
};

// Lists Copy, a working copy that this process has just made; its path is built here, once.
void ListWorkingCopy(const TWorkingCopy& Copy);
// Deletes the working copy Copy while its name still leads to its file, and takes it off the
// list either way: it is done with. False when the name was left alone (it leads to another
// file or to nothing, or the deletion failed). A copy that is not listed is only deleted.
bool DeleteWorkingCopy(const TWorkingCopy& Copy);
// Deletes every listed working copy whose name still leads to its file, ignoring every
// failure. The list stays as it is.
void DeleteWorkingCopies() noexcept;

#endif
