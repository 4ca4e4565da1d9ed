/*
 * Checks how the ancestors of an atomic inline object, here an image, decide its bidi scope and
 * class, and how run flags decide whether a block counts as such an object or breaks a bidi run.
 * TImageBox makes one line block for #img, and the tests change that block's Flags or BidiScope by
 * hand between queries. The scope is kept in the block once it has been looked up, so the order of
 * queries and changes matters.
 */
#include "pressbench/layout/bidi_scope.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// The box block of the element #img of a document made of Html.
struct TImageBox
{
    explicit TImageBox(const QString& Html, const QString& Css = {}) : Doc(StyledDocument(Css, Html))
    {
        TElement& Image = ById(*Doc, QStringLiteral("img"));
        Block = Image.LineBlocks->CreateBlock(&Image);
    }
    std::unique_ptr<THtDocument> Doc;
    // Made by the image's LineBlocks inside Doc and not deleted here; use it only while Doc lives.
    THtLineBlock* Block = nullptr;
};

struct TScopeCase
{
    const char* Html;
    // In the cases below 1 goes with no scope around the image, 2 with a left-to-right one and 3
    // with a right-to-left one.
    qint8 Scope;
    THtTextRunBidi Class;
};

class AtomicBidiScopeCases : public ::testing::TestWithParam<TScopeCase>
{};

}  // namespace

TEST_P(AtomicBidiScopeCases, AncestorsDecideTheScope)
{
    const TScopeCase& C = GetParam();
    TImageBox Box(QString::fromUtf8(C.Html));
    EXPECT_EQ(ObjectBidiClass(Box.Block), C.Class);
    EXPECT_EQ(Box.Block->BidiScope, C.Scope);
}

// The last two cases put direction:rtl on the paragraph or a block around it and still expect 1
// and bdLTR: a base direction is no scope.
INSTANTIATE_TEST_SUITE_P(
    AtomicBidiScope, AtomicBidiScopeCases,
    ::testing::Values(TScopeCase{"<p>a <span dir='rtl' style='unicode-bidi:bidi-override'><img id='img'></span></p>", 3,
                                 bdRTL},
                      TScopeCase{"<p>a <bdi><img id='img'></bdi></p>", 2, bdLTR},
                      TScopeCase{"<p>a <span dir='auto'><img id='img'></span></p>", 2, bdLTR},
                      TScopeCase{"<div style='direction:rtl'><p>a <span><img id='img'></span></p></div>", 1, bdLTR},
                      TScopeCase{"<p style='direction:rtl'>a <b><img id='img'></b></p>", 1, bdLTR}));

TEST(AtomicBidiScope, ObjectWithoutScopeIsPlain)
{
    TImageBox Box(QStringLiteral("<p style='direction:rtl'>a <span><img id='img'></span></p>"));
    EXPECT_TRUE(IsAtomicInlineObject(Box.Block));
    EXPECT_TRUE(IsPlainBidiObject(Box.Block));
    // An out-of-flow run is a plain object; an in-flow block run breaks.
    Box.Block->Flags = {trfBlock, trfOutofFlow};
    EXPECT_FALSE(BreaksBidiRun(Box.Block));
    Box.Block->Flags = {trfBlock};
    EXPECT_TRUE(BreaksBidiRun(Box.Block));
}

TEST(AtomicBidiScope, ScopeIsKeptUntilTheNextBoxPass)
{
    TImageBox Box(QStringLiteral("<p>a <span id='s'><img id='img'></span></p>"));
    EXPECT_FALSE(ObjectBidiScope(Box.Block));
    ById(*Box.Doc, QStringLiteral("s")).SetAttribute(QStringLiteral("dir"), QStringLiteral("auto"));
    EXPECT_FALSE(ObjectBidiScope(Box.Block));
    // Zero marks the scope as not yet known, so the next query sees the new dir attribute and
    // stores 2.
    Box.Block->BidiScope = 0;
    EXPECT_TRUE(ObjectBidiScope(Box.Block));
    EXPECT_EQ(Box.Block->BidiScope, 2);
}

TEST(AtomicBidiScope, TextAndInlineMarksAreNoObjects)
{
    TImageBox Box(QStringLiteral("<p><span id='s'>x</span><img id='img'></p>"));
    for (THtTextRunFlag Flag : {trfText, trfInlineStart, trfInlineEnd}) {
        Box.Block->Flags = {Flag};
        EXPECT_FALSE(IsAtomicInlineObject(Box.Block)) << int(Flag);
    }
    Box.Block->Flags = {trfOutofFlow};
    EXPECT_TRUE(IsAtomicInlineObject(Box.Block));
    Box.Block->Flags = {trfLineBreak};
    EXPECT_TRUE(BreaksBidiRun(Box.Block));
}

TEST(AtomicBidiScope, BidiSettingsOfElements)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p><bdo id='bdo'>x</bdo><span id='u' style='unicode-bidi:embed'>"
                                                 "<i id='i'>y</i></span><span id='n'>z</span></p>"));
    EXPECT_TRUE(IsIsolateOverride(&ById(*Doc, QStringLiteral("bdo"))));
    EXPECT_TRUE(HasBidiSetting(&ById(*Doc, QStringLiteral("u"))));
    EXPECT_FALSE(HasBidiSetting(&ById(*Doc, QStringLiteral("n"))));
    // #i sets nothing itself and answers through #u; #n is a sibling of #u and must not be
    // affected by it.
    EXPECT_TRUE(AncestorHasBidiSetting(&ById(*Doc, QStringLiteral("i"))));
    EXPECT_FALSE(AncestorHasBidiSetting(&ById(*Doc, QStringLiteral("n"))));
}
