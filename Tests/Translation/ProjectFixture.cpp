/*
 * Writes a project image into the scratch folder and opens it there, handing back either the open
 * project or the message of its refusal.
 */
#include "ProjectFixture.h"

#include "FileUtils/File.h"
#include "Support/TestHooks.h"
#include "Translation/ProjectFileErrors.h"

namespace Testing
{
  std::unique_ptr<TranslationImpl::TTranslationProjectImpl> TProjectFixture::Open(const TProjectFileImage& Image,
                                                                                  const std::string& Name)
  {
    const std::string FilePath = Name.empty() ? Path : Folder.PathOf(Name);
    Image.Write(FilePath);
    return std::unique_ptr<TranslationImpl::TTranslationProjectImpl>(
      new TranslationImpl::TTranslationProjectImpl(Owner.Get(), FilePath));
  }

  std::unique_ptr<TranslationImpl::TTranslationProjectImpl> TProjectFixture::Open(const TProjectFileBuilder& Builder)
  {
    return Open(Builder.Build());
  }

  std::string TProjectFixture::Refusal(const TProjectFileImage& Image)
  {
    const int HookCalls = HookCallCount();
    std::string Message = "opened";
    try
    {
      // The result is a temporary, so a file that does open is closed again at once and Message
      // stays "opened".
      Open(Image);
    }
    catch (const Translation::EInvalidFile& Error)
    {
      Message = Error.what();
    }
    EXPECT_EQ(HookCalls, HookCallCount());
    // Exclusive access can be had just when the refused constructor has given up its own handle.
    EXPECT_NO_THROW(FileUtils::TFile(Path, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE));
    return Message;
  }

  std::string TProjectFixture::Refusal(const TProjectFileBuilder& Builder)
  {
    return Refusal(Builder.Build());
  }
}
