/*
 * Builds complete project files from XML records in each of three formats and takes them through
 * open, edit, close and reopen. TRichProject supplies the input, Edit applies one fixed set of
 * changes, and Reopen loads what the last session left at Path. The first two tests flatten a
 * project into TProjectValues, a container keyed by strings, and compare such snapshots; the third
 * compares raw record bytes. A snapshot taken before Close shows what memory held and one taken
 * after Reopen shows what reached the file, so the order of these calls matters.
 */
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ProjectFile/ProjectValues.h"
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

  // Items that others link to keep their IDRefs in every format; in the older formats every
  // other item leaves its IDRef out and draws a fresh one, and some leave their image list out.
  class TRichProject
  {
  public:
    explicit TRichProject(int Format) : MFormat(Format)
    {
    }

    // Links cross the borders between records: text 7 in the form links to text 20 in the project
    // list, text 21 in that list links back to 7, and message 32 links to 31 beside it and to 10
    // inside the form. Edit finds its items by index, so the order of items here must agree with
    // the indices used there.
    TProjectFileBuilder Builder() const
    {
      TProjectFileBuilder Builder(MFormat);
      Builder.SetIdentifier("RICH").SetVersion(12).SetBackVersion(11);
      Builder.SetProjectInfo("<ProjectInfo Label=\"Rich project\" TestFile=\"Rich\\Rich.vldb\"><Comment>All kinds</Comment>"
                             "<Languages Default=\"en\"><Lang Code=\"de\"/><Lang Code=\"fr\"/>"
                             "<Lang Code=\"it\" Selected=\"FALSE\"/></Languages></ProjectInfo>");
      std::string Images = "<Images>";
      // AddPicture returns the ID that DataID has to name, so the picture is added while its Image
      // element is being put together. The pictures differ in letter and length: the first is 13
      // characters of text and 700 times 'b', 713 bytes in all, the third has 2113 bytes.
      for (int i = 1; i <= 3; ++i)
        Images += "<Image ID=\"" + std::to_string(i) + "\" DataID=\"" +
                  std::to_string(Builder.AddPicture("JPEG picture " + std::string(std::size_t(i * 700), char('a' + i)))) +
                  "\" Label=\"Screen " + std::to_string(i) + "\"/>";
      Builder.SetImages(Images + "</Images>");

      // Spelling varies as well as content: language "DE" stands beside "de", one Type has blanks
      // around it, and CDATA with line breaks stands beside escaped text.
      Builder.AddForm(
        "<Form" + Ref(1) + " ID=\"Main\" Label=\"Main window\" Image=\"1\">\n"
        "<Component" + Ref(3) + " ID=\"OkButton\" Type=\"TButton\" Label=\"OK button\" ShowHint=\"FALSE\" Image=\"1\">"
        "<Caption>&amp;OK</Caption><Caption Lang=\"de\">&amp;OK</Caption><Caption Lang=\"fr\">D'&amp;accord</Caption>"
        "<Hint>Accept</Hint><Hint Lang=\"DE\">Annehmen</Hint><Note Lang=\"de\">kurz</Note>"
        "<Version Value=\"2\"/><Version Value=\"2\" Lang=\"de\"/><Comment>The default button</Comment>"
        "<ImageRect Left=\"10\" Top=\"200\" Right=\"85\" Bottom=\"225\"/></Component>\n"
        "<Component" + Ref(4) + " ID=\"Memo\" Type=\" TMemo \" Link=\"3\" Enabled=\"FALSE\" MultiLineCaption=\"TRUE\" "
        "ShowCaption=\"FALSE\" HintUsesCaption=\"TRUE\"><Caption><![CDATA[first line\nsecond line]]></Caption>"
        "</Component>\n"
        "<Component" + Ref(5) + " ID=\"Plain\" Type=\"TLabel\"/>\n"
        "<TextList" + Ref(6) + " Label=\"Form texts\"><Text" + Ref(7) + " ID=\"Welcome\" MultiLine=\"FALSE\" Link=\"20\" "
        "Image=\"2\"><Txt>Welcome</Txt><Txt Lang=\"de\">Willkommen</Txt><ImageRect Left=\"0\" Top=\"1\" Right=\"2\" "
        "Bottom=\"3\"/></Text><Comment>Texts of the main window</Comment>" + ImageList(8, "<Image ID=\"2\"/>") +
        "</TextList>\n"
        "<MessageList" + Ref(9) + " Label=\"Form messages\"><Message" + Ref(10) + " ID=\"Saved\"><Title>Saved</Title>"
        "<Msg>The file was saved.</Msg><Msg Lang=\"fr\">Enregistré.</Msg><Version Value=\"1\" Lang=\"fr\"/></Message>"
        "<Comment>Messages of the main window</Comment></MessageList>\n"
        "<Caption>Main window</Caption><Caption Lang=\"de\">Hauptfenster</Caption>"
        "<Note Lang=\"fr\"><![CDATA[line one\nline two]]></Note><Version Value=\"3\"/><Version Value=\"1\" Lang=\"fr\"/>"
        "<Comment>The main window</Comment><ImageRect Left=\"0\" Top=\"0\" Right=\"640\" Bottom=\"480\"/>" +
        ImageList(2, "<Image ID=\"1\"/><Image ID=\"2\"/>") + "</Form>");
      // With Always false and no image, list 12 is an empty element in a 200603 file and absent
      // from the two older formats.
      Builder.AddForm("<Form" + Ref(11) + " ID=\"Second\"><Caption>Second</Caption>" + ImageList(12, "", false) +
                      "</Form>");
      // List 22 also passes false for Always, but it holds an image and is therefore written in
      // all three formats.
      Builder.AddTextList(
        "<TextList" + Ref(19) + " Label=\"Project texts\">"
        "<Text" + Ref(20) + " ID=\"Open\" Label=\"Open command\" Enabled=\"FALSE\" Image=\"3\"><Txt>Open</Txt>"
        "<Txt Lang=\"de\">Öffnen</Txt><Txt Lang=\"it\">Apri</Txt><Note Lang=\"de\">Menü</Note><Version Value=\"5\"/>"
        "<Version Value=\"5\" Lang=\"de\"/><Comment>File menu</Comment>"
        "<ImageRect Left=\"5\" Top=\"6\" Right=\"7\" Bottom=\"8\"/></Text>"
        "<Text" + Ref(21) + " ID=\"Close\" Link=\"7\"><Txt><![CDATA[Close\n  all]]></Txt></Text>" +
        ImageList(22, "<Image ID=\"3\"/>", false) + "</TextList>");
      // Message 31 is linked from message 32 alone, which sits in the same list, so leaving out
      // the whole list for 200601 leaves no link without its target.
      if (MFormat != 200601)
        Builder.AddMessageList(
          "<MessageList" + Ref(30) + " Label=\"Project messages\"><Message" + Ref(31) + " ID=\"Error\" Label=\"Error box\">"
          "<Title>Error</Title><Title Lang=\"de\">Fehler</Title><Msg>Something went wrong.</Msg>"
          "<Msg Lang=\"fr\">Erreur.</Msg><Note Lang=\"fr\">note</Note><Version Value=\"4\"/><Version Value=\"4\" Lang=\"fr\"/>"
          "<Comment>Shown on any error</Comment></Message>"
          "<Message" + Ref(32) + " ID=\"Warning\" TitleLink=\"31\" MsgLink=\"10\"/><Comment>All messages</Comment>"
          "</MessageList>");
      return Builder;
    }

  private:
    // The result begins with a blank because callers append it directly to the tag name. Ref(1)
    // gives the attribute in a 200603 file and an empty string in a 200602 file, while Ref(3)
    // gives it in all three formats.
    std::string Ref(int IDRef) const
    {
      // These are the targets of the Link, TitleLink and MsgLink attributes in Builder. A new link
      // needs its target added here, or the older files would link to an IDRef that no item
      // states.
      static const std::set<int> Linked = {3, 7, 10, 20, 31};
      if (MFormat != 200603 && Linked.count(IDRef) == 0)
        return "";
      return " IDRef=\"" + std::to_string(IDRef) + "\"";
    }

    // An old file may leave out an image list that holds no image.
    std::string ImageList(int IDRef, const std::string& Images, bool Always = true) const
    {
      if (MFormat != 200603 && !Always && Images.empty())
        return "";
      return "<ImageList" + Ref(IDRef) + ">" + Images + "</ImageList>";
    }

    int MFormat;
  };

  // The translator's edits: values changed, added and erased in several languages, through the
  // setters of every kind of item.
  void Edit(TTranslationProjectImpl& Project)
  {
    // Relies on the order in TRichProject: form 0 is "Main", its component 0 is the OK button and
    // component 1 the memo.
    Translation::TFormPointer Main = Project.GetForm(0);
    Main->SetCaption("de", TUnicode("Hauptfenster neu"));
    Main->SetNote("fr", TUnicode(""));
    // The form has versions for the source and for "fr" but none for "it", so this adds an entry
    // instead of changing one.
    Main->SetVersion("it", 4);

    Translation::TComponentPointer Ok = Project.GetComponentFromIDRef(Main->GetComponent(0)->GetIDRef());
    // The file spells this language "fr"; the upper-case code makes the edit depend on how the
    // setter treats case.
    Ok->SetCaption("FR", TUnicode("&D'accord"));
    Ok->SetHint("de", TUnicode(""));
    Ok->SetVersion("de", 0);
    Ok->SetNote("it", TUnicode("Zeile 1\r\nZeile 2"));
    // The memo's IDRef is 4 in a 200603 file but drawn afresh in the older ones, so it is read
    // from the item and not written here as a number.
    Project.GetComponentFromIDRef(Main->GetComponent(1)->GetIDRef())->SetCaption("de", TUnicode("erste\r\nzweite"));

    Translation::TTextPointer Welcome =
      Project.GetTextFromIDRef(Main->GetTextList(0)->Get(0)->GetIDRef());
    // Angle brackets, an ampersand, quotes and a non-ASCII letter have to survive being written
    // into XML and read back.
    Welcome->SetText("de", TUnicode("Willkommen <&> \"zurück\""));

    Translation::TTextPointer Open = Project.GetTextFromIDRef(Project.GetTextList(0)->Get(0)->GetIDRef());
    Open->SetText("fr", TUnicode("Ouvrir"));
    Open->SetNote("", TUnicode("source note"));
    Open->SetVersion("fr", 7);

    Project.GetMessageFromIDRef(Main->GetMessageList(0)->Get(0)->GetIDRef())->SetMessage("it", TUnicode("Salvato."));
    // A 200601 project has no project-level message list to edit; the edits above have been made
    // by then.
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
    // Goes straight to the file at Path without a builder, so the result reflects what earlier
    // sessions wrote. The caller owns the project, and a temporary one is destroyed at the end of
    // its statement.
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
    // Declared outside the block so that the snapshot outlives the project it was taken from.
    TProjectValues Edited;
    {
      const auto Project = Open(TRichProject(Format).Builder());
      const TProjectValues Read = Testing::ProjectValues(*Project);
      Edit(*Project);
      Edited = Testing::ProjectValues(*Project);
      // Guards the comparisons below: if the setters did nothing, the reopened file would match
      // trivially.
      EXPECT_NE("", Testing::ValueDifferences(Read, Edited));
      Project->Close();
    }
    EXPECT_EQ("", Testing::ValueDifferences(Edited, Testing::ProjectValues(*Reopen())));
    // A second round writes nothing new and reads the same again.
    const std::string Saved = Testing::ReadWholeFile(Path);
    Reopen()->Close();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(Saved == Testing::ReadWholeFile(Path));
    EXPECT_EQ("", Testing::ValueDifferences(Edited, Testing::ProjectValues(*Reopen())));
  }
}

TEST_F(ProjectRoundTripTest, AnUpgradedFileReadsAsTheFileItCameFrom)
{
  const TProjectValues Current = Testing::ProjectValues(*Open(TRichProject(200603).Builder()));
  for (const int Format : {200602, 200601})
  {
    SCOPED_TRACE(Format);
    TProjectValues Upgraded = Testing::ProjectValues(*Open(TRichProject(Format).Builder()));
    // Compared before the IDRefs are removed, so the freshly drawn ones must be the same on a
    // second open. If each open drew new ones, this would fail.
    EXPECT_EQ(Upgraded, Testing::ProjectValues(*Reopen()));
    // The same values; only the IDRefs are drawn afresh, and a 200601 file has no project-level
    // message lists.
    TProjectValues Expected = Current;
    // Erasing returns the next iterator, so the loop advances by itself only when an entry stays.
    // The 12 is the length of "MessageList " with its blank, which ties the match to the start of
    // the key.
    for (auto it = Expected.begin(); it != Expected.end();)
      if ((Format == 200601 && it->first.compare(0, 12, "MessageList ") == 0) ||
          it->first.find("IDRef") != std::string::npos)
        it = Expected.erase(it);
      else
        ++it;
    // Only IDRef keys go here. A project-level message list that turned up in a 200601 file would
    // remain and show as a difference.
    for (auto it = Upgraded.begin(); it != Upgraded.end();)
      it = it->first.find("IDRef") != std::string::npos ? Upgraded.erase(it) : std::next(it);
    EXPECT_EQ("", Testing::ValueDifferences(Expected, Upgraded));
  }
}

TEST_F(ProjectRoundTripTest, RecordsOfUnchangedItemsKeepTheirBytes)
{
  // The builder is kept after Build because it later tells which block ID belongs to which record.
  TProjectFileBuilder Builder = TRichProject(200603).Builder();
  const Testing::TProjectFileImage Original = Builder.Build();
  {
    const auto Project = Open(Original);
    // Text 20 belongs to the project text list, so that list's record is the one expected to
    // change. Text 7 in the first form links to it, yet the form's record must keep its bytes.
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
    // The position is looked up anew, as a block may have moved in the save; the bytes must match,
    // not the place.
    EXPECT_TRUE(Block == Project->GetFile()->ReadString(Project->GetBlockInfo(ID).GetPosition(), int(Block.size())))
      << ID;
    // The read above takes just the old number of bytes, so a record that had grown at its end
    // would still match. The size check catches that.
    EXPECT_EQ(std::int64_t(Block.size()), Project->GetBlockInfo(ID).GetSize()) << ID;
  }
  // The counterpart to the loop: the edited record must differ, which shows that the comparison
  // can see a change.
  const int Changed = Builder.GetItemIDs(Testing::TEXT_LISTS)[0];
  EXPECT_FALSE(Original.GetBlock(Changed) ==
               Project->GetFile()->ReadString(Project->GetBlockInfo(Changed).GetPosition(),
                                              int(Project->GetBlockInfo(Changed).GetSize())));
}
