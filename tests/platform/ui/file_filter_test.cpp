/*
 * Checks how classic filter strings, with captions and masks separated by bars, are parsed, turned
 * into Qt name filters and matched against extensions.
 */
#include "platform/ui/file_filter.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformUi, ClassicFiltersBecomeQtNameFilters)
{
    struct TCase
    {
        QString Classic;
        QStringList Qt;
    };
    // Semicolons become spaces, and *.* becomes *, since Qt would match the former only against
    // names with a dot. A caption that already ends in its masks does not get them twice, a
    // trailing semicolon adds no empty mask, and a caption without masks yields nothing.
    const std::vector<TCase> Cases = {
        {"Adobe PDF files (*.pdf)|*.pdf|Any files (*.*)|*.*", {"Adobe PDF files (*.pdf)", "Any files (*)"}},
        {"Image files - jpg,png,bmp,gif|*.jpeg;*.jpg;*.png;*.bmp;*.gif",
         {"Image files - jpg,png,bmp,gif (*.jpeg *.jpg *.png *.bmp *.gif)"}},
        {"Command files (*.bat)|*.bat|Any files (*.*)|*.*", {"Command files (*.bat)", "Any files (*)"}},
        {"bat files (*.bat)|*.bat;|", {"bat files (*.bat)"}},
        {"Text only", {}},
        {"", {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Classic.toStdString());
        EXPECT_EQ(QtNameFilters(Case.Classic), Case.Qt);
    }
}

TEST(PlatformUi, ClassicFilterPairsKeepTheirMasks)
{
    const QList<TFileFilterItem> Items = ParseFileFilter("Batch files (*.bat;*.cmd)|*.bat; *.cmd|Any|*.*|Dangling");
    // Spaces around a mask are trimmed, and the last caption is dropped because no mask follows
    // it.
    ASSERT_EQ(Items.size(), 2);
    EXPECT_EQ(Items[0], (TFileFilterItem{"Batch files (*.bat;*.cmd)", {"*.bat", "*.cmd"}}));
    EXPECT_EQ(Items[1], (TFileFilterItem{"Any", {"*.*"}}));
}

TEST(PlatformUi, MasksMatchExtensionsWithOrWithoutDot)
{
    struct TCase
    {
        QString Mask;
        QString Ext;
        bool Expected;
    };
    // One leading dot of the extension is ignored, and so is case: .BAT matches, but ..bat still
    // has a dot left and does not. An empty extension matches nothing here, not even *.*.
    for (const TCase& Case : std::vector<TCase>{{"*.bat", "bat", true},
                                                {"*.bat", ".BAT", true},
                                                {" *.Py ", "py", true},
                                                {"*.bat", "ba", false},
                                                {"*.bat", "..bat", false},
                                                {"*.*", "", false},
                                                {"*.bat", "", false},
                                                {"*.bat", ".", false}}) {
        SCOPED_TRACE((Case.Mask + " / " + Case.Ext).toStdString());
        EXPECT_EQ(MaskMatchesExtension(Case.Mask, Case.Ext), Case.Expected);
    }
}

}  // namespace
