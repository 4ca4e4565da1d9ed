#pragma once
// PPTX presentations: the PresentationML package becomes one HTML document
// with one absolutely positioned div per slide. Each slide part points to
// its layout and each layout to its master; that chain carries placeholder
// inheritance, colour maps, text styles and backgrounds. The shapes of a
// part (pptx_shapes.h) render themselves and call back into their part for
// colours, gradients, pictures and backgrounds.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class TPPTXDocument;
class TPPTXShape;
struct TSlideBackground;

// One part: a slide, a slide layout, a slide master or a diagram drawing.
class TPPTXSlide : public TOfficeObject
{
public:
    TPPTXSlide(TPPTXDocument* ADocument, const QString& APrefix);
    ~TPPTXSlide() override;

    std::vector<std::unique_ptr<TPPTXShape>> Shapes;
    // "p:" for slides, layouts and masters, "dsp:" for diagram drawings.
    QString Prefix;
    std::unique_ptr<THtXMLNode> PartXML;
    std::unique_ptr<TOORelations> Relationships;
    bool IsDrawingPart = false;
    QString FileName;
    int Index = 0;
    // Slide -> layout -> master; a diagram drawing -> its slide's master.
    TPPTXSlide* Next = nullptr;
    TPPTXDocument* Owner;

    bool GetImagesEnabled() override;
    void GetHTML(QString& AHTML) override;
    THtOfficeDocument* Document() override;

    // The last part of the chain; the part itself without Next.
    TPPTXSlide* Master();
    // The element of the part XML at a slash path; null when absent.
    THtXMLNode* FindNode(const QString& Path) const;
    // Builds the shapes of the part's shape tree.
    void ReadShapes();
    // A top-level shape (or a direct child of one) matching type and idx.
    TPPTXShape* FindPlaceholder(const QString& Type, const QString& Idx) const;
    // PlainText of the first shape whose placeholder type holds "title".
    QString Title() const;
    // A slide the author hid: left out of the show and of print.
    bool Hidden() const;

    // Colour texts: "#rrggbb[aa]" or a colour name, or, for fill style
    // references to gradients, CSS or SVG gradient markup. Values from the
    // file that are no safe colour text come back empty.
    void ResolveColor(const THtXMLNode* Element, const QString& PhColor, QString& Color, bool AsSvg = false,
                      bool NoStyleRef = false);
    QString GradientCSS(const THtXMLNode* GradFill, const QString& PhColor);
    QString GradientSVG(const THtXMLNode* GradFill, const QString& PhColor);
    // The picture of a blip at Width x Height (0: the slide's size).
    void BlipToHTML(const THtXMLNode* Blip, TOORelations* Relations, QString& Html, const QString& ExtraStyle = {},
                    int AHeight = 0, int AWidth = 0);
    // The src text of a raster blip (a data URL or the linked file); empty
    // for metafiles, missing pictures and with images off.
    QString BlipSource(const THtXMLNode* Blip, TOORelations* Relations);
    // The background of the first part of the chain that has one.
    bool FindBackground(TSlideBackground& Background);

private:
    void LoadShape(TPPTXShape& Shape, THtXMLNode* Element);
    void WriteShape(TPPTXShape& Shape, bool WithText, QString& Html);
    bool LayoutHidesMasterShapes() const;
    void ReadBackground(QString& Color, bool& HasColor, QString& Html);
    void ReadBackgroundWithTheme(QString& Color, bool& HasColor, QString& Html);
    void LoadMasterTheme();
    QString DuotoneToHTML(const THtXMLNode* Blip, TOORelations* Relations, const QString& PhColor);
    void ApplyStyleReference(const THtXMLNode*& Element, QString& PhColor, QString& Color, bool AsSvg, bool& Done);
    void SchemeColor(const QString& Name, const QString& PhColor, QString& Color) const;

    std::unique_ptr<THtXMLNode> FOwnTheme;
    std::unique_ptr<TOORelations> FOwnThemeRelations;
    int FOwnThemeState = 0;  // 0 not looked for, 1 loaded, 2 none
    QString FDuotoneKey;
    QString FDuotoneHTML;
    int FGradientId = 0;
};

class TPPTXDocument : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TPPTXDocument)

public:
    TPPTXDocument();
    ~TPPTXDocument() override;

    std::vector<std::unique_ptr<TPPTXSlide>> Slides;
    bool ShowHidden = false;  // every slide is hidden: all are shown
    std::vector<std::unique_ptr<TPPTXSlide>> Masters;
    std::vector<std::unique_ptr<TPPTXSlide>> Layouts;
    std::unique_ptr<THtXMLNode> TableStyles;
    int FirstSlideNumber = 1;
    TPPTXSlide* CurrentSlide = nullptr;
    int SlideWidth = 1024;
    int SlideHeight = 768;
    // Diagram drawing parts being rendered, so that a drawing that reaches
    // itself again draws nothing the second time.
    QSet<QString> DrawingsInProgress;

    void Parse() override;
    int PartCount() override { return int(Slides.size()); }
    TOfficeObject* GetPart(int Index) override;
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    void GetStyles(QString& CSS) override;
    void GetHTML(QString& AHTML) override;

    // The bytes of a media Target ("../media/image1.png") and its kind
    // "EMF", "WMF" or "PNG"; raster bytes only when images are embedded.
    void ReadMediaBytes(const QString& Target, QByteArray& Bytes, QString& Kind);
    // The a:tblStyle of an id: from the table style part, else a built-in
    // style; null when neither has it.
    const THtXMLNode* FindTableStyle(const QString& StyleId);

private:
    std::vector<std::unique_ptr<THtXMLNode>> FBuiltinTableStyles;

    TPPTXSlide* AddPart(std::vector<std::unique_ptr<TPPTXSlide>>& List, const THtXMLNode* Relationship,
                        const QString& Folder);
};

using TPPTXConverterInt = TOfficeConverterInt<TPPTXDocument>;

// a:srgbClr, a:schemeClr, a:prstClr or a:sysClr.
bool IsColourElement(const QString& Tag);
// The last path segment of a relationship Target.
QString PartFileName(const QString& Target);
