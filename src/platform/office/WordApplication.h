#pragma once

#include <QString>

#include <memory>

namespace office {

// The word processor's members that the document filler uses, shaped like
// Word's automation model (Documents.Add, Selection.Find.Execute, Visible)
// over our own LibreOffice Writer.
//
//   WordApplication word;                  // throws OfficeStartError
//   word.setDisplayAlerts(0);
//   word.documents().add(templateFile);    // throws OfficeError
//   Find& find = word.selection().find();
//   find.clearFormatting();
//   find.setWrap(WdFindContinue);
//   find.execute({.findText = key, .replaceWith = value, .matchWholeWord = true, .replace = WdReplaceAll});
//   word.setVisible(true);                 // the document is the user's now
//
// Documents added through an application are closed when it is destroyed,
// unless they were shown to the user (Visible true with a display). Without a
// display Visible does nothing, so nothing is left open. DisplayAlerts and
// Find.Wrap are accepted and do nothing: the office raises no alerts for these
// calls and a replace-all always covers the whole document.
// Every member throws OfficeError when the office fails; use from one thread.

enum WdFindWrap { WdFindStop = 0, WdFindContinue = 1, WdFindAsk = 2 };
enum WdReplace { WdReplaceNone = 0, WdReplaceOne = 1, WdReplaceAll = 2 };

// The named arguments of Find.Execute that the filler passes.
struct FindExecute {
    QString findText;
    QString replaceWith;
    bool matchWholeWord = false;
    bool matchWildcards = false;    // taken as a regular expression (Writer has no Word wildcards)
    bool matchAllWordForms = false; // Writer has no word forms: ignored
    int replace = WdReplaceNone;
};

class WordApplication;

class Find {
public:
    // Word clears formatting criteria; we search text only, so there are none.
    void clearFormatting();
    void setWrap(int wrap);
    int wrap() const { return wrap_; }
    // Replaces (or, with WdReplaceNone, looks for) the text in the active
    // document; returns how many occurrences were replaced or found (true in
    // Word's terms when not 0). Letter case follows the office's default (any
    // case), as Word's own setting does for the filler.
    int execute(const FindExecute& arguments);

private:
    friend class WordApplication;
    friend class Selection;
    explicit Find(WordApplication& word) : word_(word) {}
    WordApplication& word_;
    int wrap_ = WdFindStop;
};

class Selection {
public:
    Find& find() { return find_; }

private:
    friend class WordApplication;
    explicit Selection(WordApplication& word) : find_(word) {}
    Find find_;
};

class Documents {
public:
    // A new, untitled document from the template; the template is not changed.
    // The new document becomes the active one.
    void add(const QString& templateFile);
    int count() const;

private:
    friend class WordApplication;
    explicit Documents(WordApplication& word) : word_(word) {}
    WordApplication& word_;
};

class WordApplication {
public:
    // Starts or reuses our office. Throws OfficeStartError.
    WordApplication();
    ~WordApplication();
    WordApplication(const WordApplication&) = delete;
    WordApplication& operator=(const WordApplication&) = delete;

    void setDisplayAlerts(int alerts) { displayAlerts_ = alerts; }
    int displayAlerts() const { return displayAlerts_; }
    Documents& documents() { return documents_; }
    Selection& selection() { return selection_; }
    // True shows the documents' windows and hands them to the user.
    void setVisible(bool visible);
    bool visible() const { return visible_; }

    // For tests: the whole text of the active document (body, tables and
    // frames as the office's plain text export gives them), the format the
    // office's Save dialog proposes for it, and closing it.
    QString activeDocumentText() const;
    QString activeDocumentSaveFormat() const;
    void closeActiveDocument();

    struct Impl;

private:
    friend class Documents;
    friend class Find;
    std::unique_ptr<Impl> impl_;
    Documents documents_{*this};
    Selection selection_{*this};
    int displayAlerts_ = -1;
    bool visible_ = false;
};

} // namespace office
