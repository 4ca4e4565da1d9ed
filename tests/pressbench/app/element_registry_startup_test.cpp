/*
 * Runs the program's start-up and checks what it leaves behind from two sides. First it looks tags
 * up in the layout's class map and compares the class each one answers. Then it parses a one-row
 * table, so that the registered classes have to build real elements, and puts questions about one
 * of its cells to the table queries. Start-up has to come first, because both halves read the
 * process-wide state that it fills.
 */
#include "pressbench/app/startup.h"

#include "pressbench/elements/tables/table_model.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/iframe_element.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/running_elements.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <gtest/gtest.h>

// Program start registers the default classes, the tables, the global
// service with "_resource", and the table answers of the layout.
TEST(ElementRegistry, StartupRegistersTheDefaultAndTableClasses)
{
    InitializePressbenchUnits();
    const TElementClasses& Classes = LayoutElementClasses();
    EXPECT_EQ(Classes.GetElementClass(QString()), TTextElement::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("wbr")), TTextElement::StaticClass());
    // A tag without a class of its own answers the base class TElement rather than null.
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("custom-tag")), TElement::StaticClass());
    // The capitals here and in "IFRAME" below pin that the lookup ignores case.
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("TABLE")), TTableElement::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("tr")), TTableRow::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("td")), TTableCell::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("th")), TTableCell::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("img")), TImageElement::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("IFRAME")), TIFrameElement::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("doc-section")), TPageBreakElement::StaticClass());
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("details")), TDetailsElement::StaticClass());
    ASSERT_TRUE(HtGlobalExists());
    EXPECT_TRUE(GetHtGlobal()->IsVirtualImage(QStringLiteral("_resource/x")));

    THtDocument Doc;
    Doc.Parse(QStringLiteral("<table><tr><td id=c>x</td><td>y</td></tr></table>"));
    auto* Cell = dynamic_cast<TTableCell*>(Doc.FindNodebyAttr(u"", u"id", QStringLiteral("c")));
    // The cast gives null both when no node has the id and when the td was built as another class,
    // so this covers the registration too.
    ASSERT_NE(Cell, nullptr);
    EXPECT_TRUE(TableQueries().IsTableCell(Cell));
    EXPECT_TRUE(TableQueries().IsTable(Cell->Table()));
    EXPECT_EQ(TableQueries().CellTable(Cell), Cell->Table());
    EXPECT_EQ(TableQueries().ColumnCount(Cell->Table()), 2);
}
