/*
 * Moves the annotations of a page, or adds a link from one page to another, by editing the page's
 * dictionary in memory. Page numbers are checked through PageObject first, so a missing page
 * raises EPdfKitError before anything is touched. An edit that takes effect ends in Changed.
 */
#include "platform/pdfkit/pdf_kit_impl.h"

#include <cmath>

namespace {

// Keys of annotation arrays that hold x, y pairs.
const char* const CoordinateKeys[] = {"/QuadPoints", "/L", "/Vertices", "/CL"};

// [0 0 0 0] gives false, so ShiftPageAnnotations passes over such an annotation; [0 0 0 20] gives
// true at its last item.
bool IsShiftableRect(QPDFObjectHandle Rect)
{
    if (!Rect.isArray() || Rect.getArrayNItems() != 4)
        return false;
    for (int I = 0; I < 4; ++I) {
        QPDFObjectHandle Item = Rect.getArrayItem(I);
        if (!Item.isNumber() || Item.getNumericValue() != 0)
            return true;
    }
    return false;
}

// Even indexes are x, odd ones y: [10 20 30 40] moved by 5, -3 becomes [15 17 35 37]. An item that
// is no number stays, but still counts for the alternation.
void ShiftCoordinates(QPDFObjectHandle Array, double DX, double DY)
{
    const int Count = Array.getArrayNItems();
    for (int I = 0; I < Count; ++I) {
        QPDFObjectHandle Item = Array.getArrayItem(I);
        if (Item.isNumber())
            Array.setArrayItem(I, QPDFObjectHandle::newReal(Item.getNumericValue() + (I % 2 == 0 ? DX : DY)));
    }
}

}  // namespace

bool TPdfKitDocument::ShiftPageAnnotations(int Page, double DX, double DY, double Scale)
{
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    // Written as a negation so that a NaN scale fails too; the quotients are tested because a tiny
    // scale can overflow them.
    if (!(Scale > 0) || !std::isfinite(DX / Scale) || !std::isfinite(DY / Scale))
        return false;
    // The offset comes in scaled units: 30 at scale 1.5 moves by 20 page units.
    const double ShiftX = DX / Scale;
    const double ShiftY = DY / Scale;
    return FImpl->Guard([&] {
        QPDFObjectHandle Annots = Object.getKey("/Annots");
        if (!Annots.isArray())
            return false;
        bool Moved = false;
        bool MovedWidget = false;
        const int Count = Annots.getArrayNItems();
        for (int I = 0; I < Count; ++I) {
            QPDFObjectHandle Annot = Annots.getArrayItem(I);
            if (!Annot.isDictionary() || !IsShiftableRect(Annot.getKey("/Rect")))
                continue;
            Moved = true;
            ShiftCoordinates(Annot.getKey("/Rect"), ShiftX, ShiftY);
            for (const char* Key : CoordinateKeys) {
                QPDFObjectHandle Array = Annot.getKey(Key);
                if (Array.isArray())
                    ShiftCoordinates(Array, ShiftX, ShiftY);
            }
            // /InkList holds one coordinate array per stroke, so it needs a loop one level deeper
            // than the keys above.
            QPDFObjectHandle Ink = Annot.getKey("/InkList");
            if (Ink.isArray()) {
                const int Strokes = Ink.getArrayNItems();
                for (int S = 0; S < Strokes; ++S) {
                    QPDFObjectHandle Stroke = Ink.getArrayItem(S);
                    if (Stroke.isArray())
                        ShiftCoordinates(Stroke, ShiftX, ShiftY);
                }
            }
            if (Annot.getKey("/Subtype").isNameAndEquals("/Widget"))
                MovedWidget = true;
        }
        if (Moved)
            FImpl->Changed();
        // Tells only whether a form field's widget moved; false can also mean that other
        // annotations did.
        return MovedWidget;
    });
}

void TPdfKitDocument::AddPageLink(int Page, const TPdfKitBox& Rect, int TargetPage, double Top)
{
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    QPDFObjectHandle Target = FImpl->PageObject(TargetPage);
    FImpl->Guard([&] {
        QPDFObjectHandle Link = FImpl->Pdf->makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link "
                                                                                       "/Border [0 0 0] >>"));
        Link.replaceKey("/Rect", QPDFObjectHandle::newArray(
                                     QPDFObjectHandle::Rectangle(Rect.Left, Rect.Bottom, Rect.Right, Rect.Top)));
        // The destination refers to the page object, not its number, so it still fits after pages
        // are inserted before it. The nulls leave the viewer's horizontal position and zoom as
        // they are.
        Link.replaceKey("/Dest",
                        QPDFObjectHandle::newArray(
                            {Target, QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
                             QPDFObjectHandle::newReal(std::isfinite(Top) ? Top : 0, 2), QPDFObjectHandle::newNull()}));
        QPDFObjectHandle Annots = Object.getKey("/Annots");
        // Handles share the underlying array, so the link appended below also shows up in the
        // page.
        if (!Annots.isArray()) {
            Annots = QPDFObjectHandle::newArray();
            Object.replaceKey("/Annots", Annots);
        }
        Annots.appendItem(Link);
    });
    FImpl->Changed();
}
