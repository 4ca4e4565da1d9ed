#pragma once
// A small styled document for tests: HTML parsed by the document model's
// parser into test nodes (fixed viewport and page area, default font), its
// style elements parsed into one document sheet, and a driver that styles
// every element in document order the way the layout does: reset and
// inherit, weight list from the user-agent sheet, the document sheet and
// the node's own sheet, the cascade, the font size, the animation step.
// Kept free of the test framework so that the fuzz harness can use it.

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/css/styled_node.h"

#include <QString>

#include <memory>
#include <vector>

// The style of a test node: variables come from the document sheet, as
// the layout element's style takes them.
class TCssTestStyle : public TBaseElementStyle
{
public:
    explicit TCssTestStyle(const TCSSStyleSheet* ASheet) : Sheet(ASheet) {}

    bool GetVariable(const QString& Name, TCSSTokens& ValueTokens) override;
    void ResolveVarReference(TCSSTokenSequence& Tokens) override;

    const TCSSStyleSheet* Sheet;  // not owned
};

class TCssTestNode : public TStyledHTMLNode
{
    HT_NODE_CLASS(TCssTestNode)

public:
    TCssTestNode() = default;

    const THtSizeF* GetViewportSize() const override { return &ViewportSize; }
    const THtSizeF* GetPageAreaSize() const override { return &ViewportSize; }
    float DefaultFontSize() const override { return 16; }
    QString DefaultFontName() const override { return QStringLiteral("Times New Roman"); }
    // The document's mode, kept by the root.
    bool IsQuirksMode() const override;
    std::unique_ptr<TBaseElementStyle> NewComputedStyle() override;

    static constexpr THtSizeF ViewportSize{800, 600};
    // Meaningful on the root: the document's mode and sheet.
    bool Quirks = false;
    const TCSSStyleSheet* Sheet = nullptr;
};

class TCssTestDocument
{
public:
    // Quirks mode when the text has no DOCTYPE.
    explicit TCssTestDocument(const QString& Html);
    ~TCssTestDocument();
    TCssTestDocument(const TCssTestDocument&) = delete;
    TCssTestDocument& operator=(const TCssTestDocument&) = delete;

    // Styles every element again, parents first.
    void Restyle();
    // "#id" or a tag name (its first element); null when absent.
    TStyledHTMLNode* Find(const QString& What) const;
    // The computed style of Find(What); What must exist.
    TBaseElementStyle& Style(const QString& What) const;
    // Advances every animation by Milliseconds and restyles.
    void Advance(int Milliseconds);
    // The style of the ::before, ::after or ::marker box (Pseudo pcBefore,
    // pcAfter or pcMarker) of Find(What), computed now; its node hangs
    // off the element without being one of its children.
    TBaseElementStyle& PseudoStyle(const QString& What, TCSSPseudoClass Pseudo);

    TCssTestNode& Root() const { return *FRoot; }
    TCSSStyleSheet& Sheet() const { return *FSheet; }
    bool Quirks() const { return FRoot->Quirks; }
    // The document runs animations (on by default).
    bool Animates = true;

private:
    void StyleNode(TStyledHTMLNode& Node);
    void StyleBox(TStyledHTMLNode& Box, TStyledHTMLNode& Element, TCSSPseudoClass Pseudo);
    void AnimationStep(TBaseElementStyle& Style);

    std::unique_ptr<TCssTestNode> FRoot;
    std::unique_ptr<TCSSStyleSheet> FSheet;
    TCSSWeightList FList;
    std::vector<std::unique_ptr<TCssTestNode>> FPseudoBoxes;
};
