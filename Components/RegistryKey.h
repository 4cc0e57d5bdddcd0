#ifndef VORLAIN_COMPONENTS_REGISTRYKEY_H
#define VORLAIN_COMPONENTS_REGISTRYKEY_H

#include <string>

#include <QObject>

// The root path of a program's settings, kept in a normal form: non-empty parts, each followed
// by one backslash. The program holds one, whose key is "Software\Vorlain\Translation Tool\".

// The normal form of a settings path: blanks before a part are dropped, white space and
// control characters after it too (a leading tab stays part of the name), empty parts are
// dropped, and each part is followed by one backslash. A path without any part gives "".
std::string ValidateKey(const std::string& Key);

class TRegistryKey : public QObject
{
  Q_OBJECT

public:
  // The key starts as "Software\Your Company\Your Application\".
  explicit TRegistryKey(QObject* Owner = nullptr);

  const std::string& GetKey() const;
  // A value equal to the current key (byte for byte) changes nothing; otherwise the key takes
  // its normal form, or the starting key when that is empty.
  void SetKey(const std::string& Value);

private:
  std::string MKey;
};

#endif
