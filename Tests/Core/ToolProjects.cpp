/*
 * Turns a builder into an open project on disk, and supplies the builders that tests start from.
 */
#include "ToolProjects.h"

namespace Testing
{
  // MFolder is declared before MPath, so the folder exists when PathOf runs. The file must be
  // written before the project opens it.
  TToolProject::TToolProject(const TProjectFileBuilder& Builder, const std::string& Name)
    : MPath(MFolder.PathOf(Name))
  {
    Builder.Write(MPath);
    MProject = std::make_unique<Translation::TTranslationProject>(MPath);
  }

  TToolProject::~TToolProject() = default;

  Translation::TTranslationProject& TToolProject::operator*() const
  {
    return *MProject;
  }

  Translation::TTranslationProject* TToolProject::operator->() const
  {
    return MProject.get();
  }

  const std::string& TToolProject::GetPath() const
  {
    return MPath;
  }

  TProjectFileBuilder ItemsBuilder()
  {
    return TProjectFileBuilder(200602);
  }

  TProjectFileBuilder BuilderWithForms(const std::vector<std::string>& Forms)
  {
    TProjectFileBuilder Builder = ItemsBuilder();
    for (const std::string& Form : Forms)
      Builder.AddForm(Form);
    return Builder;
  }
}
