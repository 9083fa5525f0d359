#include "documents/WordFiller.h"

#include "documents/KeyValues.h"
#include "documents/OfficeRequests.h"
#include "platform/office/OfficeError.h"
#include "platform/office/OfficeTask.h"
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
    RunTemplateRequest(FileName, [&](office::OfficeTask& task) { fill(task, FileName); });
}

void WordFiller::fill(office::OfficeTask& task, const QString& FileName)
{
    // The document as far as it got goes to the user, and the message
    // follows; an office left holding nothing is ended after it.
    const auto handOver = [this] {
        if (word_) {
            handingOver(*word_);
            word_->setVisible(true);
        }
        word_.reset();
    };
    // The pending edits posted, on the program's thread.
    const KeySources sources = task.inCallerThread(sources_);
    try {
        word_.reset();
        try {
            word_ = std::make_unique<office::WordApplication>();
        } catch (const office::OfficeGoneError&) {
            throw; // it runs but does not answer
        } catch (const office::OfficeError&) {
            throw office::OfficeStartError(kWordMissing);
        }
        NoteOfficeUsed();
        task.throwIfCancelled(); // before the document is made
        word_->setDisplayAlerts(0);
        word_->documents().add(FileName);
        word_->selection().find().clearFormatting();
        const std::vector<FillStep> steps = task.inCallerThread([&] { return BuildFillSteps(Filler::Word, sources); });
        for (std::size_t i = 0; i < steps.size(); ++i) {
            task.step(static_cast<int>(i), static_cast<int>(steps.size()));
            if (!steps[i].key.isEmpty())
                WordReplaceAll(steps[i].key, steps[i].text);
        }
        handOver();
    } catch (const office::OfficeCancelled&) {
        word_.reset(); // no half-filled document
        throw;
    } catch (...) {
        // A second failure (the office gone) must not hide the first one.
        try {
            handOver();
        } catch (const std::exception&) {
            word_.reset();
        }
        throw;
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
