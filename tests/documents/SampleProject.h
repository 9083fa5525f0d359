#pragma once

#include "documents/KeySources.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TempDir.h"

namespace testing_support {

// What the estimate has; each switch off takes that part away.
struct ProjectParts {
    bool customer = true;
    bool contractor = true;
    bool contractNumber = true;
    bool coefficientOn = true;
    bool nullDates = false; // estimate date, contract date and inflation coefficient null
};

// A real project database (a copy of the installed empty project) with a
// realistic estimate: customer, contractor with the requisites the sample
// templates ask for, contract, coefficients and figures; the installed card
// captions file. For the fillers' tests and benchmark.
class SampleProject {
public:
    SampleProject();
    // Writes the parts into the project's records; the sources read them.
    void apply(const ProjectParts& parts);
    // After apply: the project's customer and contractor become copies of the
    // installed sample customer and contractor of these numbers (RecNum), as
    // when the user picks them in the reference books.
    void useInstalledParties(int customer, int contractor);
    const documents::KeySources& sources() const { return sources_; }

private:
    TempDir dir_;
    db::Connection connection_;
    db::Query P_{connection_, QStringLiteral("P")};
    db::Query PA_{connection_, QStringLiteral("PA")};
    db::Query FA_{connection_, QStringLiteral("FA")};
    documents::KeySources sources_;
};

// The genitive month names and the Russian number settings the program
// starts with.
void UseProgramFormatSettings();

} // namespace testing_support
