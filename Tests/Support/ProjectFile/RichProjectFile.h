#ifndef VORLAIN_TESTS_SUPPORT_PROJECTFILE_RICHPROJECTFILE_H
#define VORLAIN_TESTS_SUPPORT_PROJECTFILE_RICHPROJECTFILE_H

#include "Support/ProjectFile/ProjectFileBuilder.h"

namespace Testing
{
  // A translator's file of the given format with every kind of item and every attribute, in
  // several languages, with screenshots: two forms (one with components, a text list and a
  // message list of its own), a project-level text list and, but in format 200601, a
  // project-level message list. Texts, components and messages link to each other.
  //
  // Items that others link to keep their IDRefs in every format; in the older formats every
  // other item leaves its IDRef out, and some leave their empty image list out.
  TProjectFileBuilder RichProjectFile(int Format);
}

#endif
