#pragma once
// The project data module of axSnippetry. Creating it decides which product
// the program serves (the first command-line argument, else the first
// product whose program lies beside this one), loads that product's scheme
// and merges the code wizard's own pages into the scheme's wizard: the
// target-format page "Convert to" first, the product's pages without its
// finish page, then "Language" and "Generate".

#include "platform/core/errors.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/snippetry_properties.h"

#include <QString>
#include <QStringList>

#include <array>

// No product name was given and no product program lies beside this one.
DECLARE_EXCEPTION(EProductNotFound, Exception)
// The scheme has a wizard but no command keys: nothing to write code for.
DECLARE_EXCEPTION(ENotAProduct, Exception)

// A row of the built-in product table: the scheme name, the product's
// typical source extension (without dot) and the class name of its options.
struct TProjectScheme
{
    QString Name;
    QString SrcExt;
    QString Props;
};

// The built-in products, searched in this order.
extern const std::array<TProjectScheme, 7> ProjectSchemes;
// Further converter products whose schemes ship with the program, searched
// after the built-in ones: their pages and keys are those of the options of
// a built-in product, whose class they take.
extern const std::array<TProjectScheme, 3> FurtherProductSchemes;

// The Name of the first product for which <Name>X.exe, else <Name>X64.exe,
// lies in the program's folder. Raises EProductNotFound "Can not determine
// product" when there is none.
QString FindInstalledScheme();

class TPlenarWizardProjectData : public TProjectData
{
    Q_OBJECT

public:
    // Arguments as the program got them: [0] the program, [1] the product.
    explicit TPlenarWizardProjectData(QStringList Arguments = {});

    // Detects the product (the first argument, else FindInstalledScheme),
    // makes it the scheme and, when a row of the product table (else of the
    // further products) names it and that row's option class is registered,
    // the current PropertiesClass;
    // then the base's creation (scheme, settings, scheme check).
    void DataModuleCreate();

    // Stores Value, less one trailing upper-case "X" ("PlatenX" and
    // "Platen" are the same product; "Platenx" keeps its "x").
    void SetScheme(const QString& Value);

    // The scheme name as detected.
    const QString& Scheme() const { return FScheme; }
    // The matching row of the product table; empty texts when none matched.
    const TProjectScheme& ProjectScheme() const { return FProjectScheme; }

protected:
    const QStringList& Arguments() const { return FArguments; }

private:
    void SelectProduct();

    QStringList FArguments;
    QString FScheme;
    TProjectScheme FProjectScheme;
};

class TSnippetryProjectData : public TPlenarWizardProjectData, public ICodeWizardProject
{
    Q_OBJECT

public:
    // Arguments as the program got them; [2] is the preferred code language.
    explicit TSnippetryProjectData(QStringList Arguments = {});

    // The preferred language, the product and its scheme, then the code
    // wizard's pages merged into it. A failure on the way leaves the rest
    // undone and passes on; the module stays usable. A scheme with a wizard
    // but without command keys (the code wizard's own page files, a page
    // fragment) is no product: ENotAProduct "<scheme> is not a product",
    // and the program is asked to end.
    void DataModuleCreate();

    // --- ICodeWizardProject
    QString PreferredLanguage() const override { return FPreferredLanguage; }
    QString ProductName() const override { return ProjectScheme().Name; }
    QString ProductSrcExt() const override { return ProjectScheme().SrcExt; }

private:
    void MergeCodeWizardPages();

    QString FPreferredLanguage;
};
