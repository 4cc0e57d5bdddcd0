/*
 * Collects the strings of several languages in memory and writes them as one binary file: a
 * header, a table with one entry for each language, then one string block for each. AddLanguage
 * checks a language fully before it is kept and carries the future file size along in MFileSize.
 * Nothing reaches the disk before Commit, which creates the file, has WriteFile fill it and
 * deletes it again on failure. CalculateFileSize must run before the table and the blocks are
 * written, because it sets the offsets they use.
 */
#include "Translation/Impl/LanguageDBWriter.h"

#include <memory>

#include "FileUtils/DataBuffer.h"
#include "FileUtils/FileUtils.h"
#include "StringUtils/StringUtils.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Utils/Tracker.h"

namespace TranslationImpl
{
  namespace LangDBImpl
  {
    const std::string LANGUAGE_DB_SIGNATURE = "VLDB";

    namespace
    {
      const std::int64_t LANGUAGE_DB_CONSTANT = 19762311;
      const std::int64_t LANGUAGE_DB_FORMAT_VERSION = 200601;
      // The last header field is the two-byte string count at 97, so the header ends at 97 + 2 =
      // 99 and the table starts there.
      const int HEADER_SIZE = 99;
      // The ID field runs from 24 to 24 + 64 = 88, where the version follows; another size would
      // move the later fields.
      const int ID_SIZE = 64;
      // Two bytes of language code, four of block offset and four of block size.
      const int TABLE_ENTRY_SIZE = 10;
      // The first byte after the checksum field, which takes eight bytes from 16.
      const int CHECK_SUM_OFFSET = 24;
      // The header holds the number of languages in one byte and the number of strings in two,
      // hence 255 and 65535.
      const std::size_t MAX_LANGUAGES = 0xFF;
      const std::size_t MAX_STRINGS = 0xFFFF;
      // The file length and the block offsets are read by the application as 32-bit values,
      // which it takes as signed (rule 3).
      const std::int64_t MAX_FILE_SIZE = 0x7FFFFFFF;

      std::set<std::string> GetIDs(const TLanguageStrings& LanguageStrings)
      {
        VORLAIN_TRACK("GetIDs");
        std::set<std::string> IDs;
        for (std::size_t i = 0; i < LanguageStrings.size(); ++i)
        {
          VORLAIN_INVARIANT(!LanguageStrings[i].ID.empty(), "Empty ID.", "GetIDs");
          IDs.insert(LanguageStrings[i].ID);
        }
        return IDs;
      }

      // Compares the counts, then looks each ID up in the set. The order of the strings plays no
      // part, so a later language may list them in another sequence.
      bool IsIDsEqual(const std::set<std::string>& IDs, const TLanguageStrings& LanguageStrings)
      {
        VORLAIN_TRACK("IsIDsEqual");
        if (LanguageStrings.size() != IDs.size())
          return false;
        for (const TLanguageString& String : LanguageStrings)
          if (IDs.count(String.ID) == 0)
            return false;
        return true;
      }

      // Must match the layout of WriteStringBlock, whose buffer has exactly this size. Each ID and
      // each value takes one byte more than its text: the ID "Ok" with the value "Yes" needs 2 + 1
      // + 3 + 1 = 7 bytes. The sum is 64 bits wide so that AddLanguage can compare it with the
      // limit before anything is narrowed to an int.
      std::int64_t CalculateStringBlockSize(const TLanguageStrings& LanguageStrings)
      {
        VORLAIN_TRACK("CalculateStringBlockSize");
        std::int64_t Size = 0;
        for (const TLanguageString& String : LanguageStrings)
          Size += static_cast<std::int64_t>(String.ID.size()) + 1 +
                  static_cast<std::int64_t>(static_cast<const std::string&>(String.Value).size()) + 1;
        return Size;
      }

      void WriteBuffer(FileUtils::TDataBuffer& Buffer, FileUtils::TFile& File, std::int64_t Position)
      {
        if (!Buffer.WriteToFile(&File, Position))
          Translation::WriteFailed(File.GetFileName());
      }
    }

    // The size starts at that of the header, which is written whatever the languages are. An
    // existing file is refused here, before the caller collects strings for nothing; Commit looks
    // again, as one may appear in the meantime.
    TLanguageDBWriter::TLanguageDBWriter(const FileUtils::TFileName& FileName)
      : MFileName(FileName), MVersion(0), MBackVersion(0), MFileSize(HEADER_SIZE)
    {
      VORLAIN_TRACK("TLanguageDBWriter::TLanguageDBWriter");
      if (FileUtils::FileExists(MFileName))
        AlreadyExists();
    }

    // Rule 1: the destructor neither writes nor raises.
    TLanguageDBWriter::~TLanguageDBWriter()
    {
      VORLAIN_TRACK_NOTHROW("TLanguageDBWriter::~TLanguageDBWriter");
    }

    // Rule 2: what the project brings about is refused before the writer changes.
    void TLanguageDBWriter::InvalidOp(const std::string& Message) const
    {
      throw Translation::ELanguageDBError(VORLAIN_EXCEPTION_INFO(Message, "TLanguageDBWriter::InvalidOp"));
    }

    // Does not return, since InvalidOp throws; Commit relies on this when it goes on to use the
    // created file.
    void TLanguageDBWriter::AlreadyExists() const
    {
      InvalidOp("The file '" + MFileName.GetFullPath() + "' already exist.");
    }

    void TLanguageDBWriter::SetID(const std::string& ID)
    {
      VORLAIN_TRACK("TLanguageDBWriter::SetID");
      // A longer ID is cut to the width of its header field without an error; a shorter or empty
      // one is kept whole.
      MID = ID.substr(0, ID_SIZE);
    }

    // Together with SetBackVersion this keeps 0 <= MBackVersion <= MVersion. Both start at 0, so
    // the order of calls matters: SetVersion(5) and then SetBackVersion(3) works, while
    // SetBackVersion(3) on a new writer raises. To lower both, lower the back version first.
    void TLanguageDBWriter::SetVersion(int Version)
    {
      VORLAIN_TRACK("TLanguageDBWriter::SetVersion");
      if (Version < 0)
        InvalidOp("Version cannot be < 0.");
      if (Version < MBackVersion)
        InvalidOp("Version cannot be < BackVersion");
      MVersion = Version;
    }

    void TLanguageDBWriter::SetBackVersion(int BackVersion)
    {
      VORLAIN_TRACK("TLanguageDBWriter::SetBackVersion");
      if (BackVersion < 0)
        InvalidOp("BackVersion cannot be < 0.");
      if (BackVersion > MVersion)
        InvalidOp("BackVersion cannot be > Version");
      MBackVersion = BackVersion;
    }

    void TLanguageDBWriter::AddLanguage(const std::string& LanguageCode, const TLanguageStrings& LanguageStrings)
    {
      VORLAIN_TRACK("TLanguageDBWriter::AddLanguage");
      VORLAIN_INVARIANT(LanguageCode.length()==LANGUAGE_CODE_SIZE, "Invalid language code.",
                        "TLanguageDBWriter::AddLanguage");
      if (LanguageStrings.empty())
        InvalidOp("No language strings.");
      if (LanguageStrings.size() > MAX_STRINGS)
        InvalidOp("Too many language strings.");
      // Tested before the language is added, hence >=: with 255 languages present, the next one is
      // refused.
      if (MLanguages.size() >= MAX_LANGUAGES)
        InvalidOp("Too many languages.");
      if (ContainsLanguage(LanguageCode))
        InvalidOp("Language " + LanguageCode + " has already been added.");
      // The first language sets the IDs that later ones are compared with. They stay in this local
      // set until every check has passed, so a refused first language leaves no IDs behind.
      std::set<std::string> IDs;
      if (MLanguages.empty())
        IDs = GetIDs(LanguageStrings);
      else
        VORLAIN_INVARIANT(IsIDsEqual(MDefaultIDs,LanguageStrings),
                          "The language strings doesn't match the language strings for the default language.",
                          "TLanguageDBWriter::AddLanguage");
      const std::int64_t Size = CalculateStringBlockSize(LanguageStrings);
      // Every language costs a table entry besides its block. A first language with a 7-byte block
      // gives 99 + 10 + 7 = 116.
      const std::int64_t FileSize = MFileSize + TABLE_ENTRY_SIZE + Size;
      // Rule 3.
      if (FileSize > MAX_FILE_SIZE)
        InvalidOp("The language database would be " + FileUtils::ToString(FileSize) +
                  " bytes long, more than the " + FileUtils::ToString(MAX_FILE_SIZE) + " bytes it can hold.");

      // The offset stays 0 for now, because each further language lengthens the table and moves
      // all the blocks. This step may run out of memory, so it comes before the other members
      // change.
      MLanguages.push_back(TLanguage{LanguageCode, LanguageStrings, 0, Size});
      if (MLanguages.size() == 1)
        MDefaultIDs.swap(IDs);
      MFileSize = FileSize;
    }

    bool TLanguageDBWriter::ContainsLanguage(const std::string& LanguageCode) const
    {
      // Codes that differ only in case count as the same language, though the code is stored as it
      // was given.
      const std::string Code = ToUpper(LanguageCode);
      for (const TLanguage& Language : MLanguages)
        if (ToUpper(Language.Code) == Code)
          return true;
      return false;
    }

    void TLanguageDBWriter::Commit()
    {
      VORLAIN_TRACK("TLanguageDBWriter::Commit");
      if (FileUtils::FileExists(MFileName))
        AlreadyExists();
      VORLAIN_INVARIANT(!MLanguages.empty(), "No languages have been added.", "TLanguageDBWriter::Commit");
      // Rule 4: created exclusively.
      std::unique_ptr<FileUtils::TFile> File = FileUtils::CreateNewFile(MFileName);
      // Null is taken to mean that a file appeared after the check above. This stands outside the
      // try block, so that somebody else's file is never deleted by the handler.
      if (!File)
        AlreadyExists();
      try
      {
        WriteFile(*File);
        // Closed inside the try block, so an error raised on closing also removes the file.
        File->Close();
      }
      catch (...)
      {
        // The file is ours (it was created above), and half a database must not be left
        // where the application would read it (rule 5).
        File.reset();
        // The handle is released first, as some platforms refuse to delete a file that is still
        // open.
        FileUtils::DeleteFile(MFileName);
        throw;
      }
    }

    // Also sets the Offset of each language, not only the total. With two blocks of 7 and 20
    // bytes, the table ends at 99 + 20 = 119, the offsets are 119 and 126, and the result is 146,
    // the same sum that AddLanguage reached in MFileSize.
    std::int64_t TLanguageDBWriter::CalculateFileSize()
    {
      VORLAIN_TRACK("TLanguageDBWriter::CalculateFileSize");
      std::int64_t Size = HEADER_SIZE + TABLE_ENTRY_SIZE * static_cast<std::int64_t>(MLanguages.size());
      for (TLanguage& Language : MLanguages)
      {
        Language.Offset = Size;
        Size += Language.Size;
      }
      return Size;
    }

    void TLanguageDBWriter::WriteFile(FileUtils::TFile& File)
    {
      VORLAIN_TRACK("TLanguageDBWriter::WriteFile");
      // The full length first: it reserves the space, so a full disk shows before anything
      // is written (rule 5).
      if (!File.SetSize(CalculateFileSize()))
        Translation::WriteFailed(File.GetFileName());

      // Zero until the end, so an interrupted write leaves no signature.
      FileUtils::TDataBuffer Header(HEADER_SIZE);
      WriteBuffer(Header, File, 0);
      Header.WriteCStr(0, 4, LANGUAGE_DB_SIGNATURE);
      Header.Write_uint32(4, LANGUAGE_DB_CONSTANT);
      Header.Write_uint32(8, LANGUAGE_DB_FORMAT_VERSION);
      // Read back from the file, which already has its full length through SetSize above.
      Header.Write_uint32(12, File.GetSize());
      Header.WriteCStr(24, ID_SIZE, MID);
      Header.Write_uint32(88, MVersion);
      Header.Write_uint32(92, MBackVersion);
      Header.Write_uint8(96, static_cast<std::int64_t>(MLanguages.size()));
      Header.Write_uint16(97, static_cast<std::int64_t>(MDefaultIDs.size()));

      FileUtils::TDataBuffer Table(TABLE_ENTRY_SIZE * static_cast<int>(MLanguages.size()));
      for (std::size_t i = 0; i < MLanguages.size(); ++i)
      {
        // Relative to the table: the second entry starts at 10 here and at 109 in the file. The
        // offset in each entry counts from the start of the file.
        const int Entry = TABLE_ENTRY_SIZE * static_cast<int>(i);
        Table.WriteCStr(Entry, LANGUAGE_CODE_SIZE, MLanguages[i].Code);
        Table.Write_uint32(Entry + 2, MLanguages[i].Offset);
        Table.Write_uint32(Entry + 6, MLanguages[i].Size);
      }
      WriteBuffer(Table, File, HEADER_SIZE);

      for (const TLanguage& Language : MLanguages)
        WriteStringBlock(File, Language);

      // Written with the checksum field still zero, because the checksum is calculated from the
      // file and needs the final ID, versions and counts to be there. The next write only adds the
      // sum, so table and blocks must be complete by now.
      WriteBuffer(Header, File, 0);
      Header.Write_uint64(16, Translation::CalculateCheckSum(File, CHECK_SUM_OFFSET));
      WriteBuffer(Header, File, 0);
    }

    void TLanguageDBWriter::WriteStringBlock(FileUtils::TFile& File, const TLanguage& Language)
    {
      VORLAIN_TRACK("TLanguageDBWriter::WriteStringBlock");
      // The size limit of AddLanguage keeps every block inside an int.
      FileUtils::TDataBuffer Block(static_cast<int>(Language.Size));
      int Position = 0;
      for (const TLanguageString& String : Language.Strings)
      {
        const std::string& Value = String.Value;
        // The extra byte for each text is the one that CalculateStringBlockSize counted; after the
        // last string, Position equals Language.Size.
        const int IDLength = static_cast<int>(String.ID.size()) + 1;
        Block.WriteCStr(Position, IDLength, String.ID);
        Position += IDLength;
        const int ValueLength = static_cast<int>(Value.size()) + 1;
        Block.WriteCStr(Position, ValueLength, Value);
        Position += ValueLength;
      }
      WriteBuffer(Block, File, Language.Offset);
    }
  }
}
