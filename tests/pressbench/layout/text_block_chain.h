#pragma once
// A free-standing text element for line-block tests: its text and one text
// block per piece, linked in one chain.

#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <QString>

#include <initializer_list>
#include <utility>

struct TTextPieces
{
    // Pieces: 1-based start and count of each block.
    TTextPieces(const QString& Text, std::initializer_list<std::pair<int, int>> Pieces)
    {
        Parent.AppendChild(Node);
        Node->SetContent(Text);
        THtLineBlock* Prev = nullptr;
        for (const auto& [Start, Count] : Pieces) {
            THtLineBlock* B = Node->LineBlocks->CreateBlock(Node);
            B->Start = Start;
            B->Count = Count;
            B->Flags = {trfText};
            if (Prev)
                Prev->SetNextBlock(B);
            Prev = B;
        }
    }
    THtLineBlock* Block(int i) const { return Node->LineBlocks->GetBlock(i); }
    THtLineBlock* operator[](int i) const { return Block(i); }

    TElement Parent{QStringLiteral("p")};
    TTextElement* Node = new TTextElement();
};
