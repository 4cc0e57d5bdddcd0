/*
 * Finds the language file, reads it and hands out its strings. LoadLanguageFile chooses the file
 * and opens it with the one reader behind GetTexts; GetLanguageText then takes strings from the
 * current table and expands their line breaks. Opening loads table 0, while another table is read
 * when Get first asks for it. LoadLanguageFile has to come first: before it the reader has no
 * tables, and every text is ERROR_TEXT.
 */
#include "LanguageTexts.h"

#include <cstdio>

#include "FileUtils/FileUtils.h"
#include "InternalErrors.h"
#include "Platform/Process.h"

namespace Bugwisp
{
  const char* const DefaultLanguage = "eng";
  const char* const ERROR_TEXT = "**ERROR**";

  namespace
  {
    const std::int16_t LANGUAGE_FILE_VERSION = 3;
    // Between the version word and the table count.
    const long UNREAD_HEADER_BYTES = 40;
    // The room a string buffer starts with; it grows for longer strings.
    const std::size_t STRING_BUFFER_SIZE = 10000;
  }

  TEXTS::TEXTS() : MError(false), MVersion(0), MCurrentTable(0)
  {
  }

  TEXTS::~TEXTS()
  {
    Close();
  }

  void TEXTS::Open(const char* Path)
  {
    Close();
    MError = false;
    MVersion = 0;
    MCurrentTable = 0;
    MFile.reset(new BINFILE());
    if (!MFile->Open(Path, PFILE::READ))
    {
      MError = true;
      return;
    }
    if (!ReadHeader())
    {
      MError = true;
      // Drops the entries already made, some of which may have no offset yet.
      MTables.clear();
    }
    // Only closed, not reset: LoadTable calls Open on this same object again, with a null path.
    MFile->Close();
    if (!MError && !MTables.empty())
      LoadTable(MTables[0]);
  }

  bool TEXTS::ReadHeader()
  {
    std::int16_t FirstWord;
    std::int16_t Version;
    if (!MFile->ReadInt16(FirstWord) || !MFile->ReadInt16(Version))
      return false;
    // Stored before the remaining checks, so a file that fails later in the header still reports
    // its version.
    MVersion = Version;
    if (!MFile->Seek(0, SEEK_END) || MFile->Tell() > MAX_LANGUAGE_FILE_SIZE)
      return false;
    std::int16_t Count;
    // The two 16-bit words take 4 bytes and 40 more are skipped, so the count is at offset 44 and
    // the offset list starts at 46. The absolute seek also undoes the move to the end made for the
    // size test.
    if (!MFile->Seek(4 + UNREAD_HEADER_BYTES, SEEK_SET) || !MFile->ReadInt16(Count))
      return false;
    // The count has 16 bits, so even a wrong one makes at most 32767 entries before the reads
    // below run into the end of the file.
    if (Count > 0)
      MTables.resize(static_cast<std::size_t>(Count));
    for (TTable& Table : MTables)
    {
      Table.Loaded = false;
      if (!MFile->ReadUInt32(Table.Offset))
        return false;
    }
    return true;
  }

  void TEXTS::Close()
  {
    MFile.reset();
    MTables.clear();
  }

  void TEXTS::LoadTable(TTable& Table)
  {
    if (!MFile || !MFile->Open(nullptr, PFILE::READ))
      return;
    Table.Strings.clear();
    // Set before the strings are read, so a table that proves empty or cut short is not read again
    // on every Get. If the file cannot be reopened, the flag stays false and the next Get tries
    // again.
    Table.Loaded = true;
    std::int16_t Count;
    // An offset beyond the end of the file, or a count cut off by it, leaves the table empty.
    if (MFile->Seek(static_cast<long>(Table.Offset), SEEK_SET) && MFile->ReadInt16(Count) && Count > 0)
    {
      Table.Strings.reserve(static_cast<std::size_t>(Count));
      std::string Buffer;
      Buffer.reserve(STRING_BUFFER_SIZE);
      for (int i = 0; i < Count; ++i)
      {
        Buffer.clear();
        int Byte;
        while ((Byte = MFile->ReadByte()) != EOF && Byte != 0)
          Buffer += static_cast<char>(Byte);
        // A string that the file's end cuts off does not count, nor anything after it.
        if (Byte == EOF)
          break;
        Table.Strings.push_back(Buffer);
      }
    }
    MFile->Close();
  }

  // A negative Table means the current one, and a number without a table is ignored. Clearing
  // Loaded makes a later Get read the strings again; pointers that Get gave out for this table
  // become invalid.
  void TEXTS::FreeTable(int Table)
  {
    const int Number = Table < 0 ? MCurrentTable : Table;
    if (Number >= 0 && static_cast<std::size_t>(Number) < MTables.size())
    {
      MTables[static_cast<std::size_t>(Number)].Strings.clear();
      MTables[static_cast<std::size_t>(Number)].Strings.shrink_to_fit();
      MTables[static_cast<std::size_t>(Number)].Loaded = false;
    }
  }

  const char* TEXTS::Get(int Index, int Table)
  {
    // At most one table above 0 stays loaded: asking for table 5 while 2 is current frees 2. Table
    // 0 is not freed here.
    if (Table > 0 && MCurrentTable > 0 && Table != MCurrentTable)
      FreeTable(MCurrentTable);
    int Number = Table;
    // Table 0 can be read without becoming current: after Get(1, 5) and Get(1, 0), a Table of -1
    // still means 5.
    if (Table < 0)
      Number = MCurrentTable;
    else if (Table > 0)
      MCurrentTable = Table;
    // MCurrentTable starts at 0 and only takes values above 0, so Number is not negative and the
    // cast keeps its value.
    if (MError || static_cast<std::size_t>(Number) >= MTables.size())
      return ERROR_TEXT;
    TTable& Entry = MTables[static_cast<std::size_t>(Number)];
    if (!Entry.Loaded)
      LoadTable(Entry);
    // Also covers a table that could not be loaded, as its Strings are empty.
    if (Index < 0 || static_cast<std::size_t>(Index) >= Entry.Strings.size())
      return ERROR_TEXT;
    return Entry.Strings[static_cast<std::size_t>(Index)].c_str();
  }

  std::int16_t TEXTS::GetVersion() const
  {
    return MVersion;
  }

  bool TEXTS::HasError() const
  {
    return MError;
  }

  TEXTS& GetTexts()
  {
    static TEXTS Texts;
    return Texts;
  }

  FileUtils::TFileName GetProgramFolder()
  {
    // The executable's own path, so a reporter started by a bare name finds its files too.
    FileUtils::TFileName Folder(Platform::GetOwnExecutablePath());
    Folder.SetName("");
    Folder.SetExtension("");
    return Folder;
  }

  bool IsSafeLanguageCode(const std::string& Language)
  {
    for (const char c : Language)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
        return false;
    return true;
  }

  void LoadLanguageFile(const std::string& Language)
  {
    LoadLanguageFile(GetProgramFolder(), Language);
  }

  void LoadLanguageFile(const FileUtils::TFileName& Folder, const std::string& Language)
  {
    FileUtils::TFileName Name;
    Name.SetDirectory(Folder.GetDirectory());
    Name.SetExtension("btx");
    bool Found = false;
    // A code such as "../x" does not reach a file name; it is treated like a missing language and
    // leads to the default file.
    if (IsSafeLanguageCode(Language))
    {
      Name.SetName("Bugwisp" + Language);
      Found = FileUtils::FileExists(Name);
    }
    if (!Found)
    {
      Name.SetName(std::string("Bugwisp") + DefaultLanguage);
      if (!FileUtils::FileExists(Name))
        ShowInternalErrorAndExit("Could not find the language file \"" + Name.GetFullPath() + "\".");
    }
    TEXTS& Texts = GetTexts();
    Texts.Close();
    Texts.Open(Name.c_str());
    // Open returns no result. A file it could not open has version 0 and ends here, while a
    // version 3 file cut short after that word passes and is caught by the error flag in
    // GetLanguageText.
    if (Texts.GetVersion() != LANGUAGE_FILE_VERSION)
      ShowInternalErrorAndExit("Language file is of wrong version.");
  }

  std::string GetLanguageText(int Index)
  {
    TEXTS& Texts = GetTexts();
    const std::string Text = ExpandNewLines(Texts.Get(Index, -1));
    // Only a failed Open sets the flag. An index the table lacks does not, so ERROR_TEXT itself is
    // then returned as the text.
    if (Texts.HasError())
      ShowInternalErrorAndExit("Error loading language string.");
    return Text;
  }

  std::string ExpandNewLines(const std::string& Text)
  {
    if (Text.size() < 2)
      return Text;
    std::string Result;
    Result.reserve(Text.size() + 8);
    // "a%nb" becomes "a", CR, LF, "b". There is no escape: "%%n" gives "%" and a line break.
    for (std::string::size_type i = 0; i < Text.size(); ++i)
      if (Text[i] == '%' && i + 1 < Text.size() && Text[i + 1] == 'n')
      {
        Result += "\r\n";
        ++i;
      }
      else
        Result += Text[i];
    return Result;
  }
}
