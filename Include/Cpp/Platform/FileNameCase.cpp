/*
 * Finds the spelling on disk of a path typed with the wrong ASCII case. ExpandFileNameCase makes
 * the name absolute, reduces it to its parts and walks them down from the root, trying the exact
 * name first and reading the folder for a match without case only when that fails. The spelling
 * found replaces the part before the walk goes on, so the next look-up happens in the real folder.
 * A part with no match, or with several, ends the walk with NONE.
 */
#include "Platform/FileNameCase.h"

#include <dirent.h>

#include <memory>
#include <vector>

#include "Platform/FileSystem.h"

namespace Platform
{
  namespace
  {
    bool IsASCIIUpper(char c)
    {
      return c >= 'A' && c <= 'Z';
    }

    char FoldASCII(char c)
    {
      // 'D' is 3 past 'A' and becomes 'd', 3 past 'a'. Bytes outside A to Z, those of UTF-8
      // letters included, stay as they are in any locale.
      return IsASCIIUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
    }

    bool EqualIgnoringASCIICase(const std::string& Left, const std::string& Right)
    {
      if (Left.size() != Right.size())
        return false;
      for (std::string::size_type i = 0; i < Left.size(); ++i)
        if (FoldASCII(Left[i]) != FoldASCII(Right[i]))
          return false;
      return true;
    }

    // The parts of an absolute path after "." and ".." are resolved by the text alone.
    std::vector<std::string> NormalisedParts(const std::string& Absolute)
    {
      std::vector<std::string> Parts;
      std::string::size_type Start = 0;
      while (Start <= Absolute.size())
      {
        std::string::size_type End = Absolute.find('/', Start);
        if (End == std::string::npos)
          End = Absolute.size();
        const std::string Part = Absolute.substr(Start, End - Start);
        if (Part == "..")
        {
          // A ".." at the root has nothing to drop and is ignored, so "/../a//b/../C" gives "a"
          // and "C".
          if (!Parts.empty())
            Parts.pop_back();
        }
        else if (!Part.empty() && Part != ".")
          Parts.push_back(Part);
        Start = End + 1;
      }
      return Parts;
    }

    std::string JoinParts(const std::vector<std::string>& Parts)
    {
      if (Parts.empty())
        return "/";
      std::string Path;
      for (const std::string& Part : Parts)
        Path += "/" + Part;
      return Path;
    }

    struct TDirectoryCloser
    {
      void operator()(DIR* Directory) const
      {
        closedir(Directory);
      }
    };

    // The one existing entry of Folder whose name equals Part only when ASCII case is ignored;
    // false when there is none, or more than one.
    bool FindSingleCaseMatch(const std::string& Folder, const std::string& Part, std::string& Found)
    {
      std::unique_ptr<DIR, TDirectoryCloser> Directory(opendir(Folder.c_str()));
      if (!Directory)
        return false;
      int Matches = 0;
      while (const dirent* Entry = readdir(Directory.get()))
      {
        const std::string EntryName = Entry->d_name;
        if (EntryName == "." || EntryName == ".." || EntryName == Part || !EqualIgnoringASCIICase(EntryName, Part))
          continue;
        // A dangling link must not count, or it would make a usable match beside it ambiguous.
        if (!Exists(Folder == "/" ? "/" + EntryName : Folder + "/" + EntryName))
          continue;
        Found = EntryName;
        ++Matches;
      }
      return Matches == 1;
    }
  }

  TFileNameCaseMatch ExpandFileNameCase(const std::string& Name, std::string& Expanded)
  {
    Expanded.clear();
    if (Name.empty())
      return TFileNameCaseMatch::NONE;
    std::string Absolute = Name;
    if (Absolute[0] != '/')
    {
      std::string Current;
      if (!GetCurrentFolder(Current))
        return TFileNameCaseMatch::NONE;
      Absolute = Current + "/" + Absolute;
    }
    std::vector<std::string> Parts = NormalisedParts(Absolute);
    // Set before the walk, so that a NONE from the loop still leaves the caller the normalised
    // path.
    Expanded = JoinParts(Parts);

    TFileNameCaseMatch Match = TFileNameCaseMatch::EXACT;
    std::string Folder = "/";
    // Taken by reference: a corrected part is written back into Parts, from which the final path
    // is joined. With no parts the path is "/" and counts as EXACT.
    for (std::string& Part : Parts)
    {
      const std::string Prefix = Folder == "/" ? Folder : Folder + "/";
      if (!Exists(Prefix + Part))
      {
        std::string Found;
        if (!FindSingleCaseMatch(Folder, Part, Found))
          return TFileNameCaseMatch::NONE;
        Part = Found;
        Match = TFileNameCaseMatch::SINGLE;
      }
      Folder = Prefix + Part;
    }
    Expanded = JoinParts(Parts);
    return Match;
  }
}
