#ifndef VORLAIN_FUZZ_BUGWISPREADERSFUZZENTRY_H
#define VORLAIN_FUZZ_BUGWISPREADERSFUZZENTRY_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <unistd.h>

#include "BugwispParams/ParamsReader.h"
#include "LanguageTexts.h"
#include "Platform/FileSystem.h"

// Shared by the fuzzer and the corpus replay test: the input is read as an error-parameter
// file and as a language text file, the reporter's two readers of outside input. The parameter
// reader may refuse it only with its parse error; the language reader must give a text for
// every index of every table, and only the error text while its error flag is set. Crashes,
// hangs and reads past the data are the sanitizers' and the fuzzer's to find. False when a
// promise breaks.
namespace Fuzzing
{
  // Any other exception than the parse error leaves the entry point: a finding.
  inline void ReadAsParams(const std::string& Bytes)
  {
    try
    {
      Bugwisp::ParseParams(Bytes);
    }
    catch (const Bugwisp::EParseError&)
    {
    }
  }

  inline bool ReadAsLanguageFile(const std::string& Bytes)
  {
    // The reader works on a file, as the reporter's does.
    std::string Path = Platform::GetTemporaryFolder() + "/bugwisp-fuzz-XXXXXX";
    const int Descriptor = mkstemp(&Path[0]);
    if (Descriptor < 0)
      return false;
    const bool Written = write(Descriptor, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size());
    close(Descriptor);
    bool Kept = Written;
    {
      Bugwisp::TEXTS Texts;
      Texts.Open(Path.c_str());
      for (int Table = -1; Table < 4 && Kept; ++Table)
        for (int Index = -1; Index < 40 && Kept; ++Index)
        {
          const char* Text = Texts.Get(Index, Table);
          Kept = Text != nullptr && (!Texts.HasError() || std::string(Text) == Bugwisp::ERROR_TEXT);
        }
    }
    unlink(Path.c_str());
    return Kept;
  }

  inline bool FuzzBugwispReaders(const std::uint8_t* Data, std::size_t Size)
  {
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    ReadAsParams(Bytes);
    return ReadAsLanguageFile(Bytes);
  }
}

#endif
