#include "pressbench/canvas/meta_list.h"

#include "pressbench/canvas/meta_records.h"

THtMetaList::THtMetaList(bool AOwnsObjects) : FRecs(AOwnsObjects)
{}

THtMetaList::~THtMetaList() = default;

THtMetaCanvasRec* THtMetaList::Add(std::unique_ptr<THtMetaCanvasRec> ARec)
{
    // A borrowing list would leak the record: keep it alive only through an
    // owner.
    if (!FRecs.OwnsObjects)
        throw EListError(QStringLiteral("A borrowing record list cannot take over a record"));
    FRecs.Add(ARec.get());
    return ARec.release();
}

THtMetaCanvasRec* THtMetaList::Add(THtMetaCanvasRec* ARec)
{
    if (FRecs.OwnsObjects)
        throw EListError(QStringLiteral("An owning record list only takes over records"));
    FRecs.Add(ARec);
    return ARec;
}

void THtMetaList::Play(THtCanvas& ACanvas, float AOpacity)
{
    for (qint32 i = 0; i < Count(); ++i) {
        THtMetaCanvasRec& Rec = *GetRec(i);
        if (FOnDrawRec)
            FOnDrawRec(Rec, ACanvas, AOpacity, Page);
        Rec.Draw(ACanvas, AOpacity);
    }
}

void THtMetaList::Clear()
{
    FRecs.Clear();
    // A printed page keeps its emptied list: the room its records took
    // would stay with every page of the document.
    FRecs.ShrinkToFit();
}

void THtMetaList::Unify()
{
    for (qint32 i = 0; i < Count(); ++i)
        GetRec(i)->Unify();
}
