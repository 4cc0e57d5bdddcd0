#ifndef VORLAIN_BENCHMARKS_QTBENCHMARKMAIN_H
#define VORLAIN_BENCHMARKS_QTBENCHMARKMAIN_H

#include <cstdlib>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

namespace Bench
{
  // The main of a benchmark that needs windows: working copies go to TemporaryFolder, and the
  // windows to the offscreen platform unless the caller chose one.
  inline int RunWithWindows(int argc, char** argv, const std::string& TemporaryFolder)
  {
    setenv("TMP", TemporaryFolder.c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
      return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
}

#endif
