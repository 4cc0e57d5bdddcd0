/*
 * Keeps one error code per thread and turns codes into sentences, the layer's own codes first and
 * the C library's for the rest.
 */
#include "Platform/LastError.h"

#include <cerrno>
#include <cstring>

namespace Platform
{
  namespace
  {
    thread_local int LastError = 0;
  }

  void SetLastError(int Code)
  {
    LastError = Code;
  }

  int CaptureLastError()
  {
    LastError = errno;
    return LastError;
  }

  int GetLastError()
  {
    return LastError;
  }

  std::string ErrorText(int Code)
  {
    if (Code == 0)
      return std::string();
    if (Code == ERROR_SHARING_VIOLATION)
      return "The file is in use by another program.";
    if (Code == ERROR_NOT_REGULAR_FILE)
      return "The path does not name a regular file.";
    char Buffer[512];
    // GNU strerror_r may return a static text instead of filling Buffer.
    const char* Text = strerror_r(Code, Buffer, sizeof(Buffer));
    // glibc answers a number it does not know with a text beginning "Unknown error"; that counts
    // as having no sentence, so the result is empty.
    if (Text == nullptr || std::strncmp(Text, "Unknown error", 13) == 0)
      return std::string();
    return std::string(Text);
  }
}
