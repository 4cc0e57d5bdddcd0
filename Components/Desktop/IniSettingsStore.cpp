/*
 * Maps registry-style key paths and value names onto entries of an INI file held by QSettings.
 * Paths are split at backslashes, escaped part by part and joined with slashes; listing names
 * undoes the escaping. Two members add what QSettings does not tell: MCreatedKeys holds the keys
 * created in this store, and MDamaged makes lookups in the file answer as absent until something
 * is written. Refresh and Flush both synchronise with the file, but only Refresh judges the damage
 * anew.
 */
#include "Components/Desktop/IniSettingsStore.h"

#include <cstdlib>

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "Platform/FileSystem.h"
#include "Platform/LastError.h"

namespace Desktop
{
  namespace
  {
    // '%' has to be escaped as well, or a name that really contains "%2F" would come back as a
    // slash. "a/b" becomes "a%2Fb", and "%2F" becomes "%252F".
    QString EscapePart(const std::string& Part)
    {
      std::string Escaped;
      for (char c : Part)
      {
        if (c == '%')
          Escaped += "%25";
        else if (c == '/')
          Escaped += "%2F";
        else
          Escaped += c;
      }
      return QString::fromStdString(Escaped);
    }

    std::string UnescapePart(const QString& Part)
    {
      const std::string Text = Part.toStdString();
      std::string Plain;
      for (std::string::size_type i = 0; i < Text.size(); ++i)
      {
        // One pass from the left, never looking at produced text again: "%252F" yields '%' from
        // its first three characters, then copies "2F", giving "%2F". Two successive replacements
        // could turn it into a slash.
        if (Text.compare(i, 3, "%25") == 0)
        {
          Plain += '%';
          // Together with the loop's ++i this skips the three characters of the escape.
          i += 2;
        }
        else if (Text.compare(i, 3, "%2F") == 0)
        {
          Plain += '/';
          i += 2;
        }
        else
          Plain += Text[i];
      }
      return Plain;
    }

    // The QSettings group of a key path: its parts escaped and joined by '/'.
    QString GroupOf(const std::string& Key)
    {
      QString Group;
      std::string::size_type Start = 0;
      while (Start < Key.size())
      {
        std::string::size_type End = Key.find('\\', Start);
        if (End == std::string::npos)
          End = Key.size();
        // Empty parts from leading, trailing or doubled backslashes are dropped, so "A\\\\B\\" and
        // "A\\B" name the same group.
        if (End > Start)
        {
          if (!Group.isEmpty())
            Group += '/';
          Group += EscapePart(Key.substr(Start, End - Start));
        }
        Start = End + 1;
      }
      return Group;
    }

    QString SettingsKeyOf(const std::string& Key, const std::string& Name)
    {
      const QString Group = GroupOf(Key);
      // An empty key path puts the value at the top level, without a leading slash.
      return Group.isEmpty() ? EscapePart(Name) : Group + '/' + EscapePart(Name);
    }

    // Gives access to the keys below one group for the life of the object.
    class TGroup
    {
    public:
      // beginGroup and endGroup must pair up, or later keys would be taken relative to a group
      // left open. The destructor ensures this on every return path, and copying is forbidden
      // because a copy would end the group twice.
      TGroup(QSettings& Settings, const std::string& Key) : MSettings(Settings)
      {
        MSettings.beginGroup(GroupOf(Key));
      }
      ~TGroup()
      {
        MSettings.endGroup();
      }
      TGroup(const TGroup&) = delete;
      TGroup& operator=(const TGroup&) = delete;

    private:
      QSettings& MSettings;
    };
  }

  TIniSettingsStore::TIniSettingsStore(const std::string& FileName)
      : MFileName(FileName),
        MSettings(std::make_unique<QSettings>(QString::fromStdString(FileName), QSettings::IniFormat)),
        MDamaged(false)
  {
    TakeStatus();
  }

  TIniSettingsStore::~TIniSettingsStore()
  {
    // QSettings writes what is left when it is destroyed; a failure here has nobody to tell.
    static_cast<void>(Flush());
  }

  void TIniSettingsStore::TakeStatus()
  {
    MDamaged = MSettings->status() == QSettings::FormatError;
  }

  bool TIniSettingsStore::KeyExists(const std::string& Key)
  {
    if (Key.empty() || MCreatedKeys.count(Key) != 0)
      return true;
    // A created key implies its parents. The added backslash keeps to whole parts: "A" is found
    // through "A\\B" but not through "AB\\C".
    for (const std::string& Created : MCreatedKeys)
      if (Created.compare(0, Key.size() + 1, Key + "\\") == 0)
        return true;
    if (MDamaged)
      return false;
    TGroup Group(*MSettings, Key);
    // allKeys also lists values in deeper groups, so a key that has only subkeys exists too.
    return !MSettings->allKeys().isEmpty();
  }

  void TIniSettingsStore::CreateKey(const std::string& Key)
  {
    if (!Key.empty())
      MCreatedKeys.insert(Key);
  }

  bool TIniSettingsStore::ValueExists(const std::string& Key, const std::string& Name)
  {
    return !MDamaged && MSettings->contains(SettingsKeyOf(Key, Name));
  }

  std::optional<std::string> TIniSettingsStore::ReadText(const std::string& Key, const std::string& Name)
  {
    if (MDamaged)
      return std::nullopt;
    const QVariant Value = MSettings->value(SettingsKeyOf(Key, Name));
    // An INI file holds texts; lists, byte arrays and other "@Variant" forms are of another type.
    if (Value.typeId() != QMetaType::QString)
      return std::nullopt;
    return Value.toString().toStdString();
  }

  void TIniSettingsStore::WriteText(const std::string& Key, const std::string& Name, const std::string& Text)
  {
    // Clearing comes before the new value is set, since it would otherwise remove that value as
    // well. From here on lookups see the store's contents again.
    if (MDamaged)
    {
      MSettings->clear();
      MDamaged = false;
    }
    // Recording the key keeps it in existence for this store even after its last value is deleted.
    CreateKey(Key);
    MSettings->setValue(SettingsKeyOf(Key, Name), QString::fromStdString(Text));
  }

  bool TIniSettingsStore::DeleteValue(const std::string& Key, const std::string& Name)
  {
    if (!ValueExists(Key, Name))
      return false;
    MSettings->remove(SettingsKeyOf(Key, Name));
    return true;
  }

  std::vector<std::string> TIniSettingsStore::GetValueNames(const std::string& Key)
  {
    std::vector<std::string> Names;
    if (MDamaged)
      return Names;
    TGroup Group(*MSettings, Key);
    // childKeys lists only the values directly in the group, not those of subkeys.
    for (const QString& Name : MSettings->childKeys())
      Names.push_back(UnescapePart(Name));
    return Names;
  }

  // sync also writes pending changes, so this is not a pure read.
  void TIniSettingsStore::Refresh()
  {
    MSettings->sync();
    // A QSettings object keeps the status of its first failed read even after it has written
    // the file anew; only a fresh object tells whether the file is still damaged.
    if (MSettings->status() == QSettings::FormatError)
      MSettings = std::make_unique<QSettings>(QString::fromStdString(MFileName), QSettings::IniFormat);
    // A file that cannot be accessed says nothing about its format, so MDamaged keeps its earlier
    // value then.
    if (MSettings->status() != QSettings::AccessError)
      TakeStatus();
  }

  bool TIniSettingsStore::Flush()
  {
    MSettings->sync();
    // Only an access error counts as failure; a format error is a matter for MDamaged.
    if (MSettings->status() != QSettings::AccessError)
      return true;
    // QSettings keeps no reason: the steps of its write are tried again to find the one the
    // system refuses.
    MFailureReason.clear();
    // When the trial finds no obstacle the reason stays empty, so a caller can get false from
    // Flush without a text. A later success does not clear an old reason.
    if (!Platform::CanWriteFileAt(MFileName))
      MFailureReason = Platform::ErrorText(Platform::GetLastError());
    return false;
  }

  std::string TIniSettingsStore::GetFailureReason() const
  {
    return MFailureReason;
  }

  const std::string& TIniSettingsStore::GetFileName() const
  {
    return MFileName;
  }

  bool TIniSettingsStore::IsDamaged() const
  {
    return MDamaged;
  }

  std::string GetSettingsFileName()
  {
    const char* Override = std::getenv("VORLAIN_SETTINGS");
    if (Override != nullptr && Override[0] != '\0')
      return Override;
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return Folder.toStdString() + "/Vorlain/Translation Tool.ini";
  }
}
