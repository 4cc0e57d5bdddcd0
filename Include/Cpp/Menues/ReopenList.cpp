/*
 * Keeps a list of distinct file texts, newest first, and mirrors it in a settings store under one
 * key. The constructor loads the list; Add and Remove change it, save it and then call OnChange if
 * one is set. Load and Save depend on the same naming, the prefix followed by the index, numbered
 * from 0 without gaps. BuildMenu fills a menu from the list in memory and does not touch the
 * store.
 */
#include "Menues/ReopenList.h"

#include <algorithm>

#include "Components/Desktop/Registry.h"
#include "Errors/Hooks.h"

AReopenMenu::~AReopenMenu() = default;

TReopenList::TReopenList(const std::string& Key, const std::string& Prefix)
  : TReopenList(Key, Prefix, Desktop::Settings())
{
}

TReopenList::TReopenList(const std::string& Key, const std::string& Prefix, Desktop::TSettingsStore& Store)
  : MaxCount(10), MKey(Key), MPrefix(Prefix), MStore(Store)
{
  // Load reads at most MaxCount values, so the limit must be set before this call.
  Load();
}

void TReopenList::Add(const std::string& File)
{
  // Taking out the old entry first makes a known file move up instead of appearing twice: A, B, C
  // becomes C, A, B after adding C.
  MEntries.erase(std::remove(MEntries.begin(), MEntries.end(), File), MEntries.end());
  MEntries.insert(MEntries.begin(), File);
  // A negative MaxCount counts as 0; converted to size_t as it is, it would ask for a huge list.
  if (static_cast<int>(MEntries.size()) > MaxCount)
    MEntries.resize(static_cast<std::size_t>(std::max(MaxCount, 0)));
  Save();
  if (OnChange)
    OnChange(*this);
}

void TReopenList::Remove(int Index)
{
  // A copy is needed, because the entries shift while they are compared with it.
  const std::string File = Get(Index);
  MEntries.erase(std::remove(MEntries.begin(), MEntries.end(), File), MEntries.end());
  Save();
  if (OnChange)
    OnChange(*this);
}

std::string TReopenList::Get(int Index) const
{
  VORLAIN_ASSERT(Index>=0);
  VORLAIN_ASSERT(Index<Count());
  return MEntries[static_cast<std::size_t>(Index)];
}

int TReopenList::Count() const
{
  return static_cast<int>(MEntries.size());
}

void TReopenList::Load()
{
  MEntries.clear();
  Desktop::TRegistry Registry(MStore);
  Registry.OpenKey("\\" + MKey, true);
  std::vector<std::string> Read;
  // Reading stops at the first missing number: with values 0, 1 and 3 stored, only 0 and 1 are
  // loaded.
  for (int i = 0; i < MaxCount; ++i)
  {
    const std::optional<std::string> File = Registry.ReadString(ValueName(i));
    if (!File)
      break;
    Read.push_back(*File);
  }
  // A file stored twice keeps its last, oldest, place.
  for (std::size_t i = 0; i < Read.size(); ++i)
    if (std::find(Read.begin() + static_cast<std::ptrdiff_t>(i) + 1, Read.end(), Read[i]) == Read.end())
      MEntries.push_back(Read[i]);
}

void TReopenList::Save()
{
  Desktop::TRegistry Registry(MStore);
  Registry.OpenKey("\\" + MKey, true);
  for (int i = 0; i < Count(); ++i)
    Registry.WriteString(ValueName(i), MEntries[static_cast<std::size_t>(i)]);
  // Any value of the same form from the list's length on goes, whatever its number.
  for (const std::string& Name : Registry.GetValueNames())
  {
    if (Name.size() <= MPrefix.size() || Name.compare(0, MPrefix.size(), MPrefix) != 0)
      continue;
    const std::string Number = Name.substr(MPrefix.size());
    if (Number.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // Only the names Save itself would write: no leading zero.
    if (Number.size() > 1 && Number[0] == '0')
      continue;
    // More than nine digits is past any index in use and is tested first, since std::stoi throws
    // when the number does not fit an int. With three entries, 0 to 2 stay and 3 onwards go.
    if (Number.size() > 9 || std::stoi(Number) >= Count())
      Registry.DeleteValue(Name);
  }
}

void TReopenList::BuildMenu(AReopenMenu& Parent, const std::string& ShortCut) const
{
  Parent.ClearItems();
  for (int i = 0; i < Count(); ++i)
    Parent.AddItem(MenuCaption(i, MEntries[static_cast<std::size_t>(i)]), i, i == 0 ? ShortCut : std::string());
  Parent.SetEnabled(Count() > 0);
}

std::string TReopenList::MenuCaption(int Index, const std::string& File)
{
  // Ampersands of the file are doubled, so that only the one before the number stands single:
  // index 0 and "a&b.txt" give "&0 a&&b.txt".
  std::string Caption = "&" + std::to_string(Index) + " ";
  for (char Character : File)
  {
    Caption += Character;
    if (Character == '&')
      Caption += '&';
  }
  return Caption;
}

std::string TReopenList::ValueName(int Index) const
{
  return MPrefix + std::to_string(Index);
}
