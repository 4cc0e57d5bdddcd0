/*
 * Answers questions about a project file from its raw header bytes, without building a project.
 * The tests on an open file read the header block afresh and pick out single fields, so they share
 * no state and do not depend on earlier calls. Signature and format tag come first in a sound
 * order of calls, since the other fields mean something only in a project file. The check sum test
 * alone may go on to read the whole file, in chunks.
 */
#include "Translation/ProjectFile.h"

#include <vector>

#include "Errors/Hooks.h"
#include "FileUtils/DataBuffer.h"
#include "FileUtils/FileUtils.h"
#include "Utils/Progress.h"
#include "Utils/Tracker.h"

namespace Translation
{
  namespace
  {
    // Large, so that summing a file costs few system calls: a save sums its working copy and
    // reads its copy back.
    const int CHECK_SUM_CHUNK = 1048576;

    // Puts the word together byte by byte, so the result is the same on any processor and Bytes
    // needs no alignment. The casts come before the shifts because a plain byte would be promoted
    // to int, and 128 or more shifted by 24 does not fit there. Bytes 1, 2, 0, 0 give 1 + 512 =
    // 513.
    std::uint32_t LittleEndian32(const unsigned char* Bytes)
    {
      return std::uint32_t(Bytes[0]) | std::uint32_t(Bytes[1]) << 8 | std::uint32_t(Bytes[2]) << 16 |
             std::uint32_t(Bytes[3]) << 24;
    }

    // For the six bytes 1, 0, 0, 0, 2, 3 the first loop adds the word 1 and the second adds 2 and
    // 3, which gives 6.
    std::uint64_t SumOf(const unsigned char* Bytes, int n)
    {
      std::uint64_t Sum = 0;
      int i = 0;
      for (; i + 4 <= n; i += 4)
        Sum += LittleEndian32(Bytes + i);
      for (; i < n; ++i)
        Sum += Bytes[i];
      return Sum;
    }
  }

  bool IsTranslationProject(FileUtils::TFile& File)
  {
    // A shorter file cannot fill the header buffer, so the size is tested before the read.
    if (File.GetSize() < FILE_TEST_SIZE)
      return false;
    FileUtils::TDataBuffer Header(&File, 0, FILE_TEST_SIZE);
    return Header.ReadCStr(HEADER_SIGNATURE, HEADER_SIGNATURE_SIZE) == FILE_SIGNATURE &&
           Header.Read_uint32(HEADER_FORMAT_TAG) == FILE_FORMAT_TAG;
  }

  void CheckTranslationProject(FileUtils::TFile& File)
  {
    VORLAIN_INVARIANT(IsTranslationProject(File),
                      "The file \"" + File.GetFileName().GetFullPath() + "\" is not a translation project file.",
                      "CheckTranslationProject");
  }

  bool IsTranslatorsFile(FileUtils::TFile& File)
  {
    // Settles both the minimum size and the signature, so the type byte below is read only from a
    // project file.
    if (!IsTranslationProject(File))
      return false;
    FileUtils::TDataBuffer Header(&File, 0, FILE_TEST_SIZE);
    return Header.Read_uint8(HEADER_FILE_TYPE) == TTranslationProject::TRANSLATORS_FILE;
  }

  TTranslationProject::TFileStatus GetFileStatus(FileUtils::TFile& File)
  {
    FileUtils::TDataBuffer Header(&File, 0, FILE_TEST_SIZE);
    switch (Header.Read_uint8(HEADER_STATUS))
    {
    case TTranslationProject::UNMODIFIED:
      return TTranslationProject::UNMODIFIED;
    case TTranslationProject::MODIFIED:
      return TTranslationProject::MODIFIED;
    case TTranslationProject::UNSAVED:
      return TTranslationProject::UNSAVED;
    // Any other byte in the file becomes INVALID instead of being cast to a status that the enum
    // does not have.
    default:
      return TTranslationProject::INVALID;
    }
  }

  int GetTranslationProjectVersion(FileUtils::TFile& File)
  {
    FileUtils::TDataBuffer Header(&File, 0, FILE_TEST_SIZE);
    return int(Header.Read_uint32(HEADER_FORMAT_VERSION));
  }

  bool CompatibleTranslationProjectVersion(FileUtils::TFile& File)
  {
    const int Version = GetTranslationProjectVersion(File);
    return Version >= FORMAT_VERSION_200601 && Version <= FORMAT_VERSION_200603;
  }

  bool IsCheckSumValid(FileUtils::TFile& File)
  {
    FileUtils::TDataBuffer Header(&File, 0, FILE_TEST_SIZE);
    // The size costs only the header read, so a cut or extended file is turned down before its
    // contents are summed.
    if (Header.Read_uint48(HEADER_FILE_SIZE) != File.GetSize())
      return false;
    const std::uint64_t Stored = Header.Read_uint64(HEADER_CHECK_SUM);
    // A stored 0 passes without a sum being calculated; any other value must match exactly.
    return Stored == 0 || Stored == CalculateCheckSum(File, CHECK_SUM_OFFSET);
  }

  bool IsTranslationProjectOpen(const FileUtils::TFileName& FileName)
  {
    return !FileUtils::CanOpenFile(FileName, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE);
  }

  bool IsTranslatorsFile(const FileUtils::TFileName& FileName)
  {
    FileUtils::TFile File(FileName, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
    return IsTranslatorsFile(File);
  }

  TTranslationProject::TFileStatus GetFileStatus(const FileUtils::TFileName& FileName)
  {
    FileUtils::TFile File(FileName, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
    CheckTranslationProject(File);
    return GetFileStatus(File);
  }

  bool CompatibleTranslationProjectVersion(const FileUtils::TFileName& FileName)
  {
    FileUtils::TFile File(FileName, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
    CheckTranslationProject(File);
    return CompatibleTranslationProjectVersion(File);
  }

  bool IsCheckSumValid(const FileUtils::TFileName& FileName)
  {
    FileUtils::TFile File(FileName, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
    return IsCheckSumValid(File);
  }

  std::uint64_t CalculateCheckSum(FileUtils::TFile& File, int Offset)
  {
    VORLAIN_TRACK("CalculateCheckSum");
    VORLAIN_INVARIANT(Offset>=0, "Offset must be a positive number.", "CalculateCheckSum");
    // Signed, so that an offset past the end gives a negative count and the sum 0, as does an
    // offset right at the end.
    const std::int64_t n = File.GetSize() - Offset;
    std::uint64_t Sum = 0;
    if (n <= 0)
      return Sum;
    // Every chunk but the last is a multiple of four bytes long, so the words line up.
    std::vector<unsigned char> Buffer(std::size_t(n < CHECK_SUM_CHUNK ? n : CHECK_SUM_CHUNK));
    for (std::int64_t Done = 0; Done < n;)
    {
      // With 2,500,000 bytes to sum, the lengths are 1,048,576 twice and then 402,848.
      const int Length = int(n - Done < CHECK_SUM_CHUNK ? n - Done : CHECK_SUM_CHUNK);
      File.Read(Offset + Done, Buffer.data(), Length);
      Sum += SumOf(Buffer.data(), Length);
      Done += Length;
      Progress::Pulse();
    }
    return Sum;
  }
}
