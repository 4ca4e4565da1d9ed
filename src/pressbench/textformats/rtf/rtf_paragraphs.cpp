// Paragraph formatting, breaks, document margins and line spacing.

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/word/word_sections.h"
#include "pressbench/textformats/rtf/rtf_document.h"
#include "pressbench/textformats/rtf/rtf_processor.h"

#include <QSet>

namespace {

// Line height as a multiple of the font size, for fonts without usable metrics.
constexpr double DefaultLineFactor = 1.15;

int TwipsPx(qint64 Param)
{
    return TwipsToPixels(double(ClampTwips400000(Param)));
}

}  // namespace

// Returns paragraph properties to their defaults but leaves character formatting alone.
void TRTFProcessor::ResetParagraph()
{
    State->ParaStyle.Clear();
    State->LineSpacing = 0;
    State->LineMultiple = 0;
    // The first reset after a row definition keeps the table flag, since the cell text follows it.
    // The mark is used up here, so the next reset leaves the table.
    if (!RowDefinitionInProgress)
        State->InTable = false;
    RowDefinitionInProgress = false;
    State->ListOverride = -1;
    State->ListLevel = 0;
    ClearRTFBorderWidths(State->Border);
    SetCodePage(DocumentCodePage);
    ParagraphResetMark = true;
    PendingListKind = -1;
}

void TRTFProcessor::EndParagraphWord()
{
    // A paragraph word with nothing before it still opens a paragraph, which keeps empty lines. In
    // the raw HTML destination the paragraph is not ended.
    if (!OpenPara)
        NewParagraph();
    if (Destination != RawHTML.get())
        EndParagraph();
}

void TRTFProcessor::SetAlignment()
{
    // The second letter of the word decides; anything but c, j or l means right.
    const QChar c = Tokenizer.Token.Text.at(1);
    State->ParaStyle.SetValue(QStringLiteral("text-align"), c == u'c'   ? QStringLiteral("center")
                                                            : c == u'j' ? QStringLiteral("justify")
                                                            : c == u'l' ? QStringLiteral("left")
                                                                        : QStringLiteral("right"));
}

void TRTFProcessor::SetSpacing()
{
    const QString& W = Tokenizer.Token.Text;
    const QString Name = W == u"sa"   ? QStringLiteral("margin-bottom")
                         : W == u"sb" ? QStringLiteral("margin-top")
                                      : QStringLiteral("margin-left");
    State->ParaStyle.SetValue(Name, QString::number(TwipsPx(Tokenizer.Token.Param)) + QStringLiteral("px"));
}

void TRTFProcessor::AddTabStop()
{
    const QString V = QString::number(TwipsPx(Tokenizer.Token.Param)) + QStringLiteral("px");
    const QString Old = State->ParaStyle.GetValue(u"tab-stops");
    const QStringList Stops = Old.split(u' ', Qt::SkipEmptyParts);
    // Stops are compared after conversion, so two twip values that come to the same pixel count as
    // one.
    if (QSet<QString>(Stops.begin(), Stops.end()).contains(V))
        return;
    // The first stop gets a leading blank, which the split above ignores by skipping empty parts.
    State->ParaStyle.SetValue(QStringLiteral("tab-stops"), Old + u' ' + V);
}

void TRTFProcessor::PageBreak()
{
    State->ParaStyle.SetValue(QStringLiteral("page-break-after"), QStringLiteral("always"));
}

void TRTFProcessor::PageBreakBefore()
{
    State->ParaStyle.SetValue(QStringLiteral("page-break-before"), QStringLiteral("always"));
}

void TRTFProcessor::LineBreak()
{
    // Text read so far has to be written before the break, or it would end up behind it.
    FlushText();
    Destination->AddMarkup(QStringLiteral("<br>"));
}

void TRTFProcessor::Tab()
{
    FlushText();
    // Plain text and an unfinished tag take the bare character; a span would corrupt either.
    if (TextOnly() || InsideRawTag)
        CurrentPara()->Text += u'\t';
    else
        CurrentPara()->Text += QStringLiteral("<span style=\"font-family: Arial\">\t</span>");
}

void TRTFProcessor::SetDocumentMargin()
{
    // The last letter names the side. The value replaces the default that Convert set before
    // processing.
    const QChar c = Tokenizer.Token.Text.back();
    const int V = TwipsPx(Tokenizer.Token.Param);
    if (c == u'l')
        Document->MarginLeft = V;
    else if (c == u'r')
        Document->MarginRight = V;
    else if (c == u't')
        Document->MarginTop = V;
    else
        Document->MarginBottom = V;
}

QString TRTFProcessor::CurrentFontName() const
{
    const auto It = Fonts.find(CurrentFont);
    return It == Fonts.end() ? QString() : It->second.Name;
}

// Gives the height of a single line in points, falling back to the fixed factor when the family is
// empty or its metrics are missing or out of proportion.
double TRTFProcessor::FontLineHeight(const QString& Family, double SizePt)
{
    if (Family.isEmpty())
        return SizePt * DefaultLineFactor;
    const TWordLeadFontMetrics& M = GetLeadFontMetrics(FontMetrics, Family);
    if (!M.Valid || M.UnitsPerEm <= 0)
        return SizePt * DefaultLineFactor;
    // Windows ascent and descent that together exceed two ems are not used. With 2048 units per em
    // that means a sum above 4096.
    if (2.0 * M.UnitsPerEm < double(M.WinAscent) + double(M.WinDescent)) {
        const int Sum = M.TypoAscender + M.TypoDescender;
        // The typographic values must pass a similar test: a positive sum which, with the line
        // gap, stays within two ems.
        if (Sum <= 0 || 2 * M.UnitsPerEm < Sum + M.TypoLineGap)
            return SizePt * DefaultLineFactor;
        // Changed in a copy, since M only refers to the metrics that were looked up.
        TWordLeadFontMetrics Typo = M;
        Typo.WinAscent = quint32(M.TypoAscender);
        Typo.WinDescent = quint32(M.TypoDescender);
        Typo.ExtraLeading = M.TypoLineGap;
        return WordLineHeightPt(Typo, SizePt);
    }
    return WordLineHeightPt(M, SizePt);
}

void TRTFProcessor::ApplyLineSpacing()
{
    const int Rule = RTFLineSpacingRule(State->LineSpacing, State->LineMultiple);
    if (Rule == 0) {
        State->ParaStyle.SetValue(QStringLiteral("line-height"), QStringLiteral("normal"));
        return;
    }
    // The paragraph is measured at 11 points, the size RunLineHeight also assumes for a run
    // without its own.
    const double X = FontLineHeight(CurrentFontName(), 11);
    State->ParaStyle.SetValue(QStringLiteral("line-height"), FormatPt(RTFLineHeightPt(Rule, State->LineSpacing, X)));
}

void TRTFProcessor::SetLineSpacing()
{
    State->LineSpacing = int(ClampTwips400000(Tokenizer.Token.Param));
    ApplyLineSpacing();
}

void TRTFProcessor::SetLineMultiple()
{
    State->LineMultiple = int(ClampTwips400000(Tokenizer.Token.Param));
    int Index = 0;
    // The rule depends on both values. If the spacing came first, its height was worked out with
    // the old multiple and must be redone; otherwise the multiple is just stored.
    if (State->ParaStyle.Find(u"line-height", Index))
        ApplyLineSpacing();
}

// Gives a run its own line height from its font and size. Zero means none: in text-only mode,
// under rules other than 2 and 3, and for a size that is unreadable or above 1638.
double TRTFProcessor::RunLineHeight()
{
    if (TextOnly())
        return 0;
    const int Rule = RTFLineSpacingRule(State->LineSpacing, State->LineMultiple);
    if (Rule != 2 && Rule != 3)
        return 0;
    double Size = 11;
    const QString SizeText = State->CharStyle.GetValue(u"font-size");
    if (!SizeText.isEmpty()) {
        bool Ok = SizeText.endsWith(u"pt");
        // Reads back the form FontSize writes: 12.5pt gives 12.5.
        Size = Ok ? SizeText.chopped(2).toDouble(&Ok) : 0;
        if (!Ok || Size > 1638)
            return 0;
    }
    QString Family = State->CharStyle.GetValue(u"font-family");
    // FontWord stores the family in single quotes, which must go before the metrics lookup.
    if (Family.size() >= 2 && Family.startsWith(u'\'') && Family.endsWith(u'\''))
        Family = Family.mid(1, Family.size() - 2);
    if (Family.isEmpty())
        Family = CurrentFontName();
    return RTFLineHeightPt(Rule, State->LineSpacing, FontLineHeight(Family, Size));
}
