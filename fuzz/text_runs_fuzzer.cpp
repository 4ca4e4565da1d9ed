// Hostile text through a text element's runs and blocks: the first line is
// an inline style for the paragraph (white-space, word-break, tab-stops,
// text-transform...), the rest its text. The text is prepared, measured and
// added to the paragraph's flow twice (the second time re-using runs and
// blocks), then every block is split at several offsets and characters.

#include "fuzz_support.h"

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/char_classes.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <QGuiApplication>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    static const bool Started = [] {
        InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        return true;
    }();
    (void)Started;
    QString Style;
    QString Text;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), Style, Text);
    try {
        auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass());
        Doc->PageCountDigits = 2;
        Doc->Parse(QStringLiteral("<p id=p></p>"));
        TElement* P = AsElement(Doc->FindNodebyAttr(u"", u"id", QStringLiteral("p")));
        fuzz::Check(P != nullptr, "no paragraph");
        P->SetSelfStyle(Style.left(512));
        auto* T = new TTextElement();
        P->AppendChild(T);
        T->SetContent(Text.left(2048));
        Doc->RecalcStyles();
        TFlow* Flow = P->EnsureSelfFlow();
        for (int Pass = 0; Pass < 2; ++Pass) {
            Flow->Reset();
            T->CalcBoxes(Flow);
        }
        for (int i = 0; i < T->LineBlocks->Count() && i < 256; ++i) {
            THtLineBlock* B = T->LineBlocks->GetBlock(i);
            const QChar* Begin = T->Text().constData();
            const QChar* End = Begin + T->Text().size();
            THtLineBlock* V = T->SplitBlock(B, B->LogicalWidth / 3);
            if (V != B)
                fuzz::Check(ClusterContinuationLength(Begin, Begin + V->Start - 1, End) == 0, "split inside a cluster");
            T->SplitBlockAtChar(B, B->Count / 2);
        }
        T->SetAndPrepareContent(Text.left(256));
    } catch (const Exception&) {
    }
    return 0;
}
