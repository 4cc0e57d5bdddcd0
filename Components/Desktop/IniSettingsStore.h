#ifndef VORLAIN_DESKTOP_INISETTINGSSTORE_H
#define VORLAIN_DESKTOP_INISETTINGSSTORE_H

#include <memory>
#include <set>
#include <string>

#include "Components/Desktop/SettingsStore.h"

class QSettings;

namespace Desktop
{
  // Settings in an INI file read and written through QSettings. The key path and the value
  // name make the QSettings key, one group per part; QSettings writes the group separator of
  // the file as a backslash, so the file shows the registry's paths. A '/' or '%' inside a
  // part or name is written as "%2F" or "%25" first, so that it stays one part.
  //
  // A file that QSettings cannot parse counts as damaged: all of it reads as absent, and the
  // first write starts the file afresh. A key without values exists only for the life of the
  // store, since an INI file cannot hold an empty group. Several processes may use one file:
  // Refresh takes in their writes, and the last write of a value wins.
  class TIniSettingsStore : public TSettingsStore
  {
  public:
    explicit TIniSettingsStore(const std::string& FileName);
    ~TIniSettingsStore() override;

    bool KeyExists(const std::string& Key) override;
    void CreateKey(const std::string& Key) override;
    bool ValueExists(const std::string& Key, const std::string& Name) override;
    std::optional<std::string> ReadText(const std::string& Key, const std::string& Name) override;
    void WriteText(const std::string& Key, const std::string& Name, const std::string& Text) override;
    bool DeleteValue(const std::string& Key, const std::string& Name) override;
    std::vector<std::string> GetValueNames(const std::string& Key) override;
    void Refresh() override;
    [[nodiscard]] bool Flush() override;
    std::string GetFailureReason() const override;

    const std::string& GetFileName() const;
    // True while the file is damaged and nothing was written since it was read.
    bool IsDamaged() const;

  private:
    void TakeStatus();

    std::string MFileName;
    std::unique_ptr<QSettings> MSettings;
    std::set<std::string> MCreatedKeys;
    bool MDamaged;
    std::string MFailureReason;
  };

  // The settings file of the user: the file that $VORLAIN_SETTINGS names when it is set and
  // not empty, else "Vorlain/Translation Tool.ini" in the user's configuration folder
  // ($XDG_CONFIG_HOME, else ~/.config).
  std::string GetSettingsFileName();
}

#endif
