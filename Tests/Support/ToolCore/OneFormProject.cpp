/*
 * Builds a one-form project; Caption enters the XML unescaped, so markup characters must arrive
 * already escaped.
 */
#include "Support/ToolCore/OneFormProject.h"

namespace Testing
{
  TProjectFileBuilder OneFormProject(const std::string& Caption)
  {
    TProjectFileBuilder Builder;
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>" + Caption + "</Caption><ImageList IDRef=\"2\"/></Form>");
    return Builder;
  }
}
