/*
 * Reads and writes the viewer settings kept in the document catalog: page mode, page layout and
 * the destination shown on opening. Callers use plain numbers, which are translated to PDF names
 * on writing and back on reading. Setters edit the catalog inside Guard and then call Changed. The
 * linearized setting is a flag beside the document and touches no catalog entry.
 */
#include "platform/pdfkit/pdf_kit_impl.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The position in the table is the number callers pass and receive, so reordering the names would
// change the meaning of their values.
constexpr std::array<const char*, 6> PageModes{"/UseNone",    "/UseOutlines", "/UseThumbs",
                                               "/FullScreen", "/UseOC",       "/UseAttachments"};
constexpr std::array<const char*, 6> PageLayouts{"/SinglePage",     "/OneColumn",   "/TwoColumnLeft",
                                                 "/TwoColumnRight", "/TwoPageLeft", "/TwoPageRight"};

template <size_t N>
int NameIndex(const std::array<const char*, N>& Names, QPDFObjectHandle Value)
{
    if (!Value.isName())
        return -1;
    for (size_t I = 0; I < N; ++I)
        if (Value.getName() == Names[I])
            return int(I);
    return -1;
}

// An Index outside the table, such as -1, removes the entry and leaves the choice to the viewer.
template <size_t N>
void SetCatalogName(QPDF& Pdf, const char* Key, const std::array<const char*, N>& Names, int Index)
{
    QPDFObjectHandle Root = Pdf.getRoot();
    if (Index >= 0 && size_t(Index) < N)
        Root.replaceKey(Key, QPDFObjectHandle::newName(Names[size_t(Index)]));
    else
        Root.removeKey(Key);
}

}  // namespace

void TPdfKitDocument::SetLinearized(bool Value)
{
    FImpl->Linearize = Value;
}

bool TPdfKitDocument::Linearized() const
{
    return FImpl->Linearize;
}

void TPdfKitDocument::SetPageMode(int Mode)
{
    FImpl->Guard([&] { SetCatalogName(*FImpl->Pdf, "/PageMode", PageModes, Mode); });
    FImpl->Changed();
}

int TPdfKitDocument::PageMode() const
{
    // A missing or unknown name gives -1, which is raised to 0, the index of "/UseNone" and the
    // PDF default.
    return FImpl->Guard([&] { return std::max(0, NameIndex(PageModes, FImpl->Pdf->getRoot().getKey("/PageMode"))); });
}

void TPdfKitDocument::SetPageLayout(int Layout)
{
    FImpl->Guard([&] { SetCatalogName(*FImpl->Pdf, "/PageLayout", PageLayouts, Layout); });
    FImpl->Changed();
}

int TPdfKitDocument::PageLayout() const
{
    // Unlike the page mode, a missing layout stays -1 and can be told from "/SinglePage" at 0.
    return FImpl->Guard([&] { return NameIndex(PageLayouts, FImpl->Pdf->getRoot().getKey("/PageLayout")); });
}

// Zoom is a percentage, except that -1 fits the whole page and -2 fits its width.
void TPdfKitDocument::SetOpenAction(int Page, int Zoom)
{
    QPDFObjectHandle Target = FImpl->PageObject(Page);
    FImpl->Guard([&] {
        QPDFObjectHandle Dest = QPDFObjectHandle::newArray();
        Dest.appendItem(Target);
        if (Zoom == -1) {
            Dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        } else if (Zoom == -2) {
            Dest.appendItem(QPDFObjectHandle::newName("/FitH"));
            Dest.appendItem(QPDFObjectHandle::newNull());
        } else {
            Dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
            // Null for left and top keeps the viewer's current position.
            Dest.appendItem(QPDFObjectHandle::newNull());
            Dest.appendItem(QPDFObjectHandle::newNull());
            // PDF stores a factor: 150 percent is written as 1.50.
            Dest.appendItem(QPDFObjectHandle::newReal(Zoom / 100.0, 2));
        }
        FImpl->Pdf->getRoot().replaceKey("/OpenAction", Dest);
    });
    FImpl->Changed();
}

void TPdfKitDocument::RemoveOpenAction()
{
    FImpl->Guard([&] { FImpl->Pdf->getRoot().removeKey("/OpenAction"); });
    FImpl->Changed();
}

// False means there is no open action this class can express. Zoom is then untouched, but Page may
// already have been overwritten.
bool TPdfKitDocument::OpenAction(int& Page, int& Zoom) const
{
    return FImpl->Guard([&] {
        QPDFObjectHandle Dest = FImpl->Pdf->getRoot().getKey("/OpenAction");
        // The entry is either a destination array or an action dictionary holding one under /D;
        // both end up as the array.
        if (Dest.isDictionary())
            Dest = Dest.getKey("/D");
        if (!Dest.isArray() || Dest.getArrayNItems() < 2 || !Dest.getArrayItem(1).isName())
            return false;
        // Pages are matched by object number and generation, as the destination refers to the page
        // object and not to its position.
        const QPDFObjGen Target = Dest.getArrayItem(0).getObjGen();
        const std::vector<QPDFObjectHandle> Pages = FImpl->Pdf->getAllPages();
        Page = 0;
        for (size_t I = 0; I < Pages.size() && Page == 0; ++I)
            if (Pages[I].getObjGen() == Target)
                Page = int(I) + 1;
        if (Page == 0)
            return false;
        // For /XYZ the zoom is the fifth item, so 1.5 there returns 150; a null zoom is not a
        // number and gives false.
        const std::string Kind = Dest.getArrayItem(1).getName();
        if (Kind == "/Fit")
            Zoom = -1;
        else if (Kind == "/FitH")
            Zoom = -2;
        else if (Kind == "/XYZ" && Dest.getArrayNItems() >= 5 && Dest.getArrayItem(4).isNumber())
            Zoom = int(std::lround(Dest.getArrayItem(4).getNumericValue() * 100));
        else
            return false;
        return true;
    });
}
