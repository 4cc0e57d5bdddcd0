/*
 * Opens a project file, loads its items and keeps both until destruction. The constructor checks
 * the file, sets up the header and the address table over one exclusive handle, loads the records
 * and brings older formats up to date before it returns. The project owns its forms, text lists
 * and message lists, whose parts enter themselves in the shared registries through the item
 * context and leave them when destroyed. Items therefore have to go before the registries, and the
 * buffers before the file they point to.
 */
#include "Translation/Impl/TranslationProjectImpl.h"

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
#include "Translation/Impl/TextListImpl.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Utils/Tracker.h"

// The project object: opening and closing, the values and items it holds, the block services
// of its records and the registries it forwards to. Reading and writing the records is in
// ProjectRecords.cpp; saving, copying and the status bytes in ProjectSave.cpp.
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

    // Runs Read, which reads the file: every fault of the file's bytes, whichever part of the
    // library meets it, refuses the file instead of ending the program. A read that the system
    // refuses, and memory that runs out, are no fault of the bytes and pass on as they are:
    // every size read from the file is held to what the file can fill before it takes memory.
    template <typename TRead>
    void RefusingDamage(TRead Read)
    {
      try
      {
        Read();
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
        // A nonzero code means that the system refused the read, so the same exception travels on;
        // zero leaves the bytes of the file as the cause.
        if (Error.GetSystemError() != 0)
          throw;
        InvalidFile(Error.what());
      }
      catch (const std::length_error& Error)
      {
        // Standard containers raise length_error for a size beyond their maximum, for example when
        // a size of -1 becomes a huge std::size_t.
        InvalidFile(Error.what());
      }
    }

    std::string IndexMessage(int Index)
    {
      return "Index(" + ToString<int>(Index) + ") out of bounds.";
    }
  }

  // Wrong use, such as a missing file, a file open elsewhere or an incompatible version, breaks a
  // precondition, while damage in the file raises the invalid-file error. Up to the try block
  // nothing but the local File is held, so a failure there needs no cleaning up of items.
  TTranslationProjectImpl::TTranslationProjectImpl(TTranslationProject* Owner, const FileUtils::TFileName& FileName)
    : MOwner(Owner), MVersion(0), MBackVersion(0), MVersionCounting(false), MProjectInfoID(0), MFormListID(0),
      MPendingFormListID(0), MFormsChanged(false), MFormsPrepared(false), MTextListListID(0),
      MPendingTextListListID(0), MTextListsChanged(false), MTextListsPrepared(false), MMessageListListID(0),
      MPendingMessageListListID(0), MMessageListsChanged(false), MMessageListsPrepared(false), MImagesID(0),
      MItemContext(MRegistries), MModified(false), MUnsaved(false), MInvalidCounter(0),
      MDestroying(false), MType(TTranslationProject::TRANSLATION_PROJECT), MCheckSum(0),
      MHeaderUnwritten(false), MWriteFaultIsDiskFull(false), MWriteFaultUntold(false)
  {
    Tracker::TTracker Tracker(CONSTRUCTOR, __FILE__, __LINE__, FileName.GetFullPath());
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", CONSTRUCTOR);
    const std::string Path = FileName.GetFullPath();
    VORLAIN_INVARIANT(FileExists(FileName), "The file \"" + Path + "\" does not exists.", CONSTRUCTOR);
    // Asked before the exclusive open below, so that a file in use is reported with this message
    // and not as a failure of TFile.
    VORLAIN_INVARIANT(!IsTranslationProjectOpen(FileName), "The file \"" + Path + "\" is open in another program.",
                      CONSTRUCTOR);
    std::unique_ptr<FileUtils::TFile> File(
      new FileUtils::TFile(FileName, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE));
    // This check and the ones that follow read through the handle that Open takes over, so they
    // judge the very file that is loaded afterwards.
    VORLAIN_INVARIANT(IsTranslationProject(*File), "The file \"" + Path + "\" is not a translation project.",
                      CONSTRUCTOR);
    if (Translation::GetFileStatus(*File) == TTranslationProject::INVALID)
      InvalidFile("The translation project \"" + Path + "\" is corrupt. The file status flag was set to INVALID.");
    const int Version = Translation::GetTranslationProjectVersion(*File);
    VORLAIN_INVARIANT(CompatibleTranslationProjectVersion(*File),
                      "Incompatible version of translation project file format \"" + Path +
                        "\". Version=" + ToString<int>(Version) + ".",
                      CONSTRUCTOR);

    // A 200601 file is widened, loaded and upgraded; a 200602 file skips the widening; a 200603
    // file is just loaded.
    const bool Older = Version != Translation::FORMAT_VERSION_200603;
    try
    {
      RefusingDamage([&] { Open(std::move(File), Version); });
      // Writing the file is no reading of it: a full disk here is no fault of its bytes.
      if (Version == Translation::FORMAT_VERSION_200601)
        WidenHeader();
      // Items of the older formats carry no IDRefs; they are given new ones while they are read.
      if (Older)
        MRegistries.SetIDRefRequired(false);
      RefusingDamage([this] {
        // Set around Load alone: a duplicate IDRef met there refuses the file, while one
        // registered later breaks a precondition. A fault in Load leaves the flag set, but the
        // object is then given up as well.
        MRegistries.SetLoading(true);
        Load();
        MRegistries.SetLoading(false);
      });
      if (Older)
        Upgrade();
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
    VORLAIN_TRACK_NOTHROW("TTranslationProjectImpl::~TTranslationProjectImpl");
    // Close reports a failed save; a destructor can only swallow it (the file then says
    // UNSAVED, or INVALID when a write broke off), so neither a false result nor an exception
    // changes what happens next. A save that broke off earlier is left as it is, its file
    // saying INVALID (rule 6 of saving), and a damaged file is not written (rule 8).
    if (MUnsaved && MInvalidCounter == 0 && !IsDamaged())
    {
      try
      {
        static_cast<void>(Save());
      }
      catch (const std::exception&)
      {
      }
    }
    // Raised before the items go, so that anything their destructors call back into finds it set.
    MDestroying = true;
    // The items come first because they withdraw themselves from the registries while they are
    // destroyed. The address table and the header were built on the raw pointer from MFile, so the
    // file closes last.
    ReleaseItems();
    MImageCatalogue.reset();
    MAddressTable.reset();
    MHeader.reset();
    MFile.reset();
  }

  // Destroys the items in the order forms, text lists, message lists. Each Item is a heap object
  // that the project owns. While a loop runs, the entries already visited point to deleted
  // objects, so nothing that an item's destructor calls may walk the same list. Clearing the lists
  // makes a second call do nothing.
  void TTranslationProjectImpl::ReleaseItems()
  {
    for (TFormInfo& Info : MForms)
      delete Info.Item;
    MForms.clear();
    for (TTextListInfo& Info : MTextLists)
      delete Info.Item;
    MTextLists.clear();
    for (TMessageListInfo& Info : MMessageLists)
      delete Info.Item;
    MMessageLists.clear();
  }

  void TTranslationProjectImpl::Open(std::unique_ptr<FileUtils::TFile> File, int FormatVersion)
  {
    MFile = std::move(File);
    // The size has to match the version: a 200601 header is shorter, and reading it at the current
    // size would take in bytes that lie behind it.
    const int HeaderSize = FormatVersion == Translation::FORMAT_VERSION_200601 ? Translation::FILE_HEADER_SIZE_200601
                                                                               : Translation::FILE_HEADER_SIZE;
    MHeader.reset(new FileUtils::TDataBuffer(MFile.get(), 0, HeaderSize));
    // The header must be in place first, since it holds the address at which the table starts.
    MAddressTable.reset(
      new TAddressTable(MFile.get(), MHeader->Read_uint48(Translation::HEADER_ADDRESS_TABLE), HeaderSize));
  }

  // Makes room in the file before the header buffer grows, because a larger header written over
  // the old layout would run into the data behind it. Load follows, so at this point no items
  // exist yet.
  void TTranslationProjectImpl::WidenHeader()
  {
    BeginUpdate();
    if (!MAddressTable->ExpandFileHeader(Translation::FILE_HEADER_SIZE))
    {
      // Ends the update that BeginUpdate opened before the error leaves the method.
      CancelUpdate();
      Translation::OutOfDiskSpace();
    }
    // The new bytes read as no message lists. The file is a consistent 200602 file from here
    // on; only the upgrade, once the items carry their IDRefs, may call it 200603.
    MHeader->SetSize(Translation::FILE_HEADER_SIZE);
    MHeader->Write_uint32(Translation::HEADER_FORMAT_VERSION, Translation::FORMAT_VERSION_200602);
    EndUpdate();
  }

  void TTranslationProjectImpl::Upgrade()
  {
    // Every record is marked, not just the edited ones, because the IDRefs handed out during
    // loading exist only in memory so far.
    MarkAllChanged();
    if (!SaveRecords())
      Translation::OutOfDiskSpace();
    // Only now does every record hold the IDRefs that the current format requires.
    MHeader->Write_uint32(Translation::HEADER_FORMAT_VERSION, Translation::FORMAT_VERSION_200603);
    WriteHeader();
    // With the upgrade written, the project counts as unmodified, so opening an older file does
    // not by itself leave a change to be saved.
    MarkUnmodified();
  }

  // Items keep this address for their whole life, as TTextImpl does, so the project has to outlive
  // them.
  TItemContext* TTranslationProjectImpl::GetItemContext()
  {
    return &MItemContext;
  }

  const TItemContext* TTranslationProjectImpl::GetItemContext() const
  {
    return &MItemContext;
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
    // A translators file works on the first language of its list; if the list is empty,
    // GetLanguage(0) breaks its precondition.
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
    // Valid indices run from 0 to LanguageCount() - 1, so 0 to 2 for three languages. The test
    // must precede the cast below, which would turn -1 into a huge index.
    VORLAIN_INVARIANT(Index>=0&&Index<LanguageCount(), IndexMessage(Index), "TTranslationProjectImpl::GetLanguage");
    return MLanguages[std::size_t(Index)];
  }

  bool TTranslationProjectImpl::IsLanguageSelected(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<LanguageCount(), IndexMessage(Index),
                      "TTranslationProjectImpl::IsLanguageSelected");
    // The set holds the exceptions, so a language counts as selected unless it is listed. Its keys
    // must be upper case: for "de" the lookup is for "DE", and an entry "de" would never match.
    return MDeselectedLanguages.count(ToUpper(GetLanguage(Index))) == 0;
  }

  int TTranslationProjectImpl::FormCount() const
  {
    return int(MForms.size());
  }

  // The handle refers to a form that the project goes on owning; it does not keep the form alive
  // once ReleaseItems has run. GetTextList and GetMessageList work the same way.
  Translation::TFormPointer TTranslationProjectImpl::GetForm(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<FormCount(), IndexMessage(Index), "TTranslationProjectImpl::GetForm");
    return *MForms[std::size_t(Index)].Item;
  }

  int TTranslationProjectImpl::TextListCount() const
  {
    return int(MTextLists.size());
  }

  Translation::TTextListPointer TTranslationProjectImpl::GetTextList(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<TextListCount(), IndexMessage(Index), "TTranslationProjectImpl::GetTextList");
    return *MTextLists[std::size_t(Index)].Item;
  }

  int TTranslationProjectImpl::MessageListCount() const
  {
    return int(MMessageLists.size());
  }

  Translation::TMessageListPointer TTranslationProjectImpl::GetMessageList(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<MessageListCount(), IndexMessage(Index),
                      "TTranslationProjectImpl::GetMessageList");
    return *MMessageLists[std::size_t(Index)].Item;
  }

  FileUtils::TBlockInfo TTranslationProjectImpl::GetBlockInfo(int ID) const
  {
    return MAddressTable->GetBlockInfo(ID);
  }

  int TTranslationProjectImpl::AllocateDataBlock(int Size)
  {
    // Passes 0 where InsertDataBlock takes the ID of the block to go in front of, so the caller
    // names no position.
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

  // The project keeps ownership; the pointer is valid until the destructor resets MFile.
  FileUtils::TFile* TTranslationProjectImpl::GetFile() const
  {
    return MFile.get();
  }

  // Null as long as there is no catalogue, a case that ContainsImage allows for and other callers
  // have to test themselves.
  TImages* TTranslationProjectImpl::GetImages() const
  {
    return MImageCatalogue.get();
  }

  // Changes just the name that GetFileName reports; the open file and GetOpenFileName stay as they
  // are.
  void TTranslationProjectImpl::SetFileName(const FileUtils::TFileName& FileName)
  {
    MFileName = FileName;
  }

  FileUtils::TFileName TTranslationProjectImpl::GetFileName() const
  {
    // A name given through SetFileName wins; without one the project goes by the name of the file
    // it has open.
    if (!MFileName.IsEmpty())
      return MFileName;
    return GetOpenFileName();
  }

  FileUtils::TFileName TTranslationProjectImpl::GetOpenFileName() const
  {
    return MFile->GetFileName();
  }

  Platform::TFileIdentity TTranslationProjectImpl::GetOpenFileIdentity() const
  {
    return MFile->GetKnownIdentity();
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
    // Erasing through the project also brings the back version up to date. The destructor of a
    // text calls the registry directly, so taking items apart does not pass through here.
    UpdateBackVersion();
  }

  bool TTranslationProjectImpl::ContainsText(const std::string& ID) const
  {
    // The registry trims the ID and ignores case, so " ok1 " finds a text registered as "OK1".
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

  // Forms have no ID registry, so this walks the list and compares in upper case. Unlike
  // ContainsText it does not trim: " Main" becomes " MAIN" and misses a form called "Main".
  bool TTranslationProjectImpl::ContainsForm(const std::string& ID) const
  {
    const std::string Key = ToUpper(ID);
    for (const TFormInfo& Info : MForms)
      if (ToUpper((*Info.Item)->GetID()) == Key)
        return true;
    return false;
  }

  // True for a file in the current format; the constructor turns it off for older ones before
  // their items are read.
  bool TTranslationProjectImpl::IsIDRefRequired() const
  {
    return MRegistries.IsIDRefRequired();
  }

  bool TTranslationProjectImpl::IsIDRefUsed(int IDRef) const
  {
    return MRegistries.IsIDRefUsed(IDRef);
  }

  // Counts upward from 1 past numbers that are used, reserved or announced: with 1 and 2 taken,
  // the first call returns 3 and reserves it.
  int TTranslationProjectImpl::NewIDRef()
  {
    return MRegistries.NewIDRef();
  }

  // The item must already have its final IDRef, since the registry files the handle under that
  // number and asks for it again when the item is withdrawn.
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

  // Call this while the handle still reaches a living item, because the registry reads the IDRef
  // through it. Afterwards the number is free to be registered again.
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

  // The lookup covers a single kind: an IDRef that belongs to a text breaks the precondition here,
  // even though IsIDRefUsed returns true for it.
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

  // Tells whether this kind holds the number. If 7 is registered as a text, ContainsText(7) is
  // true and ContainsComponent(7) false; a number that NewIDRef has merely reserved is found in no
  // kind.
  bool TTranslationProjectImpl::ContainsComponent(int IDRef) const
  {
    return MRegistries.ContainsComponent(IDRef);
  }

  // The int overload asks for an IDRef, the string overload for a text ID; the two look in
  // separate registries.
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
    // Without a catalogue the answer is false for every ID, and the null test keeps the call
    // behind it from being made.
    return MImageCatalogue != nullptr && MImageCatalogue->Contains(ImageID);
  }
}
