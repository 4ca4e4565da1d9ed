// One page drawn over another, keeping both as they are drawn (text stays
// text).

#include "platform/pdfkit/pdf_kit_impl.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace {

// Parent's dictionary under Key as a direct copy of its own, so that pages
// sharing the original keep it unchanged.
QPDFObjectHandle OwnDictionary(QPDFObjectHandle Parent, const std::string& Key)
{
    QPDFObjectHandle Dictionary = Parent.getKey(Key);
    Dictionary = Dictionary.isDictionary() ? Dictionary.shallowCopy() : QPDFObjectHandle::newDictionary();
    Parent.replaceKey(Key, Dictionary);
    return Dictionary;
}

}  // namespace

bool TPdfKitDocument::OverlayPage(int Page, const TPdfKitDocument& Source, int SourcePage)
{
    if (Page < 1 || Page > PageCount() || SourcePage < 1 || SourcePage > Source.PageCount())
        return FImpl->Fail(pkeInvalidPageRange);
    const TPdfKitBox Visible = CropBox(Page);
    // Copied in as a page of its own, the source page brings along what it
    // needs; it then leaves the page tree again as a form drawn on Page.
    if (!CopyPages(Source, {SourcePage}))
        return false;
    FImpl->Guard([&] {
        QPDF& Pdf = *FImpl->Pdf;
        QPDFPageObjectHelper Copy(Pdf.getAllPages().back());
        QPDFObjectHandle Form = Copy.getFormXObjectForPage();
        QPDFPageDocumentHelper(Pdf).removePage(Copy);
        Pdf.pushInheritedAttributesToPage();
        QPDFPageObjectHelper Target(FImpl->PageObject(Page));
        QPDFObjectHandle Resources = OwnDictionary(Target.getObjectHandle(), "/Resources");
        int Suffix = 1;
        const std::string Name = Resources.getUniqueResourceName("/Fx", Suffix);
        OwnDictionary(Resources, "/XObject").replaceKey(Name, Form);
        const std::string Place = Target.placeFormXObject(
            Form, Name, QPDFObjectHandle::Rectangle(Visible.Left, Visible.Bottom, Visible.Right, Visible.Top), false);
        // The page's own drawing may leave the graphics state changed.
        Target.addPageContents(QPDFObjectHandle::newStream(&Pdf, "q\n"), true);
        Target.addPageContents(QPDFObjectHandle::newStream(&Pdf, "\nQ\n" + Place), false);
    });
    FImpl->Changed();
    FImpl->LastError = pkeNone;
    return true;
}
