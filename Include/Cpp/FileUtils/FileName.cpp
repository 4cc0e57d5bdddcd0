#include "FileUtils/FileName.h"

#include <cstddef>
#include <utility>

namespace FileUtils
{
  namespace
  {
    const char PathSeparator = '/';
    // PATH_MAX counts the terminating NUL, so a path has at most 4095 bytes.
    const std::size_t MaxPathLength = 4096;
    // NAME_MAX: the bytes of one part of a path.
    const std::size_t MaxComponentLength = 255;

    unsigned char FoldCase(char Character)
    {
      const unsigned char Byte = static_cast<unsigned char>(Character);
      return Byte >= 'a' && Byte <= 'z' ? static_cast<unsigned char>(Byte - 'a' + 'A') : Byte;
    }

    // Negative, zero or positive as Left sorts before, with or after Right.
    int CompareFolded(const std::string& Left, const std::string& Right)
    {
      const std::size_t Common = Left.size() < Right.size() ? Left.size() : Right.size();
      for (std::size_t i = 0; i < Common; ++i)
      {
        const unsigned char L = FoldCase(Left[i]);
        const unsigned char R = FoldCase(Right[i]);
        if (L != R)
          return L < R ? -1 : 1;
      }
      if (Left.size() == Right.size())
        return 0;
      return Left.size() < Right.size() ? -1 : 1;
    }
  }

  char GetPathSeparator()
  {
    return PathSeparator;
  }

  struct TFileName::TFileNameImpl
  {
    [[noreturn]] static void InvalidOp(const std::string& Message)
    {
      throw EInvalidFileName(VORLAIN_EXCEPTION_INFO(Message, "TFileNameImpl::InvalidOp"));
    }

    // Only what Linux itself cannot hold is refused: every other byte, "*?<>|" and quotes too,
    // is a legal part of a name there.
    static void TestFullPath(const std::string& Path)
    {
      if (Path.size() >= MaxPathLength)
        InvalidOp("File name exceeds maximum length.");
      if (Path.find('\0') != std::string::npos)
        InvalidOp("A filename cannot contain a NUL character.");
      std::size_t Start = 0;
      while (Start < Path.size())
      {
        std::size_t End = Path.find(PathSeparator, Start);
        if (End == std::string::npos)
          End = Path.size();
        if (End - Start > MaxComponentLength)
          InvalidOp("File name exceeds maximum length.");
        Start = End + 1;
      }
    }

    void StoreDirectory(const std::string& NewDirectory)
    {
      Directory = NewDirectory;
      if (!Directory.empty() && Directory.back() != PathSeparator)
        Directory += PathSeparator;
    }

    void StoreExtension(const std::string& NewExtension)
    {
      Extension = !NewExtension.empty() && NewExtension[0] == '.' ? NewExtension.substr(1) : NewExtension;
    }

    // Composes the full path from the parts and tests it; a path that breaks the limits raises
    // before it is stored.
    void Rebuild()
    {
      std::string NewFullPath = Directory + Name;
      if (!Extension.empty())
        NewFullPath += "." + Extension;
      if (NewFullPath == FullPath)
        return;
      TestFullPath(NewFullPath);
      FullPath = std::move(NewFullPath);
    }

    // The final component "." or ".." names a folder, so it joins the directory as it is;
    // deciding this before the extra full stop below is what keeps "." from turning into "..".
    // A trailing full stop is kept in the name by splitting a copy with one more full stop, of
    // which the extension setter drops the leading one.
    void SetFullPath(const std::string& Path)
    {
      if (Path.empty())
      {
        Directory.clear();
        Name.clear();
        Extension.clear();
        FullPath.clear();
        return;
      }
      const std::string::size_type Cut = Path.rfind(PathSeparator);
      const std::string::size_type NameStart = Cut == std::string::npos ? 0 : Cut + 1;
      std::string Final = Path.substr(NameStart);
      std::string NewDirectory = Path.substr(0, NameStart);
      std::string NewName;
      std::string NewExtension;
      if (Final == "." || Final == "..")
        NewDirectory += Final;
      else
      {
        if (!Final.empty() && Final.back() == '.')
          Final += '.';
        const std::string::size_type Dot = Final.rfind('.');
        if (Dot == std::string::npos)
          NewName = Final;
        else
        {
          NewName = Final.substr(0, Dot);
          NewExtension = Final.substr(Dot);
        }
      }
      StoreDirectory(NewDirectory);
      Name = NewName;
      StoreExtension(NewExtension);
      Rebuild();
    }

    std::string Directory;
    std::string Name;
    std::string Extension;
    std::string FullPath;
  };

  // Every change works on a copy that replaces the stored value only once its full path has
  // passed the test, so a refused value never stays behind.

  TFileName::TFileName() : MImpl(new TFileNameImpl())
  {
  }

  TFileName::TFileName(const char* FullPath) : TFileName(std::string(FullPath))
  {
  }

  TFileName::TFileName(const std::string& FullPath) : MImpl(new TFileNameImpl())
  {
    MImpl->SetFullPath(FullPath);
  }

  TFileName::TFileName(const TFileName& Other) : MImpl(new TFileNameImpl(*Other.MImpl))
  {
  }

  TFileName::~TFileName() = default;

  TFileName& TFileName::operator=(const TFileName& Other)
  {
    if (this != &Other)
      *MImpl = *Other.MImpl;
    return *this;
  }

  TFileName& TFileName::operator=(const char* FullPath)
  {
    TFileNameImpl Changed;
    Changed.SetFullPath(FullPath);
    *MImpl = std::move(Changed);
    return *this;
  }

  const char* TFileName::c_str() const
  {
    return MImpl->FullPath.c_str();
  }

  std::string TFileName::GetFullPath() const
  {
    return MImpl->FullPath;
  }

  std::string TFileName::GetDirectory() const
  {
    return MImpl->Directory;
  }

  std::string TFileName::GetName() const
  {
    return MImpl->Name;
  }

  std::string TFileName::GetExtension() const
  {
    return MImpl->Extension;
  }

  void TFileName::SetDirectory(const std::string& Directory)
  {
    TFileNameImpl Changed(*MImpl);
    Changed.StoreDirectory(Directory);
    Changed.Rebuild();
    *MImpl = std::move(Changed);
  }

  void TFileName::SetName(const std::string& Name)
  {
    TFileNameImpl Changed(*MImpl);
    Changed.Name = Name;
    Changed.Rebuild();
    *MImpl = std::move(Changed);
  }

  void TFileName::SetExtension(const std::string& Extension)
  {
    TFileNameImpl Changed(*MImpl);
    Changed.StoreExtension(Extension);
    Changed.Rebuild();
    *MImpl = std::move(Changed);
  }

  bool TFileName::IsEmpty() const
  {
    return MImpl->FullPath.empty();
  }

  bool operator==(const TFileName& Left, const TFileName& Right)
  {
    return Left.GetFullPath() == Right.GetFullPath();
  }

  bool operator<(const TFileName& Left, const TFileName& Right)
  {
    const std::string L = Left.GetFullPath();
    const std::string R = Right.GetFullPath();
    const int Folded = CompareFolded(L, R);
    if (Folded != 0)
      return Folded < 0;
    // std::string compares its bytes as unsigned char.
    return L < R;
  }
}
