#include "Translation/Impl/TranslationProjectImpl.h"

#include <limits>
#include <new>
#include <stdexcept>

#include "Compression/Huffman.h"
#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "FileUtils/BlockManager.h"
#include "FileUtils/FileUtils.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Form.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/Records.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Utils/Tracker.h"
#include "Xml/XMLParser.h"

namespace TranslationImpl
{
  using FileUtils::FileExists;
  using FileUtils::PathExists;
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

    void CheckLanguageCode(const std::string& Code)
    {
      if (Code.size() != 2)
        InvalidFile("'" + Code + "' is an invalid language code.");
    }

    // Copies of a file are made through one buffer of this size.
    const std::int64_t COPY_CHUNK_SIZE = 2097152;

    // The implementation of the item that an info keeps its record for.
    TFormImpl* ImplOf(const TTranslationProjectImpl::TFormInfo& Info)
    {
      return (*Info.Form)->GetImpl();
    }

    TTextListImpl* ImplOf(const TTranslationProjectImpl::TTextListInfo& Info)
    {
      return (*Info.TextList)->GetImpl();
    }

    TMessageListImpl* ImplOf(const TTranslationProjectImpl::TMessageListInfo& Info)
    {
      return (*Info.MessageList)->GetImpl();
    }

    // Flags the record of Impl for the next save; false when no info holds Impl.
    template <typename TInfo, typename TImpl>
    bool MarkChanged(std::vector<TInfo>& Infos, const TImpl* Impl)
    {
      for (TInfo& Info : Infos)
        if (ImplOf(Info) == Impl)
        {
          Info.Changed = true;
          return true;
        }
      return false;
    }

    // The first phase of a save for one changed record: its block (the record's own, or a new
    // one when it has none yet) gets the size of the new bytes. False when the file cannot grow.
    bool PrepareRecord(TTranslationProjectImpl& Project, int& PendingID, const std::string& Data)
    {
      // No block can hold more.
      if (Data.size() > std::size_t(std::numeric_limits<int>::max()))
        return false;
      if (PendingID > 0)
        return Project.ChangeBlockSize(PendingID, int(Data.size()));
      PendingID = Project.AllocateDataBlock(int(Data.size()));
      return PendingID >= 1;
    }

    // The first phase of a save for the changed records of one kind.
    template <typename TInfo>
    bool PrepareRecords(TTranslationProjectImpl& Project, std::vector<TInfo>& Infos)
    {
      for (TInfo& Info : Infos)
      {
        if (!Info.Changed)
          continue;
        Info.PendingID = Info.ID;
        Info.PendingData = CompressElement(*ImplOf(Info)->GetElement());
        if (!PrepareRecord(Project, Info.PendingID, Info.PendingData))
          return false;
      }
      return true;
    }

    // The second phase for the changed records of one kind: Write puts a record's bytes into
    // its block. Returns the record IDs in list order.
    template <typename TInfo, typename TWrite>
    std::vector<int> CommitRecords(std::vector<TInfo>& Infos, TWrite Write)
    {
      for (TInfo& Info : Infos)
        if (Info.Changed)
        {
          Write(Info.PendingID, Info.PendingData);
          Info.ID = Info.PendingID;
          Info.PendingData.clear();
          Info.Changed = false;
        }
      std::vector<int> IDs;
      IDs.reserve(Infos.size());
      for (const TInfo& Info : Infos)
        IDs.push_back(Info.ID);
      return IDs;
    }
  }

  TTranslationProjectImpl::TTranslationProjectImpl(TTranslationProject* Owner, const FileUtils::TFileName& FileName)
    : MOwner(Owner), MVersion(0), MBackVersion(0), MVersionCounting(false), MProjectInfoID(0), MFormListID(0),
      MPendingFormListID(0), MFormsChanged(false), MTextListListID(0), MPendingTextListListID(0),
      MTextListsChanged(false), MMessageListListID(0), MPendingMessageListListID(0), MMessageListsChanged(false),
      MImagesID(0), MModified(false), MUnsaved(false), MInvalidCounter(0), MDestroying(false),
      MType(TTranslationProject::TRANSLATION_PROJECT), MCheckSum(0)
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

    try
    {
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
    catch (...)
    {
      // No destructor runs for a constructor that fails: the items loaded so far unregister
      // and go while the registries, the header and the file still exist.
      MDestroying = true;
      ReleaseItems();
      throw;
    }
  }

  TTranslationProjectImpl::~TTranslationProjectImpl()
  {
    VORLAIN_TRACK("TTranslationProjectImpl::~TTranslationProjectImpl");
    // Close reports a failed save; a destructor can only swallow it (the file then says
    // UNSAVED, or INVALID when a write broke off). A file whose write broke off earlier keeps
    // its INVALID status and is not written again.
    if (MUnsaved && MInvalidCounter == 0)
    {
      try
      {
        Save();
      }
      catch (const std::exception&)
      {
      }
    }
    MDestroying = true;
    ReleaseItems();
    MImageCatalogue.reset();
    MAddressTable.reset();
    MHeader.reset();
    MFile.reset();
  }

  void TTranslationProjectImpl::Close()
  {
    if (!Save())
      Translation::OutOfDiskSpace();
  }

  void TTranslationProjectImpl::ReleaseItems()
  {
    for (TFormInfo& Info : MForms)
      delete Info.Form;
    MForms.clear();
    for (TTextListInfo& Info : MTextLists)
      delete Info.TextList;
    MTextLists.clear();
    for (TMessageListInfo& Info : MMessageLists)
      delete Info.MessageList;
    MMessageLists.clear();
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
      MRegistries.SetIDRefRequired(false);
    MRegistries.SetLoading(true);
    Load();
    MRegistries.SetLoading(false);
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
    ReadImages();
    ReadForms();
    ReadTextLists();
    ReadMessageLists();
    CheckRecordsUsedOnce();
  }

  void TTranslationProjectImpl::ReadImages()
  {
    MImagesID = int(MHeader->Read_uint32(Translation::HEADER_IMAGES_ID));
    if (MImagesID == 0)
      MImageCatalogue.reset(new TImages(this));
    else
    {
      MImageCatalogue.reset(new TImages(this, ReadRecord(MImagesID)));
      MImageCatalogue->CheckDataBlocks(*MAddressTable);
    }
  }

  void TTranslationProjectImpl::ReadForms()
  {
    MFormListID = int(MHeader->Read_uint32(Translation::HEADER_FORM_LIST));
    for (const int ID : ReadListRecord("Form", MHeader->Read_uint16(Translation::HEADER_FORM_COUNT), MFormListID))
    {
      // Each item takes its element over as soon as it is made; until it is in the vector a
      // local owner releases it again when the reading fails.
      std::unique_ptr<TFormImpl> Impl(new TFormImpl(this, ReadRecord(ID)));
      std::unique_ptr<Translation::TForm> Form(new Translation::TForm(Impl.get()));
      Impl.release();
      std::unique_ptr<Translation::TFormPointer> Handle(new Translation::TFormPointer(Form.get()));
      Form.release();
      AddFormPointer(*Handle);
      MForms.push_back(TFormInfo{ID, 0, false, Handle.get(), std::string()});
      Handle.release();
    }
    MFormsChanged = false;
  }

  void TTranslationProjectImpl::ReadTextLists()
  {
    MTextListListID = int(MHeader->Read_uint32(Translation::HEADER_TEXT_LIST_LIST));
    for (const int ID :
         ReadListRecord("TextList", MHeader->Read_uint16(Translation::HEADER_TEXT_LIST_COUNT), MTextListListID))
    {
      std::unique_ptr<TTextListImpl> Impl(new TTextListImpl(this, ReadRecord(ID)));
      std::unique_ptr<Translation::TTextList> List(new Translation::TTextList(Impl.get()));
      Impl.release();
      std::unique_ptr<Translation::TTextListPointer> Handle(new Translation::TTextListPointer(List.get()));
      List.release();
      AddTextListPointer(*Handle);
      MTextLists.push_back(TTextListInfo{ID, 0, false, Handle.get(), std::string()});
      Handle.release();
    }
    MTextListsChanged = false;
  }

  void TTranslationProjectImpl::ReadMessageLists()
  {
    MMessageListListID = int(MHeader->Read_uint32(Translation::HEADER_MESSAGE_LIST_LIST));
    for (const int ID : ReadListRecord("MessageList", MHeader->Read_uint16(Translation::HEADER_MESSAGE_LIST_COUNT),
                                       MMessageListListID))
    {
      std::unique_ptr<TMessageListImpl> Impl(new TMessageListImpl(this, ReadRecord(ID)));
      std::unique_ptr<Translation::TMessageList> List(new Translation::TMessageList(Impl.get()));
      Impl.release();
      std::unique_ptr<Translation::TMessageListPointer> Handle(new Translation::TMessageListPointer(List.get()));
      List.release();
      AddMessageListPointer(*Handle);
      MMessageLists.push_back(TMessageListInfo{ID, 0, false, Handle.get(), std::string()});
      Handle.release();
    }
    MMessageListsChanged = false;
  }

  void TTranslationProjectImpl::CheckRecordsUsedOnce() const
  {
    // A save rewrites a record in its own block: two owners of one block would overwrite
    // each other's bytes.
    std::set<int> Used;
    const auto Use = [&Used](int ID)
    {
      if (ID != 0 && !Used.insert(ID).second)
        InvalidFile("The record with ID=" + ToString<int>(ID) + " is used more than once.");
    };
    Use(MProjectInfoID);
    Use(MImagesID);
    Use(MFormListID);
    Use(MTextListListID);
    Use(MMessageListListID);
    for (const TFormInfo& Info : MForms)
      Use(Info.ID);
    for (const TTextListInfo& Info : MTextLists)
      Use(Info.ID);
    for (const TMessageListInfo& Info : MMessageLists)
      Use(Info.ID);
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

  TImages* TTranslationProjectImpl::GetImages() const
  {
    return MImageCatalogue.get();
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

  void TTranslationProjectImpl::FormChanged(TFormImpl* Form)
  {
    const bool Found = MarkChanged(MForms, Form);
    VORLAIN_INVARIANT(Found, "Could not find the form in the translation project.",
                      "TTranslationProjectImpl::FormChanged");
    MFormsChanged = true;
    SetUnsaved();
  }

  void TTranslationProjectImpl::TextListChanged(TTextListImpl* List)
  {
    const bool Found = MarkChanged(MTextLists, List);
    VORLAIN_INVARIANT(Found, "Could not find the text list in the translation project.",
                      "TTranslationProjectImpl::TextListChanged");
    MTextListsChanged = true;
    SetUnsaved();
  }

  void TTranslationProjectImpl::MessageListChanged(TMessageListImpl* List)
  {
    const bool Found = MarkChanged(MMessageLists, List);
    VORLAIN_INVARIANT(Found, "Could not find the message list in the translation project.",
                      "TTranslationProjectImpl::MessageListChanged");
    MMessageListsChanged = true;
    SetUnsaved();
  }

  bool TTranslationProjectImpl::IsModified() const
  {
    return MModified;
  }

  void TTranslationProjectImpl::SetUnsaved()
  {
    const bool First = !MUnsaved;
    MModified = true;
    MUnsaved = true;
    if (First)
    {
      WriteStatus();
      // One step per save cycle in which something changes.
      if (MVersionCounting)
        SetVersion(GetVersion() + 1);
    }
    ClearCheckSum();
  }

  void TTranslationProjectImpl::SetModified()
  {
    const bool First = !MModified;
    MModified = true;
    if (First)
      WriteStatus();
    ClearCheckSum();
  }

  void TTranslationProjectImpl::ClearCheckSum()
  {
    // A stored sum is valid only until the next change.
    if (MCheckSum == 0)
      return;
    MHeader->Write_uint64(Translation::HEADER_CHECK_SUM, 0);
    WriteHeader();
    MCheckSum = 0;
  }

  void TTranslationProjectImpl::UpdateBackVersion()
  {
    // Items that unregister while a file is refused or the project goes leave the file alone.
    if (MVersionCounting && !MRegistries.IsLoading() && !MDestroying)
      SetBackVersion(GetVersion());
  }

  void TTranslationProjectImpl::SetVersion(std::uint32_t Version)
  {
    if (Version == MVersion)
      return;
    MVersion = Version;
    MHeader->Write_uint32(Translation::HEADER_VERSION, Version);
    WriteHeader();
    SetModified();
  }

  void TTranslationProjectImpl::SetBackVersion(std::uint32_t BackVersion)
  {
    if (BackVersion == MBackVersion)
      return;
    MBackVersion = BackVersion;
    MHeader->Write_uint32(Translation::HEADER_BACK_VERSION, BackVersion);
    WriteHeader();
    SetModified();
  }

  bool TTranslationProjectImpl::Save()
  {
    VORLAIN_TRACK("TTranslationProjectImpl::Save");
    if (!MUnsaved)
      return true;

    // Phase 1 sizes every block that receives new bytes and writes nothing into them, so
    // cancelling the update restores the file whatever stops it.
    BeginUpdate();
    bool Prepared = false;
    try
    {
      Prepared =
        (!MFormsChanged ||
         (PrepareRecords(*this, MForms) && PrepareListRecord(FormCount(), MFormListID, MPendingFormListID))) &&
        (!MTextListsChanged || (PrepareRecords(*this, MTextLists) &&
                                PrepareListRecord(TextListCount(), MTextListListID, MPendingTextListListID))) &&
        (!MMessageListsChanged ||
         (PrepareRecords(*this, MMessageLists) &&
          PrepareListRecord(MessageListCount(), MMessageListListID, MPendingMessageListListID)));
      if (Prepared)
        MAddressTable->EraseDeletedBlocks();
    }
    catch (...)
    {
      CancelUpdate();
      throw;
    }
    if (!Prepared)
    {
      CancelUpdate();
      return false;
    }
    // The moved and resized blocks hold stale bytes until phase 2 has written them: the file
    // stays INVALID in between.
    IncInvalid();
    EndUpdate();

    // Phase 2 writes into the space reserved above.
    const auto Write = [this](int ID, const std::string& Data) { WriteRecord(ID, Data); };
    if (MFormsChanged)
    {
      CommitListRecord(CommitRecords(MForms, Write), MPendingFormListID, Translation::HEADER_FORM_COUNT);
      MFormListID = MPendingFormListID;
      MFormsChanged = false;
    }
    if (MTextListsChanged)
    {
      CommitListRecord(CommitRecords(MTextLists, Write), MPendingTextListListID,
                       Translation::HEADER_TEXT_LIST_COUNT);
      MTextListListID = MPendingTextListListID;
      MTextListsChanged = false;
    }
    if (MMessageListsChanged)
    {
      CommitListRecord(CommitRecords(MMessageLists, Write), MPendingMessageListListID,
                       Translation::HEADER_MESSAGE_LIST_COUNT);
      MMessageListListID = MPendingMessageListListID;
      MMessageListsChanged = false;
    }
    MUnsaved = false;
    DecInvalid();
    return true;
  }

  bool TTranslationProjectImpl::PrepareListRecord(int Count, int ListID, int& PendingListID)
  {
    PendingListID = ListID;
    const int Size = 4 * Count;
    if (Size > 0)
    {
      if (PendingListID > 0)
        return ChangeBlockSize(PendingListID, Size);
      PendingListID = AllocateDataBlock(Size);
      return PendingListID >= 1;
    }
    if (PendingListID > 0)
    {
      EraseDataBlock(PendingListID);
      PendingListID = 0;
    }
    return true;
  }

  void TTranslationProjectImpl::WriteRecord(int ID, const std::string& Data)
  {
    // The space was reserved in phase 1; a write that fails all the same leaves the file
    // INVALID, which is what it then is.
    if (!MFile->Write(GetBlockInfo(ID).GetPosition(), Data))
      Translation::OutOfDiskSpace();
  }

  void TTranslationProjectImpl::CommitListRecord(const std::vector<int>& IDs, int PendingListID, int CountOffset)
  {
    if (PendingListID > 0)
    {
      FileUtils::TDataBuffer List(4 * int(IDs.size()));
      for (std::size_t i = 0; i < IDs.size(); ++i)
        List.Write_uint32(4 * int(i), IDs[i]);
      if (!List.WriteToFile(MFile.get(), GetBlockInfo(PendingListID).GetPosition()))
        Translation::OutOfDiskSpace();
    }
    // The count is a uint16 on disk: the list ID written after it covers its upper half.
    MHeader->Write_uint32(CountOffset, std::int64_t(IDs.size()));
    MHeader->Write_uint32(CountOffset + 2, PendingListID);
    WriteHeader();
  }

  void TTranslationProjectImpl::ClearModified()
  {
    VORLAIN_INVARIANT(MInvalidCounter==0, "Cannot call ClearModified when InvalidCounter>0.",
                      "TTranslationProjectImpl::ClearModified");
    VORLAIN_INVARIANT(!MUnsaved, "Cannot call ClearModified before unsaved data has been saved.",
                      "TTranslationProjectImpl::ClearModified");
    MModified = false;
    WriteStatus();
  }

  void TTranslationProjectImpl::CreateCheckSum()
  {
    VORLAIN_INVARIANT(!MUnsaved, "Cannot call CreateCheckSum before unsaved data has been saved.",
                      "TTranslationProjectImpl::CreateCheckSum");
    MCheckSum = Translation::CalculateCheckSum(*MFile, Translation::CHECK_SUM_OFFSET);
    MHeader->Write_uint64(Translation::HEADER_CHECK_SUM, MCheckSum);
    WriteHeader();
  }

  bool TTranslationProjectImpl::Copy(const FileUtils::TFileName& FileName)
  {
    VORLAIN_TRACK("TTranslationProjectImpl::Copy");
    VORLAIN_INVARIANT(!FileExists(FileName), "The file \"" + FileName.GetFullPath() + "\" already exists.",
                      "TTranslationProjectImpl::Copy");
    VORLAIN_INVARIANT(PathExists(FileName), "The path \"" + FileName.GetDirectory() + "\" doesn't exists.",
                      "TTranslationProjectImpl::Copy");
    if (!Save())
      return false;
    EraseDeletedBlocks();
    CreateCheckSum();

    const std::int64_t Size = MFile->GetSize();
    bool Copied = false;
    {
      FileUtils::TFile Target(FileName, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE);
      if (Target.SetSize(Size))
      {
        std::vector<char> Buffer(std::size_t(std::min(Size, COPY_CHUNK_SIZE)));
        MFile->SetPosition(0);
        Copied = true;
        for (std::int64_t Done = 0; Copied && Done < Size;)
        {
          const std::int64_t n = std::min(Size - Done, COPY_CHUNK_SIZE);
          MFile->Read(Buffer.data(), n);
          Copied = Target.Write(Buffer.data(), n);
          Done += n;
        }
        // The caller renames the copy over the user's file next.
        if (Copied)
          Target.Sync();
      }
      Target.Close();
    }
    if (!Copied)
      FileUtils::DeleteFile(FileName);
    return Copied;
  }

  void TTranslationProjectImpl::SetFileName(const FileUtils::TFileName& FileName)
  {
    MFileName = FileName;
  }

  FileUtils::TFileName TTranslationProjectImpl::GetFileName() const
  {
    if (!MFileName.IsEmpty())
      return MFileName;
    return GetOpenFileName();
  }

  FileUtils::TFileName TTranslationProjectImpl::GetOpenFileName() const
  {
    return MFile->GetFileName();
  }

  TProjectRegistries& TTranslationProjectImpl::GetRegistries()
  {
    return MRegistries;
  }

  const TProjectRegistries& TTranslationProjectImpl::GetRegistries() const
  {
    return MRegistries;
  }

  void TTranslationProjectImpl::AddTextID(const std::string& ID)
  {
    MRegistries.AddTextID(ID);
  }

  void TTranslationProjectImpl::EraseTextID(const std::string& ID)
  {
    MRegistries.EraseTextID(ID);
    UpdateBackVersion();
  }

  bool TTranslationProjectImpl::ContainsText(const std::string& ID) const
  {
    return MRegistries.ContainsText(ID);
  }

  void TTranslationProjectImpl::AddMessageID(const std::string& ID)
  {
    MRegistries.AddMessageID(ID);
  }

  void TTranslationProjectImpl::EraseMessageID(const std::string& ID)
  {
    MRegistries.EraseMessageID(ID);
    UpdateBackVersion();
  }

  bool TTranslationProjectImpl::ContainsMessage(const std::string& ID) const
  {
    return MRegistries.ContainsMessage(ID);
  }

  bool TTranslationProjectImpl::ContainsForm(const std::string& ID) const
  {
    const std::string Key = ToUpper(ID);
    for (const TFormInfo& Info : MForms)
      if (ToUpper((*Info.Form)->GetID()) == Key)
        return true;
    return false;
  }

  bool TTranslationProjectImpl::IsIDRefRequired() const
  {
    return MRegistries.IsIDRefRequired();
  }

  bool TTranslationProjectImpl::IsIDRefUsed(int IDRef) const
  {
    return MRegistries.IsIDRefUsed(IDRef);
  }

  int TTranslationProjectImpl::NewIDRef()
  {
    return MRegistries.NewIDRef();
  }

  void TTranslationProjectImpl::AddFormPointer(Translation::TFormPointer Form)
  {
    MRegistries.AddFormPointer(Form);
  }

  void TTranslationProjectImpl::AddTextListPointer(Translation::TTextListPointer TextList)
  {
    MRegistries.AddTextListPointer(TextList);
  }

  void TTranslationProjectImpl::AddMessageListPointer(Translation::TMessageListPointer MessageList)
  {
    MRegistries.AddMessageListPointer(MessageList);
  }

  void TTranslationProjectImpl::AddComponentPointer(Translation::TComponentPointer Component)
  {
    MRegistries.AddComponentPointer(Component);
  }

  void TTranslationProjectImpl::AddTextPointer(Translation::TTextPointer Text)
  {
    MRegistries.AddTextPointer(Text);
  }

  void TTranslationProjectImpl::AddMessagePointer(Translation::TMessagePointer Message)
  {
    MRegistries.AddMessagePointer(Message);
  }

  void TTranslationProjectImpl::AddImageListPointer(Translation::TImageListPointer ImageList)
  {
    MRegistries.AddImageListPointer(ImageList);
  }

  void TTranslationProjectImpl::EraseTextListPointer(Translation::TTextListPointer TextList)
  {
    MRegistries.EraseTextListPointer(TextList);
  }

  void TTranslationProjectImpl::EraseMessageListPointer(Translation::TMessageListPointer MessageList)
  {
    MRegistries.EraseMessageListPointer(MessageList);
  }

  void TTranslationProjectImpl::EraseComponentPointer(Translation::TComponentPointer Component)
  {
    MRegistries.EraseComponentPointer(Component);
  }

  void TTranslationProjectImpl::EraseTextPointer(Translation::TTextPointer Text)
  {
    MRegistries.EraseTextPointer(Text);
  }

  void TTranslationProjectImpl::EraseMessagePointer(Translation::TMessagePointer Message)
  {
    MRegistries.EraseMessagePointer(Message);
  }

  void TTranslationProjectImpl::EraseImageListPointer(Translation::TImageListPointer ImageList)
  {
    MRegistries.EraseImageListPointer(ImageList);
  }

  Translation::TFormPointer TTranslationProjectImpl::GetFormFromIDRef(int IDRef) const
  {
    return MRegistries.GetFormFromIDRef(IDRef);
  }

  Translation::TTextListPointer TTranslationProjectImpl::GetTextListFromIDRef(int IDRef) const
  {
    return MRegistries.GetTextListFromIDRef(IDRef);
  }

  Translation::TMessageListPointer TTranslationProjectImpl::GetMessageListFromIDRef(int IDRef) const
  {
    return MRegistries.GetMessageListFromIDRef(IDRef);
  }

  Translation::TComponentPointer TTranslationProjectImpl::GetComponentFromIDRef(int IDRef) const
  {
    return MRegistries.GetComponentFromIDRef(IDRef);
  }

  Translation::TTextPointer TTranslationProjectImpl::GetTextFromIDRef(int IDRef) const
  {
    return MRegistries.GetTextFromIDRef(IDRef);
  }

  Translation::TMessagePointer TTranslationProjectImpl::GetMessageFromIDRef(int IDRef) const
  {
    return MRegistries.GetMessageFromIDRef(IDRef);
  }

  bool TTranslationProjectImpl::ContainsComponent(int IDRef) const
  {
    return MRegistries.ContainsComponent(IDRef);
  }

  bool TTranslationProjectImpl::ContainsText(int IDRef) const
  {
    return MRegistries.ContainsText(IDRef);
  }

  bool TTranslationProjectImpl::ContainsMessage(int IDRef) const
  {
    return MRegistries.ContainsMessage(IDRef);
  }

  bool TTranslationProjectImpl::ContainsImage(int ImageID) const
  {
    return MImageCatalogue != nullptr && MImageCatalogue->Contains(ImageID);
  }
}
