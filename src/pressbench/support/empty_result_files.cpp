#include "pressbench/support/empty_result_files.h"

#include "pressbench/support/file_util.h"
#include "pressbench/support/info_notes.h"
#include "pressbench/support/pdf_to_image.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace {

const QString DefaultNote = QStringLiteral("This is empty file");
const QByteArray CRLF = "\r\n";

thread_local TEmptyResultRecord ThreadRecord;

bool WriteBytes(const QString& FileName, const QByteArray& Data)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Data) != Data.size())
        return false;
    File.close();
    return QFileInfo::exists(FileName);
}

bool WriteUtf8(const QString& FileName, const QString& Text)
{
    return WriteBytes(FileName, Text.toUtf8());
}

QString HtmlPage(const QStringList& Lines)
{
    QString Text = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\r\n");
    for (const QString& Line : Lines)
        Text += EscapeMarkupText(Line) + QStringLiteral("<br>\r\n");
    return Text + QStringLiteral("</body></html>\r\n");
}

}  // namespace

QString EscapeXmlText(const QString& Text)
{
    QString Result = Text;
    return Result.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
}

namespace {

bool WriteHtml(const QString& FileName, const QStringList& Lines)
{
    return WriteUtf8(FileName, HtmlPage(Lines));
}

bool WriteXhtml(const QString& FileName, const QStringList& Lines)
{
    QString Text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta http-equiv=\"Content-Type\" "
                       "content=\"text/html; charset=utf-8\" /><title></title></head><body>\r\n");
    for (const QString& Line : Lines)
        Text += EscapeMarkupText(Line) + QStringLiteral("<br />\r\n");
    return WriteUtf8(FileName, Text + QStringLiteral("</body></html>\r\n"));
}

bool WriteRtf(const QString& FileName, const QStringList& Lines)
{
    QStringList Escaped;
    for (const QString& Line : Lines)
        Escaped.append(EscapeRtfText(Line));
    const QString Text = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                                        "\\viewkind4\\uc1\\pard\\f0\\fs20 ")
                         + Escaped.join(QStringLiteral("\\par\r\n")) + QStringLiteral("\\par\r\n}");
    // Pure ASCII after escaping.
    return WriteBytes(FileName, Text.toLatin1());
}

bool WriteSql(const QString& FileName, const QStringList& Lines)
{
    QString Text;
    for (const QString& Line : Lines)
        Text += QStringLiteral("-- ") + EscapeSqlLine(Line) + QStringLiteral("\r\n");
    return WriteUtf8(FileName, Text);
}

bool WriteLatex(const QString& FileName, const QStringList& Lines)
{
    QString Text = QStringLiteral("\\documentclass[a4paper]{article}\r\n\\usepackage[utf8]{inputenc}\r\n"
                                  "\\setlength{\\parindent}{0pt}\r\n\\begin{document}\r\n");
    for (const QString& Line : Lines)
        Text += QStringLiteral("\r\n") + EscapeLatexText(Line) + QStringLiteral("\r\n");
    return WriteUtf8(FileName, Text + QStringLiteral("\r\n\\end{document}\r\n"));
}

bool WriteJson(const QString& FileName, const QString& Note)
{
    const QString Text = QStringLiteral("{\n  \"Info\": \"") + EscapeJsonText(Note) + QStringLiteral("\"\n}\n");
    if (!WriteUtf8(FileName, Text)) {
        WriteInfoMessage(QStringLiteral("MakeEmptyJSON failed: ") + QStringLiteral("cannot write ") + FileName,
                         FileName);
        return false;
    }
    return QFileInfo(FileName).size() > 0;
}

bool WriteXml(const QString& FileName, const QString& Note)
{
    const QString Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Info>\r\n")
                         + EscapeXmlText(Note) + QStringLiteral("\r\n</Info>\r\n");
    return WriteUtf8(FileName, Text);
}

bool WriteSvg(const QString& FileName, const QStringList& Lines, const QString& Note)
{
    const QStringList Wrapped = WrapSvgLines(Lines);
    qsizetype Longest = 1;
    for (const QString& Line : Wrapped)
        Longest = std::max(Longest, Line.size());
    const qsizetype Width = std::max<qsizetype>(9 * Longest + 36, 300);
    const qsizetype Height = std::max<qsizetype>(22 * Wrapped.size() + 40, 100);
    QStringList Out{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                    QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                   "viewBox=\"0 0 %1 %2\">")
                        .arg(Width)
                        .arg(Height)};
    if (Wrapped.size() != Lines.size())
        Out.append(QStringLiteral("<desc>") + EscapeXmlText(Note) + QStringLiteral("</desc>"));
    for (qsizetype I = 0; I < Wrapped.size(); ++I)
        Out.append(QStringLiteral("<text x=\"18\" y=\"%1\" font-family=\"Verdana\" font-size=\"16\">").arg(32 + 22 * I)
                   + EscapeXmlText(Wrapped.at(I)) + QStringLiteral("</text>"));
    Out.append(QStringLiteral("</svg>"));
    return WriteBytes(FileName, "\xEF\xBB\xBF" + Out.join(QStringLiteral("\r\n")).toUtf8());
}

bool WriteMht(const QString& FileName, const QStringList& Lines)
{
    const QByteArray Boundary = "----=_NextPart_000_Notice";
    QByteArray Text = "MIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n\tboundary=\""
                      + Boundary + "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--" + Boundary
                      + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n"
                        "Content-Location: file:///C:/notice.htm\r\n\r\n";
    Text += QuotedPrintable(HtmlPage(Lines).toUtf8()) + "\r\n--" + Boundary + "--\r\n";
    return WriteBytes(FileName, Text);
}

bool WriteImage(const QString& FileName, const QString& Note)
{
    const QString Pdf = FileName + QStringLiteral("_.pdf");
    return WritePdfNote(Pdf, Note) && ConvertPdfToImage(Pdf, FileName, true, -1, 96);
}

bool ExtensionIn(const QString& Ext, std::initializer_list<const char*> List)
{
    for (const char* Item : List)
        if (Ext == QLatin1String(Item))
            return true;
    return false;
}

}  // namespace

QStringList EmptyResultLines(const QString& Note)
{
    if (Note.isEmpty())
        return {DefaultNote};
    static const QRegularExpression Breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList Lines = Note.split(Breaks);
    if (Lines.isEmpty())
        Lines = QStringList{DefaultNote};
    return Lines;
}

QString EscapeMarkupText(const QString& Text)
{
    QString Result;
    for (const QChar C : Text) {
        switch (C.unicode()) {
        case '\t':
        case '\n':
        case '\r': Result += u' '; break;
        case '"': Result += QLatin1String("&quot;"); break;
        case '&': Result += QLatin1String("&amp;"); break;
        case '<': Result += QLatin1String("&lt;"); break;
        case '>': Result += QLatin1String("&gt;"); break;
        default:
            if (C.unicode() >= 0x20)
                Result += C;
        }
    }
    return Result;
}

QString EscapeRtfText(const QString& Text)
{
    QString Result;
    for (const QChar C : Text) {
        const ushort U = C.unicode();
        if (U == '\t')
            Result += QLatin1String("\\tab ");
        else if (U == '\\' || U == '{' || U == '}')
            Result += u'\\' + QString(C);
        else if (U < 0x20)
            Result += u' ';
        else if (U >= 0x80)
            Result += QStringLiteral("\\u%1?").arg(qint16(U));
        else
            Result += C;
    }
    return Result;
}

QString EscapeLatexText(const QString& Text)
{
    QString Result;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text.at(I);
        const ushort U = C.unicode();
        if (U == '\t' || U == 0x85 || U == 0x2028 || U == 0x2029)
            Result += u' ';
        else if (QStringLiteral("#$%&_{}").contains(C))
            Result += u'\\' + QString(C);
        else if (U == '<')
            Result += QLatin1String("\\textless{}");
        else if (U == '>')
            Result += QLatin1String("\\textgreater{}");
        else if (U == '\\')
            Result += QLatin1String("\\textbackslash{}");
        else if (U == '^')
            Result += QLatin1String("\\textasciicircum{}");
        else if (U == '|')
            Result += QLatin1String("$|$");
        else if (U == '~')
            Result += QLatin1String("\\textasciitilde{}");
        else if (U >= 0x20)
            Result += C;
        else
            continue;
        // Characters TeX would join into a ligature with the next one.
        const QChar Next = I + 1 < Text.size() ? Text.at(I + 1) : QChar();
        if ((U == '-' && Next == u'-') || (U == '\'' && Next == u'\'') || (U == '`' && Next == u'`')
            || ((U == '!' || U == '?') && Next == u'`'))
            Result += QLatin1String("{}");
    }
    return Result;
}

QString EscapeJsonText(const QString& Text)
{
    QString Result;
    for (const QChar C : Text) {
        switch (C.unicode()) {
        case '\b': Result += QLatin1String("\\b"); break;
        case '\t': Result += QLatin1String("\\t"); break;
        case '\n': Result += QLatin1String("\\n"); break;
        case '\f': Result += QLatin1String("\\f"); break;
        case '\r': Result += QLatin1String("\\r"); break;
        case '"': Result += QLatin1String("\\\""); break;
        case '\\': Result += QLatin1String("\\\\"); break;
        default:
            if (C.unicode() < 0x20)
                Result += QStringLiteral("\\u%1")
                              .arg(C.unicode(), 4, 16, QLatin1Char('0'))
                              .toUpper()
                              .replace(QLatin1String("\\U"), QLatin1String("\\u"));
            else
                Result += C;
        }
    }
    return Result;
}

QString EscapeSqlLine(const QString& Text)
{
    QString Result;
    for (const QChar C : Text) {
        const ushort U = C.unicode();
        if (U == 0x85 || U == 0x2028 || U == 0x2029)
            Result += u' ';
        else if (U == '\t' || U >= 0x20)
            Result += C;
    }
    return Result;
}

QByteArray QuotedPrintable(const QByteArray& Data)
{
    QByteArray Result;
    int LineLength = 0;
    const auto Put = [&](const QByteArray& Token) {
        if (LineLength + Token.size() > 75) {
            Result += "=\r\n";
            LineLength = 0;
        }
        Result += Token;
        LineLength += int(Token.size());
    };
    for (qsizetype I = 0; I < Data.size(); ++I) {
        const uchar B = uchar(Data.at(I));
        if (B == '\r' && I + 1 < Data.size() && Data.at(I + 1) == '\n') {
            Result += CRLF;
            LineLength = 0;
            ++I;
            continue;
        }
        const bool LastOrBeforeCR = I + 1 >= Data.size() || Data.at(I + 1) == '\r';
        if (((B == '\t' || B == ' ') && !LastOrBeforeCR) || (B >= '!' && B <= '<') || (B >= '>' && B <= '~'))
            Put(QByteArray(1, char(B)));
        else
            Put(QByteArray("=") + QByteArray::number(B, 16).toUpper().rightJustified(2, '0'));
    }
    return Result;
}

QStringList WrapSvgLines(const QStringList& Lines)
{
    constexpr qsizetype Limit = 58;
    QStringList Result;
    for (const QString& Line : Lines) {
        if (Line.size() <= Limit) {
            Result.append(Line);
            continue;
        }
        QString Current;
        for (const QString& Word : Line.split(u' ', Qt::SkipEmptyParts)) {
            if (!Current.isEmpty() && Current.size() + 1 + Word.size() > Limit) {
                Result.append(Current);
                Current.clear();
            }
            Current += (Current.isEmpty() ? QString() : QStringLiteral(" ")) + Word;
        }
        Result.append(Current);
    }
    return Result;
}

bool WriteEmptyResultFile(const QString& FileName, const QString& Note, bool Unused)
{
    Q_UNUSED(Unused);
    ThreadRecord.Note = Note;
    ThreadRecord.FileName = FileName;
    if (ThreadRecord.ExpectedTarget.isEmpty())
        return false;
    // Never reached here: nothing sets an expected target.
    if (QFileInfo(FileName).absoluteFilePath().compare(QFileInfo(ThreadRecord.ExpectedTarget).absoluteFilePath(),
                                                       Qt::CaseInsensitive)
        != 0)
        QFile::remove(FileName);
    return false;
}

TEmptyResultRecord LastEmptyResultRequest()
{
    return ThreadRecord;
}

bool WriteEmptyResultFileNow(const QString& FileName, const QString& Note)
{
    const QString Ext = GetFileExtLower(FileName);
    const QStringList Lines = EmptyResultLines(Note);
    const QString Text = Note.isEmpty() ? DefaultNote : Note;
    // The kit's errors reach the caller.
    if (Ext == u"pdf")
        return WritePdfNote(FileName, Text);
    try {
        // No writer of binary spreadsheets is installed: xls gets the text.
        if (ExtensionIn(Ext, {"txt", "csv", "vcf", "md", "tsv", "tab", "xls"})) {
            SaveStringToFile(Text, FileName, false);
            return QFileInfo::exists(FileName);
        }
        if (Ext == u"xml")
            return WriteXml(FileName, Text);
        if (Ext == u"svg")
            return WriteSvg(FileName, Lines, Text);
        if (Ext == u"xhtml" || Ext == u"xhtm")
            return WriteXhtml(FileName, Lines);
        if (Ext == u"htm" || Ext == u"html")
            return WriteHtml(FileName, Lines);
        if (Ext == u"xlsx")
            return WriteEmptyXlsx(FileName, Lines);
        if (Ext == u"docx")
            return WriteEmptyDocx(FileName, Lines);
        if (Ext == u"odt")
            return WriteEmptyOdt(FileName, Lines);
        if (Ext == u"ods")
            return WriteEmptyOds(FileName, Lines);
        if (ExtensionIn(Ext, {"mp3", "dxf", "dwg", "hpgl", "plt", "cgm", "eps", "ps", "emf", "wmf", "stl"}))
            return WriteZippedNote(FileName, Text);
        if (Ext == u"doc" || Ext == u"rtf")
            return WriteRtf(FileName, Lines);
        if (Ext == u"json")
            return WriteJson(FileName, Text);
        if (Ext == u"sql")
            return WriteSql(FileName, Lines);
        if (Ext == u"tex" || Ext == u"latex")
            return WriteLatex(FileName, Lines);
        if (Ext == u"mht")
            return WriteMht(FileName, Lines);
        if (ExtensionIn(Ext, {"jpg", "png", "bmp", "tif", "tiff", "gif", "webp", "ico", "jpeg", "jpe", "jfif", "jp2",
                              "j2k", "tga", "pxm"}))
            return WriteImage(FileName, Text);
    } catch (const std::exception&) {
        return false;
    }
    return false;
}
