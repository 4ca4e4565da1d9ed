/*
 * Brings style sheet text into the document's Styles, from style elements and from imported
 * addresses. ReadStyleElementText unwraps an element's text and passes it to ParseStyles, which
 * parses it directly or by way of a shared cache. ReadImports works through the import list,
 * fetching with GetURL and parsing with ParseSheetAt. Parser errors pass through ParseStyles but
 * stop in its caller here and in ParseSheetAt.
 */
#include "pressbench/layout/document.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/self_styles.h"

#include <QSet>

void ReadStyleElementText(TElement* E)
{
    THtDocument* Doc = E ? E->GetDocument() : nullptr;
    if (!Doc || E->Tag() != u"style")
        return;
    const QString Type = E->GetAttribute(u"type");
    if (!Type.isEmpty() && Type.compare(u"text/css", Qt::CaseInsensitive) != 0)
        return;
    QString Text = E->TextContent().trimmed();
    for (const QStringView Open : {QStringView(u"<!--"), QStringView(u"<![CDATA[")})
        if (Text.startsWith(Open)) {
            // Both closing marks are three characters long, so one chop serves either opener. The
            // earlier trim puts the mark at the very end.
            Text = Text.mid(Open.size());
            Text.chop(3);
            break;
        }
    try {
        Doc->ParseStyles(Text);
    } catch (const ECSSParserError&) {
        // the rules read before the error stay; a bad sheet stops nothing else
    }
}

void THtDocument::ParseStyles(const QString& StyleText)
{
    if (!SharedStyles) {
        Styles->Parse(StyleText);
        return;
    }
    std::shared_ptr<TCSSStyleSheet> Sheet;
    // The cache is keyed by the whole text. A text that fails to parse throws before AddSS and is
    // never stored.
    if (!DocumentSheetCache().FindSS(StyleText, Sheet)) {
        auto Parsed = std::make_shared<TCSSStyleSheet>();
        Parsed->Parse(StyleText);
        Sheet = DocumentSheetCache().AddSS(StyleText, std::move(Parsed));
    }
    Styles->Assign(*Sheet);
}

void THtDocument::GetURL(const QString& Url, TElement* Element, QString& Result)
{
    if (OnGetUrl)
        OnGetUrl(this, Url, Result, Element);
    else
        GetHtGlobal()->GetURL(this, Url, Result, Element);
}

void THtDocument::ParseSheetAt(const QString& Text, const QString& BaseUrl)
{
    // An address that answers with an HTML page (an error page) is no sheet.
    if (Text.isEmpty() || !IsNotMarkupText(Text))
        return;
    const QString Saved = Styles->URL;
    Styles->URL = BaseUrl;
    try {
        Styles->Parse(Text);
    } catch (const ECSSParserError&) {
    }
    Styles->URL = Saved;
}

void THtDocument::ReadImports()
{
    if (!Styles->FImports)
        return;
    // Sheets that import each other (or themselves) are read once each, and
    // a document reads a bounded number of them.
    QSet<QString> Read;
    // The size is read again on each pass, so imports added while a sheet is parsed are handled by
    // this same loop.
    for (int i = 0; i < Styles->Imports().size(); ++i) {
        const QString Import = Styles->Imports().at(i);
        if (Read.contains(Import))
            continue;
        if (Read.size() >= MaxImportedSheets) {
            ReportConversionCut(QStringLiteral("style sheet %1 left out: limit of %2 imported sheets")
                                    .arg(Import)
                                    .arg(MaxImportedSheets));
            break;
        }
        // Marked before fetching: an address that fails still counts towards the limit and is not
        // tried again.
        Read.insert(Import);
        QString Text;
        GetURL(Import, nullptr, Text);
        ParseSheetAt(Text, Import);
    }
}
