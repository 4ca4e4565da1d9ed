/*
 * Pins down when an id lookup walks the tree and when a dictionary kept per root answers it. The
 * caches are shared by the whole process and not owned by a document, so one test empties them
 * first and others release the root they charged. Counted changes make a dictionary stale while
 * suspended ones go unnoticed, and several tests use that difference to tell the two routes apart.
 * The rest covers duplicate ids, copies under a use element, the pattern budget and destroyed
 * roots.
 */
#include "svg_test_support.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_root.h"

#include <gtest/gtest.h>

namespace {

// Tests tell a walk from a dictionary answer by renaming an element without
// counting the change (THtNodeIdSuspend): only a walk sees the new name.
std::unique_ptr<THtDocument> ThreeRects()
{
    // Id a occurs twice, first on a rect and then on a circle inside grp, so document order and
    // tag filtering can be told apart. Id b is unique and also lies inside grp.
    return ParseSvgDocument(QStringLiteral("<html><body><svg id=root>"
                                           "<rect id=a width=1 height=1 /><g id=grp><circle id=a r=1 />"
                                           "<rect id=b width=1 height=1 /></g></svg></body></html>"));
}

// Without a tag, any element with the id may answer; with one, only an element of that name.
THtNode* Find(THtDocument& Doc, const char* Id, const QString& Tag = QString())
{
    return FindSvgElementById(&Doc, Tag, QString::fromLatin1(Id));
}

}  // namespace

TEST(SvgIdCache, WalkThenBuildThenAnswerFromTheDictionary)
{
    auto Doc = ThreeRects();
    THtNode* B = Doc->FindNodebyAttr(u"", u"id", u"b");
    ASSERT_NE(B, nullptr);
    auto Rename = [&](const char* Id) {
        // The suspension ends with the lambda. It must not reach into the lookups that follow,
        // because a suspended thread bypasses the dictionary and would walk each time.
        THtNodeIdSuspend Quiet;
        B->SetAttr(QStringLiteral("id"), QString::fromLatin1(Id));
    };
    EXPECT_EQ(Find(*Doc, "b"), B);  // 1st: walks
    Rename("b2");
    EXPECT_EQ(Find(*Doc, "b2"), B);  // 2nd: builds the dictionary afresh
    Rename("b3");
    EXPECT_EQ(Find(*Doc, "b3"), nullptr) << "3rd answers from the dictionary, which is taken as complete";
    // The dictionary still holds the name from the moment it was built, so the outdated b2 keeps
    // finding the node.
    EXPECT_EQ(Find(*Doc, "b2"), B);
}

TEST(SvgIdCache, EveryCountedChangeDoublesTheQuietLookupsBeforeARebuild)
{
    auto Doc = ThreeRects();
    THtNode* B = Doc->FindNodebyAttr(u"", u"id", u"b");
    ASSERT_NE(B, nullptr);
    Find(*Doc, "b");
    Find(*Doc, "b");  // built
    // Each round: a counted change, then lookups that walk until the delay has
    // passed. A quiet rename shows whether an answer came from a walk.
    for (int Delay : {2, 4, 8}) {
        // The element is already called b here, at first from the markup and later from the quiet
        // rename that ends each round. Writing the same value still counts as a change.
        B->SetAttr(QStringLiteral("id"), QStringLiteral("b"));  // counted
        {
            THtNodeIdSuspend Quiet;
            B->SetAttr(QStringLiteral("id"), QStringLiteral("w"));
        }
        for (int I = 0; I < Delay; ++I)
            EXPECT_EQ(Find(*Doc, "w"), B) << "walk " << I << " of " << Delay;
        EXPECT_EQ(Find(*Doc, "w"), B) << "rebuild after " << Delay;
        {
            THtNodeIdSuspend Quiet;
            B->SetAttr(QStringLiteral("id"), QStringLiteral("b"));
        }
        EXPECT_EQ(Find(*Doc, "b"), nullptr) << "served from the rebuilt dictionary";
        EXPECT_EQ(Find(*Doc, "w"), B);
    }
}

TEST(SvgIdCache, DuplicateIdsAnswerTheFirstUnlessTheTagAsksForAnother)
{
    auto Doc = ThreeRects();
    // Repeating the questions covers the lookups before, during and after the dictionary is built,
    // so each route has to give the same answers. A tag that matches none of the duplicates gives
    // null, not the first of them.
    for (int I = 0; I < 3; ++I) {
        THtNode* First = Find(*Doc, "a");
        ASSERT_NE(First, nullptr);
        EXPECT_EQ(First->Tag(), QStringLiteral("rect"));
        THtNode* Circle = Find(*Doc, "a", QStringLiteral("circle"));
        ASSERT_NE(Circle, nullptr);
        EXPECT_EQ(Circle->Tag(), QStringLiteral("circle"));
        EXPECT_EQ(Find(*Doc, "a", QStringLiteral("path")), nullptr);
    }
}

TEST(SvgIdCache, IdsInsideAUseCopyAreFoundFromInsideOnly)
{
    auto Doc = ParseSvgDocument(QStringLiteral("<html><body><svg id=root><g id=src><rect id=r width=1 height=1 />"
                                               "</g><use id=u><g id=copy><rect id=r width=2 height=2 />"
                                               "<rect id=inner width=1 height=1 /></g></use></svg></body></html>"));
    auto* Use = SvgById<TSVGUseElement>(*Doc, QStringLiteral("u"));
    ASSERT_NE(Use, nullptr);
    // The link to the source is set by hand, which marks the children of the use element as a
    // copy. Both r and inner below it are then hidden from lookups that start at the document.
    Use->InstanceOf = SvgById<TElement>(*Doc, QStringLiteral("src"));
    auto* Inner = SvgById<TElement>(*Doc, QStringLiteral("inner"));
    auto* Original = SvgById<TElement>(*Doc, QStringLiteral("src"))->ChildElement(0);
    ASSERT_NE(Inner, nullptr);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Find(*Doc, "inner"), nullptr) << "lookup " << I;
        EXPECT_EQ(Find(*Doc, "r"), Original);
    }
    // Starting inside the copy, r resolves to the copy's own rect, although the original comes
    // first in the document.
    THtNode* FromCopy = FindSvgElementForRef(Inner, QString(), QStringLiteral("r"));
    ASSERT_NE(FromCopy, nullptr);
    EXPECT_EQ(FromCopy->Parent()->GetAttribute(u"id"), QStringLiteral("copy"));
    EXPECT_EQ(FindSvgElementForRef(Inner, QString(), QStringLiteral("src")), Use->InstanceOf)
        << "a miss inside the copy falls back to the whole document";
    EXPECT_TRUE(SvgSubtreeHasIds(Use));
    // An element's own id does not count: inner has one but no descendants, so the answer is
    // false.
    EXPECT_FALSE(SvgSubtreeHasIds(Inner));
    // Undoes the link made by hand before the document and its nodes are destroyed.
    Use->InstanceOf = nullptr;
}

TEST(SvgIdCache, AFifthRootPushesOutTheSlotAtTheCursor)
{
    FreeSvgIdCaches();  // empty slots, cursor at the first
    InitSvgIdCaches();
    std::vector<std::unique_ptr<THtDocument>> Docs;
    for (int I = 0; I < 5; ++I)  // all parsed first: parsing counts as a change
        Docs.push_back(ThreeRects());
    // Two lookups are needed per root: the first walks, the second builds the dictionary.
    auto Built = [](THtDocument& Doc) {
        Find(Doc, "b");
        Find(Doc, "b");
    };
    for (int I = 0; I < 4; ++I)
        Built(*Docs[I]);
    Built(*Docs[4]);  // takes the first root's slot
    // True when the root has no usable dictionary, since only a walk can see the quiet rename.
    // Docs[1] is not probed: asking Docs[0] is itself a lookup by a root without a slot and may
    // push out another one.
    auto Walks = [](THtDocument& Doc) {
        THtNode* B = Doc.FindNodebyAttr(u"", u"id", u"b");
        {
            THtNodeIdSuspend Quiet;
            B->SetAttr(QStringLiteral("id"), QStringLiteral("moved"));
        }
        return Find(Doc, "moved") == B;
    };
    EXPECT_TRUE(Walks(*Docs[0]));
    EXPECT_FALSE(Walks(*Docs[2]));
    EXPECT_FALSE(Walks(*Docs[3]));
    EXPECT_FALSE(Walks(*Docs[4]));
}

TEST(SvgIdCache, ThePatternBudgetIsSpentOverTheRootsLifeAndFreedWithIt)
{
    auto Doc = ThreeRects();
    // Without a root there is nothing to charge against, so the request is refused.
    EXPECT_FALSE(ChargeSvgPatternBudget(nullptr, 1));
    EXPECT_TRUE(ChargeSvgPatternBudget(Doc.get(), 1500000));
    // 1,500,000 + 600,000 would pass the limit of 2,000,000, so nothing is added. That is why
    // 500,000 still fits next, and it shows that the limit itself may be reached.
    EXPECT_FALSE(ChargeSvgPatternBudget(Doc.get(), 600000)) << "refused work is not charged";
    EXPECT_TRUE(ChargeSvgPatternBudget(Doc.get(), 500000));
    EXPECT_FALSE(ChargeSvgPatternBudget(Doc.get(), 1)) << "2,000,000 spent: no further fill";
    ReleaseSvgRootCaches(Doc.get());
    EXPECT_TRUE(ChargeSvgPatternBudget(Doc.get(), 2000000)) << "a released root starts from 0";
    ReleaseSvgRootCaches(Doc.get());
}

TEST(SvgIdCache, DestroyingARootReleasesItsSlots)
{
    auto Doc = ThreeRects();
    ASSERT_TRUE(ChargeSvgPatternBudget(Doc.get(), SvgPatternRootBudget));
    // After the reset this is only a key. The node behind it is gone, so neither call below may
    // read through it.
    THtNode* Address = Doc.get();
    Doc.reset();  // the node model calls the destroy hook
    EXPECT_TRUE(ChargeSvgPatternBudget(Address, SvgPatternRootBudget)) << "same address, fresh budget";
    // Drops the charge again; otherwise a later document at this address could start with a spent
    // budget.
    ReleaseSvgRootCaches(Address);
}

TEST(SvgIdCache, RootAnswersFollowTreeChanges)
{
    auto Doc = ThreeRects();
    auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
    auto* Rect = SvgById<TElement>(*Doc, QStringLiteral("a"));
    ASSERT_NE(Root, nullptr);
    ASSERT_NE(Rect, nullptr);
    Rect->Container = Root;  // a shape whose containing element is the root
    EXPECT_EQ(FindSvgElementForRef(Rect, QString(), QStringLiteral("zz")), nullptr);
    // The remembered miss stays while nothing changes, and goes with the
    // next counted change instead of outliving the nodes it names.
    auto* G = SvgById<TElement>(*Doc, QStringLiteral("grp"));
    {
        THtNodeIdSuspend Quiet;
        G->SetAttr(QStringLiteral("id"), QStringLiteral("zz"));
    }
    EXPECT_EQ(FindSvgElementForRef(Rect, QString(), QStringLiteral("zz")), nullptr);
    // The same value as before, but counted this time, which is enough to drop the remembered
    // miss.
    G->SetAttr(QStringLiteral("id"), QStringLiteral("zz"));
    EXPECT_EQ(FindSvgElementForRef(Rect, QString(), QStringLiteral("zz")), G);
    ASSERT_NE(FindSvgElementForRef(Rect, QString(), QStringLiteral("b")), nullptr);
    // The previous lookup has just answered with a child of this group. Deleting the children
    // frees that node, so a remembered answer would now dangle.
    G->DeleteAllChildren();
    EXPECT_EQ(FindSvgElementForRef(Rect, QString(), QStringLiteral("b")), nullptr) << "no freed node is answered";
}

TEST(SvgIdCache, SuspendedThreadsAndMissingLocksWalk)
{
    auto Doc = ThreeRects();
    THtNode* B = Doc->FindNodebyAttr(u"", u"id", u"b");
    Find(*Doc, "b");
    Find(*Doc, "b");
    // Held to the end of the test on purpose, unlike the short scopes elsewhere, so the lookups
    // below run on a suspended thread.
    THtNodeIdSuspend Quiet;
    B->SetAttr(QStringLiteral("id"), QStringLiteral("quiet"));
    EXPECT_EQ(Find(*Doc, "quiet"), B) << "a suspended thread bypasses the dictionary";
    EXPECT_EQ(FindSvgElementById(nullptr, QString(), QStringLiteral("b")), nullptr);
}
