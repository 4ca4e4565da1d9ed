#pragma once
// DOCX documents: the WordprocessingML package is loaded part by part (each
// part cleaned of tracked deletions), its styles, numbering and page set-up
// become one CSS text, and the body renders into HTML through the DOCX
// element tree, whose nodes call back here for styles, numbering,
// relationships, measures and the running state of the body writer (open
// field, open comment, current section and relationships, list stack).

#include "pressbench/css/css_style_set.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/oo_document.h"
#include "pressbench/office/docx/docx_package_services.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class TDOCXNumbering;
class TStyledHTMLNode;
struct THtmlImportData;

// A part known to the package writer: loaded (kind 0) or created (kind 1);
// a removed part is marked and left out when the package is written.
struct THtFileCatalogItem
{
    QString Name;
    THtXMLNode* Node = nullptr;  // not owned
    QByteArray Bytes;            // a created binary part (a picture)
    int Kind = 0;
    bool Removed = false;
};

struct TDOCXListStackItem
{
    TDOCXNumbering* Numbering = nullptr;
    int Level = 0;
};

class TDOCXDocument : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TDOCXDocument)

public:
    static constexpr bool TextOnlySupport = true;

    TDOCXDocument();
    ~TDOCXDocument() override;

    std::unique_ptr<THtXMLNode> CommentsPart;
    std::unique_ptr<THtXMLNode> NumberingPart;
    std::unique_ptr<THtXMLNode> CorePropertiesPart;
    std::unique_ptr<THtXMLNode> ContentTypesPart;

    int PagesHint = 0;
    int ParagraphCounter = 0;
    std::vector<THtXMLNode*> Sections;
    // Numbering id (the "w:numId" text) to its numbering, in creation order.
    std::vector<std::pair<QString, std::unique_ptr<TDOCXNumbering>>> Numberings;
    QHash<QString, int> StyleIndex;
    std::map<QString, std::unique_ptr<THtFileCatalogItem>> PartCatalog;
    TStyleIndexer StyleIndexer;
    QString CSSText;
    std::vector<TDOCXListStackItem> ListStack;
    int IdCounter = 0;
    TDOCXNumberingIdIndex NumberingIds;

    // Page set-up of the first section (px).
    float PageMargins[4] = {0, 0, 0, 0};  // left, top, right, bottom
    float HeaderDistance = 0;
    float FooterDistance = 0;
    TCSSStyleSet DefaultParaStyle;
    THtXMLNode* DefaultTableStyle = nullptr;
    THtXMLNode* DefaultParagraphStyle = nullptr;

    // State of the body writer.
    THtXMLNode* CurrentField = nullptr;  // the "begin" field node of the open field
    QString CommentText;
    THtXMLNode* CurrentSection = nullptr;
    int SectionCount = 0;
    TOORelations* CurrentRelations = nullptr;
    float PageWidth = 0;
    float PageHeight = 0;
    float MarginLeft = 0;
    float MarginTop = 0;
    float MarginRight = 0;
    float MarginBottom = 0;
    bool NegativeRightIndent = false;
    int SectionCounter = 0;           // paragraphs with section properties rendered
    bool SectionColumnsOpen = false;  // the block of the section's columns is open
    QSet<QString> PartsInProgress;    // header and footer parts being rendered
    // A footnote or endnote part, loaded when a reference first needs it.
    struct TNotesPart
    {
        std::unique_ptr<THtXMLNode> Tree;
        std::unique_ptr<TOORelations> Relations;
        QHash<QString, THtXMLNode*> Notes;  // by "w:id"
        bool Loaded = false;
    };
    TNotesPart NotesParts[2];  // footnotes, endnotes
    bool WritingNote = false;
    // Referenced endnotes in order, with their marks, written after the body.
    std::vector<std::pair<THtXMLNode*, QString>> Endnotes;
    QString EndnoteMark;  // of the endnote being written
    // The VML drawings' caches, made on first use.
    std::shared_ptr<void> VmlState;

    void Parse() override;
    int PartCount() override { return 0; }
    TOfficeObject* GetPart(int) override { return this; }
    bool FixedLayout() override { return false; }
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;
    void GetStyles(QString& CSS) override { CSS = CSSText; }
    // In text-only mode the buffer holds the plain text itself.
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    // Loads, cleans tracked deletions and registers the part in the catalog.
    std::unique_ptr<THtXMLNode> LoadXMLPart(const QString& FileName, THtNodeClass NodeClass = nullptr,
                                            void* TagObject = nullptr) override;
    virtual void BuildDocumentCSS();

    THtXMLNode* FindStyle(const QString& StyleId);
    // Run property Tag as Word resolves it for a run: its own properties,
    // its character style, its paragraph's style (or the default one), each
    // style with the styles it is based on, then the document's defaults;
    // null when none sets it.
    const THtXMLNode* ResolvedRunProperty(QStringView Tag, const THtXMLNode* RunProps, const QString& RunStyleId,
                                          const QString& ParaStyleId);
    TDOCXNumbering* GetNumbering(const QString& NumId);
    void PushListStack(TDOCXNumbering* Numbering, int Level);
    // Raises EListError "Pop from empty DOCX list stack" on an empty stack.
    TDOCXListStackItem PopListStack();
    // Pops the innermost open list and writes its end tag.
    void CloseList(TFastString& AOut);
    // Closes every open list, innermost first.
    void CloseAllLists(TFastString& AOut);
    int NextId() { return ++IdCounter; }
    THtFileCatalogItem* AddCatalogItem(const QString& Name, THtXMLNode* Node, int Kind);
    // Marks a part as removed from the package; unknown names are added.
    void FlagPartRemoved(const QString& Name);
    void AddCSS(const QString& Rule);
    QString ResolveRelationTarget(const QString& RelId) const;
    // The part name; Bytes filled when images are embedded or for metafiles.
    QString ReadRelationPart(const QString& RelId, QByteArray& Bytes);
    int PageHeightPixels() const;
    int PageWidthPixels() const;
    // The note with that id of the footnote or the endnote part; null when
    // the part or the note is missing.
    THtXMLNode* FindNote(bool Endnote, const QString& Id);
    TOORelations* NotesRelations(bool Endnote) { return NotesParts[Endnote ? 1 : 0].Relations.get(); }
    void WriteEndnotes(TFastString& Out);
    void AddTocEntry(THtXMLNode* Paragraph);
    void MathToMathML(const THtXMLNode* Node, QString& Html);
    // The VML preview picture of Pict ("w:pict", "w:object"); nothing for a
    // text-box control.
    void WriteVmlImage(const THtXMLNode* Pict, TFastString& Out);
    bool IsActiveXTextBox(const THtXMLNode* Pict);

    // Styles and property CSS.
    void StyleToCSS(THtXMLNode* StyleNode);
    void DefaultParagraphCSS();
    static QString CellMarginsToCss(const THtXMLNode* Node);
    QString PropertiesToCSS(const THtXMLNode* PropNode) const;
    static QString BordersToCss(const THtXMLNode* Node);
    static QString BorderToCss(const THtXMLNode* Border);

    // Package services of the writer side.
    void AddImageContentTypes(const QString& PartName);

    // The HTML import (docx_html_import.cpp): a laid-out HTML tree into the
    // body, through the element tree's import walk.
    virtual void ImportHTML(TStyledHTMLNode* Root);
    virtual void AddHTMLNode(THtXMLNode* Parent, TStyledHTMLNode* Node, THtmlImportData& Data, int NumId);
    // Raises EHtOfficeException when the main part has no body.
    THtXMLNode* BodyNode() const;
    void SetPageWidth(int Pixels);
    void SetPageHeight(int Pixels);
    // W and H arrive as the layout size; NatW and NatH are the picture's own.
    void PictureSize(TStyledHTMLNode* Node, double NatW, int& H, int& W, double NatH);
    void SvgPictureSize(TStyledHTMLNode* Node, int& W, int& H);
    // The relationship id every run of a link with block content is wrapped
    // in while its children are written; empty otherwise.
    QString LinkRelId;

private:
    void ParseTextOnly();
    void ExtractPartText(const QString& PartName);
    void ReadCoreProperties();
    void ReadPagesHint();
    void AddEmbeddedFonts();
    const THtXMLNode* SectionForPage() const;
    struct TVmlPictureOptions
    {
        QString MetafileText;
        QString ImgStyle;  // the img element's style attribute and its blank
    };
    // False when the shape has no picture.
    bool WriteVmlPicture(const THtXMLNode* Pict, const TVmlPictureOptions& Options, TFastString& Out);
    // The src attribute of a picture part (data URI or image path), then Close.
    void WriteImageSource(const QString& Name, const QByteArray& Bytes, QStringView Close, TFastString& Out);
};

// While it lives, the document's list stack is that of a story of its own
// (a header, a footer, a text box): the lists open around the story are
// neither closed inside it nor continued by its paragraphs. Close ends
// the story's own lists, before its markup closes. Without a document it
// does nothing.
class TDOCXListStory
{
public:
    explicit TDOCXListStory(TDOCXDocument* ADoc) : FDoc(ADoc)
    {
        if (FDoc)
            FOuter.swap(FDoc->ListStack);
    }
    ~TDOCXListStory()
    {
        if (FDoc)
            FDoc->ListStack.swap(FOuter);
    }
    TDOCXListStory(const TDOCXListStory&) = delete;
    TDOCXListStory& operator=(const TDOCXListStory&) = delete;
    void Close(TFastString& AOut)
    {
        if (FDoc)
            FDoc->CloseAllLists(AOut);
    }

private:
    TDOCXDocument* FDoc;
    std::vector<TDOCXListStackItem> FOuter;
};

// The CSS class of a style id: "s_" and the id, blanks as "_", other
// characters outside letters, digits, "-" and "_" as "_" and their hex code.
QString DocxStyleClassName(const QString& StyleId);
// Undoes the obfuscation of an embedded font: the first 32 bytes (fewer in
// a shorter font) XORed with the GUID key's bytes from the last one back;
// false when the key is no GUID.
bool DocxDeobfuscateFont(QByteArray& Bytes, const QString& FontKey);
// Whether the settings ask for different odd and even page headers.
bool DocxEvenAndOddHeaders(const TDOCXDocument* Document);
// The run text of a "w:r": CR LF for a "w:t/w:br", else its first "w:t".
QString DOCXRunText(const THtXMLNode* Run);

using TDOCXConverterInt = TOfficeConverterInt<TDOCXDocument>;
