#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ProjectFile/ProjectValues.h"
#include "Support/ProjectFile/RichProjectFile.h"
#include "Support/ScratchFolder.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

using Testing::TProjectFileBuilder;
using Testing::TProjectValues;
using TranslationImpl::TTranslationProjectImpl;

// Whole translator's files of every format, with every kind of item and attribute, several
// languages and screenshots: opened, edited through the item setters, saved and reopened. The
// reopened project holds every edit and every other value as it was.
namespace
{
  const int FORMATS[] = {200603, 200602, 200601};

  // The translator's edits: values changed, added and erased in several languages, through the
  // setters of every kind of item.
  void Edit(TTranslationProjectImpl& Project)
  {
    Translation::TFormPointer Main = Project.GetForm(0);
    Main->SetCaption("de", TUnicode("Hauptfenster neu"));
    Main->SetNote("fr", TUnicode(""));
    Main->SetVersion("it", 4);

    Translation::TComponentPointer Ok = Project.GetComponentFromIDRef(Main->GetComponent(0)->GetIDRef());
    Ok->SetCaption("FR", TUnicode("&D'accord"));
    Ok->SetHint("de", TUnicode(""));
    Ok->SetVersion("de", 0);
    Ok->SetNote("it", TUnicode("Zeile 1\r\nZeile 2"));
    Project.GetComponentFromIDRef(Main->GetComponent(1)->GetIDRef())->SetCaption("de", TUnicode("erste\r\nzweite"));

    Translation::TTextPointer Welcome =
      Project.GetTextFromIDRef(Main->GetTextList(0)->Get(0)->GetIDRef());
    Welcome->SetText("de", TUnicode("Willkommen <&> \"zurück\""));

    Translation::TTextPointer Open = Project.GetTextFromIDRef(Project.GetTextList(0)->Get(0)->GetIDRef());
    Open->SetText("fr", TUnicode("Ouvrir"));
    Open->SetNote("", TUnicode("source note"));
    Open->SetVersion("fr", 7);

    Project.GetMessageFromIDRef(Main->GetMessageList(0)->Get(0)->GetIDRef())->SetMessage("it", TUnicode("Salvato."));
    if (Project.MessageListCount() == 0)
      return;
    Translation::TMessagePointer Error = Project.GetMessageFromIDRef(Project.GetMessageList(0)->Get(0)->GetIDRef());
    Error->SetTitle("de", TUnicode("Fehler!"));
    Error->SetMessage("de", TUnicode("Etwas ging schief.\r\nNoch einmal?"));
    Error->SetNote("fr", TUnicode(""));
    Error->SetVersion("it", 2);
  }

  class ProjectRoundTripTest : public Testing::TProjectFixture
  {
  protected:
    std::unique_ptr<TTranslationProjectImpl> Reopen()
    {
      return std::unique_ptr<TTranslationProjectImpl>(new TTranslationProjectImpl(Owner.Get(), Path));
    }
  };
}

TEST_F(ProjectRoundTripTest, EditsAreSavedAndEverythingElseStaysAsItWas)
{
  for (const int Format : FORMATS)
  {
    SCOPED_TRACE(Format);
    TProjectValues Edited;
    {
      const auto Project = Open(Testing::RichProjectFile(Format));
      const TProjectValues Read = Testing::ProjectValues(*Project);
      Edit(*Project);
      Edited = Testing::ProjectValues(*Project);
      EXPECT_NE("", Testing::ValueDifferences(Read, Edited));
      Project->Close();
    }
    EXPECT_EQ("", Testing::ValueDifferences(Edited, Testing::ProjectValues(*Reopen())));
    // A second round writes nothing new and reads the same again.
    const std::string Saved = Testing::ReadWholeFile(Path);
    Reopen()->Close();
    EXPECT_TRUE(Saved == Testing::ReadWholeFile(Path));
    EXPECT_EQ("", Testing::ValueDifferences(Edited, Testing::ProjectValues(*Reopen())));
  }
}

TEST_F(ProjectRoundTripTest, AnUpgradedFileReadsAsTheFileItCameFrom)
{
  const TProjectValues Current = Testing::ProjectValues(*Open(Testing::RichProjectFile(200603)));
  for (const int Format : {200602, 200601})
  {
    SCOPED_TRACE(Format);
    TProjectValues Upgraded = Testing::ProjectValues(*Open(Testing::RichProjectFile(Format)));
    EXPECT_EQ(Upgraded, Testing::ProjectValues(*Reopen()));
    // The same values; only the IDRefs are drawn afresh, and a 200601 file has no project-level
    // message lists.
    TProjectValues Expected = Current;
    for (auto it = Expected.begin(); it != Expected.end();)
      if ((Format == 200601 && it->first.compare(0, 12, "MessageList ") == 0) ||
          it->first.find("IDRef") != std::string::npos)
        it = Expected.erase(it);
      else
        ++it;
    for (auto it = Upgraded.begin(); it != Upgraded.end();)
      it = it->first.find("IDRef") != std::string::npos ? Upgraded.erase(it) : std::next(it);
    EXPECT_EQ("", Testing::ValueDifferences(Expected, Upgraded));
  }
}

TEST_F(ProjectRoundTripTest, RecordsOfUnchangedItemsKeepTheirBytes)
{
  TProjectFileBuilder Builder = Testing::RichProjectFile(200603);
  const Testing::TProjectFileImage Original = Builder.Build();
  {
    const auto Project = Open(Original);
    Project->GetTextFromIDRef(20)->SetText("fr", TUnicode("Ouvrir"));
    Project->Close();
  }
  const auto Project = Reopen();
  const std::vector<int> Unchanged = {Builder.GetProjectInfoID(), Builder.GetImagesID(),
                                      Builder.GetItemIDs(Testing::FORMS)[0], Builder.GetItemIDs(Testing::FORMS)[1],
                                      Builder.GetItemIDs(Testing::MESSAGE_LISTS)[0]};
  for (const int ID : Unchanged)
  {
    const std::string Block = Original.GetBlock(ID);
    EXPECT_TRUE(Block == Project->GetFile()->ReadString(Project->GetBlockInfo(ID).GetPosition(), int(Block.size())))
      << ID;
    EXPECT_EQ(std::int64_t(Block.size()), Project->GetBlockInfo(ID).GetSize()) << ID;
  }
  const int Changed = Builder.GetItemIDs(Testing::TEXT_LISTS)[0];
  EXPECT_FALSE(Original.GetBlock(Changed) ==
               Project->GetFile()->ReadString(Project->GetBlockInfo(Changed).GetPosition(),
                                              int(Project->GetBlockInfo(Changed).GetSize())));
}
