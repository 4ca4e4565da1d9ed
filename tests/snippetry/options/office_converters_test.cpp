/*
 * Runs the text converter list and both conversion directions against a temporary registry file
 * and small test libraries. SetUp writes the entries first, and each test then opens a
 * TMSConverters on that file. The entries stand for different outcomes: a working library, one
 * that does not exist, one without an init function, one whose init refuses, and the HTML class.
 * For the working library the file's content steers the result: "TESTDOC" is accepted, while
 * "FAIL" and "OVERRUN" provoke errors.
 */
#include "snippetry/options/ms_converters.h"

#include "platform/core/registry_store.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One converter as stored: Class names the subkey, the other fields become its values. Extensions
// are separated by blanks.
struct TEntry
{
    const char* Class;
    const char* Name;
    QString Path;
    const char* Extensions;
};

class OfficeConverters : public ::testing::Test
{
protected:
    void Register(const char* Key, const std::initializer_list<TEntry>& Entries)
    {
        TRegistry Registry(RegistryFile);
        for (const TEntry& E : Entries) {
            // Leaves the key of the previous entry before the next one is opened.
            Registry.CloseKey();
            // The registry file is new for every test, so the key has to be created. ASSERT_TRUE
            // works here because the function returns void.
            ASSERT_TRUE(Registry.OpenKey(QLatin1String(Key) + u'\\' + QLatin1String(E.Class), true));
            Registry.WriteString(QStringLiteral("Name"), QLatin1String(E.Name));
            Registry.WriteString(QStringLiteral("Path"), E.Path);
            Registry.WriteString(QStringLiteral("Extensions"), QLatin1String(E.Extensions));
        }
    }
    void SetUp() override
    {
        Register(TMSConverters::ImportKey,
                 {{"TestDoc", "Test document", QStringLiteral(TEST_CONVERTER_PATH), "tdoc tst"},
                  {"Missing", "Missing library", Dir.filePath(QStringLiteral("none.so")), "miss"},
                  {"NoInit", "Without init", QStringLiteral(TEST_CONVERTER_NOINIT_PATH), "noi"},
                  {"InitZero", "Refusing init", QStringLiteral(TEST_CONVERTER_INIT0_PATH), "iz"},
                  {"HTML", "Web page", Dir.filePath(QStringLiteral("html.so")), "html htm *.x"}});
        Register(TMSConverters::ExportKey, {{"TestDoc", "Test document", QStringLiteral(TEST_CONVERTER_PATH), "tdoc"}});
    }
    QString WriteFile(const QString& Name, const QByteArray& Data) const
    {
        const QString Path = Dir.filePath(Name);
        QFile File(Path);
        // Not an ASSERT, since a fatal check cannot be used in a function that returns a value.
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return Path;
    }
    // The code of the failure of Import, 0 when it succeeds.
    int ImportCode(TMSConverters& Converters, const QString& FileName, const QString& ConvClass,
                   QString* Message = nullptr)
    {
        QBuffer Out;
        Out.open(QIODevice::WriteOnly);
        try {
            Converters.ConvertToRTF(FileName, Out, ConvClass);
        } catch (const EMSConverterException& E) {
            // Written on failure only; after a success the caller's text is unchanged.
            if (Message)
                *Message = E.Message();
            return E.Code();
        }
        return 0;
    }

    QTemporaryDir Dir;
    // Must be declared after Dir, which its initializer uses.
    QString RegistryFile = Dir.filePath(QStringLiteral("registry.ini"));
};

TEST_F(OfficeConverters, RegistryListingAndFilter)
{
    TMSConverters Converters(true, RegistryFile);
    TMSConverterList& Import = Converters.ImportConverters();
    // Subkeys come in the registry's (alphabetical) order.
    ASSERT_EQ(Import.Count(), 5);
    EXPECT_EQ(Import.Items(0)->ConvClass(), "HTML");
    EXPECT_EQ(Import.Items(4)->Name(), "Test document");
    EXPECT_EQ(Import.Items(4)->ConvClass(), "TestDoc");
    // The stored list "tdoc tst" is turned into wildcard patterns joined by semicolons.
    EXPECT_EQ(Import.Items(4)->Filter(), "*.tdoc;*.tst");
    // The list's filter joins the extensions of all five entries in list order. The pattern "*.x"
    // is left out, and the last extension is followed by a semicolon too.
    EXPECT_EQ(Import.GetFilter(), "html;htm;iz;miss;noi;tdoc;tst;");
    EXPECT_EQ(Converters.ExportConverters().Count(), 1);
    // With false the import list stays empty, although the file holds five entries.
    EXPECT_EQ(TMSConverters(false, RegistryFile).ImportConverters().Count(), 0);
}

TEST_F(OfficeConverters, FindAndFindConvClass)
{
    TMSConverters Converters(true, RegistryFile);
    TMSConverterList& Import = Converters.ImportConverters();
    TMSConverter* const TestDoc = Import.Items(4);
    // Matches a class name or the complete extension list, both in any letter case. A single
    // extension such as "tdoc" is not enough.
    EXPECT_EQ(Import.FindConvClass(QStringLiteral("testdoc")), TestDoc);
    EXPECT_EQ(Import.FindConvClass(QStringLiteral("HTML HTM *.x")), Import.Items(0));
    EXPECT_EQ(Import.FindConvClass(QStringLiteral("tdoc")), nullptr);

    const QString Good = WriteFile(QStringLiteral("a.TST"), "TESTDOC body");
    // The extension selects the candidate, here in capitals, and the library then tests the
    // content. A converter that accepts stays loaded, one that refuses is freed.
    EXPECT_EQ(Import.Find(Good, {}), TestDoc);
    EXPECT_TRUE(TestDoc->Loaded());
    EXPECT_EQ(Import.Find(WriteFile(QStringLiteral("b.tst"), "something else"), {}), nullptr) << "refused";
    EXPECT_FALSE(TestDoc->Loaded()) << "freed after a failed test";
    // The HTML class is taken without a format test, even for a missing file.
    EXPECT_EQ(Import.Find(Dir.filePath(QStringLiteral("p.htm")), {}), Import.Items(0));
    EXPECT_EQ(Import.Find(Dir.filePath(QStringLiteral("c.miss")), {}), nullptr) << "missing file";
    EXPECT_EQ(Import.Find(WriteFile(QStringLiteral("d.miss"), "x"), {}), nullptr) << "library cannot load";
    EXPECT_TRUE(Import.Find(Good, {})->Loaded());
    // Between this call and EndConversion a request to free the library is held back;
    // EndConversion then unloads it.
    Import.BeginConvertion();
    TestDoc->FreeLibrary();
    EXPECT_TRUE(TestDoc->Loaded()) << "kept while the list converts";
    Import.EndConversion();
    EXPECT_FALSE(TestDoc->Loaded());
}

TEST_F(OfficeConverters, ImportAndExportThroughTheTestLibrary)
{
    TMSConverters Converters(true, RegistryFile);
    const QByteArray Body = "TESTDOC " + QByteArray(10000, 'x');
    const QString Source = WriteFile(QStringLiteral("big.tdoc"), Body);

    QBuffer Rtf;
    Rtf.open(QIODevice::WriteOnly);
    int LastPercent = -1;
    // No class is given, so the converter is found from the file, and the callback shows which one
    // was taken.
    Converters.ConvertToRTF(Source, Rtf, {}, [&](TMSConverter* Sender, int Percent) {
        EXPECT_EQ(Sender->ConvClass(), "TestDoc");
        LastPercent = Percent;
    });
    EXPECT_EQ(Rtf.data(), "{\\rtf1 " + Body + "}");
    EXPECT_EQ(LastPercent, 100);

    const QString Target = Dir.filePath(QStringLiteral("out.tdoc"));
    QBuffer In;
    // The result of the import serves as input for the export, which must write it out byte for
    // byte.
    In.setData(Rtf.data());
    In.open(QIODevice::ReadOnly);
    Converters.ConvertFromRTF(Target, In, QStringLiteral("TestDoc"));
    QFile Written(Target);
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    EXPECT_EQ(Written.readAll(), Rtf.data());
}

TEST_F(OfficeConverters, ErrorCodes)
{
    TMSConverters Converters(true, RegistryFile);
    QString Message;
    // No a.doc is ever created: with a class named, these errors arise while the library is loaded
    // and started.
    EXPECT_EQ(ImportCode(Converters, QStringLiteral("a.doc"), QStringLiteral("Missing"), &Message), msceLoadLibrary);
    EXPECT_EQ(Message, "Converter error 1");
    EXPECT_EQ(ImportCode(Converters, QStringLiteral("a.doc"), QStringLiteral("NoInit")), msceNoFunction);
    EXPECT_EQ(ImportCode(Converters, QStringLiteral("a.doc"), QStringLiteral("InitZero")), msceInitFailed);
    // Neither a class nor a known extension leads to a converter.
    EXPECT_EQ(ImportCode(Converters, QStringLiteral("a.unknown"), {}), msceNoConverter);

    // A failure inside the library comes through with its own code and text, unlike the numbered
    // message above.
    EXPECT_EQ(ImportCode(Converters, WriteFile(QStringLiteral("f.tdoc"), "FAIL"), QStringLiteral("TestDoc"), &Message),
              -3);
    EXPECT_EQ(Message, "Test converter failed with -3") << "the converter's own text";
}

TEST_F(OfficeConverters, CallbackWritingMoreThanTheBufferIsRefused)
{
    TMSConverters Converters(true, RegistryFile);
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    try {
        Converters.ConvertToRTF(WriteFile(QStringLiteral("o.tdoc"), "OVERRUN"), Out, QStringLiteral("TestDoc"));
        // Reached only when the conversion does not throw.
        FAIL() << "no failure";
    } catch (const EMSConverterException& E) {
        EXPECT_EQ(E.Code(), msceBufferOverrun);
    }
    // Nothing of the refused block may reach the output.
    EXPECT_TRUE(Out.data().isEmpty());
}

TEST_F(OfficeConverters, SecondConcurrentConversionIsRefused)
{
    TMSConverters Converters(true, RegistryFile);
    const QString Source = WriteFile(QStringLiteral("n.tdoc"), "TESTDOC nested");
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    int NestedCode = 0;
    // The progress callback starts a second conversion while the first is still running. Once a
    // refusal has been recorded, later calls do not try again, and the outer conversion still
    // finishes.
    Converters.ConvertToRTF(Source, Out, QStringLiteral("TestDoc"), [&](TMSConverter*, int) {
        if (NestedCode == 0)
            NestedCode = ImportCode(Converters, Source, QStringLiteral("TestDoc"));
    });
    EXPECT_EQ(NestedCode, msceBusy);
    EXPECT_EQ(ImportCode(Converters, Source, QStringLiteral("TestDoc")), 0) << "the slot is free again";
}

}  // namespace
