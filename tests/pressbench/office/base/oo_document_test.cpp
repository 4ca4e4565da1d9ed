#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/office_hooks.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/base/oo_document.h"

#include "platform/zip/zip_writer.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_geometry.h"

#include "common/test_files.h"
#include "encrypted_package_builder.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace encrypted_package;

namespace {

class TPackageReader : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TPackageReader)

public:
    static constexpr bool TextOnlySupport = false;
};

const QByteArray DocumentXml =
    "<?xml version=\"1.0\"?><document xmlns=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:x=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><body><p><r><t>Hi</t></r></p>"
    "<x:srgbClr x:val=\"FF0000\" other:keep=\"1\"/></body></document>";

const QByteArray RelsXml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"t\" Target=\"media/a.png\"/></Relationships>";

QByteArray SampleZip()
{
    return MakeZipArchive({{"word/document.xml", DocumentXml},
                           {"word/_rels/document.xml.rels", RelsXml},
                           {"word/broken.xml", "<a>< b></a>"},
                           {"word/binary.bin", QByteArray("\x00\x01\x02", 3)},
                           {"word/bom.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?><w:hdr xmlns:w=\"urn:x\"/>"}});
}

struct TLoaded
{
    explicit TLoaded(const QByteArray& Bytes, const QString& Password = {}, THtPasswordEvent OnPassword = nullptr)
    {
        Doc.Password = Password;
        Doc.OnPassword = std::move(OnPassword);
        Doc.LoadfromBytes(Bytes);
    }
    TPackageReader Doc;
};

QString OpenFailure(const QByteArray& Bytes, const QString& Password = {}, THtPasswordEvent OnPassword = nullptr)
{
    try {
        TLoaded L(Bytes, Password, std::move(OnPassword));
        return QStringLiteral("<opened>");
    } catch (const EHtOfficeFileEncrypted& E) {
        return QStringLiteral("encrypted: ") + E.Message();
    } catch (const EHtOfficeFileCorrupted& E) {
        return QStringLiteral("corrupted: ") + E.Message();
    }
}

TAgileOptions Agile(const QString& Password)
{
    TAgileOptions O;
    O.Password = Password;
    return O;
}

QString DocumentText(TPackageReader& Doc)
{
    return Doc.LoadXMLPart("word/document.xml")->NodebyName(u"w:body/w:p/w:r/w:t")->Value();
}

const char* ThemeXml =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
    "<a:clrScheme name=\"Office\">"
    "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
    "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2>"
    "<a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1>"
    "<a:accent2><a:srgbClr val=\"navy\"/></a:accent2>"
    "<a:accent3><a:srgbClr val=\"window\"/></a:accent3>"
    "</a:clrScheme>"
    "<a:fmtScheme><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:gradFill><a:gsLst/></a:gradFill></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln><a:solidFill><a:schemeClr val=\"phClr\"><a:shade val=\"50000\"/></a:schemeClr>"
    "</a:solidFill></a:ln></a:lnStyleLst>"
    "<a:bgFillStyleLst><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:bgFillStyleLst>"
    "</a:fmtScheme></a:themeElements></a:theme>";

class OoxmlPackage : public ::testing::Test
{
protected:
    void SetUp() override { Doc.ThemePart = THtXMLNode::Create(ThemeXml); }
    QString Resolve(const char* Xml, const QString& Placeholder = {})
    {
        Nodes.push_back(THtXMLNode::Create(QString::fromLatin1(Xml)));
        QString Color;
        Doc.ResolveDrawingMLColor(Nodes.back().get(), Placeholder, Color);
        return Color;
    }
    QString Theme(int Index)
    {
        QString Color;
        Doc.ThemeColor(Index, Color);
        return Color;
    }
    QString Scheme(const QString& Name)
    {
        QString Color;
        Doc.MapSchemeColor(Name, Color);
        return Color;
    }
    TPackageReader Doc;
    std::vector<std::unique_ptr<THtXMLNode>> Nodes;
};

}  // namespace

TEST_F(OoxmlPackage, PartsLoadUnderCanonicalPrefixes)
{
    TLoaded L(SampleZip());
    auto Root = L.Doc.LoadXMLPart("word/document.xml");
    EXPECT_EQ(Root->Tag(), QStringLiteral("w:document"));
    EXPECT_EQ(DocumentText(L.Doc), QStringLiteral("Hi"));
    const THtXMLNode* Color = Root->NodebyName(u"w:body/a:srgbClr");
    ASSERT_NE(Color, nullptr);
    EXPECT_EQ(Color->GetAttribute(u"a:val"), QStringLiteral("FF0000"));
    EXPECT_EQ(Color->GetAttribute(u"other:keep"), QStringLiteral("1"));
    // Canonical declarations are added beside the producer's own.
    EXPECT_EQ(Root->GetAttribute(u"xmlns:w"),
              QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"));
    EXPECT_EQ(Root->GetAttribute(u"xmlns:a"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main"));
    EXPECT_TRUE(Root->HasAttribute(u"xmlns:x"));

    EXPECT_EQ(L.Doc.LoadXMLPart("word/bom.xml")->Tag(), QStringLiteral("w:hdr"));

    // A relationships part keeps its unprefixed names.
    auto Rels = L.Doc.LoadXMLPartAs<TOORelations>("word/_rels/document.xml.rels");
    EXPECT_EQ(Rels->Tag(), QStringLiteral("Relationships"));
    Rels->BaseFolder = QStringLiteral("word/");
    EXPECT_EQ(Rels->GetFileName("rId1"), QStringLiteral("word/media/a.png"));
}

TEST_F(OoxmlPackage, BadPartsLoadAsDummy)
{
    TLoaded L(SampleZip());
    int Tag = 0;
    for (const char* Part : {"word/missing.xml", "word/broken.xml", "word/binary.bin"}) {
        auto Node = L.Doc.LoadXMLPart(QString::fromLatin1(Part), nullptr, &Tag);
        ASSERT_NE(Node, nullptr);
        EXPECT_EQ(Node->Tag(), QStringLiteral("dummy")) << Part;
        EXPECT_EQ(Node->TagObject, &Tag);
    }
    auto Rels = L.Doc.LoadXMLPartAs<TOORelations>("word/_rels/missing.rels");
    EXPECT_EQ(Rels->Tag(), QStringLiteral("dummy"));
}

TEST_F(OoxmlPackage, NormalisingLeavesCanonicalTreesAlone)
{
    auto Root = THtXMLNode::Create(
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body/></w:document>");
    NormalizeNamespacePrefixes(*Root);
    EXPECT_EQ(Root->Attributes()->Count(), 1);
    auto Renamed = THtXMLNode::Create(
        "<ns0:document xmlns:ns0=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<ns0:body><inner xmlns=\"urn:schemas-microsoft-com:vml\"><shape/></inner></ns0:body></ns0:document>");
    NormalizeNamespacePrefixes(*Renamed);
    EXPECT_EQ(Renamed->Tag(), QStringLiteral("w:document"));
    EXPECT_NE(Renamed->NodebyName(u"w:body/v:inner/v:shape"), nullptr);
}

TEST_F(OoxmlPackage, AgileAndStandardPackagesOpenWithTheDefaultPassword)
{
    const QByteArray Zip = SampleZip();
    int Asked = 0;
    const THtPasswordEvent Count = [&](void*, QString&) {
        ++Asked;
        return false;
    };
    TLoaded A(MakeAgilePackage(Zip, Agile(PublishedDefaultPassword())), {}, Count);
    EXPECT_EQ(DocumentText(A.Doc), QStringLiteral("Hi"));
    TLoaded S(MakeStandardPackage(Zip, PublishedDefaultPassword()), {}, Count);
    EXPECT_EQ(DocumentText(S.Doc), QStringLiteral("Hi"));
    EXPECT_EQ(Asked, 0);
}

TEST_F(OoxmlPackage, UserPasswords)
{
    const QByteArray Zip = SampleZip();
    for (const QByteArray& Package : {MakeAgilePackage(Zip, Agile("Geheim")), MakeStandardPackage(Zip, "Geheim")}) {
        EXPECT_EQ(OpenFailure(Package), QStringLiteral("encrypted: File is encrypted"));
        EXPECT_EQ(OpenFailure(Package, {},
                              [](void*, QString& P) {
                                  P = QStringLiteral("wrong");
                                  return true;
                              }),
                  QStringLiteral("encrypted: Incorrect password"));
        EXPECT_EQ(OpenFailure(Package, {}, [](void*, QString&) { return false; }),
                  QStringLiteral("encrypted: File is encrypted"));
        TLoaded Asked(Package, {}, [](void*, QString& P) {
            P = QStringLiteral("Geheim");
            return true;
        });
        EXPECT_EQ(DocumentText(Asked.Doc), QStringLiteral("Hi"));
        TLoaded Given(Package, QStringLiteral("Geheim"));
        EXPECT_EQ(DocumentText(Given.Doc), QStringLiteral("Hi"));
    }
}

TEST_F(OoxmlPackage, DefaultPasswordComesFromTheSetting)
{
    const QByteArray Package = MakeAgilePackage(SampleZip(), Agile("site-wide"));
    EXPECT_EQ(OpenFailure(Package), QStringLiteral("encrypted: File is encrypted"));
    SetOfficeDefaultPassword(QStringLiteral("site-wide"));
    EXPECT_EQ(OpenFailure(Package), QStringLiteral("<opened>"));
    SetOfficeDefaultPassword(PublishedDefaultPassword());
}

TEST_F(OoxmlPackage, HostileEncryptionValuesAreRefused)
{
    const QByteArray Zip = SampleZip();
    TAgileOptions Spin = Agile("x");
    Spin.SpinCount = QStringLiteral("2147483648");
    EXPECT_EQ(OpenFailure(MakeAgilePackage(Zip, Spin)),
              QStringLiteral("corrupted: Encryption spin count 2147483648 is out of range"));
    TAgileOptions Negative = Agile("x");
    Negative.SpinCount = QStringLiteral("-5");
    EXPECT_TRUE(OpenFailure(MakeAgilePackage(Zip, Negative)).startsWith("corrupted: "));
    TAgileOptions Bits = Agile("x");
    Bits.KeyBits = QStringLiteral("100");
    EXPECT_EQ(OpenFailure(MakeAgilePackage(Zip, Bits)),
              QStringLiteral("corrupted: Unsupported encryption key size: 100 bits"));
    TAgileOptions Md4 = Agile("x");
    Md4.HashName = QStringLiteral("MD4");
    EXPECT_EQ(OpenFailure(MakeAgilePackage(Zip, Md4)), QStringLiteral("corrupted: Unsupported hash: MD4"));
    // "SHA1" without the hyphen names no known hash: MD5 is used, so the
    // right password fails.
    TAgileOptions Sha1 = Agile(PublishedDefaultPassword());
    Sha1.HashName = QStringLiteral("SHA1");
    Sha1.Hash = THashAlgorithm::SHA1;
    EXPECT_EQ(OpenFailure(MakeAgilePackage(Zip, Sha1)), QStringLiteral("encrypted: File is encrypted"));
    Sha1.HashName = QStringLiteral("SHA-1");
    EXPECT_EQ(OpenFailure(MakeAgilePackage(Zip, Sha1)), QStringLiteral("<opened>"));
    // The recorded package size never reaches past the stream.
    TAgileOptions Huge = Agile(PublishedDefaultPassword());
    Huge.RecordedSize = 0x7FFFFFFF;
    EXPECT_EQ(OpenFailure(MakeAgilePackage(Zip, Huge)), QStringLiteral("<opened>"));
    // Key descriptions that are no XML are damage, not a parser failure.
    TCfbBuilder BadXml;
    BadXml.Stream("EncryptionInfo", U16(4) + U16(4) + U32(0x40) + "<encryption saltValue=></encryption>");
    BadXml.Stream("EncryptedPackage", U32(16) + U32(0) + QByteArray(16, 'x'));
    EXPECT_EQ(OpenFailure(BadXml.Build()), QStringLiteral("corrupted: Office container file is corrupted"));
    // Without the encryption streams the container's error names them.
    TCfbBuilder Empty;
    Empty.Stream("Other", "x");
    EXPECT_EQ(OpenFailure(Empty.Build()), QStringLiteral("corrupted: DirEntry EncryptionInfo not found"));
}

TEST_F(OoxmlPackage, MsoffcryptoDecryptsOurPackages)
{
    if (!QFile::exists("/usr/bin/msoffcrypto-tool"))
        GTEST_SKIP() << "msoffcrypto-tool is not installed";
    const QByteArray Zip = SampleZip();
    QTemporaryDir Dir;
    const struct
    {
        const char* Name;
        QByteArray Package;
    } Cases[] = {{"agile.docx", MakeAgilePackage(Zip, Agile("Pass word"))},
                 {"standard.docx", MakeStandardPackage(Zip, "Pass word")}};
    for (const auto& C : Cases) {
        WriteTestFile(Dir.filePath(C.Name), C.Package);
        QProcess P;
        P.start("/usr/bin/msoffcrypto-tool",
                {"-p", "Pass word", Dir.filePath(C.Name), Dir.filePath(QStringLiteral("plain-") + C.Name)});
        ASSERT_TRUE(P.waitForFinished(120000));
        EXPECT_EQ(P.exitCode(), 0) << C.Name << P.readAllStandardError().toStdString();
        EXPECT_EQ(ReadTestFile(Dir.filePath(QStringLiteral("plain-") + C.Name)), Zip) << C.Name;
    }
}

TEST_F(OoxmlPackage, EmbeddedObjectParts)
{
    QByteArray Pres = U32(3) + U32(4) + QByteArray(16, 'a') + U32(10) + U32(10) + U32(3) + "EMF";
    TCfbBuilder Ole;
    Ole.Stream("\x02OlePres000", Pres);
    TLoaded L(MakeZipArchive({{"word/embeddings/oleObject1.bin", Ole.Build()}}));
    QByteArray Seen;
    OfficeHooks().MetafileToHTML = [&](const QByteArray& Bytes, const QRectF&, const QString& Name, bool) {
        Seen = Bytes;
        return QStringLiteral("<svg id=\"") + Name + QStringLiteral("\"/>");
    };
    QString HTML = QStringLiteral("old");
    L.Doc.ReadEmbeddedPart("word/embeddings/oleObject1.bin", 40, 30, "chart", HTML);
    EXPECT_EQ(HTML, QStringLiteral("<svg id=\"chart\"/>"));
    EXPECT_EQ(Seen, QByteArray("EMF"));
    L.Doc.ReadEmbeddedPart("word/embeddings/missing.bin", 40, 30, "chart", HTML);
    EXPECT_TRUE(HTML.isEmpty());
    OfficeHooks() = {};
}

TEST_F(OoxmlPackage, DamagedPackagesFailInTheZipReader)
{
    EXPECT_THROW(TLoaded("not a package at all, neither zip nor compound file"), EZipError);
}

TEST_F(OoxmlPackage, ThemeColourIndexesSwapLightAndDark)
{
    EXPECT_EQ(Theme(0), QStringLiteral("#FFFFFF"));  // lt1
    EXPECT_EQ(Theme(1), QStringLiteral("#000000"));  // dk1
    EXPECT_EQ(Theme(2), QStringLiteral("#EEECE1"));  // lt2
    EXPECT_EQ(Theme(3), QStringLiteral("#1F497D"));  // dk2
    EXPECT_EQ(Theme(4), QStringLiteral("#4F81BD"));
    EXPECT_EQ(Theme(5), QStringLiteral("navy"));
    EXPECT_EQ(Theme(6), QStringLiteral("white"));
    EXPECT_EQ(Theme(40), QStringLiteral("#000000"));
}

TEST_F(OoxmlPackage, SchemeNames)
{
    EXPECT_EQ(Scheme("tx1"), QStringLiteral("#000000"));
    EXPECT_EQ(Scheme("bg1"), QStringLiteral("#FFFFFF"));  // falls back to lt1
    EXPECT_EQ(Scheme("tx2"), QStringLiteral("#1F497D"));  // falls back to dk2
    EXPECT_EQ(Scheme("accent1"), QStringLiteral("#4F81BD"));
    EXPECT_EQ(Scheme("dark2"), QStringLiteral("#1F497D"));
    EXPECT_EQ(Scheme("light2"), QStringLiteral("#EEECE1"));
    Doc.SettingsPart =
        THtXMLNode::Create("<w:settings><w:clrSchemeMapping w:bg1=\"light2\" w:tx1=\"dark2\"/></w:settings>");
    EXPECT_EQ(Scheme("bg1"), QStringLiteral("#EEECE1"));
    EXPECT_EQ(Scheme("tx1"), QStringLiteral("#1F497D"));
}

TEST_F(OoxmlPackage, DrawingMlColours)
{
    EXPECT_EQ(Resolve("<a:solidFill><a:srgbClr val=\"4F81BD\"><a:alpha val=\"50000\"/></a:srgbClr></a:solidFill>"),
              QStringLiteral("#4f81bd80"));
    EXPECT_EQ(Resolve("<a:solidFill><a:prstClr val=\"red\"/></a:solidFill>"), QStringLiteral("red"));
    EXPECT_EQ(Resolve("<a:solidFill><a:sysClr val=\"windowText\" lastClr=\"111111\"/></a:solidFill>"),
              QStringLiteral("#000000"));
    EXPECT_EQ(Resolve("<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"), QStringLiteral("#4F81BD"));
    EXPECT_EQ(Resolve("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>", "#abcdef"), QStringLiteral("#abcdef"));
    EXPECT_EQ(Resolve("<a:solidFill><a:gsLst/></a:solidFill>"), QString());

    // lumMod alone scales the value; with lumOff only the offset counts.
    THSV Base = ColorToHSV(0xFF4F81BDu);
    THSV Darker = Base;
    Darker.V = Base.V * 0.75;
    EXPECT_EQ(Resolve("<a:solidFill><a:srgbClr val=\"4F81BD\"><a:lumMod val=\"75000\"/></a:srgbClr></a:solidFill>"),
              ARGBToHexColor(HSVToColor(Darker) | 0xFF000000u));
    THSV Lighter = Base;
    Lighter.V = Base.V * 0.2 + 80;
    EXPECT_EQ(Resolve("<a:solidFill><a:srgbClr val=\"4F81BD\"><a:lumMod val=\"20000\"/><a:lumOff val=\"80000\"/>"
                      "</a:srgbClr></a:solidFill>"),
              ARGBToHexColor(HSVToColor(Lighter) | 0xFF000000u));
    EXPECT_EQ(Resolve("<a:solidFill><a:srgbClr val=\"FF0000\"><a:shade val=\"50000\"/></a:srgbClr></a:solidFill>"),
              QStringLiteral("#800000"));
}

TEST_F(OoxmlPackage, StyleReferences)
{
    EXPECT_EQ(Resolve("<a:fillRef idx=\"0\"><a:srgbClr val=\"FF0000\"/></a:fillRef>"), QString());
    EXPECT_EQ(Resolve("<a:fillRef idx=\"1000\"><a:srgbClr val=\"FF0000\"/></a:fillRef>"), QString());
    EXPECT_EQ(Resolve("<a:fillRef idx=\"1\"><a:srgbClr val=\"FF0000\"/></a:fillRef>"), QStringLiteral("#FF0000"));
    EXPECT_EQ(Resolve("<a:fillRef idx=\"2\"><a:srgbClr val=\"00FF00\"/></a:fillRef>"), QStringLiteral("#00FF00"));
    EXPECT_EQ(Resolve("<a:fillRef idx=\"1001\"><a:schemeClr val=\"accent1\"/></a:fillRef>"), QStringLiteral("#4F81BD"));
    EXPECT_EQ(Resolve("<a:lnRef idx=\"0\"><a:srgbClr val=\"FF0000\"/></a:lnRef>"), QString());
    // The line style's own colour, with the reference's colour as placeholder;
    // without a scheme colour there is no placeholder and so no colour.
    EXPECT_EQ(Resolve("<a:lnRef idx=\"1\"><a:srgbClr val=\"FF0000\"/></a:lnRef>"), QString());
    EXPECT_EQ(Resolve("<a:lnRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:lnRef>"),
              ApplyColorShade(QStringLiteral("#4F81BD"), 0.5));
}
