#include "call_log_canvas.h"
#include "pressbench/layout/draw_info.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

TEST(BlockPaint, BlurFilterTakesTheNumberAsWritten)
{
    struct TCase
    {
        const char* Filter;
        bool Blurs;
    };
    for (const TCase& C :
         {TCase{"blur(2em)", true}, TCase{"blur(2px)", true}, TCase{"grayscale(1)", false}, TCase{"none", false}}) {
        auto Doc =
            StyledDocument({}, QStringLiteral("<div id='d' style='filter:%1'>x</div>").arg(QLatin1String(C.Filter)),
                           [](THtDocument& D) { D.SetCanvasClass(THtCanvasGP::StaticClass()); });
        auto Canvas = std::make_unique<TCallLogCanvas>(200, 200);
        TCallLogCanvas* Log = Canvas.get();
        Doc->Surface = std::move(Canvas);
        TElement& D = ById(*Doc, QStringLiteral("d"));
        D.OuterRect = {10, 10, 110, 60};
        THtDrawInfo DI;
        DI.CX = 5;
        DI.CY = 7;
        D.ApplyFilterBlur(DI);
        const auto Blurs = Log->Named(QStringLiteral("BlurRect"));
        if (!C.Blurs) {
            EXPECT_TRUE(Blurs.empty()) << C.Filter;
            continue;
        }
        ASSERT_EQ(Blurs.size(), 1u) << C.Filter;
        EXPECT_EQ(Blurs[0].Args, (std::vector<float>{15, 17, 115, 67, 2})) << C.Filter;
    }
}
