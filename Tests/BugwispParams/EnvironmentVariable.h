/*
 * Gives a test a temporary value for an environment variable: the constructor saves the old state
 * and the destructor restores it, so nested objects for one variable unwind in reverse order.
 */
#ifndef VORLAIN_TESTS_BUGWISPPARAMS_ENVIRONMENTVARIABLE_H
#define VORLAIN_TESTS_BUGWISPPARAMS_ENVIRONMENTVARIABLE_H

#include <cstdlib>
#include <string>

namespace Testing
{
  // Sets an environment variable for one scope and puts the old state back.
  class TEnvironmentVariable
  {
  public:
    TEnvironmentVariable(const char* Name, const std::string& Value) : MName(Name)
    {
      // Copied into MOld before setenv, which may invalidate the returned pointer.
      const char* Old = std::getenv(Name);
      MHad = Old != nullptr;
      if (MHad)
        MOld = Old;
      setenv(Name, Value.c_str(), 1);
    }
    ~TEnvironmentVariable()
    {
      if (MHad)
        setenv(MName.c_str(), MOld.c_str(), 1);
      else
        unsetenv(MName.c_str());
    }
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

  private:
    std::string MName;
    // Tells an unset variable from one set to an empty text.
    bool MHad;
    std::string MOld;
  };
}

#endif
