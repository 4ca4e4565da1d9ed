#pragma once
// The system's list of locales, each with its Windows locale id. Locales
// come from Qt's locale data; the ids from a table of the Windows locale ids
// of the common languages. Locales without an id are not listed.

#include <QLocale>
#include <QString>
#include <vector>

using TLocaleID = quint32;

class TLanguages
{
public:
    TLanguages();

    int Count() const { return int(FLocales.size()); }
    TLocaleID LocaleID(int Index) const { return FLocales.at(std::size_t(Index)).ID; }
    // The English name of the language and its country: "German (Germany)".
    QString Name(int Index) const;
    // ISO 639 code of the language ("de") and ISO 3166 code of the country
    // ("DE").
    QString ISO639Name(int Index) const;
    QString ISO3166Name(int Index) const;

    // The index of the locale, -1 when it is not listed.
    int IndexOf(TLocaleID ID) const;
    // The name of the locale, "<unknown>" when it is not listed.
    QString NameFromLocaleID(TLocaleID ID) const;

private:
    struct TLocaleItem
    {
        TLocaleID ID;
        QLocale Locale;
    };
    std::vector<TLocaleItem> FLocales;  // in the order of the ids
};

// The process-wide list.
const TLanguages& Languages();
