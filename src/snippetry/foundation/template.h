#pragma once
// Bracket-macro templates: a text such as "[date:yyyymmdd] - [subject]" is
// split into literal pieces and macros. The caller looks each macro up in its
// own data, stores the macro's formatted value, and Value() joins the result.
// The engine knows no macro names.

#include "platform/core/date_time.h"

#include <QFlags>
#include <QString>
#include <memory>
#include <vector>

// One macro: "[Name:Format]". Value is filled by the caller.
struct TMacro
{
    QString Name;
    QString Format;
    QString Value;

    // Decimal text, zero-padded to the width Format gives (no padding when
    // Format is empty or not a number).
    QString Get(int AValue) const;
    // The part of AValue that Format selects: "2-4" a range of positions,
    // "3" the first characters, "*." the text before the first ".",
    // "()" the text between the first "(" and the next ")".
    QString Get(const QString& AValue) const;
    // Formatted with Format; without one the locale's short date, or hhnnss
    // for a time-only value.
    QString Get(TDateTime AValue) const;

    bool IsName(const QString& S) const;
    // The macro in the canonical "[name:format]" form, whatever delimiters
    // the template used.
    QString Source() const;
};
using PMacro = TMacro*;

enum TTemplateOption
{
    toFileName = 1 << 0,      // replace characters a file name cannot hold
    toAllowFolders = 1 << 1,  // with toFileName: keep "/" and "\"
};
Q_DECLARE_FLAGS(TTemplateOptions, TTemplateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTemplateOptions)

class TTemplate
{
public:
    // Delimiters: open delimiter, close delimiter, format divider ("[]:" or
    // "<>:"); missing characters are taken from "[]:".
    explicit TTemplate(const QString& Template, TTemplateOptions Options = {},
                       const QString& Delimiters = QStringLiteral("[]:"));
    TTemplate(const TTemplate&) = delete;
    TTemplate& operator=(const TTemplate&) = delete;
    TTemplate(TTemplate&&) = default;
    TTemplate& operator=(TTemplate&&) = default;
    ~TTemplate();

    int Count() const { return int(FMacro.size()); }
    // Raises EListError outside 0..Count-1.
    PMacro GetMacro(int Index) const;
    void ClearValues();
    QString Value() const;

    TTemplateOptions Options() const { return FOptions; }
    void SetOptions(TTemplateOptions Value) { FOptions = Value; }

    QChar Brackets[2];
    QChar FormatDivider;

    // The macros in order of appearance, for range loops.
    class TMacroEnumerator
    {
    public:
        using Inner = std::vector<std::unique_ptr<TMacro>>::const_iterator;
        explicit TMacroEnumerator(Inner It) : FIt(It) {}
        TMacro& operator*() const { return **FIt; }
        TMacroEnumerator& operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator!=(const TMacroEnumerator& Other) const { return FIt != Other.FIt; }

    private:
        Inner FIt;
    };
    TMacroEnumerator begin() const { return TMacroEnumerator(FMacro.cbegin()); }
    TMacroEnumerator end() const { return TMacroEnumerator(FMacro.cend()); }

private:
    // A literal text, or a macro's placeholder with the macro attached.
    struct TPiece
    {
        QString Text;
        TMacro* Macro = nullptr;
    };

    void Parse(const QString& Template);
    void AddMacro(const QString& Text);

    std::vector<std::unique_ptr<TMacro>> FMacro;
    std::vector<TPiece> FTemplate;
    TTemplateOptions FOptions;
};
