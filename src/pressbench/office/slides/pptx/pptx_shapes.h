#pragma once
// The DrawingML shape of a presentation part: binds the shape base to its
// part (prefix, colours, pictures, relationships), inherits properties from
// the layout and master placeholders, hides hidden shapes, fills in slide
// numbers, and renders the element kinds the base does not: groups and
// graphic frames (tables, SmartArt drawings, charts, embedded objects).

#include "pressbench/office/shapes/mso_shape.h"

#include <QHash>
#include <QString>

#include <vector>

class TPPTXDocument;
class TPPTXSlide;
struct TPptxBullet;

class TPPTXShape : public TMSOShape
{
public:
    explicit TPPTXShape(TPPTXSlide* ASlide) : TMSOShape(nullptr), Slide(ASlide) {}

    TPPTXSlide* Slide;
    QString PlaceholderType;
    QString PlaceholderIndex;

    void NamespacePrefix(QString& APrefix) const override;
    bool SymbolRunText(const THtXMLNode* Sym, const QString& Text, QString& Html) override;
    void FieldValue(const THtXMLNode* Field, QString& Text) override;
    bool IsHidden() override;
    void ParagraphToHTML(const THtXMLNode* Paragraph, TOORelations* Relations, int Number, const TCSSStyleSet* RunStyle,
                         QString& Html) override;
    void BlipFillToHTML(const THtXMLNode* Blip, TOORelations* Relations, int AWidth, int AHeight, const QString& Style,
                        QString& Html) override;
    void DiagramToHTML(const QString& Target, int Left, int Top, int AWidth, int AHeight, QString& Html) override;
    void DiagramPart(const QString& RelId, TOORelations* Relations, QString& Target) override;
    void ResolveColor(const THtXMLNode* Color, const QString& PhColor, bool ForSvg, QString& Result) override;
    TOODocument* Document() override;
    THtXMLNode* FindProperty(const QString& Path, TOORelations*& Relations) override;
    bool SlideBackground(TSlideBackground& Background) override;

    TPPTXDocument* PptxDocument() const;
    // 1 title, 2 body-like, 0 other placeholders and non-placeholders;
    // PhType gets the placeholder type (own, else inherited).
    int PlaceholderClass(QString& PhType) const;

    void GroupShapeToHTML(TOORelations* Relations, int& PatternCounter, QString& Html);
    void GraphicFrameToHTML(TOORelations* Relations, QString& Html);
    // The preview of an embedded object (p:oleObj with a shape id) that the
    // part's legacy drawing holds; empty when there is none.
    void LegacyPreviewToHTML(const THtXMLNode* Ole, TOORelations* Relations, double Left, double Top, double AWidth,
                             double AHeight, QString& Html);

    // Paragraph rendering (pptx_paragraphs.cpp).
    // The list-style chain of a paragraph level, nearest first.
    std::vector<const THtXMLNode*> ListStyleChain(const THtXMLNode* Paragraph, int Level, bool ForRuns);
    void ApplyListDefRPr(const std::vector<const THtXMLNode*>& Chain, TCSSStyleSet& Style);
    int AutoNumberIndex(const THtXMLNode* Paragraph, int Level, const TPptxBullet& Bullet);
    // The relationships of the part (this shape's chain or the
    // presentation) that holds Node; Fallback when none does.
    TOORelations* PartRelations(const THtXMLNode* Node, TOORelations* Fallback) const;

private:
    // Numbers of the auto-numbered paragraphs of the text body last
    // numbered, so that long lists are numbered in linear time.
    const THtXMLNode* FNumberedBody = nullptr;
    QHash<const THtXMLNode*, int> FNumbers;
};

// 1 for a title placeholder type, 0 for a date, footer, slide number or
// header, 2 for every other (body-like) type, the empty one included.
int PlaceholderTypeClass(const QString& PhType);
// The placeholder shape of another part of class Class (or of type PhType
// for class 0): the first top-level shape, or direct child, that matches.
TPPTXShape* FindPlaceholderShape(const TPPTXSlide* Slide, int Class, const QString& PhType);
