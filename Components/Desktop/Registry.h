#ifndef VORLAIN_DESKTOP_REGISTRY_H
#define VORLAIN_DESKTOP_REGISTRY_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Components/Desktop/SettingsStore.h"

// One session with the settings, in the manner of the Windows registry class that the
// original program used: it opens keys below the user's root, relative to the key open at the
// time, and reads and writes the values of the open key. The session takes in what other
// processes wrote when it starts and stores its own writes when it ends. Numbers and booleans are stored as
// decimal text (a boolean as 0 or 1); a value that is missing or does not have the type asked
// for reads as absent.
namespace Desktop
{
  // The number that a stored text stands for: an optional '-' and decimal digits, between
  // -2147483648 and 4294967295; numbers above 2147483647 wrap around as a 32-bit DWORD read
  // into an int does. Anything else gives nothing.
  std::optional<std::int32_t> DwordFromText(const std::string& Text);

  extern const char* const SETTINGS_NOT_STORED;

  class TRegistry
  {
  public:
    // A session with the process's store (Settings()).
    TRegistry();
    explicit TRegistry(TSettingsStore& Store);
    // Stores what was written. When the store refuses, the first time in its life a warning
    // box (caption "Settings not stored", text SETTINGS_NOT_STORED) tells the user that window
    // places and the reopen list will not be kept: not worth ending the program for, but worth
    // knowing.
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens Key: a path beginning with a backslash starts at the root, any other path below
    // the key open now (the root when none is). Empty parts are ignored. Without CanCreate a
    // missing key is not opened and the answer is false.
    bool OpenKey(const std::string& Key, bool CanCreate);
    // Back to the root.
    void CloseKey();
    // The path of the open key, empty at the root.
    const std::string& GetCurrentPath() const;

    // Key as OpenKey would resolve it.
    bool KeyExists(const std::string& Key);
    bool ValueExists(const std::string& Name);
    std::optional<std::int32_t> ReadInteger(const std::string& Name);
    // Any number but 0 is true.
    std::optional<bool> ReadBool(const std::string& Name);
    std::optional<std::string> ReadString(const std::string& Name);
    void WriteInteger(const std::string& Name, std::int32_t Value);
    void WriteBool(const std::string& Name, bool Value);
    void WriteString(const std::string& Name, const std::string& Value);
    bool DeleteValue(const std::string& Name);
    std::vector<std::string> GetValueNames();

  private:
    std::string Resolve(const std::string& Key) const;

    TSettingsStore& MStore;
    std::string MCurrentPath;
    bool MWritten;
  };
}

#endif
