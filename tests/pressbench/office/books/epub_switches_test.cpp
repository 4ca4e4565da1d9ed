// Run with the switch set in its own process (see CMakeLists.txt); without
// it there is nothing to check.

#include "pressbench/office/books/epub_document.h"

#include "platform/zip/zip_writer.h"
#include "pressbench/dom/ht_startup.h"

#include <gtest/gtest.h>

// The older rule takes the package folder from the OPF path's first "/".
TEST(EpubSwitches, OpfDepth)
{
    if (qgetenv("QM_NO_EPUBOPFDEPTH") != "1")
        GTEST_SKIP() << "QM_NO_EPUBOPFDEPTH is not set";
    InitHtUtilities();
    TEPUBDocument Doc;
    Doc.SetTextOnly(true);
    Doc.LoadfromBytes(MakeZipArchive(
        {{QStringLiteral("META-INF/container.xml"),
          "<container><rootfiles><rootfile full-path=\"epub/pkg/content.opf\"/></rootfiles></container>"},
         {QStringLiteral("epub/pkg/content.opf"), "<package><manifest/><spine/></package>"}}));
    EXPECT_EQ(Doc.PackageFolder, QStringLiteral("epub/"));
}
