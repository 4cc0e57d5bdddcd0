#ifndef VORLAIN_BUGWISP_LANGUAGETEXTS_H
#define VORLAIN_BUGWISP_LANGUAGETEXTS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileUtils/FileName.h"
#include "PFile.h"

// The reporter's language text files: "Bugwisp" + language code + ".btx" beside the program,
// little-endian, version 3, tables of NUL-terminated strings; the reporter uses table 0.
//
// Safety rules of the reader, which takes the files as they come:
//   1. Every count comes from the file and is checked against what was read: a file that ends
//      inside the header or the offset list sets the error flag; a table that ends early keeps
//      its complete strings; a table beyond the end of the file is empty.
//   2. No table count (zero or negative) means no tables: every text is "**ERROR**".
//   3. A file above MAX_LANGUAGE_FILE_SIZE sets the error flag before any table is read, so the
//      strings held never exceed that size.
//   4. Only regular files are opened, without blocking.
//   5. The language code from the error parameters names a file only when it is made of
//      letters, digits, "-" and "_", so it cannot lead to a file elsewhere.
namespace Bugwisp
{
  // A file of a few texts takes a few KiB; tables of this size are no language file.
  const std::int64_t MAX_LANGUAGE_FILE_SIZE = std::int64_t(16) << 20;

  // The language whose file is used when the requested one is missing.
  extern const char* const DefaultLanguage;
  // The text of an index that the table does not hold.
  extern const char* const ERROR_TEXT;

  // The reader of one language file.
  class TEXTS
  {
  public:
    TEXTS();
    TEXTS(const TEXTS&) = delete;
    TEXTS& operator=(const TEXTS&) = delete;
    ~TEXTS();

    // Reads the header and the offset list, then loads table 0. A file that cannot be opened,
    // or whose header or offset list is cut short, sets the error flag.
    void Open(const char* Path);
    // Forgets the file and every table.
    void Close();
    // String Index of Table (the current table when Table is below 0); ERROR_TEXT when the
    // error flag is set or the table or index does not exist. Valid until the table is freed.
    const char* Get(int Index, int Table);
    // The version word; 0 when it could not be read.
    std::int16_t GetVersion() const;
    bool HasError() const;

  private:
    struct TTable
    {
      std::uint32_t Offset;
      bool Loaded;
      std::vector<std::string> Strings;
    };

    bool ReadHeader();
    void LoadTable(TTable& Table);
    void FreeTable(int Table);

    bool MError;
    std::unique_ptr<BINFILE> MFile;
    std::int16_t MVersion;
    int MCurrentTable;
    std::vector<TTable> MTables;
  };

  // The reporter's one reader.
  TEXTS& GetTexts();

  // The folder of the running program, as a directory without name.
  FileUtils::TFileName GetProgramFolder();
  // True when Language may be part of a file name: letters, digits, "-" and "_" only (the
  // empty code too).
  bool IsSafeLanguageCode(const std::string& Language);

  // Finds the file of Language in the program's folder (else that of DefaultLanguage) and
  // opens it with the reporter's reader. A missing file or a version other than 3 ends the
  // program with an internal-error box.
  void LoadLanguageFile(const std::string& Language);
  void LoadLanguageFile(const FileUtils::TFileName& Folder, const std::string& Language);

  // String Index of the current table with every "%n" turned into CR LF. A text asked for
  // while the reader's error flag is set ends the program with an internal-error box.
  std::string GetLanguageText(int Index);

  // A "%" directly followed by "n" becomes CR LF; texts of fewer than two bytes stay as
  // they are.
  std::string ExpandNewLines(const std::string& Text);
}

#endif
