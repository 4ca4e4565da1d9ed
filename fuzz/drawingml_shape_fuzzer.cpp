// A DrawingML shape element of a spreadsheet drawing (geometry with guides,
// fills, outline, line ends and a text body) rendered at a fixed size, as a
// group member and on its own, under a theme.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/shapes/mso_shape.h"

using namespace Qt::StringLiterals;

namespace {

class TFuzzDocument : public TOODocument
{
public:
    TFuzzDocument()
    {
        ThemePart = THtXMLNode::Create(QStringLiteral(
            "<a:theme><a:themeElements><a:clrScheme><a:dk1><a:srgbClr val=\"000000\"/></a:dk1>"
            "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1></a:clrScheme><a:fontScheme><a:minorFont>"
            "<a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme><a:fmtScheme><a:lnStyleLst><a:ln w=\"9525\"/>"
            "<a:ln w=\"25400\"><a:tailEnd type=\"arrow\"/></a:ln></a:lnStyleLst></a:fmtScheme></a:themeElements>"
            "</a:theme>"));
    }
};

class TFuzzShape : public TMSOShape
{
public:
    TFuzzShape(THtXMLNode* ANode, TOODocument* Doc) : TMSOShape(ANode), FDoc(Doc) {}
    void NamespacePrefix(QString& APrefix) const override { APrefix = QStringLiteral("xdr:"); }
    void BlipFillToHTML(const THtXMLNode* Blip, TOORelations*, int, int, const QString&, QString& Html) override
    {
        Html =
            Blip->HasAttribute(u"r:embed"_s) ? QStringLiteral("<img src=\"data:image/png;base64,AA==\"/>") : QString();
    }
    void ResolveColor(const THtXMLNode* Color, const QString& PhColor, bool, QString& Result) override
    {
        FDoc->ResolveDrawingMLColor(const_cast<THtXMLNode*>(Color), PhColor, Result);
    }
    TOODocument* Document() override { return FDoc; }

private:
    TOODocument* FDoc;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool Started = [] {
        InitHtUtilities();  // run texts are escaped through the entity tables
        CreateOfficeLocks();
        return true;
    }();
    (void)Started;
    static TFuzzDocument Doc;
    try {
        const std::unique_ptr<THtXMLNode> Root = THtXMLNode::Create(fuzz::Text(Data, Size));
        THtXMLNode Group;
        TFuzzShape Parent(&Group, &Doc);
        Parent.ChildRect = {0, 0, 1000000, 1000000};
        Parent.GroupRect = {0, 0, 2000000, 1000000};
        Parent.AddChild(std::make_unique<TFuzzShape>(Root.get(), &Doc));
        TFuzzShape Alone(Root.get(), &Doc);
        int Patterns = 0;
        QString Html;
        TShapePlacement Place;
        Place.Absolute = true;
        Place.Width = 200;
        Place.Height = 100;
        Alone.ShapeToHTML(true, nullptr, Patterns, Place, Html);
        fuzz::Check(Html.startsWith(QStringLiteral("<div class=\"shape\"")), "a shape without its div");
        Parent.Child(0)->ShapeToHTML(true, nullptr, Patterns, {}, Html);
    } catch (const Exception&) {
        // malformed XML and integers and unknown guide operators end the
        // conversion with an exception
    }
    return 0;
}
