/*
 * Collects what is drawn on a page as a list of records and turns that list into SVG markup, or
 * gathers the text as plain text. Clips wait as pending until something is drawn under them, and
 * text waits in an open run until it is flushed; both steps append to the same record list, so
 * their order matters. WritePage comes last: it flushes the run, adds the annotations, then writes
 * definitions and records into separate builders for graphics and text. The characters of finished
 * records are added up along the way and checked against the size limit of the document.
 */
#include "pressbench/pdfreader/pdf_output.h"

#include "pressbench/dom/char_classes.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/link_safety.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_page.h"

#include <algorithm>
#include <cmath>

TPDFOutput::TPDFOutput(TPDFDocument* ADocument, TPDFPage* APage) : Document(ADocument), Page(APage)
{}

// The reference returned points into the Records vector, so it is valid only until the next record
// is added.
TPDFRec& TPDFOutput::AddRecord(quint8 Kind)
{
    if (CountsTowardLimit && Document && Document->SizeLimit > 0) {
        // Counts the records that came before the new one; the new one is still empty and is
        // counted by a later call. CountedRecords marks how far the sum has got, so a record is
        // not added twice.
        for (; CountedRecords < Records.size(); ++CountedRecords)
            CountedChars += RecordLength(Records[CountedRecords]);
        Document->CheckHTMLSize(CountedChars + Document->HTML.TotalLength());
    }
    Records.emplace_back();
    Records.back().Kind = Kind;
    return Records.back();
}

qsizetype TPDFOutput::RecordLength(const TPDFRec& Rec)
{
    switch (Rec.Kind) {
    // The extra 1 is the CR that WritePage puts after the record. Group records count as 0.
    case prkText: return Rec.Opening.size() + Rec.Content.size() + Rec.Closing.size() + 1;
    case prkPath:
    case prkImage: return Rec.Opening.size() + Rec.Content.size() + Rec.AttributeTail.size() + Rec.Closing.size() + 1;
    default: return 0;
    }
}

qsizetype TPDFOutput::UncountedLength() const
{
    // Nonzero only while the last record has not yet been taken into CountedChars.
    if (Records.empty() || CountedRecords >= Records.size())
        return 0;
    return RecordLength(Records.back());
}

void TPDFOutput::CheckSize(qint64 Extra)
{
    if (Document)
        Document->CheckHTMLSize(Document->HTML.TotalLength() + CountedChars + Extra);
}

int TPDFOutput::NextId()
{
    return Document ? Document->RunningNumber++ : 0;
}

void TPDFOutput::SetClip(const THtCustomPath& Path, bool EvenOdd)
{
    const QString Text = Path.AsString();
    // Setting the pending clip again is a no-op, so it opens no second group. The fill rule is
    // ignored for an empty path, which encloses nothing under either rule.
    if (Text == FPendingClip && FHasPendingClip && (Text.isEmpty() || EvenOdd == FPendingEvenOdd))
        return;
    // A different clip narrows the pending one instead of replacing it, so the earlier clip is
    // opened first and the new one will nest inside its group.
    if (FHasPendingClip)
        OpenPendingClip();
    ++GroupDepth;
    FHasPendingClip = true;
    FPendingClip = Text;
    FPendingEvenOdd = EvenOdd;
    FPendingIsRect = Path.IsRect();
    Path.GetBounds(FPendingBounds, nullptr);
}

void TPDFOutput::OpenPendingClip()
{
    if (!FHasPendingClip)
        return;
    // The open run was drawn under the previous clip. It has to be flushed before OpenClipIsRect
    // and OpenClipBounds change, because FlushTextRun tests the run against them.
    FlushTextRun();
    // The star keeps the two fill rules apart: the same outline used with both gets two clip
    // definitions.
    const QString Key = FPendingClip + (FPendingEvenOdd ? QStringLiteral("*") : QString());
    OpenClipIsRect = FPendingIsRect;
    OpenClipBounds = FPendingBounds;
    FHasPendingClip = false;
    const auto Found = FClipIndex.constFind(Key);
    int Number;
    if (Found != FClipIndex.constEnd()) {
        Number = FClips[*Found].Number;
        if (!Records.empty() && Records.back().Kind == prkGroupEnd) {
            // Re-entering the clip just left continues its group.
            int Nested = 0;
            // Walks back from the closing record to its own start, skipping inner groups by
            // counting their ends. With start 5, path, end in the list and clip 5 wanted again,
            // the end is removed and the first group simply goes on.
            for (auto i = qsizetype(Records.size()) - 2; i >= 0; --i) {
                const TPDFRec& Rec = Records[std::size_t(i)];
                if (Rec.Kind == prkGroupEnd)
                    ++Nested;
                else if (Rec.Kind == prkGroupStart) {
                    if (Nested-- > 0)
                        continue;
                    if (Rec.ClipNumber == Number) {
                        Records.pop_back();
                        // The removed record may already have been counted, and the mark must not
                        // point past the end of the list.
                        CountedRecords = std::min(CountedRecords, Records.size());
                        return;
                    }
                    break;
                }
            }
        }
    } else {
        Number = NextId();
        FClipIndex.insert(Key, FClips.size());
        FClips.push_back({FPendingClip, Number, FPendingEvenOdd});
    }
    TPDFRec& Rec = AddRecord(prkGroupStart);
    Rec.ClipNumber = Number;
    Rec.Content = QStringLiteral("<g clip-path=\"url(#cl") + QString::number(Number) + QStringLiteral(")\">");
    NextId();
}

void TPDFOutput::AddPath(const QString& Opening, const THtCustomPath& Path, bool Separate, const THtMatrixData* Matrix)
{
    OpenPendingClip();
    ScratchPath.Assign(Path);
    if (Matrix)
        ScratchPath.Transform(*Matrix);
    const QString Data = ScratchPath.AsString();
    TPDFRec* Last = nullptr;
    // Text records are passed over because they go to another builder and do not come between
    // paths in the output. A group start or end does stop the merge, so paths are not joined
    // across a clip boundary.
    for (auto It = Records.rbegin(); It != Records.rend(); ++It)
        if (It->Kind != prkText) {
            Last = &*It;
            break;
        }
    qsizetype Added;
    if (!Separate && Last && Last->Kind == prkPath && Last->Opening == Opening) {
        Last->Content += u' ';
        Last->Content += Data;
        Added = Data.size() + 1;
    } else {
        TPDFRec& Rec = AddRecord(prkPath);
        Rec.Opening = Opening;
        Rec.Content = Data;
        // The quote that closes the path data is kept apart from Content, so that later paths of
        // the same style can still be appended inside the attribute.
        Rec.AttributeTail = QStringLiteral("\"");
        Rec.Closing = QStringLiteral("/>");
        Added = RecordLength(Rec);
    }
    if (CountsTowardLimit && Document && Document->SizeLimit > 0)
        CheckSize(Added);
}

void TPDFOutput::SetLink(const TRectF& Rect, const QString& Href)
{
    // Reaches only the text records that exist at this moment, so a run must be flushed before it
    // can get a link. Where links overlap, the last one set wins.
    for (TPDFRec& Rec : Records)
        if (Rec.Kind == prkText && RectsOverlapF(Rec.Bounds, Rect))
            Rec.LinkTarget = Href;
}

TPDFArray* TPDFOutput::PageAnnotations()
{
    TPDFObject* Annots =
        Page && Page->PageDictionary ? Page->PageDictionary->FindValue(QStringLiteral("Annots")) : nullptr;
    if (!Annots)
        return nullptr;
    if (auto* Array = dynamic_cast<TPDFArray*>(Annots))
        return Array;
    ReportPDFPageDiagnostic(Document, Page, [Annots] {
        return QStringLiteral("/Annots is a %1, not an array: the annotations of the page are skipped")
            .arg(QString::fromLatin1(Annots->ClassName()));
    });
    return nullptr;
}

void TPDFOutput::WritePage()
{
    // The order counts: the last run must be a record before links are attached, and annotations
    // may add records, clips and gradients, so they come before the definitions are written.
    FlushTextRun();
    if (TPDFArray* Annots = PageAnnotations())
        WriteAnnotations(*Annots, Document->CurrentPageMatrix);
    if (!FClips.empty() || !GradientDefs.isEmpty()) {
        GraphicsMarkup.Add(u"<defs>");
        for (const TPDFClip& Clip : FClips) {
            GraphicsMarkup.Add(u"<clipPath id=\"cl").Add(Clip.Number).Add(u"\"><path d=\"").Add(Clip.Path);
            GraphicsMarkup.Add(Clip.EvenOdd ? u"\" clip-rule=\"evenodd\"/></clipPath>" : u"\"/></clipPath>");
        }
        GraphicsMarkup.Add(GradientDefs).Add(u"</defs>");
    }
    for (std::size_t i = 0; i < Records.size(); ++i) {
        const TPDFRec& Rec = Records[i];
        if (Rec.Kind == prkText) {
            QString Target;
            if (!Rec.LinkTarget.isEmpty())
                Target = SafeLinkTarget(Rec.LinkTarget);
            // When SafeLinkTarget returns nothing, the text is written without an anchor.
            if (!Target.isEmpty())
                TextMarkup.Add(u"<a href=\"").Add(Target).Add(u"\">");
            TextMarkup.Add(Rec.Opening).Add(Rec.Content).Add(Rec.Closing).Add(u"\r");
            if (!Target.isEmpty())
                TextMarkup.Add(u"</a>");
            continue;
        }
        // A group holding a single path is folded into that path as a clip-path attribute. The
        // three records are used up together: two are skipped here and one by the loop.
        if (Rec.Kind == prkGroupStart && i + 2 < Records.size() && Records[i + 1].Kind == prkPath
            && Records[i + 2].Kind == prkGroupEnd) {
            const TPDFRec& Path = Records[i + 1];
            GraphicsMarkup.Add(Path.Opening).Add(Path.Content).Add(Path.AttributeTail);
            GraphicsMarkup.Add(u" clip-path=\"url(#cl").Add(Rec.ClipNumber).Add(u")\"");
            GraphicsMarkup.Add(Path.Closing).Add(u"\r");
            i += 2;
            continue;
        }
        GraphicsMarkup.Add(Rec.Opening).Add(Rec.Content).Add(Rec.AttributeTail).Add(Rec.Closing).Add(u"\r");
    }
}

// ---- text runs

namespace {

QString Num(double Value, int Decimals)
{
    // NaN and infinity are written as 0, since SVG has no such numbers.
    return FloatToStrDec(Decimals, std::isfinite(Value) ? Value : 0);
}

}  // namespace

void TPDFOutput::FlushTextRun()
{
    if (RunText.isEmpty())
        return;
    RunOffsets.resize(std::size_t(RunText.size()) + 1, 0);
    QString Element = QStringLiteral("<text class=\"") + RunClass + u'"';
    const float V0 = std::max(std::abs(RunMatrix.M11()), std::abs(RunMatrix.M12()));
    // The cap at 1e6 comes before the integer conversion, which would be undefined for huge
    // values.
    int V = int(std::clamp<qint64>(qint64(std::nearbyint(std::isfinite(V0) ? std::min(V0, 1e6f) : 0)), 0, 11));
    if (V < 2)
        V = 1;
    // The larger the scale, the smaller the offset that still shows. At scale 5 offsets above 0.06
    // count and two decimals are written; at scale 1 the limit is 0.2 with one decimal.
    const double Threshold = V <= 2 ? 0.2 : V <= 10 ? 0.3 / V : 0.001;
    const int Decimals = V <= 2 ? 1 : V <= 10 ? 2 : 3;
    qsizetype Last = 0;
    // Finds the last offset worth writing. The smaller ones before it are written too, because dx
    // values belong to characters by position.
    for (qsizetype k = RunText.size() - 1; k >= 1; --k)
        if (std::abs(RunOffsets[std::size_t(k)]) > Threshold) {
            Last = k;
            break;
        }
    if (RunShift != 0) {
        // The shift is in run units, so it is moved along the baseline direction of the matrix. An
        // identity matrix must then be flagged as a translation, or its new offset could be
        // ignored.
        RunMatrix.Dx() += RunShift * RunMatrix.M11();
        RunMatrix.Dy() += RunShift * RunMatrix.M12();
        if (RunMatrix.Flags == mfIdentity)
            RunMatrix.Flags = mfTranslation;
        RunShift = 0;
    }
    double First = 0;
    if (RunTransformed) {
        Element += QStringLiteral(" transform=\"") + RunMatrix.AsString(false) + u'"';
    } else {
        Element += QStringLiteral(" y=\"") + Num(RunMatrix.Dy(), 1) + u'"';
        if (Last == 0)
            Element += QStringLiteral(" x=\"") + Num(RunMatrix.Dx(), 1) + u'"';
        else
            First = RunMatrix.Dx();
    }
    if (Last > 0) {
        Element += QStringLiteral(" dx=\"") + Num(First, 1);
        for (qsizetype j = 1; j <= Last; ++j)
            Element += u' ' + Num(RunOffsets[std::size_t(j)], Decimals);
        Element += u'"';
    }
    Element += u'>';
    if (RunText.contains(u'&') || RunText.contains(u'<') || RunText.contains(u'>')) {
        QString Escaped;
        EscapeHTMLText(RunText, -1, Escaped);
        Element += Escaped;
    } else
        Element += RunText;
    Element += QStringLiteral("</text>");
    // Estimated from the font size: with size 10 and a level baseline at y 100 the box runs from
    // 92 to 102.
    const TRectF Bounds{RunMatrix.Dx(), RunMatrix.Dy() - 0.8f * RunFontSize, LastEndX, LastEndY + 0.2f * RunFontSize};
    const bool Clipped = OpenClipIsRect && GroupDepth > 0;
    // Text is not written inside the clip groups, so a run wholly outside a rectangular clip is
    // dropped here. Other clip shapes are not tested.
    if (!Clipped || RectsOverlapF(Bounds, OpenClipBounds)) {
        TPDFRec& Rec = AddRecord(prkText);
        Rec.Bounds = Bounds;
        Rec.Content = Element;
    }
    RunText.clear();
    RunOffsets.clear();
    RunTransformed = false;
}

void TPDFOutput::EndPlainTextLine()
{
    // Removing a hyphen can leave PlainText shorter than PlainLineStart; the minimum keeps the
    // slice in range.
    const QStringView Line = QStringView(PlainText).sliced(std::min(PlainLineStart, PlainText.size()));
    if (std::any_of(Line.begin(), Line.end(), [](QChar C) { return CharBidiClass(C) == bdRTL; })) {
        // Without the left-to-right marks the conversion puts in front.
        QString Logical = VisualToLogicalText(Line.toString());
        Logical.remove(QChar(0x200E));
        PlainText.truncate(PlainLineStart);
        PlainText += Logical;
    }
    PlainLineStart = PlainText.size();
}

bool TPDFOutput::PlainTextEndsWithHyphen() const
{
    return !PlainText.isEmpty() && (PlainText.back() == u'-' || PlainText.back() == QChar(0x00AD));
}

void TPDFOutput::FlushPlainText()
{
    if (RunText.isEmpty())
        return;
    RunOffsets.resize(std::size_t(RunText.size()) + 1, 0);
    if (RunShift != 0) {
        RunMatrix.Dx() += RunShift * RunMatrix.M11();
        RunMatrix.Dy() += RunShift * RunMatrix.M12();
        RunShift = 0;
    }
    // A trailing hyphen or soft hyphen is taken as a word break and the parts are joined without a
    // blank: "exam-" followed by "ple" gives "example".
    if (PlainTextEndsWithHyphen())
        PlainText.chop(1);
    else if (SeparatorPending)
        PlainText += u' ';
    qsizetype Written = 0;
    for (qsizetype i = 2; i <= RunText.size(); ++i)
        if (std::abs(RunOffsets[std::size_t(i)]) > RunFontSize / 6) {
            PlainText += QStringView(RunText).mid(Written, i - Written);
            PlainText += u' ';
            Written = i;
        }
    PlainText += QStringView(RunText).mid(Written);
    RunText.clear();
    RunOffsets.clear();
    SeparatorPending = true;
}
