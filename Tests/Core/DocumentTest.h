#ifndef VORLAIN_TESTS_CORE_DOCUMENTTEST_H
#define VORLAIN_TESTS_CORE_DOCUMENTTEST_H

#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "ProjectDocument.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

namespace Testing
{
  // The tool's document on a user's file in a scratch folder, with its working copy in a
  // temporary folder of its own and every box recorded.
  class TDocumentTest : public testing::Test
  {
  protected:
    explicit TDocumentTest(void (*WriteUsersFile)(const std::string& Path))
      : Temp("TMP", Work.GetPath()), User(Folder.PathOf("User.vtrf"))
    {
      WriteUsersFile(User);
      OldBytes = ReadWholeFile(User);
    }

    // Saves as the window's Save does; the user's file by default.
    bool Save(const std::string& Target = "")
    {
      return Document.Save(FileUtils::TFileName(Target.empty() ? User : Target));
    }

    TScratchFolder Folder;
    // The temporary folder of the working copy.
    TScratchFolder Work;
    TScopedEnvironment Temp;
    Desktop::TScopedUiRecorder Ui;
    const std::string User;
    // The user's file as it was written.
    std::string OldBytes;
    TProjectDocument Document;
  };
}

#endif
