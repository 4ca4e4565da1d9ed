/*
 * Reads and edits the outline tree held in qpdf's objects. Reading walks qpdf's outline helper and
 * maps destination pages back to page numbers; editing relinks the /First, /Last, /Next, /Prev and
 * /Parent entries directly. An item's id is its PDF object number, looked up with generation 0,
 * which ties the reading and editing calls together. Each edit runs inside Guard and then calls
 * Changed, so that Poppler's view is not used with the old tree.
 */
#include "platform/pdfkit/pdf_kit_impl.h"

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

#include <cmath>
#include <map>
#include <set>

namespace {

using TPageIndex = std::map<QPDFObjGen, int>;

// Left and top of an /XYZ destination array.
void ReadXYZ(QPDFObjectHandle Dest, TPdfKitOutline& Outline)
{
    // The expected form is [page /XYZ left top zoom]. Other kinds, such as /Fit, leave HasTarget
    // false, though the item's page number is still found.
    if (!Dest.isArray() || Dest.getArrayNItems() < 4 || !Dest.getArrayItem(1).isNameAndEquals("/XYZ"))
        return;
    // A null or non-finite entry becomes nullopt, which stands for keeping the viewer's position.
    const auto Number = [](QPDFObjectHandle Item) {
        return Item.isNumber() && std::isfinite(Item.getNumericValue()) ? std::optional(Item.getNumericValue())
                                                                        : std::nullopt;
    };
    Outline.HasTarget = true;
    Outline.Left = Number(Dest.getArrayItem(2));
    Outline.Top = Number(Dest.getArrayItem(3));
}

// Recurses depth first and keeps the file's order of siblings. A destination page missing from
// Pages leaves Page at 0.
void CollectOutlines(std::vector<QPDFOutlineObjectHelper> Items, const TPageIndex& Pages,
                     std::vector<TPdfKitOutline>& Result)
{
    for (QPDFOutlineObjectHelper& Item : Items) {
        TPdfKitOutline Outline;
        Outline.Title = QString::fromStdString(Item.getTitle());
        QPDFObjectHandle Object = Item.getObjectHandle();
        // Only an indirect object has a number that can serve as an id.
        Outline.Id = Object.isIndirect() ? Object.getObjectID() : 0;
        ReadXYZ(Item.getDest(), Outline);
        QPDFObjectHandle Page = Item.getDestPage();
        if (!Page.isNull()) {
            const auto Found = Pages.find(Page.getObjGen());
            if (Found != Pages.end())
                Outline.Page = Found->second;
        }
        // qpdf stops at loops and at an absurd depth on its own.
        CollectOutlines(Item.getKids(), Pages, Outline.Children);
        Result.push_back(std::move(Outline));
    }
}

// The last child of an outline node, following /Next from /First (a file's
// /Last may be wrong); null when it has none.
QPDFObjectHandle LastChild(QPDFObjectHandle Node)
{
    QPDFObjectHandle Last = QPDFObjectHandle::newNull();
    // Ends the walk when an item comes round again: for A, B, A the answer is B.
    std::set<QPDFObjGen> Seen;
    for (QPDFObjectHandle Item = Node.getKey("/First"); Item.isDictionary() && Seen.insert(Item.getObjGen()).second;
         Item = Item.getKey("/Next"))
        Last = Item;
    return Last;
}

// One more visible item below Node: the counts of open nodes grow up to the
// first closed one, whose hidden count grows instead.
void CountNewItem(QPDFObjectHandle Node)
{
    // Example: below an open item with /Count 3 under a root with 5, the counts become 4 and 6.
    // Below a closed item with -2 it becomes -3 and the walk stops, since the new item is not
    // visible further up. A missing count is taken as 0, so a first child leaves its parent open
    // with 1.
    std::set<QPDFObjGen> Seen;
    for (; Node.isDictionary() && Seen.insert(Node.getObjGen()).second; Node = Node.getKey("/Parent")) {
        QPDFObjectHandle Count = Node.getKey("/Count");
        const long long Value = Count.isInteger() ? Count.getIntValue() : 0;
        if (Value < 0) {
            Node.replaceKey("/Count", QPDFObjectHandle::newInteger(Value - 1));
            return;
        }
        Node.replaceKey("/Count", QPDFObjectHandle::newInteger(Value + 1));
    }
}

}  // namespace

std::vector<TPdfKitOutline> TPdfKitDocument::Outlines() const
{
    return FImpl->Guard([&] {
        // Pages are matched by object identity, because a destination refers to the page object
        // and not to its number.
        TPageIndex Pages;
        int Number = 0;
        for (const QPDFObjectHandle& Page : FImpl->Pdf->getAllPages())
            Pages.emplace(Page.getObjGen(), ++Number);
        QPDFOutlineDocumentHelper Helper(*FImpl->Pdf);
        std::vector<TPdfKitOutline> Result;
        CollectOutlines(Helper.getTopLevelOutlines(), Pages, Result);
        return Result;
    });
}

int TPdfKitDocument::NewOutline(int Parent, const QString& Title, int Page, double Top)
{
    const bool HasPage = Page >= 1 && Page <= PageCount();
    const int Id = FImpl->Guard([&] {
        QPDF& Pdf = *FImpl->Pdf;
        QPDFObjectHandle Root = Pdf.getRoot();
        QPDFObjectHandle Outlines = Root.getKey("/Outlines");
        if (!Outlines.isDictionary()) {
            Outlines = Pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines /Count 0 >>"));
            Root.replaceKey("/Outlines", Outlines);
        }
        QPDFObjectHandle Node = Outlines;
        if (Parent != 0) {
            // Any object number can be passed in, so /Title is what tells an outline item from
            // other dictionaries. The exception raised here passes through Guard unchanged.
            Node = Pdf.getObjectByID(Parent, 0);
            if (!Node.isDictionary() || !Node.hasKey("/Title"))
                throw EPdfKitError(QStringLiteral("There is no outline item %1").arg(Parent));
        }
        // The item has to be indirect: its parent and siblings refer to it, and its object number
        // is the id returned.
        QPDFObjectHandle Item = Pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        Item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Title.toStdString()));
        Item.replaceKey("/Parent", Node);
        // The null left and zoom keep the viewer's values. Top is written with two decimals,
        // 700.456 as 700.46, and a non-finite one as 0.
        if (HasPage)
            Item.replaceKey("/Dest",
                            QPDFObjectHandle::newArray({Pdf.getAllPages().at(size_t(Page - 1)),
                                                        QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
                                                        QPDFObjectHandle::newReal(std::isfinite(Top) ? Top : 0, 2),
                                                        QPDFObjectHandle::newNull()}));
        // The new item is not linked yet, so the walk finds the previous last child.
        QPDFObjectHandle Last = LastChild(Node);
        if (Last.isNull()) {
            Node.replaceKey("/First", Item);
        } else {
            Last.replaceKey("/Next", Item);
            Item.replaceKey("/Prev", Last);
        }
        Node.replaceKey("/Last", Item);
        CountNewItem(Node);
        return Item.getObjectID();
    });
    FImpl->Changed();
    return Id;
}

void TPdfKitDocument::ClearOutlines()
{
    // Only the catalog's reference is removed; a later NewOutline then starts a fresh /Outlines
    // dictionary.
    FImpl->Guard([&] { FImpl->Pdf->getRoot().removeKey("/Outlines"); });
    FImpl->Changed();
}

void TPdfKitDocument::MoveOutlineFirst(int Id)
{
    FImpl->Guard([&] {
        QPDFObjectHandle Item = FImpl->Pdf->getObjectByID(Id, 0);
        if (!Item.isDictionary() || !Item.hasKey("/Title") || !Item.getKey("/Parent").isDictionary())
            throw EPdfKitError(QStringLiteral("There is no outline item %1").arg(Id));
        QPDFObjectHandle Parent = Item.getKey("/Parent");
        QPDFObjectHandle First = Parent.getKey("/First");
        // Linking an item in front of itself would make /Next point back to the item. The return
        // leaves only the lambda, so Changed still runs.
        if (First.isIndirect() && First.getObjGen() == Item.getObjGen())
            return;
        // Unlinked from its place, then linked in front of the first item.
        QPDFObjectHandle Prev = Item.getKey("/Prev");
        // Both neighbours are read before any link is rewritten. Moving C in A, B, C takes /Next
        // from B and makes B the /Last; C is then put before A, giving C, A, B. No /Count changes,
        // as the parent keeps the same children.
        QPDFObjectHandle Next = Item.getKey("/Next");
        if (Prev.isDictionary()) {
            if (Next.isDictionary())
                Prev.replaceKey("/Next", Next);
            else
                Prev.removeKey("/Next");
        }
        if (Next.isDictionary())
            Next.replaceKey("/Prev", Prev);
        else
            Parent.replaceKey("/Last", Prev);
        Item.removeKey("/Prev");
        Item.replaceKey("/Next", First);
        First.replaceKey("/Prev", Item);
        Parent.replaceKey("/First", Item);
    });
    FImpl->Changed();
}

void TPdfKitDocument::SetOutlineDestination(int Id, int Page, std::optional<double> Left, std::optional<double> Top)
{
    // Resolved first, so a page that does not exist raises before the item is touched.
    QPDFObjectHandle Target = FImpl->PageObject(Page);
    FImpl->Guard([&] {
        QPDFObjectHandle Item = FImpl->Pdf->getObjectByID(Id, 0);
        if (!Item.isDictionary() || !Item.hasKey("/Title"))
            throw EPdfKitError(QStringLiteral("There is no outline item %1").arg(Id));
        const auto Value = [](std::optional<double> V) {
            return V && std::isfinite(*V) ? QPDFObjectHandle::newReal(*V, 2) : QPDFObjectHandle::newNull();
        };
        // PDF does not permit /A beside /Dest, so an old action has to go for the new destination
        // to count.
        Item.removeKey("/A");
        Item.replaceKey("/Dest", QPDFObjectHandle::newArray({Target, QPDFObjectHandle::newName("/XYZ"), Value(Left),
                                                             Value(Top), QPDFObjectHandle::newNull()}));
    });
    FImpl->Changed();
}
