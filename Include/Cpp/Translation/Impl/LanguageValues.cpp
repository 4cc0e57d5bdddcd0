/*
 * Stores and looks up what an item holds per language, in one map for texts and another for
 * version numbers. Both setters go through SetEntry, which inserts, overwrites or erases, and
 * setters and getters alike form the key with KeyOf, so "de" and "DE" reach the same entry.
 */
#include "Translation/Impl/LanguageValues.h"

#include "StringUtils/StringUtils.h"

namespace TranslationImpl
{
  namespace
  {
    // The key of a language: its code upper-cased, without what XML cannot hold, since the
    // key becomes a Lang attribute.
    std::string KeyOf(const std::string& Language)
    {
      return ToUpper(Unicode::KeepXMLCharacters(Language));
    }

    // The per-language setter rule, shared by values and versions.
    template <typename TMap, typename TValue>
    bool SetEntry(TMap& Map, const std::string& Language, const TValue& Value, bool Empty)
    {
      const std::string Key = KeyOf(Language);
      const typename TMap::iterator it = Map.find(Key);
      if (it == Map.end())
      {
        // Clearing a language that has no entry changes nothing, so the owner is not told.
        if (Empty)
          return false;
        Map.emplace(Key, Value);
        return true;
      }
      if (Empty)
        Map.erase(it);
      else
        it->second = Value;
      return true;
    }

    template <typename TMap>
    void AddKeys(const TMap& Map, std::set<std::string>& Languages)
    {
      // The set merges the codes of several maps: a language with both a title and a note appears
      // once.
      for (const typename TMap::value_type& Entry : Map)
        Languages.insert(ToUpper(Entry.first));
    }
  }

  bool TLanguageValues::Set(const std::string& Language, const TUnicode& Value)
  {
    // Emptiness is judged after the filtering: a value made up only of forbidden characters erases
    // the entry.
    const TUnicode Clean(Unicode::KeepXMLCharacters(Value));
    return SetEntry(MValues, Language, Clean, Clean.empty());
  }

  TUnicode TLanguageValues::Get(const std::string& Language) const
  {
    const std::map<std::string, TUnicode>::const_iterator it = MValues.find(KeyOf(Language));
    return it == MValues.end() ? TUnicode() : it->second;
  }

  void TLanguageValues::AddLanguages(std::set<std::string>& Languages) const
  {
    AddKeys(MValues, Languages);
  }

  bool TLanguageVersions::Set(const std::string& Language, int Version)
  {
    return SetEntry(MVersions, Language, Version, Version == 0);
  }

  int TLanguageVersions::Get(const std::string& Language) const
  {
    const std::map<std::string, int>::const_iterator it = MVersions.find(KeyOf(Language));
    return it == MVersions.end() ? 0 : it->second;
  }

  void TLanguageVersions::AddLanguages(std::set<std::string>& Languages) const
  {
    AddKeys(MVersions, Languages);
  }
}
