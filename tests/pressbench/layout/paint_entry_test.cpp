#include "call_log_canvas.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// Notes the named destinations registered on it.
class TLinkLogCanvas : public TCallLogCanvas
{
public:
    TLinkLogCanvas() : TCallLogCanvas(10, 10) {}
    void DrawLink(const TRectF& R, const QString& Href, bool IsAnchor) override
    {
        Links.push_back({Href, R, IsAnchor});
    }
    struct TLink
    {
        QString Name;
        TRectF R;
        bool IsAnchor = false;
    };
    std::vector<TLink> Links;
};

}  // namespace

TEST(PaintEntry, AnchorsRegisterTheIdAndADifferentName)
{
    auto Doc = StyledDocument({}, QStringLiteral("<a id='x' name='y' style='display:block'>t</a>"
                                                 "<a id='z' name='z' style='display:block'>u</a>"));
    auto Canvas = std::make_unique<TLinkLogCanvas>();
    TLinkLogCanvas* Log = Canvas.get();
    Doc->Surface = std::move(Canvas);
    TElement& X = ById(*Doc, QStringLiteral("x"));
    X.OuterRect = {10, 20, 110, 40};
    X.DrawIdAnchors();
    ASSERT_EQ(Log->Links.size(), 2u);
    EXPECT_EQ(Log->Links[0].Name, QStringLiteral("x"));
    EXPECT_EQ(Log->Links[1].Name, QStringLiteral("y"));
    EXPECT_TRUE(Log->Links[0].IsAnchor);
    EXPECT_FLOAT_EQ(Log->Links[0].R.Left, 10 + X.GetSurfaceLeft());
    EXPECT_FLOAT_EQ(Log->Links[0].R.Top, 20 + X.GetSurfaceTop());
    // A name equal to the id is registered once.
    Log->Links.clear();
    ById(*Doc, QStringLiteral("z")).DrawIdAnchors();
    ASSERT_EQ(Log->Links.size(), 1u);
}
