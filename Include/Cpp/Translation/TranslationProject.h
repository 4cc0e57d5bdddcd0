#ifndef VORLAIN_TRANSLATION_TRANSLATIONPROJECT_H
#define VORLAIN_TRANSLATION_TRANSLATIONPROJECT_H

#include <cstdint>
#include <functional>
#include <string>

#include "FileUtils/File.h"
#include "FileUtils/FileName.h"
#include "Platform/FileSystem.h"
#include "StringUtils/Unicode.h"
#include "Translation/CopyTarget.h"
#include "Translation/ItemPointers.h"
#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TTranslationProjectImpl;
}

namespace Translation
{
  // The public project: one open project file, through which the rest of the system reads
  // and saves a project. It forwards every call to its implementation. It also hosts the kind
  // and status values of the project file's header (bytes 101 and 102).
  class TTranslationProject : public TCopyProtected
  {
  public:
    enum TFileType
    {
      TRANSLATION_PROJECT = 0,
      TRANSLATORS_FILE = 1
    };

    enum TFileStatus
    {
      UNMODIFIED = 0,
      MODIFIED = 1,
      INVALID = 2,
      UNSAVED = 3
    };

    // Opens, checks and loads the existing project file FileName; what opening raises passes
    // through and no object comes into being.
    explicit TTranslationProject(const FileUtils::TFileName& FileName);
    // Saves what is still pending, swallowing a failure, and closes the file. Call Close
    // first to learn whether the changes reached the file.
    ~TTranslationProject() override;

    // Saves the pending changes; EOutOfDiskSpace when there is no room for them.
    void Close();

    std::string GetIdentifier() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    std::uint32_t GetVersion() const;
    std::uint32_t GetBackVersion() const;
    TUnicode GetTestFile() const;
    std::string GetDefaultLanguage() const;
    std::string GetTranslationLanguage() const;
    int LanguageCount() const;
    std::string GetLanguage(int Index) const;
    bool IsLanguageSelected(int Index) const;

    int FormCount() const;
    TFormPointer GetForm(int Index);
    TConstFormPointer GetForm(int Index) const;
    int TextListCount() const;
    TTextListPointer GetTextList(int Index);
    TConstTextListPointer GetTextList(int Index) const;
    int MessageListCount() const;
    TMessageListPointer GetMessageList(int Index);
    TConstMessageListPointer GetMessageList(int Index) const;

    TFormPointer GetFormFromIDRef(int IDRef);
    TConstFormPointer GetFormFromIDRef(int IDRef) const;
    TTextListPointer GetTextListFromIDRef(int IDRef);
    TConstTextListPointer GetTextListFromIDRef(int IDRef) const;
    TMessageListPointer GetMessageListFromIDRef(int IDRef);
    TConstMessageListPointer GetMessageListFromIDRef(int IDRef) const;
    TComponentPointer GetComponentFromIDRef(int IDRef);
    TConstComponentPointer GetComponentFromIDRef(int IDRef) const;
    TTextPointer GetTextFromIDRef(int IDRef);
    TConstTextPointer GetTextFromIDRef(int IDRef) const;
    TMessagePointer GetMessageFromIDRef(int IDRef);
    TConstMessagePointer GetMessageFromIDRef(int IDRef) const;

    // The name the project is known by (the user's file while a working copy is open).
    void SetFileName(const FileUtils::TFileName& FileName);
    FileUtils::TFileName GetFileName() const;
    // The name of the file actually open.
    FileUtils::TFileName GetOpenFileName() const;
    // The identity of the file actually open, taken through the open file: its device and inode
    // tell whether a name still leads to it.
    Platform::TFileIdentity GetOpenFileIdentity() const;
    bool IsModified() const;
    // The caller's file now holds the project: it is unmodified, even when the project is
    // damaged (which raises EDamagedProject all the same).
    void ClearModified();
    // Saves, stamps the check sum and copies the file to FileName, which must not exist yet;
    // false when there is no room. The copy is read back before it is kept: EUnsoundCopy, with
    // the copy deleted, when it is not the file that was copied. A read that fails, or a
    // header that cannot be written, raises FileUtils::EFileError with the system's reason (or
    // EOutOfDiskSpace) and leaves the project sound, so a later Copy may succeed. Finish, when
    // given, is called with the sound copy still open, before it is closed: it may give the
    // file who may use it; what it raises passes on, with the copy deleted.
    [[nodiscard]] bool Copy(const FileUtils::TFileName& FileName,
                            const std::function<void(FileUtils::TFile& Copy)>& Finish = nullptr);
    // The same into the file that Target makes once the project has saved; a copy that cannot
    // be kept is discarded through Target.
    [[nodiscard]] bool Copy(ACopyTarget& Target);
    // Damaged: another program changed the open file. Save, Copy and ClearModified then raise
    // EDamagedProject, the file is never written again and closing leaves it as it is.
    // GetDamage says why; empty while the project is sound. A save that breaks off on a failing
    // disk damages nothing: it raises the file error, and the next Save or Copy finishes it.
    bool IsDamaged() const;
    std::string GetDamage() const;
    // An edit is kept in memory even when the disk refuses to update the open file's header:
    // the system's reason of such a failure since the last call, once; empty when none failed.
    // The project stays sound, and the next save writes the whole header before anything
    // else, failing with that reason while it still cannot.
    std::string TakeWriteFault();

  private:
    TranslationImpl::TTranslationProjectImpl* MImpl;
  };
}

#endif
