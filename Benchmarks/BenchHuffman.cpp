// Huffman coder against zlib's Huffman-only deflate on the same 8 MiB of record-like XML.
// zlib runs as raw deflate (no header, no check sum), as the Huffman block carries neither.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "Compression/Huffman.h"
#include "Utils/Progress.h"

namespace
{
  // Times four operations on one generated text: compressing and decompressing it with THuffman,
  // and the matching deflate and inflate of zlib. The text is built on first use and shared by all
  // four, so their sizes and speeds can be set side by side. Both decompression benchmarks
  // compress that text once themselves before their timed loop. Throughput counts uncompressed
  // bytes in both directions, and the compressed size goes into the CompressedBytes counter.
  const std::size_t INPUT_SIZE = 8 * 1024 * 1024;

  // Many short records like those of a translation project: elements with attributes,
  // short texts in several languages and scripts, notes, versions.
  std::string MakeRecordText()
  {
    static const char* const Words[] = {
      "Open", "Save", "File", "Edit", "Cancel", "Search", "Translation", "needs", "review", "the", "of",
      "Datei", "öffnen", "Speichern", "Übersetzung", "prüfen", "Größe", "Fenster",
      "Fichier", "Enregistrer", "Édition", "Fenêtre", "à", "réviser", "déjà",
      "Открыть", "Сохранить", "файл", "Перевод", "окно", "Правка",
      "ファイル", "開く", "保存", "翻訳", "編集", "ウィンドウ",
      "Άνοιγμα", "Αποθήκευση", "αρχείο", "Μετάφραση",
      "Abrir", "Guardar", "archivo", "traducción", "ventana"};
    static const char* const Languages[] = {"eng", "deu", "fra", "rus", "jpn", "ell", "esp"};
    static const char* const Kinds[] = {"Caption", "Hint", "Text", "Message"};
    const std::size_t WordCount = sizeof Words / sizeof Words[0];

    // The seed is fixed and the C++ standard defines the exact output of mt19937, so each run gets
    // the same text. Plain remainders keep it so; the results of the standard distributions may
    // differ between libraries.
    std::mt19937 Random(20061228);
    std::string Text = "<?xml version=\"1.0\"?>\n<Records>\n";
    int RecordID = 0;
    while (Text.size() < INPUT_SIZE)
    {
      const char* Kind = Kinds[Random() % 4];
      Text += "  <" + std::string(Kind) + " ID=\"I" + std::to_string(100000 + RecordID++) + "\" Form=\"TForm" +
              std::to_string(Random() % 40) + "\">\n";
      for (const char* Language : Languages)
      {
        // Leaves out about one value in three, so the records differ in which of the seven
        // languages they hold.
        if (Random() % 3 == 0)
          continue;
        Text += "    <Value Language=\"" + std::string(Language) + "\" Version=\"" + std::to_string(Random() % 9 + 1) +
                "\">";
        for (unsigned w = 0, n = Random() % 6 + 1; w < n; ++w)
          Text += std::string(w ? " " : "") + Words[Random() % WordCount];
        Text += "</Value>\n";
      }
      if (Random() % 4 == 0)
        Text += "    <Note>Check &quot;" + std::string(Words[Random() % WordCount]) + "&quot; in context</Note>\n";
      Text += "  </" + std::string(Kind) + ">\n";
    }
    // The loop ends at or beyond INPUT_SIZE, so this only cuts and never pads with zero bytes. The
    // cut may fall inside a record or a multi-byte character, which does not matter to coders that
    // work on bytes.
    Text.resize(INPUT_SIZE);
    return Text;
  }

  const std::string& Input()
  {
    static const std::string Text = MakeRecordText();
    return Text;
  }

  const unsigned char* InputBytes()
  {
    return reinterpret_cast<const unsigned char*>(Input().data());
  }

  std::vector<unsigned char> ZlibDeflate()
  {
    // The zeroed zalloc, zfree and opaque fields make zlib use its default allocator.
    z_stream Stream = {};
    // Negative window bits select raw deflate, here with a window of 2^15 = 32768 bytes; the
    // inflate benchmark has to pass the same -15. Z_HUFFMAN_ONLY turns off the search for repeated
    // strings.
    deflateInit2(&Stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_HUFFMAN_ONLY);
    // The bound covers the worst case for this input size, so a single Z_FINISH call has room to
    // end the stream.
    std::vector<unsigned char> Out(deflateBound(&Stream, INPUT_SIZE));
    Stream.next_in = const_cast<unsigned char*>(InputBytes());
    Stream.avail_in = static_cast<uInt>(INPUT_SIZE);
    Stream.next_out = Out.data();
    Stream.avail_out = static_cast<uInt>(Out.size());
    if (deflate(&Stream, Z_FINISH) != Z_STREAM_END)
      Out.clear();
    Out.resize(Stream.total_out);
    deflateEnd(&Stream);
    return Out;
  }

  void BM_HuffmanCompress(benchmark::State& State)
  {
    Compression::THuffman Huffman;
    int Size = 0;
    for (auto _ : State)
    {
      Progress::TProgress Progress;
      // The block is freed at the end of each pass, so its release is timed together with the
      // compression.
      const std::unique_ptr<unsigned char[]> Block(
        Huffman.Compress(InputBytes(), static_cast<int>(INPUT_SIZE), &Size, Progress));
      benchmark::DoNotOptimize(Block.get());
    }
    State.SetBytesProcessed(State.iterations() * INPUT_SIZE);
    State.counters["CompressedBytes"] = Size;
  }

  void BM_HuffmanDecompress(benchmark::State& State)
  {
    Compression::THuffman Huffman;
    Progress::TProgress Progress;
    int BlockSize = 0;
    const std::unique_ptr<unsigned char[]> Block(
      Huffman.Compress(InputBytes(), static_cast<int>(INPUT_SIZE), &BlockSize, Progress));
    int Size = 0;
    for (auto _ : State)
    {
      const std::unique_ptr<unsigned char[]> Output(Huffman.Decompress(Block.get(), BlockSize, &Size, Progress));
      benchmark::DoNotOptimize(Output.get());
    }
    if (static_cast<std::size_t>(Size) != INPUT_SIZE)
      State.SkipWithError("wrong decompressed size");
    State.SetBytesProcessed(State.iterations() * INPUT_SIZE);
    State.counters["CompressedBytes"] = BlockSize;
  }

  void BM_ZlibHuffmanOnlyDeflate(benchmark::State& State)
  {
    std::size_t Size = 0;
    for (auto _ : State)
    {
      const std::vector<unsigned char> Out = ZlibDeflate();
      benchmark::DoNotOptimize(Out.data());
      Size = Out.size();
    }
    if (Size == 0)
      State.SkipWithError("deflate failed");
    State.SetBytesProcessed(State.iterations() * INPUT_SIZE);
    State.counters["CompressedBytes"] = static_cast<double>(Size);
  }

  void BM_ZlibHuffmanOnlyInflate(benchmark::State& State)
  {
    std::vector<unsigned char> Compressed = ZlibDeflate();
    // One output buffer serves every pass, so its allocation stays outside the timing.
    std::vector<unsigned char> Out(INPUT_SIZE);
    bool Ok = true;
    for (auto _ : State)
    {
      z_stream Stream = {};
      inflateInit2(&Stream, -15);
      Stream.next_in = Compressed.data();
      Stream.avail_in = static_cast<uInt>(Compressed.size());
      Stream.next_out = Out.data();
      Stream.avail_out = static_cast<uInt>(Out.size());
      // Ok stands last in the condition, so inflate still runs in each pass while an earlier
      // failure is kept. A stream that ends with a length other than 8388608 bytes counts as a
      // failure too.
      Ok = inflate(&Stream, Z_FINISH) == Z_STREAM_END && Stream.total_out == INPUT_SIZE && Ok;
      inflateEnd(&Stream);
      benchmark::DoNotOptimize(Out.data());
    }
    if (!Ok)
      State.SkipWithError("inflate failed");
    State.SetBytesProcessed(State.iterations() * INPUT_SIZE);
    State.counters["CompressedBytes"] = static_cast<double>(Compressed.size());
  }
}

BENCHMARK(BM_HuffmanCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuffmanDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibHuffmanOnlyDeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibHuffmanOnlyInflate)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
