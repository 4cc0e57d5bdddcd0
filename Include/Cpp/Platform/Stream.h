#ifndef VORLAIN_PLATFORM_STREAM_H
#define VORLAIN_PLATFORM_STREAM_H

#include <cstdio>
#include <string>

// Standard I/O streams on regular files only.
namespace Platform
{
  // Opens a stream as std::fopen does with Mode ("r", "r+", "w" or "a", each optionally with
  // "b"), closed on exec. Anything at Path that is not a regular file (a folder, a pipe, a
  // device) is refused with ERROR_NOT_REGULAR_FILE, without blocking on it. Null, with the
  // last platform error set, when the stream cannot be opened.
  std::FILE* OpenStream(const std::string& Path, const std::string& Mode);
}

#endif
