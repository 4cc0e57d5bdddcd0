#ifndef VORLAIN_TESTS_SUPPORT_TOOLCORE_ONEFORMPROJECT_H
#define VORLAIN_TESTS_SUPPORT_TOOLCORE_ONEFORMPROJECT_H

#include <string>

#include "Support/ProjectFile/ProjectFileBuilder.h"

namespace Testing
{
  // A valid translator's file with one form, "Main", whose caption the tests edit and
  // SavedCaption reads back.
  TProjectFileBuilder OneFormProject(const std::string& Caption = "Main");
}

#endif
