#include "pressbench/textformats/markdown_document.h"

#include "pressbench/dom/html_encodings.h"
#include "pressbench/script/markdown/md_parser.h"
#include "pressbench/textformats/html_container.h"

void TMarkDownDocument::Parse()
{
    const QByteArray Bytes = ReadRemainingBytes(*InputStream, StreamSize);
    QString Text = IsValidUTF8(Bytes.constData(), Bytes.size()) ? QString::fromUtf8(Bytes) : DecodeTextBytes(Bytes);
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    HTML.Add(QStringLiteral("<div class=\"part docbody\">"))
        .Add(TMDParser::Convert(Text))
        .Add(QStringLiteral("</div>"));
}

void TMarkDownDocument::GetStyles(QString& CSS)
{
    CSS =
        QStringLiteral(" pre, code {background: #eee; border-radius: 4px} pre {padding: 5px 8px 5px 8px} code "
                       "{padding: 2px 3px 2px 3px}pre code {border-radius: 0px; background: none}blockquote "
                       "{border-left: solid silver 2px; color: gray}a {text-decoration: none; color: steelblue}a:hover "
                       "{text-decoration: underline}img {max-width: 90%}table {border-collapse: collapse} td, th { "
                       "border: solid silver 1px; padding: 3px}"
                       // A page cuts what runs past its edge: printed code wraps.
                       "@media print {pre {white-space: pre-wrap; overflow-wrap: break-word}}");
}
