// The content processor: operators to SVG paths, colours, clipping, dashes,
// blend modes, the operator table and its guards.

#include "pdf_page_support.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A page of 150 x 75 pixels (page matrix: scale 4/3, y flipped).
QString Svg(const QByteArray& Content, const QByteArray& Resources = "<< >>")
{
    return OnePageSVG(Content, Resources);
}

int Count(const QString& Text, const QString& Part)
{
    return int(Text.count(Part));
}

}  // namespace

TEST(PdfContentProcessor, OperatorCases)
{
    const QByteArray GS = "<< /ExtGState << /T << /ca 0 >> /M << /BM /Multiply >> /A << /BM [/Multiply] >> >> >>";
    const struct
    {
        const char* Content;
        const char* Expected;  // a part the SVG holds
        const char* Absent;    // a part it must not hold
    } Cases[] = {
        {"0 0 10 10 re f", "<path fill=\"#000000\" d=\"M", nullptr},
        {"/T gs 0 0 10 10 re f 0 0 5 5 re S", "class=\"", "fill="},
        {"0.5 g 0 0 10 10 re f", "fill=\"#808080\"", nullptr},
        {"1 1 1 rg /M gs 0 0 10 10 re f", nullptr, "<path"},
        {"/A gs 1 1 1 rg 0 0 10 10 re f", "fill=\"#ffffff\"", "mix-blend-mode"},
        {"0 0 10 10 re B*", "fill-rule=\"evenodd\" ", nullptr},
        {"1 0 0 RG 1 0 0 rg 0 0 10 10 re b", "fill=\"#ff0000\" d=", "stroke="},
        {"1 0 0 RG 0 0 1 rg 0 0 10 10 re b", "stroke=", nullptr},
        {"0 0 10 10 re W n 50 50 10 10 re f", nullptr, "M66"},
        {"BX foo 1 2 bar EX 0 0 1 1 re f", "<path", nullptr},
        {"1 2 MP /P DP /Ri ri ActualText Lang 0 0 1 1 re f", "<path", nullptr},
        {"/X gs /Nothing Do /S sh 0 0 1 1 re f", "<path", nullptr},
    };
    for (const auto& C : Cases) {
        const QString Out = Svg(C.Content, GS);
        if (C.Expected) {
            EXPECT_TRUE(Out.contains(QString::fromLatin1(C.Expected))) << C.Content << "\n" << Out.toStdString();
        }
        if (C.Absent) {
            EXPECT_FALSE(Out.contains(QString::fromLatin1(C.Absent))) << C.Content << "\n" << Out.toStdString();
        }
    }
}

TEST(PdfContentProcessor, GrayOperatorsRoundDifferently)
{
    TOnePage Page;
    Page.Content = "0.5 g 0.5 G";
    const auto Doc = LoadPdf(Page.Build());
    TPDFOutput Output(Doc.get(), Doc->GetPage(0));
    TPDFProcessor P(Page.Content, &Output, nullptr, Doc->GetPage(0), Doc.get());
    P.Run(THtMatrixData());
    EXPECT_EQ(P.State->FillColor, 0xFF808080u);
    EXPECT_EQ(P.State->StrokeColor, 0xFF7F7F7Fu);
}

TEST(PdfContentProcessor, DashKinds)
{
    const struct
    {
        const char* Content;
        int Kind;
    } Cases[] = {{"[ ] 0 d", 0}, {"[3] 0 d", 1}, {"[2 2] 0 d", 1}, {"[3 1] 0 d", 3}};
    TPDFDocument Doc;
    for (const auto& C : Cases) {
        TPDFProcessor P(C.Content, nullptr, nullptr, nullptr, &Doc);
        P.Run(THtMatrixData());
        EXPECT_EQ(P.State->DashKind, C.Kind) << C.Content;
    }
}

TEST(PdfContentProcessor, UnknownOperatorIsSkippedAndReportedOutsideCompatibility)
{
    static QStringList Messages;
    const struct
    {
        const char* Content;
        int Reports;
    } Cases[] = {{"0 0 5 5 re f 1 2 Foo 0 0 7 7 re f", 1}, {"0 0 5 5 re f BX 1 Foo EX 0 0 7 7 re f", 0}};
    for (const auto& C : Cases) {
        Messages.clear();
        SetPDFPageDiagnosticHook([](const QString& Text) { Messages.append(Text); });
        const QString Out = Svg(C.Content);
        SetPDFPageDiagnosticHook(nullptr);
        // The rectangles before and after the operator are both drawn.
        EXPECT_TRUE(Out.contains(u"v-6.6667"_s) && Out.contains(u"v-9.3333"_s)) << C.Content;
        ASSERT_EQ(Messages.size(), C.Reports) << C.Content;
        if (C.Reports) {
            EXPECT_EQ(Messages[0], u"page 1: unknown operator Foo skipped"_s);
        }
    }
}

TEST(PdfContentProcessor, UnbalancedRestoreGivesDefaults)
{
    TPDFDocument Doc;
    TPDFProcessor P("1 0 0 rg 2 0 0 2 5 5 cm Q", nullptr, nullptr, nullptr, &Doc);
    P.Run(THtMatrixData());
    EXPECT_EQ(P.State->FillColor, 0xFF000000u);
    EXPECT_EQ(P.State->CTM.Flags, mfIdentity);
}

TEST(PdfContentProcessor, SaveDepthIsCappedAndRestoresStayPaired)
{
    TPDFReaderLimits Limits;
    Limits.MaxGraphicsStateDepth = 4;
    const TPDFReaderLimitsScope Scope(Limits);
    TPDFDocument Doc;
    QByteArray Content = "1 0 0 rg ";
    for (int i = 0; i < 10; ++i)
        Content += "q ";
    for (int i = 0; i < 10; ++i)
        Content += "Q ";
    TPDFProcessor P(Content, nullptr, nullptr, nullptr, &Doc);
    P.Run(THtMatrixData());
    EXPECT_EQ(P.State->FillColor, 0xFFFF0000u);
    EXPECT_EQ(P.StateStack.Count(), 0);
}

TEST(PdfContentProcessor, OperatorBudgetStopsThePageWithItsDiagnostic)
{
    static QStringList Messages;
    Messages.clear();
    SetPDFPageDiagnosticHook([](const QString& Text) { Messages.append(Text); });
    TPDFReaderLimits Limits;
    Limits.MaxPageOperators = 50;
    const TPDFReaderLimitsScope Scope(Limits);
    QByteArray Content;
    for (int i = 0; i < 100; ++i)
        Content += "0 0 1 1 re f\n";
    const QString Out = Svg(Content);
    SetPDFPageDiagnosticHook(nullptr);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(u"page 1: "));
    EXPECT_EQ(Out.count(u'M'), 25);  // re and f count two operators per rectangle
}

TEST(PdfContentProcessor, OperatorBudgetCutIsReported)
{
    const struct
    {
        qint64 Budget;
        QStringList Cuts;
    } Cases[] = {
        {50, {QStringLiteral("truncated at page 1: operator limit of 50 operators")}},
        {200, {}},
    };
    for (const auto& Case : Cases) {
        TPDFReaderLimits Limits;
        Limits.MaxPageOperators = Case.Budget;
        const TPDFReaderLimitsScope Scope(Limits);
        QByteArray Content;
        for (int i = 0; i < 100; ++i)
            Content += "0 0 1 1 re f\n";
        ResetConversionReport();
        Svg(Content);
        EXPECT_EQ(ConversionReport().Cuts, Case.Cuts) << Case.Budget;
    }
}

TEST(PdfContentProcessor, PageOutputBudgetCutsThePageAndReportsIt)
{
    // Few bytes, many short paths: the page's HTML stops at its budget.
    const auto PageHtml = [](const QByteArray& Content) {
        TOnePage Page;
        Page.Content = Content;
        const auto Doc = LoadPdf(Page.Build());
        QString Html;
        Doc->GetHTML(Html);
        return Html;
    };
    QByteArray Content;
    for (int i = 0; i < 2000; ++i)
        Content += "0 0 m " + QByteArray::number(i % 90) + " 1 l S\n";
    ResetConversionReport();
    const QString Whole = PageHtml(Content);
    EXPECT_TRUE(ConversionReport().Cuts.isEmpty());

    TPDFReaderLimits Limits;
    Limits.MaxPageHtmlLength = 4000;
    const TPDFReaderLimitsScope Scope(Limits);
    const QString Empty = PageHtml("");
    const QString Cut = PageHtml(Content);
    EXPECT_GT(Whole.size(), Empty.size() + 8 * Limits.MaxPageHtmlLength);
    EXPECT_GT(Cut.size(), Empty.size() + Limits.MaxPageHtmlLength);
    EXPECT_LT(Cut.size(), Empty.size() + Limits.MaxPageHtmlLength + 100);
    EXPECT_EQ(ConversionReport().Cuts,
              QStringList{u"page 1 truncated at 4,000 characters of HTML: page output limit"_s});
    ResetConversionReport();
}

TEST(PdfContentProcessor, ClipGroupsAreReusedAndCollapsed)
{
    // One path in a clip: the group collapses into the path's clip-path.
    const QString One = Svg("q 0 0 100 50 re W n 0 0 10 10 re f Q");
    EXPECT_EQ(Count(One, u"<g "_s), 0);
    EXPECT_EQ(Count(One, u"clip-path=\"url(#cl"_s), 1);
    EXPECT_EQ(Count(One, u"<clipPath"_s), 1);
    // The same clip after a restore continues the group.
    const QString Twice =
        Svg("q 0 0 100 50 re W n 0 0 10 10 re f 1 0 0 RG 0 0 5 5 re S Q q 0 0 100 50 re W n 0 0 20 20 re S Q");
    EXPECT_EQ(Count(Twice, u"<g clip-path"_s), 1);
    EXPECT_EQ(Count(Twice, u"</g>"_s), 1);
}

TEST(PdfContentProcessor, EqualFillsMergeIntoOneElement)
{
    const QString Out = Svg("0 0 10 10 re f 20 20 10 10 re f");
    EXPECT_EQ(Count(Out, u"<path"_s), 1);
}

TEST(PdfContentProcessor, TwoThreadsBuildTheTableOnce)
{
    int A = 0, B = 0;
    std::thread First([&A] { A = PDFOperatorCount(); });
    std::thread Second([&B] { B = PDFOperatorCount(); });
    First.join();
    Second.join();
    EXPECT_EQ(A, 73);
    EXPECT_EQ(B, 73);
}

TEST(PdfContentProcessor, ShadingCoordsGiveTheGradientDirection)
{
    const QByteArray Res =
        "<< /Shading << /H << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function "
        "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> /V << /ShadingType 2 "
        "/ColorSpace /DeviceRGB /Coords [0 0 0 100] /Function << /FunctionType 2 /C0 [1 0 0] /C1 [0 0 "
        "1] >> >> >> >>";
    const QString H = Svg("0 0 100 50 re W n /H sh", Res);
    EXPECT_TRUE(H.contains(u"x2=\"1\" y2=\"0\"> <stop offset=\"0%\" stop-color=\"#ff0000\"/><stop offset=\"100%\" "
                           u"stop-color=\"#0000ff\"/>"_s))
        << H.toStdString();
    EXPECT_TRUE(H.contains(u"fill=\"url(#grad"_s));
    const QString V = Svg("0 0 100 50 re W n /V sh", Res);
    EXPECT_TRUE(V.contains(u"x2=\"0\" y2=\"1\""_s));
}

TEST(PdfContentProcessor, ColourOperandsInTheirSpaces)
{
    TOnePage Page;
    Page.Resources = "<< /ColorSpace << /Two [/DeviceN [/Cyan /Magenta] /DeviceCMYK] >> >>";
    Page.Content = "/Two cs 1 0 sc /Two CS 1 0 SC";
    const auto Doc = LoadPdf(Page.Build());
    TPDFOutput Output(Doc.get(), Doc->GetPage(0));
    TPDFProcessor P(Page.Content, &Output, Doc->GetPage(0)->GetResources(), Doc->GetPage(0), Doc.get());
    P.Run(THtMatrixData());
    EXPECT_EQ(P.State->FillColor, THtBitmapData::CMYKToRGB(0xFF));
    EXPECT_EQ(P.State->StrokeColor, THtBitmapData::CMYKToRGB(0));  // two stroke components answer 0
}
