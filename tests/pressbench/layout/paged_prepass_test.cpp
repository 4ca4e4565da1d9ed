// Container queries of a paged document are answered for the page layout,
// which can give a container another size than the continuous layout did.

#include "paged_test_document.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/css/element_style.h"

#include <gtest/gtest.h>

namespace {

// Four 20 px lines and a 200 px container in two columns that start 120 px
// down a 410 x 300 px page: each column band is 180 px, so the container fits
// no band and spans both columns on the page, 410 px wide instead of 200.
const char* const SpanningContainer =
    "<div style='height:120px'></div>"
    "<div style='width:410px; column-count:2; column-gap:10px; line-height:20px'>L1<br>L2<br>L3<br>L4<br>"
    "<div id=box style='container-type:inline-size; height:200px'><p id=probe>x</p></div></div>";

const char* const WideQuery = "@page { margin: 0 } @container (min-width: 300px) { #probe { color: rgb(255, 0, 0) } }";

quint32 ProbeColor(const THtDocument& Doc)
{
    return ById(Doc, QStringLiteral("probe")).Style()->TextColor() & 0xFFFFFFu;
}

}  // namespace

TEST(PagingDriver, ContainerQueriesFollowTheSizesOfThePageLayout)
{
    auto Doc = PrintDocument(QString::fromLatin1(SpanningContainer), QString::fromLatin1(WideQuery));
    Doc->CalcSize(410, 300);
    EXPECT_NE(ProbeColor(*Doc), 0xFF0000u) << "continuous: the container is one column wide";

    Doc->GeneratePagesForPrint(410 * 25.4f / 96, 300 * 25.4f / 96);
    const TRectF Box = ById(*Doc, QStringLiteral("box")).GetBoundingClientRect();
    EXPECT_NEAR(Box.Right - Box.Left, 410, 0.5);
    EXPECT_EQ(ProbeColor(*Doc), 0xFF0000u);
}
