#ifndef VORLAIN_MENUES_REOPENLIST_H
#define VORLAIN_MENUES_REOPENLIST_H

#include <functional>
#include <string>
#include <vector>

#include "Components/Desktop/SettingsStore.h"

// The menu that TReopenList::BuildMenu fills: the program binds each item's click to its
// handler and passes the item's Tag back.
class AReopenMenu
{
public:
  AReopenMenu() = default;
  AReopenMenu(const AReopenMenu&) = delete;
  AReopenMenu& operator=(const AReopenMenu&) = delete;
  virtual ~AReopenMenu();

  virtual void ClearItems() = 0;
  // ShortCut is empty for every item but the first.
  virtual void AddItem(const std::string& Caption, int Tag, const std::string& ShortCut) = 0;
  virtual void SetEnabled(bool Enabled) = 0;
};

// The files opened most recently, newest first, kept in the settings under Key as the values
// Prefix + "0", Prefix + "1", ... Two entries are equal when their bytes are: paths are neither
// folded in case nor normalised. Every running instance of the program shares the values; the
// last writer wins, so an instance reloads (Load) when another announces a change.
class TReopenList
{
public:
  // Loads the list. Store defaults to the process's settings.
  TReopenList(const std::string& Key, const std::string& Prefix);
  TReopenList(const std::string& Key, const std::string& Prefix, Desktop::TSettingsStore& Store);
  TReopenList(const TReopenList&) = delete;
  TReopenList& operator=(const TReopenList&) = delete;

  // Puts File at the front, drops an equal entry and those beyond MaxCount, saves and calls
  // OnChange.
  void Add(const std::string& File);
  // Removes every entry equal to the one at Index, saves and calls OnChange.
  void Remove(int Index);
  std::string Get(int Index) const;
  int Count() const;
  // Replaces the list by what the settings hold, taking in other processes' writes first.
  void Load();
  // Writes exactly the list: values at or beyond its length are deleted.
  void Save();
  // Refills Parent: one item per entry captioned by MenuCaption, Tag its index, the first with
  // ShortCut; Parent is enabled exactly when the list is not empty.
  void BuildMenu(AReopenMenu& Parent, const std::string& ShortCut) const;

  // "&" + Index + " " + File, with each "&" of File doubled so that the menu shows it as it is
  // instead of taking the letter after it for an accelerator.
  static std::string MenuCaption(int Index, const std::string& File);

  int MaxCount;
  std::function<void(TReopenList&)> OnChange;

private:
  std::string ValueName(int Index) const;

  std::string MKey;
  std::string MPrefix;
  Desktop::TSettingsStore& MStore;
  std::vector<std::string> MEntries;
};

#endif
