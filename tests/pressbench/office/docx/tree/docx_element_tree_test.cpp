/*
 * Checks how a loaded DOCX becomes a tree of typed nodes: which class a tag gets, what unknown
 * elements render, how nodes look up styles and ancestors, and where the body parse stops. The
 * tests that load a package build it in memory and look either at the rendered HTML or at the
 * nodes below MainPart.
 */
#include "pressbench/office/docx/docx_element_classes.h"
#include "pressbench/office/docx/drawing/drawing_nodes.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

TEST(DocxElementTree, TagTableClasses)
{
    // Registers the element classes; the table read below depends on it.
    StartDocxTree();
    TElementClasses& Table = DOCXElementClasses();
    // The total is pinned as well as the sample below, so adding or removing a tag registration
    // means changing this number.
    EXPECT_EQ(Table.Count(), 58);
    const struct
    {
        // "W:P" is listed beside "w:p" because the lookup ignores case. The empty tag stands for
        // the fallback: it yields the base TDOCXNode class, not a null class.
        const char* Tag;
        THtNodeClass Class;
    } Cases[] = {
        {"w:p", TDOCXPNode::StaticClass()},
        {"W:P", TDOCXPNode::StaticClass()},
        {"w:tab", TDOCXTNode::StaticClass()},
        {"w:instrText", TDOCXInstrNode::StaticClass()},
        {"w:sectPr", TDOCXSectionNode::StaticClass()},
        {"w:footnoteReference", TDOCXNoteReferenceNode::StaticClass()},
        {"w:endnoteReference", TDOCXNoteReferenceNode::StaticClass()},
        {"w:endnoteRef", TDOCXEndnoteMarkNode::StaticClass()},
        {"m:oMathPara", TDOCXNode::StaticClass()},
        {"w:customXml", TDOCXNode::StaticClass()},
        {"w:drawing", TDOCXDrawingNode::StaticClass()},
        {"pic:pic", TDOCXPicNode::StaticClass()},
        {"wps:wsp", TDOCXWordShapeNode::StaticClass()},
        {"mc:AlternateContent", TDOCXAlternateNode::StaticClass()},
        {"lc:lockedCanvas", TDOCXLockedCanvasNode::StaticClass()},
        {"a:grpSp", TDOCXCanvasGroupNode::StaticClass()},
        {"a:sp", TDOCXCanvasShapeNode::StaticClass()},
        {"a:cxnSp", TDOCXCanvasShapeNode::StaticClass()},
        {"a:pic", TDOCXCanvasShapeNode::StaticClass()},
        {"wpg:wgp", TDOCXNode::StaticClass()},
        {"", TDOCXNode::StaticClass()},
    };
    // A node without a document is enough, as the class is found from the tag alone.
    TDOCXNode Node;
    for (const auto& Case : Cases)
        EXPECT_EQ(Node.GetElementClass(QString::fromLatin1(Case.Tag)), Case.Class) << Case.Tag;
}

TEST(DocxElementTree, UnknownElementsRenderTheirChildrenOnly)
{
    // Text directly inside the unknown element is lost while the run below it still renders. The
    // deleted run shows that w:delText gives no output.
    const QString Html = DocxBodyHTML("<w:p><w:customXml>dropped<w:r><w:t>kept</w:t></w:r></w:customXml>"
                                      "<w:del><w:r><w:delText>gone</w:delText></w:r></w:del></w:p>");
    EXPECT_TRUE(Html.contains(QStringLiteral("kept")));
    EXPECT_FALSE(Html.contains(QStringLiteral("dropped")));
    EXPECT_FALSE(Html.contains(QStringLiteral("gone")));
}

TEST(DocxElementTree, StyleNodeIsCachedAndHeaderAncestry)
{
    const auto Doc = LoadDocx(
        MakeDocx("<w:p><w:pPr><w:pStyle w:val=\"A\"/></w:pPr></w:p>",
                 {{"word/styles.xml", DocxPart("w:styles", "<w:style w:styleId=\"A\"/><w:style w:styleId=\"B\"/>")}}));
    auto* P = dynamic_cast<TDOCXPNode*>(Doc->MainPart->NodebyName(u"w:body/w:p"));
    ASSERT_NE(P, nullptr);
    THtXMLNode* A = P->StyleNode();
    ASSERT_NE(A, nullptr);
    // StyleNode was already called above, and its result is kept: after the change the id reads
    // "B" but the node is still that of "A". Code that changes the style must not expect StyleNode
    // to follow.
    P->SetStyleId(QStringLiteral("B"));
    EXPECT_EQ(P->StyleId(), QStringLiteral("B"));
    EXPECT_EQ(P->StyleNode(), A);
    auto Header = THtXMLNode::CreateWithTag<TDOCXNode>(QStringLiteral("<w:hdr><w:p><w:r/></w:p></w:hdr>"), Doc.get());
    // The test looks at ancestors only, so the w:hdr element itself does not count as inside a
    // header, but the run two levels down does.
    EXPECT_FALSE(Header->InHeader());
    EXPECT_TRUE(static_cast<TDOCXNode*>(Header->NodebyName(u"w:p/w:r"))->InHeader());
    EXPECT_FALSE(static_cast<TDOCXNode*>(Header->NodebyName(u"w:p/w:r"))->InFooter());
}

TEST(DocxElementTree, LimitsStopTheBodyParse)
{
    // Each round adds two paragraphs, one with text and one whose w:sectPr ends the section, so
    // the body has six in three sections.
    QByteArray Sections;
    for (int i = 0; i < 3; ++i)
        Sections +=
            "<w:p><w:r><w:t>s" + QByteArray::number(i) + "</w:t></w:r></w:p><w:p><w:pPr><w:sectPr/></w:pPr></w:p>";
    // LoadDocx would load at once, but the limits have to be set before loading, so the set-up and
    // the document are written out here.
    StartDocxTree();
    TDOCXDocument Pages;
    Pages.MaxPages = 1;
    Pages.LoadfromBytes(MakeDocx(Sections));
    const THtXMLNode* Body = Pages.MainPart->NodebyName(u"w:body");
    // One page allows the first section only: its text paragraph and the paragraph carrying the
    // w:sectPr.
    EXPECT_EQ(Body->Count(), 2);

    QByteArray Many;
    for (int i = 0; i < 30; ++i)
        Many += "<w:p/>";
    TDOCXDocument Elements;
    Elements.MaxElements = 10;
    Elements.LoadfromBytes(MakeDocx(Many));
    EXPECT_EQ(Elements.MainPart->NodebyName(u"w:body")->Count(), 10);
}

TEST(DocxElementTree, StrayEndTagEndsTheBody)
{
    // The w:tbl end tag has no matching start tag. The parse ends there, keeps what it has read
    // and drops the rest without failing the load.
    const QString Html =
        DocxBodyHTML("<w:p><w:r><w:t>before</w:t></w:r></w:p></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>");
    EXPECT_TRUE(Html.contains(QStringLiteral("before")));
    EXPECT_FALSE(Html.contains(QStringLiteral("after")));
}

TEST(DocxElementTree, DeepNestingRendersUpToTheCap)
{
    QByteArray Open;
    QByteArray Close;
    for (int i = 0; i < 1000; ++i) {
        Open += "<w:sdt><w:sdtContent>";
        Close += "</w:sdtContent></w:sdt>";
    }
    // Every pair has the same length, so half of the bytes is exactly 500 complete pairs, or 1000
    // nested elements, and the cut never falls inside a tag.
    const QString Html = DocxBodyHTML(Open.left(Open.size() / 2) + "<w:p><w:r><w:t>deep</w:t></w:r></w:p>"
                                      + Close.left(Close.size() / 2));
    EXPECT_TRUE(Html.contains(QStringLiteral(">deep</div>")));
    // Only w:sdt writes a div, its w:sdtContent does not, hence 500 and not 1000.
    EXPECT_EQ(Html.count(QStringLiteral("<div class=\"sdt\"")), 500);
}
