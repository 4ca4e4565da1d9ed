/*
 * Links, bookmarks, annotations, outlines, layers and viewer preferences are set on a
 * TPdfDocument, then checked twice: in the live dictionaries, and in the saved file after qpdf has
 * spelled it out. A link may be made before its bookmark; it then has no Dest until CreateBookMark
 * supplies one for the current page. The order of calls therefore matters throughout: pages come
 * first, and a destination belongs to the page that was current when it was made.
 */
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "pdf_test_support.h"

#include <QRegularExpression>

#include <limits>

namespace {

// In its QDF form qpdf writes streams uncompressed and each array item on a line of its own, which
// is why the tests search for text such as "/XYZ\n". Object streams are turned off so that every
// object stands in plain text.
QByteArray QdfOf(const QString& Path)
{
    return RunTool("qpdf", {"--qdf", "--object-streams=disable", Path, "-"}).Output;
}

}  // namespace

// A bookmark of a hostile layout, far past any page, is written at a
// billion units instead of a number out of the integer's range.
TEST(PdfExportDocument, BookmarkFarPastThePageIsHeld)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    Doc.AddPage();
    Doc.CreateBookMark(2.98e11f, "far");
    Doc.CreateBookMark(-2.98e11f, "above");
    // NaN compares false with everything, so a plain range check lets it through; the name must
    // still become a normal bookmark.
    Doc.CreateBookMark(std::numeric_limits<float>::quiet_NaN(), "none");
    for (const char* Name : {"far", "above", "none"})
        Doc.CreateLink({0, 0, 1, 1}, QString::fromLatin1(Name));
    const QByteArray Qdf = QdfOf(SaveAndCheck(Doc, Dir, "far.pdf"));
    EXPECT_TRUE(Qdf.contains("1000000000\n")) << Qdf.constData();
    // These are the digits of the smallest 32-bit integer, which converting a float that is out of
    // range commonly yields.
    EXPECT_FALSE(Qdf.contains("2147483648")) << Qdf.constData();
    EXPECT_EQ(Qdf.count("/XYZ\n"), 3) << Qdf.constData();
}

TEST(PdfExportDocument, LinksWaitForTheirBookmark)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    Doc.AddPage();
    // No bookmark has this name yet, so both links are kept waiting without a Dest entry.
    TPdfDictionary* Early1 = Doc.CreateLink({10, 10, 50, 20}, "target");
    TPdfDictionary* Early2 = Doc.CreateLink({10, 30, 50, 40}, "target");
    EXPECT_EQ(Early1->ValueByName("Dest"), nullptr);
    TPdfDictionary* Uri = Doc.CreateHyperLink({10, 50, 50, 60}, "https://example.org/?a=1&b=\u00E9");
    Doc.AddPage();
    // The bookmark belongs to the second page, which is current now, although the waiting links
    // sit on the first. Item 0 of their Dest must be that second page.
    Doc.CreateBookMark(700.5f, "target");
    ASSERT_NE(Early1->PdfArrayByName("Dest"), nullptr);
    ASSERT_NE(Early2->PdfArrayByName("Dest"), nullptr);
    EXPECT_EQ(Early1->PdfArrayByName("Dest")->Items(0), Doc.RawPages()[1]);
    // The name is known by now, so the link gets its Dest at once and never waits.
    TPdfDictionary* Late = Doc.CreateLink({0, 0, 1, 1}, "target");
    EXPECT_NE(Late->PdfArrayByName("Dest"), nullptr);
    EXPECT_EQ(Uri->PdfDictionaryByName("A")->PdfNameByName("S")->Value, "URI");

    // A name already used and an empty one are refused with the same message.
    for (const QString& Bad : {QString("target"), QString()})
        try {
            Doc.CreateBookMark(0, Bad);
            ADD_FAILURE();
        } catch (const EPdfInvalidValue& E) {
            EXPECT_EQ(E.Message(), "Duplicated or void bookmark name \"" + Bad + "\"");
        }
    const QByteArray Qdf = QdfOf(SaveAndCheck(Doc, Dir, "links.pdf"));
    // Top 700.5 rounds half to even; zoom 0.
    EXPECT_EQ(Qdf.count("/XYZ\n"), 3) << Qdf.constData();
    EXPECT_TRUE(Qdf.contains("700\n")) << Qdf.constData();
    EXPECT_TRUE(Qdf.contains("/URI (https://example.org/?a=1&b=\xE9)")) << Qdf.constData();
    EXPECT_TRUE(Qdf.contains("/Subtype /Link"));
}

// Each bookmark resolves the links waiting for it and only those.
TEST(PdfExportDocument, WaitingLinksResolvePerBookmark)
{
    TPdfDocument Doc;
    Doc.AddPage();
    // Names repeat and interleave, so removing resolved links from the waiting ones must neither
    // skip a neighbour nor take a wrong one. Bookmark b must reach links 1 and 4, a must reach 0
    // and 2, and c stays open.
    const QString Names[] = {"a", "b", "a", "c", "b"};
    std::vector<TPdfDictionary*> Links;
    for (const QString& Name : Names)
        Links.push_back(Doc.CreateLink({0, 0, 1, 1}, Name));
    Doc.AddPage();
    Doc.CreateBookMark(10, "b");
    for (size_t i = 0; i < Links.size(); ++i)
        EXPECT_EQ(Links[i]->PdfArrayByName("Dest") != nullptr, Names[i] == "b") << i;
    Doc.AddPage();
    Doc.CreateBookMark(20, "a");
    for (size_t i = 0; i < Links.size(); ++i) {
        SCOPED_TRACE(i);
        if (Names[i] == "c") {
            EXPECT_EQ(Links[i]->ValueByName("Dest"), nullptr);
            continue;
        }
        ASSERT_NE(Links[i]->PdfArrayByName("Dest"), nullptr);
        // Links to b keep page index 1 after the later bookmark on page index 2, so a resolved
        // link is not resolved again.
        EXPECT_EQ(Links[i]->PdfArrayByName("Dest")->Items(0), Doc.RawPages()[Names[i] == "b" ? 1 : 2]);
    }
}

TEST(PdfExportDocument, BookmarkNeedsAPage)
{
    TPdfDocument Doc;
    try {
        Doc.CreateBookMark(0, "x");
        ADD_FAILURE();
    } catch (const EPdfInvalidOperation& E) {
        EXPECT_EQ(E.Message(), "TPdfDocument.Document is null");
    }
    EXPECT_THROW(Doc.CreateAnnotation(asTextNotes, {}), EPdfInvalidOperation);
    EXPECT_THROW(Doc.OutlineRoot(), EPdfInvalidOperation);
    // With outlines off this call returns null even without a page, so callers need not ask first,
    // whereas the calls above throw.
    EXPECT_EQ(Doc.CreateOutline("x", 1, 0), nullptr) << "outlines are off";
}

TEST(PdfExportDocument, AnnotationBorder)
{
    TPdfDocument Doc;
    Doc.AddPage();
    // BS is written only where the border differs from the plain one: nothing here, style and
    // width for the dashed one, and the width alone for a solid border of 0.
    TPdfDictionary* Solid = Doc.CreateAnnotation(asTextNotes, {1, 2, 3, 4});
    EXPECT_EQ(Solid->ValueByName("BS"), nullptr);
    EXPECT_EQ(WrittenBy(*Solid->ValueByName("Rect")), "[1 2 3 4]");
    TPdfDictionary* Dashed = Doc.CreateAnnotation(asLink, {}, abDashed, 2);
    EXPECT_EQ(WrittenBy(*Dashed->ValueByName("BS")), "<</S/D/W 2>>");
    TPdfDictionary* Thin = Doc.CreateAnnotation(asLink, {}, abSolid, 0);
    EXPECT_EQ(WrittenBy(*Thin->ValueByName("BS")), "<</W 0>>");
    EXPECT_EQ(Doc.Canvas()->Page()->PdfArrayByName("Annots")->ItemCount(), 3);
}

TEST(PdfExportDocument, OutlineCounts)
{
    QTemporaryDir Dir;
    // The argument turns outlines on; without it CreateOutline returns null.
    TPdfDocument Doc(true);
    Doc.AddPage();
    TPdfOutlineEntry* Chapter = Doc.CreateOutline("Chapter", 1, 800);
    // Level 2 puts the titles under the last level 1 entry. The chapter then counts 3, and the
    // root counts 4, since it includes the chapter and everything below it.
    for (const char* Title : {"One", "Two", "Three"})
        Doc.CreateOutline(Title, 2, 700.9f);
    EXPECT_EQ(Chapter->Count(), 3);
    EXPECT_EQ(Doc.OutlineRoot()->Count(), 4);
    EXPECT_EQ(Chapter->First()->Dest()->Top(), 700) << "truncated";
    // Going back to level 1 climbs out of the chapter, so the new entry becomes its sibling under
    // the root.
    TPdfOutlineEntry* Next = Doc.CreateOutline("Appendix", 1, 10);
    EXPECT_EQ(Next->Parent(), Doc.OutlineRoot());
    EXPECT_EQ(Chapter->Next(), Next);
    QByteArray Qdf = QdfOf(SaveAndCheck(Doc, Dir, "outline.pdf"));
    // A closed entry has its count written as a negative number. The root's count of 5 takes in
    // the chapter, its three titles and the appendix.
    EXPECT_TRUE(Qdf.contains("/Count -3")) << "a closed entry" << Qdf.constData();
    EXPECT_TRUE(Qdf.contains("/Count 5"));
    Chapter->SetOpened(true);
    // The Count entry is renewed by Save, so opening the entry has to be followed by it before the
    // sign changes.
    Chapter->Save();
    EXPECT_EQ(Chapter->Data()->PdfNumberByName("Count")->Value, 3);
}

TEST(PdfExportDocument, OptionalContentOrder)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    // Until optional content is switched on, no group is made and null comes back. Switching it on
    // also raises the format to 1.5.
    EXPECT_EQ(Doc.CreateOptionalContentGroup(nullptr, "x", true), nullptr);
    Doc.SetUseOptionalContent(true);
    EXPECT_EQ(Doc.FileFormat(), pdf15);
    Doc.AddPage();
    TPdfOptionalContentGroup* Top = Doc.CreateOptionalContentGroup(nullptr, "Top", true);
    TPdfOptionalContentGroup* Child = Doc.CreateOptionalContentGroup(Top, "Child", false);
    Doc.CreateOptionalContentGroup(Child, "Grandchild", true);
    Doc.CreateOptionalContentGroup(Top, "Second child", true);
    // Null members are skipped, so this gives a pair, and a radio group of nothing but null leaves
    // no entry in RBGroups.
    Doc.CreateOptionalContentRadioGroup({Top, nullptr, Child});
    Doc.CreateOptionalContentRadioGroup({nullptr});
    TPdfCanvas* Canvas = Doc.Canvas();
    Canvas->BeginMarkedContent(Child);
    Canvas->Rectangle(0, 0, 10, 10);
    Canvas->Fill();
    Canvas->EndMarkedContent();
    TPdfDictionary* D = Doc.Root()->Data()->PdfDictionaryByName("OCProperties")->PdfDictionaryByName("D");
    const int T = Top->ObjectNumber(), C = Child->ObjectNumber();
    const QByteArray Order = WrittenBy(*D->ValueByName("Order"));
    // Children follow their parent in an array of their own, so the nesting is Top [Child
    // [Grandchild] Second child]. The last two groups were made right after Child and have the
    // next object numbers.
    EXPECT_EQ(Order, QString("[%1 0 R[%2 0 R[%3 0 R] %4 0 R]]").arg(T).arg(C).arg(C + 1).arg(C + 2).toLatin1());
    // Only the group created as not visible is listed; Grandchild, made visible below it, is not.
    EXPECT_EQ(WrittenBy(*D->ValueByName("OFF")), QString("[%1 0 R]").arg(C).toLatin1());
    EXPECT_EQ(WrittenBy(*D->ValueByName("RBGroups")), QString("[[%1 0 R %2 0 R]]").arg(T).arg(C).toLatin1());
    const QByteArray Qdf = QdfOf(SaveAndCheck(Doc, Dir, "oc.pdf"));
    EXPECT_TRUE(Qdf.contains(QString("/OC /oc%1 BDC").arg(C).toLatin1())) << Qdf.constData();
    EXPECT_TRUE(Qdf.contains("EMC"));
}

TEST(PdfExportDocument, ViewerPreferencesRaiseTheVersion)
{
    QTemporaryDir Dir;
    TPdfDocument Doc;
    TPdfCatalog* Catalog = Doc.Root();
    // An empty set must not leave an empty dictionary in the catalog.
    Catalog->SetViewerPreference(0);
    EXPECT_EQ(Catalog->Data()->ValueByName("ViewerPreferences"), nullptr);
    Catalog->SetViewerPreference(vpHideToolbar);
    // Each call replaces the whole set, so vpHideToolbar is gone afterwards.
    Catalog->SetViewerPreference(vpFitWindow | vpEnforcePrintScaling);
    EXPECT_EQ(Catalog->ViewerPreference(), TPdfViewerPreferences(vpFitWindow | vpEnforcePrintScaling));
    EXPECT_EQ(Doc.FileFormat(), pdf16);
    Catalog->SetPageMode(pmUseOutlines);
    Catalog->SetPageMode(pmUseOutlines);
    EXPECT_EQ(Catalog->PageMode(), pmUseOutlines);
    Catalog->SetNonFullScreenPageMode(pmUseThumbs);
    EXPECT_EQ(Catalog->NonFullScreenPageMode(), pmUseThumbs);
    // Full screen makes no sense as the mode to use after leaving full screen, and it reads back
    // as pmUseNone.
    Catalog->SetNonFullScreenPageMode(pmFullScreen);
    EXPECT_EQ(Catalog->NonFullScreenPageMode(), pmUseNone);
    Catalog->SetPageLayout(plTwoColumnLeft);
    EXPECT_EQ(Catalog->PageLayout(), plTwoColumnLeft);
    Doc.AddPage();
    TPdfDestination* Open = Doc.CreateDestination();
    Open->SetDestinationType(dtFitR);
    Open->SetRight(-7);
    Catalog->SetOpenAction(Open);
    const QString Path = SaveAndCheck(Doc, Dir, "prefs.pdf");
    EXPECT_TRUE(RunTool("pdfinfo", {Path}).Output.contains("1.6"));
    const QByteArray Qdf = QdfOf(Path);
    // The mode was set twice but must stand once. The slash keeps NonFullScreenPageMode from being
    // counted too.
    EXPECT_EQ(Qdf.count("/PageMode"), 1);
    EXPECT_TRUE(Qdf.contains("/PrintScaling /None"));
    EXPECT_TRUE(Qdf.contains("/Enforce [\n"));
    // The four values are left, bottom, right and top, so the null in third place is the right
    // edge set to -7.
    EXPECT_TRUE(Qdf.contains("/FitR\n    0\n    0\n    null\n    0\n")) << Qdf.constData();
}

TEST(PdfExportDocument, DestinationValues)
{
    TPdfDocument Doc;
    // A destination takes the current page when it is built, so it cannot exist before the first
    // AddPage.
    EXPECT_THROW(TPdfDestination Orphan(&Doc), EPdfInvalidOperation);
    Doc.AddPage();
    TPdfDestination* Dest = Doc.CreateDestination();
    // A negative position is held as -1, whatever its size.
    Dest->SetTop(-5);
    EXPECT_EQ(Dest->Top(), -1);
    Dest->SetZoom(2);
    const int Page = Doc.RawPages()[0]->ObjectNumber();
    EXPECT_EQ(WrittenBy(*Dest->GetValue()), QString("[%1 0 R/XYZ 0 -1 2]").arg(Page).toLatin1());
    try {
        Dest->SetZoom(12);
        ADD_FAILURE();
    } catch (const EPdfInvalidValue& E) {
        EXPECT_EQ(E.Message(), "Zoom>10");
    }
    EXPECT_THROW(Dest->SetZoom(-1), EPdfInvalidValue);
    EXPECT_EQ(Dest->PageWidth(), 595);
    // The same destination now writes only its top; left and zoom do not belong to this type.
    Dest->SetDestinationType(dtFitH);
    EXPECT_EQ(WrittenBy(*Dest->GetValue()), QString("[%1 0 R/FitH -1]").arg(Page).toLatin1());
}
