#pragma once

#include "documents/FillSources.h"

#include <QString>

#include <memory>

namespace office {
class OfficeTask;
class WordApplication;
} // namespace office

namespace documents {

// Fills a new word-processor document from one of the user's templates with
// the open estimate's particulars and hands it to the user, visible and
// unsaved. The template is never changed.
class WordFiller {
public:
    explicit WordFiller(SourcesReader sources = ProgramFillSources);
    virtual ~WordFiller();

    // The whole request, its office work off the calling thread (see
    // RunTemplateRequest). Failures go to the standard error dialog: a word
    // processor that cannot be started as "Word не установлен.", an office
    // that went away or did not answer in Russian, any other after the
    // document (as far as it got) is handed over. A cancelled request leaves
    // no document and no message.
    void FillWordTemplate(const QString& FileName);
    // Replaces every occurrence of the key, as a whole word.
    void WordReplaceAll(const QString& Key, const QString& Value);
    // Clears the Word reference (program exit).
    void WORDUnitFinalization();

protected:
    // Just before the document is handed over, on the request's thread (for
    // tests: its text is still readable there, also in a display-less run).
    virtual void handingOver(office::WordApplication&) {}

private:
    // The office work of a request.
    void fill(office::OfficeTask& task, const QString& FileName);

    SourcesReader sources_;
    std::unique_ptr<office::WordApplication> word_; // the Word reference
};

// The program's filler.
WordFiller& WordUnit();

} // namespace documents
