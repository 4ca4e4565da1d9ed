/*
 * Lays out small HTML snippets, runs the spelling pass over them and compares the words given to
 * the handler with the blocks that end up marked. A word may be spread over several line blocks,
 * so the checks look at words and blocks separately. TCheckedDocument supplies a handler that logs
 * each word and rejects the listed ones, while MarkedTexts reads the marks back from an element's
 * flow. Other tests step through the words directly with GetFirstWord and GetNextSiblingWord.
 */
#include "laid_out_html.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/words.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// The texts of the blocks of #Id's flow that carry the spelling mark.
QStringList MarkedTexts(const THtDocument& Doc, const QString& Id)
{
    QStringList Result;
    const TElement& E = ById(Doc, Id);
    // An element without a flow of its own gives an empty list. The texts are those of blocks, not
    // words, so a rejected word split over two blocks adds two entries.
    for (THtLineBlock* B = E.SelfFlow ? E.SelfFlow->FirstBlock : nullptr; B; B = B->NextBlock())
        if (B->Flags.Has(trfSpellIncorrect))
            Result << B->Text();
    return Result;
}

// A document whose spelling check records the words and rejects those in
// Rejected.
struct TCheckedDocument
{
    explicit TCheckedDocument(const QString& Html)
    {
        Doc = LaidOutHtml(Html, 400, [](THtDocument& D) { D.SpellChecking = true; });
        // Set after the layout, so Checked starts empty. The handler holds this, so the object
        // must stay where it was built. Rejected is consulted at each call and may be changed
        // between two passes.
        Doc->OnSpellCheck = [this](TElement* E, const QString& Word) {
            Checked << Word;
            Elements.push_back(E);
            return !Rejected.contains(Word);
        };
    }

    std::unique_ptr<THtDocument> Doc;
    QStringList Rejected;
    QStringList Checked;
    // Runs parallel to Checked: entry i is the element passed along with word i.
    std::vector<TElement*> Elements;
};

}  // namespace

TEST(SpellCheckWords, WordsSpanInlineElementsAndSkipDigits)
{
    // In the third case "9lives" is dropped as a whole, not cut down to "lives", and "42" never
    // reaches the handler either.
    const struct
    {
        QString Html;
        QStringList Rejected;
        QStringList Checked;
        QStringList Marked;
    } Cases[] = {
        // One word over a bold first letter: checked once, both blocks marked.
        {"<p id=p><b>H</b>ello world</p>", {"Hello"}, {"Hello", "world"}, {"H", "ello"}},
        {"<p id=p><i>abc</i> def</p>", {"abc"}, {"abc", "def"}, {"abc"}},
        {"<p id=p>9lives cat 42</p>", {"cat"}, {"cat"}, {"cat"}},
        {"<p id=p>one two</p>", {}, {"one", "two"}, {}},
        {"<p id=p></p>", {}, {}, {}},
    };
    for (const auto& C : Cases) {
        TCheckedDocument D(C.Html);
        D.Rejected = C.Rejected;
        TElement& P = ById(*D.Doc, QStringLiteral("p"));
        P.ProcessSpellcheck();
        // Holds for the empty paragraph too: the flag says that the pass ran, not that it found
        // words.
        EXPECT_TRUE(P.Flags.Has(efSpellChecked)) << C.Html.toStdString();
        EXPECT_EQ(D.Checked, C.Checked) << C.Html.toStdString();
        EXPECT_EQ(MarkedTexts(*D.Doc, QStringLiteral("p")), C.Marked) << C.Html.toStdString();
    }
}

TEST(SpellCheckWords, HandlerGetsTheElementOfTheFirstBlock)
{
    TCheckedDocument D(QStringLiteral("<p id=p><b id=b>H</b>ello</p>"));
    ById(*D.Doc, QStringLiteral("p")).ProcessSpellcheck();
    ASSERT_EQ(D.Elements.size(), 1u);
    // The handler gets the element inside b that holds the text "H", hence the step to its parent.
    EXPECT_EQ(D.Elements[0]->Parent(), &ById(*D.Doc, QStringLiteral("b")));
}

TEST(SpellCheckWords, WordNeverEndsOnAnInlineMark)
{
    // In each snippet an inline element closes right behind the letters, where a word's end could
    // slip onto the mark instead of the text.
    const QStringList Cases = {QStringLiteral("<p id=p><i>abc</i> def</p>"),
                               QStringLiteral("<p id=p><i><b>abc</b></i></p>"),
                               QStringLiteral("<p id=p>x<span>abc</span></p>")};
    for (const QString& Html : Cases) {
        auto Doc = LaidOutHtml(Html);
        TElement& P = ById(*Doc, QStringLiteral("p"));
        THtWord W;
        ASSERT_TRUE(P.GetFirstWord(W)) << Html.toStdString();
        // W already holds the first word, so the body runs before the first step.
        // GetNextSiblingWord moves W forward in place and answers false after the last word.
        do {
            ASSERT_NE(W.EndBlock, nullptr);
            EXPECT_TRUE(W.EndBlock->IsText()) << Html.toStdString();
            EXPECT_FALSE(IsInlineMark(W.EndBlock)) << Html.toStdString();
            EXPECT_TRUE(IsWordBlock(W.StartBlock, true)) << Html.toStdString();
        } while (P.GetNextSiblingWord(W, true));
    }
    // An element without a flow of its own has no words.
    auto Doc = LaidOutHtml(QStringLiteral("<p>a <b id=b>bold</b></p>"));
    THtWord W;
    EXPECT_FALSE(ById(*Doc, QStringLiteral("b")).GetFirstWord(W));
}

TEST(SpellCheckWords, AcceptedWordsLoseTheirMark)
{
    TCheckedDocument D(QStringLiteral("<p id=p>bad good</p>"));
    TElement& P = ById(*D.Doc, QStringLiteral("p"));
    D.Rejected = {QStringLiteral("bad"), QStringLiteral("good")};
    P.ProcessSpellcheck();
    EXPECT_EQ(MarkedTexts(*D.Doc, QStringLiteral("p")), (QStringList{"bad", "good"}));
    D.Rejected = {QStringLiteral("good")};
    // The second pass runs although the first one set efSpellChecked, and it clears the mark of
    // "bad" as well as setting that of "good".
    P.ProcessSpellcheck();
    EXPECT_EQ(MarkedTexts(*D.Doc, QStringLiteral("p")), (QStringList{"good"}));
}

TEST(SpellCheckWords, WithoutHandlerOrSettingOnlyTheFlagChanges)
{
    // The first round keeps the setting and drops the handler, the second keeps the handler and
    // turns the setting off.
    for (const bool WithHandler : {false, true}) {
        TCheckedDocument D(QStringLiteral("<p id=p>word</p>"));
        D.Rejected = {QStringLiteral("word")};
        // A handler needs the setting, and the setting a handler.
        if (WithHandler)
            D.Doc->SpellChecking = false;
        else
            D.Doc->OnSpellCheck = nullptr;
        TElement& P = ById(*D.Doc, QStringLiteral("p"));
        // Cleared first, so that the flag found below must come from this call.
        P.Flags.Exclude(efSpellChecked);
        P.ProcessSpellcheck();
        EXPECT_TRUE(P.Flags.Has(efSpellChecked));
        EXPECT_TRUE(D.Checked.isEmpty());
        EXPECT_TRUE(MarkedTexts(*D.Doc, QStringLiteral("p")).isEmpty());
    }
}

TEST(SpellCheckWords, PaintingChecksTheFlow)
{
    TCheckedDocument D(QStringLiteral("<p id=p>speling here</p>"));
    D.Rejected = {QStringLiteral("speling")};
    // No explicit spelling call is made here; painting alone has to start the pass.
    D.Doc->AsBitmap(TRect{0, 0, 100, 50}, TRect{0, 0, 100, 50}, 1);
    // A lower bound, so painting may check the flow more than once; only the first two words are
    // compared.
    ASSERT_GE(D.Checked.size(), 2);
    EXPECT_EQ(D.Checked.mid(0, 2), (QStringList{"speling", "here"}));
    EXPECT_TRUE(ById(*D.Doc, QStringLiteral("p")).Flags.Has(efSpellChecked));
    EXPECT_EQ(MarkedTexts(*D.Doc, QStringLiteral("p")), (QStringList{"speling"}));
}

TEST(SpellCheckWords, TheDocumentChecksOnlyItsOwnFlow)
{
    TCheckedDocument D(QStringLiteral("<p id=p>some words</p>"));
    // The words sit in the paragraph's flow, not in the document's own, so the handler hears of
    // none.
    D.Doc->ProcessSpellcheck();
    EXPECT_TRUE(D.Doc->Flags.Has(efSpellChecked));
    EXPECT_TRUE(D.Checked.isEmpty()) << D.Checked.join(u'|').toStdString();
    // The document-wide walk still finds them.
    THtWord W;
    ASSERT_TRUE(D.Doc->GetFirstWord(W));
    EXPECT_EQ(W.Text(), u"some");
}
