#ifndef VORLAIN_TESTS_CORE_SEARCHPROJECT_H
#define VORLAIN_TESTS_CORE_SEARCHPROJECT_H

#include <memory>
#include <string>

#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Translation/TranslationProject.h"

namespace Testing
{
  // A small project in source language "en" and translation language "de" with one item of
  // every kind, for the search tests. IDRefs of the items:
  //   1 form "Main": caption "Main window" / "Hauptfenster", label "Main form", comment "first"
  //   2 component "Open": caption "&Open" / "Ö&ffnen", hint "Open a file" / "" , label "button"
  //   3 text list labelled "Form texts", comment "shown in the window"
  //   4 text "Hello": "Hello world" / "", comment "greeting"
  //   5 message list labelled "Messages", comment "all boxes"
  //   6 message "Quit": title "Quit" / "Beenden", text "Really quit?" / "Wirklich beenden?"
  //   7 form "Spare": caption "Spare" only
  // TestFile is the project's test-file value.
  inline TProjectFileBuilder SearchProjectBuilder(const std::string& TestFile = "Vendor\\App\\test.vldb")
  {
    TProjectFileBuilder Builder;
    Builder.SetProjectInfo("<ProjectInfo TestFile=\"" + TestFile +
                           "\"><Languages Default=\"en\"><Lang Code=\"de\"/></Languages></ProjectInfo>");
    Builder.AddForm(
      "<Form IDRef=\"1\" ID=\"Main\" Label=\"Main form\"><ImageList IDRef=\"20\"/>"
      "<Component IDRef=\"2\" ID=\"Open\" Type=\"TButton\" Label=\"button\"><Caption>&amp;Open</Caption>"
      "<Caption Lang=\"de\">Ö&amp;ffnen</Caption><Hint>Open a file</Hint><Version Value=\"1\"/></Component>"
      "<TextList IDRef=\"3\" Label=\"Form texts\"><ImageList IDRef=\"21\"/><Text IDRef=\"4\" ID=\"Hello\">"
      "<Txt>Hello world</Txt><Comment>greeting</Comment></Text><Comment>shown in the window</Comment></TextList>"
      "<MessageList IDRef=\"5\" Label=\"Messages\"><Message IDRef=\"6\" ID=\"Quit\"><Title>Quit</Title>"
      "<Title Lang=\"de\">Beenden</Title><Msg>Really quit?</Msg><Msg Lang=\"de\">Wirklich beenden?</Msg>"
      "</Message><Comment>all boxes</Comment></MessageList>"
      "<Caption>Main window</Caption><Caption Lang=\"de\">Hauptfenster</Caption><Comment>first</Comment></Form>");
    Builder.AddForm("<Form IDRef=\"7\" ID=\"Spare\"><ImageList IDRef=\"22\"/><Caption>Spare</Caption></Form>");
    return Builder;
  }

  // Written as Name in Folder and opened.
  inline std::unique_ptr<Translation::TTranslationProject> OpenSearchProject(
    const TScratchFolder& Folder, const std::string& TestFile = "Vendor\\App\\test.vldb",
    const std::string& Name = "search.vtrf")
  {
    const std::string Path = Folder.PathOf(Name);
    SearchProjectBuilder(TestFile).Write(Path);
    return std::make_unique<Translation::TTranslationProject>(FileUtils::TFileName(Path));
  }
}

#endif
