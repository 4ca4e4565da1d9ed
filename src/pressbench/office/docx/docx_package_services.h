#pragma once
// Services of the writer that builds or edits a DOCX package from HTML:
// content types for pictures, one-level numberings for HTML lists (with an
// index of the used numbering ids that keeps new ids cheap), and moving
// paragraphs that ended up directly inside tables out of them.

#include "pressbench/css/css_properties.h"

#include <QByteArray>
#include <QString>

#include <vector>

class THtXMLNode;
class TDOCXDocument;

// The numbering ids in use: bit 1 as an abstract numbering id, bit 2 as a
// numbering id, for the ids 0 to Size; valid while the numbering part ends
// with the same child as when it was built.
class TDOCXNumberingIdIndex
{
public:
    bool Valid(const THtXMLNode* Root) const;
    void Build(THtXMLNode* Root);
    // The next free id of the kind (bit 1 or 2), marked as used.
    int Take(THtXMLNode* Root, int Bit, QStringView Tag, QStringView Attr);
    void Snapshot(THtXMLNode* Root);

    int Size = 0;
    int NextAbstractId = 0;
    int NextNumId = 1;

private:
    void Advance();

    std::vector<quint8> FUsed;
    const THtXMLNode* FRoot = nullptr;
    int FCount = 0;
    const THtXMLNode* FLast = nullptr;
    QString FLastKey;
};

// Appends "Default" content types for the picture extensions PartName ends
// with that the content types part lacks.
void AddImageContentTypes(THtXMLNode* ContentTypes, const QString& PartName);
// Adds a one-level numbering of that list style; answers its "w:num".
THtXMLNode* AddListNumbering(TDOCXDocument* Document, TListStyleType ListStyleType);
// Takes the paragraphs that are direct children of a table or of its rows
// out: those with content go before the table, the others are freed.
void MoveStrayTableParagraphs(THtXMLNode* Node);
