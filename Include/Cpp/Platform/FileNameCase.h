#ifndef VORLAIN_PLATFORM_FILENAMECASE_H
#define VORLAIN_PLATFORM_FILENAMECASE_H

#include <string>

// Names typed by a user, on a file system that tells upper from lower case: the way the
// Windows design found "c:\work\demo.vtrf" under its real spelling "C:\Work\Demo.vtrf".
namespace Platform
{
  enum class TFileNameCaseMatch
  {
    NONE,   // some part of the path names nothing
    SINGLE, // every part names exactly one entry, some only when case is ignored
    EXACT   // every part names an entry spelt exactly so
  };

  // Makes Name absolute against the current folder and normalises it lexically ("." and ".."
  // parts and repeated separators go; links are not resolved), then looks each part up in its
  // folder: an existing entry of exactly that name wins, else the one existing entry whose
  // name differs only in ASCII case (a dangling link counts as missing). Expanded receives the path spelt as found on disk (the normalised path when
  // the match is NONE). An empty Name matches nothing.
  TFileNameCaseMatch ExpandFileNameCase(const std::string& Name, std::string& Expanded);
}

#endif
