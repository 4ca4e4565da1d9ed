/*
 * Checks small layout services on trees built by hand: the search for a common ancestor, clearing
 * of matrices, script hooks, point conversion and the flow made on demand. THtDocument is itself
 * the root element, so walks up or down the tree include it. The script test puts a recording
 * adapter where the engine would be and compares its text log with the expected calls, in order.
 */
#include "layout_test_support.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/script_adapter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what reaches the script engine.
class TCallRecordingAdapter : public THtScriptAdapter
{
public:
    QVariant RunFunction(TElement* Element, void* Func, const QVariantList& Params) override
    {
        // Only the number of parameters is logged. That is enough to tell the two sources apart:
        // InvokeFunction arrives with one parameter, a listener run by RunImmediateEvent with
        // none.
        Calls << QStringLiteral("function %1 %2").arg(Element->Tag()).arg(Params.size());
        Q_UNUSED(Func);
        return {};
    }
    QVariant RunNamedFunction(TElement* Element, const QString& Name, const QVariantList& Params) override
    {
        // The 7 given to CallScript arrives at index 1, not 0. QVariantList::value answers an
        // empty variant for a shorter list, so the log line is written in that case too.
        Calls << QStringLiteral("named %1 %2 %3").arg(Element->Tag(), Name, Params.value(1).toString());
        return 42;
    }
    void Run(TElement* Element, const QString& Event, const QString& Text) override
    {
        Calls << QStringLiteral("text %1 %2 %3").arg(Element->Tag(), Event, Text);
    }
    bool Dispatching() const override { return Busy; }

    QStringList Calls;
    // Set by the test to act as if an event were being dispatched; RunImmediateEvent must then
    // reach neither the attribute text nor the listener.
    bool Busy = false;
};

}  // namespace

TEST(LayoutServices, CommonParentWithItselfIsItsParent)
{
    THtDocument Doc;
    TElement* Div = AddNew(Doc, QStringLiteral("div"));
    TElement* P = AddNew(*Div, QStringLiteral("p"));
    // The search begins at the parent, never at the element itself. So Div with its own child
    // gives the document, and the document, which has no parent, gives null.
    EXPECT_EQ(P->CommonParentWith(P), Div);
    EXPECT_EQ(Div->CommonParentWith(P), &Doc);
    EXPECT_EQ(Doc.CommonParentWith(P), nullptr);
    const TElement Stranger(QStringLiteral("p"));
    EXPECT_EQ(P->CommonParentWith(&Stranger), nullptr);
}

TEST(LayoutServices, ClearJointMatricesReachesPseudoElements)
{
    THtDocument Doc;
    TElement* Div = AddNew(Doc, QStringLiteral("div"));
    TElement* P = AddNew(*Div, QStringLiteral("p"));
    // A pseudo-element is attached through SetPseudo and not added as a child, so this one shows
    // that the clearing goes beyond the child list.
    Div->SetPseudo(psAfter, std::make_unique<TElement>());
    for (TElement* E : {static_cast<TElement*>(&Doc), Div, P, Div->Pseudo(psAfter)})
        E->MJoint = std::make_unique<THtCustomMatrix>(2, 0, 0, 2, 0, 0);
    Doc.ClearJointMatrices();
    for (const TElement* E : {static_cast<TElement*>(&Doc), Div, P, Div->Pseudo(psAfter)})
        EXPECT_EQ(E->MJoint, nullptr);
}

TEST(LayoutServices, ScriptHooksGoThroughTheAdapter)
{
    THtDocument Doc;
    TElement* Button = AddNew(Doc, QStringLiteral("button"));
    Button->SetAttr(QStringLiteral("onclick"), QStringLiteral("go()"));
    // With the attribute above, the button now has both kinds of click handler; the log expects
    // the attribute text first, then the listener. A null function will do, as the recorder never
    // calls it.
    Button->AddEventListener(QStringLiteral("click"), nullptr);
    // Declared after Doc and so destroyed before it, which is why the document must be told to let
    // go of it by the end of the test.
    TCallRecordingAdapter Adapter;
    TCallRecordingAdapter* Recorder = &Adapter;
    Doc.SetScriptAdapter(&Adapter);

    EXPECT_EQ(Button->CallScript(QStringLiteral("f"), 7), 42);
    Button->InvokeFunction(nullptr);
    Button->RunImmediateEvent(QStringLiteral("click"));
    EXPECT_EQ(Recorder->Calls,
              (QStringList{QStringLiteral("named button f 7"), QStringLiteral("function button 1"),
                           QStringLiteral("text button click go()"), QStringLiteral("function button 0")}));
    // An event being dispatched runs nothing more.
    Recorder->Calls.clear();
    Recorder->Busy = true;
    Button->RunImmediateEvent(QStringLiteral("click"));
    EXPECT_TRUE(Recorder->Calls.isEmpty());
    // The adapter is the caller's: the document lets go of it unfreed.
    Doc.SetScriptAdapter(nullptr);
    EXPECT_EQ(Doc.GetScriptAdapter(), nullptr);
}

TEST(LayoutServices, ClientAndDocumentPoints)
{
    THtDocument Doc;
    TElement* Box = AddNew(Doc, QStringLiteral("div"));
    Box->OuterRect = TRectF{10, 20, 60, 80};
    Box->FindContainer();
    Doc.FDocOffsetX = 3;
    Doc.FDocOffsetY = -2;
    // 5 + 3 = 8 and 6 - 2 = 4: the document offset is added and the box position is not.
    // ClienttoDocument below does the reverse, 1 + 10 = 11 and 2 + 20 = 22.
    const TPoint Dest = Box->ClientToDestCanvas(TPoint{5, 6});
    EXPECT_EQ(Dest.X, 8);
    EXPECT_EQ(Dest.Y, 4);
    const TPointF Plain = Box->ClienttoDocument(TPointF{1, 2});
    EXPECT_FLOAT_EQ(Plain.X, 11);
    EXPECT_FLOAT_EQ(Plain.Y, 22);
    // The document's matrix doubles the finished point, box position included: (11, 22) becomes
    // (22, 44).
    Doc.MJoint = std::make_unique<THtCustomMatrix>(2, 0, 0, 2, 0, 0);
    const TPointF Scaled = Box->ClienttoDocument(TPointF{1, 2});
    EXPECT_FLOAT_EQ(Scaled.X, 22);
    EXPECT_FLOAT_EQ(Scaled.Y, 44);
}

TEST(LayoutServices, OwnFlowMadeOnDemand)
{
    TElement E(QStringLiteral("div"));
    // The element stands outside any document and still gets a flow; a second call must answer the
    // one already made.
    TFlow* Flow = E.EnsureSelfFlow();
    ASSERT_NE(Flow, nullptr);
    EXPECT_EQ(Flow->Owner, &E);
    EXPECT_EQ(E.EnsureSelfFlow(), Flow);
}
