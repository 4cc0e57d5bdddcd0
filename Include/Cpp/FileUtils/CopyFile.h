#ifndef VORLAIN_FILEUTILS_COPYFILE_H
#define VORLAIN_FILEUTILS_COPYFILE_H

#include <memory>

#include "FileUtils/File.h"
#include "FileUtils/FileName.h"
#include "FileUtils/FileUtils.h"
#include "Utils/Progress.h"
#include "Utils/Shared.h"

namespace FileUtils
{
  // Copies the whole content of Source into a new file at Dest, in 2 MiB chunks, on a progress
  // level of 5 ticks per byte titled "Copying file", which is closed again on every way out.
  // Raises EFileUtilsError when a file exists at Dest or its folder does not; true when the
  // copy is complete and closed; false when the disk is full. When the copy fails, by a full
  // disk or an error that passes on, the new file is deleted: no partial destination is left.
  // The copy is not forced to stable storage; a save that needs that syncs the result itself.
  [[nodiscard]] bool CopyFile(TFile& Source, const TFileName& Dest, Memory::TShared<Progress::TProgress> Progress);
  // The same, and gives the identity of the file it made at Dest in Made when the copy is
  // complete, taken through the new file itself: whatever takes Dest's name later, Made still
  // tells whether the name leads to this copy.
  [[nodiscard]] bool CopyFile(TFile& Source, const TFileName& Dest, Memory::TShared<Progress::TProgress> Progress,
                              Platform::TFileIdentity& Made);

  // Copies the whole content of Source into the empty Target, which the caller made for it,
  // on the same progress level; false when the disk is full. What Target holds after a
  // failure is the caller's to discard.
  [[nodiscard]] bool CopyInto(TFile& Source, TFile& Target, Memory::TShared<Progress::TProgress> Progress);

  // The same, leaving the complete copy open for reading and writing, unshared, to the caller,
  // who closes it, or deletes it when it is not to be kept; null when the disk is full.
  std::unique_ptr<TFile> CopyToNewFile(TFile& Source, const TFileName& Dest,
                                       Memory::TShared<Progress::TProgress> Progress);

  // The same from the file at Source, opened for reading with shared reading; raises
  // EFileUtilsError when it does not exist.
  [[nodiscard]] bool CopyFile(const TFileName& Source, const TFileName& Dest,
                              Memory::TShared<Progress::TProgress> Progress);
}

#endif
