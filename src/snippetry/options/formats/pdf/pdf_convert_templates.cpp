// The file name of one piece of a split or converted PDF.

#include "platform/core/date_time.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/template.h"
#include "snippetry/options/formats/pdf/pdf_convert_properties.h"

namespace {

QString BaseName(const QString& FileName)
{
    return ExtractFileBaseName(FileName, false);
}

// Trimmed, else the source's name; a trailing ".pdf" is dropped.
QString PieceTitle(const QString& Bookmark, const QString& FileName)
{
    // A bookmark of nothing but spaces counts as empty, so it also falls back to the source's
    // name.
    QString Result = Bookmark.trimmed();
    if (Result.isEmpty())
        Result = BaseName(FileName);
    // Removes one ending only: "Plan.PDF" gives "Plan", but "a.pdf.pdf" gives "a.pdf".
    if (Result.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        Result.chop(4);
    return Result;
}

}  // namespace

QString TPDFConvertProperties::GetFileNameByTemplate(const QString& Template, const QString& FileName,
                                                     int CurrentCounter, int Page, int Pages, const QString& Bookmark,
                                                     bool Preview) const
{
    // Widened before adding, so that a large page and counter cannot overflow int.
    const qint64 Number = qint64(Page) + CurrentCounter - 1;
    QString Text = Template;
    int Width = 0;
    const qsizetype Hash = Text.indexOf(u'#');
    if (Hash >= 0 && Hash + 1 < Text.size() && Text.at(Hash + 1).isDigit() && Text.at(Hash + 1).unicode() < 0x80) {
        // "#3" asks for three digits: piece 7 becomes "007". The digit is then removed, or it
        // would stay in the name behind the number.
        Width = Text.at(Hash + 1).unicode() - u'0';
        Text.remove(Hash + 1, 1);
    }
    // Reached without a digit and also for "#0". The width is that of the last number, so names
    // sort in page order: 12 pages from counter 95 end at 106, and the first piece gets "095".
    if (Width == 0)
        Width = int(QString::number(qint64(Pages) + CurrentCounter - 1).size());

    TTemplate Expander(Text, TTemplateOptions(toFileName) | toAllowFolders, QStringLiteral("[]:"));
    // Taken by reference, since the values must land in the expander's own macros. Unknown names
    // become empty text.
    for (TMacro& Macro : Expander) {
        const QString Name = Macro.Name.toLower();
        if (Name == QLatin1String("name"))
            Macro.Value = BaseName(FileName);
        else if (Name == QLatin1String("bookmark") || Name == QLatin1String("barcode"))
            Macro.Value = PieceTitle(Bookmark, FileName);
        else if (Name == QLatin1String("part"))
            Macro.Value = Preview ? QStringLiteral("_part_")
                                  : (FConvertType == pdtPDF && FExtractMethod == pemPagePart ? Bookmark : QString());
        else if (Name == QLatin1String("date"))
            Macro.Value = Macro.Get(Now());
        else
            Macro.Value.clear();
    }
    QString Result = Expander.Value();
    Result.replace(u'#', QStringLiteral("%1").arg(Number, Width, 10, QLatin1Char('0')));
    // A template without an extension still gives a usable file name.
    if (ExtractFileExt(Result).isEmpty())
        Result += u'.' + DefaultExt;
    return Result;
}
