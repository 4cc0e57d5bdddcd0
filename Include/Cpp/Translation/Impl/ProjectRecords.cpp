#include <limits>
#include <memory>
#include <set>

#include "Compression/Huffman.h"
#include "Conversion/Conversion.h"
#include "FileUtils/DataBuffer.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/Records.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/ProjectFileHeader.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"
#include "Utils/Progress.h"
#include "Xml/XMLParser.h"

// The records of a project file, read when the project is opened and written when it is
// saved: the ProjectInfo record, the screenshot catalogue, the three record lists (forms,
// project-level text lists and message lists) and the item records they name.
namespace TranslationImpl
{
  using Translation::InvalidFile;
  using Translation::TTranslationProject;

  namespace
  {
    template <typename TItem>
    using TInfos = std::vector<TTranslationProjectImpl::TRecordInfo<TItem>>;

    void CheckLanguageCode(const std::string& Code)
    {
      if (Code.size() != 2)
        InvalidFile("'" + Code + "' is an invalid language code.");
    }

    // The root elements of the item records of one record list, in list order; empty when the
    // records are read one by one as their items are made.
    typedef std::vector<std::unique_ptr<XML::TElement>> TRecordElements;

    // Reads the items of one record list in list order: each record becomes an item, which
    // is registered under its IDRef and kept with the bookkeeping of its record. Elements holds
    // the records read beforehand, or nothing.
    template <typename TImpl, typename TItem>
    void ReadItems(TTranslationProjectImpl& Project, const std::vector<int>& IDs, TRecordElements& Elements,
                   TInfos<TItem>& Infos, void (TTranslationProjectImpl::*Register)(Memory::TSafePointer<TItem>))
    {
      Infos.reserve(IDs.size());
      for (std::size_t i = 0; i < IDs.size(); ++i)
      {
        Progress::Pulse();
        const int ID = IDs[i];
        std::unique_ptr<XML::TElement> Element = Elements.empty() ? Project.ReadRecord(ID) : std::move(Elements[i]);
        // Each item takes its element over as soon as it is made; until it is in the vector a
        // local owner releases it again when the reading fails.
        std::unique_ptr<TImpl> Impl(new TImpl(&Project, std::move(Element)));
        std::unique_ptr<TItem> Item(new TItem(Impl.get()));
        Impl.release();
        std::unique_ptr<Memory::TSafePointer<TItem>> Handle(new Memory::TSafePointer<TItem>(Item.get()));
        Item.release();
        (Project.*Register)(*Handle);
        Infos.push_back({ID, 0, false, false, Handle.get(), std::string()});
        Handle.release();
      }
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
    template <typename TItem>
    bool PrepareItemRecords(TTranslationProjectImpl& Project, TInfos<TItem>& Infos)
    {
      for (auto& Info : Infos)
      {
        if (!Info.Changed)
          continue;
        Info.PendingID = Info.ID;
        Info.PendingData = CompressElement(*(*Info.Item)->GetImpl()->GetElement());
        Info.Prepared = true;
        Info.Changed = false;
        if (!PrepareRecord(Project, Info.PendingID, Info.PendingData))
          return false;
      }
      return true;
    }

    template <typename TItem>
    void UnprepareItemRecords(TInfos<TItem>& Infos)
    {
      for (auto& Info : Infos)
        if (Info.Prepared)
        {
          Info.Prepared = false;
          Info.Changed = true;
          Info.PendingID = Info.ID;
          Info.PendingData.clear();
        }
    }

    // The second phase for the changed records of one kind: Write puts a record's bytes into
    // its block. Returns the record IDs in list order.
    template <typename TItem, typename TWrite>
    std::vector<int> CommitItemRecords(TInfos<TItem>& Infos, TWrite Write)
    {
      for (auto& Info : Infos)
        if (Info.Prepared)
        {
          Write(Info.PendingID, Info.PendingData);
          Info.ID = Info.PendingID;
          Info.PendingData.clear();
          Info.Prepared = false;
        }
      std::vector<int> IDs;
      IDs.reserve(Infos.size());
      for (const auto& Info : Infos)
        IDs.push_back(Info.ID);
      return IDs;
    }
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
    // The record IDs of one record list, whose count and list ID the header holds.
    const auto ListRecord = [this](const char* Kind, int CountOffset, int ListOffset, int& ListID)
    {
      ListID = int(MHeader->Read_uint32(ListOffset));
      return ReadListRecord(Kind, MHeader->Read_uint16(CountOffset), ListID);
    };
    const std::vector<int> FormIDs =
      ListRecord("Form", Translation::HEADER_FORM_COUNT, Translation::HEADER_FORM_LIST, MFormListID);
    const std::vector<int> TextListIDs =
      ListRecord("TextList", Translation::HEADER_TEXT_LIST_COUNT, Translation::HEADER_TEXT_LIST_LIST, MTextListListID);
    const std::vector<int> MessageListIDs = ListRecord("MessageList", Translation::HEADER_MESSAGE_LIST_COUNT,
                                                       Translation::HEADER_MESSAGE_LIST_LIST, MMessageListListID);
    CheckRecordsUsedOnce(FormIDs, TextListIDs, MessageListIDs);

    // An item of the older formats without an IDRef draws a fresh one while it is read. So
    // that a fresh number never takes one that an item read later brings itself, every record
    // is read, and its IDRefs announced, before the first item is made. A current file brings
    // every IDRef, and each record is read only when its item is made.
    TRecordElements Forms, TextLists, MessageLists;
    if (!MRegistries.IsIDRefRequired())
    {
      const auto ReadAhead = [this](const std::vector<int>& IDs, TRecordElements& Elements)
      {
        Elements.reserve(IDs.size());
        for (const int ID : IDs)
        {
          Elements.push_back(ReadRecord(ID));
          MItemContext.SkipExplicitIDRefs(*Elements.back());
        }
      };
      ReadAhead(FormIDs, Forms);
      ReadAhead(TextListIDs, TextLists);
      ReadAhead(MessageListIDs, MessageLists);
    }
    ReadItems<TFormImpl>(*this, FormIDs, Forms, MForms, &TTranslationProjectImpl::AddFormPointer);
    ReadItems<TTextListImpl>(*this, TextListIDs, TextLists, MTextLists, &TTranslationProjectImpl::AddTextListPointer);
    ReadItems<TMessageListImpl>(*this, MessageListIDs, MessageLists, MMessageLists,
                                &TTranslationProjectImpl::AddMessageListPointer);
    // What the items did while they were read is what the file holds.
    MFormsChanged = MTextListsChanged = MMessageListsChanged = false;
    ValidateLinks();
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
    MItemContext.SetImages(MImageCatalogue.get());
  }

  void TTranslationProjectImpl::CheckRecordsUsedOnce(const std::vector<int>& FormIDs,
                                                    const std::vector<int>& TextListIDs,
                                                    const std::vector<int>& MessageListIDs) const
  {
    // A save rewrites a record in its own block: two owners of one block would overwrite
    // each other's bytes, and a picture read from a record's block would change with it.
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
    for (const std::vector<int>* IDs : {&FormIDs, &TextListIDs, &MessageListIDs})
      for (const int ID : *IDs)
        Use(ID);
    for (const int DataID : MImageCatalogue->GetDataIDs())
      if (Used.count(DataID) != 0)
        InvalidFile("DataID (" + ToString<int>(DataID) + ") names a block that holds a record.");
  }

  void TTranslationProjectImpl::ValidateLinks() const
  {
    const auto Refuse = [](const char* Kind, int Link)
    { InvalidFile(std::string("Invalid ") + Kind + " link. Link='" + ToString<int>(Link) + "'."); };
    const auto CheckTexts = [this, &Refuse](const Translation::TConstTextListPointer& List)
    {
      for (int i = 0; i < List->Count(); ++i)
      {
        const Translation::TConstTextPointer Text = List->Get(i);
        if (Text->HasLink() && !ContainsText(Text->GetLink()))
          Refuse("Text", Text->GetLink());
      }
    };
    const auto CheckMessages = [this, &Refuse](const Translation::TConstMessageListPointer& List)
    {
      for (int i = 0; i < List->Count(); ++i)
      {
        const Translation::TConstMessagePointer Message = List->Get(i);
        if (Message->HasTitleLink() && !ContainsMessage(Message->GetTitleLink()))
          Refuse("Message Title", Message->GetTitleLink());
        if (Message->HasMessageLink() && !ContainsMessage(Message->GetMessageLink()))
          Refuse("Message", Message->GetMessageLink());
      }
    };
    for (const TTextListInfo& Info : MTextLists)
      CheckTexts(*Info.Item);
    for (const TMessageListInfo& Info : MMessageLists)
      CheckMessages(*Info.Item);
    for (const TFormInfo& Info : MForms)
    {
      const Translation::TForm& Form = **Info.Item;
      for (int i = 0; i < Form.ComponentCount(); ++i)
      {
        const Translation::TConstComponentPointer Component = Form.GetComponent(i);
        if (Component->HasLink() && !ContainsComponent(Component->GetLink()))
          Refuse("Component", Component->GetLink());
      }
      for (int i = 0; i < Form.TextListCount(); ++i)
        CheckTexts(Form.GetTextList(i));
      for (int i = 0; i < Form.MessageListCount(); ++i)
        CheckMessages(Form.GetMessageList(i));
    }
  }

  std::unique_ptr<XML::TElement> TTranslationProjectImpl::ReadRecord(int ID)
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
    const std::unique_ptr<XML::TElement> Root = ReadRecord(MProjectInfoID);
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

  bool TTranslationProjectImpl::PrepareRecords()
  {
    // Each kind counts as prepared before its first block is sized, so that a cancel of the
    // update makes everything it reached changed again.
    const auto Prepare = [this](bool& Changed, bool& Prepared, auto& Infos, int Count, int ListID, int& PendingID)
    {
      if (!Changed)
        return true;
      Changed = false;
      Prepared = true;
      return PrepareItemRecords(*this, Infos) && PrepareListRecord(Count, ListID, PendingID);
    };
    return Prepare(MFormsChanged, MFormsPrepared, MForms, FormCount(), MFormListID, MPendingFormListID) &&
           Prepare(MTextListsChanged, MTextListsPrepared, MTextLists, TextListCount(), MTextListListID,
                   MPendingTextListListID) &&
           Prepare(MMessageListsChanged, MMessageListsPrepared, MMessageLists, MessageListCount(),
                   MMessageListListID, MPendingMessageListListID);
  }

  void TTranslationProjectImpl::UnprepareRecords()
  {
    const auto Unprepare = [](bool& Changed, bool& Prepared, auto& Infos)
    {
      UnprepareItemRecords(Infos);
      Changed = Changed || Prepared;
      Prepared = false;
    };
    Unprepare(MFormsChanged, MFormsPrepared, MForms);
    Unprepare(MTextListsChanged, MTextListsPrepared, MTextLists);
    Unprepare(MMessageListsChanged, MMessageListsPrepared, MMessageLists);
  }

  bool TTranslationProjectImpl::HasChangedRecords() const
  {
    return MFormsChanged || MTextListsChanged || MMessageListsChanged;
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

  void TTranslationProjectImpl::CommitRecords()
  {
    const auto Write = [this](int ID, const std::string& Data) { WriteRecord(ID, Data); };
    // A kind stays prepared until its list is written: a commit that broke off is taken up
    // again from the records it did not write.
    const auto Commit = [this, &Write](bool& Prepared, auto& Infos, int PendingID, int& ListID, int CountOffset)
    {
      if (!Prepared)
        return;
      CommitListRecord(CommitItemRecords(Infos, Write), PendingID, CountOffset);
      ListID = PendingID;
      Prepared = false;
    };
    Commit(MFormsPrepared, MForms, MPendingFormListID, MFormListID, Translation::HEADER_FORM_COUNT);
    Commit(MTextListsPrepared, MTextLists, MPendingTextListListID, MTextListListID,
           Translation::HEADER_TEXT_LIST_COUNT);
    Commit(MMessageListsPrepared, MMessageLists, MPendingMessageListListID, MMessageListListID,
           Translation::HEADER_MESSAGE_LIST_COUNT);
  }

  void TTranslationProjectImpl::WriteRecord(int ID, const std::string& Data)
  {
    // The space was reserved in phase 1; a write that fails all the same leaves the file
    // INVALID, which is what it then is.
    if (!MFile->Write(GetBlockInfo(ID).GetPosition(), Data))
      Translation::WriteFailed(MFile->GetFileName());
  }

  void TTranslationProjectImpl::CommitListRecord(const std::vector<int>& IDs, int PendingListID, int CountOffset)
  {
    if (PendingListID > 0)
    {
      FileUtils::TDataBuffer List(4 * int(IDs.size()));
      for (std::size_t i = 0; i < IDs.size(); ++i)
        List.Write_uint32(4 * int(i), IDs[i]);
      if (!List.WriteToFile(MFile.get(), GetBlockInfo(PendingListID).GetPosition()))
        Translation::WriteFailed(MFile->GetFileName());
    }
    // The count is a uint16 on disk: the list ID written after it covers its upper half.
    MHeader->Write_uint32(CountOffset, std::int64_t(IDs.size()));
    MHeader->Write_uint32(CountOffset + 2, PendingListID);
    WriteHeader();
  }
}
