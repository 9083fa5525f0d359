#pragma once

#include <QColor>
#include <QSize>
#include <QString>

namespace db {
class DataSource;
class Query;
} // namespace db

// What tells the two reference books apart: the customers' and the
// contractors' book are one window class driven by one of these.
struct ReferenceBookKind {
    QString objectName;     // "AGENTS_Form"
    QString windowText;
    QString title;          // on the coloured title strip
    QColor titleColour;
    QSize clientSize;       // initial client area
    QString tableName;      // for the order swaps
    QString lastRecTable;   // for the highest order number
    QString nameField;      // list column, search and sort key
    QString sortByName;     // query text of the name order: Russian, case ignored, Ё with Е,
                            // names equal but for case in the manual order
    QString sortByRecNum;   // query text of the manual order
    QString newName;        // name of an added record
    QString newNameAlsoIn;  // a second field that takes it, or empty
    bool fullNameRule;      // an empty full name is filled from the name on choosing
    bool followsProject;    // shown on the project's party
    bool pagedCard;         // customers: pages; contractors: forty rows
    bool keyStrip;          // the template-key strip of the caption edits
    QString captionSection; // in the card captions file
    int captionLines;
    QString captionDefault; // "---", or "#СТРОКА" followed by the line number
    bool numberedDefault;

    db::Query& (*reference)();     // AGENTS or FIRMS
    db::DataSource& (*source)();   // AData or FData
    db::Query& (*defaults)();      // DEFAULT_AGENT or DEFAULT_FIRM
    db::Query& (*project)();       // PA or FA

    QString defaultCaption(int line) const
    {
        return numberedDefault ? captionDefault + QString::number(line) : captionDefault;
    }
};

const ReferenceBookKind& customersBook();
const ReferenceBookKind& contractorsBook();
