// Writes seeds of the project-open fuzz target into the folder named by the argument: files of
// the tests' builder of translator's files (Tests/Support/ProjectFile) with pictures, every kind
// of item, links between them and message lists, in the three formats, and the same files
// damaged as the tests of damaged files damage them, so that the fuzzer starts from files whose
// opening reaches the image catalogue, every record and the links between items. Each is a few
// KiB; the corpus replay test opens them all.
//
// Usage: WriteProjectOpenSeeds <folder>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ProjectFile/RichProjectFile.h"

namespace
{
  using Testing::TProjectFileBuilder;
  using Testing::TProjectFileImage;

  typedef std::vector<std::pair<std::string, TProjectFileImage>> TSeeds;

  // Project message lists of many messages in three languages, with notes, versions and links
  // from messages to the titles and texts of others.
  TProjectFileBuilder ManyMessages()
  {
    TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de", "fr"}, "Messages"));
    int IDRef = 1;
    for (int List = 0; List < 2; ++List)
    {
      std::string Element = "<MessageList IDRef=\"" + std::to_string(IDRef++) + "\" Label=\"List " +
                            std::to_string(List) + "\">";
      const int First = IDRef;
      for (int i = 0; i < 24; ++i)
      {
        const std::string Number = std::to_string(i);
        Element += "<Message IDRef=\"" + std::to_string(IDRef++) + "\" ID=\"L" + std::to_string(List) + "M" + Number + "\"";
        if (i % 5 == 4)
          Element += " TitleLink=\"" + std::to_string(First) + "\" MsgLink=\"" + std::to_string(First + 1) + "\"/>";
        else
          Element += "><Title>Title " + Number + "</Title><Title Lang=\"de\">Titel " + Number + "</Title>"
                     "<Msg>Message " + Number + " of the list.</Msg><Msg Lang=\"fr\">Message " + Number +
                     " de la liste.</Msg><Note Lang=\"de\">offen</Note><Version Value=\"" + Number +
                     "\"/><Version Value=\"" + Number + "\" Lang=\"fr\"/></Message>";
      }
      Builder.AddMessageList(Element + "<Comment>Messages</Comment></MessageList>");
    }
    return Builder;
  }

  // A catalogue image whose DataID names no block, and image lists that name images the
  // catalogue does not hold: a damaged file that opens.
  TProjectFileBuilder DanglingImages()
  {
    TProjectFileBuilder Builder;
    const int Picture = Builder.AddPicture("JPEG bytes");
    Builder.SetImages("<Images><Image ID=\"4\" DataID=\"" + std::to_string(Picture) + "\"/><Image ID=\"8\" DataID=\"" +
                      std::to_string(Picture + 60) + "\"/></Images>");
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\" Image=\"8\"><ImageList IDRef=\"2\"><Image ID=\"4\"/>"
                    "<Image ID=\"8\"/><Image ID=\"555\"/></ImageList><Caption>Main</Caption></Form>");
    Builder.AddTextList("<TextList IDRef=\"3\"><Text ID=\"T\" IDRef=\"4\" Image=\"4\"><Txt>Open</Txt></Text>"
                        "<ImageList IDRef=\"5\"><Image ID=\"9\"/><Image ID=\"4\"/></ImageList></TextList>");
    return Builder;
  }

  TSeeds Seeds()
  {
    TSeeds Seeds;
    for (const int Format : {200603, 200602, 200601})
      Seeds.emplace_back("rich-" + std::to_string(Format), Testing::RichProjectFile(Format).Build());
    Seeds.emplace_back("rich-checksum", Testing::RichProjectFile(200603).WithCheckSum().Build());
    Seeds.emplace_back("many-messages", ManyMessages().Build());
    Seeds.emplace_back("dangling-images", DanglingImages().Build());
    // Blocks that earlier saves left flagged as deleted, and a loose record no list names.
    TProjectFileBuilder Used = Testing::RichProjectFile(200602);
    Used.AddDeletedBlock("old record bytes");
    Used.AddRecord("<Form ID=\"Loose\" IDRef=\"90\"><ImageList IDRef=\"91\"/></Form>");
    Used.AddDeletedBlock(std::string(300, 'd'));
    Seeds.emplace_back("deleted-blocks", Used.Build());

    // Damages that reach past the file tests into the table, the catalogue and the records.
    const TProjectFileBuilder Rich = Testing::RichProjectFile(200603);
    const TProjectFileImage Image = Rich.Build();
    const int First = Rich.GetItemIDs(Testing::FORMS)[0];
    const int Second = Rich.GetItemIDs(Testing::FORMS)[1];
    const int TextList = Rich.GetItemIDs(Testing::TEXT_LISTS)[0];
    const int Images = Rich.GetImagesID();
    const int Forms = Image.GetListID(Testing::FORMS);
    const std::int64_t FormsPosition = Image.GetEntry(Forms).Position;
    TProjectFileBuilder PictureOnRecord = Rich;
    PictureOnRecord.SetImages("<Images><Image ID=\"1\" DataID=\"" + std::to_string(First) + "\"/></Images>");
    const std::pair<const char*, TProjectFileImage> Damaged[] = {
      {"damaged-project-info-id", TProjectFileImage(Image).SetProjectInfoID(99)},
      {"damaged-images-id", TProjectFileImage(Image).SetImagesID(std::uint32_t(First))},
      {"damaged-blocks-overlap",
       TProjectFileImage(Image).SetEntryPosition(2, std::uint64_t(Image.GetEntry(1).Position))},
      {"damaged-entry-ids-twice", TProjectFileImage(Image).SetEntryID(Second, std::uint32_t(First))},
      {"damaged-form-flagged", TProjectFileImage(Image).SetEntryDeleted(Second, 1)},
      {"damaged-record-used-twice", TProjectFileImage(Image).SetField(FormsPosition + 4, 4, std::uint32_t(First))},
      {"damaged-list-names-no-block", TProjectFileImage(Image).SetField(FormsPosition + 4, 4, 99)},
      {"damaged-list-names-text-list", TProjectFileImage(Image).SetField(FormsPosition, 4, std::uint32_t(TextList))},
      {"damaged-list-count", TProjectFileImage(Image).SetListCount(Testing::FORMS, 3)},
      {"damaged-huffman-table", TProjectFileImage(Image).SetField(Image.GetEntry(Second).Position, 2, 0)},
      {"damaged-record-cut", TProjectFileImage(Image).SetEntrySize(Second, 3)},
      {"damaged-record-byte", TProjectFileImage(Image).SetBlockByte(First, 40, 0x5A)},
      {"damaged-images-record", TProjectFileImage(Image).SetBlockByte(Images, 12, 0xFF)},
      {"damaged-picture-on-record", PictureOnRecord.Build()},
      {"damaged-table-count", TProjectFileImage(Image).SetTableCount(std::uint32_t(Image.GetEntries().size() + 1))},
      {"damaged-old-format-id-refs", Testing::RichProjectFile(200602).Build().SetFormatVersion(200603)},
    };
    for (const auto& File : Damaged)
      Seeds.emplace_back(File.first, File.second);
    return Seeds;
  }
}

int main(int argc, char* argv[])
{
  if (argc != 2)
  {
    std::fprintf(stderr, "Usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const auto& Seed : Seeds())
    Seed.second.Write(std::string(argv[1]) + "/" + Seed.first);
  return 0;
}
