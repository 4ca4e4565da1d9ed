/*
 * Turns the descriptors of a font face into style bits, a keyword and a numeric weight, and picks
 * the face of a family that best suits a requested set of bits. The constructor of a face does the
 * deriving; FindFont then compares only StyleFlags, so weight and slant affect the choice only
 * through the bits set there. A family owns its faces, and the pointers it returns last no longer
 * than they do.
 */
#include "pressbench/css/css_font_faces.h"

#include <algorithm>

namespace {

struct TWeightStep
{
    int Value;
    TCSSFontWeight Keyword;
    THtFontStyle Bit;
};

// 400 has no row: such a face keeps fwNormal and gets no weight bit. The same goes for values
// between the steps, such as 450.
constexpr TWeightStep WeightSteps[] = {
    {100, fw100, hfsThin},     {200, fw200, hfsUltraLight}, {300, fw300, hfsLight},     {500, fw500, hfsMedium},
    {600, fw600, hfsSemibold}, {700, fwBold, hfsBold},      {800, fw800, hfsExtrabold}, {900, fw900, hfsBlack},
};

constexpr THtFontStyles LightBits{hfsUltraLight, hfsLight};
constexpr THtFontStyles HeavyBits{hfsBold, hfsExtrabold, hfsBlack};

THtFontStyles Without(THtFontStyles Styles, THtFontStyles Bits)
{
    for (int S = hfsBold; S <= hfsBlack; ++S)
        if (Bits.Contains(THtFontStyle(S)))
            Styles -= THtFontStyle(S);
    return Styles;
}

bool HasAny(THtFontStyles Styles, THtFontStyles Bits)
{
    return !(Without(Styles, Bits) == Styles);
}

QString NormalWeight(const QString& Weight)
{
    const QString W = Weight.toLower();
    if (W.isEmpty() || W == u"normal")
        return QStringLiteral("400");
    if (W == u"bold")
        return QStringLiteral("700");
    return W;
}

}  // namespace

TCSSCustomFont::TCSSCustomFont(const QString& AFamilyName, const QString& ASrc, const QString& ALoadedName,
                               const QString& AStyle, const QString& AWeight)
    : FamilyName(AFamilyName.toLower()), Src(ASrc), LoadedName(ALoadedName), Style(AStyle.toLower()),
      Weight(NormalWeight(AWeight))
{
    if (Style.isEmpty())
        Style = QStringLiteral("normal");
    if (Style == u"italic") {
        FontStyle = cfsItalic;
        StyleFlags += hfsItalic;
    } else if (Style.startsWith(u"oblique")) {
        // The prefix test also takes "oblique 10deg". No hfsItalic bit is set here, so FindFont's
        // italic fallback passes over such a face.
        FontStyle = cfsOblique;
    }
    bool IsInt = false;
    const int Read = Weight.toInt(&IsInt);
    // "650" stays 650, "1200" becomes 1000, and text that is no integer reads as 0, which the next
    // step turns into 400.
    WeightValue = std::clamp(IsInt ? Read : 0, 0, 1000);
    if (WeightValue == 0)
        WeightValue = 400;
    for (const TWeightStep& Step : WeightSteps)
        if (Step.Value == WeightValue) {
            FontWeight = Step.Keyword;
            StyleFlags += Step.Bit;
        }
}

TCSSCustomFontFamily::TCSSCustomFontFamily(const QString& AName) : Name(AName.toLower())
{}

void TCSSCustomFontFamily::Assign(const TCSSCustomFontFamily& Other)
{
    // Clearing Faces would destroy the source when a family is assigned to itself.
    if (&Other == this)
        return;
    Name = Other.Name;
    Faces.clear();
    for (const auto& Face : Other.Faces)
        Faces.push_back(std::make_unique<TCSSCustomFont>(*Face));
}

void TCSSCustomFontFamily::AddFace(std::unique_ptr<TCSSCustomFont> Face)
{
    Faces.push_back(std::move(Face));
}

TCSSCustomFont* TCSSCustomFontFamily::GetFont(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ERangeError(QStringLiteral("Font index out of range"));
    return Faces[std::size_t(Index)].get();
}

TCSSCustomFont* TCSSCustomFontFamily::FindFont(THtFontStyles Style) const
{
    if (Faces.empty())
        return nullptr;
    const THtFontStyles Wanted = Without(Style, {hfsUnderline, hfsStrikeOut});
    // The first face with one of Group's bits whose bits outside Ignored
    // equal the request's.
    const auto FirstWith = [this](THtFontStyles Group, THtFontStyles Ignored,
                                  THtFontStyles Request) -> TCSSCustomFont* {
        for (const auto& Face : Faces)
            if (HasAny(Face->StyleFlags, Group) && Without(Face->StyleFlags, Ignored) == Without(Request, Ignored))
                return Face.get();
        return nullptr;
    };
    for (const auto& Face : Faces)
        if (Face->StyleFlags == Wanted)
            return Face.get();
    const bool Light = HasAny(Wanted, LightBits);
    if (Light)
        if (TCSSCustomFont* Face = FirstWith(LightBits, LightBits, Wanted))
            return Face;
    if (HasAny(Wanted, HeavyBits)) {
        // Bold italic asked of a family with normal and extra-bold italic faces: there is no exact
        // match, but with the heavy bits ignored both sides leave only italic, so the extra-bold
        // italic face is taken. A request that also has a light bit ignores both groups.
        const THtFontStyles Ignored =
            Light ? THtFontStyles{hfsUltraLight, hfsLight, hfsBold, hfsExtrabold, hfsBlack} : HeavyBits;
        if (TCSSCustomFont* Face = FirstWith(HeavyBits, Ignored, Wanted))
            return Face;
    }
    if (Wanted.Contains(hfsItalic))
        for (const auto& Face : Faces)
            if (Face->StyleFlags.Contains(hfsItalic))
                return Face.get();
    return Faces.front().get();
}
