#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../../Fuzz/ProjectEditFuzzEntry.h"
#include "Support/FuzzCorpus.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ProjectFile/RichProjectFile.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"

// The open-edit-save-reopen fuzz target on its committed corpus and on the seeds that the
// corpus was made of, built again here from the test builder: each input is refused as an
// invalid file, or its edits and every other value come back from the saved file.
namespace
{
  using Fuzzing::TEdit;

  // The items of the rich project by their position in the fuzz target's list: form Main 0,
  // its components 1 to 3, its text 4 and message 5, form Second 6, texts 7 and 8, messages 9
  // and 10. Fields, languages and values index the target's tables.
  const std::vector<TEdit> RICH_EDITS = {
    {0, 0, 1, 2}, {1, 1, 3, 3}, {2, 3, 0, 2}, {4, 0, 1, 4}, {5, 1, 2, 6}, {7, 2, 5, 1}, {9, 0, 6, 7}, {10, 2, 3, 5},
  };

  // A damaged file that opens: a catalogue image whose DataID names no block, and image lists
  // that name images the catalogue does not hold.
  std::string DanglingImages()
  {
    Testing::TProjectFileBuilder Builder;
    const int Picture = Builder.AddPicture("JPEG bytes");
    Builder.SetImages("<Images><Image ID=\"4\" DataID=\"" + std::to_string(Picture) + "\"/><Image ID=\"8\" DataID=\"" +
                      std::to_string(Picture + 60) + "\"/></Images>");
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\" Image=\"8\"><ImageList IDRef=\"2\"><Image ID=\"4\"/>"
                    "<Image ID=\"8\"/><Image ID=\"555\"/></ImageList><Caption>Main</Caption>"
                    "<Note Lang=\"de\">Hauptfenster</Note></Form>");
    Builder.AddTextList("<TextList IDRef=\"3\"><Text ID=\"T\" IDRef=\"4\" Image=\"4\"><Txt>Open</Txt></Text>"
                        "<ImageList IDRef=\"5\"><Image ID=\"9\"/><Image ID=\"4\"/></ImageList></TextList>");
    return Builder.Build().GetBytes();
  }

  // Name and input of every seed.
  std::vector<std::pair<std::string, std::string>> Seeds()
  {
    std::vector<std::pair<std::string, std::string>> Seeds;
    for (const int Format : {200603, 200602, 200601})
    {
      const std::string File = Testing::RichProjectFile(Format).Build().GetBytes();
      const std::string Name = "rich-" + std::to_string(Format);
      Seeds.emplace_back(Name, Fuzzing::ProjectEditInput(File, RICH_EDITS));
      Seeds.emplace_back(Name + "-unedited", Fuzzing::ProjectEditInput(File, {}));
      // Erasing values and versions, and setting one twice.
      Seeds.emplace_back(Name + "-erased", Fuzzing::ProjectEditInput(File, {{8, 0, 0, 0}, {1, 3, 1, 0}, {3, 0, 0, 3},
                                                                             {3, 0, 0, 0}, {9, 2, 3, 0}}));
    }
    Seeds.emplace_back("empty", Fuzzing::ProjectEditInput(Testing::TProjectFileBuilder().Build().GetBytes(),
                                                          {{0, 0, 0, 1}}));
    Testing::TProjectFileBuilder Flagged = Testing::RichProjectFile(200603);
    Testing::TProjectFileImage Image = Flagged.Build();
    Image.SetEntryDeleted(Flagged.GetItemIDs(Testing::FORMS)[1], 1);
    Seeds.emplace_back("flagged-form", Fuzzing::ProjectEditInput(Image.GetBytes(), RICH_EDITS));
    Seeds.emplace_back("dangling-images", Fuzzing::ProjectEditInput(DanglingImages(), {{0, 0, 1, 2}, {1, 1, 2, 1}}));
    // Damages that refuse the file, as the tests of damaged files make them.
    const Testing::TProjectFileBuilder Rich = Testing::RichProjectFile(200603);
    const Testing::TProjectFileImage RichImage = Rich.Build();
    const int First = Rich.GetItemIDs(Testing::FORMS)[0];
    const int Second = Rich.GetItemIDs(Testing::FORMS)[1];
    const std::int64_t ListPosition = RichImage.GetEntry(RichImage.GetListID(Testing::FORMS)).Position;
    const std::pair<const char*, Testing::TProjectFileImage> Damaged[] = {
      {"damaged-project-info-id", Testing::TProjectFileImage(RichImage).SetProjectInfoID(99)},
      {"damaged-blocks-overlap",
       Testing::TProjectFileImage(RichImage).SetEntryPosition(2, std::uint64_t(RichImage.GetEntry(1).Position))},
      {"damaged-record-used-twice",
       Testing::TProjectFileImage(RichImage).SetField(ListPosition + 4, 4, std::uint32_t(First))},
      {"damaged-huffman-table",
       Testing::TProjectFileImage(RichImage).SetField(RichImage.GetEntry(Second).Position, 2, 0)},
      {"damaged-record-cut", Testing::TProjectFileImage(RichImage).SetEntrySize(Second, 3)},
      {"damaged-list-names-no-block", Testing::TProjectFileImage(RichImage).SetField(ListPosition + 4, 4, 99)},
    };
    for (const auto& File : Damaged)
      Seeds.emplace_back(File.first, Fuzzing::ProjectEditInput(File.second.GetBytes(), RICH_EDITS));
    return Seeds;
  }

  bool Replay(const std::uint8_t* Data, std::size_t Size)
  {
    const int HookCalls = Testing::HookCallCount();
    std::string Report;
    const bool Acceptable = Fuzzing::FuzzProjectEdit(Data, Size, Report);
    EXPECT_EQ(HookCalls, Testing::HookCallCount());
    EXPECT_EQ("", Report);
    return Acceptable;
  }
}

TEST(ProjectEditFuzzCorpus, EveryInputIsRefusedOrKeepsItsEditsAfterSaving)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzProjectEdit", Replay);
}

// With VORLAIN_WRITE_FUZZ_SEEDS naming a folder, the seeds are written there as well, to renew
// the committed corpus.
TEST(ProjectEditFuzzCorpus, TheSeedsKeepTheirEdits)
{
  const char* Folder = std::getenv("VORLAIN_WRITE_FUZZ_SEEDS");
  for (const auto& Seed : Seeds())
  {
    SCOPED_TRACE(Seed.first);
    EXPECT_TRUE(Replay(reinterpret_cast<const std::uint8_t*>(Seed.second.data()), Seed.second.size()));
    if (Folder != nullptr)
      Testing::WriteWholeFile(std::string(Folder) + "/" + Seed.first, Seed.second);
  }
}
