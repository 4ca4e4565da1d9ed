#pragma once
// A line of text blocks over the spans of a small document, for the bidi
// tests: each block starts with the class that shaping would give it.

#include "pressbench/layout/bidi_resolve.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

inline QString U(const char16_t* S)
{
    return QString::fromUtf16(S);
}

// A line of one text block per child element of #p (its first text node),
// each starting with the class Bidi as shaping gives it.
struct TBidiLine
{
    explicit TBidiLine(const QString& Html) : Doc(StyledDocument({}, Html)), Flow(&ById(*Doc, QStringLiteral("p"))) {}
    void Add(const QString& Id, THtTextRunBidi Bidi)
    {
        TElement* Text = AsElement(ById(*Doc, Id).GetNode(0));
        THtLineBlock* B = Text->LineBlocks->CreateBlock(Text);
        B->Start = 1;
        B->Count = int(Text->Content().size());
        B->Flags = {trfText};
        B->Bidi = Bidi;
        if (!Blocks.empty())
            Blocks.back()->SetNextBlock(B);
        Blocks.push_back(B);
    }
    // An inline-block #Id standing for an atomic object.
    void AddObject(const QString& Id, THtTextRunBidi Bidi)
    {
        TElement& E = ById(*Doc, Id);
        THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
        B->Bidi = Bidi;
        if (!Blocks.empty())
            Blocks.back()->SetNextBlock(B);
        Blocks.push_back(B);
    }
    std::vector<THtTextRunBidi> Resolve()
    {
        ResolveLineBidi(&Flow, Blocks.front(), Blocks.back());
        std::vector<THtTextRunBidi> Out;
        for (THtLineBlock* B : Blocks)
            Out.push_back(B->Bidi);
        return Out;
    }

    std::unique_ptr<THtDocument> Doc;
    TFlow Flow;
    std::vector<THtLineBlock*> Blocks;
};

// A paragraph #p (its attributes PAttributes) of spans #s0.. holding
// Texts; with ObjectAfter >= 0 an inline-block #o follows that span.
inline QString SpansIn(const QString& PAttributes, std::initializer_list<const char16_t*> Texts, int ObjectAfter = -1)
{
    QString Html = QStringLiteral("<p id=p %1>").arg(PAttributes);
    int i = 0;
    for (const char16_t* T : Texts) {
        Html += QStringLiteral("<span id=s%1>%2</span>").arg(i).arg(U(T));
        if (i++ == ObjectAfter)
            Html += QStringLiteral("<span id=o style=\"display: inline-block\"></span>");
    }
    return Html + QStringLiteral("</p>");
}

inline QString Spans(const QString& Dir, std::initializer_list<const char16_t*> Texts)
{
    return SpansIn(QStringLiteral("dir=") + Dir, Texts);
}
