#ifndef VORLAIN_TESTS_TRANSLATION_PROJECTFIXTURE_H
#define VORLAIN_TESTS_TRANSLATION_PROJECTFIXTURE_H

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ProjectOwner.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Translation/Impl/TranslationProjectImpl.h"

namespace Testing
{
  // Project files written into a scratch folder and opened there, with a public project
  // standing as the owner of the implementations.
  class TProjectFixture : public ::testing::Test
  {
  protected:
    // Writes the file to Name in the scratch folder (Path unless named) and opens it.
    std::unique_ptr<TranslationImpl::TTranslationProjectImpl> Open(const TProjectFileImage& Image,
                                                                   const std::string& Name = "");
    std::unique_ptr<TranslationImpl::TTranslationProjectImpl> Open(const TProjectFileBuilder& Builder);

    // The message of the EInvalidFile that opening the file at Path raises; the test fails on
    // any other outcome, fatal hooks included, and when the refused file was left open.
    std::string Refusal(const TProjectFileImage& Image);
    std::string Refusal(const TProjectFileBuilder& Builder);

    TScratchFolder Folder;
    const std::string Path = Folder.PathOf("project.vtrf");
    TProjectOwner Owner;
  };
}

#endif
