#ifndef VORLAIN_TESTS_CORE_TOOLPROJECTS_H
#define VORLAIN_TESTS_CORE_TOOLPROJECTS_H

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "ProjectTree.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Translation/TranslationProject.h"

namespace Testing
{
  // A translator's file in a scratch folder, written from a builder and opened as a project,
  // for tests that need real items (source language "en", translation language "de").
  class TToolProject
  {
  public:
    explicit TToolProject(const TProjectFileBuilder& Builder, const std::string& Name = "Project.vtrf");
    ~TToolProject();

    Translation::TTranslationProject& operator*() const;
    Translation::TTranslationProject* operator->() const;
    const std::string& GetPath() const;

  private:
    TScratchFolder MFolder;
    std::string MPath;
    std::unique_ptr<Translation::TTranslationProject> MProject;
  };

  // The tree as a record: each node's text by its node ID.
  class TRecordSink : public AProjectTreeSink
  {
  public:
    TNode AddNode(TNode Parent, const std::string& Text, int Data, TNodeImage) override
    {
      MNodes.push_back({Text, Data, 0});
      if (Parent != nullptr)
        ++static_cast<TRecord*>(Parent)->Children;
      IDs[Text] = Data;
      return &MNodes.back();
    }

    void DeleteNode(TNode Node) override
    {
      IDs.erase(static_cast<TRecord*>(Node)->Text);
    }

    int ChildCount(TNode Node) const override
    {
      return static_cast<TRecord*>(Node)->Children;
    }

    std::map<std::string, int> IDs;

  private:
    struct TRecord
    {
      std::string Text;
      int Data;
      int Children;
    };

    std::deque<TRecord> MNodes;
  };

  // A builder of the format before 200603, whose items may leave out their IDRefs and empty
  // image lists, so that tests write only the elements that matter; opening upgrades it.
  TProjectFileBuilder ItemsBuilder();
  // The same with one form record per element.
  TProjectFileBuilder BuilderWithForms(const std::vector<std::string>& Forms);
}

#endif
