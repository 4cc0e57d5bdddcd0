#ifndef VORLAIN_TESTS_SUPPORT_IGNORINGRESULTS_H
#define VORLAIN_TESTS_SUPPORT_IGNORINGRESULTS_H

// Runs the given statements without the warning for an unused [[nodiscard]] result. The checks
// of a statement that must fail use it: such a statement never gets to return a result.
#define VORLAIN_IGNORING_RESULTS(...)                                                              \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wunused-result\"") __VA_ARGS__ \
    _Pragma("GCC diagnostic pop")

#endif
