#ifndef VORLAIN_TRANSLATION_IMPL_TRANSLATIONPROJECTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_TRANSLATIONPROJECTIMPL_H

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileUtils/DataBuffer.h"
#include "FileUtils/File.h"
#include "FileUtils/FileName.h"
#include "StringUtils/Unicode.h"
#include "Translation/Impl/AddressTable.h"
#include "Translation/Impl/MessageListManager.h"
#include "Translation/Impl/TextListManager.h"
#include "Translation/ItemPointers.h"
#include "Translation/TranslationProject.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // One open project file: opened for reading and writing without sharing by the constructor
  // and kept open until the destructor. It holds the header block, the address table, the
  // values of the header and of the ProjectInfo record, and the project's forms and lists with
  // the bookkeeping of their records.
  class TTranslationProjectImpl : public TCopyProtected, public TTextListManager, public TMessageListManager
  {
  public:
    // Bookkeeping of one form or project-level list and its record.
    struct TFormInfo
    {
      int ID;
      int PendingID;
      bool Changed;
      Translation::TFormPointer* Form;
      std::string PendingData;
    };

    struct TTextListInfo
    {
      int ID;
      int PendingID;
      bool Changed;
      Translation::TTextListPointer* TextList;
      std::string PendingData;
    };

    struct TMessageListInfo
    {
      int ID;
      int PendingID;
      bool Changed;
      Translation::TMessageListPointer* MessageList;
      std::string PendingData;
    };

    // Opens and reads the existing project file FileName. Every fault that damaged bytes can
    // cause while the file is read is raised as Translation::EInvalidFile.
    TTranslationProjectImpl(Translation::TTranslationProject* Owner, const FileUtils::TFileName& FileName);
    ~TTranslationProjectImpl() override;

    TTranslationProjectImpl* GetTranslationProjectImpl() override;
    const TTranslationProjectImpl* GetTranslationProjectImpl() const override;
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

    // The root element of the XML record ID; the caller owns it.
    XML::TElement* ReadRecord(int ID);
    void ReadProjectInfo();
    // The record IDs of a list record of kind Kind ("Form", "TextList" or "MessageList"),
    // after the checks of its count and block; empty when Count and ListID are both 0.
    std::vector<int> ReadListRecord(const std::string& Kind, int Count, int ListID);

    // Block services of the records; the data operations need an open update.
    FileUtils::TBlockInfo GetBlockInfo(int ID) const;
    // A new block just before the address table; < 1 when the file cannot grow.
    int AllocateDataBlock(int Size);
    int InsertDataBlock(int BeforeID, int Size);
    void EraseDataBlock(int ID);
    bool ChangeBlockSize(int ID, int Size);
    // Erases the blocks that the table as read flagged as deleted, in an update of its own
    // unless one is open.
    void EraseDeletedBlocks();
    FileUtils::TFile* GetFile() const;

    // One update of the address table, framed by status writes: the file says INVALID while
    // blocks move. EndUpdate stores the table's position and the file's size in the header.
    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();
    bool IsUpdating() const;

  private:
    void Open(std::unique_ptr<FileUtils::TFile> File, int FormatVersion);
    void WidenHeader();
    void Load();
    void WriteHeader();
    void WriteStatus();
    void IncInvalid();
    void DecInvalid();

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
    std::vector<TFormInfo> MForms;
    std::vector<TTextListInfo> MTextLists;
    bool MTextListsChanged;
    std::vector<TMessageListInfo> MMessageLists;
    bool MMessageListsChanged;
    bool MIDRefRequired;
    bool MModified;
    bool MUnsaved;
    int MInvalidCounter;
    std::unique_ptr<FileUtils::TFile> MFile;
    std::unique_ptr<FileUtils::TDataBuffer> MHeader;
    std::unique_ptr<TAddressTable> MAddressTable;
    Translation::TTranslationProject::TFileType MType;
    std::uint64_t MCheckSum;
  };
}

#endif
