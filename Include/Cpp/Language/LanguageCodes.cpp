#include "Language/LanguageCodes.h"

#include <map>

#include "StringUtils/StringUtils.h"
#include "Utils/CopyProtected.h"

namespace
{
  class TLanguageCodeConverter : public TCopyProtected
  {
  public:
    TLanguageCodeConverter()
    {
      static const struct
      {
        const char* Code;
        const char* Name;
      } Table[] = {
        {"AA", "Afar"}, {"AB", "Abkhazian"}, {"AF", "Afrikaans"}, {"AM", "Amharic"}, {"AR", "Arabic"},
        {"AS", "Assamese"}, {"AY", "Aymara"}, {"AZ", "Azerbaijani"},
        {"BA", "Bashkir"}, {"BE", "Byelorussian"}, {"BG", "Bulgarian"}, {"BH", "Bihari"}, {"BI", "Bislama"},
        {"BN", "Bengali"}, {"BO", "Tibetan"}, {"BR", "Breton"},
        {"CA", "Catalan"}, {"CO", "Corsican"}, {"CS", "Czech"}, {"CY", "Welsh"},
        {"DA", "Danish"}, {"DE", "German"}, {"DZ", "Bhutani"},
        {"EL", "Greek"}, {"EN", "English"}, {"EO", "Esperanto"}, {"ES", "Spanish"}, {"ET", "Estonian"},
        {"EU", "Basque"},
        {"FA", "Persian"}, {"FI", "Finnish"}, {"FJ", "Fiji"}, {"FO", "Faeroese"}, {"FR", "French"},
        {"FY", "Frisian"},
        {"GA", "Irish"}, {"GD", "Gaelic"}, {"GL", "Galician"}, {"GN", "Guarani"}, {"GU", "Gujarati"},
        {"HA", "Hausa"}, {"HI", "Hindi"}, {"HR", "Croatian"}, {"HU", "Hungarian"}, {"HY", "Armenian"},
        {"IA", "Interlingua"}, {"IE", "Interlingue"}, {"IK", "Inupiak"}, {"IN", "Indonesian"},
        {"IS", "Icelandic"}, {"IT", "Italian"}, {"IW", "Hebrew"},
        {"JA", "Japanese"}, {"JI", "Yiddish"}, {"JW", "Javanese"},
        {"KA", "Georgian"}, {"KK", "Kazakh"}, {"KL", "Greenlandic"}, {"KM", "Cambodian"}, {"KN", "Kannada"},
        {"KO", "Korean"}, {"KS", "Kashmiri"}, {"KU", "Kurdish"}, {"KY", "Kirghiz"},
        {"LA", "Latin"}, {"LN", "Lingala"}, {"LO", "Laothian"}, {"LT", "Lithuanian"}, {"LV", "Latvian"},
        {"MG", "Malagasy"}, {"MI", "Maori"}, {"MK", "Macedonian"}, {"ML", "Malayalam"}, {"MN", "Mongolian"},
        {"MO", "Moldavian"}, {"MR", "Marathi"}, {"MS", "Malay"}, {"MT", "Maltese"}, {"MY", "Burmese"},
        {"NA", "Nauru"}, {"NE", "Nepali"}, {"NL", "Dutch"}, {"NO", "Norwegian"}, {"NN", "Norwegian Nynorsk"},
        {"OC", "Occitan"}, {"OM", "Oromo"}, {"OR", "Oriya"},
        {"PA", "Punjabi"}, {"PL", "Polish"}, {"PS", "Pashto"}, {"PT", "Portuguese"},
        {"QU", "Quechua"},
        {"RM", "Rhaeto-Romance"}, {"RN", "Kirundi"}, {"RO", "Romanian"}, {"RU", "Russian"},
        {"RW", "Kinyarwanda"},
        {"SA", "Sanskrit"}, {"SD", "Sindhi"}, {"SG", "Sangro"}, {"SH", "Serbo-Croatian"}, {"SI", "Singhalese"},
        {"SK", "Slovak"}, {"SL", "Slovenian"}, {"SM", "Samoan"}, {"SN", "Shona"}, {"SO", "Somali"},
        {"SQ", "Albanian"}, {"SR", "Serbian"}, {"SS", "Siswati"}, {"ST", "Sesotho"}, {"SU", "Sudanese"},
        {"SV", "Swedish"}, {"SW", "Swahili"},
        {"TA", "Tamil"}, {"TE", "Tegulu"}, {"TG", "Tajik"}, {"TH", "Thai"}, {"TI", "Tigrinya"},
        {"TK", "Turkmen"}, {"TL", "Tagalog"}, {"TN", "Setswana"}, {"TO", "Tonga"}, {"TR", "Turkish"},
        {"TS", "Tsonga"}, {"TT", "Tatar"}, {"TW", "Twi"},
        {"UK", "Ukrainian"}, {"UR", "Urdu"}, {"UZ", "Uzbek"},
        {"VI", "Vietnamese"}, {"VO", "Volapuk"},
        {"WO", "Wolof"},
        {"XH", "Xhosa"},
        {"YO", "Yoruba"},
        {"ZH", "Chinese"}, {"ZU", "Zulu"},
      };
      for (const auto& Entry : Table)
        MCodeConversionTable[Entry.Code] = TUnicode(Entry.Name);
    }

    TUnicode GetLanguageName(const std::string& LanguageCode) const
    {
      const auto Found = MCodeConversionTable.find(ToUpper(LanguageCode));
      return Found == MCodeConversionTable.end() ? TUnicode(LanguageCode) : Found->second;
    }

  private:
    std::map<std::string, TUnicode> MCodeConversionTable;
  };

  // Filled during static initialisation, only read afterwards.
  const TLanguageCodeConverter LanguageCodeConverter;
}

TUnicode GetLanguageName(const std::string& LanguageCode)
{
  return LanguageCodeConverter.GetLanguageName(LanguageCode);
}
