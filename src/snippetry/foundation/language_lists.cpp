/*
 * Translates between locale ids and language, country and gettext names, and builds the list of
 * interface languages offered to the user. The lookup tables are filled once, by a constructor
 * that walks the locales of its base class, and stay constant afterwards. The list takes its codes
 * from the installed translations or from a built-in table; an installed code goes through the
 * gettext table to a locale id and from there to a name. A list has to be loaded before its
 * lookups can find anything, which GetLanguageList does on its first call.
 */
#include "snippetry/foundation/language_lists.h"

#include "platform/core/gettext_languages.h"

namespace {

const QString LanguagesDomain = QStringLiteral("languages");
const QString English = QStringLiteral("en");

struct TBuiltInLanguage
{
    const char* Name;
    const char* Code;
};

constexpr TBuiltInLanguage BuiltInLanguages[] = {
    {"Danish", "da"},  {"German", "de"}, {"English", "en"},   {"Spanish", "es"}, {"French", "fr"},
    {"Italian", "it"}, {"Dutch", "nl"},  {"Norwegian", "no"}, {"Russian", "ru"}, {"Swedish", "sv"},
};

// Several locales can share a code, and the earliest entry wins: with de_DE listed before de_AT,
// "DE" gives the id of de_DE.
TLocaleID FindID(const std::vector<std::pair<QString, TLocaleID>>& List, const QString& Code)
{
    for (const auto& [Name, ID] : List)
        if (Name.compare(Code, Qt::CaseInsensitive) == 0)
            return ID;
    return 0;
}

QString FindCode(const std::vector<std::pair<QString, TLocaleID>>& List, TLocaleID ID)
{
    for (const auto& [Name, Owner] : List)
        if (Owner == ID)
            return Name;
    return {};
}

int IndexOfText(const QStringList& List, const QString& Text)
{
    for (int I = 0; I < List.size(); ++I)
        if (List[I].compare(Text, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

}  // namespace

// The country is recorded before the language is tested, so a locale without a language code can
// still be found by country but gets no gettext name. If de_DE comes before de_AT, the first adds
// the keys "de" and "de_de", the second just "de_at".
TLanguagesEx::TLanguagesEx()
{
    for (int I = 0; I < Count(); ++I) {
        const TLocaleID ID = LocaleID(I);
        const QString Country = ISO3166Name(I).left(3);
        if (!Country.isEmpty())
            FISO3166.emplace_back(Country, ID);
        const QString Language = ISO639Name(I).left(3);
        if (Language.isEmpty())
            continue;
        FISO639.emplace_back(Language, ID);
        // A name keeps the first locale that gives it.
        FGetText.try_emplace(Language.toLower(), Language, ID);
        if (!Country.isEmpty()) {
            const QString Name = Language + QLatin1Char('_') + Country;
            FGetText.try_emplace(Name.toLower(), Name, ID);
        }
    }
}

TLocaleID TLanguagesEx::GetIDFromFromISO639Name(const QString& ISO639Name) const
{
    return FindID(FISO639, ISO639Name);
}

TLocaleID TLanguagesEx::GetIDFromISO3166Name(const QString& ISO3166Name) const
{
    return FindID(FISO3166, ISO3166Name);
}

TLocaleID TLanguagesEx::GetGNUGetTextID(const QString& Name) const
{
    const auto It = FGetText.find(Name.toLower());
    return It == FGetText.end() ? 0 : It->second.second;
}

QString TLanguagesEx::GetISO639NameFromID(TLocaleID ID) const
{
    return FindCode(FISO639, ID);
}

QString TLanguagesEx::GetISO3166NameFromID(TLocaleID ID) const
{
    return FindCode(FISO3166, ID);
}

QString TLanguagesEx::GetGNUGetTextNames(TLocaleID ID) const
{
    for (const auto& [Key, Entry] : FGetText)
        if (Entry.second == ID)
            return Entry.first;
    return QStringLiteral("<unknown>");
}

const TLanguagesEx& LanguagesEx()
{
    static const TLanguagesEx Instance;
    return Instance;
}

void TGTLanguageList::Add(const QString& Name, const QString& Code)
{
    fNames << Name;
    fCodes << Code;
}

void TGTLanguageList::AddInstalled(const QString& Code)
{
    const TLanguagesEx& Languages = LanguagesEx();
    const QString Name = Languages.NameFromLocaleID(Languages.GetGNUGetTextID(Code));
    Add(DomainText(LanguagesDomain, Name), Code);
}

// The texts from DomainText are stored, so newer ones need another load. The test for English
// wants the exact code: if "en_GB" is installed without "en", "en" is still appended at the end.
void TGTLanguageList::LoadLanguages()
{
    fNames.clear();
    fCodes.clear();
    if (fInstalledOnly) {
        const QStringList Installed = GetInstalledLanguages(QStringLiteral("default"));
        for (const QString& Code : Installed)
            AddInstalled(Code);
        // English is the program's own language: always offered.
        if (IndexOfText(Installed, English) < 0)
            AddInstalled(English);
        return;
    }
    for (const TBuiltInLanguage& Language : BuiltInLanguages)
        Add(DomainText(LanguagesDomain, QString::fromLatin1(Language.Name)), QString::fromLatin1(Language.Code));
}

void TGTLanguageList::SetInstalledOnly(bool Value)
{
    if (Value == fInstalledOnly)
        return;
    fInstalledOnly = Value;
    LoadLanguages();
}

QString TGTLanguageList::getCode(const QString& Name) const
{
    const int Index = IndexOfText(fNames, Name);
    return Index < 0 ? QString() : fCodes[Index];
}

// "de_AT" is tried whole first, then as "de". The shortened code has 2 characters, so the
// recursion ends after one step.
QString TGTLanguageList::getName(const QString& Code) const
{
    const int Index = IndexOfText(fCodes, Code);
    if (Index >= 0)
        return fNames[Index];
    if (Code.size() > 2)
        return getName(Code.left(2));
    return {};
}

TGTLanguageList& GetLanguageList()
{
    static TGTLanguageList List;
    // A static's initialiser runs once even when several threads arrive together, so callers get
    // the list already filled.
    static const bool Loaded = [] {
        List.LoadLanguages();
        return true;
    }();
    Q_UNUSED(Loaded);
    return List;
}
