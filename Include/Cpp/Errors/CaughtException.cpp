#include "Errors/CaughtException.h"

#include <cxxabi.h>

#include <typeinfo>

#include "Errors/Exceptions.h"

namespace Exceptions
{
  std::string ClassNameOf(const std::exception_ptr& E)
  {
    if (!E)
      return std::string();
    try
    {
      std::rethrow_exception(E);
    }
    catch (...)
    {
      // The run time knows the type of the exception being handled, also for types that no
      // catch clause here could name.
      const std::type_info* Type = abi::__cxa_current_exception_type();
      return Type != nullptr ? QualifiedTypeName(*Type) : std::string();
    }
  }

  std::string MessageOf(const std::exception_ptr& E)
  {
    if (!E)
      return std::string();
    try
    {
      std::rethrow_exception(E);
    }
    catch (const std::exception& Caught)
    {
      return Caught.what();
    }
    catch (...)
    {
      return std::string();
    }
  }
}
