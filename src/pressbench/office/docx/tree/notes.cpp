// Footnotes and endnotes: a footnote's paragraphs become one inline element
// the page layout moves to the foot of the page; endnotes follow the body.

#include "pressbench/css/styled_node.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_numbering.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <QScopedValueRollback>

namespace {

// The relation is matched by the end of its Type, because the part before it differs between
// transitional and strict documents. Without such a relation the usual part name is returned,
// whether or not the package contains it.
QString NotesPartName(const TDOCXDocument& Doc, bool Endnote)
{
    const QStringView Kind = Endnote ? u"/endnotes" : u"/footnotes";
    if (const TOORelations* Relations = Doc.MainRelations.get())
        for (int i = 0, n = Relations->Count(); i < n; ++i)
            if (const THtXMLNode* Rel = Relations->Nodes(i); Rel->GetAttribute(u"Type").endsWith(Kind))
                return Relations->RelativetoAbsolute(Rel->GetAttribute(u"Target"));
    return Endnote ? QStringLiteral("word/endnotes.xml") : QStringLiteral("word/footnotes.xml");
}

QString EndnoteMarkText(const TDOCXDocument& Doc, int Number)
{
    // Word numbers endnotes i, ii, iii unless the settings say otherwise.
    int Format = lstLowerRoman;
    // A format outside lstDecimal to lstUpperRoman is ignored and lower Roman stays, so endnote 4
    // is then marked iv.
    if (const THtXMLNode* Fmt = Doc.SettingsPart ? Doc.SettingsPart->NodebyName(u"w:endnotePr/w:numFmt") : nullptr)
        if (const int Own = DocxNumberFormat(Fmt->GetAttribute(u"w:val")); Own >= lstDecimal && Own <= lstUpperRoman)
            Format = Own;
    return TStyledHTMLNode::CounterText(TListStyleType(Format), Number);
}

// The note's paragraphs as inline spans, a line break between two: the
// footnote area takes one inline element.
void WriteInlineParagraphs(TDOCXDocument& Doc, THtXMLNode* Note, TFastString& Out)
{
    bool First = true;
    for (int i = 0, n = Note->Count(); i < n; ++i) {
        // Only the note's direct paragraph children are written. Their content is rendered here
        // rather than through TDOCXPNode::AsHTML, which would open a block element and take part
        // in the body's lists.
        auto* P = dynamic_cast<TDOCXPNode*>(Note->Nodes(i));
        if (!P)
            continue;
        if (!First)
            Out.Add(QStringView(u"<br/>"));
        First = false;
        QString Class = QStringLiteral("docpara");
        if (const QString Id = P->StyleId(); !Id.isEmpty())
            Class += u' ' + Doc.StyleIndexer.MapName(DocxStyleClassName(Id));
        Out.Add(QStringView(u"<span"));
        DocxAttr(Out, u"class", Class);
        Out.Add(QStringView(u" style=\"margin:0;padding:0;border:none\">"));
        for (int k = 0, m = P->Count(); k < m; ++k)
            if (THtXMLNode* C = P->Nodes(k); C->Tag() != u"w:pPr")
                RenderDOCXNode(C, Out);
        Out.Add(QStringView(u"</span>"));
    }
}

// The note part's own relations, else those in force.
TOORelations* NoteRelationsOr(TDOCXDocument& Doc, bool Endnote)
{
    TOORelations* Own = Doc.NotesRelations(Endnote);
    return Own ? Own : Doc.CurrentRelations;
}

}  // namespace

// Loads the footnotes or endnotes part on first use and indexes its notes by id; later calls only
// look up the index. The index holds plain pointers into Part.Tree, so that tree has to outlive
// them. Null when the part or the id does not exist.
THtXMLNode* TDOCXDocument::FindNote(bool Endnote, const QString& Id)
{
    TNotesPart& Part = NotesParts[Endnote ? 1 : 0];
    if (!Part.Loaded) {
        // Set before anything can fail, so a missing part is looked for once and not again for
        // each reference.
        Part.Loaded = true;
        const QString Name = NotesPartName(*this, Endnote);
        if (!Package || Package->IndexOf(Name) < 0)
            return nullptr;
        Part.Tree = LoadXMLPart(Name, TDOCXNode::StaticClass(), this);
        // Nodes find their document through the root's TagObject, so this must be set before a
        // note is rendered.
        Part.Tree->TagObject = this;
        // For word/endnotes.xml this gives word/_rels/endnotes.xml.rels, with word/ as the base
        // folder of its targets.
        const qsizetype Slash = Name.lastIndexOf(u'/') + 1;
        const QString Rels = Name.left(Slash) + QStringLiteral("_rels/") + Name.mid(Slash) + QStringLiteral(".rels");
        if (Package->IndexOf(Rels) >= 0) {
            Part.Relations = LoadXMLPartAs<TOORelations>(Rels);
            Part.Relations->BaseFolder = Name.left(Slash);
        }
        const QStringView Tag = Endnote ? u"w:endnote" : u"w:footnote";
        for (int i = 0, n = Part.Tree->Count(); i < n; ++i)
            if (THtXMLNode* Note = Part.Tree->Nodes(i); Note->Tag() == Tag && Note->HasAttribute(u"w:id"))
                Part.Notes.insert(Note->GetAttribute(u"w:id"), Note);
    }
    return Part.Notes.value(Id, nullptr);
}

// Writes the notes in the order their references were met, so it has to run after the body has
// been rendered.
void TDOCXDocument::WriteEndnotes(TFastString& Out)
{
    if (Endnotes.empty())
        return;
    Out.Add(QStringView(u"<div class=\"docendnotes\"><hr style=\"width:33%;margin-left:0;text-align:left\"/>"));
    TDOCXListStory Story(this);
    for (const auto& [Note, Mark] : Endnotes) {
        // The note part's relations resolve its links and pictures.
        const QScopedValueRollback Relations(CurrentRelations, NoteRelationsOr(*this, true));
        // While this is set, a reference inside a note writes nothing. That also keeps Endnotes
        // from growing while the loop iterates over it.
        const QScopedValueRollback Writing(WritingNote, true);
        // Read by TDOCXEndnoteMarkNode when the note's own mark is rendered, so it must be set
        // before the children.
        EndnoteMark = Mark;
        for (int i = 0, n = Note->Count(); i < n; ++i)
            RenderDOCXNode(Note->Nodes(i), Out);
    }
    // Closed before the div ends, so whatever closing writes stays inside it.
    Story.Close(Out);
    Out.Add(QStringView(u"</div>"));
    EndnoteMark.clear();
}

// An endnote reference writes its mark at once and queues the note with that mark for
// WriteEndnotes; a footnote's content is written on the spot.
void TDOCXNoteReferenceNode::AsHTML(TFastString& AOut)
{
    TDOCXDocument* Doc = Document();
    // Notes belong to the body: none inside a note or a running header.
    if (!Doc || Doc->WritingNote || !Doc->PartsInProgress.isEmpty())
        return;
    const bool Endnote = IsEndnote();
    THtXMLNode* Note = Doc->FindNote(Endnote, GetAttribute(u"w:id"));
    if (!Note)
        return;
    if (Endnote) {
        // The number is the queue's length plus one, so it must be taken before the note is added:
        // with two notes queued, the new one gets 3, by default iii.
        const QString Mark = EndnoteMarkText(*Doc, int(Doc->Endnotes.size()) + 1);
        Doc->Endnotes.emplace_back(Note, Mark);
        AOut.Add(DocxEscaped(Mark));
        return;
    }
    AOut.Add(QStringView(u"<span style=\"float:footnote\">"));
    {
        // The rollbacks restore the body's relations and the flag at the end of this scope, on an
        // exception too, so text after the note resolves its links against the body again.
        const QScopedValueRollback Relations(Doc->CurrentRelations, NoteRelationsOr(*Doc, false));
        const QScopedValueRollback Writing(Doc->WritingNote, true);
        WriteInlineParagraphs(*Doc, Note, AOut);
    }
    AOut.Add(QStringView(u"</span>"));
}

// Repeats the mark its reference showed. Outside WriteEndnotes the mark is empty and nothing is
// written.
void TDOCXEndnoteMarkNode::AsHTML(TFastString& AOut)
{
    if (const TDOCXDocument* Doc = Document())
        AOut.Add(DocxEscaped(Doc->EndnoteMark));
}
