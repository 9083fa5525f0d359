/*
 * Turns a defined name into printable text, replacing a built-in name's one-character code by its
 * Excel name.
 */
#include "platform/sheet/biff/record/NameRecord.h"

namespace sheet::biff {

QString NameRecord::displayName() const {
    static const char* const kBuiltInNames[] = {"Consolidate_Area", "Auto_Open", "Auto_Close", "Extract", "Database",
                                           "Criteria", "Print_Area", "Print_Titles", "Recorder", "Data_Form",
                                           "Auto_Activate", "Auto_Deactivate", "Sheet_Title", "_FilterDatabase"};
    // Code 6 gives Print_Area. A code past the table's end, or a name longer than one character,
    // keeps the stored text.
    if ((flags & kBuiltIn) && name.size() == 1 && name[0].unicode() < std::size(kBuiltInNames))
        return QString::fromLatin1(kBuiltInNames[name[0].unicode()]);
    return name;
}

} // namespace sheet::biff
