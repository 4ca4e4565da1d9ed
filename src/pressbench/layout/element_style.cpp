/*
 * Connects an element's style to its document: custom properties, the choice of a font, the
 * x-height ratio and background brushes. FontFamily turns the declared list into one family
 * through ResolveFamilies, and both GetFont and ExHeightRatio build on that name to fetch a font
 * from the document's collection. Most of the work needs the document, which is reached through
 * the element, so a style without one falls back or returns nothing.
 */
#include "pressbench/layout/element_style.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/custom_properties.h"
#include "pressbench/layout/document.h"

#include <algorithm>
#include <cmath>

namespace {

// A var() chain follows at most this many names.
constexpr int MaxVarChain = 16;

bool HasCustomProperties(const TCSSStyleSheet* Sheet)
{
    return Sheet && Sheet->Variables && Sheet->Variables->Count() > 0;
}

// The families of a font-family value: the words up to each comma joined
// by single spaces.
QStringList FamilyList(const TCSSTokens& Tokens)
{
    QStringList Families;
    QStringList Words;
    const auto Close = [&]() {
        const QString Family = Words.join(QLatin1Char(' ')).trimmed();
        if (!Family.isEmpty())
            Families << Family;
        Words.clear();
    };
    // Tokens of other types, such as spaces, are skipped. For example, My Face, , serif gives "My
    // Face" and "serif": the empty entry is dropped.
    for (const TCSSToken& T : Tokens) {
        if (T.CType == ctComma)
            Close();
        else if (T.CType == ctIdent || T.CType == ctString)
            Words << T.Name.trimmed();
    }
    // No comma follows the last family, so it is closed here.
    Close();
    return Families;
}

// Answers the substitution hook's proposal for Families in Mode; empty
// when it has none.
QString AskSubstitution(const QStringList& Families, int Mode)
{
    QString Result;
    QStringList List = Families;
    FontSubstitutionHook(Families.join(QLatin1Char(',')), 0, Mode, Result, -1, &List);
    return Result;
}

bool IsCondensedFace(const QString& Name)
{
    // A cheap text test that spares most names the decoding. Leaving out the first letter matches
    // both "Condensed" and "condensed"; "arrow" also lets unrelated names through, and the decoded
    // stretch decides about those.
    if (!Name.contains(u"arrow") && !Name.contains(u"ARROW") && !Name.contains(u"ondensed")
        && !Name.contains(u"ONDENSED"))
        return false;
    QString Family;
    THtFontStyles Style;
    THtFontStretch Stretch = fsUndefined;
    THtFont::DecodeFontName(Name, Family, Style, Stretch);
    return Stretch >= fsUltraCondensed && Stretch <= fsSemiCondensed;
}

// The position of the ")" that closes the "(" at Open, or the end.
qint32 ClosingParen(const TCSSTokens& Tokens, qint32 Open)
{
    int Depth = 0;
    for (qint32 i = Open; i < Tokens.size(); ++i) {
        if (Tokens[i].CType == ctOpenPar)
            ++Depth;
        else if (Tokens[i].CType == ctClosePar && --Depth == 0)
            return i;
    }
    return qint32(Tokens.size());
}

// Seq becomes the fallback of the var() at VarIndex (the tokens after the
// comma that follows the name, up to the closing parenthesis); false when
// there is none.
bool TakeFallback(TCSSTokenSequence& Seq, qint32 VarIndex)
{
    const TCSSTokens& Tokens = *Seq.FPTokens;
    // The "(" follows var at VarIndex + 1 and the name is at VarIndex + 2. In var(--a, red) with
    // var at 0, the comma is at 3, the space at 4, red at 5 and the closing parenthesis at 6, so
    // the fallback is the one token at 5.
    const qint32 Close = ClosingParen(Tokens, VarIndex + 1);
    qint32 i = VarIndex + 2;
    while (i < Close && Tokens[i].CType != ctComma)
        ++i;
    if (i >= Close)
        return false;
    ++i;
    while (i < Close && Tokens[i].CType == ctSpace)
        ++i;
    // Later commas stay part of the fallback. The tokens are copied out before InitStore refills
    // the sequence that Tokens refers to.
    const TCSSTokens Fallback = Tokens.mid(i, Close - i);
    Seq.InitStore(Fallback);
    return true;
}

}  // namespace

TElement* TElementStyle::Element() const
{
    return AsElement(FElement);
}

THtDocument* TElementStyle::Doc() const
{
    const TElement* E = Element();
    return E ? E->Document : nullptr;
}

// ---------------------------------------------------------------------------
// Custom properties

bool TElementStyle::GetVariable(const QString& Name, TCSSTokens& ValueTokens)
{
    // Cleared first, so that a false result comes with an empty list.
    ValueTokens.clear();
    const THtDocument* D = Doc();
    if (!D || !HasCustomProperties(D->Styles.get()))
        return false;
    TCSSVariable* Var = nullptr;
    if (!FindVariableFor(*D->Styles, Name, FElement, Var) || !Var)
        return false;
    ValueTokens = Var->Tokens;
    return true;
}

void TElementStyle::ResolveVarReference(TCSSTokenSequence& Tokens)
{
    QStringList Taken;
    // Each round replaces the sequence with the value of the named property and goes on while that
    // value starts with another var(). With --a: var(--b) and --b: red, var(--a) becomes var(--b)
    // and then red.
    while (Tokens.T && Tokens.T->Name == u"var") {
        const qint32 VarIndex = Tokens.Index;
        Tokens.Next(2);
        const THtDocument* D = Doc();
        const TCSSStyleSheet* Sheet = D ? D->Styles.get() : nullptr;
        TCSSVariable* Var = nullptr;
        if (Tokens.T && HasCustomProperties(Sheet)) {
            // The leading "--" is dropped and the rest lowered, so --Main is looked up as "main".
            const QString Name = Tokens.T->Name.mid(2).toLower();
            // A long chain or a name met again (a cycle) ends the walk.
            if (Taken.size() >= MaxVarChain || Taken.contains(Name))
                return;
            Taken << Name;
            FindVariableFor(*Sheet, Name, FElement, Var);
        }
        if (!Var) {
            // Without a fallback the sequence stays positioned at the name.
            TakeFallback(Tokens, VarIndex);
            return;
        }
        const TCSSTokens Value = Var->Tokens;
        Tokens.InitStore(Value);
        if (!Tokens.T || Tokens.T->CType != ctFunction)
            return;
    }
}

// ---------------------------------------------------------------------------
// Fonts

QString TElementStyle::FontFamily()
{
    TBaseElementStyle* Declaring = DeclaringStyle(cspFontFamily);
    const TCSSValue* V = Declaring ? Declaring->FindPropById(cspFontFamily) : nullptr;
    const THtDocument* D = Doc();
    const auto Fallback = [this] { return FElement ? FElement->DefaultFontName() : TBaseElementStyle::FontFamily(); };
    if (!V || V->IsInherit || !D)
        return Fallback();
    const QStringList Families = FamilyList(V->Tokens);
    // Only a leading "inherit" counts; further down the list it is treated as a family name.
    if (Families.isEmpty() || Families.front() == u"inherit")
        return Fallback();
    // The answer is kept while the climbs are remembered and the document's
    // web families and the substitution hook stay the same.
    if (!CSSClimbsRemembered())
        return ResolveFamilies(Families, *D);
    void* const Hook = reinterpret_cast<void*>(FontSubstitutionHook);
    THtDocument::TResolvedFamily& Kept = D->ResolvedFamily(Families);
    // The stored family is used only if all three marks still match; otherwise the list is
    // resolved again and the marks are renewed with it.
    if (Kept.Serial != CSSClimbSerial() || Kept.WebFamilies != D->AvailableWebFamilyCount() || Kept.Hook != Hook)
        Kept = {D->AvailableWebFamilyCount(), Hook, CSSClimbSerial(), ResolveFamilies(Families, *D)};
    return Kept.Family;
}

QString TElementStyle::ResolveFamilies(const QStringList& Families, const THtDocument& D)
{
    const THtCanvasClass CC = D.CanvasClass();
    const bool Hook = FontSubstitutionHook != nullptr;
    QString Result;
    for (qsizetype i = 0; i < Families.size(); ++i) {
        const bool Last = i == Families.size() - 1;
        // While a hook is set, an available web family wins at once and is returned under its
        // declared name, without decoding.
        if (Hook && D.IsWebFontAvailable(Families[i]))
            return Families[i];
        // The hook is asked in mode 0 when the last family is reached and the canvas lacks it.
        // Decoding changes its argument, so a copy is tested here. For the list A, B with neither
        // present, A is tried first, then mode 0 is asked at B, then mode 2 after the loop.
        if (Hook && Last && CC) {
            QString Decoded = Families[i];
            CC->DecodeFontFamilyInChain(Decoded, true);
            if (!CC->HasFont(Decoded)) {
                const QString Proposed = AskSubstitution(Families, 0);
                if (!Proposed.isEmpty())
                    return Proposed;
            }
        }
        Result = Families[i];
        if (CC)
            CC->DecodeFontFamilyInChain(Result, Last);
        if (CC && CC->HasFont(Result)) {
            // A condensed face that was found can still be replaced by the hook, in mode 1; an
            // empty proposal keeps the face.
            if (Hook && IsCondensedFace(Result)) {
                const QString Proposed = AskSubstitution(QStringList{Result}, 1);
                if (!Proposed.isEmpty())
                    return Proposed;
            }
            return Result;
        }
    }
    if (Hook) {
        const QString Proposed = AskSubstitution(Families, 2);
        if (!Proposed.isEmpty())
            return Proposed;
    }
    // Nothing matched, so the caller gets the last family as decoded, even though the canvas may
    // not have it.
    return Result;
}

THtFont* TElementStyle::GetFont()
{
    THtDocument* D = Doc();
    THtFontCollection* Fonts = D ? D->FontCollection() : nullptr;
    if (!Fonts)
        return nullptr;
    // A size of 12 with zoom 1.5 and font scale 2 asks for a font of size 36.
    const float Size = FIntFontSize * FZoom * D->FontScale;
    QString Family;
    D->ResolveFontFaceName(FontFamily(), FontStyle(), Family);
    THtFont* Font = Fonts->GetCachedFont(Family, FontStyle(), D->FontLocale, Size);
    // The scale belongs to this element, so it is set on the cached font at each call.
    if (Font && FElement)
        Font->SetScale(FElement->PixelScale());
    return Font;
}

float TElementStyle::ExHeightRatio() const
{
    // Zero or less means that the ratio has not been worked out yet.
    if (FExRatio > 0)
        return FExRatio;
    float Result = TBaseElementStyle::ExHeightRatio();
    // The ratio is a cache of the style: FExRatio may be filled from here.
    auto* Self = const_cast<TElementStyle*>(this);
    const THtDocument* D = Doc();
    THtFontCollection* Fonts = D ? D->FontCollection() : nullptr;
    const float Size = FIntFontSize * FZoom * (D ? D->FontScale : 0);
    if (Fonts && FIntFontSize > 0 && Size > 0) {
        float Ratio = 0;
        try {
            QString Family;
            D->ResolveFontFaceName(Self->FontFamily(), FontStyle(), Family);
            const THtFont* Font = Fonts->GetCachedFont(Family, FontStyle(), D->FontLocale, Size);
            Ratio = Font ? Font->XHeightRatio() : 0;
        } catch (const Exception&) {
            // Zero lies outside the range accepted below, so a font that fails leaves the base
            // ratio in place.
            Ratio = 0;
        }
        // A measured ratio of 0.5 is taken, while 0.05 or 1.2 is ignored in favour of the base
        // ratio.
        if (Ratio >= 0.2f && Ratio <= 0.9f)
            Result = Ratio;
    }
    Self->FExRatio = Result;
    return Result;
}

THtBrush* TElementStyle::CreateBGColorBrush(quint32 BGColor, float COpacity)
{
    THtDocument* D = Doc();
    if (!D || !D->Surface)
        return nullptr;
    if (COpacity != 1.0f) {
        // Alpha is the top byte of the colour: 0x80FF0000 at opacity 0.5 gives 128 * 0.5 = 64, so
        // 0x40FF0000. The clamp keeps an opacity above 1 or below 0 from spoiling the byte.
        const float Alpha = std::nearbyint(COpacity * float(BGColor >> 24));
        BGColor = (BGColor & 0x00FFFFFFu) | (quint32(std::clamp(Alpha, 0.0f, 255.0f)) << 24);
    }
    // The pointer refers to the brush that the surface hands out by reference, so the caller must
    // not delete it.
    return &D->Surface->GetBrush(BGColor);
}
