#include "pressbench/office/base/oo_relations.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TOORelations> Relations(const QString& Ids, const QString& BaseFolder = QStringLiteral("word/"))
{
    QString XML =
        QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (const QString& Id : Ids.split(u',', Qt::SkipEmptyParts))
        XML += QStringLiteral("<Relationship Id=\"%1\" Type=\"t\" Target=\"media/%1.png\"/>").arg(Id);
    XML += QStringLiteral("</Relationships>");
    auto R = THtXMLNode::Create<TOORelations>(XML);
    R->BaseFolder = BaseFolder;
    return R;
}

}  // namespace

TEST(PackageRelations, GenRelIdFillsTheFirstGap)
{
    auto R = Relations("rId1,rId2,rId4");
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId3"));
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId3"));  // not reserved
    R->AddRelation("t", "a.png", "rId3");
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId5"));
    // Many additions in a row keep handing out fresh ids.
    for (int i = 0; i < 100; ++i) {
        const QString Id = R->GenRelID();
        ASSERT_TRUE(R->Target(Id).isEmpty()) << Id.toStdString();
        R->AddRelation("t", "x.png", Id);
    }
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId105"));
}

TEST(PackageRelations, OnlyPlainIdsAreIndexed)
{
    for (const char* Id : {"rId007", "rId0", "rIdABC", "rid5", "rId", "rId1234567890"})
        EXPECT_EQ(TOORelations::RelIdNumber(QString::fromLatin1(Id)), 0) << Id;
    EXPECT_EQ(TOORelations::RelIdNumber(u"rId7"), 7);
    EXPECT_EQ(TOORelations::RelIdNumber(u"rId123456789"), 123456789);
    auto R = Relations("rId0,rId007,image5");
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId1"));
}

TEST(PackageRelations, EditsBehindTheIndexInvalidateIt)
{
    auto R = Relations("rId1");
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId2"));
    THtXMLNode* Added = R->AddElement(QStringLiteral("Relationship"));
    Added->SetAttr(QStringLiteral("Id"), QStringLiteral("rId2"));
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId3"));
    // A changed id of the last relationship is seen too.
    Added->SetAttr(QStringLiteral("Id"), QStringLiteral("rId3"));
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId2"));
    // An AddRelation on an invalid index leaves it invalid, still correct.
    R->Delete(0);
    R->AddRelation("t", "b.png", "rId1");
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId2"));
}

TEST(PackageRelations, IndexIsBuiltOnFirstUse)
{
    auto R = Relations("");
    for (int i = 1; i <= 16; ++i)
        R->AddRelation("t", "x", QStringLiteral("rId%1").arg(i));
    EXPECT_EQ(R->GenRelID(), QStringLiteral("rId17"));
}

TEST(PackageRelations, TargetsAndFileNames)
{
    auto R = Relations("rId1,rId2");
    EXPECT_EQ(R->Target("rId2"), QStringLiteral("media/rId2.png"));
    EXPECT_EQ(R->GetFileName("rId1"), QStringLiteral("word/media/rId1.png"));
    EXPECT_EQ(R->GetFileName("rId9"), QString());
    EXPECT_EQ(R->Target("RID1"), QString());
}

TEST(PackageRelations, RelativeAndAbsoluteNames)
{
    auto Word = Relations("");
    EXPECT_EQ(Word->RelativetoAbsolute("media/image1.png"), QStringLiteral("word/media/image1.png"));
    EXPECT_EQ(Word->RelativetoAbsolute("../customXml/item1.xml"), QStringLiteral("customXml/item1.xml"));
    EXPECT_EQ(Word->RelativetoAbsolute("/xl/media/a.png"), QStringLiteral("xl/media/a.png"));
    // "../" above the root ends at the root: names stay inside the package.
    EXPECT_EQ(Word->RelativetoAbsolute("../../x.xml"), QStringLiteral("x.xml"));
    EXPECT_EQ(Word->RelativetoAbsolute("../../../../etc/passwd"), QStringLiteral("etc/passwd"));
    EXPECT_EQ(Word->RelativetoAbsolute("./a\\b%20.png"), QStringLiteral("word/./a\\b%20.png"));
    EXPECT_EQ(Word->AbsolutetoRelative("word/media/x.png"), QStringLiteral("media/x.png"));
    EXPECT_EQ(Word->AbsolutetoRelative("customXml/item1.xml"), QStringLiteral("../customXml/item1.xml"));

    auto Theme = Relations("", QStringLiteral("word/theme/"));
    EXPECT_EQ(Theme->RelativetoAbsolute("../media/x.png"), QStringLiteral("word/media/x.png"));
    EXPECT_EQ(Theme->AbsolutetoRelative("word/media/x.png"), QStringLiteral("../media/x.png"));

    auto Root = Relations("", QString());
    EXPECT_EQ(Root->RelativetoAbsolute("word/document.xml"), QStringLiteral("word/document.xml"));
    EXPECT_EQ(Root->AbsolutetoRelative("word/document.xml"), QStringLiteral("word/document.xml"));
}
