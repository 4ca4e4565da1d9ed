#pragma once
// The box-tree dump of a laid-out document, as htlayout prints it and as the
// stored browser references hold it: one row per box, tab-separated
// "page depth kind x y width height text". An element row has its tag as
// kind and the border box of GetBoundingClientRect; after it come its own
// flow's lines as "#line" rows (the bounds of the ink-carrying text on the
// line and its text, white space collapsed) and then its child elements.
// Elements that make no box (head content, display: none, text nodes,
// "br", "wbr") are left out.

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/elements/tables/table_registration.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"
#include "style_test_document.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

struct TBoxDumpRow
{
    int Page = 0;
    int Depth = 0;
    QString Kind;
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    QString Text;

    bool IsLine() const { return Kind == u"#line"; }
};

// Runs of white space become one space, the ends are trimmed and soft
// hyphens dropped, so texts compare however the engines keep their spaces.
inline QString NormalizedDumpText(const QString& Text)
{
    QString Out;
    bool PendingSpace = false;
    for (const QChar C : Text) {
        if (C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\f') {
            PendingSpace = !Out.isEmpty();
            continue;
        }
        if (C == QChar(0x00AD))
            continue;
        if (PendingSpace)
            Out += u' ';
        PendingSpace = false;
        Out += C;
    }
    return Out;
}

namespace box_dump_detail {

struct TLineRows
{
    QString Text;
    TRectF Ink;
    bool HasInk = false;
};

inline bool MakesNoBox(const TElement& E)
{
    if (dynamic_cast<const TTextElement*>(&E) || E.Tag().isEmpty() || E.Tag().startsWith(u'!') || E.Tag() == u"head")
        return true;
    const TElementStyle* S = E.Style();
    return S && S->Display() == dsNone;
}

inline bool IsBlank(const QString& Text)
{
    return NormalizedDumpText(Text).isEmpty();
}

// The lines of Flow that carry text, in line order.
inline void AppendFlowLines(TFlow& Flow, int Depth, std::vector<TBoxDumpRow>& Rows)
{
    std::map<qint32, TLineRows> Lines;
    int Walked = 0;
    for (THtLineBlock* B = Flow.FirstBlock; B && Walked < LineBlockWalkLimit; B = B->NextBlock(), ++Walked) {
        if (!B->IsText() || B->Flags.Has(trfHidden) || B->Count <= 0)
            continue;
        TLineRows& Line = Lines[B->Line];
        const QString Text = B->Text();
        Line.Text += Text;
        if (IsBlank(Text))
            continue;
        const TRectF R = B->RealRect();
        if (!Line.HasInk)
            Line.Ink = R;
        Line.Ink = {std::min(Line.Ink.Left, R.Left), std::min(Line.Ink.Top, R.Top), std::max(Line.Ink.Right, R.Right),
                    std::max(Line.Ink.Bottom, R.Bottom)};
        Line.HasInk = true;
    }
    for (const auto& [Index, Line] : Lines) {
        if (!Line.HasInk)
            continue;
        Rows.push_back({0, Depth, QStringLiteral("#line"), Line.Ink.Left, Line.Ink.Top, Line.Ink.Right - Line.Ink.Left,
                        Line.Ink.Bottom - Line.Ink.Top, NormalizedDumpText(Line.Text)});
    }
}

inline void AppendElement(TElement& E, int Depth, std::vector<TBoxDumpRow>& Rows)
{
    if (MakesNoBox(E))
        return;
    const TRectF R = E.GetBoundingClientRect();
    Rows.push_back({0, Depth, E.Tag().toLower(), R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, QString()});
    if (E.SelfFlow)
        AppendFlowLines(*E.SelfFlow, Depth + 1, Rows);
    for (int i = 0; i < E.Count(); ++i)
        if (TElement* Child = E.ChildElement(i))
            AppendElement(*Child, Depth + 1, Rows);
}

}  // namespace box_dump_detail

// The rows of the continuous layout of Doc, from its root element down.
inline std::vector<TBoxDumpRow> DumpBoxTree(THtDocument& Doc)
{
    std::vector<TBoxDumpRow> Rows;
    box_dump_detail::AppendElement(Doc, 0, Rows);
    return Rows;
}

inline QString FormatBoxDump(const std::vector<TBoxDumpRow>& Rows)
{
    QString Out;
    for (const TBoxDumpRow& Row : Rows)
        Out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                   .arg(Row.Page)
                   .arg(Row.Depth)
                   .arg(Row.Kind)
                   .arg(Row.X, 0, 'f', 2)
                   .arg(Row.Y, 0, 'f', 2)
                   .arg(Row.Width, 0, 'f', 2)
                   .arg(Row.Height, 0, 'f', 2)
                   .arg(Row.Text);
    return Out;
}

// The rows of a dump; throws std::invalid_argument on a malformed row.
inline std::vector<TBoxDumpRow> ParseBoxDump(const QString& Dump)
{
    std::vector<TBoxDumpRow> Rows;
    for (const QString& Line : Dump.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList Fields = Line.split(u'\t');
        if (Fields.size() != 8)
            throw std::invalid_argument("dump row without 8 fields: " + Line.toStdString());
        bool Ok = true;
        TBoxDumpRow Row;
        const auto Number = [&Ok](const QString& Field) {
            bool FieldOk = false;
            const double Value = Field.toDouble(&FieldOk);
            Ok = Ok && FieldOk;
            return Value;
        };
        Row.Page = int(Number(Fields[0]));
        Row.Depth = int(Number(Fields[1]));
        Row.Kind = Fields[2];
        Row.X = Number(Fields[3]);
        Row.Y = Number(Fields[4]);
        Row.Width = Number(Fields[5]);
        Row.Height = Number(Fields[6]);
        Row.Text = Fields[7];
        if (!Ok || Row.Kind.isEmpty())
            throw std::invalid_argument("malformed dump row: " + Line.toStdString());
        Rows.push_back(Row);
    }
    return Rows;
}

// The units a laid-out file needs, started as the program starts them: the
// default canvas (pictures record on a canvas that measures with it), the
// layout, then the table classes.
inline void StartDumpUnits()
{
    InitCanvasGP();
    StartStyleUnits();
    RegisterTableClasses();
}

// The file FileName loaded into a document with a measuring canvas and laid
// out continuously for a Width by Height viewport.
inline std::unique_ptr<THtDocument> LaidOutHtmlFile(const QString& FileName, int Width, int Height)
{
    StartDumpUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    Doc->SharedStyles = false;
    Doc->LoadfromFile(FileName);
    Doc->CalcSize(Width, Height);
    return Doc;
}
