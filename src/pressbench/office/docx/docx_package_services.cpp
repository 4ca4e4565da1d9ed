/*
 * Edits the trees of a DOCX package in place: it registers content types, appends list numberings
 * and lifts paragraphs out of tables. New numbering ids come from an index kept on the document.
 * AddListNumbering rebuilds that index when the numbering part differs from the last snapshot,
 * takes an abstract id and a numbering id, appends the nodes and takes a new snapshot, so a run of
 * lists needs few full walks of the part.
 */
#include "pressbench/office/docx/docx_package_services.h"

#include "pressbench/dom/xml_node.h"
#include "pressbench/office/docx/docx_document.h"

namespace {

// Refuses leading zeros, so that a number stands for one spelling only: "7" is accepted, "07" is
// not. Nine digits fit an int without overflow.
bool IsDecimalId(const QString& Id, int& Value)
{
    if (Id.isEmpty() || Id.size() > 9 || (Id.size() > 1 && Id.at(0) == u'0'))
        return false;
    for (QChar c : Id)
        if (c < u'0' || c > u'9')
            return false;
    Value = Id.toInt();
    return true;
}

// The slash keeps the two kinds apart: abstract numbering 5 gives "5/" and numbering 5 gives "/5".
QString ChildKey(const THtXMLNode* N)
{
    return N ? N->GetAttribute(u"w:abstractNumId") + u'/' + N->GetAttribute(u"w:numId") : QString();
}

const THtXMLNode* LastChild(const THtXMLNode* Root)
{
    return Root->Count() > 0 ? Root->Nodes(Root->Count() - 1) : nullptr;
}

THtXMLNode* AddValue(THtXMLNode* Parent, const QString& Tag, const QString& Value)
{
    THtXMLNode* N = Parent->AddElement(Tag);
    N->SetAttr(QStringLiteral("w:val"), Value);
    return N;
}

// Maps alpha and latin styles to the same name, since the format has a single letter style per
// case.
QString NumberFormat(TListStyleType Type)
{
    switch (Type) {
    case lstCircle:
    case lstDisc:
    case lstSquare: return QStringLiteral("bullet");
    case lstNone: return QStringLiteral("none");
    case lstDecimal: return QStringLiteral("decimal");
    case lstLowerAlpha:
    case lstLowerLatin: return QStringLiteral("lowerLetter");
    case lstUpperAlpha:
    case lstUpperLatin: return QStringLiteral("upperLetter");
    case lstLowerRoman: return QStringLiteral("lowerRoman");
    case lstUpperRoman: return QStringLiteral("upperRoman");
    }
    return QStringLiteral("decimal");
}

// Looks through runs and hyperlinks for something visible. Blank text and property elements do not
// count, while another element, such as a drawing or a break inside a run, does.
bool HasContent(const THtXMLNode* N)
{
    for (int i = 0, n = N->Count(); i < n; ++i) {
        const THtXMLNode* C = N->Nodes(i);
        const QString& Tag = C->Tag();
        if (Tag.isEmpty() || Tag == u"w:pPr" || Tag == u"w:rPr")
            continue;
        if (Tag == u"w:t") {
            if (!C->Value().trimmed().isEmpty())
                return true;
        } else if (Tag == u"w:r" || Tag == u"w:hyperlink") {
            if (HasContent(C))
                return true;
        } else {
            return true;
        }
    }
    return false;
}

}  // namespace

// Size is 0 until the first Build, so a new index is not valid. The comparison of the last child
// comes before ChildKey on purpose: FLast is read only once it is known to be a child still in the
// tree. A next id beyond Size also makes the index invalid, which leads to a rebuild with a larger
// table.
bool TDOCXNumberingIdIndex::Valid(const THtXMLNode* Root) const
{
    return Size > 0 && Root == FRoot && Root->Count() == FCount && LastChild(Root) == FLast
           && ChildKey(FLast) == FLastKey && NextAbstractId <= Size && NextNumId <= Size;
}

void TDOCXNumberingIdIndex::Build(THtXMLNode* Root)
{
    std::vector<std::pair<int, int>> Ids;  // id, bit
    int N = 0;
    // Walks all descendants in document order and stops at the first node outside Root.
    for (THtNode* D = Root->NextNode(); D && D->HasAsParent(Root); D = D->NextNode()) {
        const bool Abstract = D->Tag() == u"w:abstractNum";
        if (!Abstract && D->Tag() != u"w:num")
            continue;
        ++N;
        int Id = 0;
        if (IsDecimalId(D->GetAttribute(Abstract ? u"w:abstractNumId" : u"w:numId"), Id))
            Ids.push_back({Id, Abstract ? 1 : 2});
    }
    // N nodes can occupy at most N ids, so a table of this size has free ones of both kinds: 4
    // nodes give Size 24, or 25 slots counting id 0.
    Size = 2 * N + 16;
    FUsed.assign(std::size_t(Size) + 1, 0);
    // Ids above Size can be left out, because the table does not hand out numbers that high.
    for (const auto& [Id, Bit] : Ids)
        if (Id <= Size)
            FUsed[std::size_t(Id)] |= quint8(Bit);
    // Abstract ids start at 0, but numbering ids at 1, because a "w:numId" of 0 means no numbering
    // in WordprocessingML.
    NextAbstractId = 0;
    NextNumId = 1;
    Advance();
    Snapshot(Root);
}

void TDOCXNumberingIdIndex::Advance()
{
    // The bound is tested before the array is read; a result of Size + 1 means that no free id is
    // left in the table.
    while (NextAbstractId <= Size && (FUsed[std::size_t(NextAbstractId)] & 1))
        ++NextAbstractId;
    while (NextNumId <= Size && (FUsed[std::size_t(NextNumId)] & 2))
        ++NextNumId;
}

void TDOCXNumberingIdIndex::Snapshot(THtXMLNode* Root)
{
    FRoot = Root;
    FCount = Root->Count();
    FLast = LastChild(Root);
    FLastKey = ChildKey(FLast);
}

// Only reserves the number. The caller has to append the node that carries it, and then call
// Snapshot.
int TDOCXNumberingIdIndex::Take(THtXMLNode* Root, int Bit, QStringView Tag, QStringView Attr)
{
    int Id = Bit == 1 ? NextAbstractId : NextNumId;
    if (Id > Size) {
        // Past the index: search the part itself.
        for (Id = Bit == 1 ? 0 : 1; Root->FindNodebyAttr(Tag, Attr, QString::number(Id)); ++Id) {
        }
        return Id;
    }
    FUsed[std::size_t(Id)] |= quint8(Bit);
    Advance();
    return Id;
}

void AddImageContentTypes(THtXMLNode* ContentTypes, const QString& PartName)
{
    static const std::pair<QStringView, QStringView> Rows[] = {
        {u"bin", u"application/vnd.openxmlformats-officedocument.oleObject"},
        {u"emf", u"image/x-emf"},
        {u"jpeg", u"image/jpeg"},
        {u"jpg", u"image/jpeg"},
        {u"png", u"image/png"},
        {u"rels", u"application/vnd.openxmlformats-package.relationships+xml"},
        {u"tiff", u"image/tiff"},
        {u"wmf", u"image/x-wmf"},
        {u"xml", u"application/xml"},
        {u"gif", u"image/gif"},
        {u"bmp", u"image/bmp"},
    };
    for (const auto& [Extension, Type] : Rows) {
        // Case-sensitive match with the dot included, so "image.jpeg" selects the "jpeg" row and
        // "image.PNG" selects none.
        if (!PartName.endsWith(u'.' + Extension.toString()))
            continue;
        // An extension that is already declared keeps its type, so repeated calls add no
        // duplicates.
        if (ContentTypes->FindNodebyAttr(QStringView(), u"Extension", Extension))
            continue;
        THtXMLNode* Default = ContentTypes->AddElement(QStringLiteral("Default"));
        Default->SetAttr(QStringLiteral("ContentType"), Type.toString());
        Default->SetAttr(QStringLiteral("Extension"), Extension.toString());
    }
}

// The leading :: is needed, as the plain name would find this member instead of the free function.
void TDOCXDocument::AddImageContentTypes(const QString& PartName)
{
    ::AddImageContentTypes(ContentTypesPart.get(), PartName);
}

THtXMLNode* AddListNumbering(TDOCXDocument* Document, TListStyleType ListStyleType)
{
    THtXMLNode* Root = Document->NumberingPart.get();
    TDOCXNumberingIdIndex& Index = Document->NumberingIds;
    if (!Index.Valid(Root))
        Index.Build(Root);
    const int AbstractId = Index.Take(Root, 1, u"w:abstractNum", u"w:abstractNumId");
    THtXMLNode* Abstract = Root->AddElement(QStringLiteral("w:abstractNum"));
    Abstract->SetAttr(QStringLiteral("w:abstractNumId"), QString::number(AbstractId));
    AddValue(Abstract, QStringLiteral("w:multiLevelType"), QStringLiteral("multilevel"));
    THtXMLNode* Level = Abstract->AddElement(QStringLiteral("w:lvl"));
    Level->SetAttr(QStringLiteral("w:ilvl"), QStringLiteral("0"));
    AddValue(Level, QStringLiteral("w:start"), QStringLiteral("1"));
    AddValue(Level, QStringLiteral("w:lvlText"),
             ListStyleType == lstDisc ? QStringLiteral("\u2022") : QStringLiteral("%1."));
    AddValue(Level, QStringLiteral("w:numFmt"), NumberFormat(ListStyleType));
    THtXMLNode* PPr = Level->AddElement(QStringLiteral("w:pPr"));
    THtXMLNode* Tab = PPr->AddElement(QStringLiteral("w:tabs"))->AddElement(QStringLiteral("w:tab"));
    Tab->SetAttr(QStringLiteral("w:val"), QStringLiteral("num"));
    // In twips: the text starts at 720, or 36 points, and the hanging 360 puts the marker at 18
    // points.
    Tab->SetAttr(QStringLiteral("w:pos"), QStringLiteral("720"));
    THtXMLNode* Ind = PPr->AddElement(QStringLiteral("w:ind"));
    Ind->SetAttr(QStringLiteral("w:hanging"), QStringLiteral("360"));
    Ind->SetAttr(QStringLiteral("w:left"), QStringLiteral("720"));
    const int NumId = Index.Take(Root, 2, u"w:num", u"w:numId");
    THtXMLNode* Num = Root->AddElement(QStringLiteral("w:num"));
    Num->SetAttr(QStringLiteral("w:numId"), QString::number(NumId));
    AddValue(Num, QStringLiteral("w:abstractNumId"), QString::number(AbstractId));
    // Records the two nodes just appended as the known end of the part. Without this the next call
    // would find the index invalid and walk the whole part again.
    Index.Snapshot(Root);
    return Num;
}

// Tests the children of Node, not Node itself, so a table passed in directly keeps its own stray
// paragraphs.
void MoveStrayTableParagraphs(THtXMLNode* Node)
{
    for (int i = 0; i < Node->Count(); ++i) {
        THtXMLNode* Child = Node->Nodes(i);
        // Inner tables come first: paragraphs they release into an outer table or row are then
        // collected with that table's own.
        MoveStrayTableParagraphs(Child);
        if (Child->Tag() != u"w:tbl")
            continue;
        // Collected before anything is extracted, as removing children during the walk would shift
        // the indexes.
        std::vector<THtXMLNode*> Stray;
        for (int k = 0, n = Child->Count(); k < n; ++k) {
            THtXMLNode* C = Child->Nodes(k);
            if (C->Tag() == u"w:p")
                Stray.push_back(C);
            else if (C->Tag() == u"w:tr")
                for (int r = 0, m = C->Count(); r < m; ++r)
                    if (C->Nodes(r)->Tag() == u"w:p")
                        Stray.push_back(C->Nodes(r));
        }
        for (THtXMLNode* P : Stray) {
            std::unique_ptr<THtXMLNode> Taken = P->Parent()->Extract(P);
            // Each insertion pushes the table one place on, and i moves with it: for a table at 2
            // with two kept paragraphs, these land at 2 and 3 in their old order, and i ends at 4,
            // on the table again. An empty paragraph is freed with Taken.
            if (HasContent(Taken.get()))
                Node->InsertNode(i++, Taken.release());
        }
    }
}
