/*
 * Keeps the relationships as child nodes and, beside them, a table of the "rIdN" numbers in use.
 * GenRelID rebuilds the table when IndexValid finds it out of step with the children, while
 * AddRelation updates it in place. Lookups scan the children and leave the table alone;
 * GetFileName passes the target found through RelativetoAbsolute, which joins it to BaseFolder.
 */
#include "pressbench/office/base/oo_relations.h"

namespace {

const QString IdAttr = QStringLiteral("Id");

// B without its last folder ("word/theme" gives "word", "word" gives "").
QString DropLastFolder(const QString& B)
{
    const qsizetype Slash = B.lastIndexOf(u'/');
    return Slash < 0 ? QString() : B.left(Slash);
}

QString WithoutTrailingSlash(const QString& Folder)
{
    return Folder.endsWith(u'/') ? Folder.chopped(1) : Folder;
}

}  // namespace

int TOORelations::RelIdNumber(QStringView Id)
{
    // At most nine digits follow "rId". "rId0" and "rId07" answer 0, so 0 can stand for "not a
    // number of ours".
    if (Id.size() < 4 || Id.size() > 12 || !Id.startsWith(u"rId") || Id[3] == u'0')
        return 0;
    int N = 0;
    for (const QChar C : Id.sliced(3)) {
        if (C < u'0' || C > u'9')
            return 0;
        N = N * 10 + (C.unicode() - u'0');  // at most nine digits: no overflow
    }
    return N;
}

bool TOORelations::IndexValid() const
{
    const int N = Count();
    // Capacity 0 marks a dropped index. Fewer children than capacity means that at least one
    // number is still free.
    if (FIdCapacity < 1 || N != FIndexedCount || N >= FIdCapacity)
        return false;
    if (N == 0)
        return true;
    const THtNode* Last = LastChild();
    return Last == FIndexedLast && Last->GetAttribute(IdAttr) == FIndexedLastId;
}

void TOORelations::MarkId(const QString& Id)
{
    const int N = RelIdNumber(Id);
    // Larger numbers need no mark, because the table hands out none above its capacity.
    if (N >= 1 && N <= FIdCapacity)
        FUsedIds[std::size_t(N)] = 1;
}

void TOORelations::AdvanceNextFreeId()
{
    while (FNextFreeId <= FIdCapacity && FUsedIds[std::size_t(FNextFreeId)] == 1)
        ++FNextFreeId;
}

void TOORelations::RebuildIndex()
{
    const int N = Count();
    // Three relationships give 22 usable numbers; slot 0 stays unused.
    FIdCapacity = N * 2 + 16;
    FUsedIds.assign(std::size_t(FIdCapacity) + 1, 0);
    for (int i = 0; i < N; ++i)
        if (const THtNode* Child = GetNode(i); Child->HasAttribute(IdAttr))
            MarkId(Child->GetAttribute(IdAttr));
    FNextFreeId = 1;
    AdvanceNextFreeId();
    FIndexedCount = N;
    FIndexedLast = N > 0 ? LastChild() : nullptr;
    FIndexedLastId = FIndexedLast ? FIndexedLast->GetAttribute(IdAttr) : QString();
}

THtXMLNode* TOORelations::AddRelation(const QString& AType, const QString& ATarget, const QString& AId)
{
    // Must be asked before AddElement, since the new child changes the count and the last child.
    const bool WasValid = IndexValid();
    THtXMLNode* Node = AddElement(QStringLiteral("Relationship"));
    Node->SetAttr(QStringLiteral("Type"), AType);
    Node->SetAttr(QStringLiteral("Target"), ATarget);
    Node->SetAttr(IdAttr, AId);
    if (!WasValid) {
        // Makes the next GenRelID rebuild, which then includes this node.
        FIdCapacity = 0;
        return Node;
    }
    MarkId(AId);
    AdvanceNextFreeId();
    FIndexedCount = Count();
    FIndexedLast = Node;
    FIndexedLastId = AId;
    return Node;
}

QString TOORelations::GenRelID()
{
    if (!IndexValid())
        RebuildIndex();
    if (FNextFreeId <= FIdCapacity)
        return QStringLiteral("rId%1").arg(FNextFreeId);
    for (int N = 1;; ++N) {
        const QString Id = QStringLiteral("rId%1").arg(N);
        if (!NodebyAttr(IdAttr, Id))
            return Id;
    }
}

QString TOORelations::Target(const QString& RelID) const
{
    for (int i = 0; i < Count(); ++i)
        if (const THtNode* Child = GetNode(i); Child->HasAttribute(IdAttr) && Child->GetAttribute(IdAttr) == RelID)
            return Child->GetAttribute(QStringLiteral("Target"));
    return {};
}

QString TOORelations::GetFileName(const QString& RelID) const
{
    const QString T = Target(RelID);
    return T.isEmpty() ? QString() : RelativetoAbsolute(T);
}

QString TOORelations::RelativetoAbsolute(const QString& RelativePath) const
{
    if (RelativePath.startsWith(u'/'))
        return RelativePath.mid(1);
    QString B = WithoutTrailingSlash(BaseFolder);
    QString Rest = RelativePath;
    // From "word/", "../media/a.png" becomes "media/a.png". A "../" above the root is dropped
    // without effect.
    while (Rest.startsWith(u"../")) {
        Rest.remove(0, 3);
        B = DropLastFolder(B);
    }
    return B.isEmpty() ? Rest : B + u'/' + Rest;
}

QString TOORelations::AbsolutetoRelative(const QString& AbsolutePath) const
{
    QString B = WithoutTrailingSlash(BaseFolder);
    QString Prefix;
    // Climbs until the folder contains the part: from "word/theme", "word/media/a.png" becomes
    // "../media/a.png". Comparing with the slash keeps "word" from matching "wordart/x".
    while (!B.isEmpty() && !AbsolutePath.startsWith(B + u'/')) {
        B = DropLastFolder(B);
        Prefix.prepend(QStringLiteral("../"));
    }
    return B.isEmpty() ? Prefix + AbsolutePath : Prefix + AbsolutePath.mid(B.size() + 1);
}
