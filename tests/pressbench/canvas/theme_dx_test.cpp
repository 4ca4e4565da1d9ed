// Form-control glyphs of the Direct2D canvas through the theme painter.

#include "dx_test_support.h"
#include "platform/graphics/theme_painter.h"

namespace {

// Paints every control as a magenta square over its rectangle.
struct TFlatTheme : IThemePainter
{
    void DrawControl(QPainter& Painter, TThemeControl Control, const QRect& R, TThemeState State, bool Checked) override
    {
        Painter.fillRect(R, Qt::magenta);
        LastControl = Control;
        LastState = State;
        LastChecked = Checked;
    }
    TThemeControl LastControl = TThemeControl::PushButton;
    TThemeState LastState = TThemeState::Normal;
    bool LastChecked = false;
};

class DxCanvasShapesThemed : public TDXTest
{
protected:
    void TearDown() override
    {
        // The registration outlasts a single test. Left in place, it would make the test without a
        // theme paint magenta squares.
        RegisterThemePainter(nullptr);
        TDXTest::TearDown();
    }
};

}  // namespace

TEST_F(DxCanvasShapesThemed, CheckBoxesAndRadioButtonsUseTheThemePainter)
{
    // The test keeps its own reference, so that it can read the recorded values after the canvas
    // has painted.
    auto Theme = std::make_shared<TFlatTheme>();
    RegisterThemePainter(Theme);
    TDXBitmapScene S(60, 30);
    S.Begin();
    S.Canvas.DrawCheck(TRectF{5, 5, 18, 18}, 96, true, false, true, false);
    // Read before the next control is drawn, since each DrawControl call overwrites the three
    // recorded values.
    EXPECT_EQ(Theme->LastControl, TThemeControl::CheckBox);
    EXPECT_EQ(Theme->LastState, TThemeState::Hot);
    EXPECT_TRUE(Theme->LastChecked);
    S.Canvas.DrawRadio(TRectF{35, 5, 48, 18}, 96, false, true, false, true);
    EXPECT_EQ(Theme->LastControl, TThemeControl::RadioButton);
    EXPECT_EQ(Theme->LastState, TThemeState::Disabled);
    S.End();
    // (11, 11) lies in the check box and (41, 11) in the radio button; (55, 25) is outside both
    // and must keep the white background.
    EXPECT_EQ(S.Pixel(11, 11), QColor(Qt::magenta));
    EXPECT_EQ(S.Pixel(41, 11), QColor(Qt::magenta));
    EXPECT_EQ(S.Pixel(55, 25), QColor(Qt::white));
}

TEST_F(DxCanvasShapesThemed, WithoutAThemeTheBaseGlyphsAreDrawn)
{
    TDXBitmapScene S(30, 30);
    S.Begin();
    S.Canvas.DrawCheck(TRectF{5, 5, 20, 20}, 96, true, false, false, false);
    S.End();
    EXPECT_NE(S.Pixel(12, 12), QColor(Qt::magenta));
    bool Drawn = false;
    // Scans the top edge of the glyph, row 5, and a row through its middle. One pixel that is not
    // white is enough, so neither shape nor colour is fixed here.
    for (int x = 0; x < 30; ++x)
        Drawn = Drawn || S.Pixel(x, 5) != QColor(Qt::white) || S.Pixel(x, 12) != QColor(Qt::white);
    EXPECT_TRUE(Drawn);
}
