// The "details" element: closed, it builds only its visible "summary"
// children; the "open" attribute or a click opens it, a click closes it.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/mouse_events.h"

TDetailsElement::TDetailsElement() : TElement(QStringLiteral("details"))
{}

// The open state has no field of its own: it is the pcChecked pseudo-class on the style. Without a
// style the element counts as closed.
bool TDetailsElement::IsOpen() const
{
    const TElementStyle* S = Style();
    return S && S->CurrentPC.Contains(pcChecked);
}

void TDetailsElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TElement::ParseAttribute(Param, Value);
    // The value is not read, so open="false" opens the element too.
    if (Param == u"open")
        SetPseudoClass(pcChecked, true, false);
}

void TDetailsElement::CalcChildBoxes(TFlow* Flow)
{
    if (IsOpen()) {
        TElement::CalcChildBoxes(Flow);
        return;
    }
    for (int i = 0; i < Count(); ++i) {
        TElement* C = ChildElement(i);
        if (!C)
            continue;
        // A summary with display none fails this test and is skipped like the other children.
        if (C->Tag() == u"summary" && C->Display() != dsNone) {
            C->CalcBoxes(Flow);
            continue;
        }
        C->SkipHiddenBoxes();
        // Only the style of non-text children is set to none; text children are just skipped.
        if (TElementStyle* S = C->Style(); S && !C->Flags.Has(efText))
            S->FDisplay = dsNone;
    }
}

void TDetailsElement::DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down)
{
    TElement::DoMouseDown(X, Y, Shift, Ignore, Down);
    // The base class sees both press and release, but only the release toggles, so one click
    // changes the state once.
    if (Down || !Document)
        return;
    if (TElementStyle* S = Style())
        S->ApplyPseudoClass(pcChecked, !S->CurrentPC.Contains(pcChecked));
    // The state decides which children get boxes, so a repaint without a new layout would show the
    // old ones.
    Document->NeedRecalc = true;
    Document->NeedRepaint = true;
}
