#include "FileUtils/CopyFile.h"

#include <cstdint>
#include <memory>

#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/LastError.h"
#include "Utils/Tracker.h"

namespace FileUtils
{
  namespace
  {
    const std::int64_t ChunkSize = 2097152;
    // Reading and writing each count twice the bytes they move, on top of the bytes given
    // their room at the start.
    const std::int64_t TicksPerByte = 5;

    // The destination is created exclusively, so that a file that appeared after the existence
    // test is never taken over (nor deleted when the copy fails).
    std::unique_ptr<TFile> CreateDestination(const TFileName& Dest)
    {
      std::unique_ptr<TFile> Target = CreateNewFile(Dest);
      if (!Target)
        InvalidOp("The file \"" + Dest.GetFullPath() + "\" already exists.");
      return Target;
    }

    // False when the disk is full: any other refusal of the target is raised with the
    // system's reason, as the errors of the files pass on.
    bool FullOrRaise(const TFile& Target)
    {
      if (!Platform::IsOutOfDiskSpace(Platform::GetLastError()))
        RaiseFileSystemError(Target.GetFileName());
      return false;
    }

    bool CopyContent(TFile& Source, TFile& Target, std::int64_t Size, Progress::TProgress& Progress)
    {
      if (!Target.SetSize(Size))
        return FullOrRaise(Target);
      Progress.Step(Size);
      Source.SetPosition(0);
      const std::unique_ptr<char[]> Buffer(new char[ChunkSize]);
      for (std::int64_t Done = 0; Done < Size;)
      {
        const std::int64_t Length = Size - Done < ChunkSize ? Size - Done : ChunkSize;
        Source.Read(Buffer.get(), Length);
        Progress.Step(2 * Length);
        if (!Target.Write(Buffer.get(), Length))
          return FullOrRaise(Target);
        Progress.Step(2 * Length);
        Done += Length;
      }
      return true;
    }

    // Only while its name still leads to the file made: another program may have put its own
    // there meanwhile.
    void Discard(std::unique_ptr<TFile>& Target, const TFileName& Dest)
    {
      const Platform::TFileIdentity Made = Target->GetKnownIdentity();
      Target.reset();
      static_cast<void>(Platform::DeleteFileIfSame(Dest.GetFullPath(), Made));
    }
  }

  bool CopyInto(TFile& Source, TFile& Target, Memory::TShared<Progress::TProgress> Progress)
  {
    VORLAIN_TRACK("CopyInto");
    const std::int64_t Size = Source.GetSize();
    const unsigned Level = Progress->BeginLevel(TicksPerByte * Size, "Copying file");
    bool Copied = false;
    try
    {
      Copied = CopyContent(Source, Target, Size, *Progress);
    }
    catch (...)
    {
      Progress->EndLevel(Level);
      throw;
    }
    Progress->EndLevel(Level);
    return Copied;
  }

  std::unique_ptr<TFile> CopyToNewFile(TFile& Source, const TFileName& Dest,
                                       Memory::TShared<Progress::TProgress> Progress)
  {
    VORLAIN_TRACK("CopyToNewFile");
    if (FileExists(Dest))
      InvalidOp("The file \"" + Dest.GetFullPath() + "\" already exists.");
    if (!PathExists(Dest))
      InvalidOp("The path \"" + Dest.GetDirectory() + "\" doesn't exists.");
    std::unique_ptr<TFile> Target = CreateDestination(Dest);
    bool Copied = false;
    try
    {
      Copied = CopyInto(Source, *Target, Progress);
    }
    catch (...)
    {
      Discard(Target, Dest);
      throw;
    }
    if (!Copied)
      Discard(Target, Dest);
    return Target;
  }

  bool CopyFile(TFile& Source, const TFileName& Dest, Memory::TShared<Progress::TProgress> Progress)
  {
    Platform::TFileIdentity Made;
    return CopyFile(Source, Dest, Progress, Made);
  }

  bool CopyFile(TFile& Source, const TFileName& Dest, Memory::TShared<Progress::TProgress> Progress,
                Platform::TFileIdentity& Made)
  {
    VORLAIN_TRACK("CopyFile");
    std::unique_ptr<TFile> Target = CopyToNewFile(Source, Dest, Progress);
    if (!Target)
      return false;
    try
    {
      Target->Close();
    }
    catch (const EFileError&)
    {
      Discard(Target, Dest);
      throw;
    }
    Made = Target->GetKnownIdentity();
    return true;
  }

  bool CopyFile(const TFileName& Source, const TFileName& Dest, Memory::TShared<Progress::TProgress> Progress)
  {
    VORLAIN_TRACK("FileUtils::CopyFile");
    if (!FileExists(Source))
      InvalidOp("The file \"" + Source.GetFullPath() + "\" does not exist.");
    TFile SourceFile(Source, TFile::READ, TFile::SHARE_READ);
    return CopyFile(SourceFile, Dest, Progress);
  }
}
