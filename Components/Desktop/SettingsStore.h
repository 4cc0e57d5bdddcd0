#ifndef VORLAIN_DESKTOP_SETTINGSSTORE_H
#define VORLAIN_DESKTOP_SETTINGSSTORE_H

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The settings of the current user, kept under the key and value names that the registry of
// the original Windows program used. A key is named by its path below the user's root: the
// parts joined by single backslashes, without a leading or trailing one
// ("Software\Vorlain\Translation Tool\MainForm"); the empty path is the root itself. Every
// value is a text; numbers are stored as decimal text (Desktop/Registry.h reads them).
//
// Rules that every store keeps:
// 1. Reading never fails: a value that is missing, that holds something other than a text,
//    or that lies in a damaged store reads as absent.
// 2. Keys exist as soon as they are created, also without values.
// 3. A write that the system refuses never ends the program; Flush tells the caller, and
//    TakeFailureNotice lets the caller tell the user only once.
namespace Desktop
{
  class TSettingsStore
  {
  public:
    TSettingsStore() = default;
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;
    virtual ~TSettingsStore();

    virtual bool KeyExists(const std::string& Key) = 0;
    virtual void CreateKey(const std::string& Key) = 0;
    // True also for a value that holds something other than a text.
    virtual bool ValueExists(const std::string& Key, const std::string& Name) = 0;
    virtual std::optional<std::string> ReadText(const std::string& Key, const std::string& Name) = 0;
    // Creates the key when it is missing.
    virtual void WriteText(const std::string& Key, const std::string& Name, const std::string& Text) = 0;
    // False when there was no such value.
    virtual bool DeleteValue(const std::string& Key, const std::string& Name) = 0;
    // The names of the key's own values, in no particular order.
    virtual std::vector<std::string> GetValueNames(const std::string& Key) = 0;

    // Takes in what other processes have written since the last look.
    virtual void Refresh() = 0;
    // Makes the writes so far lasting; false when they could not be stored.
    [[nodiscard]] virtual bool Flush() = 0;
    // Why the last Flush that failed could not store the writes, as the system says it; empty
    // when that is not known.
    virtual std::string GetFailureReason() const;

    // True only at the first call: the user hears once that this store keeps nothing, not at
    // every refused write.
    bool TakeFailureNotice();

  private:
    bool MFailureNoticed = false;
  };

  // A store that lives in memory only, for tests.
  class TMemorySettingsStore : public TSettingsStore
  {
  public:
    bool KeyExists(const std::string& Key) override;
    void CreateKey(const std::string& Key) override;
    bool ValueExists(const std::string& Key, const std::string& Name) override;
    std::optional<std::string> ReadText(const std::string& Key, const std::string& Name) override;
    void WriteText(const std::string& Key, const std::string& Name, const std::string& Text) override;
    bool DeleteValue(const std::string& Key, const std::string& Name) override;
    std::vector<std::string> GetValueNames(const std::string& Key) override;
    void Refresh() override;
    [[nodiscard]] bool Flush() override;

  private:
    struct TValue
    {
      std::string Key;
      std::string Name;
      std::string Text;
    };

    std::vector<TValue>::iterator Find(const std::string& Key, const std::string& Name);

    std::set<std::string> MKeys;
    std::vector<TValue> MValues;
  };

  // The store of this process: the settings file of the user, opened at the first call by the
  // maker set below, unless a store was put in its place. A program without either has
  // nowhere to keep settings, which is a fault of the program.
  TSettingsStore& Settings();
  // The settings file is read by the toolkit's library (Components/Desktop/QtServices.h),
  // which sets its maker when a program's application object is made.
  typedef std::unique_ptr<TSettingsStore> (*TSettingsStoreMaker)();
  void SetSettingsFileMaker(TSettingsStoreMaker Maker);
  // Puts Store in the place of the process's store and gives back the one it replaces (none
  // when the settings file was not opened yet). A null Store brings back the settings file.
  std::unique_ptr<TSettingsStore> ReplaceSettings(std::unique_ptr<TSettingsStore> Store);

  // An empty in-memory store as the process's store for one scope, for tests.
  class TScopedSettings
  {
  public:
    TScopedSettings();
    ~TScopedSettings();
    TScopedSettings(const TScopedSettings&) = delete;
    TScopedSettings& operator=(const TScopedSettings&) = delete;

    TMemorySettingsStore& GetStore();

  private:
    TMemorySettingsStore* MStore;
    std::unique_ptr<TSettingsStore> MOld;
  };
}

#endif
