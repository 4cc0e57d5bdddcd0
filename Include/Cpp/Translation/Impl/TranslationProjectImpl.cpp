#include "Translation/Impl/TranslationProjectImpl.h"

#include <new>
#include <stdexcept>

#include "Compression/Huffman.h"
#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "FileUtils/BlockManager.h"
#include "FileUtils/FileUtils.h"
#include "StringUtils/StringUtils.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Utils/Tracker.h"
#include "Xml/XMLParser.h"

namespace TranslationImpl
{
  using FileUtils::FileExists;
  using Translation::CompatibleTranslationProjectVersion;
  using Translation::InvalidFile;
  using Translation::IsTranslationProject;
  using Translation::IsTranslationProjectOpen;
  using Translation::TTranslationProject;

  namespace
  {
    const char* const CONSTRUCTOR = "TTranslationProjectImpl::TTranslationProjectImpl";

    std::string IndexMessage(int Index)
    {
      return "Index(" + ToString<int>(Index) + ") out of bounds.";
    }

    std::string AttributeText(const XML::TElement& Element, const char* Name)
    {
      const std::string Value = Element.GetAttribute(XML::TName(Name))->GetValue();
      return Value;
    }

    void CheckLanguageCode(const std::string& Code)
    {
      if (Code.size() != 2)
        InvalidFile("'" + Code + "' is an invalid language code.");
    }
  }

  TTranslationProjectImpl::TTranslationProjectImpl(TTranslationProject* Owner, const FileUtils::TFileName& FileName)
    : MVersion(0), MBackVersion(0), MVersionCounting(false), MProjectInfoID(0), MTextListsChanged(false),
      MMessageListsChanged(false), MIDRefRequired(true), MModified(false), MUnsaved(false), MInvalidCounter(0), MType(TTranslationProject::TRANSLATION_PROJECT), MCheckSum(0)
  {
    Tracker::TTracker Tracker(CONSTRUCTOR, __FILE__, __LINE__, FileName.GetFullPath());
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", CONSTRUCTOR);
    const std::string Path = FileName.GetFullPath();
    VORLAIN_INVARIANT(FileExists(FileName), "The file \"" + Path + "\" does not exists.", CONSTRUCTOR);
    VORLAIN_INVARIANT(!IsTranslationProjectOpen(FileName), "The file \"" + Path + "\" is open in another program.",
                      CONSTRUCTOR);
    std::unique_ptr<FileUtils::TFile> File(
      new FileUtils::TFile(FileName, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE));
    VORLAIN_INVARIANT(IsTranslationProject(*File), "The file \"" + Path + "\" is not a translation project.",
                      CONSTRUCTOR);
    if (Translation::GetFileStatus(*File) == TTranslationProject::INVALID)
      InvalidFile("The translation project \"" + Path + "\" is corrupt. The file status flag was set to INVALID.");
    const int Version = Translation::GetTranslationProjectVersion(*File);
    VORLAIN_INVARIANT(CompatibleTranslationProjectVersion(*File),
                      "Incompatible version of translation project file format \"" + Path +
                        "\". Version=" + ToString<int>(Version) + ".",
                      CONSTRUCTOR);

    // From here on every fault of the file's bytes, whichever part of the library meets it,
    // refuses the file instead of ending the program.
    try
    {
      Open(std::move(File), Version);
    }
    catch (const FileUtils::EBlockManagerError& Error)
    {
      InvalidFile(Error.what());
    }
    catch (const Compression::ECorruptDataError& Error)
    {
      InvalidFile(Error.what());
    }
    catch (const FileUtils::EFileError& Error)
    {
      InvalidFile(Error.what());
    }
    catch (const std::bad_alloc& Error)
    {
      InvalidFile(Error.what());
    }
    catch (const std::length_error& Error)
    {
      InvalidFile(Error.what());
    }
  }

  TTranslationProjectImpl::~TTranslationProjectImpl()
  {
    VORLAIN_TRACK("TTranslationProjectImpl::~TTranslationProjectImpl");
    MAddressTable.reset();
    MHeader.reset();
    MFile.reset();
  }

  void TTranslationProjectImpl::Open(std::unique_ptr<FileUtils::TFile> File, int FormatVersion)
  {
    MFile = std::move(File);
    const int HeaderSize =
      FormatVersion == Translation::FORMAT_VERSION_200601 ? Translation::FILE_HEADER_SIZE_200601 : Translation::FILE_HEADER_SIZE;
    MHeader.reset(new FileUtils::TDataBuffer(MFile.get(), 0, HeaderSize));
    MAddressTable.reset(
      new TAddressTable(MFile.get(), MHeader->Read_uint48(Translation::HEADER_ADDRESS_TABLE), HeaderSize));
    if (FormatVersion == Translation::FORMAT_VERSION_200601)
      WidenHeader();
    // Items of the older formats carry no IDRefs; they are given new ones while they are read.
    if (FormatVersion != Translation::FORMAT_VERSION_200603)
      MIDRefRequired = false;
    Load();
  }

  void TTranslationProjectImpl::WidenHeader()
  {
    BeginUpdate();
    if (!MAddressTable->ExpandFileHeader(Translation::FILE_HEADER_SIZE))
    {
      CancelUpdate();
      Translation::OutOfDiskSpace();
    }
    // The new bytes read as no message lists. The file is a consistent 200602 file from here
    // on; only the upgrade, once the items carry their IDRefs, may call it 200603.
    MHeader->SetSize(Translation::FILE_HEADER_SIZE);
    MHeader->Write_uint32(Translation::HEADER_FORMAT_VERSION, Translation::FORMAT_VERSION_200602);
    EndUpdate();
  }

  void TTranslationProjectImpl::Load()
  {
    MIdentifier = MHeader->ReadCStr(Translation::HEADER_IDENTIFIER, Translation::HEADER_IDENTIFIER_SIZE);
    MVersion = MHeader->Read_uint32(Translation::HEADER_VERSION);
    MBackVersion = MHeader->Read_uint32(Translation::HEADER_BACK_VERSION);
    MVersionCounting = MHeader->Read_uint8(Translation::HEADER_VERSION_COUNTING) != 0;
    const int FileType = MHeader->Read_uint8(Translation::HEADER_FILE_TYPE);
    if (FileType == TTranslationProject::TRANSLATION_PROJECT)
      MType = TTranslationProject::TRANSLATION_PROJECT;
    else if (FileType == TTranslationProject::TRANSLATORS_FILE)
    {
      MType = TTranslationProject::TRANSLATORS_FILE;
      MVersionCounting = false;
    }
    else
      InvalidFile("The file is of an unknown type(" + ToString<int>(FileType) + ").");
    MCheckSum = MHeader->Read_uint64(Translation::HEADER_CHECK_SUM);
    ReadProjectInfo();
  }

  XML::TElement* TTranslationProjectImpl::ReadRecord(int ID)
  {
    // Block 0 and the header are no records, and the block manager takes any other ID
    // outside the data range as a programming error.
    if (ID < 1 || ID >= FILE_HEADER_ID)
      InvalidFile("There is no record with ID=" + ToString<int>(ID) + ".");
    const FileUtils::TBlockInfo Block = GetBlockInfo(ID);
    // The next save would erase a block that the table flags as deleted.
    if (MAddressTable->IsDeletedBlock(ID))
      InvalidFile("The record with ID=" + ToString<int>(ID) + " is marked as deleted.");
    Compression::THuffman Huffman;
    const std::string Text = Huffman.Decompress(MFile->ReadString(Block.GetPosition(), Block.GetSize()));
    XML::TParser Parser;
    const std::unique_ptr<XML::TDocument> Document(Parser.ParseString(Text));
    if (!Document)
    {
      const XML::TErrorPosition Position = Parser.GetErrorPosition();
      InvalidFile("Failed parsing XML structure for ID=" + ToString<int>(ID) + ". Parsing failed at line " +
                  ToString<int>(Position.Line) + " column " + ToString<int>(Position.Column) + " : " +
                  Parser.GetErrorMessage() + ".");
    }
    return Document->ReleaseRootElement();
  }

  void TTranslationProjectImpl::ReadProjectInfo()
  {
    MProjectInfoID = int(MHeader->Read_uint32(Translation::HEADER_PROJECT_INFO_ID));
    if (MProjectInfoID == 0)
      InvalidFile("ProjectInfoID==0.");
    const std::unique_ptr<XML::TElement> Root(ReadRecord(MProjectInfoID));
    if (!(Root->GetName() == "ProjectInfo"))
    {
      const std::string Name = Root->GetName();
      InvalidFile("ProjectInfo element expected, got '" + Name + "' element.");
    }
    if (!Root->HasElement(XML::TName("Languages")))
      InvalidFile("ProjectInfo element is missing Languages element.");
    const XML::TElement& Languages = *Root->GetElement(XML::TName("Languages"));
    if (!Languages.HasAttribute(XML::TName("Default")))
      InvalidFile("Languages element is missing Default attribute.");
    MDefaultLanguage = AttributeText(Languages, "Default");
    CheckLanguageCode(MDefaultLanguage);

    MLanguages.clear();
    for (int i = 0; i < Languages.ElementCount(); ++i)
    {
      const XML::TElement& Lang = *Languages.GetElement(i);
      if (!(Lang.GetName() == "Lang"))
        continue;
      if (!Lang.HasAttribute(XML::TName("Code")))
        InvalidFile("Lang element is missing Code attribute.");
      const std::string Code = AttributeText(Lang, "Code");
      CheckLanguageCode(Code);
      MLanguages.push_back(Code);
      if (Lang.HasAttribute(XML::TName("Selected")) && AttributeText(Lang, "Selected") == "FALSE")
        MDeselectedLanguages.insert(ToUpper(Code));
    }
    if (MType == TTranslationProject::TRANSLATORS_FILE && MLanguages.empty())
      InvalidFile("Secondary language has not been defined for translator's file.");

    if (Root->HasAttribute(XML::TName("Label")))
      MLabel = AttributeText(*Root, "Label");
    if (Root->HasElement(XML::TName("Comment")))
      MComment = Root->GetElement(XML::TName("Comment"))->GetText();
    if (Root->HasAttribute(XML::TName("TestFile")))
      MTestFile = AttributeText(*Root, "TestFile");
  }

  std::vector<int> TTranslationProjectImpl::ReadListRecord(const std::string& Kind, int Count, int ListID)
  {
    if ((Count == 0) != (ListID == 0))
      InvalidFile("Definition of " + Kind + "Count and " + Kind + "List mismatch.");
    std::vector<int> IDs;
    if (Count == 0)
      return IDs;
    if (ListID < 1 || ListID >= FILE_HEADER_ID)
      InvalidFile("There is no record with ID=" + ToString<int>(ListID) + ".");
    const FileUtils::TBlockInfo Block = GetBlockInfo(ListID);
    if (Block.GetSize() != 4 * std::int64_t(Count))
      InvalidFile(Kind + " list is corrupt. Estimated size is different from actual size.");
    if (MAddressTable->IsDeletedBlock(ListID))
      InvalidFile("The record with ID=" + ToString<int>(ListID) + " is marked as deleted.");
    const FileUtils::TDataBuffer List(MFile.get(), Block.GetPosition(), 4 * Count);
    for (int i = 0; i < Count; ++i)
      IDs.push_back(int(List.Read_uint32(4 * i)));
    return IDs;
  }

  FileUtils::TBlockInfo TTranslationProjectImpl::GetBlockInfo(int ID) const
  {
    return MAddressTable->GetBlockInfo(ID);
  }

  int TTranslationProjectImpl::AllocateDataBlock(int Size)
  {
    return MAddressTable->InsertDataBlock(0, Size);
  }

  int TTranslationProjectImpl::InsertDataBlock(int BeforeID, int Size)
  {
    return MAddressTable->InsertDataBlock(BeforeID, Size);
  }

  void TTranslationProjectImpl::EraseDataBlock(int ID)
  {
    MAddressTable->EraseDataBlock(ID);
  }

  bool TTranslationProjectImpl::ChangeBlockSize(int ID, int Size)
  {
    return MAddressTable->ChangeBlockSize(ID, Size);
  }

  void TTranslationProjectImpl::EraseDeletedBlocks()
  {
    if (IsUpdating())
    {
      MAddressTable->EraseDeletedBlocks();
      return;
    }
    BeginUpdate();
    MAddressTable->EraseDeletedBlocks();
    EndUpdate();
  }

  FileUtils::TFile* TTranslationProjectImpl::GetFile() const
  {
    return MFile.get();
  }

  void TTranslationProjectImpl::BeginUpdate()
  {
    VORLAIN_INVARIANT(!IsUpdating(), "Is already in update mode.", "TTranslationProjectImpl::BeginUpdate");
    // The status is written before the table's update locks the file.
    IncInvalid();
    MAddressTable->BeginUpdate();
  }

  void TTranslationProjectImpl::EndUpdate()
  {
    MAddressTable->EndUpdate();
    MHeader->Write_uint48(Translation::HEADER_ADDRESS_TABLE, MAddressTable->GetBlockInfo(0).GetPosition());
    MHeader->Write_uint48(Translation::HEADER_FILE_SIZE, MFile->GetSize());
    WriteHeader();
    DecInvalid();
  }

  void TTranslationProjectImpl::CancelUpdate()
  {
    MAddressTable->CancelUpdate();
    DecInvalid();
  }

  bool TTranslationProjectImpl::IsUpdating() const
  {
    return MAddressTable->IsUpdating();
  }

  void TTranslationProjectImpl::WriteHeader()
  {
    if (!MHeader->WriteToFile(MFile.get(), 0))
      Translation::OutOfDiskSpace();
  }

  void TTranslationProjectImpl::WriteStatus()
  {
    TTranslationProject::TFileStatus Status = TTranslationProject::UNMODIFIED;
    if (MInvalidCounter >= 1)
      Status = TTranslationProject::INVALID;
    else if (MUnsaved)
      Status = TTranslationProject::UNSAVED;
    else if (MModified)
      Status = TTranslationProject::MODIFIED;
    MHeader->Write_uint8(Translation::HEADER_STATUS, Status);
    MHeader->Write_uint64(Translation::HEADER_CHECK_SUM, 0);
    MCheckSum = 0;
    // The status reaches the disk before anything else is written.
    WriteHeader();
    MFile->Flush();
  }

  void TTranslationProjectImpl::IncInvalid()
  {
    if (++MInvalidCounter == 1)
      WriteStatus();
  }

  void TTranslationProjectImpl::DecInvalid()
  {
    VORLAIN_INVARIANT(MInvalidCounter>0, "Tried to call DecInvalid without matching call to IncInvalid.",
                      "TTranslationProjectImpl::DecInvalid");
    if (--MInvalidCounter == 0)
      WriteStatus();
  }

  TTranslationProjectImpl* TTranslationProjectImpl::GetTranslationProjectImpl()
  {
    return this;
  }

  const TTranslationProjectImpl* TTranslationProjectImpl::GetTranslationProjectImpl() const
  {
    return this;
  }

  void TTranslationProjectImpl::TextListChanged(TTextListImpl* List)
  {
    bool Found = false;
    for (TTextListInfo& Info : MTextLists)
      if ((*Info.TextList)->GetImpl() == List)
      {
        Info.Changed = true;
        Found = true;
        break;
      }
    VORLAIN_INVARIANT(Found, "Could not find the text list in the translation project.",
                      "TTranslationProjectImpl::TextListChanged");
    MTextListsChanged = true;
  }

  void TTranslationProjectImpl::MessageListChanged(TMessageListImpl* List)
  {
    bool Found = false;
    for (TMessageListInfo& Info : MMessageLists)
      if ((*Info.MessageList)->GetImpl() == List)
      {
        Info.Changed = true;
        Found = true;
        break;
      }
    VORLAIN_INVARIANT(Found, "Could not find the message list in the translation project.",
                      "TTranslationProjectImpl::MessageListChanged");
    MMessageListsChanged = true;
  }

  std::string TTranslationProjectImpl::GetIdentifier() const
  {
    return MIdentifier;
  }

  TUnicode TTranslationProjectImpl::GetLabel() const
  {
    return MLabel;
  }

  TUnicode TTranslationProjectImpl::GetComment() const
  {
    return MComment;
  }

  std::uint32_t TTranslationProjectImpl::GetVersion() const
  {
    return MVersion;
  }

  std::uint32_t TTranslationProjectImpl::GetBackVersion() const
  {
    return MBackVersion;
  }

  TUnicode TTranslationProjectImpl::GetTestFile() const
  {
    return MTestFile;
  }

  std::string TTranslationProjectImpl::GetDefaultLanguage() const
  {
    return MDefaultLanguage;
  }

  std::string TTranslationProjectImpl::GetTranslationLanguage() const
  {
    if (MType == TTranslationProject::TRANSLATORS_FILE)
      return GetLanguage(0);
    return GetDefaultLanguage();
  }

  int TTranslationProjectImpl::LanguageCount() const
  {
    return int(MLanguages.size());
  }

  std::string TTranslationProjectImpl::GetLanguage(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<LanguageCount(), IndexMessage(Index), "TTranslationProjectImpl::GetLanguage");
    return MLanguages[std::size_t(Index)];
  }

  bool TTranslationProjectImpl::IsLanguageSelected(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<LanguageCount(), IndexMessage(Index),
                      "TTranslationProjectImpl::IsLanguageSelected");
    return MDeselectedLanguages.count(ToUpper(GetLanguage(Index))) == 0;
  }

  int TTranslationProjectImpl::FormCount() const
  {
    return int(MForms.size());
  }

  Translation::TFormPointer TTranslationProjectImpl::GetForm(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<FormCount(), IndexMessage(Index), "TTranslationProjectImpl::GetForm");
    return *MForms[std::size_t(Index)].Form;
  }

  int TTranslationProjectImpl::TextListCount() const
  {
    return int(MTextLists.size());
  }

  Translation::TTextListPointer TTranslationProjectImpl::GetTextList(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<TextListCount(), IndexMessage(Index), "TTranslationProjectImpl::GetTextList");
    return *MTextLists[std::size_t(Index)].TextList;
  }

  int TTranslationProjectImpl::MessageListCount() const
  {
    return int(MMessageLists.size());
  }

  Translation::TMessageListPointer TTranslationProjectImpl::GetMessageList(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<MessageListCount(), IndexMessage(Index),
                      "TTranslationProjectImpl::GetMessageList");
    return *MMessageLists[std::size_t(Index)].MessageList;
  }
}
