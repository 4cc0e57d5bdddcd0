// Calls each function that the failing disk takes over once on the file named by the argument,
// which it creates, and writes one line per call: the function's name and "ok" or the
// system's reason. Built like the programs under test, so that its run shows the library at
// work behind their sanitizer runtime too.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
  void Tell(const char* Function, long Result)
  {
    std::printf("%s %s\n", Function, Result < 0 ? std::strerror(errno) : "ok");
  }
}

int main(int argc, char* argv[])
{
  if (argc != 2)
    return 2;
  const int Descriptor = open(argv[1], O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (Descriptor < 0)
  {
    std::perror(argv[1]);
    return 2;
  }
  char Byte = 'x';
  Tell("write", write(Descriptor, &Byte, 1));
  Tell("pwrite", pwrite(Descriptor, &Byte, 1, 1));
  Tell("pwrite64", pwrite64(Descriptor, &Byte, 1, 2));
  Tell("fsync", fsync(Descriptor));
  Tell("fdatasync", fdatasync(Descriptor));
  Tell("read", lseek(Descriptor, 0, SEEK_SET) < 0 ? -1 : read(Descriptor, &Byte, 1));
  Tell("pread", pread(Descriptor, &Byte, 1, 1));
  Tell("pread64", pread64(Descriptor, &Byte, 1, 2));
  return close(Descriptor) == 0 ? 0 : 2;
}
