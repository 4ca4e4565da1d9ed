#pragma once
// A relationships part of an Office Open XML package: the "Relationships"
// element with one "Relationship" child per relationship, and the folder of
// the part that owns it. Resolves ids to package part names, turns part
// names back into relative targets, and hands out new "rIdN" ids through an
// index that stays valid while relationships are added through AddRelation.

#include "pressbench/dom/xml_node.h"

#include <vector>

class TOORelations : public THtXMLNode
{
    HT_NODE_CLASS(TOORelations)

public:
    // Folder of the owning part with a trailing "/" ("word/"); set by
    // whoever loads or creates the part.
    QString BaseFolder;

    // Appends a relationship ("Type", "Target", "Id" in this order); the
    // caller sets extra attributes such as "TargetMode" on the node.
    THtXMLNode* AddRelation(const QString& AType, const QString& ATarget, const QString& AId);
    // An id "rIdN" that no relationship has; not reserved until added.
    QString GenRelID();
    // "Target" of the relationship with exactly that id; empty when none.
    QString Target(const QString& RelID) const;
    // The package part name of that target; empty when none.
    QString GetFileName(const QString& RelID) const;
    QString RelativetoAbsolute(const QString& RelativePath) const;
    QString AbsolutetoRelative(const QString& AbsolutePath) const;
    // N of "rIdN" (no leading zero, 4 to 12 characters), else 0.
    static int RelIdNumber(QStringView Id);

private:
    bool IndexValid() const;
    void RebuildIndex();
    void MarkId(const QString& Id);
    void AdvanceNextFreeId();

    std::vector<quint8> FUsedIds;
    int FIdCapacity = 0;
    int FIndexedCount = 0;
    THtNode* FIndexedLast = nullptr;
    QString FIndexedLastId;
    int FNextFreeId = 1;
};
