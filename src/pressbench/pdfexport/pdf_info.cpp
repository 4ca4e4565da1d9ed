/*
 * Reads and writes document-level dictionaries: dates, the catalog's view settings, destinations
 * and the outline tree. Layout, mode and viewer settings have no second copy here; getters decode
 * the dictionary's entries and setters change them at once, with names matched to enum values by
 * position in the tables. Outline entries are instead linked in memory by AddChild, and their
 * links, counts and titles reach the dictionaries when Save walks the tree. Save therefore has to
 * follow the last change to the tree.
 */
#include "pressbench/pdfexport/pdf_info.h"

#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_xref.h"

namespace {

// The position of a name is the numeric value of its enumerator, used for reading and writing
// alike. Reordering or inserting names here without the same change to the enum would store wrong
// settings.
const char* const PageLayoutNames[] = {"SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight"};
const char* const PageModeNames[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
// The position is the bit number in TPdfViewerPreferences. The last name is treated apart in
// SetViewerPreference, which tests for index 5.
const char* const ViewerPreferenceNames[] = {"HideToolbar", "HideMenubar",  "HideWindowUI",
                                             "FitWindow",   "CenterWindow", "PrintScaling"};
const char* const DestinationNames[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"};

// The index of the name stored under Key in Names, or Default.
template <size_t N>
int NameIndex(const TPdfDictionary* Dict, QByteArrayView Key, const char* const (&Names)[N], int Default)
{
    // A missing dictionary, a missing key and an entry that is not a name end the same way, with
    // Default. This lets NonFullScreenPageMode pass a null dictionary.
    const TPdfName* Name = Dict ? dynamic_cast<TPdfName*>(Dict->ValueByName(Key)) : nullptr;
    if (!Name)
        return Default;
    for (size_t I = 0; I < N; ++I)
        if (Name->Value == Names[I])
            return int(I);
    return Default;
}

// Replaces the text of a stored name, or adds one.
void PutName(TPdfDictionary* Dict, const QByteArray& Key, const char* Value)
{
    if (auto* Name = dynamic_cast<TPdfName*>(Dict->ValueByName(Key)))
        Name->Value = Value;
    else
        Dict->AddItem(Key, Value);
}

}  // namespace

void TPdfDictionaryWrapper::SetData(TPdfDictionary* AData)
{
    FData = AData;
    if (AData)
        AData->SetSaveAtTheEnd(true);
}

// A missing entry and text that cannot be parsed both give an invalid QDateTime, so callers test
// isValid() and need not catch EConvertError.
QDateTime TPdfInfo::Date(QByteArrayView Key) const
{
    const TPdfText* Text = FData->PdfTextByName(Key);
    if (!Text)
        return QDateTime();
    try {
        return ParsePdfDate(Text->Value);
    } catch (const EConvertError&) {
        return QDateTime();
    }
}

// Stores what GetValue() returns at this moment. A later change to the open action needs another
// call to reach the dictionary.
void TPdfCatalog::SaveOpenAction()
{
    if (!FOpenAction)
        FData->RemoveItem("OpenAction");
    else
        FData->AddItem("OpenAction", FOpenAction->GetValue());
}

TPdfPageLayout TPdfCatalog::PageLayout() const
{
    return TPdfPageLayout(NameIndex(FData, "PageLayout", PageLayoutNames, plSinglePage));
}

void TPdfCatalog::SetPageLayout(TPdfPageLayout Value)
{
    PutName(FData, "PageLayout", PageLayoutNames[Value]);
}

TPdfPageMode TPdfCatalog::PageMode() const
{
    return TPdfPageMode(NameIndex(FData, "PageMode", PageModeNames, pmUseNone));
}

void TPdfCatalog::SetPageMode(TPdfPageMode Value)
{
    PutName(FData, "PageMode", PageModeNames[Value]);
}

// With Create the result is not null; without it, null means that no preferences are stored. The
// pointer is taken before the dictionary is moved into its new owner.
TPdfDictionary* TPdfCatalog::ViewerPreferences(bool Create)
{
    TPdfDictionary* Prefs = FData->PdfDictionaryByName("ViewerPreferences");
    if (!Prefs && Create) {
        auto Created = std::make_unique<TPdfDictionary>(FData->ObjectMgr());
        Prefs = Created.get();
        FData->AddItem("ViewerPreferences", std::move(Created));
    }
    return Prefs;
}

TPdfPageMode TPdfCatalog::NonFullScreenPageMode() const
{
    return TPdfPageMode(
        NameIndex(FData->PdfDictionaryByName("ViewerPreferences"), "NonFullScreenPageMode", PageModeNames, pmUseNone));
}

void TPdfCatalog::SetNonFullScreenPageMode(TPdfPageMode Value)
{
    TPdfDictionary* Prefs = ViewerPreferences(true);
    // pmUseNone is what the getter reports for a missing entry, so it needs none. pmFullScreen is
    // not kept either and reads back as pmUseNone.
    if (Value == pmUseNone || Value == pmFullScreen)
        Prefs->RemoveItem("NonFullScreenPageMode");
    else
        PutName(Prefs, "NonFullScreenPageMode", PageModeNames[Value]);
}

// The presence of a key sets its bit, whatever its value. This matches SetViewerPreference, which
// removes the keys of cleared bits. HideToolbar and FitWindow together give 1 + 8 = 9.
TPdfViewerPreferences TPdfCatalog::ViewerPreference() const
{
    const TPdfDictionary* Prefs = FData->PdfDictionaryByName("ViewerPreferences");
    TPdfViewerPreferences Result = 0;
    if (Prefs)
        for (int I = 0; I < 6; ++I)
            if (Prefs->ValueByName(ViewerPreferenceNames[I]))
                Result |= 1u << I;
    return Result;
}

void TPdfCatalog::SetViewerPreference(TPdfViewerPreferences Value)
{
    // Clearing the preferences does not create a dictionary just to leave it empty; without one
    // there is nothing to remove.
    TPdfDictionary* Prefs = ViewerPreferences(Value != 0);
    if (!Prefs)
        return;
    for (int I = 0; I < 6; ++I) {
        const QByteArray Key = ViewerPreferenceNames[I];
        if (!(Value & (1u << I)))
            Prefs->RemoveItem(Key);
        else if (I == 5)
            Prefs->AddItem(Key, "None");
        else
            Prefs->AddItem(Key, std::make_unique<TPdfBoolean>(true));
    }
    // Enforce lists the preferences a reader must respect, and the file format is set to go with
    // it. Clearing the bit removes the entry but leaves the format as it is.
    if (Value & vpEnforcePrintScaling) {
        Prefs->AddItem("Enforce", TPdfArray::CreateNames(FData->ObjectMgr(), {"PrintScaling"}));
        FOwner->SetFileFormat(pdf16);
    } else
        Prefs->RemoveItem("Enforce");
}

TPdfDictionary* TPdfCatalog::Pages() const
{
    TPdfDictionary* Result = FData->PdfDictionaryByName("Pages");
    if (!Result)
        throw EPdfInvalidOperation(QStringLiteral("GetPages"));
    return Result;
}

// A null pointer or a dictionary whose type is not Pages is ignored without an error, and the
// present entry stays.
void TPdfCatalog::SetPages(TPdfDictionary* Value)
{
    if (Value && Value->TypeOf() == "Pages")
        FData->AddItem("Pages", Value);
}

TPdfDestination::TPdfDestination(TPdfDocument* APdfDoc) : FDoc(APdfDoc)
{
    if (!APdfDoc)
        throw EPdfInvalidOperation(QStringLiteral("TPdfDestination"));
    // The page is fixed when the destination is created; moving the canvas to another page later
    // does not change it.
    FPage = APdfDoc->Canvas()->Page();
}

// Accepts 0 to 10, both included, and throws outside that range with the old value kept.
void TPdfDestination::SetZoom(float Value)
{
    if (Value == FZoom)
        return;
    if (Value < 0)
        throw EPdfInvalidValue(QStringLiteral("Zoom<0"));
    if (Value > 10)
        throw EPdfInvalidValue(QStringLiteral("Zoom>%1").arg(10));
    FZoom = Value;
}

// A page without its own media box is measured by the document's default size.
int TPdfDestination::PageWidth() const
{
    return FPage->HasMediaBox() ? FPage->PageWidth() : int(FDoc->DefaultPageWidth());
}

int TPdfDestination::PageHeight() const
{
    return FPage->HasMediaBox() ? FPage->PageHeight() : int(FDoc->DefaultPageHeight());
}

// Builds a new array on each call: page, type name, then the numbers in the order that type
// requires. An XYZ destination with left 0, top 700 and zoom 0 gives the page, XYZ, 0, 700, 0.
std::unique_ptr<TPdfArray> TPdfDestination::GetValue()
{
    auto Result = std::make_unique<TPdfArray>(FDoc->Xref());
    Result->AddItem(FPage);
    Result->AddItem(std::make_unique<TPdfName>(DestinationNames[FType]));
    // A coordinate below Limit is written as null, which leaves that value to the reader. With a
    // limit of -100, -50 is written as it is and -150 becomes null.
    auto Value = [&](int V, int Limit) {
        if (V < Limit)
            Result->AddItem(std::make_unique<TPdfNull>());
        else
            Result->AddItem(std::make_unique<TPdfNumber>(V));
    };
    switch (FType) {
    case dtXYZ:
        Value(Left(), -100);
        Value(Top(), -100);
        if (FZoom < 0)
            FZoom = 0;
        Result->AddItem(std::make_unique<TPdfReal>(FZoom));
        break;
    case dtFitH:
    case dtFitBH: Value(Top(), -100); break;
    case dtFitV:
    case dtFitBV: Value(Left(), -100); break;
    case dtFitR:
        Value(Left(), -100);
        Value(Bottom(), -100);
        Value(Right(), 0);
        Value(Top(), 0);
        break;
    case dtFit:
    case dtFitB: break;
    }
    return Result;
}

// The dictionary is entered in the cross-reference table because outline entries point at each
// other in both directions, which needs indirect objects.
TPdfOutlineEntry::TPdfOutlineEntry(TPdfDocument* ADoc) : FDoc(ADoc)
{
    auto* Dict = new TPdfDictionary(ADoc->Xref());
    ADoc->Xref()->AddObject(Dict);
    SetData(Dict);
}

// The null test sits in the initializer so that it runs before the parent's document is used. A
// negative TopPosition makes an entry without a destination.
TPdfOutlineEntry::TPdfOutlineEntry(TPdfOutlineEntry* AParent, double TopPosition)
    : TPdfOutlineEntry(AParent ? AParent->FDoc : throw EPdfInvalidValue(QStringLiteral("CreateEntry")))
{
    FParent = AParent;
    if (TopPosition >= 0) {
        // A destination takes the canvas's page when it is created, so a page must exist first.
        if (!FDoc->Canvas()->HasPage())
            FDoc->AddPage();
        FDest = FDoc->CreateDestination();
        FDest->SetDestinationType(dtXYZ);
        FDest->SetZoom(0);
        FDest->SetLeft(0);
        FDest->SetTop(DestinationCoordinate(TopPosition));
    }
}

TPdfOutlineEntry* TPdfOutlineEntry::AddChild(double TopPosition)
{
    TPdfOutlineEntry* Child = FDoc->Keep(std::make_unique<TPdfOutlineEntry>(this, TopPosition));
    // Counts the new entry in all its ancestors, so FCount covers the whole subtree. If the root
    // has one child and that child has two, the root holds 3 and the child 2.
    for (TPdfOutlineEntry* E = this; E; E = E->FParent)
        ++E->FCount;
    if (!FFirst)
        FFirst = Child;
    // The old last child has to be linked before FLast is overwritten. The document keeps the
    // entries; the links between them are plain pointers.
    if (FLast) {
        FLast->FNext = Child;
        Child->FPrev = FLast;
    }
    FLast = Child;
    return Child;
}

// An entry saves its first child and its next sibling, so a parent starts the chain once and no
// entry is written twice.
void TPdfOutlineEntry::Save()
{
    if (FParent)
        FData->AddItem("Parent", FParent->FData);
    // The sign tells a reader whether the entry starts open: with 3 entries below it, 3 means open
    // and -3 closed.
    FData->AddItem("Count", FOpened ? FCount : -FCount);
    FData->AddItemTextString("Title", FTitle);
    if (FDest)
        FData->AddItem("Dest", FDest->GetValue());
    if (FFirst) {
        FData->AddItem("First", FFirst->FData);
        FFirst->Save();
    }
    if (FLast)
        FData->AddItem("Last", FLast->FData);
    if (FPrev)
        FData->AddItem("Prev", FPrev->FData);
    if (FNext) {
        FData->AddItem("Next", FNext->FData);
        FNext->Save();
    }
}

TPdfOutlineRoot::TPdfOutlineRoot(TPdfDocument* ADoc) : TPdfOutlineEntry(ADoc)
{
    FOpened = true;
    FData->AddItem("Type", "Outlines");
}

// The root has no title, parent, siblings or destination to write. Its count is positive because
// the root is always open.
void TPdfOutlineRoot::Save()
{
    FData->AddItem("Count", FCount);
    if (FFirst) {
        FData->AddItem("First", FFirst->Data());
        FFirst->Save();
    }
    if (FLast)
        FData->AddItem("Last", FLast->Data());
}
