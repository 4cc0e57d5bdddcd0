/*
 * Keeps the details of a raised library exception in two separate copies, one inside the exception
 * object and one process-wide for the latest raise. The EException constructor fills both from the
 * record it is given, then SetExceptionName writes the class name into both, once per constructor
 * level. Copying a record clones the data behind its pointer, so a change to one copy never shows
 * in another. Two helpers turn type information and the platform's last error into text.
 */
#include "Errors/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "Platform/LastError.h"
#include "Utils/Tracker.h"

namespace Exceptions
{
  struct TExceptionInfo::TExceptionInfoImpl
  {
    TExceptionInfoImpl() : Line(0)
    {
    }

    TExceptionInfoImpl(const std::string& AMessage, const std::string& AFunction, const std::string& AFile,
                       int ALine, const std::string& ACompileDate, const std::string& ACompileTime)
      : Message(AMessage), Function(AFunction), File(AFile), Line(ALine), CompileDate(ACompileDate),
        CompileTime(ACompileTime)
    {
      // The trace of every raised error shows its message.
      Tracker::TTracker Tracker("TExceptionInfoImpl::TExceptionInfoImpl", __FILE__, __LINE__, Message);
    }

    std::string Message;
    std::string ExceptionName;
    std::string Function;
    std::string File;
    int Line;
    std::string CompileDate;
    std::string CompileTime;
  };

  namespace
  {
    // Created on first use and never freed, so exceptions raised during static
    // destruction still find it.
    TExceptionInfo& LatestInfo()
    {
      static TExceptionInfo* Info = new TExceptionInfo();
      return *Info;
    }
  }

  TExceptionInfo::TExceptionInfo() : MImpl(new TExceptionInfoImpl())
  {
  }

  TExceptionInfo::TExceptionInfo(const std::string& Message, const std::string& Function, const std::string& File,
                                 int Line, const std::string& CompileDate, const std::string& CompileTime)
    : MImpl(new TExceptionInfoImpl(Message, Function, File, Line, CompileDate, CompileTime))
  {
  }

  // Declaring the copy operations suppresses the implicit moves, so no record is left with a null
  // MImpl and the methods dereference it unchecked.
  TExceptionInfo::TExceptionInfo(const TExceptionInfo& Other) : MImpl(new TExceptionInfoImpl(*Other.MImpl))
  {
  }

  TExceptionInfo& TExceptionInfo::operator=(const TExceptionInfo& Other)
  {
    if (this != &Other)
      *MImpl = *Other.MImpl;
    return *this;
  }

  // Defaulted here because unique_ptr can only delete TExceptionInfoImpl where that type is
  // complete.
  TExceptionInfo::~TExceptionInfo() = default;

  std::string TExceptionInfo::GetMessage() const
  {
    return MImpl->Message;
  }

  std::string TExceptionInfo::GetExceptionName() const
  {
    return MImpl->ExceptionName;
  }

  std::string TExceptionInfo::GetFunction() const
  {
    return MImpl->Function;
  }

  std::string TExceptionInfo::GetFile() const
  {
    return MImpl->File;
  }

  int TExceptionInfo::GetLine() const
  {
    return MImpl->Line;
  }

  std::string TExceptionInfo::GetCompileDate() const
  {
    return MImpl->CompileDate;
  }

  std::string TExceptionInfo::GetCompileTime() const
  {
    return MImpl->CompileTime;
  }

  EException::EException(const TExceptionInfo& Info) : MInfo(Info)
  {
    Tracker::TTracker Tracker("EException::EException", __FILE__, __LINE__, Info.GetMessage());
    // Must come before SetExceptionName: the assignment replaces the whole latest record, its name
    // included.
    LatestInfo() = Info;
    SetExceptionName();
  }

  // The class name comes over with the record. Setting it again here would give
  // "Exceptions::EException" even for a derived object, whose own part is not yet constructed.
  EException::EException(const EException& Other) : std::exception(Other), MInfo(Other.MInfo)
  {
  }

  EException::~EException() = default;

  const char* EException::what() const noexcept
  {
    // The pointer stays valid only as long as this exception object lives.
    return MInfo.MImpl->Message.c_str();
  }

  TExceptionInfo EException::GetExceptionInfo() const
  {
    return MInfo;
  }

  void EException::SetExceptionName()
  {
    // During construction typeid yields the class whose constructor is running. An
    // ECorruptDataError is thus first named "Exceptions::EException", then
    // "Compression::ECorruptDataError" by its own constructor's call.
    const std::string Name = QualifiedTypeName(typeid(*this));
    MInfo.MImpl->ExceptionName = Name;
    LatestInfo().MImpl->ExceptionName = Name;
  }

  TExceptionInfo GetLastExceptionInfo()
  {
    return LatestInfo();
  }

  std::string QualifiedTypeName(const std::type_info& Type)
  {
    int Status = 0;
    // Given no buffer, the call allocates the result with malloc, hence the free below; on failure
    // it returns null and the mangled name serves instead.
    char* Demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
    if (Demangled == nullptr)
      return Type.name();
    std::string Name(Demangled);
    std::free(Demangled);
    return Name;
  }
}

std::string GetLastErrorText()
{
  return Platform::ErrorText(Platform::GetLastError());
}
