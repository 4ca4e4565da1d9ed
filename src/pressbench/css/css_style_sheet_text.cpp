// The text forms of a style sheet and the rewriting of its colours for a
// dark theme.

#include "pressbench/css/css_color_functions.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_style_map.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/css_value_readers.h"

#include "pressbench/dom/colour_text.h"

#include <unordered_set>

QString TCSSStyleSheet::AsString() const
{
    QString Text;
    const TCSSMediaSet* Current = nullptr;
    bool BlockOpen = false;
    for (const TCSSSectionRef& Rule : fSections) {
        if (Rule->MediaSet != Current) {
            if (BlockOpen)
                Text += QLatin1StringView("}\r\n");
            Current = Rule->MediaSet;
            BlockOpen = Current && !Current->Tokens.isEmpty();
            if (BlockOpen)
                Text += Current->AsString() + QLatin1StringView("{\r\n");
        }
        Text += Rule->AsString() + QLatin1StringView("\r\n");
    }
    if (BlockOpen)
        Text += QLatin1StringView("}\r\n");
    return Text;
}

QString TCSSStyleSheet::AsInlineString() const
{
    std::unordered_set<const TCSSSection*> Seen;
    QString Text;
    for (const TCSSStyleMap* Map : Main->Maps())
        for (const TCSSSelectors* Bucket : Map->Buckets())
            for (const TCSSSelector* S : *Bucket)
                if (S->Section && Seen.insert(S->Section).second)
                    Text += S->Section->AsInlineString();
    return Text.trimmed();
}

void TCSSStyleSheet::Minify()
{
    for (const TCSSSectionRef& Rule : fSections)
        Rule->Minify();
}

QString TCSSStyleSheet::LighttoDark(const QString& s)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(s, CSSWeightSpecificity, false);
    Sheet.ConvertLighttoDark();
    return Sheet.AsString();
}

namespace {

bool IsTextColorName(const QString& Name)
{
    return Name == QLatin1StringView("color") || Name == QLatin1StringView("border-color")
           || Name == QLatin1StringView("border-top-color") || Name == QLatin1StringView("border-right-color")
           || Name == QLatin1StringView("border-bottom-color") || Name == QLatin1StringView("border-left-color");
}

// A colour name gets its opaque colour first: a background is not a colour
// property, so its identifiers carry no compiled colour.
bool GiveNamedColor(TCSSToken& T)
{
    if (T.CType != ctIdent)
        return false;
    const quint32 Named = NamedColorToARGB(T.Name.toLower());
    if (Named == 0)
        return false;
    T.Color = Named | 0xFF000000u;
    return true;
}

void DarkenFirstToken(TCSSToken& T)
{
    if (GiveNamedColor(T) || T.CType == ctHash || T.Color != 0)
        DarkenColorToken(T);
}

}  // namespace

void TCSSStyleSheet::ConvertLighttoDark()
{
    for (const TCSSSectionRef& Rule : fSections)
        for (TCSSValue& V : Rule->Values) {
            if (V.Tokens.isEmpty())
                continue;
            if (IsTextColorName(V.Name)) {
                LightenColorToken(V.Tokens.first());
            } else if (V.Name == QLatin1StringView("background") && V.Tokens.size() > 1) {
                for (TCSSToken& T : V.Tokens)
                    if (T.CType == ctHash || GiveNamedColor(T))
                        DarkenColorToken(T);
            } else if (V.Name == QLatin1StringView("background")) {
                const TCSSToken& T = V.Tokens.first();
                if (!SameKeyword(T.Name, u"none") && !SameKeyword(T.Name, u"transparent"))
                    DarkenFirstToken(V.Tokens.first());
            } else if (V.Name == QLatin1StringView("background-color")) {
                DarkenFirstToken(V.Tokens.first());
            }
        }
}
