// Page fonts and page normalisation.

#include "platform/pdfkit/pdf_kit_impl.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <set>

// Walks the pages in order and lists each base font once, in the order first met. Only a page's
// own resources are searched, so a font used just inside a form drawn on the page is not found.
QStringList TPdfKitDocument::FontNames() const
{
    return FImpl->Guard([&] {
        QStringList Names;
        std::set<std::string> Seen;
        for (QPDFObjectHandle Page : FImpl->Pdf->getAllPages()) {
            QPDFObjectHandle Fonts = QPDFPageObjectHelper(Page).getAttribute("/Resources", false).getKey("/Font");
            if (!Fonts.isDictionary())
                continue;
            for (const std::string& Key : Fonts.getKeys()) {
                QPDFObjectHandle Base = Fonts.getKey(Key).getKey("/BaseFont");
                if (!Base.isName() || !Seen.insert(Base.getName()).second)
                    continue;
                // A PDF name carries its slash: "/Helvetica" is listed as "Helvetica".
                Names.append(QString::fromStdString(Base.getName().substr(1)));
            }
        }
        return Names;
    });
}

bool TPdfKitDocument::NormalizePage(int Page)
{
    const TPdfKitBox Crop = CropBox(Page);
    // Nothing to move when the corner is within 0.011 points of the origin and the media box
    // already equals the crop box.
    if (std::fabs(Crop.Left) <= 0.011 && std::fabs(Crop.Bottom) <= 0.011 && MediaBox(Page) == Crop)
        return false;
    QPDFObjectHandle Object = FImpl->PageObject(Page);
    FImpl->Guard([&] {
        // A crop box inherited from the page tree would stay in force after removeKey below, so it
        // is first brought down to the page.
        FImpl->Pdf->pushInheritedAttributesToPage();
        QPDFPageObjectHelper Helper(Object);
        // A corner at 10, 20 gives "1 0 0 1 -10.000000 -20.000000 cm"; the q is closed by the Q
        // appended after the content.
        const std::string Shift =
            "q 1 0 0 1 " + std::to_string(-Crop.Left) + " " + std::to_string(-Crop.Bottom) + " cm\n";
        Helper.addPageContents(QPDFObjectHandle::newStream(FImpl->Pdf.get(), Shift), true);
        Helper.addPageContents(QPDFObjectHandle::newStream(FImpl->Pdf.get(), "\nQ\n"), false);
        Object.replaceKey("/MediaBox",
                          QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, Crop.Width(), Crop.Height())));
        Object.removeKey("/CropBox");
        for (const char* Box : {"/BleedBox", "/TrimBox", "/ArtBox"})
            Object.removeKey(Box);
    });
    FImpl->Changed();
    return true;
}
