#pragma once
// A document laid out page by page the way the paging driver does it,
// without painting: each page sets the page state, lays the tree out and
// then "prints" it by moving every flow past what the page showed (a box
// not completely drawn stays pending, as the painter leaves it).

#include "laid_out_html.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <QStringList>

#include <memory>

// "w1 w2 ... wN".
inline QString NumberedWords(int N)
{
    QStringList W;
    for (int i = 1; i <= N; ++i)
        W << QStringLiteral("w%1").arg(i);
    return W.join(u' ');
}

struct TPagedPage
{
    TPagedPage(const QString& Html, float Width, float Height) : Doc(LaidOutHtml(Html, int(Width)))
    {
        Doc->Paged = true;
        Doc->PageWidthPixels = Width;
        Doc->PageHeightPixels = Height;
        Doc->ClientHeight = int(Height);
        Doc->Page = -1;
        Doc->BeforeCalcLayout();
    }

    // Lays the next page out; True when the document is completely drawn.
    bool LayOut()
    {
        ++Doc->Page;
        Doc->StartPageFootNotes();
        Doc->SetFlag(efCompletelyDrawn, true, false, true, nullptr);
        Doc->PageHasContent() = false;
        Doc->PageHasCarry() = false;
        Doc->CalcLayout();
        return Doc->Flags.Has(efCompletelyDrawn);
    }

    // The texts of the lines of E's flow shown on this page.
    static QStringList PrintedWords(const TElement& E)
    {
        QStringList Words;
        const TFlow* F = E.SelfFlow.get();
        for (const THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint; B = B->NextBlock()) {
            if (B->IsText() && !B->Flags.Has(trfHidden) && !B->Text().trimmed().isEmpty())
                Words << B->Text().trimmed();
            if (B == F->LastBlock)
                break;
        }
        return Words;
    }

    // Moves every flow past what this page showed.
    void Print() { Advance(*Doc); }

    // Pages until everything is drawn (at most Limit).
    int PageCount(int Limit = 50)
    {
        for (int N = 1; N <= Limit; ++N) {
            const bool Done = LayOut();
            Print();
            if (Done)
                return N;
        }
        return -1;
    }

    std::unique_ptr<THtDocument> Doc;

private:
    static void Advance(TElement& E)
    {
        if (TFlow* F = E.SelfFlow.get(); F && F->FirstBlocktoPrint != F->LastBlocktoPrint) {
            THtLineBlock* Next = F->LastBlocktoPrint;
            for (THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint; B = B->NextBlock()) {
                if (B->E && &E != B->E && !B->IsText() && B->E->SelfFlow && !B->E->Flags.Has(efCompletelyDrawn)) {
                    Next = B;
                    break;
                }
                if (B == F->LastBlock)
                    break;
            }
            F->SetFirstNonPrintedBlock(Next);
        }
        for (int i = 0; i < E.Count(); ++i)
            if (TElement* C = E.ChildElement(i))
                Advance(*C);
    }
};
