/*
 * Keeps the process-wide reader for the customer field and assembles a KeySources snapshot. The
 * snapshot draws on the data module, that reader, the stored estimate figures, today's date and
 * the bases folder.
 */
#include "documents/KeySources.h"

#include "core/Paths.h"
#include "core/TDM.h"
#include "documents/TemplateKeys.h"

namespace documents {

namespace {

std::function<QString()>& customerFieldReader()
{
    // The reader is a function-local static, created on first use and shared by installing and
    // reading.
    static std::function<QString()> reader;
    return reader;
}

} // namespace

void InstallCustomerFieldText(std::function<QString()> reader)
{
    customerFieldReader() = std::move(reader);
}

QString CustomerFieldText()
{
    const auto& reader = customerFieldReader();
    // With no reader installed, the text is empty.
    return reader ? reader() : QString();
}

KeySources CurrentKeySources()
{
    KeySources sources;
    // Without a data module, the three queries stay null.
    if (DM) {
        sources.project = &DM->P;
        sources.customer = &DM->PA;
        sources.contractor = &DM->FA;
    }
    sources.customerFieldText = CustomerFieldText();
    sources.figures = StoredEstimate();
    sources.today = QDate::currentDate();
    // The path is joined with no separator added.
    sources.captionsFile = paths().BasesPath + kCaptionsFile;
    return sources;
}

} // namespace documents
