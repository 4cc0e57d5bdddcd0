// The cost of counting one progress tick per byte, as the file copy and the Huffman coder
// do, against the same loop without progress; and the UTF-8 / UTF-16 conversions that every
// text crossing to and from a window goes through.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "StringUtils/Unicode.h"
#include "Utils/Progress.h"

namespace
{
  // 64 MiB, or 67,108,864 bytes. It is both the buffer length and the length of the progress
  // level, so the single ticks of a pass add up to exactly one level.
  const std::int64_t BYTES = 64 * 1024 * 1024;

  std::vector<unsigned char> MakeBytes()
  {
    std::vector<unsigned char> Bytes(BYTES);
    // Takes bits 24 to 31 of the product: index 1 gives 0x9E3779B1 and so 0x9E, index 2 gives
    // 0x13C6EF362 and so 0x3C. The largest product, about 1.8e17, still fits the signed 64-bit
    // type.
    for (std::int64_t i = 0; i < BYTES; ++i)
      Bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    return Bytes;
  }

  // Summing the bytes stands for the per-byte work of a real pass.
  void BM_PassWithoutProgress(benchmark::State& State)
  {
    const std::vector<unsigned char> Bytes = MakeBytes();
    for (auto _ : State)
    {
      // Needs 64 bits: 67,108,864 bytes of up to 255 can add up to about 1.7e10.
      std::uint64_t Sum = 0;
      for (unsigned char Byte : Bytes)
        Sum += Byte;
      benchmark::DoNotOptimize(Sum);
    }
    State.SetBytesProcessed(State.iterations() * BYTES);
  }

  void BM_PassWithOneTickPerByte(benchmark::State& State)
  {
    const std::vector<unsigned char> Bytes = MakeBytes();
    Progress::TProgress Progress;
    for (auto _ : State)
    {
      Progress.BeginLevel(BYTES);
      std::uint64_t Sum = 0;
      for (unsigned char Byte : Bytes)
      {
        Sum += Byte;
        Progress.Step(1);
      }
      Progress.EndLevel();
      benchmark::DoNotOptimize(Sum);
    }
    State.SetBytesProcessed(State.iterations() * BYTES);
  }

  std::string MakeText()
  {
    // The second literal is split because a hex escape takes in every hex digit after it, and the
    // f of "ffnen" is one.
    const std::string Words[] = {"Open ", "Datei \xC3\xB6" "ffnen ", "\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C ",
                                 "\xE9\x96\x8B\xE3\x81\x8F ", "\xF0\x9F\x98\x80 "};
    std::string Text;
    // Appends whole words, so no UTF-8 sequence is cut. Five words take 46 bytes; 91,180 rounds
    // and three more words end the text at 4,194,314 bytes, just past 4 MiB.
    for (int i = 0; Text.size() < 4 * 1024 * 1024; ++i)
      Text += Words[i % 5];
    return Text;
  }

  void BM_UTF8ToUnicode(benchmark::State& State)
  {
    const std::string Text = MakeText();
    for (auto _ : State)
      benchmark::DoNotOptimize(Unicode::UTF8ToUnicode(Text));
    State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Text.size()));
  }

  void BM_UnicodeToUTF8(benchmark::State& State)
  {
    const std::string Text = MakeText();
    const std::u16string Units = Unicode::UTF8ToUnicode(Text);
    for (auto _ : State)
      benchmark::DoNotOptimize(Unicode::UnicodeToUTF8(Units));
    // Counted in UTF-8 bytes, not UTF-16 units, so the rate compares with BM_UTF8ToUnicode.
    State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Text.size()));
  }

  // Each pass runs two conversions, but the bytes of the text count once.
  void BM_UTF8ToANSIAndBack(benchmark::State& State)
  {
    const std::string Text = MakeText();
    for (auto _ : State)
      benchmark::DoNotOptimize(Unicode::ANSIToUTF8(Unicode::UTF8ToANSI(Text)));
    State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Text.size()));
  }
}

BENCHMARK(BM_PassWithoutProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassWithOneTickPerByte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTF8ToUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTF8ToANSIAndBack)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
