/*
 * Checks the process-wide tables behind layout: which class a tag creates, where virtual images
 * come from and which style lines all documents share. They live outside any document, so what one
 * test leaves there is still seen by the next in the same process. That is why the saved styles
 * are set again, x-probe is mapped back to TElement, and the probe image source is added only when
 * it is not there yet.
 */
#include "style_test_document.h"

#include "pressbench/css/css_style_sheet.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/text_element.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// This class and the next differ only in type, which lets a test tell them apart by StaticClass in
// the table and by dynamic_cast on a created element.
class TProbeElement : public TElement
{
    HT_NODE_CLASS(TProbeElement)
};

class TOtherProbeElement : public TElement
{
    HT_NODE_CLASS(TOtherProbeElement)
};

// Remembers the address it was last asked for.
class TProbeSource final : public THtVirtualImageSource
{
public:
    bool GetImage(const QString& Url, QByteArray& ImageData, int /*DPI*/) override
    {
        Asked() = Url;
        ImageData = "probe";
        return true;
    }
    // Static because the source object is handed to the global service as a unique_ptr, which
    // leaves the test no instance to ask.
    static QString& Asked()
    {
        static QString Last;
        return Last;
    }
};

}  // namespace

TEST(ElementRegistry, TagsAreLowerCasedReplacedAndLookedUpWithoutCase)
{
    StartStyleUnits();
    RegisterElementClass(QStringLiteral("X-PROBE"), TProbeElement::StaticClass());
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("x-probe")), TProbeElement::StaticClass());
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("X-Probe")), TProbeElement::StaticClass());
    // A second registration under another spelling replaces the first, so there is one entry per
    // tag whatever its case.
    RegisterElementClass(QStringLiteral("x-probe"), TOtherProbeElement::StaticClass());
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("X-PROBE")), TOtherProbeElement::StaticClass());
    // An unknown tag falls back to TElement, while the empty tag and br both give the text class.
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("no-such-tag")), TElement::StaticClass());
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QString()), TTextElement::StaticClass());
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("BR")), TTextElement::StaticClass());

    // The parser and CreateElement must both use the table, and so produce the class registered
    // last.
    auto Doc = StyledDocument({}, QStringLiteral("<X-PROBE id=p></X-PROBE>"));
    EXPECT_NE(dynamic_cast<TOtherProbeElement*>(&ById(*Doc, QStringLiteral("p"))), nullptr);
    std::unique_ptr<TElement> Created = Doc->CreateElement(QStringLiteral("x-probe"));
    EXPECT_NE(dynamic_cast<TOtherProbeElement*>(Created.get()), nullptr);
    EXPECT_EQ(Created->Tag(), u"x-probe");
    EXPECT_NE(dynamic_cast<TTextElement*>(Doc->CreateTextNode(QStringLiteral("t")).get()), nullptr);
    // TElement is what an unknown tag yields, so for lookups this has the effect of taking the
    // entry out again.
    RegisterElementClass(QStringLiteral("x-probe"), TElement::StaticClass());
}

TEST(ElementRegistry, VirtualImageSourcesMatchWithoutCase)
{
    StartStyleUnits();
    const TComPtr<IHtGlobal> Global = GetHtGlobal();
    EXPECT_TRUE(Global->IsVirtualImage(QStringLiteral("_RESOURCE/Logo:bitmap")));
    EXPECT_FALSE(Global->IsVirtualImage(QStringLiteral("nosource/x")));
    // The service outlives the test, so when tests are repeated in one process the source may be
    // there already.
    if (!Global->IsVirtualImage(QStringLiteral("probe/x")))
        Global->RegisterVirtualImageSource(QStringLiteral("PROBE"), std::make_unique<TProbeSource>());
    QByteArray Data;
    // The part before the first slash picks the source; later slashes, capitals and the ":10" all
    // belong to the name.
    EXPECT_TRUE(Global->GetImage(nullptr, QStringLiteral("Probe/Some/Name:10"), Data));
    EXPECT_EQ(TProbeSource::Asked(), u"Some/Name:10") << "the rest reaches the source unchanged";
    EXPECT_FALSE(Global->GetImage(nullptr, QStringLiteral("nosource/x"), Data));
}

TEST(ElementRegistry, ResourceSourceReadsSafeNamesBesideTheProgram)
{
    // 2 and 10 map to named folders, while another number or a plain word is its own folder. A
    // type that is neither, or that could act as a path, such as .., a/b or -1, gives an empty
    // name.
    const struct
    {
        const char* Type;
        const char* Folder;
    } Folders[] = {{"2", "bitmap"}, {"10", "rcdata"}, {"23", "23"}, {"png", "png"},
                   {"..", ""},      {"a/b", ""},      {"-1", ""}};
    for (const auto& F : Folders)
        EXPECT_EQ(THtVirtualImageRes::TypeFolder(QString::fromLatin1(F.Type)), QString::fromLatin1(F.Folder)) << F.Type;

    const QString Folder = QCoreApplication::applicationDirPath() + QStringLiteral("/rcdata");
    ASSERT_TRUE(QDir().mkpath(Folder));
    const QString Name = Folder + QStringLiteral("/probe-resource.bin");
    {
        // The inner block closes the file, and so writes it out, before the source reads it.
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("resource bytes");
    }
    THtVirtualImageRes Source;
    QByteArray Data;
    // The text after the colon is the type: 10 leads to the rcdata folder beside the program.
    EXPECT_TRUE(Source.GetImage(QStringLiteral("probe-resource.bin:10"), Data, 96));
    EXPECT_EQ(Data, "resource bytes");
    // The first name would lead back to the very file just written, so its refusal comes from the
    // form of the name and not from a missing file.
    for (const char* Unsafe :
         {"../rcdata/probe-resource.bin:10", "probe-resource.bin:..", ".probe:10", "missing.bin:10"})
        EXPECT_FALSE(Source.GetImage(QString::fromLatin1(Unsafe), Data, 96)) << Unsafe;
    QFile::remove(Name);
    // rmdir removes only an empty folder, so the file has to go first, and a folder holding other
    // files stays.
    QDir().rmdir(Folder);
}

TEST(ElementRegistry, GlobalStyleLinesCompileOnce)
{
    StartStyleUnits();
    const TComPtr<IHtGlobal> Global = GetHtGlobal();
    const QStringList Saved = Global->GetStyles();
    // Fetched before counting, since StyleSheet compiles lines that are still waiting; Before then
    // includes the saved ones. Later calls add to this same sheet, so the pointer stays in use.
    TCSSStyleSheet* Sheet = Global->StyleSheet();
    const size_t Before = Sheet->fSections.size();
    // SetStyles takes the whole list, so the saved lines go in again with the new one. A growth of
    // just one section shows that the known lines were not compiled a second time.
    Global->SetStyles(Saved + QStringList{QStringLiteral("#g1 { color: red }")});
    Global->StyleSheet();
    EXPECT_EQ(Sheet->fSections.size(), Before + 1);
    Global->StyleSheet();
    EXPECT_EQ(Sheet->fSections.size(), Before + 1) << "no new lines, nothing compiled again";
    Global->SetStyles(Global->GetStyles() + QStringList{QStringLiteral("#g2 { color: blue }")});
    Global->StyleSheet();
    EXPECT_EQ(Sheet->fSections.size(), Before + 2);

    auto Doc = StyledDocument({}, QStringLiteral("<p id=g1>x</p>"));
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("g1")).TextColor(), 0xFFFF0000u) << "documents take the global sheet";
    Global->SetStyles(Saved);
}

TEST(ElementRegistry, OnlyOneGlobalService)
{
    StartStyleUnits();
    const TComPtr<IHtGlobal> Global = GetHtGlobal();
    EXPECT_TRUE(HtGlobalExists());
    EXPECT_EQ(GetHtGlobal().Get(), Global.Get());
    // FAIL leaves the test function, so the handler below sees only what the constructor raises.
    try {
        TComPtr<IHtGlobal> Second(new THtGlobal());
        FAIL() << "a second instance must raise";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), u"Only single instance of THtGlobal is allowed");
    }
}

TEST(ElementRegistry, ShutdownFreesTheServicesAndStartRestoresThem)
{
    StartStyleUnits();
    RegisterElementClass(QStringLiteral("x-gone"), TProbeElement::StaticClass());
    LayoutUnitShutdown();
    EXPECT_FALSE(HtGlobalExists());
    // The table still answers after the shutdown, with its default classes; the entry made above
    // is lost.
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("x-gone")), TElement::StaticClass());
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QString()), TTextElement::StaticClass()) << "defaults come back";
    InitLayoutUnit();
    // Entries added through RegisterElementClass do not survive the shutdown, so img is entered
    // again for the tests that run later in this process.
    RegisterElementClass(QStringLiteral("img"), TImageElement::StaticClass());
    EXPECT_TRUE(HtGlobalExists());
    EXPECT_TRUE(GetHtGlobal()->IsVirtualImage(QStringLiteral("_resource/x")));
}
