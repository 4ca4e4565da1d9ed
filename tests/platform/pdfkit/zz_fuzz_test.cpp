/*
 * Damages a valid PDF in 400 repeatable ways and drives the copies that still load through
 * reading, rendering, copying and saving. An EPdfKitError counts as an accepted answer to damage,
 * while a crash or another exception type ends the test.
 */
#include "platform/pdfkit/pdf_kit_fixture.h"
#include <QRandomGenerator>
#include <QPicture>
TEST_F(PdfKit, ZzFuzz) {
  TPdfKitDocument Src; ASSERT_TRUE(Src.LoadFromFile(Mixed));
  Src.NewOutline(0, "x", 1, 10);
  const QByteArray Valid = Src.SaveToMemory();
  QRandomGenerator Rng(42);
  int Loaded = 0, Errors = 0;
  for (int I = 0; I < 400; ++I) {
    QByteArray Bad = Valid;
    const int N = 1 + Rng.bounded(20);
    for (int K = 0; K < N; ++K) Bad[Rng.bounded(int(Bad.size()))] = char(Rng.bounded(256));
    // Cases 0, 3, 6 and so on are also cut short, possibly to nothing, since bounded(n) yields 0
    // to n-1.
    if (I % 3 == 0) Bad.truncate(Rng.bounded(int(Bad.size())));
    TPdfKitDocument Doc;
    if (!Doc.LoadFromMemory(Bad)) continue;
    { QFile F(QStringLiteral("/tmp/pdfkit-dbg/fuzz%1.pdf").arg(I)); F.open(QIODevice::WriteOnly); F.write(Bad); }
    fprintf(stderr, "case %d\n", I);
    ++Loaded;
    try {
      Doc.Outlines(); Doc.Information("Title"); Doc.PdfVersion();
      for (int P = 1; P <= Doc.PageCount(); ++P) {
        // Caught per page, so an error on one page still lets the next be tried.
        try { Doc.PageWidth(P); Doc.PageRotation(P); Doc.RenderPageToImage(P, 20); Doc.RenderPageToPicture(P, 20); Doc.PageText(P);} catch (const EPdfKitError&) { ++Errors; }
      }
      TPdfKitDocument Copy; Copy.CopyPages(Doc, {1}); Copy.SaveToMemory(); Doc.SaveToMemory();
    } catch (const EPdfKitError&) { ++Errors; }
  }
  printf("loaded %d errors %d\n", Loaded, Errors);
}
