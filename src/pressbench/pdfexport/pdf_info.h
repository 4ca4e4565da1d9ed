/*
 * Gives typed access to PDF structures that are stored as plain dictionaries and arrays. The
 * information wrapper keeps no values of its own: its setters write straight into the attached
 * dictionary and its getters read back from it. The inline setters of destinations and outline
 * entries, and the one for the catalog's open action, only change fields; Save, SaveOpenAction and
 * GetValue are separate steps for output. The objects point at each other with plain pointers and
 * share a base class through which the document can hold them.
 */
#pragma once
// Wrappers that fill well-known dictionaries: document information, the
// catalog's viewer settings, explicit destinations and the outline tree.

#include "pressbench/pdfexport/pdf_objects.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

class TPdfPage;

// Something the document keeps alive until NewDoc or its end.
class TPdfDocOwned
{
public:
    // Virtual, so a holder that knows just this base can destroy a wrapper or a destination
    // correctly.
    virtual ~TPdfDocOwned() = default;
};

class TPdfDictionaryWrapper : public TPdfDocOwned
{
public:
    TPdfDictionary* Data() const { return FData; }
    // The dictionary is written at the end of the document.
    void SetData(TPdfDictionary* AData);

protected:
    // Null until a dictionary is attached. The TPdfInfo accessors dereference it without a test,
    // so attach one before calling them.
    TPdfDictionary* FData = nullptr;  // owned by the table when numbered
};

class TPdfInfo : public TPdfDictionaryWrapper
{
public:
    QString Author() const { return Text("Author"); }
    void SetAuthor(const QString& V) { FData->AddItemTextString("Author", V); }
    QString Creator() const { return Text("Creator"); }
    void SetCreator(const QString& V) { FData->AddItemTextString("Creator", V); }
    QString Title() const { return Text("Title"); }
    void SetTitle(const QString& V) { FData->AddItemTextString("Title", V); }
    QString Subject() const { return Text("Subject"); }
    void SetSubject(const QString& V) { FData->AddItemTextString("Subject", V); }
    QString Keywords() const { return Text("Keywords"); }
    void SetKeywords(const QString& V) { FData->AddItemTextString("Keywords", V); }
    // Null when absent or unreadable.
    QDateTime CreationDate() const { return Date("CreationDate"); }
    // Stored as a TPdfText, unlike the text entries above, which are stored as TPdfTextString.
    // Text() looks for the UTF-8 type and would find nothing under a date key.
    void SetCreationDate(const QDateTime& V) { FData->AddItemText("CreationDate", FormatPdfDate(V)); }
    QDateTime ModDate() const { return Date("ModDate"); }
    void SetModDate(const QDateTime& V) { FData->AddItemText("ModDate", FormatPdfDate(V)); }

private:
    // A missing key, or a value of another type, gives a null QString instead of an error.
    QString Text(QByteArrayView Key) const { return FData->PdfTextStringValueByName(Key); }
    QDateTime Date(QByteArrayView Key) const;
};

enum TPdfPageLayout
{
    plSinglePage,
    plOneColumn,
    plTwoColumnLeft,
    plTwoColumnRight
};
enum TPdfPageMode
{
    pmUseNone,
    pmUseOutlines,
    pmUseThumbs,
    pmFullScreen
};
enum TPdfViewerPreference
{
    // Each value is one bit, so preferences combine with "|": vpHideToolbar | vpFitWindow is 1 + 8
    // = 9.
    vpHideToolbar = 1 << 0,
    vpHideMenubar = 1 << 1,
    vpHideWindowUI = 1 << 2,
    vpFitWindow = 1 << 3,
    vpCenterWindow = 1 << 4,
    vpEnforcePrintScaling = 1 << 5,
};
using TPdfViewerPreferences = unsigned;

enum TPdfDestinationType
{
    dtXYZ,
    dtFit,
    dtFitH,
    dtFitV,
    dtFitR,
    dtFitB,
    dtFitBH,
    dtFitBV
};

class TPdfDocument;
class TPdfDestination;

class TPdfCatalog : public TPdfDictionaryWrapper
{
public:
    explicit TPdfCatalog(TPdfDocument* AOwner) : FOwner(AOwner) {}
    TPdfDestination* OpenAction() const { return FOpenAction; }
    // Only stores the pointer. The dictionary is not changed here, and a replaced destination is
    // not deleted.
    void SetOpenAction(TPdfDestination* Value) { FOpenAction = Value; }
    void SaveOpenAction();
    TPdfPageLayout PageLayout() const;
    void SetPageLayout(TPdfPageLayout Value);
    TPdfPageMode PageMode() const;
    void SetPageMode(TPdfPageMode Value);
    TPdfPageMode NonFullScreenPageMode() const;
    void SetNonFullScreenPageMode(TPdfPageMode Value);
    TPdfViewerPreferences ViewerPreference() const;
    void SetViewerPreference(TPdfViewerPreferences Value);
    TPdfDictionary* Pages() const;
    void SetPages(TPdfDictionary* Value);

private:
    TPdfDictionary* ViewerPreferences(bool Create);
    TPdfDestination* FOpenAction = nullptr;  // owned by the document
    TPdfDocument* FOwner;
};

// A page coordinate of a destination as the integer it is written as: a
// value past any page (from a hostile layout) is held at a billion units.
inline int DestinationCoordinate(double V)
{
    // The range check comes before the cast because converting NaN, infinity or a value outside
    // int is undefined. The cast drops the fraction: 12.9 gives 12 and -12.9 gives -12, while 1e12
    // is held at 1000000000, which still fits an int.
    return std::isfinite(V) ? int(std::clamp(V, -1e9, 1e9)) : 0;
}

// Collects a target page, a type and up to four coordinates. It has no dictionary: GetValue hands
// the caller a fresh array, which the caller then owns.
class TPdfDestination : public TPdfDocOwned
{
public:
    explicit TPdfDestination(TPdfDocument* APdfDoc);
    TPdfDocument* Doc() const { return FDoc; }
    TPdfPage* Page() const { return FPage; }
    TPdfDestinationType DestinationType() const { return FType; }
    void SetDestinationType(TPdfDestinationType Value) { FType = Value; }
    int Left() const { return FValues[0]; }
    int Top() const { return FValues[1]; }
    int Right() const { return FValues[2]; }
    int Bottom() const { return FValues[3]; }
    void SetLeft(int V) { SetValue(0, V); }
    void SetTop(int V) { SetValue(1, V); }
    void SetRight(int V) { SetValue(2, V); }
    void SetBottom(int V) { SetValue(3, V); }
    float Zoom() const { return FZoom; }
    void SetZoom(float Value);
    int PageWidth() const;
    int PageHeight() const;
    // A new array: the page, the type's name and its operands.
    std::unique_ptr<TPdfArray> GetValue();

private:
    // Every negative input becomes -1, so readers meet just one negative value: SetLeft(-40)
    // stores -1, SetLeft(0) stores 0.
    void SetValue(int Index, int Value) { FValues[Index] = Value < 0 ? -1 : Value; }
    TPdfDocument* FDoc;
    TPdfPage* FPage;
    TPdfDestinationType FType = dtXYZ;
    // In the order left, top, right, bottom, matching the indexes used by the accessors.
    int FValues[4] = {0, 0, 0, 0};
    float FZoom = 1;
};

// A node of the outline tree, linked to its parent, its siblings and its first and last child. The
// links don't own anything, so deleting one entry does not delete its neighbours.
class TPdfOutlineEntry : public TPdfDictionaryWrapper
{
public:
    // A child entry: TopPosition >= 0 gives it a destination on the current page.
    TPdfOutlineEntry(TPdfOutlineEntry* AParent, double TopPosition);
    TPdfOutlineEntry* AddChild(double TopPosition = -1);
    // Virtual because the root is saved differently from an ordinary entry, even when reached
    // through an entry pointer.
    virtual void Save();

    TPdfDocument* Doc() const { return FDoc; }
    TPdfOutlineEntry* Parent() const { return FParent; }
    TPdfOutlineEntry* Next() const { return FNext; }
    TPdfOutlineEntry* Prev() const { return FPrev; }
    TPdfOutlineEntry* First() const { return FFirst; }
    TPdfOutlineEntry* Last() const { return FLast; }
    TPdfDestination* Dest() const { return FDest; }
    void SetDest(TPdfDestination* Value) { FDest = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    bool Opened() const { return FOpened; }
    void SetOpened(bool Value) { FOpened = Value; }
    int Level() const { return FLevel; }
    void SetLevel(int Value) { FLevel = Value; }
    int Count() const { return FCount; }

protected:
    // Protected, so that an entry without a parent can come only from a derived class such as the
    // root.
    explicit TPdfOutlineEntry(TPdfDocument* ADoc);
    TPdfOutlineEntry* FParent = nullptr;
    TPdfOutlineEntry* FNext = nullptr;
    TPdfOutlineEntry* FPrev = nullptr;
    TPdfOutlineEntry* FFirst = nullptr;
    TPdfOutlineEntry* FLast = nullptr;
    TPdfDestination* FDest = nullptr;
    TPdfDocument* FDoc;
    QString FTitle;
    bool FOpened = false;
    // Has no public setter, unlike the level: outside code can read the count but not change it.
    int FCount = 0;
    int FLevel = 0;
};

class TPdfOutlineRoot : public TPdfOutlineEntry
{
public:
    explicit TPdfOutlineRoot(TPdfDocument* ADoc);
    void Save() override;
};
