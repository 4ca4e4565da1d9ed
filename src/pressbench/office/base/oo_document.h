#pragma once
// The base of the readers whose input is an Open Packaging Conventions
// package (DOCX, XLSX, PPTX, EPUB, FictionBook, OpenDocument): opens the
// package, a ZIP archive or an encrypted package inside a compound file
// (decrypted in memory, agile or standard encryption), loads parts as XML
// trees with their namespace prefixes made canonical ("w:p", "a:srgbClr"
// whatever prefixes the producer chose), and resolves theme and DrawingML
// colours.

#include "platform/zip/zip_reader.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/base/oo_relations.h"

#include <memory>

class QBuffer;

class TOODocument : public THtOfficeDocument
{
public:
    TOODocument();
    ~TOODocument() override;

    std::unique_ptr<QBuffer> DecryptedPackage;
    std::unique_ptr<TZipReader> Package;
    std::unique_ptr<THtXMLNode> MainPart;
    std::unique_ptr<THtXMLNode> StylesPart;
    std::unique_ptr<THtXMLNode> ThemePart;
    std::unique_ptr<THtXMLNode> FontTablePart;
    std::unique_ptr<THtXMLNode> SettingsPart;
    std::unique_ptr<THtXMLNode> ExtraPart;
    std::unique_ptr<TOORelations> MainRelations;
    std::unique_ptr<TOORelations> ThemeRelations;
    std::unique_ptr<TOORelations> FontTableRelations;

    // Opens Package over the input, decrypting a compound-file envelope
    // first. "File is encrypted" / "Incorrect password" when no password
    // opens it.
    void Parse() override;

    // The part of exactly that name as a tree of NodeClass (THtXMLNode when
    // null) with TagObject on its root; a missing or unparsable part gives
    // the tree of "<dummy/>".
    virtual std::unique_ptr<THtXMLNode> LoadXMLPart(const QString& PartName, THtNodeClass NodeClass = nullptr,
                                                    void* TagObject = nullptr);
    template <class T>
    std::unique_ptr<T> LoadXMLPartAs(const QString& PartName, void* TagObject = nullptr)
    {
        return std::unique_ptr<T>(static_cast<T*>(LoadXMLPart(PartName, T::StaticClass(), TagObject).release()));
    }
    // Raises what the ZIP reader or the XML parser raises.
    std::unique_ptr<THtXMLNode> LoadXMLPartByIndex(int Index, THtNodeClass NodeClass, void* TagObject);
    // Renders an embedded OLE part (a compound file) through ReadEmbeddedOle.
    void ReadEmbeddedPart(const QString& PartName, int AWidth, int AHeight, const QString& Name, QString& AHTML);
    // Charts are not rendered: empty HTML.
    void ChartToHTML(QString& AHTML) { AHTML.clear(); }

    // Colour texts: "#" + six hex digits (eight with an alpha below 255) or
    // a CSS colour name.
    void ThemeColor(int Index, QString& Color);
    void MapSchemeColor(QString Name, QString& Color);
    // "+mn-lt"/"minorHAnsi" and "+mj-lt"/"majorHAnsi" name the theme's
    // minor or major Latin typeface; other names come back unchanged.
    QString ThemeFontFace(const QString& Name) const;
    void ResolveDrawingMLColor(THtXMLNode* ColorNode, QString PlaceholderColor, QString& Color,
                               bool NoStyleRefs = false);

protected:
    // The tree of "<dummy/>" that stands for a missing or unparsable part.
    static std::unique_ptr<THtXMLNode> DummyPart(THtNodeClass NodeClass, void* TagObject);

private:
    void DecryptPackage();
    THtXMLNode* SchemeNode(const QString& Path) const;
};

// Applies the colour modifiers among Element's children in document order:
// lumMod (with the element's lumOff), tint, satMod, alpha and shade; with
// ShadeScalesAlpha a shade scales the alpha byte as well.
void ApplyDrawingMLColorModifiers(const THtXMLNode* Element, QString& Color, bool ShadeScalesAlpha);

// Rewrites the tag and attribute prefixes of Root's tree to the canonical
// prefixes of the known Office namespaces, when the root needs it.
void NormalizeNamespacePrefixes(THtXMLNode& Root);
