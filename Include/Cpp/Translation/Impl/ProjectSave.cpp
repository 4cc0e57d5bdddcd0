// Saving, copying and the status bytes of a project file.
//
// A save keeps these rules, so that a crash or a failing disk at any point leaves a file that
// holds its old content, holds its new content, or says INVALID and is refused when opened,
// and so that no failure of the disk strands an edit:
// 1. The status byte tells what the disk holds, and reaches it before anything it speaks for:
//    the header is written and flushed with UNSAVED at the first change of a save cycle, and
//    with INVALID before the first block of an update or a save moves.
// 2. The first phase only sizes blocks: in one update of the address table, every record and
//    record list that receives new bytes gets a block of their size, and nothing is written
//    into them. When the file cannot grow, the whole update is cancelled: the file is as it
//    was, says UNSAVED, and the changes stay pending for the next save.
// 3. The second phase only writes into the space that the first reserved. A record or record
//    list stays prepared, with its block and its bytes in memory, until its bytes are written.
// 4. The status drops from INVALID only after the last record, record list and header field
//    of the save is written.
// 5. A stored check sum holds only until the next change, which clears it first.
// 6. A save that breaks off after it began to change the file is unfinished, never lost: the
//    file keeps saying INVALID, and the project keeps what completes it. The block manager
//    keeps the moves not made yet and the chunk in flight (the moves run in an order in which
//    none overwrites the source of a later one, so only the chunk whose write failed can have
//    lost its source, and that one is held in memory); the address table knows it is not
//    written yet; the prepared records keep their blocks and bytes. The next save finishes
//    that work first, then saves what was edited meanwhile: its file is the one a save without
//    the failure would have made. A roll-back journal would double every write of a save;
//    finishing forward needs only what the save holds already.
// 7. A copy goes to a target created for it alone and reaches the disk before the caller
//    renames it over the user's file; a failed copy removes only that target.
// 8. A file that another program changed since the project last wrote it (its size or
//    modification time differ) damages the project: it is never written, saved or copied
//    again, and the reason is kept for the user. Nothing else damages it.
// 9. A copy is kept only when, read back after the sync, it holds the header the project
//    wrote, a sound address table ending at its end and the check sum that was stamped.
// 10. A header write that fails damages nothing: the header in memory stays what the file
//     must hold, and the failure is kept with the system's reason, to be told once by the
//     step that met it (TakeWriteFault). An edit goes on; every update writes the whole
//     header first and stops with that reason while it cannot; a save ends with the whole
//     header written or raises that reason. No block moves and no copy is made while the file
//     does not hold the status that speaks for it: an unfinished save moves blocks only under
//     the INVALID that its update wrote.
// 11. A failure that changed nothing in the file (a read of the check sum or of a copy, a
//     move of blocks that broke off before its first write) leaves the project sound: an open
//     update is cancelled, the changes stay pending, and the system's reason is raised.

#include <vector>

#include "Errors/Hooks.h"
#include "FileUtils/CopyFile.h"
#include "FileUtils/FileUtils.h"
#include "Translation/Form.h"
#include "Translation/Impl/AddressTable.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Utils/Tracker.h"

namespace TranslationImpl
{
  using FileUtils::FileExists;
  using FileUtils::PathExists;
  using Translation::TTranslationProject;

  namespace
  {
    // Flags the record of Impl for the next save; false when no info holds Impl.
    template <typename TItem, typename TImpl>
    bool MarkChanged(std::vector<TTranslationProjectImpl::TRecordInfo<TItem>>& Infos, const TImpl* Impl)
    {
      for (TTranslationProjectImpl::TRecordInfo<TItem>& Info : Infos)
        if ((*Info.Item)->GetImpl() == Impl)
        {
          Info.Changed = true;
          return true;
        }
      return false;
    }
  }

  void TTranslationProjectImpl::Close()
  {
    if (IsDamaged())
      return;
    if (!Save())
      Translation::OutOfDiskSpace();
  }

  bool TTranslationProjectImpl::IsSaveUnfinished() const
  {
    // Rule 6: what a broken save left to do is all that says it broke off.
    return MAddressTable->HasUnfinishedLayout() || MFormsPrepared || MTextListsPrepared || MMessageListsPrepared;
  }

  void TTranslationProjectImpl::CheckSound()
  {
    if (MDamage.empty() && MFile->IsChangedElsewhere())
      MDamage = "Another program has changed the file \"" + MFile->GetFileName().GetFullPath() + "\".";
    if (IsDamaged())
      Translation::DamagedProject(MDamage);
  }

  bool TTranslationProjectImpl::IsDamaged() const
  {
    return !MDamage.empty();
  }

  std::string TTranslationProjectImpl::GetDamage() const
  {
    return MDamage;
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

  void TTranslationProjectImpl::MarkAllChanged()
  {
    for (const TFormInfo& Info : MForms)
      FormChanged((*Info.Item)->GetImpl());
    for (const TTextListInfo& Info : MTextLists)
      TextListChanged((*Info.Item)->GetImpl());
    for (const TMessageListInfo& Info : MMessageLists)
      MessageListChanged((*Info.Item)->GetImpl());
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
      // Rule 1: UNSAVED at the first change of a save cycle.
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
    // A stored sum is valid only until the next change (rule 5).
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

  void TTranslationProjectImpl::BeginUpdate()
  {
    VORLAIN_INVARIANT(!IsUpdating(), "Is already in update mode.", "TTranslationProjectImpl::BeginUpdate");
    // The status is written before the table's update locks the file (rule 1); no block
    // moves while the file does not say INVALID (rule 10).
    IncInvalid();
    if (MHeaderUnwritten)
    {
      --MInvalidCounter;
      SetStatusField();
      RaiseWriteFault();
    }
    MAddressTable->BeginUpdate();
  }

  void TTranslationProjectImpl::EndUpdate()
  {
    CommitUpdate();
    DecInvalid();
  }

  void TTranslationProjectImpl::CommitUpdate()
  {
    try
    {
      MAddressTable->EndUpdate();
    }
    catch (...)
    {
      // A commit that changed nothing leaves the update open: cancelled, it leaves the file
      // as it was and the changes pending (rules 2 and 11). Otherwise it is unfinished.
      if (MAddressTable->IsUpdating())
        CancelUpdate();
      throw;
    }
    StoreLayout();
  }

  void TTranslationProjectImpl::StoreLayout()
  {
    MHeader->Write_uint48(Translation::HEADER_ADDRESS_TABLE, MAddressTable->GetBlockInfo(0).GetPosition());
    MHeader->Write_uint48(Translation::HEADER_FILE_SIZE, MFile->GetSize());
    WriteHeader();
  }

  void TTranslationProjectImpl::CancelUpdate()
  {
    // The blocks that the first phase gave the records go with the update.
    UnprepareRecords();
    // A cut that fails leaves the cancel unfinished, and the file INVALID.
    MAddressTable->CancelUpdate();
    DecInvalid();
  }

  bool TTranslationProjectImpl::IsUpdating() const
  {
    return MAddressTable->IsUpdating();
  }

  void TTranslationProjectImpl::EraseDeletedBlocks()
  {
    if (IsUpdating())
    {
      MAddressTable->EraseDeletedBlocks();
      return;
    }
    BeginUpdate();
    try
    {
      MAddressTable->EraseDeletedBlocks();
    }
    catch (...)
    {
      // An update left open would refuse every later save as locked.
      CancelUpdate();
      throw;
    }
    EndUpdate();
  }

  bool TTranslationProjectImpl::TryHeaderWrite(bool Flush)
  {
    try
    {
      if (!MHeader->WriteToFile(MFile.get(), 0))
        Translation::WriteFailed(MFile->GetFileName());
      if (Flush)
        MFile->Flush();
      return true;
    }
    catch (const FileUtils::EFileError& Error)
    {
      KeepWriteFault(Error.what(), false);
    }
    catch (const Translation::EOutOfDiskSpace& Error)
    {
      KeepWriteFault(Error.what(), true);
    }
    return false;
  }

  void TTranslationProjectImpl::KeepWriteFault(const std::string& Reason, bool DiskFull)
  {
    MHeaderUnwritten = true;
    MWriteFault = Reason;
    MWriteFaultIsDiskFull = DiskFull;
    MWriteFaultUntold = true;
  }

  void TTranslationProjectImpl::RaiseWriteFault()
  {
    // The save's own box tells it.
    MWriteFaultUntold = false;
    if (MWriteFaultIsDiskFull)
      Translation::OutOfDiskSpace();
    throw FileUtils::EFileError(VORLAIN_EXCEPTION_INFO(MWriteFault, "TTranslationProjectImpl::RaiseWriteFault"));
  }

  void TTranslationProjectImpl::RequireHeaderWritten()
  {
    if (MHeaderUnwritten)
      RaiseWriteFault();
  }

  void TTranslationProjectImpl::FlushHeader()
  {
    if (MHeaderUnwritten && !IsDamaged() && TryHeaderWrite(true))
    {
      MHeaderUnwritten = false;
      MWriteFaultUntold = false;
    }
    RequireHeaderWritten();
  }

  std::string TTranslationProjectImpl::TakeWriteFault()
  {
    if (!MWriteFaultUntold)
      return std::string();
    MWriteFaultUntold = false;
    return MWriteFault;
  }

  void TTranslationProjectImpl::WriteHeader()
  {
    // Rule 8: edits still change the values, but no longer the file.
    if (IsDamaged())
      return;
    static_cast<void>(TryHeaderWrite(false));
  }

  void TTranslationProjectImpl::SetStatusField()
  {
    TTranslationProject::TFileStatus Status = TTranslationProject::UNMODIFIED;
    if (MInvalidCounter >= 1)
      Status = TTranslationProject::INVALID;
    else if (MUnsaved)
      Status = TTranslationProject::UNSAVED;
    else if (MModified)
      Status = TTranslationProject::MODIFIED;
    MHeader->Write_uint8(Translation::HEADER_STATUS, Status);
  }

  void TTranslationProjectImpl::WriteStatus()
  {
    SetStatusField();
    MHeader->Write_uint64(Translation::HEADER_CHECK_SUM, 0);
    MCheckSum = 0;
    // The status reaches the disk before anything else is written (rule 1); a damaged file
    // is not written at all (rule 8). The whole header goes each time, so one that reaches
    // the disk makes up for every header write that failed before it (rule 10).
    if (IsDamaged())
      return;
    if (TryHeaderWrite(true))
    {
      // The file holds every change now: a fault that nobody has told yet has nothing left to
      // tell, and must not be told later as the fault of a step that did not meet it.
      MHeaderUnwritten = false;
      MWriteFaultUntold = false;
    }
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

  bool TTranslationProjectImpl::Save()
  {
    VORLAIN_TRACK("TTranslationProjectImpl::Save");
    CheckSound();
    if (IsSaveUnfinished())
      FinishSave();
    return SaveRecords();
  }

  void TTranslationProjectImpl::FinishSave()
  {
    VORLAIN_TRACK("TTranslationProjectImpl::FinishSave");
    // Rule 6: what broke off is done as it would have been, then the edits made since follow.
    if (MAddressTable->HasUnfinishedLayout())
    {
      MAddressTable->FinishLayout();
      StoreLayout();
    }
    CommitRecords();
    MUnsaved = HasChangedRecords();
    DecInvalid();
    RequireHeaderWritten();
  }

  bool TTranslationProjectImpl::SaveRecords()
  {
    if (!MUnsaved)
    {
      // Nothing left to write but perhaps the header: a save ends with it on the disk or
      // raises (rule 10), else a second Close would pass over a file that says INVALID.
      FlushHeader();
      return true;
    }

    // Phase 1 sizes every block that receives new bytes and writes nothing into them, so
    // cancelling the update restores the file whatever stops it (rule 2).
    BeginUpdate();
    bool Prepared = false;
    try
    {
      Prepared = PrepareRecords();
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
    // stays INVALID in between (rule 4).
    CommitUpdate();

    // Phase 2 writes into the space reserved above (rule 3). A write that fails leaves the
    // save unfinished and raises past DecInvalid, so the file keeps saying INVALID (rule 6).
    CommitRecords();
    MUnsaved = false;
    DecInvalid();
    // The records are in place; a status that could not follow them fails this save, and
    // the next one writes it first (rule 10).
    RequireHeaderWritten();
    return true;
  }

  void TTranslationProjectImpl::ClearModified()
  {
    try
    {
      CheckSound();
    }
    catch (const Translation::EDamagedProject&)
    {
      // The caller's file holds what the project holds; only the working copy cannot follow,
      // so nothing is left to save.
      if (!MUnsaved && MInvalidCounter == 0)
        MModified = false;
      throw;
    }
    MarkUnmodified();
  }

  void TTranslationProjectImpl::MarkUnmodified()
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

  namespace
  {
    // A new file at a path, as the library's callers name their copies.
    class TNewFileTarget : public Translation::ACopyTarget
    {
    public:
      TNewFileTarget(const FileUtils::TFileName& FileName, const std::function<void(FileUtils::TFile& Copy)>& Finish)
        : MFileName(FileName), MPath(FileName.GetFullPath()), MFinish(Finish)
      {
      }

      std::unique_ptr<FileUtils::TFile> Create() override
      {
        // Rule 7: created exclusively: a name that another program took in the meantime is
        // refused, never written through or deleted.
        std::unique_ptr<FileUtils::TFile> Made = FileUtils::CreateNewFile(MFileName);
        if (!Made)
          FileUtils::InvalidOp("The file \"" + MFileName.GetFullPath() + "\" already exists.");
        return Made;
      }

      void Finish(FileUtils::TFile& Copy) override
      {
        if (MFinish)
          MFinish(Copy);
      }

      void Discard(const Platform::TFileIdentity& Made) noexcept override
      {
        static_cast<void>(Platform::DeleteFileIfSame(MPath, Made));
      }

    private:
      FileUtils::TFileName MFileName;
      // Ready before anything is made: a discard allocates nothing.
      std::string MPath;
      const std::function<void(FileUtils::TFile& Copy)>& MFinish;
    };
  }

  bool TTranslationProjectImpl::Copy(const FileUtils::TFileName& FileName,
                                     const std::function<void(FileUtils::TFile& Copy)>& Finish)
  {
    VORLAIN_TRACK("TTranslationProjectImpl::Copy");
    VORLAIN_INVARIANT(!FileExists(FileName), "The file \"" + FileName.GetFullPath() + "\" already exists.",
                      "TTranslationProjectImpl::Copy");
    VORLAIN_INVARIANT(PathExists(FileName), "The path \"" + FileName.GetDirectory() + "\" doesn't exists.",
                      "TTranslationProjectImpl::Copy");
    TNewFileTarget Target(FileName, Finish);
    return Copy(Target);
  }

  bool TTranslationProjectImpl::Copy(Translation::ACopyTarget& Target)
  {
    VORLAIN_TRACK("TTranslationProjectImpl::Copy");
    if (!Save())
      return false;
    EraseDeletedBlocks();
    CreateCheckSum();
    // Rule 10: the copy takes the stamped header, or nothing is copied.
    RequireHeaderWritten();
    // Rule 8: nothing is copied from a file that another program changed meanwhile.
    CheckSound();

    // Rule 7: the copy stays open until it is kept, so that it is read back and finished as
    // the very file created.
    std::unique_ptr<FileUtils::TFile> Copy = Target.Create();
    const Platform::TFileIdentity Made = Copy->GetKnownIdentity();
    try
    {
      if (!FileUtils::CopyInto(*MFile, *Copy, Memory::TShared<Progress::TProgress>(new Progress::TProgress)))
      {
        Copy.reset();
        Target.Discard(Made);
        return false;
      }
      // Rule 9; the file it was made of must not have changed while it was read either.
      VerifyCopy(*Copy);
      CheckSound();
      Target.Finish(*Copy);
      Copy->Close();
    }
    catch (...)
    {
      Copy.reset();
      Target.Discard(Made);
      throw;
    }
    return true;
  }

  void TTranslationProjectImpl::VerifyCopy(FileUtils::TFile& Copy) const
  {
    // The caller renames the copy over the user's file next, so its bytes reach the disk
    // first, and are read back from there as far as the system lets them.
    Copy.Sync();
    const FileUtils::TFileName FileName = Copy.GetFileName();
    const std::string Unsound = "The copy \"" + FileName.GetFullPath() + "\" is not the file that was copied: ";
    const int HeaderSize = MHeader->GetSize();
    // The size on the disk, not the one the copy's writes left.
    Platform::TFileIdentity OnDisk;
    if (!Copy.GetIdentity(OnDisk))
      FileUtils::RaiseFileSystemError(FileName);
    if (OnDisk.Size != MFile->GetSize() || OnDisk.Size < HeaderSize)
      Translation::UnsoundCopy(Unsound + "its size differs.");
    std::string Written(std::size_t(HeaderSize), '\0');
    MHeader->Read(&Written[0], 0, HeaderSize);
    if (Copy.ReadString(0, HeaderSize) != Written)
      Translation::UnsoundCopy(Unsound + "its header differs.");
    try
    {
      // Checks that the table lies inside the file and ends at its end, and every block.
      TAddressTable Table(&Copy, MHeader->Read_uint48(Translation::HEADER_ADDRESS_TABLE), HeaderSize);
    }
    catch (const Translation::EInvalidFile& Error)
    {
      Translation::UnsoundCopy(Unsound + Error.what());
    }
    if (Translation::CalculateCheckSum(Copy, Translation::CHECK_SUM_OFFSET) != MCheckSum)
      Translation::UnsoundCopy(Unsound + "its check sum differs.");
  }
}
