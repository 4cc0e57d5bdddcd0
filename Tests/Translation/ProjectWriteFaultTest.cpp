// A disk that answers with an error instead of taking the bytes: the header writes of edits,
// the reads of a copy and the status of a save. None of them may damage the project, lose an
// edit or name a reason other than the system's.
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/FileUtils.h"
#include "ItemValues.h"
#include "Platform/FaultInjection.h"
#include "ProjectFixture.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/Text.h"
#include "Support/TestHooks.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"

using Testing::Contains;
using Testing::TProjectFileBuilder;
using TranslationImpl::TTranslationProjectImpl;

namespace
{
  class ProjectWriteFaultTest : public Testing::TProjectFixture
  {
  protected:
    static TProjectFileBuilder ItemsFile()
    {
      TProjectFileBuilder Builder;
      Builder.AddPicture(Testing::PatternBytes(3000, 9));
      Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>old</Caption><ImageList IDRef=\"2\"/></Form>");
      return Builder.WithCheckSum();
    }

    static void Change(TTranslationProjectImpl& Project, const std::string& Value)
    {
      Testing::ChangeForm(Project.GetForm(0)->GetImpl(), Value);
    }

    // The form's value in the file at File, opened afresh.
    std::string SavedValue(const std::string& File)
    {
      TTranslationProjectImpl Copy(Owner.Get(), File);
      return Testing::FormValue(*Copy.GetForm(0));
    }

    const std::string Target = Folder.PathOf("copy.vtrf");
  };

  struct TFaultCase
  {
    const char* Name;
    int Code;
    // What the failure says.
    const char* Reason;
  };

  const TFaultCase HEADER_FAULTS[] = {
    {"failing disk", EIO, "Input/output error"},
    {"full disk", ENOSPC, "Out of disk space."},
    {"quota", EDQUOT, "Out of disk space."},
  };
}

TEST_F(ProjectWriteFaultTest, AnEditWhoseHeaderTheDiskRefusesIsKeptToldOnceAndSavedLater)
{
  for (const TFaultCase& Case : HEADER_FAULTS)
  {
    SCOPED_TRACE(Case.Name);
    const auto Project = Open(ItemsFile());
    {
      Platform::TFaultInjection Faults;
      Faults.SetErrorCode(Platform::FAULT_WRITE, Case.Code);
      Faults.FailFromNth(Platform::FAULT_WRITE, 1);
      // The first change of a save cycle writes the status; then the version and check sum.
      Change(*Project, "new");
      Change(*Project, "newer");
      EXPECT_LT(0, Faults.GetFailureCount());
      const std::string Fault = Project->TakeWriteFault();
      EXPECT_TRUE(Contains(Fault, Case.Reason)) << Fault;
      EXPECT_EQ("", Project->TakeWriteFault()) << "told once";
      EXPECT_FALSE(Project->IsDamaged());
      EXPECT_TRUE(Project->IsModified());
      // While the disk still refuses, the save stops before it moves anything, with the reason.
      try
      {
        static_cast<void>(Project->Save());
        ADD_FAILURE() << "the save went through a refusing disk";
      }
      catch (const Exceptions::EException& Error)
      {
        EXPECT_TRUE(Contains(Error.what(), Case.Reason)) << Error.what();
      }
      EXPECT_FALSE(Project->IsDamaged());
      EXPECT_FALSE(Project->IsUpdating());
    }
    ASSERT_TRUE(Project->Copy(Target));
    EXPECT_EQ("newer", SavedValue(Target));
    EXPECT_EQ(Project->GetVersion(),
              Testing::HeaderValue(Testing::ReadWholeFile(Target), Testing::Header::VERSION));
    FileUtils::DeleteFile(FileUtils::TFileName(Target));
  }
}

TEST_F(ProjectWriteFaultTest, EveryReadOrWriteThatFailsInACopyLeavesTheProjectSoundOrDamagedForAReason)
{
  // Each read and each write of a save and copy fails in turn, with the system's reason and
  // never as a full disk. A failure leaves the project sound (a header, a read of the check
  // sum, the copy's own file), so that the next copy carries the edit, or damages it because
  // a block or record write broke off.
  for (const Platform::TFaultPoint Point : {Platform::FAULT_READ, Platform::FAULT_WRITE})
  {
    for (int n = 1;; ++n)
    {
      SCOPED_TRACE(std::string(Point == Platform::FAULT_READ ? "read " : "write ") + std::to_string(n));
      const auto Project = Open(ItemsFile());
      Change(*Project, std::string(6000, 'x'));
      int Failures = 0;
      bool Copied = false;
      std::string Error;
      {
        Platform::TFaultInjection Faults;
        Faults.SetErrorCode(Point, EIO);
        Faults.FailNth(Point, n);
        try
        {
          Copied = Project->Copy(Target);
        }
        catch (const Exceptions::EException& E)
        {
          Error = E.what();
        }
        Failures = Faults.GetFailureCount();
      }
      if (Failures == 0)
      {
        EXPECT_TRUE(Copied);
        FileUtils::DeleteFile(FileUtils::TFileName(Target));
        break;
      }
      if (Copied)
      {
        // Bytes that a failed flush kept went with a later one.
        EXPECT_EQ(std::string(6000, 'x'), SavedValue(Target));
        FileUtils::DeleteFile(FileUtils::TFileName(Target));
        continue;
      }
      EXPECT_FALSE(FileUtils::FileExists(FileUtils::TFileName(Target))) << "a failed copy leaves no file";
      EXPECT_TRUE(Contains(Error, "Input/output error")) << Error;
      if (Project->IsDamaged())
        continue;
      ASSERT_TRUE(Project->Copy(Target));
      EXPECT_EQ(std::string(6000, 'x'), SavedValue(Target));
      FileUtils::DeleteFile(FileUtils::TFileName(Target));
    }
  }
}

TEST_F(ProjectWriteFaultTest, AFailedReadOfTheCheckSumDoesNotDamageTheProject)
{
  const auto Project = Open(ItemsFile());
  Change(*Project, "new");
  ASSERT_TRUE(Project->Save());
  {
    // The save is done: the copy's first reads are those of the check sum.
    Platform::TFaultInjection Faults;
    Faults.FailFromNth(Platform::FAULT_READ, 1);
    EXPECT_THROW(static_cast<void>(Project->Copy(Target)), FileUtils::EFileError);
  }
  EXPECT_FALSE(Project->IsDamaged());
  ASSERT_TRUE(Project->Copy(Target));
  EXPECT_EQ("new", SavedValue(Target));
}

TEST_F(ProjectWriteFaultTest, DamageFoundAfterASuccessfulCopyLeavesNothingToSave)
{
  const auto Project = Open(ItemsFile());
  Change(*Project, "new");
  ASSERT_TRUE(Project->Copy(Target));
  // Another program writes into the working copy after the copy was made.
  {
    std::ofstream Other(Path, std::ios::binary | std::ios::app);
    Other << "appended";
  }
  EXPECT_THROW(Project->ClearModified(), Translation::EDamagedProject);
  EXPECT_FALSE(Project->IsModified()) << "the caller's file holds every change";
}

TEST_F(ProjectWriteFaultTest, ACloseAfterAFailedOneWritesTheHeaderOrRaises)
{
  // Each write of a close fails in turn. A second close on a disk that still refuses must not
  // pass for done while the file says INVALID; one on a sound disk leaves a file that opens
  // with the edit.
  for (int n = 1;; ++n)
  {
    SCOPED_TRACE("write " + std::to_string(n));
    auto Project = Open(ItemsFile());
    Change(*Project, "new");
    int Failures = 0;
    {
      Platform::TFaultInjection Faults;
      Faults.SetErrorCode(Platform::FAULT_WRITE, EIO);
      Faults.FailNth(Platform::FAULT_WRITE, n);
      try
      {
        Project->Close();
      }
      catch (const Exceptions::EException& Error)
      {
        EXPECT_TRUE(Contains(Error.what(), "Input/output error")) << Error.what();
      }
      Failures = Faults.GetFailureCount();
    }
    if (Failures == 0)
      break;
    if (Project->IsDamaged())
      continue;
    bool Closed = false;
    {
      Platform::TFaultInjection Faults;
      Faults.SetErrorCode(Platform::FAULT_WRITE, EIO);
      Faults.FailFromNth(Platform::FAULT_WRITE, 1);
      try
      {
        Project->Close();
        Closed = true;
      }
      catch (const Exceptions::EException& Error)
      {
        EXPECT_TRUE(Contains(Error.what(), "Input/output error")) << Error.what();
      }
    }
    if (Closed)
    {
      EXPECT_NE(std::uint64_t{Translation::TTranslationProject::INVALID},
                Testing::HeaderValue(Testing::ReadWholeFile(Path), Testing::Header::STATUS))
        << "a close that passed left a file that says INVALID";
    }
    Project->Close();
    Project.reset();
    EXPECT_EQ("new", SavedValue(Path));
  }
}
