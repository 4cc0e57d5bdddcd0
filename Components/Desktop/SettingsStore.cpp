/*
 * Keeps one settings store for the process, made at first use by a registered maker, and supplies
 * the in-memory store that can take its place. Store and maker sit in function-local statics, so
 * they are ready even when another static's initializer asks for them. Replacing a store hands the
 * old one to the caller, so a reference taken earlier from Settings(), such as the one inside a
 * TRegistry, is valid only while that new owner keeps it.
 */
#include "Components/Desktop/SettingsStore.h"

#include <algorithm>

#include "Errors/Hooks.h"

namespace Desktop
{
  TSettingsStore::~TSettingsStore() = default;

  // A linear search that compares both strings exactly, case included. WriteText overwrites what
  // it finds, so a pair of key and name occurs at most once.
  std::vector<TMemorySettingsStore::TValue>::iterator TMemorySettingsStore::Find(const std::string& Key,
                                                                                  const std::string& Name)
  {
    return std::find_if(MValues.begin(), MValues.end(),
                        [&](const TValue& Value) { return Value.Key == Key && Value.Name == Name; });
  }

  bool TMemorySettingsStore::KeyExists(const std::string& Key)
  {
    if (Key.empty())
      return true;
    // A key exists when it was created itself or as the parent of another.
    const std::string Prefix = Key + "\\";
    const auto Created = MKeys.lower_bound(Key);
    return Created != MKeys.end() && (*Created == Key || Created->compare(0, Prefix.size(), Prefix) == 0);
  }

  void TMemorySettingsStore::CreateKey(const std::string& Key)
  {
    if (!Key.empty())
      MKeys.insert(Key);
  }

  bool TMemorySettingsStore::ValueExists(const std::string& Key, const std::string& Name)
  {
    return Find(Key, Name) != MValues.end();
  }

  std::optional<std::string> TMemorySettingsStore::ReadText(const std::string& Key, const std::string& Name)
  {
    const auto Found = Find(Key, Name);
    if (Found == MValues.end())
      return std::nullopt;
    return Found->Text;
  }

  void TMemorySettingsStore::WriteText(const std::string& Key, const std::string& Name, const std::string& Text)
  {
    CreateKey(Key);
    const auto Found = Find(Key, Name);
    if (Found != MValues.end())
      Found->Text = Text;
    else
      MValues.push_back(TValue{Key, Name, Text});
  }

  bool TMemorySettingsStore::DeleteValue(const std::string& Key, const std::string& Name)
  {
    const auto Found = Find(Key, Name);
    if (Found == MValues.end())
      return false;
    // The key stays in MKeys even when its last value goes.
    MValues.erase(Found);
    return true;
  }

  std::vector<std::string> TMemorySettingsStore::GetValueNames(const std::string& Key)
  {
    std::vector<std::string> Names;
    for (const TValue& Value : MValues)
      if (Value.Key == Key)
        Names.push_back(Value.Name);
    return Names;
  }

  void TMemorySettingsStore::Refresh()
  {
  }

  bool TMemorySettingsStore::Flush()
  {
    return true;
  }

  std::string TSettingsStore::GetFailureReason() const
  {
    return std::string();
  }

  // The flag belongs to the store object, so a store made anew after a replacement can give its
  // notice once more.
  bool TSettingsStore::TakeFailureNotice()
  {
    const bool First = !MFailureNoticed;
    MFailureNoticed = true;
    return First;
  }

  namespace
  {
    std::unique_ptr<TSettingsStore>& ProcessStore()
    {
      static std::unique_ptr<TSettingsStore> Store;
      return Store;
    }

    TSettingsStoreMaker& SettingsFileMaker()
    {
      static TSettingsStoreMaker Maker = nullptr;
      return Maker;
    }
  }

  TSettingsStore& Settings()
  {
    std::unique_ptr<TSettingsStore>& Store = ProcessStore();
    if (!Store)
    {
      const TSettingsStoreMaker Maker = SettingsFileMaker();
      VORLAIN_INVARIANT(Maker!=nullptr, "The program has no settings file to keep its settings in.", "Desktop::Settings");
      Store = Maker();
    }
    return *Store;
  }

  void SetSettingsFileMaker(TSettingsStoreMaker Maker)
  {
    SettingsFileMaker() = Maker;
  }

  std::unique_ptr<TSettingsStore> ReplaceSettings(std::unique_ptr<TSettingsStore> Store)
  {
    // After the swap the parameter holds the old store, and returning it passes ownership to the
    // caller.
    std::swap(Store, ProcessStore());
    return Store;
  }

  TScopedSettings::TScopedSettings() : MStore(new TMemorySettingsStore())
  {
    // The process's slot owns the store from here on; MStore is a plain pointer for GetStore,
    // valid until that store is replaced and destroyed.
    MOld = ReplaceSettings(std::unique_ptr<TSettingsStore>(MStore));
  }

  TScopedSettings::~TScopedSettings()
  {
    // The in-memory store comes back as the unused result and is destroyed here, so sessions using
    // it must end earlier and nested scopes in reverse order.
    ReplaceSettings(std::move(MOld));
  }

  TMemorySettingsStore& TScopedSettings::GetStore()
  {
    return *MStore;
  }
}
