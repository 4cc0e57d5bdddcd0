#ifndef VORLAIN_ERRORS_CAUGHTEXCEPTION_H
#define VORLAIN_ERRORS_CAUGHTEXCEPTION_H

#include <exception>
#include <string>

// What a catch-all handler can say about the exception it caught, whatever its type: the
// handlers that end the program name the class of an exception even when it is no
// std::exception.
namespace Exceptions
{
  // The qualified class name of the exception's dynamic type ("FileUtils::EFileError",
  // "std::runtime_error", "int"); empty for a null pointer.
  std::string ClassNameOf(const std::exception_ptr& E);
  // The message of a std::exception (its what()); empty for any other exception and for a null
  // pointer.
  std::string MessageOf(const std::exception_ptr& E);
}

#endif
