#ifndef VORLAIN_TESTS_SUPPORT_TOOLCORE_SAVEDCAPTION_H
#define VORLAIN_TESTS_SUPPORT_TOOLCORE_SAVEDCAPTION_H

#include <string>

namespace Testing
{
  // The German caption of the first form in the translator's file at Path as the tool opens it,
  // or why it does not open. A copy is opened, in a scratch folder that also takes its working
  // copy: an open project keeps its user's file locked.
  std::string SavedCaption(const std::string& Path);
}

#endif
