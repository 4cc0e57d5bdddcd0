/*
 * Generates a project file of any wanted size. The pictures are made first, because an image
 * element has to carry the data ID that the builder returns for its picture; the forms then refer
 * to the images by number, and one Write at the end puts the result on disk.
 */
#ifndef VORLAIN_TESTS_TOOL_LARGEPROJECTFILE_H
#define VORLAIN_TESTS_TOOL_LARGEPROJECTFILE_H

#include <cstdint>
#include <string>

#include "Support/ProjectFile/ProjectFileBuilder.h"

namespace Testing
{
  // Forms with fifty components each, every form with a screenshot of random bytes: a file
  // whose opening takes seconds in the tests' build. Each form makes 52 items.
  inline void WriteLargeProject(const std::string& Path, int Forms)
  {
    const int COMPONENTS = 50;
    TProjectFileBuilder Builder;
    Builder.SetProjectInfo(ProjectInfoElement("en", {"de"}, "Large project"));
    std::string Images = "<Images>";
    std::uint32_t Random = 1;
    for (int f = 1; f <= Forms; ++f)
    {
      std::string Picture(100000, '\0');
      for (char& Byte : Picture)
      {
        // Unsigned arithmetic wraps, so the bytes are the same on every run. Bits 16 to 23 become
        // the byte: the first value is 1103527590, which gives 198.
        Random = Random * 1103515245u + 12345u;
        Byte = char(Random >> 16);
      }
      Images += "<Image ID=\"" + std::to_string(f) + "\" DataID=\"" + std::to_string(Builder.AddPicture(Picture)) +
                "\"/>";
    }
    Builder.SetImages(Images + "</Images>");
    int IDRef = 0;
    // Numbers run on across the forms: the first form takes 1, its components 2 to 51 and its
    // image list 52, so the second form starts at 53.
    const auto Ref = [&IDRef]() { return " IDRef=\"" + std::to_string(++IDRef) + "\""; };
    for (int f = 1; f <= Forms; ++f)
    {
      const std::string Image = " Image=\"" + std::to_string(f) + "\"";
      std::string Form = "<Form" + Ref() + " ID=\"Form" + std::to_string(f) + "\"" + Image + "><Caption>Form</Caption>";
      for (int c = 0; c < COMPONENTS; ++c)
        Form += "<Component" + Ref() + " ID=\"C" + std::to_string(c) + "\" Type=\"TButton\"" + Image +
                "><Caption>Open the file</Caption><Caption Lang=\"de\">Datei öffnen</Caption>"
                "<Hint>Opens a file of the project</Hint><Comment>A button</Comment>"
                "<ImageRect Left=\"1\" Top=\"2\" Right=\"30\" Bottom=\"40\"/></Component>";
      Builder.AddForm(Form + "<ImageList" + Ref() + "><Image ID=\"" + std::to_string(f) + "\"/></ImageList></Form>");
    }
    Builder.Write(Path);
  }
}

#endif
