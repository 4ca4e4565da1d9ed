/*
 * Checks the registry that maps a target format name to a sub-frame class, and how SetFrame fits
 * the panel that receives the frame. With no class registered for the target the panel is hidden
 * and the controls below close up; with one, the frame is created in the panel, given that
 * format's own options, and the controls move with the new height. The last test reaches the same
 * path through the destination page, which passes Load and Save on to its sub-frame.
 */
#include "snippetry/wizard/pages/format_frame_manager.h"

#include "format_pages_fixture.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/wizard/pages/destination_pages.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

namespace {

constexpr int PanelTop = 100;
constexpr int PanelHeight = 60;
constexpr int Gap = 20;

// A sub-frame 100 pixels high that counts its loads and saves.
class TTallTestFrame : public TCommonFileFormatFrame
{
    Q_OBJECT

public:
    explicit TTallTestFrame(QWidget* Parent = nullptr) : TCommonFileFormatFrame(Parent) { resize(200, 100); }
    void Load() override { ++Loads; }
    void Save() override { ++Saves; }

    // The manager creates the frame from its class, so the counters are static to be readable
    // without an instance; SetUp resets them for each test.
    static inline int Loads = 0;
    static inline int Saves = 0;
};

class FormatFrameRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Panel = new QWidget(&Host);
        Panel->setGeometry(0, PanelTop, 200, PanelHeight);
        Below = new QLabel(&Host);
        Below->move(0, PanelTop + PanelHeight + Gap);
        Above = new QLabel(&Host);
        Above->move(0, 10);
        TTallTestFrame::Loads = TTallTestFrame::Saves = 0;
    }
    // Registrations outlive a test, and one left over would break the test that expects no frame.
    void TearDown() override { TFileFormatFrameManager::UnregisterFrame(QStringLiteral("PDF")); }

    TFormatTestProperties Options;
    QWidget Host;
    QWidget* Panel;
    QLabel* Below;
    QLabel* Above;
};

TEST_F(FormatFrameRegistry, NoFrameHidesThePanelAndClosesTheGap)
{
    EXPECT_EQ(TFileFormatFrameManager::Get(QStringLiteral("PDF")), nullptr);
    EXPECT_EQ(TFileFormatFrameManager::SetFrame(&Options, Panel), nullptr);
    EXPECT_TRUE(Panel->isHidden());
    // The label started at 100 + 60 + 20 = 180 and moves up by the panel height to 120.
    EXPECT_EQ(Below->y(), PanelTop + Gap);
    EXPECT_EQ(Above->y(), 10);
}

TEST_F(FormatFrameRegistry, TallerFramePushesTheControlsDownAndOpensOnTheFormatOptions)
{
    TFileFormatFrameManager::RegisterFrame(QStringLiteral("PDF"), FileFormatFrameClassOf<TTallTestFrame>());
    ASSERT_EQ(TFileFormatFrameManager::Get(QStringLiteral("PDF"))->ClassName, "TTallTestFrame");
    TCommonFileFormatFrame* Frame = TFileFormatFrameManager::SetFrame(&Options, Panel);
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Frame->parentWidget(), Panel);
    EXPECT_EQ(Frame->FormatProperties(), Options.PDF());
    EXPECT_FALSE(Panel->isHidden());
    EXPECT_EQ(Panel->height(), 100);
    // From 180 the label goes to 220, down by the 40 pixels the panel grew.
    EXPECT_EQ(Below->y(), PanelTop + 100 + Gap);
    EXPECT_EQ(Above->y(), 10);

    // another target has no frame
    Options.ConvertType = TFormatTestProperties::ctTIFF;
    QWidget Other;
    auto* OtherPanel = new QWidget(&Other);
    EXPECT_EQ(TFileFormatFrameManager::SetFrame(&Options, OtherPanel), nullptr);
}

TEST_F(FormatFrameRegistry, DestinationPageForwardsLoadAndSave)
{
    TFileFormatFrameManager::RegisterFrame(QStringLiteral("PDF"), FileFormatFrameClassOf<TTallTestFrame>());
    QTemporaryDir Dir;
    Options.SetDestination(Dir.filePath(QStringLiteral("out.pdf")));
    const auto Page = OpenPage<TWizardFileFrame>(Options);
    ASSERT_NE(Page->SubFrame(), nullptr);
    EXPECT_EQ(TTallTestFrame::Loads, 1);
    Page->Save();
    EXPECT_EQ(TTallTestFrame::Saves, 1);
    EXPECT_EQ(Page->pnSubType->height(), 100);
}

}  // namespace

#include "format_frame_registry_test.moc"
