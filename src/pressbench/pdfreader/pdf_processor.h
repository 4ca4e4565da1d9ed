#pragma once
// Runs one PDF content stream (a page, a form, a pattern cell) into the
// page's TPDFOutput: the operator table, the loops of the HTML and the
// plain-text modes, and the handlers of the graphics operators. External
// objects, inline images and shadings are in pdf_xobjects.cpp, the text
// state in pdf_text_operators.cpp.

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/pdfreader/pdf_cmaps.h"
#include "pressbench/pdfreader/pdf_state.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TPDFDictionary;
class TPDFDocument;
class TPDFObject;
class TPDFOutput;
class TPDFPage;
class TPDFStreamObject;
class TPDFProcessor;

using TPDFOperatorHandler = void (*)(TPDFProcessor&);

// Operands and transform terms beyond this are damage; they are clamped so
// that the page's coordinates stay finite.
inline constexpr double MaxPDFCoordinate = 1e7;
void ClampPDFMatrix(THtMatrixData& M);

// Adds one operator to the process-wide table (keyed by PDFKeywordCode).
void RegisterPDFOperator(const char* Name, TPDFOperatorHandler Handler);
// Fills the table once; every processor calls it.
void EnsurePDFOperatorTable();
// The operators of the table (built on first use).
int PDFOperatorCount();

class TPDFProcessor
{
public:
    TPDFProcessor(const QByteArray& Content, TPDFOutput* AOutput, TPDFDictionary* AResources, TPDFPage* APage,
                  TPDFDocument* ADocument);
    ~TPDFProcessor();
    TPDFProcessor(const TPDFProcessor&) = delete;
    TPDFProcessor& operator=(const TPDFProcessor&) = delete;

    // An operator outside the table is skipped with its operands; outside
    // BX .. EX it is reported to the page diagnostic hook.
    void Run(const THtMatrixData& InitialCTM);

    // Operands, counted back from the operator: -1 the last.
    int OperandCount() const { return Tokenizer.TokenCount - 1; }
    double Number(int Offset);
    QString Name(int Offset);
    TPDFToken* Operand(int Offset);
    QString OperatorText();

    // Handlers shared with other parts of the reader.
    void SaveState();
    void RestoreState();
    void SaveTextState();
    void PaintPath(bool Fill, bool Stroke, bool Close, bool EvenOdd, bool Separate);
    void StrokePath(bool Close);
    void SetClip(bool EvenOdd);
    bool IsPathVisible() const;
    void FillWithPattern();
    // A two-stop linear gradient over Path (under Matrix when given).
    void AxialShading(TPDFDictionary& Shading, const THtCustomPath& Path, const THtMatrixData* Matrix);
    quint32 StrokeColorFromOperands();
    quint32 FillColorFromOperands();
    QString SpaceByName(const QString& SpaceName, bool Fill);
    void ApplyExtGState();
    void SetDash();
    QString StrokeAttributes() const;
    float StrokeWidth() const;

    // pdf_xobjects.cpp
    void DoXObject();
    // A form (or a pattern cell) in a nested processor; refused when it is
    // already being painted or the nesting is too deep.
    void DrawForm(TPDFStreamObject& Form);
    void InlineImage();
    void SkipInlineImage();
    void PaintShading();

    // pdf_text_operators.cpp
    void TextOperator(quint32 Code);
    void SetFont();
    // Tj, TJ, ' and ": the operands from FirstOperand on.
    void ShowText(int FirstOperand);
    // BDC (with a property list) and BMC; EMC.
    void BeginMarkedContent(bool WithProperties);
    void EndMarkedContent();

    bool ImagesEnabled() const;
    TPDFDictionary* ResourceDictionary(const QString& Category);
    TPDFObject* Resource(const QString& Category, const QString& Key);

    TPDFStateStack StateStack;
    std::unique_ptr<TPDFState> State;
    TPDFTokenizer Tokenizer;
    TPDFDocument* Document;
    TPDFPage* Page;
    TPDFDictionary* Resources;
    TPDFDictionary* FontResources = nullptr;
    TPDFOutput* Output;
    THtCustomPath CurrentPath;
    THtCustomPath ClipPath;  // device space
    QString FontResourceName;
    int MarkedContentDepth = 0;
    int CompatibilityDepth = 0;
    float Type3GlyphWidth = 0;
    bool StyleChanged = true;
    bool PatternCell = false;
    // The glyph buffer of the text-showing operator being run.
    TPDFTextRun Glyphs;
    // The open ActualText section: its marked-content depth (-1 none), its
    // text, and whether it was written.
    int ActualTextDepth = -1;
    QString ActualText;
    bool ActualTextEmitted = false;
    bool AfterActualText = false;

private:
    void RunHTML();
    void RunText();
    bool CountOperator();
    // True, with the page's budget spent and the cut reported, once the
    // page's HTML has passed its limit.
    bool PageOutputFull();
    void TextLineBreak();
    // Text mode: the new line origin is on another baseline than the pen,
    // or far right of it.
    bool LeavesTheLine() const;
    void AppendGlyphs(bool TextMode);
    static bool IsWordGap(const TPDFOutput& Out);
    void WriteWordSpace(const THtMatrixData& M, double Scale, double Position, bool SplitAllowed);
    void ShowType3Glyphs(bool WriteText);
    void ShowActualText(bool TextMode);
    bool FindActualText(QString& Text);
    // The advance of the glyph buffer in text space, without the scaling.
    double GlyphAdvance() const;
    QString RunClassFor(double Scale) const;

    int FIgnoredSaves = 0;
};

// A PDF text string (UTF-16 or UTF-8 after a byte-order mark, else
// PDFDocEncoding) with NUL as a space and non-characters as U+FFFD.
QString PDFTextStringToUnicode(const QByteArray& Bytes);
// Non-empty text of white space and invisible format characters only.
bool IsPDFBlankText(QStringView Text);

// The end colours of a shading function in a colour space.
class TPDFColorSpace;
void ShadingFunctionColors(TPDFObject* Function, const TPDFColorSpace& Space, quint32& StartColor, quint32& EndColor);
