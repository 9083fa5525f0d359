#include "documents/WordFiller.h"

#include "documents/KeyValues.h"
#include "documents/OfficeRequests.h"
#include "platform/db/Abort.h"
#include "platform/office/OfficeError.h"
#include "platform/office/WordApplication.h"

namespace documents {

namespace {
const QString kWordMissing = QStringLiteral("Word не установлен.");
}

WordFiller::WordFiller(SourcesReader sources)
    : sources_(std::move(sources))
{
}

WordFiller::~WordFiller() = default;

void WordFiller::FillWordTemplate(const QString& FileName)
{
    // The document as far as it got goes to the user; the message follows,
    // and an office left holding nothing (no display, or the document never
    // made) is ended.
    const auto handOver = [this] {
        if (word_) {
            handingOver(*word_);
            word_->setVisible(true);
        }
        word_.reset();
    };
    // On the way out of a failed request: a second failure (the office gone)
    // must not hide the first one.
    const auto handOverQuietly = [&] {
        try {
            handOver();
        } catch (const std::exception&) {
            word_.reset();
        }
    };
    try {
        const KeySources sources = sources_();
        word_.reset();
        try {
            word_ = std::make_unique<office::WordApplication>();
        } catch (const office::OfficeError&) {
            throw office::OfficeStartError(kWordMissing);
        }
        NoteOfficeUsed();
        word_->setDisplayAlerts(0);
        word_->documents().add(FileName);
        word_->selection().find().clearFormatting();
        for (const FillStep& step : BuildFillSteps(Filler::Word, sources)) {
            if (!step.key.isEmpty())
                WordReplaceAll(step.key, step.text);
        }
        handOver();
    } catch (const db::Abort&) {
        handOverQuietly();
        EndOfficeIfIdle();
        throw;
    } catch (const std::exception& error) {
        handOverQuietly();
        ReportRequestError(QString::fromUtf8(error.what()));
        EndOfficeIfIdle();
    }
}

void WordFiller::WordReplaceAll(const QString& Key, const QString& Value)
{
    word_->selection().find().setWrap(office::WdFindContinue);
    word_->selection().find().execute({.findText = Key,
                                       .replaceWith = Value,
                                       .matchWholeWord = true,
                                       .matchWildcards = false,
                                       .matchAllWordForms = false,
                                       .replace = office::WdReplaceAll});
}

void WordFiller::WORDUnitFinalization()
{
    word_.reset();
}

WordFiller& WordUnit()
{
    static WordFiller filler;
    return filler;
}

} // namespace documents
