#pragma once
// User-interface languages as the program names them: lookups between
// locale ids, ISO 639 language codes, ISO 3166 country codes and gettext
// language names ("de", "de_AT"), and the list of languages the program
// offers for its own interface.

#include "platform/core/system_locales.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class TLanguagesEx : public TLanguages
{
public:
    TLanguagesEx();

    // The locale id of a code or name (any case); 0 when unknown.
    TLocaleID GetIDFromFromISO639Name(const QString& ISO639Name) const;
    TLocaleID GetIDFromISO3166Name(const QString& ISO3166Name) const;
    TLocaleID GetGNUGetTextID(const QString& Name) const;
    // The first code listed for the locale; empty when unknown.
    QString GetISO639NameFromID(TLocaleID ID) const;
    QString GetISO3166NameFromID(TLocaleID ID) const;
    // The locale's first gettext name in sorted order ("de" before
    // "de_DE"); "<unknown>" when unknown.
    QString GetGNUGetTextNames(TLocaleID ID) const;

private:
    using TCodeList = std::vector<std::pair<QString, TLocaleID>>;
    TCodeList FISO639;
    TCodeList FISO3166;
    // Gettext names by their lower-case form: the name as built and the
    // first locale that gave it.
    std::map<QString, std::pair<QString, TLocaleID>> FGetText;
};

// The process-wide instance.
const TLanguagesEx& LanguagesEx();

class TGTLanguageList
{
public:
    TGTLanguageList() = default;

    // Fills the list: with InstalledOnly the languages that have a
    // translation of the program (English always among them), else the
    // built-in list.
    void LoadLanguages();

    int Count() const { return int(fCodes.size()); }
    const QStringList& Codes() const { return fCodes; }
    const QStringList& Names() const { return fNames; }
    QString Code(const QString& Name) const { return getCode(Name); }
    QString Name(const QString& Code) const { return getName(Code); }
    bool InstalledOnly() const { return fInstalledOnly; }
    // Reloads the list when the value changes.
    void SetInstalledOnly(bool Value);

    // The code of the first language with that display name (any case);
    // empty when none.
    QString getCode(const QString& Name) const;
    // The display name of the code (any case); an unknown code longer than
    // 2 characters falls back to its language (first 2 characters).
    QString getName(const QString& Code) const;

private:
    QStringList fNames;
    QStringList fCodes;
    bool fInstalledOnly = true;

    void Add(const QString& Name, const QString& Code);
    void AddInstalled(const QString& Code);
};

// The process-wide list, created and loaded on first call.
TGTLanguageList& GetLanguageList();
