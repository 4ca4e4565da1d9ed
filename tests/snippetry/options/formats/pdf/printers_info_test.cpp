/*
 * Exercises the memory of printers and their paper trays: entries that appear when looked up, the
 * paper name each tray carries, and their way to and from the "printers" key under "properties" in
 * an XML settings store. The tests work on the fixture's empty tree or on one parsed by LoadXml,
 * fill a TPDFPrintersInfo, call Save or Load, and then look at the memory or at the written nodes.
 * Save and Load are handed the store with "properties" already open, which is why the fixture
 * opens it first.
 */
#include "snippetry/options/formats/pdf/printers_info.h"

#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A settings tree with the option set's key open, as the print options save.
class PrinterTrayMemory : public ::testing::Test
{
protected:
    // Passing true lets OpenKey create the key, as Root is still empty; LoadXml passes false
    // because its text must already contain the key. A fatal failure here keeps the test body from
    // running.
    void SetUp() override
    {
        Ini = std::make_unique<TXMLIni>(&Root);
        ASSERT_TRUE(Ini->OpenKey(QStringLiteral("properties"), true));
    }

    // Prints Root and not whatever tree the store holds, so it shows what Save wrote only while
    // Ini is the store made in SetUp. After LoadXml the store reads from Buffer and Root no longer
    // follows it.
    QString Xml()
    {
        QStringList Lines;
        Root.SaveToStrings(Lines, 0, {});
        return Lines.join(u'\n');
    }

    // Replaces the tree by the XML text, with the option set's key open.
    void LoadXml(const QByteArray& Text)
    {
        // QBuffer ignores setData while it is open, so a second call would keep the old text
        // without this close.
        Buffer.close();
        Buffer.setData(Text);
        ASSERT_TRUE(Buffer.open(QIODevice::ReadOnly));
        Ini = std::make_unique<TXMLIni>(&Buffer);
        ASSERT_TRUE(Ini->OpenKey(QStringLiteral("properties"), false));
    }

    // Ini is given the address of Root or Buffer. Members are destroyed in reverse order, so
    // declaring Ini last makes it go before the objects it points to.
    TxmlNode Root;
    QBuffer Buffer;  // the store reads its tree from here
    std::unique_ptr<TXMLIni> Ini;
};

TEST_F(PrinterTrayMemory, LookupCreatesEmptyEntriesOnce)
{
    TPDFPrintersInfo Info;
    TPDFPrinterInfo* Printer = Info.Find(QStringLiteral("Office Laser"));
    ASSERT_NE(Printer, nullptr);
    EXPECT_EQ(Printer->Name(), QStringLiteral("Office Laser"));
    EXPECT_EQ(Printer->Bins().Count(), 0);
    // Keys do not depend on letter case; a second lookup finds the same entry.
    EXPECT_EQ(Info.Find(QStringLiteral("office LASER")), Printer);
    EXPECT_EQ(Info.Printers().Count(), 1);

    TPDFPrinterBINInfo* Bin = Printer->Find(QStringLiteral("Tray 1"));
    ASSERT_NE(Bin, nullptr);
    EXPECT_EQ(Bin->Name(), QStringLiteral("Tray 1"));
    EXPECT_TRUE(Bin->Paper().isEmpty());
    EXPECT_EQ(Printer->Find(QStringLiteral("TRAY 1")), Bin);
}

TEST_F(PrinterTrayMemory, LookedUpPrinterIsSavedWithoutBins)
{
    TPDFPrintersInfo Info;
    // The lookup alone adds the entry, so its result is not needed. A printer without trays is
    // still written, as an element without children.
    Info.Find(QStringLiteral("Office Laser"));
    Info.Save(*Ini);
    // The path starts at the root and not at the open key, so "properties" is named again although
    // it is still open.
    ASSERT_TRUE(Ini->OpenKey(QStringLiteral("properties\\printers"), false));
    const IXMLNodePtr Key = Ini->GetKeyNode();
    ASSERT_EQ(Key->Count(), 1);
    EXPECT_EQ(Key->GetNode(0)->GetName(), QStringLiteral("printer"));
    EXPECT_EQ(Key->GetNode(0)->GetValues(QStringLiteral("name")), QStringLiteral("Office Laser"));
    EXPECT_EQ(Key->GetNode(0)->Count(), 0);
}

TEST_F(PrinterTrayMemory, SaveWritesTreeInHashOrderAndTwiceGivesSameXml)
{
    TPDFPrintersInfo Info;
    Info.Find(QStringLiteral("Office Laser"))->Find(QStringLiteral("Tray 1"))->SetPaper(QStringLiteral("A4"));
    Info.Find(QStringLiteral("Office Laser"))->Find(QStringLiteral("Tray 2"))->SetPaper(QStringLiteral("A3"));
    // This tray never gets a paper name but is saved all the same. The last check of the test
    // compares with QString(), which in Qt equals both a null and an empty string.
    Info.Find(QStringLiteral("Label Printer"))->Find(QStringLiteral("Roll"));
    const IXMLNodePtr Before = Ini->GetKeyNode();

    Info.Save(*Ini);
    const QString First = Xml();
    // The store's open key is left where it was.
    EXPECT_EQ(Ini->GetKeyNode()->GetPath(), Before->GetPath());
    // The key is already filled at this point, so a Save that appended instead of replacing would
    // double the printers and change the text.
    Info.Save(*Ini);
    EXPECT_EQ(Xml(), First);

    ASSERT_TRUE(Ini->OpenKey(QStringLiteral("properties\\printers"), false));
    const IXMLNodePtr Key = Ini->GetKeyNode();
    ASSERT_EQ(Key->Count(), 2);
    // Nodes are checked by position, so this also fixes the order in which printers and trays are
    // written.
    const IXMLNodePtr Office = Key->GetNode(0);
    EXPECT_EQ(Office->GetValues(QStringLiteral("name")), QStringLiteral("Office Laser"));
    ASSERT_EQ(Office->Count(), 2);
    EXPECT_EQ(Office->GetNode(0)->GetName(), QStringLiteral("bin"));
    EXPECT_EQ(Office->GetNode(0)->GetValues(QStringLiteral("name")), QStringLiteral("Tray 1"));
    EXPECT_EQ(Office->GetNode(0)->GetValues(QStringLiteral("paper")), QStringLiteral("A4"));
    EXPECT_EQ(Office->GetNode(1)->GetValues(QStringLiteral("paper")), QStringLiteral("A3"));
    EXPECT_EQ(Key->GetNode(1)->GetValues(QStringLiteral("name")), QStringLiteral("Label Printer"));
    EXPECT_EQ(Key->GetNode(1)->GetNode(0)->GetValues(QStringLiteral("paper")), QString());
}

TEST_F(PrinterTrayMemory, SaveReplacesWhatTheKeyHeld)
{
    // Seeds the key with an element of another name and an old printer; the count of 1 after
    // saving shows that both are removed.
    LoadXml("<properties><printers><stale/><printer name=\"Old\"/></printers></properties>");
    TPDFPrintersInfo Info;
    Info.Find(QStringLiteral("New"));
    Info.Save(*Ini);
    ASSERT_TRUE(Ini->OpenKey(QStringLiteral("properties\\printers"), false));
    ASSERT_EQ(Ini->GetKeyNode()->Count(), 1);
    EXPECT_EQ(Ini->GetKeyNode()->GetNode(0)->GetValues(QStringLiteral("name")), QStringLiteral("New"));
}

TEST_F(PrinterTrayMemory, LoadMergesIntoMemory)
{
    LoadXml("<properties><printers>"
            "<printer name=\"Office Laser\"><bin name=\"Tray 1\" paper=\"Letter\"/><bin name=\"Tray 3\"/></printer>"
            "<printer name=\"Plotter\"><bin name=\"Roll\" paper=\"A0\"/></printer>"
            "</printers></properties>");
    TPDFPrintersInfo Info;
    TPDFPrinterInfo* Office = Info.Find(QStringLiteral("Office Laser"));
    // Stored first in lower case and with A4, so that the load below has both a spelling and a
    // paper name to overwrite.
    Office->Find(QStringLiteral("tray 1"))->SetPaper(QStringLiteral("A4"));
    Office->Find(QStringLiteral("Tray 2"))->SetPaper(QStringLiteral("A3"));
    Info.Find(QStringLiteral("Kept"));

    Info.Load(*Ini);

    // Counted before any lookup of "Plotter", because Find adds what it does not find and would
    // hide a printer that was not loaded.
    EXPECT_EQ(Info.Printers().Count(), 3);  // "Kept" stays, "Plotter" is added
    // The same pointer comes back: loading updates an existing printer in place, so pointers taken
    // earlier stay usable.
    EXPECT_EQ(Info.Find(QStringLiteral("Office Laser")), Office);
    // A remembered tray is updated, name and paper, as the file spells them.
    EXPECT_EQ(Office->Find(QStringLiteral("Tray 1"))->Name(), QStringLiteral("Tray 1"));
    EXPECT_EQ(Office->Find(QStringLiteral("Tray 1"))->Paper(), QStringLiteral("Letter"));
    EXPECT_EQ(Office->Find(QStringLiteral("Tray 2"))->Paper(), QStringLiteral("A3"));
    // A bin without "paper" loads with an empty paper name.
    EXPECT_EQ(Office->Bins().Count(), 3);
    EXPECT_TRUE(Office->Find(QStringLiteral("Tray 3"))->Paper().isEmpty());
    EXPECT_EQ(Info.Find(QStringLiteral("Plotter"))->Find(QStringLiteral("Roll"))->Paper(), QStringLiteral("A0"));
    EXPECT_EQ(Ini->GetKeyNode()->GetName(), QStringLiteral("properties"));
}

TEST_F(PrinterTrayMemory, SettingsWithoutPrintersKeepMemoryEmpty)
{
    LoadXml("<properties><other/></properties>");
    TPDFPrintersInfo Info;
    Info.Load(*Ini);
    EXPECT_EQ(Info.Printers().Count(), 0);
    // Load must not create the missing key either; reading settings leaves the tree unchanged.
    EXPECT_FALSE(Ini->FindKey(QStringLiteral("properties\\printers")));
}

TEST_F(PrinterTrayMemory, SavedTreeLoadsBackTheSame)
{
    TPDFPrintersInfo Saved;
    Saved.Find(QStringLiteral("Office Laser"))->Find(QStringLiteral("Manual Feed"))->SetPaper(QStringLiteral("Legal"));
    Saved.Find(QStringLiteral("Ünïcode printer"))->Find(QStringLiteral("Fach 1"))->SetPaper(QStringLiteral("A5"));
    Saved.Save(*Ini);
    const QString Written = Xml();

    // Starts empty, so everything it holds comes from the store. Saving it again must give the
    // same text, which covers the order of entries as well as their values.
    TPDFPrintersInfo Loaded;
    Loaded.Load(*Ini);
    ASSERT_EQ(Loaded.Printers().Count(), 2);
    EXPECT_EQ(Loaded.Find(QStringLiteral("Ünïcode printer"))->Find(QStringLiteral("Fach 1"))->Paper(),
              QStringLiteral("A5"));
    Loaded.Save(*Ini);
    EXPECT_EQ(Xml(), Written);
}

}  // namespace
