/*
 * Reads and writes typed settings on top of a store that holds text. OpenKey resolves a path and
 * remembers it as the current one, and the value methods pass that path to the store on each call.
 * Writes set a flag that the destructor looks at, so a session that only reads does not flush the
 * store.
 */
#include "Components/Desktop/Registry.h"

#include <cstdio>

#include "BugwispParams/MessageBoxes.h"

namespace Desktop
{
  const char* const SETTINGS_NOT_STORED =
    "Your settings could not be stored: the places of the windows and the list of recently opened files will not "
    "be kept after this run.";

  // The sign is taken off first and the digits are gathered in 64 bits: "-5" gives -5,
  // "4294967295" gives -1, and "", "-", "+5" and " 5" give nothing.
  std::optional<std::int32_t> DwordFromText(const std::string& Text)
  {
    std::string::size_type i = 0;
    const bool Negative = !Text.empty() && Text[0] == '-';
    if (Negative)
      ++i;
    if (i == Text.size())
      return std::nullopt;
    std::int64_t Value = 0;
    for (; i < Text.size(); ++i)
    {
      if (Text[i] < '0' || Text[i] > '9')
        return std::nullopt;
      Value = Value * 10 + (Text[i] - '0');
      // Checked after each digit, so a long text stops here before the 64-bit value can overflow.
      if (Value > 0xFFFFFFFFLL)
        return std::nullopt;
    }
    if (Negative)
    {
      if (Value > 0x80000000LL)
        return std::nullopt;
      Value = -Value;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Value));
  }

  TRegistry::TRegistry() : TRegistry(Settings())
  {
  }

  TRegistry::TRegistry(TSettingsStore& Store) : MStore(Store), MWritten(false)
  {
    MStore.Refresh();
  }

  TRegistry::~TRegistry()
  {
    // The order matters: the store's single notice is taken only after a flush has failed, so a
    // success does not use it up.
    if (!MWritten || MStore.Flush() || !MStore.TakeFailureNotice())
      return;
    try
    {
      const std::string Reason = MStore.GetFailureReason();
      // The brackets join the line break to Reason first, because two plain character pointers
      // cannot be added.
      ShowWarningMessage(Reason.empty() ? std::string(SETTINGS_NOT_STORED) : SETTINGS_NOT_STORED + ("\n" + Reason),
                         "Settings not stored");
    }
    catch (...)
    {
      // A box that cannot be shown must not end the program from a destructor, nor may the
      // line that takes its place need memory.
      std::fputs(SETTINGS_NOT_STORED, stderr);
      std::fputs("\n", stderr);
    }
  }

  std::string TRegistry::Resolve(const std::string& Key) const
  {
    // With "Software\Vorlain" open, "MainForm" gives "Software\Vorlain\MainForm", "\A\\B\" gives
    // "A\B", "\" gives the root and "" the open key itself.
    std::string Path = (!Key.empty() && Key[0] == '\\') ? std::string() : MCurrentPath;
    std::string::size_type Start = 0;
    while (Start <= Key.size())
    {
      std::string::size_type End = Key.find('\\', Start);
      if (End == std::string::npos)
        End = Key.size();
      if (End > Start)
      {
        if (!Path.empty())
          Path += '\\';
        Path.append(Key, Start, End - Start);
      }
      Start = End + 1;
    }
    return Path;
  }

  bool TRegistry::OpenKey(const std::string& Key, bool CanCreate)
  {
    const std::string Path = Resolve(Key);
    if (!MStore.KeyExists(Path))
    {
      // The key open before stays open when this one is missing and may not be created.
      if (!CanCreate)
        return false;
      MStore.CreateKey(Path);
    }
    MCurrentPath = Path;
    return true;
  }

  void TRegistry::CloseKey()
  {
    MCurrentPath.clear();
  }

  const std::string& TRegistry::GetCurrentPath() const
  {
    return MCurrentPath;
  }

  bool TRegistry::KeyExists(const std::string& Key)
  {
    return MStore.KeyExists(Resolve(Key));
  }

  bool TRegistry::ValueExists(const std::string& Name)
  {
    return MStore.ValueExists(MCurrentPath, Name);
  }

  std::optional<std::int32_t> TRegistry::ReadInteger(const std::string& Name)
  {
    const std::optional<std::string> Text = MStore.ReadText(MCurrentPath, Name);
    if (!Text)
      return std::nullopt;
    return DwordFromText(*Text);
  }

  std::optional<bool> TRegistry::ReadBool(const std::string& Name)
  {
    const std::optional<std::int32_t> Value = ReadInteger(Name);
    if (!Value)
      return std::nullopt;
    return *Value != 0;
  }

  std::optional<std::string> TRegistry::ReadString(const std::string& Name)
  {
    return MStore.ReadText(MCurrentPath, Name);
  }

  void TRegistry::WriteInteger(const std::string& Name, std::int32_t Value)
  {
    WriteString(Name, std::to_string(Value));
  }

  void TRegistry::WriteBool(const std::string& Name, bool Value)
  {
    WriteInteger(Name, Value ? 1 : 0);
  }

  void TRegistry::WriteString(const std::string& Name, const std::string& Value)
  {
    MStore.WriteText(MCurrentPath, Name, Value);
    MWritten = true;
  }

  bool TRegistry::DeleteValue(const std::string& Name)
  {
    const bool Deleted = MStore.DeleteValue(MCurrentPath, Name);
    // Deleting nothing does not count as a write, but an earlier write stays remembered.
    MWritten = MWritten || Deleted;
    return Deleted;
  }

  std::vector<std::string> TRegistry::GetValueNames()
  {
    return MStore.GetValueNames(MCurrentPath);
  }
}
