/*
 * Writes a default project file into a scratch folder of its own and keeps that project open for
 * Get.
 */
#include "ProjectOwner.h"

#include "Support/ProjectFile/ProjectFileBuilder.h"

namespace Testing
{
  TProjectOwner::TProjectOwner()
  {
    const std::string Path = MFolder.PathOf("owner.vtrf");
    TProjectFileBuilder().Write(Path);
    MProject.reset(new Translation::TTranslationProject(Path));
  }

  Translation::TTranslationProject* TProjectOwner::Get() const
  {
    return MProject.get();
  }
}
