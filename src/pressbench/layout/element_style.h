#pragma once
// TElementStyle: the computed style class of the layout elements. It adds
// what only a laid-out document can answer: custom properties resolved
// against the document's sheet, font families tested against the canvas
// and the document's web fonts, the style's font and its x-height, the
// brushes of background colours, and the start of CSS transitions
// (element_transitions.cpp).

#include "pressbench/css/element_style.h"
#include "pressbench/layout/element.h"

class THtBrush;
class THtFont;

class TElementStyle : public TBaseElementStyle
{
public:
    // The element the style is bound to, nil while unbound.
    TElement* Element() const override;

    // Follows var() chains through the document sheet's custom properties
    // (at most 16 names, a name met twice ends the chain); an unknown name
    // takes the fallback after the comma.
    void ResolveVarReference(TCSSTokenSequence& Tokens) override;
    // The custom property's declaration in the document sheet for the
    // element.
    bool GetVariable(const QString& Name, TCSSTokens& ValueTokens) override;
    // The first usable family of the computed font-family list.
    QString FontFamily() override;
    // The x-height ratio of the style's font when it lies in 0.2..0.9,
    // else the base ratio; cached.
    float ExHeightRatio() const override;

    // The style's font from the document's font collection (owned by the
    // collection); nil without a document or collection.
    THtFont* GetFont();
    // A brush of the document surface in BGColor with COpacity applied to
    // its alpha (owned by the canvas); nil without a surface.
    THtBrush* CreateBGColorBrush(quint32 BGColor, float COpacity);
    // Starts the transitions of the values that changed since the previous
    // style pass (run by the style pass after the new values are computed);
    // answers False.
    virtual bool ApplyTransitions();

private:
    // The document of the bound element, nil when none.
    class THtDocument* Doc() const;
    // The first usable family of Families in D's fonts.
    static QString ResolveFamilies(const QStringList& Families, const THtDocument& D);
};
