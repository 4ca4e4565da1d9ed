// The annotations of a page: link targets for the text under Link
// annotations, the rich text of FreeText annotations, the form fields of
// Widget annotations, and the normal appearance of every other annotation a
// viewer shows (stamps, ink, signatures, choice fields).

#include "platform/codepage/windows_code_pages.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/pdfreader/pdf_diagnostics.h"
#include "pressbench/pdfreader/pdf_document_html.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_output.h"
#include "pressbench/pdfreader/pdf_page.h"
#include "pressbench/pdfreader/pdf_processor.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// Takes the page from an explicit destination, an array that begins with the page's dictionary.
// Any other form gives null, and the caller then tries the action or sets no link.
TPDFDictionary* FirstPage(TPDFObject* Dest)
{
    auto* Array = dynamic_cast<TPDFArray*>(Dest);
    if (!Array || Array->Count() < 1)
        return nullptr;
    return dynamic_cast<TPDFDictionary*>(Array->GetItem(0));
}

// For text between tags; AttributeEscaped serves the name attribute.
QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLEntities(Text, -1, Result);
    return Result;
}

QString AttributeEscaped(const QString& Text)
{
    QString Result;
    EscapeHTMLText(Text, -1, Result);
    return Result;
}

// The bytes of a string entry, decrypted when the reader left them
// encrypted.
QByteArray AnnotStringBytes(TPDFDictionary& Dict, const QString& Key)
{
    TPDFObject* Value = Dict.FindValue(Key);
    if (!Value)
        return QByteArray();
    QByteArray Bytes = Value->AsBytes();
    // Only a hex string object that carries a nonzero Number is decrypted here, with that number
    // and its generation. Other values are returned as they were read.
    if (auto* Hex = dynamic_cast<TPDFHexString*>(Value);
        Hex && Hex->Number != 0 && Hex->Document && Hex->Document->IsEncrypted())
        Hex->Document->DecryptString(Bytes, Hex->Number, Hex->Generation);
    return Bytes;
}

// The four numbers of /Rect; false when it has fewer.
bool AnnotRect(TPDFDictionary& Dict, double (&R)[4])
{
    auto* Rect = dynamic_cast<TPDFArray*>(Dict.FindValue(QStringLiteral("Rect")));
    if (!Rect || Rect->Count() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        TPDFObject* V = Rect->GetItem(i);
        if (!V)
            return false;
        // NaN and infinity become 0, so callers can compare and scale without further tests. The
        // corners stay in the order the file gives, and callers sort them.
        R[i] = std::isfinite(V->AsNumber()) ? V->AsNumber() : 0;
    }
    return true;
}

// Annotations with no appearance of their own on the page.
bool HasNoAppearance(const QString& Subtype)
{
    return Subtype == u"Link" || Subtype == u"Popup";
}

bool IsHiddenAnnot(TPDFDictionary& Dict)
{
    auto* F = dynamic_cast<TPDFNumberObject*>(Dict.FindValue(QStringLiteral("F")));
    // A missing, fractional, negative or too large value counts as no flags, which leaves the
    // annotation visible. NaN fails the first comparison. The range is tested before the cast,
    // which is undefined for a double that does not fit.
    if (!F || F->Value != std::trunc(F->Value) || F->Value < 0 || F->Value > 2147483647)
        return false;
    const qint64 Flags = qint64(F->Value);
    // In PDF, 2 is the Hidden flag and 32 is NoView. /F 4 stays visible, while 36 (32 + 4) is
    // hidden.
    return (Flags & 2) || (Flags & 32);
}

// The field dictionary that gives a widget its entry Key: the widget's own,
// else the nearest field above it. A widget of a field with several
// appearances carries none of the field's type, value or style itself.
TPDFDictionary* FieldHolding(TPDFDictionary& Widget, const QString& Key)
{
    constexpr int MaxFieldDepth = 32;  // also ends a Parent loop
    TPDFDictionary* Field = &Widget;
    // Depth 0 is the widget itself. The result is the dictionary and not the value, so that a
    // caller can read the entry through AnnotStringBytes, which needs its owner. A Parent that is
    // missing or no dictionary ends the walk with null.
    for (int Depth = 0; Field && Depth < MaxFieldDepth; ++Depth) {
        if (Field->FindValue(Key))
            return Field;
        Field = dynamic_cast<TPDFDictionary*>(Field->FindValue(QStringLiteral("Parent")));
    }
    return nullptr;
}

// The text of a field's string entry Key; empty when no field gives one.
QString FieldText(TPDFDictionary& Widget, const QString& Key)
{
    TPDFDictionary* Field = FieldHolding(Widget, Key);
    return Field ? TPDFOutput::TextFromBytes(AnnotStringBytes(*Field, Key)) : QString();
}

// A text field or button shown as a control: true, with its value or
// caption in Text; false for any other annotation.
bool WidgetControlText(TPDFDictionary& Dict, QString& Text, bool& Button)
{
    if (Dict.GetString(QStringLiteral("Subtype")) != u"Widget")
        return false;
    TPDFDictionary* TypeField = FieldHolding(Dict, QStringLiteral("FT"));
    const QString FT = TypeField ? TypeField->GetString(QStringLiteral("FT")) : QString();
    Button = FT == u"Btn";
    if (Button) {
        // The caption is looked up in the widget alone, not in the fields above it. Without one
        // Text stays as the caller passed it, and the annotation is still a button.
        if (auto* MK = dynamic_cast<TPDFDictionary*>(Dict.FindValue(QStringLiteral("MK"))))
            if (MK->FindValue(QStringLiteral("CA")))
                Text = TPDFOutput::TextFromBytes(AnnotStringBytes(*MK, QStringLiteral("CA")));
        return true;
    }
    // A widget with no type anywhere up its chain is treated as a text field; only a known other
    // type, such as choice or signature, is refused.
    if (!FT.isEmpty() && FT != u"Tx")
        return false;
    Text = FieldText(Dict, QStringLiteral("V"));
    return true;
}

}  // namespace

// A byte order mark selects UTF-8 or UTF-16 and is cut off before decoding; bytes without a mark
// are read as code page 1252. UTF text with an invalid sequence comes back empty, not partly
// decoded.
QString TPDFOutput::TextFromBytes(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return QString();
    QString Text;
    auto Decode = [&Text](QStringConverter::Encoding Encoding, QByteArrayView Data) {
        // The whole string is passed in one call, so no state has to be carried to a next one.
        QStringDecoder Decoder(Encoding, QStringConverter::Flag::Stateless);
        Text = Decoder.decode(Data);
        if (Decoder.hasError())
            Text.clear();
    };
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        Decode(QStringConverter::Utf8, QByteArrayView(Bytes).sliced(3));
    else if (Bytes.startsWith("\xFF\xFE"))
        Decode(QStringConverter::Utf16LE, QByteArrayView(Bytes).sliced(2));
    else if (Bytes.startsWith("\xFE\xFF"))
        Decode(QStringConverter::Utf16BE, QByteArrayView(Bytes).sliced(2));
    else
        Text = CodePageToUnicode(1252, Bytes);
    // A NUL has no place in HTML text; a space keeps the words around it apart.
    Text.replace(QChar(0), u' ');
    return Text;
}

void TPDFOutput::WriteAnnotations(TPDFArray& Annots, const THtMatrixData& PageMatrix)
{
    for (int i = 0; i < Annots.Count(); ++i) {
        // The try stands inside the loop, so a broken annotation costs only itself and the
        // following ones are still written.
        try {
            if (Document->TextOnly)
                WriteAnnotationText(Annots.GetItem(i));
            else
                WriteAnnotation(Annots.GetItem(i), i, PageMatrix);
        } catch (const std::exception& Error) {
            // Fatal exceptions must end the reading and are not turned into a diagnostic.
            if (IsFatalPDFException(Error))
                throw;
            ReportPDFPageDiagnostic(Document, Page, [i, &Error] {
                return QStringLiteral("annotation %1 is skipped: %2").arg(i).arg(PDFExceptionText(Error));
            });
        }
    }
}

// Brings the rectangle into page output coordinates, then branches on the subtype. Links mark an
// area, rich text and form controls become HTML records, and the rest is drawn from its appearance
// stream. DrawAppearance gets the untransformed R, because it applies PageMatrix itself.
void TPDFOutput::WriteAnnotation(TPDFObject* Item, int Index, const THtMatrixData& PageMatrix)
{
    auto* Dict = dynamic_cast<TPDFDictionary*>(Item);
    if (!Dict)
        return;
    const QString Subtype = Dict->GetString(QStringLiteral("Subtype"));
    double R[4];
    if (!AnnotRect(*Dict, R)) {
        if (Subtype == u"Link" || Subtype == u"FreeText" || Subtype == u"Widget")
            ReportPDFPageDiagnostic(Document, Page, [Index] {
                return QStringLiteral("annotation %1 has no /Rect of four elements: skipped").arg(Index);
            });
        return;
    }
    // /Rect may name any two opposite corners, so they are sorted first: [200 700 100 650] becomes
    // 100, 650, 200, 700.
    const TRectF Box = PageMatrix.TransformRect(TRectF{float(std::min(R[0], R[2])), float(std::min(R[1], R[3])),
                                                       float(std::max(R[0], R[2])), float(std::max(R[1], R[3]))});
    if (Subtype == u"Link") {
        QString Target;
        // /Dest goes before the action /A, which is consulted only when /Dest yields no page.
        if (TPDFDictionary* Dest = FirstPage(Dict->FindValue(QStringLiteral("Dest")))) {
            // The page dictionary's Generation is the number in the anchor: 3 gives #pdfpage3.
            Target = QStringLiteral("#pdfpage") + QString::number(Dest->Generation);
        } else if (auto* A = dynamic_cast<TPDFDictionary*>(Dict->FindValue(QStringLiteral("A")))) {
            // A /URI key decides alone: if its text is empty, /D is not tried and no link is set.
            if (A->HasKey(QStringLiteral("URI")))
                Target = TextFromBytes(AnnotStringBytes(*A, QStringLiteral("URI")));
            else if (TPDFDictionary* D = FirstPage(A->FindValue(QStringLiteral("D"))))
                Target = QStringLiteral("#pdfpage") + QString::number(D->Generation);
        }
        if (!Target.isEmpty())
            SetLink(Box, Target);
        return;
    }
    if (HasNoAppearance(Subtype))
        return;
    if (Subtype == u"FreeText") {
        const QString RC = Dict->GetString(QStringLiteral("RC"));
        if (RC.isEmpty()) {
            DrawAppearance(*Dict, R, PageMatrix);
            return;
        }
        // The text starts 30% of the box height before Box.Top: with Top 100 and Bottom 120 that
        // is 100 - 0.3 * 20 = 94. An empty result writes nothing and does not fall back to the
        // appearance.
        const QString Html = RichTextToHTML(RC, Box.Left, Box.Top - 0.3 * (Box.Bottom - Box.Top));
        if (!Html.isEmpty())
            AddRecord(prkText).Content = Html;
        return;
    }
    if (Subtype != u"Widget") {
        DrawAppearance(*Dict, R, PageMatrix);
        return;
    }
    if (Document->FormFieldHook) {
        QString Html;
        // The hook is asked before the hidden flags are tested, so it gets hidden fields too. When
        // it returns true its Html is the whole output, even if empty; false leads on to the
        // handling below.
        if (Document->FormFieldHook(Document, Dict, Box, Html, PageMatrix)) {
            AddRecord(prkText).Content = Html;
            return;
        }
    }
    // DrawAppearance makes this test itself, but the controls written below do not pass through
    // it.
    if (IsHiddenAnnot(*Dict))
        return;
    QString Text;
    bool Button = false;
    if (!WidgetControlText(*Dict, Text, Button)) {
        // Choice and signature fields have no control here: they show
        // what their appearance shows.
        DrawAppearance(*Dict, R, PageMatrix);
        return;
    }
    const QString Name = FieldText(*Dict, QStringLiteral("T"));
    // The style may come from a field above the widget. Without a /DA anywhere on the chain the
    // control gets its position only.
    TPDFDictionary* StyleField = FieldHolding(*Dict, QStringLiteral("DA"));
    const QString Style = StyleField ? FormFieldStyle(AnnotStringBytes(*StyleField, QStringLiteral("DA"))) : QString();
    const QString Left = FloatToStrDec(2, Box.Left), Top = FloatToStrDec(2, Box.Top);
    const QString Width = QString::number(std::lround(Box.Right - Box.Left));
    // All five values go into one arg call, which replaces the markers in a single pass. In
    // chained calls a field name such as "rate%2" would have its own %2 replaced by the next
    // value.
    const QString Position =
        QStringLiteral(" name=\"%1\" style=\"margin:0;position:absolute;left:%2px;top:%3px;width:%4px;%5\"")
            .arg(AttributeEscaped(Name), Left, Top, Width, Style);
    if (Button) {
        AddRecord(prkText).Content = QStringLiteral("<button class=\"pdfformfield\"") + Position + u'>' + Escaped(Text)
                                     + QStringLiteral("</button>");
        return;
    }
    // An input is written even when empty, since it can still be filled in; the plain paragraph is
    // written only when it has text.
    if (Document->FormInputs) {
        AddRecord(prkText).Content = QStringLiteral("<input type=\"text\" class=\"pdfformfield\"") + Position
                                     + QStringLiteral(" value=\"") + EscapeFormValue(Text) + QStringLiteral("\"/>");
    } else if (!Text.isEmpty()) {
        AddRecord(prkText).Content =
            QStringLiteral("<p class=\"pdfformfield\"") + Position + u'>' + Escaped(Text) + QStringLiteral("</p>");
    }
}

// The counterpart of WriteAnnotation for text-only reading: control values go straight to
// PlainText. The rectangle is required but not used for placement, so an annotation without one is
// left out here as on the page.
void TPDFOutput::WriteAnnotationText(TPDFObject* Item)
{
    auto* Dict = dynamic_cast<TPDFDictionary*>(Item);
    double R[4];
    if (!Dict || HasNoAppearance(Dict->GetString(QStringLiteral("Subtype"))) || IsHiddenAnnot(*Dict)
        || !AnnotRect(*Dict, R))
        return;  // a hidden field shows neither its value nor its appearance
    QString Control;
    bool Button = false;
    if (!WidgetControlText(*Dict, Control, Button)) {
        // Plain text has no positions, so the identity stands in for the page matrix.
        DrawAppearance(*Dict, R, THtMatrixData());
        return;
    }
    // As in the page: the field's value or the button's caption.
    if (!Control.isEmpty()) {
        // The separator goes between entries only, so the text never starts with one.
        if (!PlainText.isEmpty())
            PlainText += u'\r';
        PlainText += Control;
    }
}

// Draws the normal appearance so that its bounding box, after the form's matrix, exactly fills R.
// Hidden annotations and those without a usable form or box draw nothing.
void TPDFOutput::DrawAppearance(TPDFDictionary& Annot, const double (&R)[4], const THtMatrixData& PageMatrix)
{
    if (IsHiddenAnnot(Annot))
        return;
    auto* AP = dynamic_cast<TPDFDictionary*>(Annot.FindValue(QStringLiteral("AP")));
    if (!AP)
        return;
    TPDFObject* Normal = AP->FindValue(QStringLiteral("N"));
    auto* Form = dynamic_cast<TPDFStreamObject*>(Normal);
    // /N is either the form itself or a dictionary of forms by state, from which /AS picks one.
    // With no /AS or no such state Form stays null, and the test of BBox below returns.
    if (auto* States = dynamic_cast<TPDFDictionary*>(Normal); States && !Form) {
        const QString State = Annot.GetString(QStringLiteral("AS"));
        if (!State.isEmpty())
            Form = dynamic_cast<TPDFStreamObject*>(States->FindValue(State));
    }
    auto* BBox = Form ? dynamic_cast<TPDFArray*>(Form->Dictionary->FindValue(QStringLiteral("BBox"))) : nullptr;
    double B[4];
    if (!BBox || BBox->Count() < 4)
        return;
    for (int i = 0; i < 4; ++i) {
        TPDFObject* V = BBox->GetItem(i);
        B[i] = V && std::isfinite(V->AsNumber()) ? V->AsNumber() : 0;
    }
    // The box after the form's own matrix is fitted into the rectangle; the
    // form's matrix itself is applied when the form is drawn.
    THtMatrixData FormMatrix;
    if (auto* M = dynamic_cast<TPDFArray*>(Form->Dictionary->FindValue(QStringLiteral("Matrix")));
        M && M->Count() >= 6) {
        FormMatrix = M->AsMatrix();
        FormMatrix.UpdateFlags();
    }
    // Sorted, then transformed, as the matrix can turn the box: 0 0 100 20 under [0 1 -1 0 0 0]
    // spans -20..0 across and 0..100 up.
    const TRectF Box = FormMatrix.TransformRect(TRectF{float(std::min(B[0], B[2])), float(std::min(B[1], B[3])),
                                                       float(std::max(B[0], B[2])), float(std::max(B[1], B[3]))});
    const double BoxWidth = double(Box.Right) - Box.Left, BoxHeight = double(Box.Bottom) - Box.Top;
    // Written as negations so that NaN also returns; the sizes are divisors below.
    if (!(BoxWidth > 1e-6) || !(BoxHeight > 1e-6))
        return;
    const double ScaleX = (std::max(R[0], R[2]) - std::min(R[0], R[2])) / BoxWidth;
    const double ScaleY = (std::max(R[1], R[3]) - std::min(R[1], R[3])) / BoxHeight;
    THtMatrixData Fit;
    // The offset moves the scaled box onto the lower corner of R. For a box of -20..0 and R of
    // 100..140 the scale is 2 and the offset 100 + 40 = 140, so -20 lands on 100 and 0 on 140.
    Fit.Init(float(ScaleX), 0, 0, float(ScaleY), float(std::min(R[0], R[2]) - ScaleX * Box.Left),
             float(std::min(R[1], R[3]) - ScaleY * Box.Top));
    THtMatrixData Matrix = PageMatrix;
    // Fit leads into the space of R, which PageMatrix then maps to the output, as WriteAnnotation
    // does for its Box.
    Matrix.Multiply(Fit);
    // A box barely wider than 1e-6 passes the test above and can give enormous scale factors.
    ClampPDFMatrix(Matrix);
    // The processor gets no content of its own; it supplies the state, resources and output for
    // DrawForm.
    TPDFProcessor Processor(QByteArray(), this, Page ? Page->GetResources() : nullptr, Page, Document);
    Processor.State->CTM = Matrix;
    Processor.DrawForm(*Form);
    // Text still pending from this appearance is written out before the next annotation adds its
    // records.
    if (!Document->TextOnly)
        FlushTextRun();
}

// A /DA is a piece of content stream such as "0 g /F1 12 Tf", so it is run like one and the style
// is read from the final graphics state.
QString TPDFOutput::FormFieldStyle(const QByteArray& DA)
{
    // A separate output takes whatever the string might draw, which keeps it off this page.
    TPDFOutput Nested(Document, Page);
    TPDFProcessor Processor(DA, &Nested, Page ? Page->GetResources() : nullptr, Page, Document);
    try {
        Processor.Run(THtMatrixData());
    } catch (const std::exception& Error) {
        if (IsFatalPDFException(Error))
            throw;
        ReportPDFPageDiagnostic(Document, Page, [&Error] {
            return QStringLiteral("the /DA of a form field is no content stream (%1): its style is what was read "
                                  "before the failure")
                .arg(PDFExceptionText(Error));
        });
    }
    const QString Color = ARGBToHexColor(Processor.State->FillColorInSpace());
    // In a /DA a font size of 0 asks for automatic sizing, so no font-size is written.
    if (Processor.State->FontSize == 0)
        return QStringLiteral("color:%1;").arg(Color);
    // Points to CSS pixels, 96 to 72: a size of 12 becomes about 16px.
    return QStringLiteral("font-size:%1px;color:%2;").arg(FloatToStrDec(2, Processor.State->FontSize * 1.3333), Color);
}
