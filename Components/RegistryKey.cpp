/*
 * Normalises a settings path and holds one; SetKey falls back to the default when no part
 * survives.
 */
#include "Components/RegistryKey.h"

#include <vector>

namespace
{
  const char DEFAULT_KEY[] = "Software\\Your Company\\Your Application\\";

  // White space and control characters, as the trimming of the original class library saw them.
  bool IsBlankOrControl(char c)
  {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // trimmed as blanks.
    return static_cast<unsigned char>(c) <= ' ';
  }
}

std::string ValidateKey(const std::string& Key)
{
  std::vector<std::string> Parts;
  std::string Part;
  bool AtStart = true;
  const auto EndPart = [&]() {
    std::string::size_type End = Part.size();
    while (End > 0 && IsBlankOrControl(Part[End - 1]))
      --End;
    if (End > 0)
      Parts.push_back(Part.substr(0, End));
    Part.clear();
    AtStart = true;
  };
  for (char c : Key)
  {
    if (c == '\\')
      EndPart();
    else if (c == ' ' && AtStart)
      continue;
    else
    {
      Part += c;
      AtStart = false;
    }
  }
  EndPart();

  std::string Result;
  for (const std::string& Taken : Parts)
    Result += Taken + "\\";
  return Result;
}

TRegistryKey::TRegistryKey(QObject* Owner) : QObject(Owner), MKey(DEFAULT_KEY)
{
}

const std::string& TRegistryKey::GetKey() const
{
  return MKey;
}

void TRegistryKey::SetKey(const std::string& Value)
{
  if (Value == MKey)
    return;
  MKey = ValidateKey(Value);
  if (MKey.empty())
    MKey = DEFAULT_KEY;
}
