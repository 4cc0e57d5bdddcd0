#ifndef VORLAIN_ERRORS_EXCEPTIONS_H
#define VORLAIN_ERRORS_EXCEPTIONS_H

#include <exception>
#include <memory>
#include <string>

#include "Errors/Hooks.h"

namespace Exceptions
{
  class EException;

  // The record of one raised error.
  class TExceptionInfo
  {
  public:
    TExceptionInfo();
    // Leaves ExceptionName empty; the raising exception fills it in.
    TExceptionInfo(const std::string& Message, const std::string& Function, const std::string& File, int Line,
                   const std::string& CompileDate, const std::string& CompileTime);
    TExceptionInfo(const TExceptionInfo& Other);
    TExceptionInfo& operator=(const TExceptionInfo& Other);
    ~TExceptionInfo();

    std::string GetMessage() const;
    std::string GetExceptionName() const;
    std::string GetFunction() const;
    std::string GetFile() const;
    int GetLine() const;
    std::string GetCompileDate() const;
    std::string GetCompileTime() const;

  private:
    friend class EException;
    struct TExceptionInfoImpl;
    std::unique_ptr<TExceptionInfoImpl> MImpl;
  };

  // Root of every exception the library raises itself. Each object keeps the record it was
  // raised with, so a handler reports the error it caught even when other errors were raised
  // and handled meanwhile; the process-wide latest record is kept for GetLastExceptionInfo.
  class EException : public std::exception
  {
  public:
    explicit EException(const TExceptionInfo& Info);
    // Copies the record; neither traces nor touches the latest-exception record.
    EException(const EException& Other);
    EException& operator=(const EException&) = delete;
    ~EException() override;

    const char* what() const noexcept override;
    TExceptionInfo GetExceptionInfo() const;

  protected:
    // Writes the qualified name of this object's dynamic class into its record and into the
    // latest-exception record. Every derived constructor calls it again after its own
    // construction so the records end with the most derived name.
    void SetExceptionName();

  private:
    TExceptionInfo MInfo;
  };

  // The record of the latest library exception constructed in this process.
  TExceptionInfo GetLastExceptionInfo();

  // Qualified class name of an object's dynamic type, e.g. "FileUtils::EFileError".
  std::string QualifiedTypeName(const std::type_info& Type);
}

// The system's sentence for the calling thread's last platform error; empty when there is none.
std::string GetLastErrorText();

// Declares an exception class that derives directly from Exceptions::EException.
#define VORLAIN_DECLARE_EXCEPTION(Name)                                                            \
  class Name : public ::Exceptions::EException                                                     \
  {                                                                                                \
  public:                                                                                          \
    explicit Name(const ::Exceptions::TExceptionInfo& Info) : ::Exceptions::EException(Info)       \
    {                                                                                              \
      SetExceptionName();                                                                          \
    }                                                                                              \
    Name(const Name& Other) = default;                                                             \
  }

// The record of a raise at this source position, with Function as the raiser's name.
#define VORLAIN_EXCEPTION_INFO(Message, Function)                                                  \
  ::Exceptions::TExceptionInfo((Message), (Function), __FILE__, __LINE__, __DATE__, __TIME__)

#endif
