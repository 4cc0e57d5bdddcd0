#ifndef VORLAIN_TRANSLATION_IMPL_TRANSLATIONPROJECTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_TRANSLATIONPROJECTIMPL_H

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileUtils/DataBuffer.h"
#include "FileUtils/File.h"
#include "FileUtils/FileName.h"
#include "StringUtils/Unicode.h"
#include "Translation/Impl/AddressTable.h"
#include "Translation/Impl/FormManager.h"
#include "Translation/Impl/Images.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/MessageListManager.h"
#include "Translation/Impl/Registries.h"
#include "Translation/Impl/TextListManager.h"
#include "Translation/ItemPointers.h"
#include "Translation/TranslationProject.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TFormImpl;

  // One open project file: opened for reading and writing without sharing by the constructor
  // and kept open until the destructor. It holds the header block, the address table, the
  // values of the header and of the ProjectInfo record, the screenshot catalogue, the
  // project's forms and lists with the bookkeeping of their records, the registries of IDs
  // and IDRefs, and the change state.
  class TTranslationProjectImpl : public TCopyProtected,
                                  public TFormManager,
                                  public TTextListManager,
                                  public TMessageListManager
  {
  public:
    // Bookkeeping of one form or project-level list and its record.
    template <typename TItem>
    struct TRecordInfo
    {
      int ID;
      int PendingID;
      // Edited since its record was last prepared for a save.
      bool Changed;
      // Given its block (PendingID) and its bytes (PendingData) by the first phase of a save
      // whose second phase has not written them yet.
      bool Prepared;
      Memory::TSafePointer<TItem>* Item;
      std::string PendingData;
    };

    typedef TRecordInfo<Translation::TForm> TFormInfo;
    typedef TRecordInfo<Translation::TTextList> TTextListInfo;
    typedef TRecordInfo<Translation::TMessageList> TMessageListInfo;

    // Opens and reads the existing project file FileName. Every fault that damaged bytes can
    // cause while the file is read is raised as Translation::EInvalidFile.
    TTranslationProjectImpl(Translation::TTranslationProject* Owner, const FileUtils::TFileName& FileName);
    // Saves what is still pending, swallowing a failure (Close reports it), then releases the
    // items, the catalogue, the table, the header and the file, in this order. Never throws.
    ~TTranslationProjectImpl() override;

    // Saves the pending changes; Translation::EOutOfDiskSpace when there is no room for them.
    // Called before the project is let go, so that the destructor has nothing left to save.
    // A damaged project is left as it is.
    void Close();

    // The context through which the items reach the registries and the image catalogue.
    TItemContext* GetItemContext() override;
    const TItemContext* GetItemContext() const override;

    // Change callbacks of the items: the item's record is rewritten at the next save.
    void FormChanged(TFormImpl* Form) override;
    void TextListChanged(TTextListImpl* List) override;
    void MessageListChanged(TMessageListImpl* List) override;

    std::string GetIdentifier() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    // Both are unsigned 32-bit on disk and are kept so, whatever the file holds.
    std::uint32_t GetVersion() const;
    std::uint32_t GetBackVersion() const;
    // As stored in the file: a path below the local application-data folder, to be joined
    // to it only through FileUtils::JoinRelativeBelow.
    TUnicode GetTestFile() const;
    std::string GetDefaultLanguage() const;
    // The first Lang code of a translator's file, spelled as in the file; the default
    // language for any other file.
    std::string GetTranslationLanguage() const;
    int LanguageCount() const;
    std::string GetLanguage(int Index) const;
    bool IsLanguageSelected(int Index) const;
    int FormCount() const;
    Translation::TFormPointer GetForm(int Index) const;
    int TextListCount() const;
    Translation::TTextListPointer GetTextList(int Index) const;
    int MessageListCount() const;
    Translation::TMessageListPointer GetMessageList(int Index) const;

    // The root element of the XML record ID.
    std::unique_ptr<XML::TElement> ReadRecord(int ID);
    void ReadProjectInfo();
    // The record IDs of a list record of kind Kind ("Form", "TextList" or "MessageList"),
    // after the checks of its count and block; empty when Count and ListID are both 0.
    std::vector<int> ReadListRecord(const std::string& Kind, int Count, int ListID);

    // Block services of the records; the data operations need an open update.
    FileUtils::TBlockInfo GetBlockInfo(int ID) const;
    // A new block just before the address table; < 1 when the file cannot grow.
    [[nodiscard]] int AllocateDataBlock(int Size);
    [[nodiscard]] int InsertDataBlock(int BeforeID, int Size);
    void EraseDataBlock(int ID);
    [[nodiscard]] bool ChangeBlockSize(int ID, int Size);
    // Erases the blocks that the table as read flagged as deleted, in an update of its own
    // unless one is open.
    void EraseDeletedBlocks();
    FileUtils::TFile* GetFile() const;
    TImages* GetImages() const;

    // One update of the address table, framed by status writes: the file says INVALID while
    // blocks move. EndUpdate stores the table's position and the file's size in the header.
    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();
    bool IsUpdating() const;

    // Change state, mirrored in the status byte of the file.
    bool IsModified() const;
    void SetUnsaved();
    void SetModified();
    void UpdateBackVersion();
    void SetVersion(std::uint32_t Version);
    void SetBackVersion(std::uint32_t BackVersion);

    // Writes the pending records in two phases: every block that receives new bytes is sized
    // in one update first, which is cancelled as a whole when the file cannot grow (false, the
    // file as before, the changes still pending); then the bytes are written. The file says
    // INVALID from the start of the first phase to the end of the second.
    // A save that broke off is finished first. Translation::EDamagedProject once another
    // program changed the file.
    [[nodiscard]] bool Save();
    void ClearModified();
    void CreateCheckSum();
    // Saves, stamps the check sum and copies the file to FileName, which must not exist yet.
    // False, with no target left behind, when there is no room. The copy is read back before
    // it is kept (Translation::EUnsoundCopy, the copy deleted). Finish then gets the open
    // copy before it is closed (TTranslationProject::Copy).
    [[nodiscard]] bool Copy(const FileUtils::TFileName& FileName,
                            const std::function<void(FileUtils::TFile& Copy)>& Finish = nullptr);
    // The same into the file that Target makes (TTranslationProject::Copy).
    [[nodiscard]] bool Copy(Translation::ACopyTarget& Target);
    // Another program changed the file: the reason, empty while the project is sound.
    bool IsDamaged() const;
    std::string GetDamage() const;
    // The system's reason of a header write that failed since the last call, once; empty when
    // none failed. The change itself is kept, and the next save writes the whole header first.
    std::string TakeWriteFault();

    void SetFileName(const FileUtils::TFileName& FileName);
    FileUtils::TFileName GetFileName() const;
    FileUtils::TFileName GetOpenFileName() const;
    Platform::TFileIdentity GetOpenFileIdentity() const;

    // The ID and IDRef registries; the operations below forward to them. Erasing a text or
    // message ID through the project also sets the back version, as an item that goes asks.
    TProjectRegistries& GetRegistries();
    const TProjectRegistries& GetRegistries() const;
    void AddTextID(const std::string& ID);
    void EraseTextID(const std::string& ID);
    bool ContainsText(const std::string& ID) const;
    void AddMessageID(const std::string& ID);
    void EraseMessageID(const std::string& ID);
    bool ContainsMessage(const std::string& ID) const;
    bool ContainsForm(const std::string& ID) const override;

    // The IDRef space shared by the seven kinds of item. While the file is loaded, a clash
    // is a fault of the file (Translation::EInvalidFile); afterwards a programming error.
    bool IsIDRefRequired() const;
    bool IsIDRefUsed(int IDRef) const;
    // Reserves the number it returns, so that no later registration of the file can take it.
    int NewIDRef();
    void AddFormPointer(Translation::TFormPointer Form);
    void AddTextListPointer(Translation::TTextListPointer TextList);
    void AddMessageListPointer(Translation::TMessageListPointer MessageList);
    void AddComponentPointer(Translation::TComponentPointer Component);
    void AddTextPointer(Translation::TTextPointer Text);
    void AddMessagePointer(Translation::TMessagePointer Message);
    void AddImageListPointer(Translation::TImageListPointer ImageList);
    void EraseTextListPointer(Translation::TTextListPointer TextList);
    void EraseMessageListPointer(Translation::TMessageListPointer MessageList);
    void EraseComponentPointer(Translation::TComponentPointer Component);
    void EraseTextPointer(Translation::TTextPointer Text);
    void EraseMessagePointer(Translation::TMessagePointer Message);
    void EraseImageListPointer(Translation::TImageListPointer ImageList);
    Translation::TFormPointer GetFormFromIDRef(int IDRef) const;
    Translation::TTextListPointer GetTextListFromIDRef(int IDRef) const;
    Translation::TMessageListPointer GetMessageListFromIDRef(int IDRef) const;
    Translation::TComponentPointer GetComponentFromIDRef(int IDRef) const;
    Translation::TTextPointer GetTextFromIDRef(int IDRef) const;
    Translation::TMessagePointer GetMessageFromIDRef(int IDRef) const;
    bool ContainsComponent(int IDRef) const;
    bool ContainsText(int IDRef) const;
    bool ContainsMessage(int IDRef) const;
    bool ContainsImage(int ImageID) const;

  private:
    // Takes the file over and reads its header block and address table.
    void Open(std::unique_ptr<FileUtils::TFile> File, int FormatVersion);
    void WidenHeader();
    void Load();
    void ReadImages();
    void CheckRecordsUsedOnce(const std::vector<int>& FormIDs, const std::vector<int>& TextListIDs,
                              const std::vector<int>& MessageListIDs) const;
    // Every link of an item names a registered item of its own kind; the first that does not
    // refuses the file.
    void ValidateLinks() const;
    // Reports every form and project-level list as changed, so that the next save rewrites
    // every item record.
    void MarkAllChanged();
    // Rewrites every item record of a file of an older format with the IDRefs of its items,
    // and only then calls the file 200603. Translation::EOutOfDiskSpace when there is no room.
    void Upgrade();
    void ReleaseItems();
    // The two phases of a save for every changed record and record list: sizing their blocks,
    // false when the file cannot grow; then writing their bytes and the lists' header fields.
    // A record or list stays prepared until its bytes are written, and an edit made meanwhile
    // marks it changed again for the save after.
    [[nodiscard]] bool PrepareRecords();
    [[nodiscard]] bool PrepareListRecord(int Count, int ListID, int& PendingListID);
    void CommitRecords();
    // After a cancelled first phase: whatever it prepared is changed again.
    void UnprepareRecords();
    bool HasChangedRecords() const;
    void WriteRecord(int ID, const std::string& Data);
    void CommitListRecord(const std::vector<int>& IDs, int PendingListID, int CountOffset);
    // Whether a save or an update broke off after it began to change the file: the file says
    // INVALID, and the next save finishes it first.
    bool IsSaveUnfinished() const;
    // The outermost update's blocks move into place and the header takes the table's place
    // and the file's size; the status stays INVALID. A commit that changed nothing is
    // cancelled (the file as it was) and its error passes on; any other failure leaves the
    // save unfinished.
    void CommitUpdate();
    // The table's place and the file's size into the header.
    void StoreLayout();
    // Completes the save that broke off: the layout, then the prepared records.
    void FinishSave();
    // The records' part of Save and ClearModified, without the check of the file and without
    // finishing a save that broke off, which a file being upgraded while it is opened cannot
    // need: a failure there refuses the file. With nothing unsaved, it still brings a header
    // that has not reached the disk there (FlushHeader).
    [[nodiscard]] bool SaveRecords();
    void MarkUnmodified();
    // Raises Translation::EDamagedProject when the project is damaged, or another program has
    // changed its file since the project last wrote it, which damages it.
    void CheckSound();
    // Compares the open Copy, synced, with the file it was made of.
    void VerifyCopy(FileUtils::TFile& Copy) const;
    void ClearCheckSum();
    // Writes the whole header, flushed when Flush says so; a file error or a full disk is kept
    // as the write fault instead (false), and the header counts as unwritten.
    bool TryHeaderWrite(bool Flush);
    void KeepWriteFault(const std::string& Reason, bool DiskFull);
    // Raises the kept write fault: Translation::EOutOfDiskSpace for a full disk, else
    // FileUtils::EFileError with the system's reason.
    [[noreturn]] void RaiseWriteFault();
    // Raises the kept write fault while the file does not hold the header.
    void RequireHeaderWritten();
    // Writes the header in memory, flushed, when the file does not hold it yet; raises the
    // reason when it still cannot.
    void FlushHeader();
    // Never raises: a failure is kept (TryHeaderWrite).
    void WriteHeader();
    // The status that the counters and flags give, into the header in memory.
    void SetStatusField();
    // The status, a cleared check sum and the rest of the header, flushed; never raises.
    void WriteStatus();
    void IncInvalid();
    void DecInvalid();

    Translation::TTranslationProject* MOwner;
    std::string MIdentifier;
    std::uint32_t MVersion;
    std::uint32_t MBackVersion;
    bool MVersionCounting;
    int MProjectInfoID;
    TUnicode MLabel;
    TUnicode MComment;
    std::string MDefaultLanguage;
    std::vector<std::string> MLanguages;
    std::set<std::string> MDeselectedLanguages;
    TUnicode MTestFile;
    int MFormListID;
    int MPendingFormListID;
    std::vector<TFormInfo> MForms;
    bool MFormsChanged;
    bool MFormsPrepared;
    int MTextListListID;
    int MPendingTextListListID;
    std::vector<TTextListInfo> MTextLists;
    bool MTextListsChanged;
    bool MTextListsPrepared;
    int MMessageListListID;
    int MPendingMessageListListID;
    std::vector<TMessageListInfo> MMessageLists;
    bool MMessageListsChanged;
    bool MMessageListsPrepared;
    int MImagesID;
    std::unique_ptr<TImages> MImageCatalogue;
    TProjectRegistries MRegistries;
    TItemContext MItemContext;
    bool MModified;
    bool MUnsaved;
    int MInvalidCounter;
    // Items unregister while this is set; nothing is written for them then.
    bool MDestroying;
    FileUtils::TFileName MFileName;
    std::unique_ptr<FileUtils::TFile> MFile;
    std::unique_ptr<FileUtils::TDataBuffer> MHeader;
    std::unique_ptr<TAddressTable> MAddressTable;
    Translation::TTranslationProject::TFileType MType;
    std::uint64_t MCheckSum;
    std::string MDamage;
    // The file's header is not what MHeader holds: a header write failed since the last
    // flushed one, for MWriteFault.
    bool MHeaderUnwritten;
    std::string MWriteFault;
    bool MWriteFaultIsDiskFull;
    // MWriteFault has not been told by TakeWriteFault or a save yet.
    bool MWriteFaultUntold;
  };
}

#endif
