/*
 * Opens a descriptor first, makes sure that it is a regular file and only then wraps it in a stdio
 * stream. O_NONBLOCK serves the opening alone and is taken off again before the stream exists. A
 * failure after the opening closes the descriptor; on success the stream owns it, and fclose
 * closes both.
 */
#include "Platform/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/LastError.h"
#include "Platform/RegularFile.h"
#include "Platform/RetryOnSignal.h"

namespace Platform
{
  namespace
  {
    // The open flags of a std::fopen mode; -1 for a mode that std::fopen does not take.
    int OpenFlags(const std::string& Mode)
    {
      if (Mode.empty())
        return -1;
      const bool Update = Mode.find('+') != std::string::npos;
      switch (Mode[0])
      {
      case 'r':
        return Update ? O_RDWR : O_RDONLY;
      case 'w':
        return (Update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      case 'a':
        return (Update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      default:
        return -1;
      }
    }

    std::FILE* Abandon(int Descriptor, int Error)
    {
      // close may change errno, so the reason arrives as an argument, read before this call.
      close(Descriptor);
      SetLastError(Error);
      return nullptr;
    }
  }

  std::FILE* OpenStream(const std::string& Path, const std::string& Mode)
  {
    const int Flags = OpenFlags(Mode);
    if (Flags < 0)
    {
      SetLastError(EINVAL);
      return nullptr;
    }
    // Without O_NONBLOCK the open of a FIFO would wait for its other end.
    const int Descriptor =
      RetryOnSignal([&Path, Flags]() { return open(Path.c_str(), Flags | O_CLOEXEC | O_NONBLOCK, 0666); });
    if (Descriptor < 0)
    {
      CaptureLastError();
      return nullptr;
    }
    if (!KeepOnlyRegularFile(Descriptor))
      return nullptr;
    const int StatusFlags = fcntl(Descriptor, F_GETFL);
    // Only O_NONBLOCK is cleared; the other status flags are written back as read, among them the
    // O_APPEND that mode "a" relies on.
    if (StatusFlags < 0 || fcntl(Descriptor, F_SETFL, StatusFlags & ~O_NONBLOCK) != 0)
      return Abandon(Descriptor, errno);
    std::FILE* Stream = fdopen(Descriptor, Mode.c_str());
    if (Stream == nullptr)
      return Abandon(Descriptor, errno);
    return Stream;
  }
}
