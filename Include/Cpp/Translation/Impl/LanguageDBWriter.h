#ifndef VORLAIN_TRANSLATION_IMPL_LANGUAGEDBWRITER_H
#define VORLAIN_TRANSLATION_IMPL_LANGUAGEDBWRITER_H

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FileUtils/File.h"
#include "FileUtils/FileName.h"
#include "StringUtils/Unicode.h"
#include "Translation/LanguageDBErrors.h"
#include "Utils/CopyProtected.h"

// The writer of a language database (.vldb): the file that the translated application reads.
// Nothing in this system reads it back, so its layout is binding to the byte:
//
//   offset  width  field
//        0      4  "VLDB"
//        4      4  19762311
//        8      4  format version 200601
//       12      4  file length
//       16      8  check sum: the little-endian uint32 words from offset 24 to the end, the
//                  last one to three bytes added singly
//       24     64  identifier, zero-filled (no terminator when it is 64 bytes long)
//       88      4  version
//       92      4  back version
//       96      1  number of languages n
//       97      2  number of distinct IDs of the first language
//       99    10n  per language: code (2 bytes), block offset (4), block length (4)
//   99+10n   rest  per language, back to back: ID, 0, UTF-8 value, 0 for each pair in order
//
// All integers are unsigned little-endian.
//
// Safety rules of the writer:
//  1. Nothing touches the disk before Commit; the destructor never writes and never raises.
//  2. Whatever the project can bring about (a limit of the format, a target that exists) is
//     refused with Translation::ELanguageDBError, and what is refused leaves the writer as it
//     was. Only a caller's programming error reaches the invariant hook.
//  3. Sizes and offsets are 64-bit; a language whose file would exceed 2^31 - 1 bytes is
//     refused when it is added, so every field written fits its width.
//  4. Commit creates the file exclusively: an existing file, even one that appeared a moment
//     before, is never overwritten nor deleted.
//  5. Commit gives the file its full length first (which reserves the disk space), checks every
//     write and the final close, and deletes the file it created when anything fails, before
//     the error leaves; there is never a partial database on disk.
namespace TranslationImpl
{
  namespace LangDBImpl
  {
    // The length of every language code.
    const std::size_t LANGUAGE_CODE_SIZE = 2;
    extern const std::string LANGUAGE_DB_SIGNATURE;

    // One entry: ID and value. IDs are never empty and compare byte for byte, with case.
    struct TLanguageString
    {
      std::string ID;
      TUnicode Value;
    };

    // The entries of one language in the order in which they are written.
    typedef std::vector<TLanguageString> TLanguageStrings;

    class TLanguageDBWriter : public TCopyProtected
    {
    public:
      // Refuses a FileName at which anything exists.
      explicit TLanguageDBWriter(const FileUtils::TFileName& FileName);
      // Writes nothing: a writer that was not committed leaves no file.
      ~TLanguageDBWriter() override;

      // Keeps the first 64 bytes.
      void SetID(const std::string& ID);
      // 0 <= back version <= version at every call, so raise the version first.
      void SetVersion(int Version);
      void SetBackVersion(int BackVersion);
      // Keeps a copy of the language. The first language added fixes the set of IDs; every
      // later one must have exactly these IDs, in any order.
      void AddLanguage(const std::string& LanguageCode, const TLanguageStrings& LanguageStrings);
      // Without regard to case.
      bool ContainsLanguage(const std::string& LanguageCode) const;

      // Writes the whole file. On any failure no file is left behind and the error passes on:
      // ELanguageDBError when something now exists at the path, Translation::EOutOfDiskSpace
      // when the disk is full, FileUtils::EFileError when the file cannot be made or closed.
      void Commit();

    private:
      struct TLanguage
      {
        std::string Code;
        TLanguageStrings Strings;
        std::int64_t Offset;
        std::int64_t Size;
      };

      [[noreturn]] void InvalidOp(const std::string& Message) const;
      [[noreturn]] void AlreadyExists() const;
      void WriteFile(FileUtils::TFile& File);
      // Assigns the block offsets and returns the file length.
      std::int64_t CalculateFileSize();
      void WriteStringBlock(FileUtils::TFile& File, const TLanguage& Language);

      FileUtils::TFileName MFileName;
      std::string MID;
      int MVersion;
      int MBackVersion;
      std::vector<TLanguage> MLanguages;
      std::set<std::string> MDefaultIDs;
      // The file length with the languages added so far.
      std::int64_t MFileSize;
    };
  }
}

#endif
