/*
 * Exercises Platform::OpenStream on real files in a scratch folder: what each mode does to the
 * content, and which error GetLastError gives after a null result. The first test is one chain, in
 * which each step relies on the bytes that the step before left in the file.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Platform/LastError.h"
#include "Platform/Stream.h"
#include "Support/ScratchFolder.h"

namespace
{
  std::string ReadAll(std::FILE* Stream)
  {
    std::string Text;
    // c is an int so that a byte 0xFF, read as 255, is not taken for EOF.
    for (int c = std::fgetc(Stream); c != EOF; c = std::fgetc(Stream))
      Text += static_cast<char>(c);
    return Text;
  }
}

TEST(Stream, ModesReadWriteAppendAndUpdateAsTheStandardStreams)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("f.bin");
  EXPECT_EQ(nullptr, Platform::OpenStream(Path, "rb"));
  EXPECT_EQ(ENOENT, Platform::GetLastError());

  std::FILE* Stream = Platform::OpenStream(Path, "wb");
  ASSERT_NE(nullptr, Stream);
  std::fputs("abc", Stream);
  std::fclose(Stream);

  Stream = Platform::OpenStream(Path, "ab");
  ASSERT_NE(nullptr, Stream);
  std::fputs("de", Stream);
  std::fclose(Stream);

  Stream = Platform::OpenStream(Path, "r+b");
  ASSERT_NE(nullptr, Stream);
  EXPECT_EQ("abcde", ReadAll(Stream));
  // Back to the start, so that X replaces the first byte without truncating: "abcde" becomes
  // "Xbcde".
  std::fseek(Stream, 0, SEEK_SET);
  std::fputc('X', Stream);
  std::fclose(Stream);

  Stream = Platform::OpenStream(Path, "rb");
  ASSERT_NE(nullptr, Stream);
  EXPECT_EQ("Xbcde", ReadAll(Stream));
  std::fclose(Stream);

  Stream = Platform::OpenStream(Path, "wb");
  ASSERT_NE(nullptr, Stream);
  std::fclose(Stream);
  EXPECT_EQ(0u, std::filesystem::file_size(Path));

  EXPECT_EQ(nullptr, Platform::OpenStream(Path, "x"));
  EXPECT_EQ(EINVAL, Platform::GetLastError());
}

TEST(Stream, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
  Testing::TScratchFolder Folder;
  const std::string Pipe = Folder.PathOf("pipe");
  ASSERT_EQ(0, mkfifo(Pipe.c_str(), 0600));
  // Nobody has the pipe open for writing, so a plain blocking open for "rb" would hang the test
  // here.
  for (const char* Mode : {"rb", "r+b"})
  {
    EXPECT_EQ(nullptr, Platform::OpenStream(Pipe, Mode)) << Mode;
    EXPECT_EQ(Platform::ERROR_NOT_REGULAR_FILE, Platform::GetLastError()) << Mode;
  }
  // Linux lets a folder be opened for reading and fails only at the read, so the refusal has to
  // come from a check of the file type.
  EXPECT_EQ(nullptr, Platform::OpenStream(Folder.GetPath(), "rb"));
  EXPECT_EQ(Platform::ERROR_NOT_REGULAR_FILE, Platform::GetLastError());
}
