// Writes the emoji pictures of the mail pages: one PNG "EMO<hex>" per code
// point of the offered ranges that the colour emoji font draws, and a .qrc
// that lists them under the resource prefix "/rcdata".
//
//   gen_emoji_images <font file> <output folder>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

constexpr int PictureSize = 32;
constexpr int DrawSize = 136;

// The code points the emoji pass offers.
constexpr std::pair<char32_t, char32_t> Ranges[] = {
    {0x1F600, 0x1F64F}, {0x1F680, 0x1F6EF}, {0x2702, 0x27B0}, {0x231A, 0x26FD}, {0x1F170, 0x1F251}, {0x1F300, 0x1F5FF},
    {0xFE4E5, 0xFE4EE}, {0x3030, 0x3030},   {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299},
};

// The glyph of CodePoint drawn into a square picture; null when the font
// has no glyph or draws nothing. Drawn at the font's own bitmap size (its
// colour bitmaps are not scaled while drawn), then made smaller.
QImage Draw(const QFont& Font, char32_t CodePoint)
{
    if (!QFontMetrics(Font).inFontUcs4(uint(CodePoint)))
        return {};
    QImage Large(DrawSize, DrawSize, QImage::Format_ARGB32_Premultiplied);
    Large.fill(Qt::transparent);
    {
        QPainter Painter(&Large);
        Painter.setFont(Font);
        Painter.drawText(Large.rect(), Qt::AlignCenter, QString::fromUcs4(&CodePoint, 1));
    }
    for (int Y = 0; Y < Large.height(); ++Y)
        for (int X = 0; X < Large.width(); ++X)
            if (qAlpha(Large.pixel(X, Y)) != 0)
                return Large.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_emoji_images <font file> <output folder>\n");
        return 2;
    }
    const int Id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    const QStringList Families = QFontDatabase::applicationFontFamilies(Id);
    if (Families.isEmpty()) {
        std::fprintf(stderr, "gen_emoji_images: cannot load the font %s\n", argv[1]);
        return 1;
    }
    QFont Font(Families.front());
    Font.setPixelSize(109);
    // only the emoji font itself, never a fallback font
    Font.setStyleStrategy(QFont::NoFontMerging);
    const QDir Out(QString::fromLocal8Bit(argv[2]));
    Out.mkpath(QStringLiteral("emoji"));
    QString Qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/rcdata\">\n");
    int Count = 0;
    for (const auto& [First, Last] : Ranges)
        for (char32_t CodePoint = First; CodePoint <= Last; ++CodePoint) {
            const QImage Picture = Draw(Font, CodePoint);
            if (Picture.isNull())
                continue;
            const QString Name =
                QStringLiteral("EMO") + QStringLiteral("%1").arg(uint(CodePoint), 4, 16, QLatin1Char('0')).toUpper();
            const QString File = QStringLiteral("emoji/") + Name + QStringLiteral(".png");
            if (!Picture.save(Out.filePath(File), "PNG")) {
                std::fprintf(stderr, "gen_emoji_images: cannot write %s\n", qPrintable(File));
                return 1;
            }
            Qrc += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(Name, File);
            ++Count;
        }
    Qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    QFile QrcFile(Out.filePath(QStringLiteral("emoji_images.qrc")));
    if (Count == 0 || !QrcFile.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "gen_emoji_images: no pictures written\n");
        return 1;
    }
    QrcFile.write(Qrc.toUtf8());
    return 0;
}
