#pragma once
// THtMetaList: the ordered drawing records of one recorded page or scene.
// It replays them onto any canvas, makes them independent of image objects
// (Unify) and writes and reads them as the meta stream (meta_stream.h).
// An owning list frees its records; a borrowing list (the sheets of a
// several-pages-per-sheet export) only points at records of page lists.

#include "pressbench/dom/ht_lists.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;
class THtCanvas;
class THtFontCollection;
class THtMetaCanvasRec;
struct THtCanvasClassInfo;
using THtCanvasClass = const THtCanvasClassInfo*;

// Called before each record is replayed.
using THtMetaRecDrawEvent =
    std::function<void(THtMetaCanvasRec& Sender, THtCanvas& Canvas, float AOpacity, qint32 APage)>;

class THtMetaList
{
public:
    explicit THtMetaList(bool AOwnsObjects);
    ~THtMetaList();
    THtMetaList(const THtMetaList&) = delete;
    THtMetaList& operator=(const THtMetaList&) = delete;

    // Appends the record and answers it. An owning list takes it over.
    THtMetaCanvasRec* Add(std::unique_ptr<THtMetaCanvasRec> ARec);
    // Appends a record owned by another list (borrowing lists only).
    THtMetaCanvasRec* Add(THtMetaCanvasRec* ARec);
    qint32 Count() const { return FRecs.Count(); }
    // Zero-based; raises EListError outside the list.
    THtMetaCanvasRec* GetRec(qint32 Index) const { return FRecs.Get(Index); }
    THtMetaCanvasRec* Recs(qint32 Index) const { return GetRec(Index); }
    bool OwnsObjects() const { return FRecs.OwnsObjects; }

    // Replays every record in order; AOpacity multiplies the records' own
    // opacity. The hook (when set) is called before each record.
    void Play(THtCanvas& ACanvas, float AOpacity);
    // Every record's Unify: the list no longer depends on image objects.
    void Unify();
    // Empties the list; an owning list frees its records.
    void Clear();

    // The meta stream: a record count, then the records.
    void SavetoStream(QIODevice& ST) const;
    // Appends the records read from ST; objects are created through
    // ACanvasClass and fonts taken from AFontCollection (no font without
    // one). Raises EHtMetaStreamError on a truncated or corrupt stream;
    // records read before the failure stay in the list.
    void LoadfromStream(QIODevice& ST, THtCanvasClass ACanvasClass, THtFontCollection* AFontCollection);

    const THtMetaRecDrawEvent& OnDrawRecord() const { return FOnDrawRec; }
    void SetOnDrawRecord(THtMetaRecDrawEvent Value) { FOnDrawRec = std::move(Value); }

    // Zero-based index of the page the list belongs to; 0 for no page.
    qint32 Page = 0;

private:
    THtMetaRecDrawEvent FOnDrawRec;
    THtObjectList<THtMetaCanvasRec> FRecs;
};
