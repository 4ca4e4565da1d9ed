#include "pressbench/layout/image_element.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"

namespace {

QString WithoutLeadingSpace(const QString& Text)
{
    qsizetype I = 0;
    while (I < Text.size() && Text[I].isSpace())
        ++I;
    return Text.mid(I);
}

// A pixel count of an attribute: "12", " 12px "; 0 when unreadable.
int ParsePixelAttr(const QString& Text)
{
    QString T = Text.trimmed().toLower();
    if (T.size() > 2 && T.endsWith(u"px"))
        T = T.chopped(2).trimmed();
    bool Ok = false;
    const int V = T.toInt(&Ok);
    return Ok && V > 0 ? V : 0;
}

bool CssLengthSet(TElementStyle* S, bool Width)
{
    TMeasure M;
    if (Width)
        S->Width(M);
    else
        S->Height(M);
    return !M.GetAuto();
}

}  // namespace

TImageElement::TImageElement() : TElement(QStringLiteral("img"))
{}

void TImageElement::SetUrl(const QString& Value)
{
    FUrl = Value;
    SetAttr(QStringLiteral("src"), Value);
}

void TImageElement::ParseAttribute(const QString& Param, const QString& Value)
{
    const QString Old = FUrl;
    if (Param == u"src" || Param == u"xlink:href") {
        FUrl = WithoutLeadingSpace(Value);
        if (!FUrl.startsWith(u"data:"))
            FUrl = DecodeFormURL(FUrl);
        if (Param == u"src" && FUrl.size() < 1000)
            SetContent(FUrl);
    } else if (Param == u"hspace") {
        AddVirtualCSS2(QStringLiteral("margin-left"), Value + QStringLiteral("px"));
        AddVirtualCSS2(QStringLiteral("margin-right"), Value + QStringLiteral("px"));
    } else if (Param == u"vspace") {
        AddVirtualCSS2(QStringLiteral("margin-top"), Value + QStringLiteral("px"));
        AddVirtualCSS2(QStringLiteral("margin-bottom"), Value + QStringLiteral("px"));
    }
    if (FUrl != Old && HI) {
        HI = nullptr;
        InlinePrefix.clear();
        if (Document)
            Document->NeedRecalc = true;
    }
    TElement::ParseAttribute(Param, Value);
}

void TImageElement::LoadImage()
{
    if (FUrl.isEmpty() && !Content().isEmpty())
        FUrl = WithoutLeadingSpace(Content());
    if (FUrl.isEmpty() || !Document)
        return;
    const bool AddressOnly = Document->Surface && Document->Surface->ClassType()->GetFlags().Has(hcfSupportsImageRef);
    HI = Document->GetImage(FUrl, this, AddressOnly);
    if (!HI) {
        FUrl.clear();
    } else if (FUrl.startsWith(u"data:")) {
        // The data lives in the picture from now on.
        InlinePrefix = FUrl.left(FUrl.indexOf(u',') + 1);
        SetAttr(QStringLiteral("src"), QString());
    }
}

bool TImageElement::Loaded() const
{
    return HI && HI->IsValid();
}

bool TImageElement::Embedded() const
{
    return !InlinePrefix.isEmpty() || WithoutLeadingSpace(FUrl).startsWith(u"data:");
}

bool TImageElement::NeedsLoad()
{
    if (HI || !Document)
        return false;
    if (!Document->LazyImageLoading)
        return true;
    // Lazily loaded pictures size the box only where CSS leaves it open.
    TElementStyle* S = Style();
    return Document->Paged && S && !CssLengthSet(S, true) && !CssLengthSet(S, false);
}

bool TImageElement::AttrSizeForBroken(float& Width, float& Height)
{
    TElementStyle* S = Style();
    if (Tag() != u"img" || Loaded() || !S || CssLengthSet(S, true) == CssLengthSet(S, false))
        return false;
    Width = float(ParsePixelAttr(GetAttribute(u"width")));
    Height = float(ParsePixelAttr(GetAttribute(u"height")));
    return Width > 0 && Height > 0;
}

bool TImageElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    KeepRatio = true;
    TElementStyle* S = Style();
    if (S && S->Display() == dsNone)
        return false;
    if (NeedsLoad())
        LoadImage();
    if (Loaded()) {
        Width = float(HI->Width);
        Height = float(HI->Height);
        return true;
    }
    if (AttrSizeForBroken(Width, Height))
        return true;
    if ((S && CssLengthSet(S, true)) || (HI && HI->LoadState != 2))
        return false;
    Width = Height = 16;
    ContentWidth = ContentHeight = 16;
    return true;
}
