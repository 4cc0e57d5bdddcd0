#ifndef VORLAIN_TESTS_TRANSLATION_PROJECTOWNER_H
#define VORLAIN_TESTS_TRANSLATION_PROJECTOWNER_H

#include <memory>

#include "Support/ScratchFolder.h"
#include "Translation/TranslationProject.h"

namespace Testing
{
  // A public project over a minimal file of its own, standing as the owner of implementation
  // objects that tests make directly.
  class TProjectOwner
  {
  public:
    TProjectOwner();
    Translation::TTranslationProject* Get() const;

  private:
    TScratchFolder MFolder;
    std::unique_ptr<Translation::TTranslationProject> MProject;
  };
}

#endif
