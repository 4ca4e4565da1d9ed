/*
 * Keeps the formatting of nested RTF groups and turns runs of text into paragraphs of HTML. Text
 * collects in Pending, and FlushText writes it as a span in the character style State has at that
 * moment, so pending text must be flushed before that style changes. The destination in force
 * takes new paragraphs through AddPara, while OpenPara merely points at the one being filled.
 * EndParagraph hands State over to the finished paragraph and goes on with a copy. BeginGroupState
 * pushes State together with its destination, and EndGroupState brings both back.
 */
#include "pressbench/textformats/rtf/rtf_state.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/base/list_numbering.h"
#include "pressbench/textformats/rtf/rtf_document.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

namespace {

const char16_t* const BorderNames[4] = {u"border-top", u"border-right", u"border-bottom", u"border-left"};

}  // namespace

void RTFBordersToCSS(const TRTFBorder& Border, TCSSStyleSet& Style)
{
    for (int Side = 0; Side < 4; ++Side) {
        if (Border.Width[Side] <= 0)
            continue;
        // Colour 0 counts as not given and becomes opaque black: width 2 with colour 0 on side 1
        // gives a solid black border-right of 2px.
        const quint32 Color = Border.Color[Side] ? Border.Color[Side] : 0xFF000000u;
        Style.SetValue(QString::fromUtf16(BorderNames[Side]), QStringLiteral("solid ") + ARGBToHexColor(Color) + u' '
                                                                  + QString::number(Border.Width[Side])
                                                                  + QStringLiteral("px"));
    }
}

void AssignRTFBorders(TRTFBorder& Target, const TRTFBorder& Source)
{
    Target = Source;
}

void ClearRTFBorderWidths(TRTFBorder& Border)
{
    for (int& W : Border.Width)
        W = 0;
}

quint32 RTFBorderColor(const TRTFBorder& Border, int Side)
{
    return Side >= 0 && Side < 4 ? Border.Color[Side] : 0;
}

// LastRow and ParagraphReset are not carried over; they start false in a fresh state, so one
// paragraph's mark does not spread to the next.
void TRTFState::Assign(const TRTFState& Other)
{
    Destination = Other.Destination;
    ParaStyle = Other.ParaStyle;
    CharStyle = Other.CharStyle;
    CodePage = Other.CodePage;
    InTable = Other.InTable;
    CellEnd = Other.CellEnd;
    RowEnd = Other.RowEnd;
    ListOverride = Other.ListOverride;
    ListLevel = Other.ListLevel;
    UnicodeSkip = Other.UnicodeSkip;
    LineSpacing = Other.LineSpacing;
    LineMultiple = Other.LineMultiple;
}

QString TRTFPara::ListStyleType() const
{
    // Both kinds use -1 for none, so the larger one is the one that is set: -1 and 0 give 0.
    return WordNumberFormatToCss(qMax(ListNumberFormat, OldStyleListKind));
}

TRTFPara* RTFParaAt(const TRTFParaList& List, int Index)
{
    return Index >= 0 && Index < int(List.size()) ? List[std::size_t(Index)].get() : nullptr;
}

void TRTFDestination::AddText(const QString& Text)
{
    Processor->Pending += Text;
}

void TRTFDestination::AddMarkup(const QString& Html)
{
    // Pending text stands before the markup in the document, so it has to be written first.
    Processor->FlushText();
    if (!Processor->TextOnly() && !Processor->InsideRawTag)
        Processor->CurrentPara()->Text += Html;
}

void TRTFDestination::EndGroup()
{
    if (Processor->GroupName == u"field" && Processor->HyperlinkOpen && !Processor->TextOnly()) {
        // The link text may still be pending; flushed later it would land behind the closing tag.
        Processor->FlushText();
        Processor->CurrentPara()->Text += QStringLiteral("</a>");
        Processor->HyperlinkOpen = false;
    }
}

void TRTFDestination::AddPara(std::unique_ptr<TRTFPara> Para)
{
    Paras.push_back(std::move(Para));
}

void TRTFInfoDestination::EndGroup()
{
    TRTFDestination::EndGroup();
    const QString& Name = Processor->GroupName;
    if (Name == u"title")
        Processor->Document->Title = Buffer;
    else if (Name == u"author")
        Processor->Document->Author = Buffer;
    else if (Name == u"keywords")
        Processor->Document->Keywords = Buffer;
    if (!Processor->GroupNames.empty() && Processor->GroupNames.back() == u"info")
        Buffer.clear();
}

void TRTFHTMLDestination::AddText(const QString& Text)
{
    Processor->FlushText();
    Processor->CurrentPara()->Text += Text;
    // Text between the pieces of a split tag is an attribute value.
    const qsizetype Open = Text.lastIndexOf(u'<');
    const qsizetype Close = Text.lastIndexOf(u'>');
    // A piece such as <a href=" has its last < after its last >, so the tag is still open; a later
    // "> closes it. Text with neither sign leaves the flag alone.
    if (Open > Close)
        Processor->InsideRawTag = true;
    else if (Close >= 0)
        Processor->InsideRawTag = false;
}

void TRTFHTMLDestination::AddPara(std::unique_ptr<TRTFPara> Para)
{
    Para->Raw = true;
    Processor->Main->AddPara(std::move(Para));
}

void TRTFProcessor::FlushText()
{
    if (Pending.isEmpty())
        return;
    if (TextOnly()) {
        CurrentPara()->Text += Pending;
        Pending.clear();
        return;
    }
    // A span inside an attribute value would break the tag, so the value is only escaped.
    if (InsideRawTag) {
        QString Value;
        EscapeHTMLText(Pending, -1, Value);
        CurrentPara()->Text += Value;
        Pending.clear();
        return;
    }
    const double Height = RunLineHeight();
    // A copy, so the line height added below stays with this span and does not reach State.
    TCSSStyleSet SpanStyle = State->CharStyle;
    TRTFPara* Para = CurrentPara();
    if (Height > 0) {
        // The paragraph keeps its smallest run height: runs of 14 and 12 leave 12.
        if (Para->LineHeight == 0 || Para->LineHeight > Height)
            Para->LineHeight = Height;
        SpanStyle.SetValue(QStringLiteral("line-height"), FormatPt(Height));
    }
    QString Escaped;
    EscapeHTMLEntities(Pending, -1, Escaped);
    Para->Text += QStringLiteral("<span ") + SpanStyle.AsStyleAttribute() + u'>' + Escaped + QStringLiteral("</span>");
    Pending.clear();
}

TRTFPara* TRTFProcessor::CurrentPara()
{
    return OpenPara ? OpenPara : NewParagraph();
}

TRTFPara* TRTFProcessor::NewParagraph()
{
    // The \pard mark stays for the paragraph opened after it; ending that
    // paragraph consumes it.
    if (OpenPara)
        EndParagraph();
    auto Para = std::make_unique<TRTFPara>();
    OpenPara = Para.get();
    // Only ownership moves to the destination, so OpenPara stays valid.
    Destination->AddPara(std::move(Para));
    return OpenPara;
}

void TRTFProcessor::EndParagraph()
{
    FlushText();
    double Height = 0;
    if (OpenPara) {
        Height = OpenPara->LineHeight;
        OpenPara->LineHeight = 0;
    }
    const int Rule = RTFLineSpacingRule(State->LineSpacing, State->LineMultiple);
    if (Rule == 2 || Rule == 3) {
        if (Height == 0)
            Height = RunLineHeight();
        // Must be set before State is handed to the paragraph below; the next paragraph inherits
        // it through the copy.
        if (Height > 0)
            State->ParaStyle.SetValue(QStringLiteral("line-height"), FormatPt(Height));
    }
    if (!OpenPara)
        return;
    TRTFPara* Para = OpenPara;
    Para->ListNumberFormat = -1;
    Para->OldStyleListKind = PendingListKind;
    State->ParagraphReset = ParagraphResetMark;
    Para->LastRow = State->LastRow;
    // Browsers collapse an empty paragraph, so a blank line outside tables needs a space to keep
    // its height.
    if (Para->Text.isEmpty() && !State->InTable && !TextOnly())
        Para->Text = QStringLiteral("&nbsp;");
    Para->State = std::move(State);
    State = std::make_unique<TRTFState>();
    State->Assign(*Para->State);
    // Assign copies the end marks too; left set, they would end a cell or row again at the next
    // paragraph.
    State->CellEnd = false;
    State->RowEnd = false;
    OpenPara = nullptr;
    ParagraphResetMark = false;
}

void TRTFProcessor::BeginGroupState()
{
    State->Destination = Destination;
    // The copy has to be made before Push, which moves State away and leaves it null.
    auto Copy = std::make_unique<TRTFState>();
    Copy->Assign(*State);
    Stack.Push(State);
    State = std::move(Copy);
}

void TRTFProcessor::EndGroupState()
{
    if (Stack.Count() == 0)
        return;
    // Text typed in the inner style must not take on the outer one. With equal styles it stays
    // pending and can share a span with what follows.
    if (!Pending.isEmpty() && State->CharStyle.AsString() != Stack.Top()->CharStyle.AsString())
        FlushText();
    // The document group's end closes a last paragraph without \par with
    // its own formatting, not with the state from outside the document.
    if (Stack.Count() == 1 && (OpenPara || !Pending.isEmpty()))
        EndParagraph();
    Destination->EndGroup();
    Stack.Pop(State);
    // Destination is still the inner one here, so pending text lands there and not in the outer
    // destination. EndParagraph may replace State, but the copy keeps the Destination read below.
    if (Destination != State->Destination)
        EndParagraph();
    TRTFDestination* Left = Destination;
    Destination = State->Destination;
    // The tokenizer holds its own skip count, which has to follow the group.
    Tokenizer.UnicodeSkip = State->UnicodeSkip;
    auto* ShapeLeft = dynamic_cast<TRTFShapeDestination*>(Left);
    if (ShapeLeft && ShapeLeft->RestorePending && Left != Destination)
        RestoreParagraphContext(*ShapeLeft);
}
