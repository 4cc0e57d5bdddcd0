/*
 * Saves a variable's state on construction and puts it back on destruction. Objects for the same
 * name must end in reverse order, as nested scopes do.
 */
#ifndef VORLAIN_TESTS_SUPPORT_SCOPEDENVIRONMENT_H
#define VORLAIN_TESTS_SUPPORT_SCOPEDENVIRONMENT_H

#include <cstdlib>
#include <string>

namespace Testing
{
  // Sets an environment variable for one scope, or unsets it when Value is null, and restores
  // its earlier state afterwards.
  class TScopedEnvironment
  {
  public:
    TScopedEnvironment(const std::string& Name, const char* Value) : MName(Name)
    {
      const char* Old = std::getenv(Name.c_str());
      // Kept apart from the text, so that a variable set to an empty string is not unset later.
      MHadValue = Old != nullptr;
      // Copied before the change below, which may invalidate the pointer from getenv.
      if (MHadValue)
        MOldValue = Old;
      if (Value == nullptr)
        unsetenv(Name.c_str());
      else
        setenv(Name.c_str(), Value, 1);
    }

    TScopedEnvironment(const std::string& Name, const std::string& Value) : TScopedEnvironment(Name, Value.c_str())
    {
    }

    // A copy would restore the variable a second time.
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

    ~TScopedEnvironment()
    {
      if (MHadValue)
        setenv(MName.c_str(), MOldValue.c_str(), 1);
      else
        unsetenv(MName.c_str());
    }

  private:
    std::string MName;
    bool MHadValue;
    std::string MOldValue;
  };
}

#endif
